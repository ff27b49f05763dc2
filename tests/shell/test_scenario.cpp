// The main window end to end on real study workbooks: the user's file choices
// come through the scripted seam, the commands are the window's own actions.
#include "CopiePrivee.h"
#include "FixtureMenu.h"
#include "Programme.h"
#include "editing/ZORAjoutCable.h"
#include "editing/ZORDonneesGenerales.h"
#include "editing/ZOREditerDirTV.h"
#include "editors/EditerFleches.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "calc/Recherche.h"
#include "calc/ZORCalc.h"
#include "pdf/Graphique.h"
#include "refdb/Base.h"
#include "refdb/Journal.h"
#include "workbook/LecteurEtude.h"
#include "results/Tableaux.h"
#include "plan/VisuZOR.h"
#include "plan/VisuZORPlus.h"
#include "results/ZORSupportEnveloppe.h"
#include "refdb/lectbd.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString fixture(const char* nom) { return essai::CopiePrivee(QStringLiteral(ZOR_FIXTURES_MENU "/") + QString::fromUtf8(nom)); }

const char* const kLigne = "Ligne des Tilleuls.xlsx";

class Scenario : public FenetrePrincipaleTest {
protected:
    // A copy of "Ligne des Tilleuls" in a folder of the test's, opened
    // through the menu as a user opens it; its path.
    QString ouvreCopieDeLaLigne()
    {
        const QString ligne = m_dossier.filePath(QStringLiteral("Ligne des Tilleuls.xlsx"));
        EXPECT_TRUE(QFile::copy(fixture(kLigne), ligne));
        ui().fichiers.push_back(ligne);
        m().mnuFichierImport->trigger();
        EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();
        return ligne;
    }
    // Replacement mode in the results window, the first pole it proposes
    // ticked; its row, or -1 when it proposes none.
    int cocheRemplacementPropose()
    {
        ZORSupportEnveloppe& f = zorSupportEnveloppe();
        f.OptionRemplacement[0]->setValue(true);
        Grille* g = f.ListeSupportsProposes;
        for (int r = 1; r < g->Rows(); ++r)
            if (!g->RowHidden(r)) {
                g->BasculeCase(r, 5);
                return r;
            }
        return -1;
    }
    QTemporaryDir m_dossier;
};

int couleur(int i) { return ggZORCol()->Item(i)->Support->Couleur; }

}

