// The save, export and quit commands and the two save questions, answered by
// a scripted user: each button, Escape on any control, the close box, and a
// save that fails.
#include "shell/CommandesFichier.h"
#include "model/Globals.h"
#include "OutilsEcriture.h"
#include "shell/QuestionsEnregistrement.h"
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

enum class Geste { Enregistrer, Continuer, Annuler, Echap, Fermeture };

struct Vu {
    QString titre, fichier, boutons;
    int fois = 0;
};

// Answers the next modal window with a gesture, noting what it showed.
void repond(UiScriptee& ui, Geste g, Vu& vu, const QString& png = {})
{
    ui.modales.push_back([g, &vu, png](QDialog& d) {
        auto& q = dynamic_cast<QuestionEnregistrement&>(d);
        d.show();
        ++vu.fois;
        vu.titre = d.windowTitle();
        vu.fichier = q.lblNomFichier->text();
        vu.boutons = q.BtnEnregistrer->text() + "|" + q.BtnContinuer->text() + "|" + q.BtnAnnuler->text();
        if (!png.isEmpty())
            d.grab().save(dossierSortieTests() + "/" + png);
        switch (g) {
        case Geste::Enregistrer: q.BtnEnregistrer->click(); break;
        case Geste::Continuer: q.BtnContinuer->click(); break;
        case Geste::Annuler: q.BtnAnnuler->click(); break;
        case Geste::Echap:
            q.BtnContinuer->setFocus();
            QTest::keyClick(q.BtnContinuer, Qt::Key_Escape);
            break;
        case Geste::Fermeture: d.close(); break;
        }
        return d.result();
    });
}

ZORPtr poleModifie(const QString& fichierEtude)
{
    auto p = poleEcrit("P1", "NX7-TEST", {{1, 0, 30, "TEST CU"}});
    ggZOR() = p;
    ggZORCol() = std::make_shared<clsZORCol>();
    ggFichierEtude = fichierEtude;
    ggEtatEtude = 1;
    return p;
}

TEST(QuestionContinuer, ChaqueReponse)
{
    struct Cas {
        Geste geste;
        int annulation;
        bool enregistre;
    };
    const std::vector<Cas> cas = {
        {Geste::Enregistrer, 0, true}, {Geste::Continuer, 0, false}, {Geste::Annuler, -1, false},
        {Geste::Echap, -1, false},     {Geste::Fermeture, 0, false},
    };
    for (const Cas& k : cas) {
        EnvEcriture env;
        const QString etude = env.etudes() + "/etude.xlsx";
        fabriqueClasseurEtude(etude);
        poleModifie(etude);
        Vu vu;
        repond(env.ui(), k.geste, vu, k.geste == Geste::Continuer ? "question-continuer.png" : QString());
        ggAnnulation = 0;
        commandesFichier::AfficheContinuer();
        EXPECT_EQ(vu.fois, 1);
        EXPECT_EQ(vu.titre, "ZOR NX");
        EXPECT_EQ(vu.fichier, etude);
        EXPECT_EQ(vu.boutons, "&Enregistrer et continuer|&Continuer sans enregistrer|&Annuler");
        EXPECT_EQ(ggAnnulation, k.annulation) << int(k.geste);
        EXPECT_EQ(decrit(etude)["feuilles"].toArray().size(), k.enregistre ? 4 : 3) << int(k.geste);
        EXPECT_EQ(ggEtatEtude, 1) << "the question does not change the save state";
        EXPECT_TRUE(env.ui().messages.empty());
    }
    // Nothing to save: no question.
    EnvEcriture env;
    ggEtatEtude = 0;
    commandesFichier::AfficheContinuer();
    EXPECT_EQ(ggAnnulation, 0);
}

TEST(QuestionContinuer, UnEnregistrementEchoueArreteLOuverture)
{
    EnvEcriture env;
    poleModifie(env.etudes() + "/disparue.xlsx");
    Vu vu;
    repond(env.ui(), Geste::Enregistrer, vu);
    ggAnnulation = 0;
    commandesFichier::AfficheContinuer();
    EXPECT_EQ(ggAnnulation, -1);
    ASSERT_EQ(env.ui().messages.size(), 1u);
    EXPECT_TRUE(env.ui().messages[0].startsWith("Erreur export liste appuis : "));
}

