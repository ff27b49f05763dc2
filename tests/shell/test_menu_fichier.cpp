// The file commands through the main window's own menu entries and toolbar:
// the export of an opened study, and the quit question of a pole entered by
// hand, answered by a scripted user.
#include "CopiePrivee.h"
#include "CommeUtilisateur.h"
#include "FixtureMenu.h"
#include "refdb/Base.h"
#include "model/Globals.h"
#include "shell/QuestionsEnregistrement.h"
#include "classeur/Classeur.h"
#include "results/ZORSupportEnveloppe.h"
#include "editing/ZOREditerSupport.h"
#include "workbook/ChoixFeuille.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class MenuFichier : public MenuTest, public ::testing::Test {
protected:
    // A copy of the demonstration study in dossier under nom, imported.
    QString importeCopie(const QTemporaryDir& dossier, const QString& nom)
    {
        const QString etude = dossier.filePath(nom);
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZOR_FIXTURES_MENU "/Ligne des Tilleuls.xlsx"), etude));
        ui().fichiers.push_back(etude);
        m().mnuFichierImport->trigger();
        return etude;
    }
    // The study file read again (its photo folder with it).
    void relit(const QString& etude)
    {
        ui().fichiers.push_back(etude);
        m().mnuFichierImport->trigger();
    }
};

namespace {

// A small green JPEG photo written at that path (its folder made); the path,
// empty when it could not be written.
QString photoVerte(const QString& chemin)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QImage im(40, 30, QImage::Format_RGB32);
    im.fill(Qt::darkGreen);
    return im.save(chemin, "JPG") ? chemin : QString();
}

TEST_F(MenuFichier, ExporteLEtudeOuverteDepuisLaBarreDOutils)
{
    QTemporaryDir dossier;
    importeCopie(dossier, "ligne.xlsx");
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
    EXPECT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + dossier.filePath("CMD_C6.xlsx")});
    EXPECT_TRUE(QFile::exists(dossier.filePath("CMD_C6.xlsx")));
    EXPECT_EQ(ggEtapeSaisie, 2);
    EXPECT_EQ(ggEtatEtude, 0);

    // Quitting after the study was saved asks nothing.
    m().FichierQuitter->trigger();
    EXPECT_TRUE(ui().modales.empty());
    EXPECT_FALSE(ggBaseOuverte());
}

TEST_F(MenuFichier, LaQuestionDeQuitterGardeLeProgrammeOuvertQuandOnAnnuleOuQueLEnregistrementEchoue)
{
    QTemporaryDir appli, etudes;
    const QString repInitial = ggRepInitial;
    ggRepInitial = appli.path(); // no template there: the save fails
    ggZOR() = poleSimple("P1", "NX7-TEST");
    ui().fichiers.push_back(etudes.filePath("P1.xlsx"));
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
    QTemporaryDir appli, etudes;
    const QString repInitial = ggRepInitial;
    ggRepInitial = appli.path();
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_APPDIR "/Appui-ZORNX.xlsx"), appli.filePath("Appui-ZORNX.xlsx")));
    ggZOR() = poleSimple("P1", "NX7-TEST");
    ggEtatEtude = 1;
    const QString etude = essai::CopiePrivee(QStringLiteral(ZOR_FIXTURES_MENU "/Un appui.xlsx"));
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

    // Saved into the file the user names, then the study opened.
    ui().fichiers.push_front(etudes.filePath("P1.xlsx"));
    repond(&QuestionEnregistrement::BtnEnregistrer);
    m().OuvrirEtude();
    EXPECT_TRUE(ui().fichiers.empty());
    EXPECT_TRUE(QFile::exists(etudes.filePath("P1.xlsx")));
    EXPECT_EQ(QDir(appli.path()).entryList(QDir::Files), QStringList{"Appui-ZORNX.xlsx"});
    EXPECT_EQ(ggFichierEtude, etude);
    EXPECT_EQ(ggZORCol()->Count(), 1);
    EXPECT_EQ(ggEtatEtude, 0);
    ggRepInitial = repInitial;
}

}