TEST_F(Scenario, OuvertureNavigationFiltreCalculEtVues)
{
    ggEtatEtude = 1;
    ggFichierEtude = QStringLiteral("/tmp/etude precedente.xlsx");
    const QString ligne = fixture(kLigne);
    ui().fichiers.push_back(ligne);
    m().mnuFichierImport->trigger();

    ASSERT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();
    EXPECT_EQ(m().windowTitle(), QStringLiteral("ZOR NX Version : 2.13 / étude en cours : Ligne des Tilleuls.xlsx"));
    EXPECT_EQ(entrees(), QStringList({"T01", "T02", "T03", "T04", "T05", "T06"}));
    EXPECT_EQ(m().ListeSup->currentIndex(), 0);
    EXPECT_EQ(m().lblNumeroSup->text(), QStringLiteral("1 / 6"));
    EXPECT_EQ(ggZOR()->Support->Nom, QStringLiteral("T01"));
    EXPECT_TRUE(m().frameListeSupVisible());
    EXPECT_FALSE(m().frameAttenteVisible());
    for (QAction* a : {m().AjoutCable, m().ZORDonnees->menuAction(), m().ZORVisualiser, m().ZORCalculer})
        EXPECT_TRUE(a->isEnabled());
    // The three verdicts are in the study.
    EXPECT_EQ(couleur(0), CouleursVerdict::Vert);
    EXPECT_EQ(couleur(1), CouleursVerdict::Orange);
    EXPECT_EQ(couleur(2), CouleursVerdict::Rouge);
    // The artery plan is a child window; the results window is loaded.
    ASSERT_NE(VisuZORPlus::SiChargee(), nullptr);
    EXPECT_TRUE(m().zoneMdi()->subWindowList().contains(MenuTest::sousFenetre(VisuZORPlus::SiChargee())));
    EXPECT_TRUE(zorSupportEnveloppeChargee());
    EXPECT_EQ(ggEtapeSaisie, 2);
    // The study read is the one on display: its own files, nothing to save.
    EXPECT_EQ(ggEtatEtude, 0);
    EXPECT_EQ(ggFichierEtude, ligne);
    EXPECT_EQ(ggFichierListeAppuis, ligne);

    // "<<" and ">>" at both ends.
    m().BtnSupPrec->click();
    EXPECT_EQ(ggZOR()->Support->Nom, QStringLiteral("T01"));
    for (int i = 0; i < 7; ++i)
        m().BtnSupSuiv->click();
    EXPECT_EQ(ggZOR()->Support->Nom, QStringLiteral("T06"));
    EXPECT_EQ(m().lblNumeroSup->text(), QStringLiteral("6 / 6"));
    m().BtnSupPrec->click();
    EXPECT_EQ(m().lblNumeroSup->text(), QStringLiteral("5 / 6"));

    // The keyword filter.
    m().MotCle->setText(QStringLiteral(" t03 "));
    EXPECT_EQ(entrees(), QStringList({"T03"}));
    EXPECT_EQ(ggZOR()->Support->Nom, QStringLiteral("T03"));
    EXPECT_EQ(m().lblNumeroSup->text(), QStringLiteral("3 / 6"));
    m().MotCle->setText(QStringLiteral("T0"));
    EXPECT_EQ(entrees().size(), 6);
    EXPECT_EQ(m().ListeSup->currentIndex(), -1);
    EXPECT_EQ(ggZOR()->Support->Nom, QStringLiteral("T03"));
    m().MotCle->setText(QString());
    EXPECT_EQ(m().ListeSup->currentIndex(), -1);

    // The results hidden for "POT1", kept for "POT"; the network pole hidden
    // in the list's choice but shown by "C&alcul".
    struct Cas {
        int index;
        bool cacheListe, cacheCalcul;
    };
    for (const Cas& c : {Cas{2, false, false}, Cas{3, true, true}, Cas{4, false, false}, Cas{5, true, false}}) {
        SCOPED_TRACE(c.index);
        m().ListeSup->setCurrentIndex(c.index);
        emit m().ListeSup->activated(c.index);
        EXPECT_EQ(zorSupportEnveloppe().framePrincipale->isHidden(), c.cacheListe);
        m().bouton(QStringLiteral("calcul"))->trigger();
        EXPECT_EQ(zorSupportEnveloppe().framePrincipale->isHidden(), c.cacheCalcul);
        EXPECT_EQ(zorSupportEnveloppe().CadreNonCalcule->isHidden(), !c.cacheCalcul);
    }
    QMdiSubWindow* resultats = MenuTest::sousFenetre(&zorSupportEnveloppe());
    ASSERT_NE(resultats, nullptr);
    EXPECT_FALSE(resultats->isHidden());

    // The red pole with its results and the artery plan: the picture.
    m().ListeSup->setCurrentIndex(2);
    m().ListeSup_Click();
    m().ZORCalculer->trigger();
    QApplication::processEvents();
    m().grab().save(dossierSortieTests() + QStringLiteral("/scenario_etude_ouverte.png"));

    // "&Vue graphique" and "Ar&tère".
    m().ZORVisualiser->trigger();
    ASSERT_NE(VisuZOR::SiChargee(), nullptr);
    EXPECT_NE(MenuTest::sousFenetre(VisuZOR::SiChargee()), nullptr);
    VisuZORPlus* artere = VisuZORPlus::SiChargee();
    m().bouton(QStringLiteral("artere"))->trigger();
    EXPECT_EQ(VisuZORPlus::SiChargee(), artere);
    artere->close();
    QApplication::processEvents();
    EXPECT_EQ(VisuZORPlus::SiChargee(), nullptr);
    m().bouton(QStringLiteral("artere"))->trigger();
    ASSERT_NE(VisuZORPlus::SiChargee(), nullptr);
    EXPECT_FALSE(MenuTest::sousFenetre(VisuZORPlus::SiChargee())->isHidden());

    // Both tables: separate windows, one each, closed and opened again.
    for (int fois = 0; fois < 2; ++fois) {
        m().mnuTabPose->trigger();
        m().mnuTabPose->trigger();
        m().mnuTensions->trigger();
        EXPECT_TRUE(tableaudePose().isWindow());
        EXPECT_TRUE(tensionsCables().isWindow());
        int fenetres = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            fenetres += qobject_cast<TableaudePose*>(w) != nullptr && w->isVisible();
        EXPECT_EQ(fenetres, 1);
        tableaudePose().close();
        tensionsCables().close();
        QApplication::processEvents();
        EXPECT_FALSE(tableaudePoseChargee());
    }
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();
}

