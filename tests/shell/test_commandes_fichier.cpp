// The save, export and quit commands and the two save questions, answered by
// a scripted user: each button, Escape on any control, the close box, and a
// save that fails.
#include "shell/CommandesFichier.h"
#include "model/Globals.h"
#include "OutilsEcriture.h"
#include "shell/QuestionsEnregistrement.h"
#include <QDir>
#include <QFile>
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

// A single-pole study workbook, as its first save makes it.
QString classeurAppui(EnvEcriture& env)
{
    const QString chemin = env.etudes() + "/P1.xlsx";
    QFile::copy(env.appli() + "/Appui-ZORNX.xlsx", chemin);
    return chemin;
}

// The files of a folder, hidden ones included, but for the lock the program
// keeps beside an annex of the study open.
QStringList fichiers(const QString& dossier)
{
    QStringList r = QDir(dossier).entryList(QDir::Files | QDir::Hidden);
    r.removeIf([](const QString& f) { return f.startsWith(QLatin1String(".~lock.")); });
    return r;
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
        {Geste::Echap, -1, false},     {Geste::Fermeture, -1, false},
    };
    for (const Cas& k : cas) {
        EnvEcriture env;
        const QString etude = classeurAppui(env);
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
        EXPECT_EQ(decrit(etude)["feuilles"].toArray().size(), k.enregistre ? 2 : 1) << int(k.geste);
        EXPECT_EQ(ggEtatEtude, k.enregistre ? 0 : 1) << "a save that succeeded clears the save state";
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
    EXPECT_EQ(ggEtatEtude, 1);
}

// The quit question, for a study read from a workbook as for a pole entered
// by hand: asked only after a change, naming the file "Enregistrer" writes;
// a save refused, failed or without its file keeps the program open.
TEST(CommandeQuitter, QuestionPourToutEtudeModifiee)
{
    enum class Etude { Classeur, Appui };
    struct Cas {
        const char* quoi;
        Etude etude;
        int etat;
        std::optional<Geste> geste;
        bool quitte;
        QString ecrit;            // the file written (name in the study folder), or none
        QString choisi = {};      // the file chosen for a pole entered by hand
        bool refuse = false;      // the study lacks what its export needs
    };
    const std::vector<Cas> cas = {
        {"study read, unchanged", Etude::Classeur, 0, std::nullopt, true, {}},
        {"study read, save", Etude::Classeur, 1, Geste::Enregistrer, true, "CMD-1_C6.xlsx"},
        {"study read, quit without saving", Etude::Classeur, 1, Geste::Continuer, true, {}},
        {"study read, cancel", Etude::Classeur, 1, Geste::Annuler, false, {}},
        {"study read, save refused by its check", Etude::Classeur, 1, Geste::Enregistrer, false, {}, {}, true},
        {"pole by hand, unchanged", Etude::Appui, 0, std::nullopt, true, {}},
        {"pole by hand, save", Etude::Appui, 1, Geste::Enregistrer, true, "P1 choisi.xlsx", "P1 choisi"},
        {"pole by hand, save without a file chosen", Etude::Appui, 1, Geste::Enregistrer, false, {}},
        {"pole by hand, quit without saving", Etude::Appui, 1, Geste::Continuer, true, {}},
        {"pole by hand, Escape", Etude::Appui, 1, Geste::Echap, false, {}},
        {"pole by hand, close box", Etude::Appui, 1, Geste::Fermeture, false, {}},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        EnvEcriture env;
        QString source, nomme;
        if (k.etude == Etude::Classeur) {
            auto col = etudeDe({poleEcrit("P1", "NX7-TEST", {{1, 0, 30, "TEST CU"}})});
            source = env.etudes() + "/etude.xlsx";
            fabriqueClasseurEtude(source);
            ggFichierListeAppuis = ggFichierEtude = source;
            if (k.refuse)
                col->Item(0)->Support->posx.clear();
            nomme = env.etudes() + "/CMD-1_C6.xlsx";
        } else {
            poleModifie({});
            nomme = "l'appui P1 (le fichier sera choisi à l'enregistrement)";
            if (!k.choisi.isEmpty())
                env.ui().fichiers.push_back(env.etudes() + "/" + k.choisi);
        }
        ggEtatEtude = k.etat;
        const QStringList avant = fichiers(env.etudes());
        Vu vu;
        if (k.geste)
            repond(env.ui(), *k.geste, vu, *k.geste == Geste::Continuer ? "question-quitter.png" : QString());
        EXPECT_EQ(commandesFichier::QuitterAccepte(), k.quitte);
        EXPECT_EQ(vu.fois, k.geste ? 1 : 0);
        if (k.geste) {
            EXPECT_EQ(vu.titre, "Quitter COMAC");
            EXPECT_EQ(vu.fichier, nomme);
            EXPECT_EQ(vu.boutons, "&Enregistrer et quitter|&Quitter sans enregistrer|&Annuler");
        }
        QStringList attendus = avant;
        if (!k.ecrit.isEmpty())
            attendus << k.ecrit;
        attendus.sort();
        EXPECT_EQ(fichiers(env.etudes()), attendus);
        EXPECT_EQ(fichiers(env.appli()), QStringList{"Appui-ZORNX.xlsx"}) << "nothing saved in the program's folder";
        EXPECT_EQ(ggEtatEtude, k.ecrit.isEmpty() ? k.etat : 0);
        if (k.etude == Etude::Appui)
            EXPECT_EQ(ggFichierEtude, k.ecrit.isEmpty() ? QString() : env.etudes() + "/" + k.ecrit);
        const std::vector<QString> messages = env.ui().messages;
        if (k.refuse) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].startsWith("L'export de l'annexe C6 ne peut pas se faire"));
        } else if (k.etude == Etude::Classeur && !k.ecrit.isEmpty()) {
            EXPECT_EQ(messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + env.etudes() + "/" + k.ecrit});
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST(CommandeQuitter, UnEnregistrementEchoueGardeLeProgrammeOuvert)
{
    EnvEcriture env;
    poleModifie({});
    // A file chosen in the program's folder is refused.
    env.ui().fichiers.push_back(env.appli() + "/P1.xlsx");
    Vu vu;
    repond(env.ui(), Geste::Enregistrer, vu);
    EXPECT_FALSE(commandesFichier::QuitterAccepte());
    ASSERT_EQ(env.ui().messages.size(), 1u);
    EXPECT_TRUE(env.ui().messages[0].startsWith("Erreur export liste appuis : "));
    EXPECT_TRUE(ggFichierEtude.isEmpty());
    EXPECT_EQ(ggEtatEtude, 1);
    EXPECT_EQ(fichiers(env.appli()), QStringList{"Appui-ZORNX.xlsx"});
}