namespace {

QByteArray octets(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList feuilles(const QString& chemin)
{
    auto xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add(chemin);
    QStringList noms;
    for (int i = 1; i <= wb.Sheets().Count(); ++i)
        noms << wb.Sheets(i).Name();
    return noms;
}

// The program's folder of a test, with the single-pole template only.
struct DossierProgramme {
    QTemporaryDir dossier;
    QString avant = ggRepInitial;
    DossierProgramme()
    {
        QFile::copy(QStringLiteral(ZOR_APPDIR "/Appui-ZORNX.xlsx"), dossier.filePath("Appui-ZORNX.xlsx"));
        ggRepInitial = dossier.path();
    }
    ~DossierProgramme() { ggRepInitial = avant; }
    QStringList fichiers() const { return QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden); }
};

}

// Studies read one after the other: each is saved into its own workbook,
// the question names that file, and nothing reaches the file of the study
// read before or the program's folder.
TEST_F(MenuFichier, ChaqueEtudeLueSEnregistreDansSonClasseur)
{
    DossierProgramme appli;
    QTemporaryDir dossier;
    const QString un = dossier.filePath("Un appui.xlsx"), ligne = dossier.filePath("Ligne des Tilleuls.xlsx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_FIXTURES_MENU "/Un appui.xlsx"), un));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_FIXTURES_MENU "/Ligne des Tilleuls.xlsx"), ligne));
    const QByteArray unAvant = octets(un), ligneAvant = octets(ligne);
    QStringList nommes;
    auto repond = [&](QPushButton* QuestionEnregistrement::*bouton) {
        ui().modales.push_back([&, bouton](QDialog& d) {
            auto& q = dynamic_cast<QuestionEnregistrement&>(d);
            nommes << q.lblNomFichier->text();
            (q.*bouton)->click();
            return d.result();
        });
    };

    ui().fichiers.push_back(un);
    m().mnuFichierImport->trigger();
    ASSERT_EQ(ggZORCol()->Count(), 1);
    EXPECT_EQ(ggFichierEtude, un);
    // "Retour appui initial" is a change.
    ASSERT_TRUE(zorSupportEnveloppeChargee());
    zorSupportEnveloppe().BtnSupportInitial->click();
    EXPECT_EQ(ggEtatEtude, 1);

    // Importing the next study asks first, naming the file of the first.
    repond(&QuestionEnregistrement::BtnContinuer);
    ui().fichiers.push_back(ligne);
    m().mnuFichierImport->trigger();
    EXPECT_EQ(nommes, QStringList{dossier.filePath("CMD-TILLEULS_C6.xlsx")});
    ASSERT_EQ(ggZORCol()->Count(), 6);
    EXPECT_EQ(ggFichierEtude, ligne);
    EXPECT_EQ(ggFichierListeAppuis, ligne);
    EXPECT_EQ(ggEtatEtude, 0);

    // Quitting unchanged asks nothing; after a change it asks, and
    // "Enregistrer et quitter" exports into the study's annex.
    zorSupportEnveloppe().BtnSupportInitial->click();
    repond(&QuestionEnregistrement::BtnEnregistrer);
    m().FichierQuitter->trigger();
    ASSERT_EQ(nommes.size(), 2);
    EXPECT_EQ(nommes[1], dossier.filePath("CMD-TILLEULS_C6.xlsx"));
    EXPECT_EQ(ui().messages,
              std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + dossier.filePath("CMD-TILLEULS_C6.xlsx")});
    EXPECT_FALSE(ggBaseOuverte());
    const QStringList c6 = feuilles(dossier.filePath("CMD-TILLEULS_C6.xlsx"));
    ASSERT_FALSE(c6.isEmpty());
    EXPECT_EQ(c6.last(), "Export 1");
    EXPECT_EQ(c6.mid(0, 2), QStringList({"Etude", "Bases"}));
    EXPECT_EQ(octets(un), unAvant);
    EXPECT_EQ(octets(ligne), ligneAvant);
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files),
              QStringList({"CMD-TILLEULS_C6.xlsx", "Ligne des Tilleuls.xlsx", "Un appui.xlsx"}));
    EXPECT_EQ(appli.fichiers(), QStringList{"Appui-ZORNX.xlsx"});
}