TEST_F(Scenario, EtudeDUnAppuiSansAppuiEtOuvrir)
{
    // "&Ouvrir" cancelled: nothing read, the study file kept.
    ggFichierEtude = QStringLiteral("/tmp/x.xlsx");
    m().bouton(QStringLiteral("ouvrir"))->trigger();
    EXPECT_EQ(ggFichierEtude, QStringLiteral("/tmp/x.xlsx"));
    EXPECT_EQ(ggZORCol()->Count(), 0);

    // A study of one pole through "&Ouvrir": the pole plan, the file kept.
    const QString un = fixture("Un appui.xlsx");
    ui().fichiers.push_back(un);
    ggEtatEtude = 1;
    m().bouton(QStringLiteral("ouvrir"))->trigger();
    EXPECT_EQ(entrees(), QStringList({"SEUL"}));
    EXPECT_EQ(m().lblNumeroSup->text(), QStringLiteral("1 / 1"));
    EXPECT_EQ(ggFichierEtude, un);
    EXPECT_EQ(ggEtatEtude, 0);
    ASSERT_NE(VisuZOR::SiChargee(), nullptr);
    EXPECT_NE(MenuTest::sousFenetre(VisuZOR::SiChargee()), nullptr);
    EXPECT_EQ(VisuZORPlus::SiChargee(), nullptr);

    // A name without ".xlsx": nothing read, the list hidden.
    ui().fichiers.push_back(QDir(QStringLiteral(ZOR_FIXTURES_MENU)).filePath(QStringLiteral("Un appui")));
    m().bouton(QStringLiteral("ouvrir"))->trigger();
    EXPECT_FALSE(m().frameListeSupVisible());
    EXPECT_EQ(ggZORCol()->Count(), 1);

    // A study with no pole: the study's windows closed, the commands disabled.
    ui().fichiers.push_back(fixture("Sans appui.xlsx"));
    m().mnuFichierImport->trigger();
    QApplication::processEvents();
    EXPECT_EQ(ggZORCol()->Count(), 0);
    EXPECT_FALSE(m().frameListeSupVisible());
    EXPECT_FALSE(m().ZORCalculer->isEnabled());
    EXPECT_FALSE(m().bouton(QStringLiteral("artere"))->isEnabled());
    EXPECT_EQ(VisuZOR::SiChargee(), nullptr);
    EXPECT_FALSE(zorSupportEnveloppeChargee());
    EXPECT_EQ(m().windowTitle(), QStringLiteral("ZOR NX Version : 2.13"));
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();
}

// The caption names the study open: a workbook refused, or one of which no
// sheet is chosen, leaves the study open as it was, caption included.
TEST_F(Scenario, LegendeSuitLEtudeOuverte)
{
    QTemporaryDir dossier;
    const QString refuse = dossier.filePath(QStringLiteral("Feuilles dans le desordre.xlsx"));
    const QString quatre = dossier.filePath(QStringLiteral("Quatre feuilles.xlsx"));
    const char* script = R"(
import sys, openpyxl
c = openpyxl.load_workbook(sys.argv[1])
c.create_sheet("Export 1")
c.save(sys.argv[3])
c.move_sheet("Photos", offset=-1)
c.save(sys.argv[2])
)";
    const essai::Execution e = essai::lance(QStringLiteral("/usr/bin/python3"),
                                            {QStringLiteral("-c"), QString::fromUtf8(script), fixture(kLigne), refuse, quatre});
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
    const QString ouverte = QStringLiteral("ZOR NX Version : 2.13 / étude en cours : Ligne des Tilleuls.xlsx");
    for (const QString& fichier : {refuse, quatre}) {
        SCOPED_TRACE(fichier.toStdString());
        ui().fichiers.push_back(fixture(kLigne));
        m().mnuFichierImport->trigger();
        ASSERT_EQ(m().windowTitle(), ouverte);
        ui().messages.clear();
        ui().fichiers.push_back(fichier);
        m().mnuFichierImport->trigger();
        EXPECT_EQ(ui().messages.size(), fichier == refuse ? 1u : 0u);
        EXPECT_EQ(ggZORCol()->Count(), 6);
        EXPECT_EQ(m().windowTitle(), ouverte);
        EXPECT_TRUE(m().ZORCalculer->isEnabled());
        EXPECT_EQ(ggFichierListeAppuis, fixture(kLigne));
    }
}

