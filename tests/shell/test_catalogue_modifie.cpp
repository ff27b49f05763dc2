// A catalogue editor that saves while a pole is shown: the current pole is
// calculated again and its results window shows figures of the new catalogue
// only, as a fresh selection of the pole would.
#include "FixtureMenu.h"
#include "editors/EditerBranchements.h"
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