TEST(CommandeExport, ChoisitLEcrivain)
{
    {
        // Nothing read and an unnamed pole: nothing happens.
        EnvEcriture env;
        ggZOR()->Support->Nom.clear();
        commandesFichier::mnuFichierExport_Click();
        EXPECT_TRUE(env.ui().messages.empty());
        EXPECT_EQ(fichiers(env.appli()), QStringList{"Appui-ZORNX.xlsx"});
    }
    {
        // A pole entered by hand: the single-pole workbook, in the file the
        // user chooses; then into that file.
        EnvEcriture env;
        poleModifie({});
        env.ui().fichiers.push_back(env.etudes() + "/P1.xlsx");
        commandesFichier::mnuFichierExport_Click();
        EXPECT_TRUE(QFileInfo::exists(env.etudes() + "/P1.xlsx"));
        EXPECT_EQ(ggFichierEtude, env.etudes() + "/P1.xlsx");
        EXPECT_EQ(fichiers(env.appli()), QStringList{"Appui-ZORNX.xlsx"});
        EXPECT_EQ(ggEtatEtude, 0);
        EXPECT_EQ(ggEtapeSaisie, 0);
        commandesFichier::mnuFichierExport_Click();
        EXPECT_EQ(decrit(env.etudes() + "/P1.xlsx")["feuilles"].toArray().size(), 2);
    }
    {
        // A study read, even of one pole: the annex C6 export.
        EnvEcriture env;
        auto col = etudeDe({poleEcrit("P1", "NX7-TEST", {{1, 0, 30, "TEST CU"}})});
        const QString source = env.etudes() + "/etude.xlsx";
        fabriqueClasseurEtude(source);
        ggFichierListeAppuis = source;
        ggEtatEtude = 1;
        commandesFichier::mnuFichierExport_Click();
        EXPECT_EQ(env.ui().messages,
                  std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + env.etudes() + "/CMD-1_C6.xlsx"});
        EXPECT_TRUE(QFileInfo::exists(env.etudes() + "/CMD-1_C6.xlsx"));
        EXPECT_EQ(ggEtapeSaisie, 2);
        EXPECT_EQ(ggEtatEtude, 0);

        // Refused by the pre-export check: nothing written, stage and save
        // state unchanged.
        ggEtapeSaisie = 0;
        ggEtatEtude = 1;
        env.ui().messages.clear();
        QFile::remove(env.etudes() + "/CMD-1_C6.xlsx");
        col->Item(0)->Support->posx.clear();
        commandesFichier::mnuFichierExport_Click();
        ASSERT_EQ(env.ui().messages.size(), 1u);
        EXPECT_TRUE(env.ui().messages[0].startsWith("L'export de l'annexe C6 ne peut pas se faire"));
        EXPECT_EQ(fichiers(env.etudes()), QStringList{"etude.xlsx"});
        EXPECT_EQ(ggEtapeSaisie, 0);
        EXPECT_EQ(ggEtatEtude, 1);
    }
}

}