// A study whose calibration sheet holds a text where a number belongs, opened
// after another study: the reading ends on its message, and the poles it kept
// are listed, placed in the plan and reached by "&Ajouter câble"; nothing of
// the study before stays in the plan table or the calibration.
TEST_F(Scenario, CalageIlliblePolesPlacesEtCableAjoute)
{
    QTemporaryDir dossier;
    const QString etude = dossier.filePath(QStringLiteral("Calage illisible.xlsx"));
    const char* script = R"(
import sys, openpyxl
c = openpyxl.load_workbook(sys.argv[1])
f = c.create_sheet("Calage Raster")
for ligne in (["Calage Raster :"], [], ["Fichier :", "fond.jpg"], [], ["Points :", "X=", "Y="],
              ["T01", 10, 20], ["T03", "douze", 40]):
    f.append(ligne)
c.save(sys.argv[2])
)";
    const essai::Execution e = essai::lance(QStringLiteral("/usr/bin/python3"),
                                            {QStringLiteral("-c"), QString::fromUtf8(script), fixture(kLigne), etude});
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
    // The study before, calibrated on its pole.
    ui().fichiers.push_back(fixture("Un appui.xlsx"));
    m().mnuFichierImport->trigger();
    ASSERT_EQ(entrees(), QStringList({"SEUL"}));
    ggFichierRaster = QStringLiteral("avant.jpg");
    ggCalageAppui = {Graphique::IndiceSupport(QStringLiteral("SEUL")), Graphique::IndiceSupport(QStringLiteral("VOISIN")), -1};
    ggCalageX = {1, 2, 3};

    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("1"); };
    ui().fichiers.push_back(etude);
    m().mnuFichierImport->trigger();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].startsWith(
        QStringLiteral("Erreur import liste appuis : la cellule B7 de la feuille « Calage Raster »")))
        << ui().messages[0].toStdString();
    EXPECT_EQ(entrees(), QStringList({"T01", "T02", "T03", "T04", "T05", "T06"}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Graphique::IndiceSupport(QStringLiteral("T0%1").arg(i + 1)), i);
    EXPECT_EQ(Graphique::IndiceSupport(QStringLiteral("SEUL")), -1);
    EXPECT_EQ(Graphique::IndiceSupport(QStringLiteral("VOISIN")), -1);
    EXPECT_EQ(ggFichierRaster, QString());
    EXPECT_EQ(ggCalageAppui, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(ggCalageX[0], kCalageNonDefini);
    EXPECT_NE(VisuZORPlus::SiChargee(), nullptr);

    // A fibre from T01 to T02 through "&Ajouter câble".
    ui().messages.clear();
    const int avant = ggZORCol()->Item(0)->nbDirTV(1);
    ui().modales.push_back([](QDialog& d) {
        auto& f = static_cast<ZORAjoutCable&>(d);
        for (int r : {1, 2}) {
            f.ListeSup->setTextMatrix(r, ZORAjoutCable::ColPresence, QStringLiteral("1"));
            f.ListeSup->setTextMatrix(r, ZORAjoutCable::ColNappe, QStringLiteral("Standard"));
        }
        const int i = f.cbFibre->findText(QStringLiteral("FO 12 ADSS"));
        f.cbFibre->setCurrentIndex(i);
        emit f.cbFibre->activated(i);
        f.BtnValider->click();
        return d.result();
    });
    m().AjoutCable->trigger();
    EXPECT_TRUE(ui().modales.empty());
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();
    ASSERT_GT(ggZORCol()->Item(0)->nbDirTV(1), avant);
    EXPECT_EQ(ggZORCol()->Item(0)->DirTV(avant, 1)->SupportAdjacent, QStringLiteral("T02"));

    // Saved as the annex, then read again from its export sheet: the fibre is
    // there, the poles placed again.
    const int ajoutees = ggZORCol()->Item(0)->nbDirTV(1);
    for (const ZORPtr& z : *ggZORCol())
        z->Support->Milieu = QStringLiteral("Urbain");
    ui().messages.clear();
    m().mnuFichierExport->trigger();
    const QString annexe = dossier.filePath(QStringLiteral("CMD-TILLEULS_C6.xlsx"));
    ASSERT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + annexe});
    lecteur::choixFeuille() = [](QStringList offertes) {
        offertes.removeAll(QStringLiteral("Bases"));
        offertes.removeAll(QStringLiteral("Photos"));
        return QString::number(offertes.indexOf(QStringLiteral("Export 1")) + 1);
    };
    ui().messages.clear();
    ui().fichiers.push_back(annexe);
    m().mnuFichierImport->trigger();
    ASSERT_EQ(ui().messages.size(), 1u);   // the calibration sheet, copied with the workbook
    EXPECT_EQ(entrees(), QStringList({"T01", "T02", "T03", "T04", "T05", "T06"}));
    EXPECT_EQ(ggZORCol()->Item(0)->nbDirTV(1), ajoutees);
    EXPECT_EQ(Graphique::IndiceSupport(QStringLiteral("T06")), 5);
}