// A workbook refused after a study was read: the study stays with its
// files, its commands and its annex, and its export never writes into the
// workbook refused; the export itself refuses a study without any pole and
// leaves the earlier annex as it was.
TEST_F(MenuFichier, UnClasseurRefuseNeLaissePasExporterLEtudePrecedente)
{
    DossierProgramme appli;
    QTemporaryDir dossier;
    const QString ligne = importeCopie(dossier, "ligne.xlsx");
    m().mnuFichierExport->trigger();
    const QString annexe = dossier.filePath("CMD-TILLEULS_C6.xlsx");
    ASSERT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + annexe});
    const QByteArray annexeAvant = octets(annexe);
    ASSERT_FALSE(annexeAvant.isEmpty());

    const QString refuse = dossier.filePath("refusé.xlsx");
    {
        auto xl = classeur::Application::Nouvelle();
        auto wb = xl.Workbooks().Add();
        wb.Sheets(1).Name(QStringLiteral("Etude"));
        wb.Sheets().Add(std::nullopt, wb.Sheets(1)).Name(QStringLiteral("Autre"));
        wb.Sheets().Add(std::nullopt, wb.Sheets(2)).Name(QStringLiteral("Photos"));
        wb.SaveAs(refuse);
    }
    const QByteArray refuseAvant = octets(refuse);
    // The file under a name: a save puts a new one there.
    auto fichierSous = [](const QString& chemin) {
        struct stat st {};
        return ::stat(QFile::encodeName(chemin).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t annexeLue = fichierSous(annexe);
    const ZORColPtr ouverte = ggZORCol();
    ui().messages.clear();
    ui().fichiers.push_back(refuse);
    m().mnuFichierImport->trigger();
    ASSERT_EQ(ui().messages.size(), 1u) << "the reader's own message";
    EXPECT_EQ(ggZORCol(), ouverte);
    EXPECT_EQ(ggFichierEtude, ligne);
    EXPECT_EQ(ggFichierListeAppuis, ligne);
    for (const char* cle : {"export", "export fiche"})
        EXPECT_TRUE(m().bouton(cle)->isEnabled()) << cle;
    EXPECT_TRUE(m().mnuFichierExport->isEnabled());

    // Its export goes to its own annex, without a question.
    ui().messages.clear();
    m().mnuFichierExport_Click();
    EXPECT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + annexe});
    EXPECT_TRUE(ui().confirmations.empty());
    EXPECT_EQ(octets(refuse), refuseAvant);
    EXPECT_NE(fichierSous(annexe), annexeLue);

    // Whatever calls it, the export of a study without any pole writes nothing.
    const QByteArray annexeApres = octets(annexe);
    ggZORCol() = std::make_shared<clsZORCol>();
    ui().messages.clear();
    m().mnuFichierExport_Click();
    EXPECT_EQ(ui().messages,
              std::vector<QString>{"L'export de l'annexe C6 ne peut pas se faire : l'étude ne contient aucun appui."});
    EXPECT_EQ(octets(annexe), annexeApres);
    EXPECT_EQ(appli.fichiers(), QStringList{"Appui-ZORNX.xlsx"});
}

// The close box asks what "&Quitter" asks.
TEST_F(MenuFichier, LaCaseDeFermetureDemandeAussi)
{
    QTemporaryDir dossier;
    importeCopie(dossier, "ligne.xlsx");
    ASSERT_EQ(ggZORCol()->Count(), 6);
    MarqueEtudeModifiee();
    int questions = 0;
    auto clic = [&](QPushButton* QuestionEnregistrement::*bouton) {
        ui().modales.push_back([&, bouton](QDialog& d) {
            ++questions;
            EXPECT_EQ(d.windowTitle(), "Quitter COMAC");
            (dynamic_cast<QuestionEnregistrement&>(d).*bouton)->click();
            return d.result();
        });
    };
    clic(&QuestionEnregistrement::BtnAnnuler);
    EXPECT_FALSE(m().close());
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(ggBaseOuverte());
    clic(&QuestionEnregistrement::BtnContinuer);
    EXPECT_TRUE(m().close());
    EXPECT_EQ(questions, 2);
    EXPECT_FALSE(ggBaseOuverte());
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files), QStringList{"ligne.xlsx"});
}

namespace {

// The pictures a workbook embeds.
std::vector<QByteArray> images(const QString& chemin)
{
    auto xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add(chemin);
    std::vector<QByteArray> v;
    for (const classeur::Shape& forme : wb.Sheets("Photos").Shapes().liste())
        v.push_back(forme.OctetsImage());
    return v;
}

}

