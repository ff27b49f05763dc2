// A catalogue editor that saves while a pole is shown: the current pole is
// calculated again and its results window shows figures of the new catalogue
// only, as a fresh selection of the pole would.
#include "FixtureMenu.h"
#include "editors/EditerBranchements.h"
#include "editors/EditerFleches.h"
#include "editors/EditerSupport.h"
#include "model/Globals.h"
#include "refdb/lectbd.h"
#include "results/Resultats.h"
#include "results/ZORSupportEnveloppe.h"
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

const QString kEtude = QStringLiteral("/tmp/etudes/Catalogue.xlsx");

// Every cell of a grid, row by row.
QStringList cellules(const Grille& g)
{
    QStringList l;
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            l << g.TextMatrix(r, c);
    return l;
}

class CatalogueModifie : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = std::make_unique<MenuTest>();
        t->lectureEnMemoire();
        t->etudes[kEtude] = {[] {
                                 // Overloaded: proposals to choose from.
                                 ZORPtr z = appuiTest(QStringLiteral("P1"), QStringLiteral("B37"),
                                                      {{1, 0, 40, "CU 112P 4/10"},
                                                       {1, 130, 30, "CU 56P 6/10", 0.57},
                                                       {0, 250, 45, "FO 48 ADSS"}});
                                 z->Support->ForfaitBranchementsTV = 1;
                                 return z;
                             },
                             [] { return poleSimple(QStringLiteral("P2"), QStringLiteral("B38")); }};
        t->ui().fichiers.push_back(kEtude);
        m().mnuFichierImport->trigger();
        m().ListeSup->setCurrentIndex(0);
        m().ListeSup_Click();
        ASSERT_TRUE(zorSupportEnveloppeChargee());
    }
    void TearDown() override { t.reset(); }
    MenuPrincipal& m() { return t->m(); }
    ZORSupportEnveloppe& f() { return zorSupportEnveloppe(); }
    // What the results window shows of the current pole: recap, efforts per
    // cable, pole type line.
    QStringList affichage()
    {
        return cellules(*f().ListeRecap) + cellules(*f().ListeResultats) +
               QStringList({f().NomSupport->Caption(), f().lblDescription->Caption()});
    }
    // The same pole selected afresh in the main window's list.
    QStringList affichageFrais()
    {
        resultats::AfficheAppuiChoisi(ggZOR()->Support->Nom);
        return affichage();
    }
    std::unique_ptr<MenuTest> t;
};

}

TEST_F(CatalogueModifie, ForfaitsEnregistresRecalculentLAppuiAffiche)
{
    const QStringList avant = affichage();
    m().FichierEditerBranchements->trigger();
    auto* e = EditerBranchements::SiChargee();
    ASSERT_NE(e, nullptr);
    e->ForfaitBranchement->setText(QStringLiteral("90"));
    e->BtnSauver->click();
    EXPECT_TRUE(t->ui().messages.empty());
    const QStringList apres = affichage();
    EXPECT_NE(apres, avant);
    EXPECT_EQ(apres, affichageFrais());
    EXPECT_EQ(ggZOR(), ggZORCol()->Item(0));
}

// A pole with a confirmed replacement keeps it: the studied pole and its
// replacement are both calculated on the new catalogue.
TEST_F(CatalogueModifie, PoleEnregistreRecalculeLAppuiEtSonRemplacement)
{
    const ZORPtr z = ggZOR();
    Grille* g = f().ListeSupportsProposes;
    ASSERT_GT(g->Rows(), 1);
    f().OptionRemplacement[0]->setValue(true);
    int ligne = 1;
    while (ligne < g->Rows() && g->RowHidden(ligne))
        ++ligne;
    ASSERT_LT(ligne, g->Rows());
    const QString choisi = g->TextMatrix(ligne, 0);
    g->EditeCellule(ligne, 5, QStringLiteral("1"));
    ASSERT_TRUE(z->SupportRemplacement);
    ASSERT_EQ(z->SupportRemplacement->RefMirald, choisi);
    const double nominal = z->SupportRemplacement->EffortN;
    const QStringList avant = affichage();

    // The replacement's nominal effort halved in the pole catalogue.
    m().FichierEditerSupport->trigger();
    EditerSupport* e = EditerSupport::SiChargee();
    ASSERT_NE(e, nullptr);
    clsSupport fiche;
    fiche.RefMirald = choisi;
    lectbd::LitSupport(fiche);
    e->AfficheSupport(fiche);
    e->Effort->setText(QString::number(nominal / 2, 'g', 6).replace('.', ','));
    e->BtnSauver->click();
    EXPECT_TRUE(t->ui().messages.empty());
    ASSERT_TRUE(z->SupportRemplacement);
    EXPECT_DOUBLE_EQ(z->SupportRemplacement->EffortN, nominal / 2);
    const QStringList apres = affichage();
    EXPECT_NE(apres, avant);
    EXPECT_TRUE(f().NomSupport->Caption().contains(QStringLiteral(" remplacé par ") + choisi));
    EXPECT_EQ(apres, affichageFrais());
}