// A sag table saved while a study read from its workbook is open: the next
// calculation uses the new default sag, the annex written then carries it,
// and the annex read again gives it back, still a default sag.
TEST_F(Scenario, FlecheTypeEnregistreeJusquALAnnexe)
{
    const QString ligne = ouvreCopieDeLaLigne();
    ASSERT_FALSE(HasFailure());
    const QDir dossier(QFileInfo(ligne).absolutePath());
    const DirTVPtr d = ggZORCol()->Item(0)->DirTV(0, 1);   // T01 to T02, 30 m, not measured
    ASSERT_FALSE(d->ReleveFleche);
    ASSERT_DOUBLE_EQ(d->Fleche, 0.55);

    m().FichierEditerFleches->trigger();
    auto* e = EditerFleches::SiChargee();
    ASSERT_NE(e, nullptr);
    e->Fleche[1]->setText(QStringLiteral("0,65"));
    e->BtnSauver->click();
    m().ZORCalculer->trigger();
    EXPECT_DOUBLE_EQ(d->Fleche, 0.65);

    for (const ZORPtr& z : *ggZORCol())
        z->Support->Milieu = QStringLiteral("Urbain");
    m().mnuFichierExport->trigger();
    const QString annexe = dossier.filePath(QStringLiteral("CMD-TILLEULS_C6.xlsx"));
    ASSERT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + annexe});
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };   // "Export 1"
    ui().fichiers.push_back(annexe);
    m().mnuFichierImport->trigger();
    ASSERT_EQ(entrees().size(), 6);
    const DirTVPtr relue = ggZORCol()->Item(0)->DirTV(0, 1);
    EXPECT_DOUBLE_EQ(relue->Fleche, 0.65);
    EXPECT_FALSE(relue->ReleveFleche);
}

namespace {

// Every direction of the study with what the user gave it and its sag; the
// efforts of each pole.
struct Releve {
    std::string directions; // one line each
    std::vector<double> efforts;
};

Releve releve()
{
    Releve r;
    for (const ZORPtr& z : *ggZORCol()) {
        r.efforts.push_back(z->Support->EffortMaxi);
        for (int n = 0; n < clsZOR::NbNappes; ++n)
            for (int d = 0; d < z->nbDirTV(n); ++d) {
                const clsDirTV& D = *z->DirTV(d, n);
                r.directions += QStringLiteral("%1 %2/%3 %4@%5/%6 vers %7 : %8 m%9 à %10")
                                    .arg(z->Support->Nom)
                                    .arg(n)
                                    .arg(d)
                                    .arg(D.Cable)
                                    .arg(D.Angle, 0, 'g', 17)
                                    .arg(D.Portee, 0, 'g', 17)
                                    .arg(D.SupportAdjacent)
                                    .arg(ModMain::Arrondi(D.Fleche, 2))
                                    .arg(D.ReleveFleche ? QStringLiteral(" relevée") : QString())
                                    .arg(D.teta0)
                                    .toStdString() +
                                "\n";
            }
    }
    return r;
}

void memeReleve(const Releve& attendu, const Releve& obtenu, const char* quand)
{
    SCOPED_TRACE(quand);
    EXPECT_EQ(obtenu.directions, attendu.directions);
    ASSERT_EQ(obtenu.efforts.size(), attendu.efforts.size());
    for (size_t i = 0; i < attendu.efforts.size(); ++i)
        EXPECT_NEAR(obtenu.efforts[i], attendu.efforts[i], 1e-6 * std::max(1.0, std::abs(attendu.efforts[i]))) << i;
}

void choisitAppui(MenuPrincipal& m, int i)
{
    m.ListeSup->setCurrentIndex(i);
    m.ListeSup_Click();
}

// Opens the direction editor on the current pole and shows every direction of
// every level, changing nothing.
ZOREditerDirTV& parcourtDirections(MenuPrincipal& m)
{
    m.ZOREditReseauxTV->trigger();
    ZOREditerDirTV& e = zorEditerDirTV();
    const bool reseau = !e.FrameERDF->isHidden();
    for (int k = reseau ? 3 : 0; k < (reseau ? 7 : 3); ++k) {
        QTest::mouseClick(e.lblNumHAccro[size_t(k)], Qt::LeftButton);
        for (int d = 1; d < e.NumDir->count(); ++d)
            e.BtnDirSuiv->click();
    }
    return e;
}

}