// Through the window: a study opened, a photo added, saved; the saved annex
// opened again (its newest sheet offered), an address changed, saved: the
// annex still embeds the photo, holds the address, and the pole editor
// showed the photo of the annex read.
TEST_F(MenuFichier, UneAnnexeRouverteGardeSaPhotoEtSesChangements)
{
    DossierProgramme appli;
    QTemporaryDir dossier;
    const QString photo = dossier.filePath("photo.jpg");
    {
        QImage im(40, 30, QImage::Format_RGB32);
        im.fill(Qt::darkGreen);
        ASSERT_TRUE(im.save(photo, "JPG"));
    }
    importeCopie(dossier, "Ligne des Tilleuls.xlsx");
    ASSERT_EQ(ggZORCol()->Count(), 6);
    const QString premier = ggZOR()->Support->Nom;
    m().ZOREditSupport->trigger();
    ui().fichiers.push_back(photo);
    zorEditerSupport().BtnPhoto1[0]->click();
    zorEditerSupport().BtnAnnuler->click();
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath("LIGNE DES TILLEULS_Photos"))) << "nothing before the save";
    m().bouton("export")->trigger();
    const QString annexe = dossier.filePath("CMD-TILLEULS_C6.xlsx");
    const QString copie = dossier.filePath("CMD-TILLEULS_C6_Photos/" + premier + "_1.jpg");
    ASSERT_EQ(octets(copie), octets(photo)) << "the photo folder of the annex saved";
    ASSERT_EQ(images(annexe), std::vector<QByteArray>{octets(copie)});

    ui().messages.clear();
    QString proposee;
    ui().modales.push_back([&](QDialog& d) {
        auto& c = dynamic_cast<ChoixFeuille&>(d);
        proposee = c.ListeFeuilles->currentItem()->text();
        c.BtnValider->click();
        return d.result();
    });
    ui().fichiers.push_back(annexe);
    m().mnuFichierImport->trigger();
    EXPECT_EQ(proposee, "Export 1");
    ASSERT_EQ(ggZORCol()->Count(), 6);
    EXPECT_EQ(ggFichierListeAppuis, annexe);
    EXPECT_EQ(ggEtatEtude, 0);
    m().ZOREditSupport->trigger();
    ZOREditerSupport& f = zorEditerSupport();
    EXPECT_EQ(f.Nom->text(), premier);
    EXPECT_FALSE(f.Photo[0]->pixmap().isNull()) << "the photo of the annex read";
    f.Adresse->setText("12 rue des Photos");
    f.BtnValider->click();
    EXPECT_EQ(ggEtatEtude, 1);

    m().bouton("export")->trigger();
    EXPECT_TRUE(ui().confirmations.empty()) << "the annex read is saved over without a question";
    EXPECT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + annexe});
    EXPECT_EQ(ggEtatEtude, 0);
    EXPECT_EQ(feuilles(annexe).last(), "Export 2");
    EXPECT_EQ(images(annexe), std::vector<QByteArray>{octets(copie)});
    auto xl = classeur::Application::Nouvelle();
    EXPECT_EQ(xl.Workbooks().Add(annexe).Sheets("Export 2").Cells(9, 3).Text(), "12 rue des Photos");
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files),
              QStringList({"CMD-TILLEULS_C6.xlsx", "Ligne des Tilleuls.xlsx", "photo.jpg"}));
    EXPECT_EQ(appli.fichiers(), QStringList{"Appui-ZORNX.xlsx"});
}

