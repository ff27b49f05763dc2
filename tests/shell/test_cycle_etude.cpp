// Opening studies, the pole list, its navigation and filter, the calculation
// command and the hosted windows, on studies built in memory.
#include "editing/ZOREditerDirTV.h"
#include "editing/ZOREditerSupport.h"
#include "FixtureMenu.h"
#include "UiScriptee.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "shell/QuestionsEnregistrement.h"
#include "calc/Crochets.h"
#include "results/Tableaux.h"
#include "pdf/VuesPlan.h"
#include "plan/Plan.h"
#include "plan/VisuZOR.h"
#include "plan/VisuZORPlus.h"
#include "editing/ZOREditerDirTV.h"
#include "results/ZORSupportEnveloppe.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>
#include <QToolBar>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kEtude = QStringLiteral("/tmp/etudes/Ligne Nord.xlsx");

class CycleEtude : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = std::make_unique<MenuTest>();
        t->lectureEnMemoire();
        auto p = [](const char* nom, const char* ref) { return [=] { return poleSimple(nom, ref); }; };
        t->etudes[kEtude] = {p("P1", "B37"), p("P2", "POT"), p("P3A", "POT1"), p("p4a", "pot2 toit"),
                             p("P5", "ORT2"), p("E6", "BOIS8 ERDF")};
    }
    void TearDown() override { t.reset(); }
    MenuPrincipal& m() { return t->m(); }
    void importe(const QString& chemin)
    {
        t->ui().fichiers.push_back(chemin);
        m().mnuFichierImport->trigger();
    }
    std::unique_ptr<MenuTest> t;
};

}

TEST_F(CycleEtude, ImportDUneEtudeDePlusieursAppuis)
{
    ggEtatEtude = 1;
    ggFichierEtude = QStringLiteral("/tmp/avant.xlsx");
    QString question;
    t->ui().modales.push_back([&](QDialog& d) {
        question = d.metaObject()->className();
        static_cast<QuestionEnregistrement&>(d).BtnContinuer->click();
        return d.result();
    });
    importe(kEtude);
    EXPECT_EQ(question, QStringLiteral("Continuer"));
    EXPECT_TRUE(t->ui().messages.empty()) << (t->ui().messages.empty() ? std::string() : t->ui().messages[0].toStdString());
    EXPECT_EQ(m().windowTitle(), QStringLiteral("ZOR NX Version : 2.13 / étude en cours : Ligne Nord.xlsx"));
    EXPECT_EQ(t->entrees(), QStringList({"P1", "P2", "P3A", "p4a", "P5", "E6"}));
    EXPECT_EQ(m().ListeSup->currentIndex(), 0);
    EXPECT_EQ(m().lblNumeroSup->text(), QStringLiteral("1 / 6"));
    EXPECT_EQ(ggZOR()->Support->Nom, QStringLiteral("P1"));
    EXPECT_TRUE(m().frameListeSupVisible());
    EXPECT_TRUE(m().ZORCalculer->isEnabled());
    EXPECT_TRUE(m().ZORDonnees->menuAction()->isEnabled());
    // The artery plan is a child window of the main window.
    ASSERT_NE(VisuZORPlus::SiChargee(), nullptr);
    EXPECT_TRUE(ggVisuPlusOuverte);
    QMdiSubWindow* sw = MenuTest::sousFenetre(VisuZORPlus::SiChargee());
    ASSERT_NE(sw, nullptr);
    EXPECT_TRUE(m().zoneMdi()->subWindowList().contains(sw));
    EXPECT_FALSE(sw->isHidden());
    EXPECT_EQ(VisuZOR::SiChargee(), nullptr);
    // Selecting loaded the results window, hidden, as a child window.
    ASSERT_TRUE(zorSupportEnveloppeChargee());
    EXPECT_NE(MenuTest::sousFenetre(&zorSupportEnveloppe()), nullptr);
    EXPECT_EQ(ggEtapeSaisie, 2);
    // The study read has its own files and nothing to save.
    EXPECT_EQ(ggEtatEtude, 0);
    EXPECT_EQ(ggFichierEtude, kEtude);
    EXPECT_EQ(ggFichierListeAppuis, kEtude);
    EXPECT_FALSE(m().frameAttenteVisible());

    // A second read replaces the study and unloads the artery plan first.
    t->etudes[QStringLiteral("/tmp/b.xlsx")] = {[] { return poleSimple("Q1", "B37"); },
                                                 [] { return poleSimple("Q2", "B38"); }};
    importe(QStringLiteral("/tmp/b.xlsx"));
    detruitFenetresFermees();
    EXPECT_EQ(t->entrees(), QStringList({"Q1", "Q2"}));
    EXPECT_EQ(m().lblNumeroSup->text(), QStringLiteral("1 / 2"));
    ASSERT_NE(VisuZORPlus::SiChargee(), nullptr);
    EXPECT_EQ(m().zoneMdi()->subWindowList().count(MenuTest::sousFenetre(VisuZORPlus::SiChargee())), 1);
    int arteres = 0;
    for (QMdiSubWindow* s : m().zoneMdi()->subWindowList())
        arteres += qobject_cast<VisuZORPlus*>(s->widget()) != nullptr;
    EXPECT_EQ(arteres, 1);
}