// The whole life of a study through its annex: the upstream FTTx flag set to
// "Non", every pole passed through the direction editor without a change,
// the annex saved, the sag table changed, the annex read again. Only the
// user's changes and the default sags that follow the table show.
TEST_F(Scenario, AnnexeRelueSansAutreChangementQueCeuxDeLUtilisateur)
{
    const QString ligne = ouvreCopieDeLaLigne();
    ASSERT_FALSE(HasFailure());
    const QDir dossier(QFileInfo(ligne).absolutePath());
    ASSERT_EQ(ggZORCol()->FTTxAmont, 1);
    const Releve lu = releve();

    // T02: "Portée", ">" through its directions, "Annuler": nothing changes,
    // nothing to save; then again with "Valider".
    choisitAppui(m(), 1);
    parcourtDirections(m()).BtnAnnuler->click();
    Utile::RecalculeEtude();
    memeReleve(lu, releve(), "T02, Annuler");
    EXPECT_EQ(ggEtatEtude, 0);
    for (int i = 0; i < 6; ++i) {
        choisitAppui(m(), i);
        parcourtDirections(m()).BtnValider->click();
        ASSERT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();
    }
    Utile::RecalculeEtude();
    memeReleve(lu, releve(), "every pole validated");

    // "Non" in the general data; T01's sag to T02 typed as it is shown.
    m().ZOREditGenerales->trigger();
    zorDonneesGenerales().optFTTxAmont[1]->click();
    zorDonneesGenerales().BtnValider->click();
    EXPECT_EQ(ggZORCol()->FTTxAmont, 2);
    choisitAppui(m(), 0);
    ZOREditerDirTV& e = parcourtDirections(m());
    QTest::mouseClick(e.lblNumHAccro[1], Qt::LeftButton);
    ASSERT_EQ(e.Portee->text(), QStringLiteral("30"));
    e.Fleche->setText(QStringLiteral("0,55"));
    emit e.Fleche->textEdited(e.Fleche->text());
    e.BtnValider->click();
    const DirTVPtr tapee = ggZORCol()->Item(0)->DirTV(0, 1);
    EXPECT_DOUBLE_EQ(tapee->Fleche, 0.55);
    EXPECT_TRUE(tapee->ReleveFleche);

    for (const ZORPtr& z : *ggZORCol())
        z->Support->Milieu = QStringLiteral("Urbain");
    ui().messages.clear();
    m().mnuFichierExport->trigger();
    const QString annexe = dossier.filePath(QStringLiteral("CMD-TILLEULS_C6.xlsx"));
    ASSERT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + annexe});

    // The 30 m row of the sag table: 0.55 m becomes 0.65 m. The default sags
    // of 30 m follow; the typed one stays.
    m().FichierEditerFleches->trigger();
    auto* fl = EditerFleches::SiChargee();
    ASSERT_NE(fl, nullptr);
    ASSERT_EQ(ModMain::ValeurTexte(fl->Portee[1]->text()), 30);
    fl->Fleche[1]->setText(QStringLiteral("0,65"));
    fl->BtnSauver->click();
    EXPECT_DOUBLE_EQ(tapee->Fleche, 0.55);

    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };   // "Export 1"
    ui().messages.clear();
    ui().fichiers.push_back(annexe);
    m().mnuFichierImport->trigger();
    ASSERT_EQ(entrees().size(), 6);
    EXPECT_EQ(ggZORCol()->FTTxAmont, 2);
    const Releve relu = releve();
    // What the table and the typed sag change, and nothing else.
    QStringList attendu = QString::fromStdString(lu.directions).split(QLatin1Char('\n'));
    for (QString& d : attendu) {
        if (d.startsWith(QLatin1String("T01 1/0 ")))
            d.replace(QStringLiteral(" : 0.55 m à"), QStringLiteral(" : 0.55 m relevée à"));
        else if (d.contains(QLatin1String("/30 vers")))
            d.replace(QStringLiteral(" : 0.55 m à"), QStringLiteral(" : 0.65 m à"));
        else if (d.contains(QLatin1String("/25 vers")))   // between the 20 m and the 30 m rows
            d.replace(QStringLiteral(" : 0.45 m à"), QStringLiteral(" : 0.5 m à"));
    }
    EXPECT_EQ(relu.directions, attendu.join(QLatin1Char('\n')).toStdString());
    ASSERT_EQ(relu.efforts.size(), 6u);
    for (size_t i : {0, 1, 2})   // T01 keeps its typed sag; T02 and T03 have no span of 20 to 40 m
        EXPECT_NEAR(relu.efforts[i], lu.efforts[i], 1e-6 * std::abs(lu.efforts[i])) << i;
    EXPECT_NE(relu.efforts[4], lu.efforts[4]) << "T05's default sags follow the table";
}