// An annex saved earlier that is not the workbook of the study open (here:
// the study read again from its own file, and exported before) is replaced
// only once the user says so, naming the file: from the export command, and
// from the save questions, which say it beforehand.
TEST_F(MenuFichier, UneAnnexeAnterieureNEstRemplaceeQuApresQuestion)
{
    DossierProgramme appli;
    QTemporaryDir dossier;
    const QString ligne = importeCopie(dossier, "ligne.xlsx");
    m().bouton("export")->trigger();
    const QString annexe = dossier.filePath("CMD-TILLEULS_C6.xlsx");
    ASSERT_TRUE(QFile::exists(annexe));
    EXPECT_TRUE(ui().confirmations.empty()) << "no file to replace yet";

    ui().fichiers.push_back(ligne);
    m().mnuFichierImport->trigger();
    ggZORCol()->Item(0)->Support->Adresse = "Nouvelle adresse";
    MarqueEtudeModifiee();
    const QByteArray avant = octets(annexe);
    ui().messages.clear();

    // The earlier annex holds a sheet the study has not: the question names
    // it, offers to save elsewhere first. Cancelled: nothing written, the
    // study still changed.
    QStringList questions;
    auto repondAnnexe = [&](QPushButton* AnnexeModifiee::*bouton) {
        ui().modales.push_back([&, bouton](QDialog& d) {
            auto& q = dynamic_cast<AnnexeModifiee&>(d);
            questions << q.lblTexte->text();
            EXPECT_EQ(q.boutons().value(0), q.BtnAilleurs);
            (q.*bouton)->click();
            return d.result();
        });
    };
    repondAnnexe(&AnnexeModifiee::BtnAnnuler);
    m().bouton("export")->trigger();
    EXPECT_TRUE(ui().confirmations.empty());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith("Attention : le fichier « " + annexe + " » existe déjà."))
        << questions[0].toStdString();
    EXPECT_TRUE(questions[0].contains("Il contient ce que l'étude ouverte n'a pas : la feuille « Export 1 »"))
        << questions[0].toStdString();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(octets(annexe), avant);
    EXPECT_EQ(ggEtatEtude, 1);
    EXPECT_EQ(feuilles(annexe).last(), "Export 1");

    // The questions before another study and before quitting say it.
    QStringList avertissements;
    auto repond = [&](QPushButton* QuestionEnregistrement::*bouton) {
        ui().modales.push_back([&, bouton](QDialog& d) {
            auto& q = dynamic_cast<QuestionEnregistrement&>(d);
            d.show();
            avertissements << (q.lblRemplacement->isVisible() ? q.lblRemplacement->text() : QString());
            d.grab().save(dossierSortieTests() + "/question-remplacement.png");
            (q.*bouton)->click();
            return d.result();
        });
    };
    repond(&QuestionEnregistrement::BtnAnnuler);
    m().mnuFichierImport->trigger();
    // "Enregistrer et quitter" after the warning: what would be lost asked
    // about, then replaced.
    repond(&QuestionEnregistrement::BtnEnregistrer);
    repondAnnexe(&AnnexeModifiee::BtnRemplacer);
    m().FichierQuitter->trigger();
    const QString attendu = "Ce fichier existe déjà et n'est pas celui de l'étude ouverte : l'enregistrer remplacera "
                            "l'annexe « CMD-TILLEULS_C6.xlsx » enregistrée auparavant.";
    EXPECT_EQ(avertissements, QStringList({attendu, attendu}));
    EXPECT_TRUE(ui().confirmations.empty());
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + annexe});
    auto xl = classeur::Application::Nouvelle();
    EXPECT_EQ(xl.Workbooks().Add(annexe).Sheets("Export 1").Cells(9, 3).Text(), "Nouvelle adresse")
        << "replaced by the export of the study open";
    EXPECT_FALSE(ggBaseOuverte());
}