TEST_F(CycleEtude, NavigationDansLaListe)
{
    importe(kEtude);
    m().BtnSupPrec->click();
    EXPECT_EQ(m().ListeSup->currentIndex(), 0);
    for (int i = 1; i < 6; ++i)
        m().BtnSupSuiv->click();
    EXPECT_EQ(m().ListeSup->currentIndex(), 5);
    EXPECT_EQ(ggZOR()->Support->Nom, QStringLiteral("E6"));
    EXPECT_EQ(m().lblNumeroSup->text(), QStringLiteral("6 / 6"));
    m().BtnSupSuiv->click();
    EXPECT_EQ(m().ListeSup->currentIndex(), 5);
    m().BtnSupPrec->click();
    EXPECT_EQ(ggZOR()->Support->Nom, QStringLiteral("P5"));
    EXPECT_EQ(m().lblNumeroSup->text(), QStringLiteral("5 / 6"));
    // The user's pick in the list.
    m().ListeSup->setCurrentIndex(1);
    emit m().ListeSup->activated(1);
    EXPECT_EQ(ggZOR()->Support->Nom, QStringLiteral("P2"));
    EXPECT_EQ(m().lblNumeroSup->text(), QStringLiteral("2 / 6"));
}

TEST_F(CycleEtude, FiltreParMotCle)
{
    importe(kEtude);
    struct Cas {
        const char* motCle;
        QStringList entrees;
        int selection;
        const char* courant;     // current pole afterwards
        const char* numero;
    };
    // Selecting P5 first: the current pole and its number stay while the
    // filter leaves no selection.
    m().ListeSup->setCurrentIndex(4);
    m().ListeSup_Click();
    const std::vector<Cas> cas = {
        {"4A", {"p4a"}, 0, "p4a", "4 / 6"},
        {"  p3 ", {"P3A"}, 0, "P3A", "3 / 6"},
        {"a", {"P3A", "p4a"}, -1, "P3A", "3 / 6"},
        {"zz", {}, -1, "P3A", "3 / 6"},
        {"", {"P1", "P2", "P3A", "p4a", "P5", "E6"}, -1, "P3A", "3 / 6"},
        {"   ", {"P1", "P2", "P3A", "p4a", "P5", "E6"}, -1, "P3A", "3 / 6"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.motCle);
        m().MotCle->setText(QString::fromUtf8(c.motCle));
        EXPECT_EQ(t->entrees(), c.entrees);
        EXPECT_EQ(m().ListeSup->currentIndex(), c.selection);
        EXPECT_EQ(ggZOR()->Support->Nom, QString::fromUtf8(c.courant));
        EXPECT_EQ(m().lblNumeroSup->text(), QString::fromUtf8(c.numero));
    }
    // From no selection, ">>" selects the first entry.
    m().BtnSupSuiv->click();
    EXPECT_EQ(ggZOR()->Support->Nom, QStringLiteral("P1"));
    EXPECT_TRUE(t->ui().messages.empty()) << (t->ui().messages.empty() ? std::string() : t->ui().messages[0].toStdString());

    // A study read lists all its poles: the keyword of the previous list is
    // cleared, not left standing over a list it no longer filters.
    m().MotCle->setText(QStringLiteral("p5"));
    importe(kEtude);
    EXPECT_EQ(m().MotCle->text(), QString());
    EXPECT_EQ(t->entrees().size(), 6);
}