// A replacement pole chosen, the study saved and read again: "Retour appui
// initial" puts the cables back on their levels, and the pole in place is
// calculated as before the replacement.
TEST_F(Scenario, NappesDAvantLeRemplacementRelues)
{
    const QString ligne = ouvreCopieDeLaLigne();
    ASSERT_FALSE(HasFailure());
    const QDir dossier(QFileInfo(ligne).absolutePath());
    choisitAppui(m(), 1);
    m().ZORCalculer->trigger();
    const ZORPtr t02 = ggZOR();
    ASSERT_EQ(t02->Support->Nom, QStringLiteral("T02"));
    const Releve avant = releve();
    const double a1 = t02->Support->EffortMaxiHypo(0);

    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    ASSERT_GT(cocheRemplacementPropose(), 0);
    f.BtnValiderchoix->click();
    ASSERT_TRUE(t02->SupportRemplacement);
    ASSERT_EQ(t02->nbDirTV(0) + t02->nbDirTV(2) > 0 || t02->nbDirTV(1) > 0, true);
    const std::string decalees = releve().directions;
    ASSERT_NE(decalees, avant.directions) << "the copper cables moved down";

    for (const ZORPtr& z : *ggZORCol())
        z->Support->Milieu = QStringLiteral("Urbain");
    ui().messages.clear();
    m().mnuFichierExport->trigger();
    const QString annexe = dossier.filePath(QStringLiteral("CMD-TILLEULS_C6.xlsx"));
    ASSERT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + annexe});
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };   // "Export 1"
    ui().fichiers.push_back(annexe);
    m().mnuFichierImport->trigger();
    ASSERT_EQ(entrees().size(), 6);
    EXPECT_EQ(releve().directions, decalees);

    choisitAppui(m(), 1);
    m().ZORCalculer->trigger();
    ASSERT_EQ(ggZOR()->Support->Nom, QStringLiteral("T02"));
    ASSERT_TRUE(ggZOR()->SupportRemplacement);
    zorSupportEnveloppe().BtnSupportInitial->click();
    EXPECT_EQ(releve().directions, avant.directions);
    EXPECT_NEAR(ggZOR()->Support->EffortMaxiHypo(0), a1, 1e-6 * std::abs(a1));
}

namespace {

// Of the last export sheet of an annex: the remaining efforts before the
// change of pole (AB, AC) on the row of a pole, then every cell, row by row.
std::pair<QStringList, QString> effortsAvant(const QString& annexe, const QString& appui)
{
    const char* script = R"(
import sys, openpyxl
c = openpyxl.load_workbook(sys.argv[1])
f = [x for x in c.worksheets if x.title.startswith("Export")][-1]
for ligne in f.iter_rows():
    if ligne[0].value == sys.argv[2]:
        print(ligne[27].value, ligne[28].value)
for ligne in f.iter_rows(values_only=True):
    print(repr(ligne))
)";
    const essai::Execution e = essai::lance(QStringLiteral("/usr/bin/python3"),
                                            {QStringLiteral("-c"), QString::fromUtf8(script), annexe, appui});
    EXPECT_EQ(e.statut, 0) << e.erreur.toStdString();
    const QString sortie = QString::fromUtf8(e.sortie);
    const qsizetype fin = sortie.indexOf(QLatin1Char('\n'));
    return {sortie.left(fin).split(QLatin1Char(' ')), sortie.mid(fin + 1)};
}

}