namespace {

// Answers the sheet choice of an annex with its newest sheet.
void choisitDerniereFeuille(UiScriptee& ui)
{
    ui.modales.push_back([](QDialog& d) {
        dynamic_cast<ChoixFeuille&>(d).BtnValider->click();
        return d.result();
    });
}

QStringList sousDossiers(const QTemporaryDir& dossier)
{
    return QDir(dossier.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

}

// The photo folder goes with the annex file: an annex written from one study
// (its first pole with a photo), opened (the photo put back beside it), then
// replaced by another study of the same order and pole names. The second
// study's first pole shows and embeds no photo of the first one, at this save
// and at those after it, and the first study's photo is kept aside, the
// message naming where.
TEST_F(MenuFichier, UneAnnexeRemplaceeParUneAutreEtudeNeGardePasSesPhotos)
{
    DossierProgramme appli;
    QTemporaryDir dossier;
    const QString ligne = importeCopie(dossier, "ligne.xlsx");
    const QString premier = ggZOR()->Support->Nom;
    const QString photo = photoVerte(dossier.filePath("LIGNE_Photos/" + premier + "_1.jpg"));
    ASSERT_FALSE(photo.isEmpty());
    relit(ligne);
    m().bouton("export")->trigger();
    const QString annexe = dossier.filePath("CMD-TILLEULS_C6.xlsx");
    ASSERT_EQ(images(annexe), std::vector<QByteArray>{octets(photo)});

    // The annex opened: its photo is beside it.
    choisitDerniereFeuille(ui());
    ui().fichiers.push_back(annexe);
    m().mnuFichierImport->trigger();
    ASSERT_TRUE(QFile::exists(dossier.filePath("CMD-TILLEULS_C6_Photos/" + premier + "_1.jpg")));

    // Another study of the same order, saved over the annex after the question
    // (which names the sheets the replacing drops).
    importeCopie(dossier, "autre.xlsx");
    ASSERT_EQ(ggZOR()->Support->Nom, premier);
    ui().messages.clear();
    bool demande = false;
    ui().modales.push_back([&demande](QDialog& d) {
        auto& q = dynamic_cast<AnnexeModifiee&>(d);
        demande = q.lblTexte->text().contains("la feuille « Export 1 »");
        q.BtnRemplacer->click();
        return d.result();
    });
    m().bouton("export")->trigger();
    EXPECT_TRUE(demande);
    EXPECT_TRUE(ui().confirmations.empty());
    EXPECT_TRUE(images(annexe).empty());
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath("CMD-TILLEULS_C6_Photos")));
    QStringList aPart = sousDossiers(dossier).filter("CMD-TILLEULS_C6_Photos remplacées ");
    ASSERT_EQ(aPart.size(), 1) << sousDossiers(dossier).join(" | ").toStdString();
    EXPECT_EQ(octets(dossier.filePath(aPart[0] + "/" + premier + "_1.jpg")), octets(photo)) << "kept, not deleted";
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], "Export terminé\r\nAnnexe C6 enregistrée : " + annexe +
                                    "\r\nLes photos de l'annexe remplacée sont conservées à part dans le dossier « " +
                                    dossier.filePath(aPart[0]) + " ».");

    // Opened again, changed, saved twice: no photo of the first study.
    choisitDerniereFeuille(ui());
    ui().fichiers.push_back(annexe);
    m().mnuFichierImport->trigger();
    ASSERT_EQ(ggZOR()->Support->Nom, premier);
    m().ZOREditSupport->trigger();
    EXPECT_TRUE(zorEditerSupport().Photo[0]->pixmap().isNull()) << "the photo of the study replaced";
    zorEditerSupport().Adresse->setText("2 rue Neuve");
    zorEditerSupport().BtnValider->click();
    for (int fois = 0; fois < 2; ++fois) {
        ui().messages.clear();
        m().bouton("export")->trigger();
        EXPECT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + annexe});
        EXPECT_TRUE(images(annexe).empty());
    }
    EXPECT_EQ(sousDossiers(dossier).filter("remplacées").size(), 1);
}

// An annex of the same name found beside the study (another one's) is
// replaced after the question; once the study has saved it, that file is its
// own: the later saves and the quit question ask nothing about it.
TEST_F(MenuFichier, LAnnexeQueLEtudeAEnregistreeNEstPlusMiseEnQuestion)
{
    DossierProgramme appli;
    QTemporaryDir dossier;
    const QString annexe = dossier.filePath("CMD-TILLEULS_C6.xlsx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_FIXTURES_MENU "/Ligne des Tilleuls.xlsx"), annexe));
    importeCopie(dossier, "ligne.xlsx");
    ui().reponsesConfirmation.push_back(true);
    m().bouton("export")->trigger();
    ASSERT_EQ(ui().confirmations.size(), 1u);
    EXPECT_TRUE(ui().confirmations[0].startsWith("Attention : le fichier « " + annexe + " » existe déjà."));
    for (const QString adresse : {"1 rue Une", "2 rue Deux"}) {
        ggZORCol()->Item(0)->Support->Adresse = adresse;
        MarqueEtudeModifiee();
        m().bouton("export")->trigger();
        EXPECT_EQ(ggEtatEtude, 0);
    }
    EXPECT_EQ(ui().confirmations.size(), 1u) << "no question about the file the study saved";

    ggZORCol()->Item(0)->Support->Adresse = "3 rue Trois";
    MarqueEtudeModifiee();
    QString avertissement = "?";
    ui().modales.push_back([&](QDialog& d) {
        auto& q = dynamic_cast<QuestionEnregistrement&>(d);
        d.show();
        avertissement = q.lblRemplacement->isVisible() ? q.lblRemplacement->text() : QString();
        q.BtnEnregistrer->click();
        return d.result();
    });
    m().FichierQuitter->trigger();
    EXPECT_EQ(avertissement, QString());
    EXPECT_EQ(ui().confirmations.size(), 1u);
    EXPECT_FALSE(ggBaseOuverte());
    // Each save added its sheet to the annex as it was.
    auto xl = classeur::Application::Nouvelle();
    EXPECT_EQ(feuilles(annexe).filter("Export ").join(','), "Export 1,Export 2,Export 3,Export 4");
    EXPECT_EQ(xl.Workbooks().Add(annexe).Sheets("Export 4").Cells(9, 3).Text(), "3 rue Trois");
}

// A received study whose pole names differ only by case, by a character file
// names refuse or by a trailing no-break space: the reading names each pair,
// since such poles share their files and their photos.
TEST_F(MenuFichier, LesNomsDeMemeCleSontNommesALaLecture)
{
    QTemporaryDir dossier;
    const QString recu = dossier.filePath("recu.xlsx");
    {
        auto xl = classeur::Application::Nouvelle();
        const classeur::Workbook wb = xl.Workbooks().Add(QStringLiteral(ZOR_FIXTURES_MENU "/Ligne des Tilleuls.xlsx"));
        const classeur::Worksheet etude = wb.Sheets(1);
        const std::vector<std::pair<int, QString>> noms = {
            {9, "P1"}, {10, "T:02"}, {14, "p1"}, {18, "T02"}, {20, "T03"}, {22, QString("T03") + QChar(0x00A0)}};
        for (const auto& [ligne, nom] : noms)
            etude.Cells(ligne, 1).Value("'" + nom);
        wb.SaveAs(recu);
    }
    ui().fichiers.push_back(recu);
    m().mnuFichierImport->trigger();
    ASSERT_EQ(ggZORCol()->Count(), 6);
    const QStringList messages = QStringList(ui().messages.begin(), ui().messages.end()).filter("plusieurs appuis");
    ASSERT_EQ(messages.size(), 1) << QStringList(ui().messages.begin(), ui().messages.end()).join("\n").toStdString();
    EXPECT_EQ(messages[0], "Attention, plusieurs appuis portent le même nom : « P1 » et « p1 », « T:02 » et « T02 », « T03 » et "
                           "« T03\u00A0 » ; le plan et les exports par appui ne les distinguent pas, veuillez revoir vos "
                           "données SVP\r\nDes noms qui ne diffèrent que par les majuscules, des blancs ou des caractères "
                           "interdits dans les noms de fichiers (/ \\ : * ? \" < > |) désignent le même appui pour ses "
                           "fichiers et ses photos.");
}

using essai::CommeUtilisateur;

}

