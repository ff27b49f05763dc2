// The file commands through the main window's own menu entries and toolbar:
// the export of an opened study, and the quit question of a pole entered by
// hand, answered by a scripted user.
#include "FixtureMenu.h"
#include "Base.h"
#include "Globals.h"
#include "QuestionsEnregistrement.h"
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MenuFichier : public MenuTest, public ::testing::Test {};

TEST_F(MenuFichier, ExporteLEtudeOuverteDepuisLaBarreDOutils)
{
    QTemporaryDir dossier;
    const QString etude = dossier.filePath("ligne.xlsx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_FIXTURES_MENU "/Ligne des Tilleuls.xlsx"), etude));
    ui().fichiers.push_back(etude);
    m().mnuFichierImport->trigger();
    ASSERT_GT(ggZORCol()->Count(), 1);
    // What the annex needs, entered as the editors would.
    for (const ZORPtr& z : *ggZORCol()) {
        z->Commune = "Commune";
        z->Insee = "12345";
        z->RefCommande = "CMD";
        clsSupport& S = *z->Support;
        S.posx = "45.1";
        S.posy = "4.2";
        if (S.Milieu.isEmpty())
            S.Milieu = "Urbain";
        if (S.Adresse.trimmed().isEmpty())
            S.Adresse = "rue";
    }
    ggEtatEtude = 1;
    ui().messages.clear();
    m().bouton("export")->trigger();
    EXPECT_EQ(ui().messages, std::vector<QString>{"Export terminé"});
    EXPECT_TRUE(QFile::exists(dossier.filePath("CMD_C6.xlsx")));
    EXPECT_EQ(ggEtapeSaisie, 2);
    EXPECT_EQ(ggEtatEtude, 1);

    // Quitting after a study was read asks nothing.
    m().FichierQuitter->trigger();
    EXPECT_TRUE(ui().modales.empty());
    EXPECT_FALSE(ggBaseOuverte());
}

TEST_F(MenuFichier, LaQuestionDeQuitterGardeLeProgrammeOuvertQuandOnAnnuleOuQueLEnregistrementEchoue)
{
    QTemporaryDir appli;
    const QString repInitial = ggRepInitial;
    ggRepInitial = appli.path(); // no template there: the save fails
    ggZOR() = poleSimple("P1", "NX7-TEST");
    ggEtatEtude = 1;
    int questions = 0;
    auto clic = [&](QPushButton* QuestionEnregistrement::*bouton) {
        ui().modales.push_back([&, bouton](QDialog& d) {
            ++questions;
            (dynamic_cast<QuestionEnregistrement&>(d).*bouton)->click();
            return d.result();
        });
    };
    clic(&QuestionEnregistrement::BtnAnnuler);
    m().FichierQuitter->trigger();
    EXPECT_TRUE(ggBaseOuverte());
    clic(&QuestionEnregistrement::BtnEnregistrer);
    m().FichierQuitter->trigger();
    EXPECT_TRUE(ggBaseOuverte()) << "a save that failed keeps the program open";
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].startsWith("Erreur export liste appuis : "));
    EXPECT_TRUE(ggFichierEtude.isEmpty());
    clic(&QuestionEnregistrement::BtnContinuer);
    m().FichierQuitter->trigger();
    EXPECT_EQ(questions, 3);
    EXPECT_FALSE(ggBaseOuverte());
    ggRepInitial = repInitial;
}

}

namespace {

TEST_F(MenuFichier, LaQuestionAvantDOuvrirEnregistrePuisOuvre)
{
    QTemporaryDir appli;
    const QString repInitial = ggRepInitial;
    ggRepInitial = appli.path();
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_APPDIR "/Appui-ZORNX.xlsx"), appli.filePath("Appui-ZORNX.xlsx")));
    ggZOR() = poleSimple("P1", "NX7-TEST");
    ggEtatEtude = 1;
    const QString etude = QStringLiteral(ZOR_FIXTURES_MENU "/Un appui.xlsx");
    auto repond = [&](QPushButton* QuestionEnregistrement::*bouton) {
        ui().modales.push_back([bouton](QDialog& d) {
            (dynamic_cast<QuestionEnregistrement&>(d).*bouton)->click();
            return d.result();
        });
    };

    // Cancelled: no open dialog.
    ui().fichiers.push_back(etude);
    repond(&QuestionEnregistrement::BtnAnnuler);
    m().OuvrirEtude();
    EXPECT_EQ(ui().fichiers.size(), 1u);
    EXPECT_EQ(ggZORCol()->Count(), 0);

    // Saved, then the study opened.
    repond(&QuestionEnregistrement::BtnEnregistrer);
    m().OuvrirEtude();
    EXPECT_TRUE(ui().fichiers.empty());
    EXPECT_TRUE(QFile::exists(appli.filePath("P1.xlsx")));
    EXPECT_EQ(ggFichierEtude, etude);
    EXPECT_EQ(ggZORCol()->Count(), 1);
    EXPECT_EQ(ggEtatEtude, 0);
    ggRepInitial = repInitial;
}

}