// A pole replaced, its cables moved down: the annex gives the pole in place
// the remaining efforts the results window showed for it, on the levels its
// cables had, and leaves the study as it was; a second export gives the
// same sheet, and the annex read again gives the same figures back once
// "Retour appui initial" has put the cables back.
TEST_F(Scenario, AnnexeEffortsDeLAppuiEnPlaceAvantLeRemplacement)
{
    const QString ligne = ouvreCopieDeLaLigne();
    ASSERT_FALSE(HasFailure());
    const QDir dossier(QFileInfo(ligne).absolutePath());
    for (const ZORPtr& z : *ggZORCol())
        z->Support->Milieu = QStringLiteral("Urbain");
    choisitAppui(m(), 1);
    m().ZORCalculer->trigger();
    const ZORPtr t02 = ggZOR();
    ASSERT_EQ(t02->Support->Nom, QStringLiteral("T02"));
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    const QString sansFibre = f.EffortDisponibleAvantFibre->Caption();
    const QString avecFibre = f.EffortDisponible->Caption();
    const QString recap = f.ListeRecap->TextMatrix(1, 1);

    ASSERT_GT(cocheRemplacementPropose(), 0);
    ASSERT_TRUE(t02->SupportRemplacement);
    // The window still shows the pole in place as it was.
    EXPECT_EQ(f.EffortDisponibleAvantFibre->Caption(), sansFibre);
    EXPECT_EQ(f.ListeRecap->TextMatrix(1, 1), recap);
    const Releve decale = releve();

    const QString annexe = dossier.filePath(QStringLiteral("CMD-TILLEULS_C6.xlsx"));
    const QString premiere = dossier.filePath(QStringLiteral("premiere.xlsx"));
    ui().messages.clear();
    m().mnuFichierExport->trigger();
    ASSERT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + annexe});
    ASSERT_TRUE(QFile::copy(annexe, premiere));
    // The study in memory is the one before the export, cables still moved.
    EXPECT_EQ(releve().directions, decale.directions);
    const auto [avant, feuille] = effortsAvant(premiere, QStringLiteral("T02"));
    ASSERT_EQ(avant.size(), 2);
    EXPECT_EQ(avant[0], sansFibre);
    if (avant[1] != QLatin1String("None")) {
        EXPECT_EQ(avant[1], avecFibre);
    }

    ui().messages.clear();
    m().mnuFichierExport->trigger();
    ASSERT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + annexe});
    const QString sortie = dossierSortieTests() + QStringLiteral("/annexe_avant_remplacement.xlsx");
    QFile::remove(sortie);
    QFile::copy(annexe, sortie);
    const auto [encore, feuilleEncore] = effortsAvant(annexe, QStringLiteral("T02"));
    EXPECT_EQ(encore, avant);
    EXPECT_EQ(feuilleEncore.toStdString(), feuille.toStdString());

    // The last export sheet, at its place after the base and photo sheets.
    lecteur::choixFeuille() = [](const QStringList& feuilles) {
        int derniere = 0;
        for (int i = 0; i < int(feuilles.size()); ++i)
            if (feuilles[i].startsWith(QLatin1String("Export")))
                derniere = i + 1;
        return QString::number(derniere - 2);
    };
    ui().fichiers.push_back(annexe);
    m().mnuFichierImport->trigger();
    EXPECT_EQ(releve().directions, decale.directions);
    choisitAppui(m(), 1);
    m().ZORCalculer->trigger();
    ASSERT_EQ(ggZOR()->Support->Nom, QStringLiteral("T02"));
    ASSERT_TRUE(ggZOR()->SupportRemplacement);
    // Exported again as read, the same figures.
    ui().messages.clear();
    m().mnuFichierExport->trigger();
    ASSERT_EQ(ui().messages.size(), 1u);
    ASSERT_TRUE(ui().messages[0].startsWith(QStringLiteral("Export terminé"))) << ui().messages[0].toStdString();
    EXPECT_EQ(effortsAvant(annexe, QStringLiteral("T02")).first, avant);
    zorSupportEnveloppe().BtnSupportInitial->click();
    EXPECT_EQ(zorSupportEnveloppe().EffortDisponibleAvantFibre->Caption(), sansFibre);
    EXPECT_EQ(zorSupportEnveloppe().ListeRecap->TextMatrix(1, 1), recap);
}

// A failing command is reported and the program goes on; closing logs its
// two lines with the last error and closes the database.
TEST_F(Scenario, ErreurPuisFermeture)
{
    QTemporaryDir dossier;
    ggFichierLog = QDir(dossier.path()).filePath(QStringLiteral("Zornx.log"));
    ggLogActif = true;
    Utile::CreeLog(QStringLiteral("debut"));
    ggDerniereErreur.clear();

    ui().fichiers.push_back(fixture(kLigne));
    m().mnuFichierImport->trigger();
    // The study is gone under the calculation command: it fails, and says so.
    ggZOR()->Support.reset();
    MenuPrincipal::lectureEtude = [](const QString&) -> lecteur::EtudeLue { throw std::runtime_error("lecture impossible"); };
    ui().fichiers.push_back(fixture(kLigne));
    m().mnuFichierImport->trigger();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], QStringLiteral("Erreur : lecture impossible"));
    EXPECT_FALSE(m().frameAttenteVisible());
    // The program goes on.
    m().mnuTabPose->trigger();
    EXPECT_TRUE(tableaudePoseChargee());

    m().FichierQuitter->trigger();
    EXPECT_FALSE(ggBaseOuverte());
    EXPECT_FALSE(tableaudePoseChargee() && tableaudePose().isVisible());
    ggLogActif = false;
    QFile log(ggFichierLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lignes = log.readAll().trimmed().split('\n');
    ASSERT_GE(lignes.size(), 2);
    EXPECT_TRUE(lignes[lignes.size() - 2].trimmed().endsWith("   Fermeture, err=lecture impossible"));
    EXPECT_TRUE(lignes.last().trimmed().endsWith("MDIForm_Unload"));
    ggDerniereErreur.clear();
}