// A received annex in a folder that cannot be written, its first pole with
// a photo it embeds: the reading takes the photo and writes nothing; the
// save fails and keeps the earlier file, then offers another folder and
// saves there with the photo; the later saves of the study, the quit
// question's included, go there.
TEST_F(MenuFichier, UnDossierQuiNePeutPasEtreEcritLaisseEnregistrerAilleurs)
{
    ZOR_SAUTE_SANS_UTILISATEUR_ORDINAIRE();
    DossierProgramme appli;
    QTemporaryDir dossier;
    const QFile::Permissions lecture = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(dossier.path(), lecture | QFile::WriteOwner);
    QFile::setPermissions(appli.dossier.path(), lecture | QFile::WriteOwner);
    const QString recu = dossier.filePath("recu"), ailleurs = dossier.filePath("ailleurs");
    ASSERT_TRUE(QDir().mkpath(recu));
    ASSERT_TRUE(QDir().mkpath(ailleurs));
    QFile::setPermissions(ailleurs, lecture | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
    // The annex as it was sent: written elsewhere with its photo.
    const QString ligne = importeCopie(dossier, "ligne.xlsx");
    const QString premier = ggZOR()->Support->Nom;
    const QString photo = photoVerte(dossier.filePath("LIGNE_Photos/" + premier + "_1.jpg"));
    ASSERT_FALSE(photo.isEmpty());
    relit(ligne);
    m().bouton("export")->trigger();
    const QString annexe = recu + "/CMD-TILLEULS_C6.xlsx";
    ASSERT_TRUE(QFile::rename(dossier.filePath("CMD-TILLEULS_C6.xlsx"), annexe));
    const QByteArray avant = octets(annexe);
    QFile::setPermissions(recu, lecture);
    const QString autre = ailleurs + "/CMD-TILLEULS_C6.xlsx";
    {
        CommeUtilisateur utilisateur;
        ui().messages.clear();
        choisitDerniereFeuille(ui());
        ui().fichiers.push_back(annexe);
        m().mnuFichierImport->trigger();
        ASSERT_EQ(ggZORCol()->Count(), 6);
        EXPECT_TRUE(ui().messages.empty()) << "the reading writes nothing";
        ggZORCol()->Item(0)->Support->Adresse = "1 rue Une";
        MarqueEtudeModifiee();
        ui().messages.clear();
        ui().reponsesConfirmation.push_back(true);
        ui().fichiers.push_back(autre);
        m().bouton("export")->trigger();
        ASSERT_EQ(ui().confirmations.size(), 1u);
        EXPECT_EQ(ui().confirmations[0], "Le dossier « " + recu + " » ne peut pas être écrit (accès refusé) : l'annexe n'y "
                                         "est pas enregistrée.\r\n\r\nOK : enregistrer l'annexe sous un autre nom.\r\n"
                                         "Annuler : ne rien enregistrer.");
        ASSERT_EQ(ui().messages.size(), 2u);
        EXPECT_TRUE(ui().messages[0].contains("accès refusé")) << ui().messages[0].toStdString();
        EXPECT_EQ(ui().messages[1], "Export terminé\r\nAnnexe C6 enregistrée : " + autre);
        EXPECT_EQ(ggEtatEtude, 0);
        EXPECT_EQ(octets(ailleurs + "/CMD-TILLEULS_C6_Photos/" + premier + "_1.jpg"), octets(photo));

        // The next save and the quit question go to the file chosen.
        ggZORCol()->Item(0)->Support->Adresse = "2 rue Deux";
        MarqueEtudeModifiee();
        ui().messages.clear();
        m().bouton("export")->trigger();
        EXPECT_EQ(ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + autre});
        ggZORCol()->Item(0)->Support->Adresse = "3 rue Trois";
        MarqueEtudeModifiee();
        QString fichier;
        ui().modales.push_back([&](QDialog& d) {
            auto& q = dynamic_cast<QuestionEnregistrement&>(d);
            fichier = q.lblNomFichier->text();
            q.BtnEnregistrer->click();
            return d.result();
        });
        m().FichierQuitter->trigger();
        EXPECT_EQ(fichier, autre);
        EXPECT_EQ(ui().confirmations.size(), 1u);
        EXPECT_FALSE(ggBaseOuverte());
    }
    QFile::setPermissions(recu, lecture | QFile::WriteOwner);
    EXPECT_EQ(octets(annexe), avant) << "the earlier file kept";
    EXPECT_EQ(images(autre), std::vector<QByteArray>{octets(photo)});
    auto xl = classeur::Application::Nouvelle();
    // Built on the annex received, then on itself at each save.
    EXPECT_EQ(feuilles(autre).last(), "Export 4");
    EXPECT_EQ(xl.Workbooks().Add(autre).Sheets("Export 4").Cells(9, 3).Text(), "3 rue Trois");
}