// The catalogue references that hide the results, in both commands; the
// electricity-network pole only in the list's choice.
TEST_F(CycleEtude, RegleQuiMasqueLesResultats)
{
    importe(kEtude);
    struct Cas {
        int index;
        bool cacheListe, cacheCalcul;
    };
    const Cas cas[] = {{0, false, false}, {1, false, false}, {2, true, true},
                       {3, true, true},   {4, true, true},   {5, true, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.index);
        m().ListeSup->setCurrentIndex(c.index);
        m().ListeSup_Click();
        ZORSupportEnveloppe& f = zorSupportEnveloppe();
        EXPECT_EQ(f.framePrincipale->isHidden(), c.cacheListe);
        EXPECT_EQ(f.CadreNonCalcule->isHidden(), !c.cacheListe);
        m().ZORCalculer->trigger();
        EXPECT_EQ(f.framePrincipale->isHidden(), c.cacheCalcul);
        EXPECT_EQ(f.CadreNonCalcule->isHidden(), !c.cacheCalcul);
        EXPECT_EQ(ggZOR()->Support->Nom, m().ListeSup->currentText());
    }
    EXPECT_TRUE(t->ui().messages.empty()) << (t->ui().messages.empty() ? std::string() : t->ui().messages[0].toStdString());
}

TEST_F(CycleEtude, CalculMontreLaFenetreDesResultatsEnfant)
{
    importe(kEtude);
    m().ListeSup->setCurrentIndex(2);
    m().ListeSup_Click();
    const ZORPtr choisi = ggZOR();
    // With the list frame hidden the list's selection still counts: the
    // list keeps its own Visible flag.
    m().setFrameListeSupVisible(false);
    ggZOR() = ggZORCol()->Item(0);
    m().bouton(QStringLiteral("calcul"))->trigger();
    EXPECT_EQ(ggZOR(), choisi);
    ASSERT_TRUE(zorSupportEnveloppeChargee());
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    QMdiSubWindow* sw = MenuTest::sousFenetre(&f);
    ASSERT_NE(sw, nullptr);
    EXPECT_FALSE(sw->isHidden());
    EXPECT_EQ(m().zoneMdi()->activeSubWindow(), sw);

    // Escape closes the window and its subwindow; the command reopens it.
    m().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m()));
    f.BtnFermer->setFocus();
    QTest::keyClick(f.BtnFermer, Qt::Key_Escape);
    detruitFenetresFermees();
    EXPECT_FALSE(zorSupportEnveloppeChargee());
    EXPECT_FALSE(m().zoneMdi()->subWindowList().contains(sw));
    m().ZORCalculer->trigger();
    ASSERT_TRUE(zorSupportEnveloppeChargee());
    EXPECT_FALSE(MenuTest::sousFenetre(&zorSupportEnveloppe())->isHidden());
}