TEST(CommandeQuitter, QuestionSeulementPourUnAppuiSaisiModifie)
{
    struct Cas {
        const char* quoi;
        bool etudeLue;
        int etat;
        std::optional<Geste> geste;
        bool quitte;
        bool enregistre;
    };
    const std::vector<Cas> cas = {
        {"study read, edited", true, 1, std::nullopt, true, false},
        {"nothing changed", false, 0, std::nullopt, true, false},
        {"save and quit", false, 1, Geste::Enregistrer, true, true},
        {"quit without saving", false, 1, Geste::Continuer, true, false},
        {"cancel", false, 1, Geste::Annuler, false, false},
        {"Escape", false, 1, Geste::Echap, false, false},
        {"close box", false, 1, Geste::Fermeture, true, false},
    };
    for (const Cas& k : cas) {
        EnvEcriture env;
        poleModifie({});
        ggEtatEtude = k.etat;
        if (k.etudeLue)
            ggZORCol()->AddObj(ggZOR());
        Vu vu;
        if (k.geste)
            repond(env.ui(), *k.geste, vu, *k.geste == Geste::Continuer ? "question-quitter.png" : QString());
        EXPECT_EQ(commandesFichier::QuitterAccepte(), k.quitte) << k.quoi;
        EXPECT_EQ(vu.fois, k.geste ? 1 : 0) << k.quoi;
        if (k.geste) {
            EXPECT_EQ(vu.titre, "Quitter COMAC");
            EXPECT_EQ(vu.boutons, "&Enregistrer et quitter|&Quitter sans enregistrer|&Annuler");
        }
        EXPECT_EQ(QFileInfo::exists(env.appli() + "/P1.xlsx"), k.enregistre) << k.quoi;
        EXPECT_EQ(ggFichierEtude, k.enregistre ? env.appli() + "/P1.xlsx" : QString()) << k.quoi;
        EXPECT_TRUE(env.ui().messages.empty()) << k.quoi;
    }
}

TEST(CommandeQuitter, UnEnregistrementEchoueGardeLeProgrammeOuvert)
{
    EnvEcriture env;
    poleModifie({});
    ggZOR()->Support->Nom = "?"; // cleans to nothing: refused
    Vu vu;
    repond(env.ui(), Geste::Enregistrer, vu);
    EXPECT_FALSE(commandesFichier::QuitterAccepte());
    ASSERT_EQ(env.ui().messages.size(), 1u);
    EXPECT_TRUE(env.ui().messages[0].startsWith("Erreur export liste appuis : "));
    EXPECT_TRUE(ggFichierEtude.isEmpty());
}

TEST(CommandeExport, ChoisitLEcrivain)
{
    {
        // Nothing read and an unnamed pole: nothing happens.
        EnvEcriture env;
        ggZOR()->Support->Nom.clear();
        commandesFichier::mnuFichierExport_Click();
        EXPECT_TRUE(env.ui().messages.empty());
        EXPECT_EQ(QDir(env.appli()).entryList(QDir::Files), QStringList{"Appui-ZORNX.xlsx"});
    }
    {
        // A pole entered by hand: the single-pole workbook.
        EnvEcriture env;
        poleModifie({});
        commandesFichier::mnuFichierExport_Click();
        EXPECT_TRUE(QFileInfo::exists(env.appli() + "/P1.xlsx"));
        EXPECT_EQ(ggEtatEtude, 1);
        EXPECT_EQ(ggEtapeSaisie, 0);
    }
    {
        // A study read, even of one pole: the annex C6 export, save state unchanged.
        EnvEcriture env;
        auto col = etudeDe({poleEcrit("P1", "NX7-TEST", {{1, 0, 30, "TEST CU"}})});
        const QString source = env.etudes() + "/etude.xlsx";
        fabriqueClasseurEtude(source);
        ggFichierListeAppuis = source;
        ggEtatEtude = 1;
        commandesFichier::mnuFichierExport_Click();
        EXPECT_EQ(env.ui().messages, std::vector<QString>{"Export terminé"});
        EXPECT_TRUE(QFileInfo::exists(env.etudes() + "/CMD-1_C6.xlsx"));
        EXPECT_EQ(ggEtapeSaisie, 2);
        EXPECT_EQ(ggEtatEtude, 1);

        // Refused by the pre-export check: nothing written, stage unchanged.
        ggEtapeSaisie = 0;
        env.ui().messages.clear();
        QFile::remove(env.etudes() + "/CMD-1_C6.xlsx");
        col->Item(0)->Support->posx.clear();
        commandesFichier::mnuFichierExport_Click();
        ASSERT_EQ(env.ui().messages.size(), 1u);
        EXPECT_TRUE(env.ui().messages[0].startsWith("L'export de l'annexe C6 ne peut pas se faire"));
        EXPECT_EQ(QDir(env.etudes()).entryList(QDir::Files), QStringList{"etude.xlsx"});
        EXPECT_EQ(ggEtapeSaisie, 0);
    }
}

}