// An annex C7 of the study's name already there (another study's, or edited
// by hand) is replaced only once the user says so, as the annex C6; the file
// the study has written itself is written again without a question until
// another study is opened.
TEST_F(MenuFichier, UneAnnexeC7AnterieureNEstRemplaceeQuApresQuestion)
{
    QTemporaryDir dossier;
    const QString repInitial = ggRepInitial;
    ggRepInitial = QStringLiteral(ZOR_APPDIR);
    const QString c7 = dossier.filePath("CMD-TILLEULS_C7.xlsx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZOR_FIXTURES_MENU "/Un appui.xlsx"), c7));
    const QByteArray aLaMain = octets(c7);
    const QString ligne = importeCopie(dossier, "ligne.xlsx");
    ui().messages.clear();
    const QString question = "Attention : le fichier « " + c7 + " » existe déjà : c'est une annexe C7 enregistrée "
                             "auparavant, avec son propre contenu.\r\n\r\nOK : le remplacer par l'export de l'étude en "
                             "cours.\r\nAnnuler : ne rien enregistrer.";
    ui().reponsesConfirmation.push_back(false);
    m().bouton("annexeC7")->trigger();
    EXPECT_EQ(ui().confirmations, std::vector<QString>{question});
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(octets(c7), aLaMain);

    ui().reponsesConfirmation.push_back(true);
    m().bouton("annexeC7")->trigger();
    m().bouton("annexeC7")->trigger();
    EXPECT_EQ(ui().confirmations.size(), 2u) << "no question about the file the study wrote";
    EXPECT_EQ(ui().messages, std::vector<QString>(2, "Export terminé\r\nAnnexe C7 enregistrée : " + c7));
    EXPECT_NE(octets(c7), aLaMain);

    // Opened again: a file the study open has not written.
    ui().fichiers.push_back(ligne);
    m().mnuFichierImport->trigger();
    ui().reponsesConfirmation.push_back(false);
    m().bouton("annexeC7")->trigger();
    EXPECT_EQ(ui().confirmations.size(), 3u);
    ggRepInitial = repInitial;
}