TEST_F(CycleEtude, VuesGraphiquesEtTableauxUneInstanceChacune)
{
    importe(kEtude);
    // "&Vue graphique": the pole plan, a child window, once.
    m().ZORVisualiser->trigger();
    m().bouton(QStringLiteral("visu"))->trigger();
    ASSERT_NE(VisuZOR::SiChargee(), nullptr);
    QMdiSubWindow* swPlan = MenuTest::sousFenetre(VisuZOR::SiChargee());
    ASSERT_NE(swPlan, nullptr);
    EXPECT_EQ(m().zoneMdi()->activeSubWindow(), swPlan);
    // "Ar&tère" with the artery plan open redraws it in place and brings it
    // forward, also from its minimised state.
    VisuZORPlus* artere = VisuZORPlus::SiChargee();
    MenuTest::sousFenetre(artere)->showMinimized();
    m().bouton(QStringLiteral("artere"))->trigger();
    EXPECT_EQ(VisuZORPlus::SiChargee(), artere);
    EXPECT_EQ(m().zoneMdi()->activeSubWindow(), MenuTest::sousFenetre(artere));
    EXPECT_FALSE(MenuTest::sousFenetre(artere)->isMinimized());
    int plans = 0;
    for (QMdiSubWindow* sw : m().zoneMdi()->subWindowList())
        plans += sw->widget() == VisuZOR::SiChargee() || sw->widget() == artere;
    EXPECT_EQ(plans, 2);
    // The plan's own close button closes its subwindow; the command reopens it.
    VisuZOR::SiChargee()->BtnFermer_Click();
    detruitFenetresFermees();
    EXPECT_EQ(VisuZOR::SiChargee(), nullptr);
    EXPECT_FALSE(m().zoneMdi()->subWindowList().contains(swPlan));
    m().ZORVisualiser->trigger();
    EXPECT_NE(MenuTest::sousFenetre(VisuZOR::SiChargee()), nullptr);

    // The laying and tension tables are windows of their own, one each.
    for (int fois = 0; fois < 2; ++fois) {
        m().mnuTabPose->trigger();
        m().mnuTensions->trigger();
        TableaudePose* pose = &tableaudePose();
        m().mnuTabPose->trigger();
        EXPECT_EQ(&tableaudePose(), pose);
        EXPECT_TRUE(pose->isVisible());
        EXPECT_TRUE(pose->isWindow());
        EXPECT_TRUE(tensionsCables().isWindow());
        EXPECT_TRUE(tensionsCables().isVisible());
        for (QMdiSubWindow* sw : m().zoneMdi()->subWindowList())
            EXPECT_NE(sw->widget(), static_cast<QWidget*>(pose));
        tableaudePose().close();
        tensionsCables().close();
        detruitFenetresFermees();
        EXPECT_FALSE(tableaudePoseChargee());
        EXPECT_FALSE(tensionsCablesChargee());
    }
    EXPECT_TRUE(t->ui().messages.empty()) << (t->ui().messages.empty() ? std::string() : t->ui().messages[0].toStdString());
}