// A sag table saved: the directions whose sag is the default one of their
// span take the new default, the electricity-network ones from their own
// table, and the next calculation and its display use it; a sag measured or
// typed stays as it is.
TEST_F(CatalogueModifie, TablesDeFlechesEnregistreesAtteignentLEtude)
{
    const ZORPtr p1 = ggZORCol()->Item(0), p2 = ggZORCol()->Item(1);
    const DirTVPtr defaut = p1->DirTV(0, 1);    // CU 112P 4/10, 40 m
    const DirTVPtr saisie = p1->DirTV(1, 1);    // 0.57 typed
    const DirTVPtr mesuree = p1->DirTV(0, 0);   // FO 48 ADSS, 45 m
    mesuree->ReleveFleche = true;
    ASSERT_DOUBLE_EQ(defaut->Fleche, 0.8);
    ASSERT_DOUBLE_EQ(mesuree->Fleche, 0.95);
    // An electricity-network cable on the second pole, at its default sag.
    const int n = p2->nbDirTV(1);
    p2->nbDirTV(1, n + 1);
    const DirTVPtr reseau = p2->DirTV(n, 1);
    reseau->Cable = QStringLiteral("TORSADE 2X16");
    reseau->Portee = 50;
    reseau->Angle = 100;
    m().ListeSup->setCurrentIndex(1);
    m().ListeSup_Click();
    ASSERT_DOUBLE_EQ(reseau->Fleche, 1.35);
    m().ListeSup->setCurrentIndex(0);
    m().ListeSup_Click();

    // The 40 m sag of the standard table from 0.80 to 1.00 m.
    m().FichierEditerFleches->trigger();
    auto* e = EditerFleches::SiChargee();
    ASSERT_NE(e, nullptr);
    e->Fleche[2]->setText(QStringLiteral("1,00"));
    e->BtnSauver->click();
    // The 50 m sag of the electricity-network table from 1.35 to 1.50 m.
    m().FichierEditerFlechesERDF->trigger();
    auto* eErdf = EditerFlechesERDF::SiChargee();
    ASSERT_NE(eErdf, nullptr);
    eErdf->Fleche[3]->setText(QStringLiteral("1.5"));
    eErdf->BtnSauver->click();
    EXPECT_TRUE(t->ui().messages.empty()) << t->ui().messages[0].toStdString();

    m().ZORCalculer->trigger();
    EXPECT_DOUBLE_EQ(defaut->Fleche, 1.0);
    EXPECT_DOUBLE_EQ(saisie->Fleche, 0.57);
    EXPECT_DOUBLE_EQ(mesuree->Fleche, 0.95);
    EXPECT_DOUBLE_EQ(reseau->Fleche, 1.5);
    // The other pole's default sags too: 40 m, and 35 m halfway to 30 m.
    EXPECT_DOUBLE_EQ(p2->DirTV(0, 1)->Fleche, 1.0);
    EXPECT_DOUBLE_EQ(p2->DirTV(1, 1)->Fleche, 0.77);   // 0.775, a half kept down
    EXPECT_DOUBLE_EQ(p2->DirTV(2, 1)->Fleche, 0.56);
    // The results show the new sag and the tension it gives.
    EXPECT_DOUBLE_EQ(defaut->Parame0, 40.0 * 40 / 8 / 1.0);
    const Grille& g = *f().ListeResultats;
    QStringList fleches;
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 3) == QLatin1String("CU 112P 4/10"))
            fleches << g.TextMatrix(r, 6);
    EXPECT_EQ(fleches, QStringList{QStringLiteral("1")});
    EXPECT_EQ(affichage(), affichageFrais());

    // Saved again unchanged: nothing moves; back to 0.80, the sag follows.
    e->BtnSauver->click();
    EXPECT_DOUBLE_EQ(defaut->Fleche, 1.0);
    e->Fleche[2]->setText(QStringLiteral("0,8"));
    e->BtnSauver->click();
    EXPECT_DOUBLE_EQ(defaut->Fleche, 0.8);
    EXPECT_DOUBLE_EQ(saisie->Fleche, 0.57);
}