// The pole plan prints the plan it shows, also when the artery plan open
// beside it has since placed its poles in the plan table: after ">>" the
// file is the one "Visu Globale" then printing gives.
TEST_F(CycleEtude, PlanDeLAppuiImprimeCommeAffiche)
{
    const QString ligne = QStringLiteral("/tmp/etudes/Ligne Sud.xlsx");
    const char* fo = "FO 12 ADSS";
    t->etudes[ligne] = {
        [=] { return appuiTest("S1", "B37", {{1, 0, 40, fo, 0, "S2"}, {1, 300, 15, fo, 0, ""}}); },
        [=] {
            return appuiTest("S2", "B37",
                             {{1, 200, 40, fo, 0, "S1"}, {1, 100, 25, fo, 0, ""}, {1, 0, 30, fo, 0, "S3"}});
        },
        [=] { return appuiTest("S3", "B37", {{1, 200, 30, fo, 0, "S2"}, {1, 50, 20, fo, 0, ""}}); }};
    plan::Installe(); // the views refresh on a pole change, as the program wires them
    struct Debranche {
        ~Debranche() { VuesPlan::crochets() = VuesPlan::Crochets{}; }
    } debranche;
    importe(ligne);
    m().ZORVisualiser->trigger();
    m().bouton(QStringLiteral("artere"))->trigger();
    VisuZOR* v = VisuZOR::SiChargee();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(VisuZORPlus::SiChargee(), nullptr);
    m().BtnSupSuiv->click();
    ASSERT_EQ(ggZOR()->Support->Nom, QStringLiteral("S2"));

    const QString etude = QDir(dossierSortieTests()).filePath(QStringLiteral("plan-appui-suivant"));
    const auto imprime = [&] {
        ggFichierEtude = etude;
        QFile::remove(etude + ".graphique.pdf");
        v->BtnImprimer->click();
        QFile f(etude + ".graphique.pdf");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray apresSuivant = imprime();
    QFile::copy(etude + ".graphique.pdf", etude + "-sans-visu-globale.pdf");
    v->BtnVisuGlobale->click();
    const QByteArray apresVisuGlobale = imprime();
    ASSERT_FALSE(apresVisuGlobale.isEmpty());
    EXPECT_TRUE(apresSuivant == apresVisuGlobale);
}

TEST_F(CycleEtude, EtudeDUnAppuiEtEtudeVide)
{
    const QString un = QStringLiteral("/tmp/un appui.xlsx");
    t->etudes[un] = {[] { return poleSimple("SEUL", "B37"); }};
    importe(un);
    EXPECT_EQ(t->entrees(), QStringList({"SEUL"}));
    EXPECT_EQ(m().lblNumeroSup->text(), QStringLiteral("1 / 1"));
    EXPECT_EQ(ggFichierEtude, un);
    EXPECT_NE(MenuTest::sousFenetre(VisuZOR::SiChargee()), nullptr);
    EXPECT_EQ(VisuZORPlus::SiChargee(), nullptr);
    // Fewer than two poles: "&Ajouter câble" is the direction editor.
    t->ui().messages.clear();
    m().AjoutCable->trigger();
    ASSERT_TRUE(zorEditerDirTVCree());
    EXPECT_TRUE(zorEditerDirTV().Charge());

    // A read that gives no pole closes the study's windows, the direction
    // editor included: first closed, once the user agrees, before the
    // workbook is read.
    t->ui().messages.clear();
    t->ui().reponsesConfirmation.push_back(true);
    importe(QStringLiteral("/tmp/vide.xlsx"));
    EXPECT_TRUE(t->ui().confirmations.back().startsWith(QStringLiteral("La fenêtre « Données des portées » est ouverte")));
    detruitFenetresFermees();
    EXPECT_EQ(ggZORCol()->Count(), 0);
    EXPECT_FALSE(m().frameListeSupVisible());
    EXPECT_FALSE(m().ZORCalculer->isEnabled());
    EXPECT_FALSE(m().bouton(QStringLiteral("calcul"))->isEnabled());
    EXPECT_TRUE(m().bouton(QStringLiteral("ouvrir"))->isEnabled());
    EXPECT_EQ(VisuZOR::SiChargee(), nullptr);
    EXPECT_FALSE(zorSupportEnveloppeChargee());
    EXPECT_FALSE(zorEditerDirTV().Charge());
    EXPECT_TRUE(m().zoneMdi()->subWindowList().isEmpty());
    // No study is open: the caption names no file.
    EXPECT_EQ(m().windowTitle(), QStringLiteral("ZOR NX Version : 2.13"));
    EXPECT_EQ(ggEtapeSaisie, 2);
    EXPECT_TRUE(t->ui().messages.empty()) << (t->ui().messages.empty() ? std::string() : t->ui().messages[0].toStdString());
}

TEST_F(CycleEtude, FichierRefuseLaisseLEtudeOuverteEtSonTitre)
{
    importe(kEtude);
    const ZORColPtr ouverte = ggZORCol();
    const QString titre = m().windowTitle();
    // A file the reader refuses (not a workbook of the model): the study
    // open stays, with its caption, its list and its workbook.
    MenuPrincipal::lectureEtude = [](const QString& chemin) {
        lecteur::EtudeLue lue;
        lue.etude = std::make_shared<clsZORCol>();
        lue.chemin = chemin;
        lue.issue = lecteur::Issue::Refus;
        return lue;
    };
    importe(QStringLiteral("/tmp/pas un classeur.xlsx"));
    EXPECT_EQ(ggZORCol(), ouverte);
    EXPECT_EQ(m().windowTitle(), titre);
    EXPECT_TRUE(titre.endsWith(Utile::NomFichierSeul(kEtude))) << titre.toStdString();
    EXPECT_TRUE(m().frameListeSupVisible());
    EXPECT_EQ(ggFichierListeAppuis, kEtude);
}

TEST_F(CycleEtude, OptionsReseauDeLEtudeLueDansLaFenetreDesResultats)
{
    // The results window stays open from one study to the next: its network
    // options show the study just read.
    int cuivre = CodesOuiNon::Oui;
    const auto enMemoire = MenuPrincipal::lectureEtude;
    MenuPrincipal::lectureEtude = [&](const QString& chemin) {
        lecteur::EtudeLue lue = enMemoire(chemin);
        lue.etude->Cuivre = cuivre;
        return lue;
    };
    importe(kEtude);
    ASSERT_TRUE(zorSupportEnveloppeChargee());
    EXPECT_EQ(zorSupportEnveloppe().optCuivre[0]->Value(), 1);
    cuivre = CodesOuiNon::Non;
    importe(kEtude);
    EXPECT_EQ(zorSupportEnveloppe().optCuivre[0]->Value(), 0);
    EXPECT_EQ(zorSupportEnveloppe().optCuivre[1]->Value(), 1);
    EXPECT_EQ(ggZORCol()->Cuivre, CodesOuiNon::Non);
}

TEST_F(CycleEtude, OuvrirAnnuleOuSansXlsx)
{
    importe(kEtude);
    // Unsaved changes: the save question first; "&Annuler" there stops
    // before the file dialog and changes nothing.
    ggFichierEtude = QStringLiteral("/tmp/x.xlsx");
    ggEtatEtude = 1;
    QString question;
    t->ui().modales.push_back([&](QDialog& d) {
        question = d.metaObject()->className();
        static_cast<QuestionEnregistrement&>(d).BtnAnnuler_Click();
        return 0;
    });
    t->ui().fichiers.push_back(QStringLiteral("/tmp/autre.xlsx"));
    m().bouton(QStringLiteral("ouvrir"))->trigger();
    EXPECT_EQ(question, QStringLiteral("Continuer"));
    EXPECT_EQ(t->ui().fichiers.size(), 1u);
    EXPECT_EQ(ggFichierEtude, QStringLiteral("/tmp/x.xlsx"));
    EXPECT_EQ(ggEtatEtude, 1);
    t->ui().fichiers.clear();
    // The file dialog cancelled: the study stays with its file and its
    // changes (the save question, left unanswered here, lets the opening go on).
    m().bouton(QStringLiteral("ouvrir"))->trigger();
    EXPECT_EQ(ggFichierEtude, QStringLiteral("/tmp/x.xlsx"));
    EXPECT_EQ(t->entrees().size(), 6);
    EXPECT_TRUE(m().frameListeSupVisible());
    EXPECT_EQ(ggEtatEtude, 1);
    // A name without ".xlsx": nothing read, list hidden; the study on
    // display keeps its file and its changes.
    t->ui().fichiers.push_back(QStringLiteral("/tmp/etude.XLSX"));
    m().bouton(QStringLiteral("ouvrir"))->trigger();
    EXPECT_EQ(ggFichierEtude, QStringLiteral("/tmp/x.xlsx"));
    EXPECT_FALSE(m().frameListeSupVisible());
    EXPECT_EQ(ggEtatEtude, 1);
    EXPECT_EQ(ggZORCol()->Count(), 6);
    // A study opened through "&Ouvrir" keeps its path as the study file.
    t->ui().fichiers.push_back(kEtude);
    m().bouton(QStringLiteral("ouvrir"))->trigger();
    EXPECT_EQ(ggFichierEtude, kEtude);
    EXPECT_TRUE(m().frameListeSupVisible());
    EXPECT_TRUE(t->ui().messages.empty()) << (t->ui().messages.empty() ? std::string() : t->ui().messages[0].toStdString());
}

// A pole renamed while the keyword filter leaves the list without a
// selection: the list shows the new name, never the old, and picking it
// shows the pole renamed.
TEST_F(CycleEtude, RenommerSousUnFiltreSansSelection)
{
    importe(kEtude);
    m().MotCle->setText(QStringLiteral("p"));
    ASSERT_EQ(m().ListeSup->currentIndex(), -1);
    ASSERT_EQ(t->entrees(), QStringList({"P1", "P2", "P3A", "p4a", "P5"}));
    const ZORPtr p2 = ggZORCol()->Item(1);
    ggZOR() = p2;
    m().ZOREditSupport->trigger();
    ZOREditerSupport& e = zorEditerSupport();
    ASSERT_TRUE(e.Charge());
    e.Nom->setText(QStringLiteral("P2 bis"));
    e.BtnValider->click();
    EXPECT_FALSE(e.Charge()) << (t->ui().messages.empty() ? std::string() : t->ui().messages.back().toStdString());
    ASSERT_EQ(t->entrees(), QStringList({"P1", "P2 bis", "P3A", "p4a", "P5"}));
    ggZOR() = ggZORCol()->Item(0);
    m().ListeSup->setCurrentIndex(1);
    m().ListeSup_Click();
    EXPECT_EQ(ggZOR(), p2);
}

// Pictures of the main window for a person to look at: after an opening
// (artery plan and results window), and with the list filtered.
TEST_F(CycleEtude, ImagesDeLaFenetrePrincipale)
{
    // The size the window takes on a screen large enough.
    m().resize(m().tailleVoulue());
    m().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m()));
    importe(kEtude);
    m().ZORCalculer->trigger();
    QApplication::processEvents();
    m().grab().save(dossierSortieTests() + QStringLiteral("/menu_principal_etude.png"));
    m().MotCle->setText(QStringLiteral("p"));
    m().ListeSup->showPopup();
    QApplication::processEvents();
    // The open list is a window of its own (placed within the small offscreen
    // screen): painted below the list box on the main window's picture.
    QPixmap image = m().grab();
    QWidget* liste = m().ListeSup->view()->window();
    {
        QPainter p(&image);
        p.drawPixmap(m().ListeSup->mapTo(&m(), QPoint(0, m().ListeSup->height())), liste->grab());
    }
    image.save(dossierSortieTests() + QStringLiteral("/menu_principal_filtre.png"));
    m().ListeSup->hidePopup();
    EXPECT_EQ(t->entrees(), QStringList({"P1", "P2", "P3A", "p4a", "P5"}));
}

TEST_F(CycleEtude, UnMessageParCommande)
{
    // Two poles of the study on a cable the catalogue does not know.
    const QString etude = QStringLiteral("/tmp/etudes/Inconnu.xlsx");
    t->etudes[etude] = {[] { return appuiTest(QStringLiteral("P1"), QStringLiteral("B37"), {{1, 0, 40, "CABLE INCONNU"}}); },
                        [] { return appuiTest(QStringLiteral("P2"), QStringLiteral("B37"), {{1, 0, 35, "CABLE INCONNU"}}); }};
    const QString message = QStringLiteral("Erreur : cable CABLE INCONNU non trouvé en BD");
    auto fois = [&] { return std::count(t->ui().messages.begin(), t->ui().messages.end(), message); };
    importe(etude);
    EXPECT_EQ(fois(), 1) << "ouverture";
    t->ui().messages.clear();
    m().ListeSup->setCurrentIndex(1);
    m().ListeSup_Click();
    EXPECT_EQ(fois(), 1) << "choix dans la liste";
    t->ui().messages.clear();
    m().ZORCalculer->trigger();
    EXPECT_EQ(fois(), 1) << "calcul";
}

// The proposal search shows the wait frame with the pole's name while it
// runs, through the frame's one accessor.
TEST_F(CycleEtude, CadreDAttentePendantLaRecherche)
{
    importe(kEtude);
    std::vector<std::pair<bool, QString>> vus;
    auto& crochets = calc::crochets();
    const auto original = crochets.attenteVisible;
    crochets.attenteVisible = [&](bool v) {
        original(v);
        vus.emplace_back(m().frameAttenteVisible(), m().Label2->text());
    };
    m().ListeSup->setCurrentIndex(2);
    m().ListeSup_Click();
    crochets.attenteVisible = original;
    ASSERT_GE(vus.size(), 2u);
    EXPECT_TRUE(vus.front().first);
    EXPECT_EQ(m().Label2->text(), QStringLiteral("P3A"));
    EXPECT_FALSE(vus.back().first);
    EXPECT_FALSE(m().frameAttenteVisible());
}

// The wanted size of the main window holds the results window: the size it
// takes when the user restores it from maximized, on a screen large enough.
TEST_F(CycleEtude, TailleVoulue)
{
    const QSize voulu = m().tailleVoulue();
    EXPECT_GE(voulu.width(), 16500 / 15);
    EXPECT_GE(voulu.height(), 9200 / 15 + m().Toolbar1->sizeHint().height());
}
