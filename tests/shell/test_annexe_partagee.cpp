// The annex on a shared disk, as engineers keep it: changed in a spreadsheet
// program while the study is open, open in LibreOffice or Excel, saved by
// another window of the program, or replaced by another study's annex of
// the same name. A save never writes over what it has not seen without
// asking; a save with nothing changed asks nothing.
#include "CopiePrivee.h"
#include "DisquePlein.h"
#include "FixtureMenu.h"
#include "classeur/Classeur.h"
#include "model/FichiersPartages.h"
#include "model/Globals.h"
#include "shell/CommandesFichier.h"
#include "shell/QuestionsEnregistrement.h"
#include "shell/Principal.h"
#include "plan/CalageRaster.h"
#include "plan/Plan.h"
#include <QCoreApplication>
#include "workbook/EcritureEtude.h"
#include "workbook/LecteurEtude.h"
#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <ostream>
#include <sys/file.h>
#include <sys/wait.h>
#include <pwd.h>
#include <csignal>
#include <unistd.h>
#include <utime.h>

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString fixture(const QString& nom) { return essai::CopiePrivee(QStringLiteral(ZOR_FIXTURES_MENU "/") + nom); }

QByteArray octets(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

QStringList feuilles(const QString& classeur)
{
    auto xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add(classeur);
    QStringList r;
    for (int i = 1; i <= wb.Sheets().Count(); ++i)
        r << wb.Sheets(i).Name();
    return r;
}

// The address of a pole in a sheet of the annex (its row found by its name).
QString adresseDans(const QString& classeur, const QString& feuille, const QString& pole)
{
    auto xl = classeur::Application::Nouvelle();
    const classeur::Worksheet f = xl.Workbooks().Add(classeur).Sheets(feuille);
    for (int r = 9; r < 200; ++r)
        if (f.Cells(r, 1).Text() == pole)
            return f.Cells(r, 3).Text();
    return QString();
}

// What another program does: the pole's address typed in the newest sheet
// of the annex, saved (to another file when copie is given).
void changeDehors(const QString& classeur, const QString& pole, const QString& adresse, const QString& copie = {})
{
    auto xl = classeur::Application::Nouvelle();
    classeur::Workbook wb = xl.Workbooks().Add(classeur);
    QString derniere;
    for (int i = 1; i <= wb.Sheets().Count(); ++i)
        if (wb.Sheets(i).Name().startsWith(QLatin1String("Export ")))
            derniere = wb.Sheets(i).Name();
    const classeur::Worksheet f = wb.Sheets(derniere);
    for (int r = 9; r < 200; ++r)
        if (f.Cells(r, 1).Text() == pole) {
            f.Cells(r, 3).Value(adresse);
            break;
        }
    wb.SaveAs(copie.isEmpty() ? classeur : copie);
}

void ecrit(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
}

class AnnexePartagee : public FenetrePrincipaleTest {
protected:
    QTemporaryDir dossier;
    QString etude, annexe;
    std::vector<QString> questions;  // the texts of the questions the saves asked

    void SetUp() override
    {
        FenetrePrincipaleTest::SetUp();
        etude = dossier.filePath("Ligne des Tilleuls.xlsx");
        ASSERT_TRUE(QFile::copy(fixture("Ligne des Tilleuls.xlsx"), etude));
        annexe = dossier.filePath("CMD-TILLEULS_C6.xlsx");
    }

    // A study opened by the menu's import, its newest sheet (or the one
    // named) chosen.
    void ouvre(const QString& chemin, const QString& feuille = QString())
    {
        lecteur::choixFeuille() = [feuille](const QStringList& noms) {
            QStringList offertes = noms;
            offertes.removeAll(QStringLiteral("Bases"));
            offertes.removeAll(QStringLiteral("Photos"));
            return QString::number(feuille.isEmpty() ? offertes.size() : offertes.indexOf(feuille) + 1);
        };
        ui().fichiers.push_back(chemin);
        m().mnuFichierImport->trigger();
        ui().messages.clear();
    }

    // The annex saved from the study, then opened: the study as engineers
    // find it the next day.
    void annexeOuverte()
    {
        ouvre(etude, "Etude");
        ASSERT_TRUE(commandesFichier::EnregistreEtude());
        ouvre(annexe);
        ASSERT_EQ(ggFichierListeAppuis, annexe);
        ui().messages.clear();
    }

    // A change made in the program: T02's address.
    void changeIci()
    {
        for (const ZORPtr& z : *ggZORCol())
            if (z->Support->Nom == QLatin1String("T02"))
                z->Support->Adresse = QStringLiteral("2 rue changée dans le programme");
        ggEtatEtude = 1;
    }

    // The next question of a save answered with the button chosen.
    void repond(QPushButton* AnnexeModifiee::*bouton)
    {
        ui().modales.push_back([this, bouton](QDialog& d) {
            auto* q = dynamic_cast<AnnexeModifiee*>(&d);
            if (!q)
                return int(QDialog::Rejected);
            questions.push_back(q->lblTexte->text());
            (q->*bouton)->click();
            return d.result();
        });
    }

    bool enregistre()
    {
        ui().messages.clear();
        return commandesFichier::EnregistreEtude();
    }

    // A change made here, saved: no question asked (Annuler ready for one).
    void enregistreSansQuestion()
    {
        changeIci();
        questions.clear();
        repond(&AnnexeModifiee::BtnAnnuler);
        EXPECT_TRUE(enregistre());
        EXPECT_TRUE(questions.empty()) << questions[0].toStdString();
        ui().modales.clear();
    }

    // Another window of the program saving the annex: it holds the folder
    // (by the system's lock, or by the lock file where the disk refuses it)
    // while it puts copie in the annex's place; back once it holds it.
    pid_t m_autre = -1;
    void autreFenetreEnregistre(const QString& copie)
    {
        int tube[2];
        ASSERT_EQ(::pipe(tube), 0);
        const QByteArray de = QFile::encodeName(copie), vers = QFile::encodeName(annexe),
                         rep = QFile::encodeName(dossier.path());
        m_autre = ::fork();
        if (m_autre == 0) {
            partage::AttenteEnregistrement attente(annexe);
            (void)!::write(tube[1], "x", 1);
            ::usleep(400000);
            const bool ok = ::rename(de.constData(), vers.constData()) == 0;
            attente.libere();
            ::_exit(ok ? 0 : 1);
        }
        char c;
        EXPECT_EQ(::read(tube[0], &c, 1), 1);
        ::close(tube[0]);
        ::close(tube[1]);
    }
    // How the other window ended (0: it wrote its file).
    int finAutre()
    {
        int statut = -1;
        ::waitpid(m_autre, &statut, 0);
        return statut;
    }
};

}

// The annex changed outside since the study read it: each answer of the
// question, and what the file and the study hold after it.
TEST_F(AnnexePartagee, ChangeeDehorsChaqueReponse)
{
    enum Reponse { Annuler, QuandMeme, Relire, Ailleurs };
    for (const Reponse r : {Annuler, QuandMeme, Relire, Ailleurs}) {
        SCOPED_TRACE(r);
        QFile::remove(annexe);
        annexeOuverte();
        const QStringList lues = feuilles(annexe);
        changeDehors(annexe, "T01", "1 rue tapée dans le tableur");
        const QByteArray dehors = octets(annexe);
        changeIci();
        questions.clear();
        const QString ailleurs = dossier.filePath("ailleurs.xlsx");
        QFile::remove(ailleurs);
        switch (r) {
        case Annuler: repond(&AnnexeModifiee::BtnAnnuler); break;
        case QuandMeme: repond(&AnnexeModifiee::BtnQuandMeme); break;
        case Relire:
            repond(&AnnexeModifiee::BtnRelire);
            ui().reponsesConfirmation = {true};  // the unsaved changes dropped
            break;
        case Ailleurs:
            repond(&AnnexeModifiee::BtnAilleurs);
            ui().fichiers.push_back(ailleurs);
            break;
        }
        const bool enregistre = this->enregistre();
        ASSERT_EQ(questions.size(), 1u) << "the save asked nothing";
        EXPECT_TRUE(questions[0].contains("Attention : le fichier « " + annexe + " » a été modifié par un autre programme"))
            << questions[0].toStdString();
        EXPECT_TRUE(ui().modales.empty());
        ui().modales.clear();
        switch (r) {
        case Annuler:
            EXPECT_FALSE(enregistre);
            EXPECT_EQ(octets(annexe), dehors);
            EXPECT_EQ(ggEtatEtude, 1);
            break;
        case QuandMeme: {
            EXPECT_TRUE(enregistre);
            const QStringList maintenant = feuilles(annexe);
            EXPECT_EQ(maintenant.size(), lues.size() + 1) << maintenant.join(',').toStdString();
            // The other program's edit stays in its sheet; the new one is
            // the study's, made from memory.
            EXPECT_EQ(adresseDans(annexe, lues.filter("Export ").last(), "T01"), "1 rue tapée dans le tableur");
            EXPECT_EQ(adresseDans(annexe, maintenant.filter("Export ").last(), "T01"), "1 rue des Tilleuls");
            // Saved: the next save, nothing changed since, asks nothing.
            questions.clear();
            EXPECT_TRUE(this->enregistre());
            EXPECT_TRUE(questions.empty());
            break;
        }
        case Relire: {
            EXPECT_FALSE(enregistre);
            EXPECT_EQ(octets(annexe), dehors);
            QString t01;
            for (const ZORPtr& z : *ggZORCol())
                if (z->Support->Nom == QLatin1String("T01"))
                    t01 = z->Support->Adresse;
            EXPECT_EQ(t01, "1 rue tapée dans le tableur") << "the file read as it is";
            EXPECT_EQ(ggEtatEtude, 0);
            questions.clear();
            EXPECT_TRUE(this->enregistre());
            EXPECT_TRUE(questions.empty()) << "read again: nothing to ask";
            break;
        }
        case Ailleurs:
            EXPECT_TRUE(enregistre);
            EXPECT_EQ(octets(annexe), dehors);
            EXPECT_TRUE(QFile::exists(ailleurs));
            EXPECT_EQ(ecriture::FichierExportC6(), ailleurs);
            EXPECT_EQ(ggEtatEtude, 0);
            break;
        }
    }
}

// Nothing changed outside, the file only touched: the save asks nothing, as
// ever.
TEST_F(AnnexePartagee, SansChangementDehorsRienNEstDemande)
{
    annexeOuverte();
    changeIci();
    const struct utimbuf u{1700000000, 1700000000};
    ASSERT_EQ(::utime(QFile::encodeName(annexe).constData(), &u), 0);
    questions.clear();
    repond(&AnnexeModifiee::BtnAnnuler);
    EXPECT_TRUE(enregistre());
    EXPECT_TRUE(questions.empty());
    ui().modales.clear();
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].startsWith("Export terminé"));
}

// Another study's annex of the same name put in the annex's place between
// the opening and the save: a changed file, which the save does not write
// into without asking.
TEST_F(AnnexePartagee, AnnexeDUneAutreEtudeMiseALaPlace)
{
    QTemporaryDir autre;
    const QString autreEtude = autre.filePath("Ligne des Tilleuls.xlsx");
    ASSERT_TRUE(QFile::copy(fixture("Ligne des Tilleuls.xlsx"), autreEtude));
    ouvre(autreEtude, "Etude");
    changeIci();
    ASSERT_TRUE(enregistre());
    const QString autreAnnexe = autre.filePath("CMD-TILLEULS_C6.xlsx");
    ASSERT_TRUE(QFile::exists(autreAnnexe));

    annexeOuverte();
    ASSERT_TRUE(QFile::remove(annexe));
    ASSERT_TRUE(QFile::copy(autreAnnexe, annexe));
    const QByteArray mis = octets(annexe);
    questions.clear();
    repond(&AnnexeModifiee::BtnAnnuler);
    EXPECT_FALSE(enregistre());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains("a été modifié par un autre programme"));
    EXPECT_EQ(octets(annexe), mis);
}

// A lock of another program beside the annex: said at the opening (with who,
// where and since when) and at each save, with the same choices.
TEST_F(AnnexePartagee, OuverteDansUnAutreProgramme)
{
    struct Cas {
        const char* quoi;
        QString fichier;
        QByteArray contenu;
        QString dit;
    };
    QByteArray excel(165, ' ');
    excel[0] = 7;
    excel.replace(1, 7, "mdurand");
    const std::vector<Cas> cas = {
        {"LibreOffice", ".~lock.CMD-TILLEULS_C6.xlsx#",
         "Jean Dupont,jdupont,pc-jean,13.12.2026 15:20,file:///home/jdupont/.config/libreoffice/4;",
         "est ouvert dans LibreOffice par Jean Dupont (machine pc-jean) depuis le 13/12/2026 à 15:20."},
        {"Excel", "~$CMD-TILLEULS_C6.xlsx", excel, "est ouvert dans Excel par mdurand depuis le "},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        QFile::remove(annexe);
        ouvre(etude, "Etude");
        ASSERT_TRUE(enregistre());
        commandesFichier::LacheVerrous();
        ecrit(dossier.filePath(k.fichier), k.contenu);

        // The opening: "Annuler" leaves the study open as it was; OK opens.
        ui().confirmations.clear();
        ui().reponsesConfirmation = {false};
        ouvre(annexe);
        ASSERT_EQ(ui().confirmations.size(), 1u);
        EXPECT_TRUE(ui().confirmations[0].contains("Le fichier « " + annexe + " » " + k.dit))
            << ui().confirmations[0].toStdString();
        EXPECT_EQ(ggFichierListeAppuis, etude);
        ui().reponsesConfirmation = {true};
        ouvre(annexe);
        ASSERT_EQ(ggFichierListeAppuis, annexe);
        EXPECT_EQ(QFile(dossier.filePath(k.fichier)).size(), k.contenu.size()) << "the other program's lock stays";

        // The save: cancelled, the file untouched; saved anyway.
        changeIci();
        const QByteArray avant = octets(annexe);
        questions.clear();
        repond(&AnnexeModifiee::BtnAnnuler);
        EXPECT_FALSE(enregistre());
        EXPECT_EQ(octets(annexe), avant);
        repond(&AnnexeModifiee::BtnQuandMeme);
        EXPECT_TRUE(enregistre());
        ASSERT_EQ(questions.size(), 2u);
        for (const QString& q : questions) {
            EXPECT_TRUE(q.contains(k.dit)) << q.toStdString();
            EXPECT_FALSE(q.contains("modifié par un autre programme")) << "not changed";
        }
        EXPECT_NE(octets(annexe), avant);
        QFile::remove(dossier.filePath(k.fichier));
    }
}

// While a study read from an annex is open, the program keeps its own lock
// beside it in LibreOffice's form; a lock left by a window of the program
// that stopped is no question and is replaced.
TEST_F(AnnexePartagee, VerrouDuProgrammeEtVerrouPerime)
{
    const QString verrou = partage::FichierVerrou(annexe);
    ouvre(etude, "Etude");
    ASSERT_TRUE(enregistre());
    commandesFichier::LacheVerrous();
    EXPECT_FALSE(QFile::exists(verrou));

    const pid_t p = ::fork();
    if (p == 0)
        ::_exit(0);
    ::waitpid(p, nullptr, 0);
    const struct passwd* pw = ::getpwuid(::getuid());
    ecrit(verrou, QStringLiteral("Paul (ZOR NX),%1,%2,01.12.2026 08:00,zornx:%3;")
                      .arg(QString::fromLocal8Bit(pw ? pw->pw_name : ""), QSysInfo::machineHostName())
                      .arg(p)
                      .toUtf8());
    ui().confirmations.clear();
    ouvre(annexe);
    EXPECT_TRUE(ui().confirmations.empty());
    ASSERT_EQ(ggFichierListeAppuis, annexe);
    QFile f(verrou);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString ligne = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(ligne.endsWith(QStringLiteral(",zornx:%1;").arg(::getpid()))) << ligne.toStdString();
    f.close();
    changeIci();
    questions.clear();
    EXPECT_TRUE(enregistre());
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(QFile::exists(verrou));
    t.reset();  // the program ends: its lock goes
    EXPECT_FALSE(QFile::exists(verrou));
}

// Two windows saving the annex at the same moment: the second waits for the
// first to end, then finds the file changed and asks.
TEST_F(AnnexePartagee, DeuxEnregistrementsEnMemeTempsNeSEntremelentPas)
{
    annexeOuverte();
    const QString copie = dossier.filePath("copie-autre-fenetre.xlsx");
    changeDehors(annexe, "T01", "1 rue de l'autre fenêtre", copie);
    changeIci();
    autreFenetreEnregistre(copie);
    questions.clear();
    repond(&AnnexeModifiee::BtnAnnuler);
    EXPECT_FALSE(enregistre());
    EXPECT_EQ(finAutre(), 0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains("a été modifié par un autre programme"));
    EXPECT_EQ(adresseDans(annexe, feuilles(annexe).filter("Export ").last(), "T01"), "1 rue de l'autre fenêtre");
}

// "Quitter" after a save: nothing asked when the annex is as saved; asked
// when it changed since (another program saved over it), and the program
// stays when the user says so. A study only read asks nothing.
TEST_F(AnnexePartagee, QuitterApresUnEnregistrement)
{
    annexeOuverte();
    ui().confirmations.clear();
    changeDehors(annexe, "T01", "1 rue tapée dans le tableur");
    EXPECT_TRUE(commandesFichier::QuitterAccepte()) << "only read: nothing of the study lost";
    EXPECT_TRUE(ui().confirmations.empty());

    changeIci();
    repond(&AnnexeModifiee::BtnQuandMeme);
    ASSERT_TRUE(enregistre());
    EXPECT_TRUE(commandesFichier::QuitterAccepte());
    EXPECT_TRUE(ui().confirmations.empty());

    changeDehors(annexe, "T01", "1 rue enregistrée par LibreOffice");
    for (const bool quitte : {false, true}) {
        ui().confirmations.clear();
        ui().reponsesConfirmation = {quitte};
        EXPECT_EQ(commandesFichier::QuitterAccepte(), quitte);
        ASSERT_EQ(ui().confirmations.size(), 1u);
        EXPECT_TRUE(ui().confirmations[0].startsWith("Attention : le fichier « " + annexe +
                                                     " » a été modifié par un autre programme depuis que l'étude "
                                                     "l'a enregistré"))
            << ui().confirmations[0].toStdString();
    }
}

// The study imported from its workbook and saved (the annex made), then the
// annex changed by another program: "Enregistrer quand même" adds the new
// sheet to the annex as it is, the other program's edit and the earlier
// sheet kept; "Quitter" then says nothing, and the next save adds to it
// again without a question.
TEST_F(AnnexePartagee, QuandMemeAjouteAuFichierTelQuIlEst)
{
    ouvre(etude, "Etude");
    changeIci();
    ASSERT_TRUE(enregistre());
    const QStringList premiere = feuilles(annexe);
    changeDehors(annexe, "T01", "1 rue tapée dans le tableur");
    changeIci();
    questions.clear();
    repond(&AnnexeModifiee::BtnQuandMeme);
    ASSERT_TRUE(enregistre());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains("a été modifié par un autre programme"));
    const QStringList apres = feuilles(annexe);
    EXPECT_EQ(apres.size(), premiere.size() + 1) << apres.join(',').toStdString();
    EXPECT_EQ(adresseDans(annexe, premiere.filter("Export ").last(), "T01"), "1 rue tapée dans le tableur");
    ui().confirmations.clear();
    EXPECT_TRUE(commandesFichier::QuitterAccepte());
    EXPECT_TRUE(ui().confirmations.empty());
    changeIci();
    questions.clear();
    ASSERT_TRUE(enregistre());
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(feuilles(annexe).size(), apres.size() + 1);
}

// The annex the study was read from deleted, the study workbook too:
// "Enregistrer ailleurs…" saves from the study alone (what it read), and
// the later saves go to the new file, build on it and ask nothing about the
// first.
TEST_F(AnnexePartagee, AnnexeSupprimeeEnregistreeAilleursPuisSuivantes)
{
    annexeOuverte();
    const int exports = int(feuilles(annexe).filter("Export ").size());
    changeIci();
    ASSERT_TRUE(QFile::remove(annexe));
    ASSERT_TRUE(QFile::remove(etude));
    const QString ailleurs = dossier.filePath("ailleurs.xlsx");
    questions.clear();
    repond(&AnnexeModifiee::BtnAilleurs);
    ui().fichiers.push_back(ailleurs);
    ASSERT_TRUE(enregistre()) << (ui().messages.empty() ? "" : ui().messages.back().toStdString());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains("n'est plus là"));
    EXPECT_FALSE(questions[0].contains("Lire le fichier tel qu'il est")) << "no file to read";
    EXPECT_EQ(feuilles(ailleurs).filter("Export ").size(), exports + 1);
    EXPECT_EQ(ggEtatEtude, 0);

    enregistreSansQuestion();
    EXPECT_EQ(feuilles(ailleurs).filter("Export ").size(), exports + 2);
    EXPECT_FALSE(QFile::exists(annexe));
}

// A folder put in the annex's place: said as such, not as a file of 4096
// bytes.
TEST_F(AnnexePartagee, DossierALaPlaceDeLAnnexe)
{
    annexeOuverte();
    changeIci();
    ASSERT_TRUE(QFile::remove(annexe));
    ASSERT_TRUE(QDir(dossier.path()).mkdir("CMD-TILLEULS_C6.xlsx"));
    questions.clear();
    repond(&AnnexeModifiee::BtnAnnuler);
    EXPECT_FALSE(enregistre());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains("il y a maintenant un dossier")) << questions[0].toStdString();
    EXPECT_FALSE(questions[0].contains("octets"));
}

// Another window making the first save of the same new annex while this one
// waits: the "exists already" question comes after the wait, and Annuler
// leaves the other window's file as it wrote it.
TEST_F(AnnexePartagee, PremierEnregistrementDeDeuxFenetres)
{
    ouvre(etude, "Etude");
    changeIci();
    const QString copie = dossier.filePath("copie-autre-fenetre.xlsx");
    ASSERT_TRUE(QFile::copy(etude, copie));
    const QByteArray sienne = octets(copie);
    autreFenetreEnregistre(copie);
    ui().confirmations.clear();
    ui().reponsesConfirmation = {false};
    EXPECT_FALSE(enregistre());
    EXPECT_EQ(finAutre(), 0);
    ASSERT_EQ(ui().confirmations.size(), 1u);
    EXPECT_TRUE(ui().confirmations[0].contains("existe déjà")) << ui().confirmations[0].toStdString();
    EXPECT_EQ(octets(annexe), sienne);
}

// Two windows saving the annex on a disk that refuses the system's lock:
// the lock file keeps them apart, and the second asks.
TEST_F(AnnexePartagee, SansFlockDeuxEnregistrementsNeSEntremelentPas)
{
    annexeOuverte();
    const QString copie = dossier.filePath("copie-autre-fenetre.xlsx");
    changeDehors(annexe, "T01", "1 rue de l'autre fenêtre", copie);
    changeIci();
    partage::essais::flockRefuse(true);
    autreFenetreEnregistre(copie);
    questions.clear();
    repond(&AnnexeModifiee::BtnAnnuler);
    EXPECT_FALSE(enregistre());
    partage::essais::flockRefuse(false);
    EXPECT_EQ(finAutre(), 0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains("a été modifié par un autre programme"));
    EXPECT_EQ(adresseDans(annexe, feuilles(annexe).filter("Export ").last(), "T01"), "1 rue de l'autre fenêtre");
    EXPECT_FALSE(QFile::exists(partage::FichierVerrouEnregistrement(annexe)));
}

// A workbook that gave no study keeps no lock.
TEST_F(AnnexePartagee, ClasseurSansEtudeSansVerrou)
{
    const QString sans = dossier.filePath("Sans appui.xlsx");
    ASSERT_TRUE(QFile::copy(fixture("Sans appui.xlsx"), sans));
    ouvre(sans);
    EXPECT_TRUE(ggFichierListeAppuis.isEmpty());
    EXPECT_FALSE(QFile::exists(partage::FichierVerrou(sans)));
}

// "Lire le fichier tel qu'il est" with unsaved changes says first that they
// go; Annuler comes back to the question, the study kept.
TEST_F(AnnexePartagee, RelireDitCeQuIlAbandonne)
{
    annexeOuverte();
    changeDehors(annexe, "T01", "1 rue tapée dans le tableur");
    changeIci();
    questions.clear();
    repond(&AnnexeModifiee::BtnRelire);
    repond(&AnnexeModifiee::BtnAnnuler);
    ui().confirmations.clear();
    ui().reponsesConfirmation = {false};
    EXPECT_FALSE(enregistre());
    EXPECT_EQ(questions.size(), 2u);
    ASSERT_EQ(ui().confirmations.size(), 1u);
    EXPECT_TRUE(ui().confirmations[0].contains("n'ont pas été enregistrés et seront perdus"))
        << ui().confirmations[0].toStdString();
    EXPECT_EQ(ggEtatEtude, 1);
    QString t02;
    for (const ZORPtr& z : *ggZORCol())
        if (z->Support->Nom == QLatin1String("T02"))
            t02 = z->Support->Adresse;
    EXPECT_EQ(t02, "2 rue changée dans le programme");
}

// The raster calibration is the program's own write: the next save asks
// nothing; after a save, the calibration goes to the annex.
TEST_F(AnnexePartagee, CalagePuisEnregistrement)
{
    ouvre(etude, "Etude");
    const std::array<QString, 3> noms{QStringLiteral("T01"), QStringLiteral("T02"), QString()};
    QString chemin;
    plan::ExporteCalage(noms, &chemin);
    EXPECT_EQ(chemin, etude);
    enregistreSansQuestion();
    const QByteArray lu = octets(etude);
    plan::ExporteCalage(noms, &chemin);
    EXPECT_EQ(chemin, annexe);
    EXPECT_EQ(octets(etude), lu);
    EXPECT_TRUE(feuilles(annexe).contains("Calage Raster"));
    enregistreSansQuestion();
}

// The calibration written while a colleague has the annex open in
// LibreOffice: asked as the save asks, the sheet named; Annuler writes
// nothing and says nothing of a sheet saved; "quand même" writes it.
TEST_F(AnnexePartagee, CalagePendantQuUnCollegueLaOuverte)
{
    ouvre(etude, "Etude");
    changeIci();
    ASSERT_TRUE(enregistre());
    ecrit(partage::FichierVerrou(annexe),
          "Jean Dupont,jdupont,pc-jean,13.12.2026 15:20,file:///home/jdupont/.config/libreoffice/4;");
    const std::array<QString, 3> noms{QStringLiteral("T01"), QStringLiteral("T02"), QString()};
    const QByteArray avant = octets(annexe);
    questions.clear();
    repond(&AnnexeModifiee::BtnAnnuler);
    QString chemin;
    EXPECT_FALSE(plan::ExporteCalage(noms, &chemin).has_value());
    EXPECT_EQ(octets(annexe), avant);
    repond(&AnnexeModifiee::BtnQuandMeme);
    EXPECT_TRUE(plan::ExporteCalage(noms, &chemin).has_value());
    EXPECT_EQ(chemin, annexe);
    EXPECT_TRUE(feuilles(annexe).contains("Calage Raster"));
    ASSERT_EQ(questions.size(), 2u);
    for (const QString& q : questions) {
        EXPECT_TRUE(q.contains("ouvert dans LibreOffice par Jean Dupont")) << q.toStdString();
        EXPECT_TRUE(q.contains("la feuille « Calage Raster » est écrite dans le fichier tel qu'il est")) << q.toStdString();
    }
}

// The annex C7 the study wrote, changed by hand since: the next export asks
// before replacing it; the file is locked while the study holds it.
TEST_F(AnnexePartagee, AnnexeC7VerifieeEtVerrouillee)
{
    ggRepInitial = QStringLiteral(ZOR_APPDIR);
    ouvre(etude, "Etude");
    m().bouton(QStringLiteral("annexeC7"))->trigger();
    const QStringList c7 = QDir(dossier.path()).entryList({"*C7*.xlsx"}, QDir::Files);
    ASSERT_EQ(c7.size(), 1) << c7.join(',').toStdString() << (ui().messages.empty() ? "" : ui().messages[0].toStdString());
    const QString fichier = dossier.filePath(c7[0]);
    EXPECT_TRUE(QFile::exists(partage::FichierVerrou(fichier)));
    {
        auto xl = classeur::Application::Nouvelle();
        classeur::Workbook wb = xl.Workbooks().Add(fichier);
        wb.Sheets(1).Cells(40, 1).Value(QStringLiteral("ligne tapée à la main"));
        wb.SaveAs(fichier);
    }
    const QByteArray main = octets(fichier);
    // Asked as the save asks: Annuler writes nothing; "Enregistrer ailleurs"
    // writes another file, the one changed by hand left as it is.
    questions.clear();
    repond(&AnnexeModifiee::BtnAnnuler);
    ui().messages.clear();
    m().bouton(QStringLiteral("annexeC7"))->trigger();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].contains("a été modifié par un autre programme")) << questions[0].toStdString();
    EXPECT_TRUE(questions[0].contains("le fichier est remplacé par ce nouvel export")) << questions[0].toStdString();
    EXPECT_EQ(octets(fichier), main);
    EXPECT_TRUE(ui().messages.empty());
    const QString ailleurs = dossier.filePath("C7 ailleurs.xlsx");
    repond(&AnnexeModifiee::BtnAilleurs);
    ui().fichiers.push_back(ailleurs);
    m().bouton(QStringLiteral("annexeC7"))->trigger();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(octets(fichier), main);
    EXPECT_TRUE(QFile::exists(ailleurs));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].contains(ailleurs)) << ui().messages[0].toStdString();
    commandesFichier::LacheVerrous();
    EXPECT_FALSE(QFile::exists(partage::FichierVerrou(fichier)));
    ggRepInitial.clear();
}

// A logout or a shutdown (SIGTERM) with unsaved changes asks the save
// question, then the program ends and its lock goes.
TEST_F(AnnexePartagee, FinDeSessionDemandeEtLacheLeVerrou)
{
    annexeOuverte();
    changeIci();
    const QString verrou = partage::FichierVerrou(annexe);
    ASSERT_TRUE(QFile::exists(verrou));
    principal::InstalleFinDeSession();
    bool demande = false;
    ui().modales.push_back([&demande](QDialog& d) {
        auto* q = dynamic_cast<Quitter*>(&d);
        if (!q)
            return int(QDialog::Rejected);
        demande = true;
        q->BtnContinuer->click();
        return d.result();
    });
    ::raise(SIGTERM);
    for (int i = 0; i < 200 && QFile::exists(verrou); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(demande);
    EXPECT_FALSE(QFile::exists(verrou));
}

// A colleague's annex of the same order, which the study did not read, with
// his sheet, his note in a cell and his LibreOffice lock: the one question
// names what the file holds that the study has not and who has it open,
// offers "Enregistrer ailleurs" first, and each answer does what it said:
// elsewhere leaves his file as it is, "quand même" adds to it with his sheet
// and cell kept, "Remplacer" (said to lose them) replaces it.
TEST_F(AnnexePartagee, AnnexeDUnCollegueOuverteChezLui)
{
    const QString verrouJean = partage::FichierVerrou(annexe);
    for (const auto bouton : {&AnnexeModifiee::BtnAilleurs, &AnnexeModifiee::BtnQuandMeme, &AnnexeModifiee::BtnRemplacer}) {
        SCOPED_TRACE(bouton == &AnnexeModifiee::BtnAilleurs ? "ailleurs"
                     : bouton == &AnnexeModifiee::BtnQuandMeme ? "quand même"
                                                                : "remplacer");
        QFile::remove(annexe);
        ASSERT_TRUE(QFile::copy(etude, annexe));
        {
            auto xl = classeur::Application::Nouvelle();
            classeur::Workbook wb = xl.Workbooks().Add(annexe);
            wb.Sheets(1).Cells(12, 41).Value(QStringLiteral("note de Jean"));
            wb.Sheets().Add(std::nullopt, wb.Sheets(wb.Sheets().Count())).Name(QStringLiteral("Notes Jean"));
            wb.SaveAs(annexe);
        }
        const QStringList siennes = feuilles(annexe);
        const QString premiere = siennes[0];
        ecrit(verrouJean, "Jean Dupont,jdupont,pc-jean,13.12.2026 15:20,file:///home/jdupont/.config/libreoffice/4;");
        ouvre(etude, "Etude");
        changeIci();
        const QByteArray sien = octets(annexe);
        const QString ailleurs = dossier.filePath("ailleurs.xlsx");
        QFile::remove(ailleurs);
        ui().fichiers.push_back(ailleurs);
        questions.clear();
        bool ailleursDabord = false, relireOffert = false;
        ui().modales.push_back([&](QDialog& d) {
            auto* q = dynamic_cast<AnnexeModifiee*>(&d);
            if (!q)
                return int(QDialog::Rejected);
            questions.push_back(q->lblTexte->text());
            ailleursDabord = q->boutons().value(0) == q->BtnAilleurs;
            relireOffert = q->boutons().contains(q->BtnRelire);
            (q->*bouton)->click();
            return d.result();
        });
        ui().confirmations.clear();
        ASSERT_TRUE(enregistre()) << (ui().messages.empty() ? "" : ui().messages.back().toStdString());
        EXPECT_TRUE(ui().confirmations.empty()) << ui().confirmations[0].toStdString();
        ASSERT_EQ(questions.size(), 1u);
        const QString& q = questions[0];
        for (const char* dit : {"existe déjà", "la feuille « Notes Jean »", "AO12", "note de Jean",
                                "ouvert dans LibreOffice par Jean Dupont",
                                "la nouvelle feuille s'ajoute au fichier tel qu'il est, ses feuilles et ses cases gardées",
                                "ce qu'il contient que l'étude n'a pas (ci-dessus) est perdu"})
            EXPECT_TRUE(q.contains(QString::fromUtf8(dit))) << dit << "\n" << q.toStdString();
        EXPECT_TRUE(ailleursDabord);
        EXPECT_TRUE(relireOffert);
        if (bouton == &AnnexeModifiee::BtnAilleurs) {
            EXPECT_EQ(octets(annexe), sien);
            EXPECT_TRUE(feuilles(ailleurs).size() > siennes.size() - 1);
        } else {
            const QStringList apres = feuilles(annexe);
            const bool garde = bouton == &AnnexeModifiee::BtnQuandMeme;
            EXPECT_EQ(apres.contains("Notes Jean"), garde) << apres.join(',').toStdString();
            auto xl = classeur::Application::Nouvelle();
            EXPECT_EQ(xl.Workbooks().Add(annexe).Sheets(premiere).Cells(12, 41).Text() == "note de Jean", garde);
            if (garde)
                EXPECT_EQ(apres.size(), siennes.size() + 1);
        }
        EXPECT_TRUE(QFile::exists(verrouJean)) << "his lock stays";
        ui().modales.clear();
        ui().fichiers.clear();
    }
}

// "Enregistrer quand même" on a colleague's annex, then the save fails (a
// full disk): his file stays as it was and is not taken for one the study
// saved to, so that a calibration does not go into it.
TEST_F(AnnexePartagee, QuandMemeQuiEchoueNeFaitPasDeLAnnexeDUnCollegueLaSienne)
{
    ASSERT_TRUE(QFile::copy(etude, annexe));
    {
        auto xl = classeur::Application::Nouvelle();
        classeur::Workbook wb = xl.Workbooks().Add(annexe);
        wb.Sheets().Add(std::nullopt, wb.Sheets(wb.Sheets().Count())).Name(QStringLiteral("Notes Jean"));
        wb.SaveAs(annexe);
    }
    ouvre(etude, "Etude");
    changeIci();
    const QByteArray sien = octets(annexe);
    questions.clear();
    repond(&AnnexeModifiee::BtnQuandMeme);
    {
        const essai::DisquePlein plein(4096);
        EXPECT_FALSE(enregistre());
    }
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(octets(annexe), sien);
    EXPECT_FALSE(ecriture::EcritParLEtude(annexe));
    EXPECT_NE(plan::crochets().classeurCalage(), annexe);
}

// A logout while a save waits for another window's save of the folder:
// the end of the session waits for the save to end, never asks "Quitter"
// inside it; the study saved, the program then ends with nothing to ask.
TEST_F(AnnexePartagee, FinDeSessionPendantUnEnregistrementAttendSaFin)
{
    annexeOuverte();
    changeIci();
    const QString verrou = partage::FichierVerrou(annexe);
    const QString copie = dossier.filePath("copie-autre-fenetre.xlsx");
    ASSERT_TRUE(QFile::copy(annexe, copie));
    principal::InstalleFinDeSession();
    bool pendant = false, quitterPendant = false, quitterApres = false;
    ui().modales.push_back([&](QDialog& d) {
        auto* q = dynamic_cast<Quitter*>(&d);
        if (!q)
            return int(QDialog::Rejected);
        (pendant ? quitterPendant : quitterApres) = true;
        q->BtnAnnuler->click();
        return d.result();
    });
    // The window's events run while the save waits, as in the program.
    ui().pendantEvenements = [] { QCoreApplication::processEvents(); };
    autreFenetreEnregistre(copie);
    ::raise(SIGTERM);
    pendant = true;
    EXPECT_TRUE(enregistre());
    pendant = false;
    ui().pendantEvenements = nullptr;
    EXPECT_EQ(finAutre(), 0);
    EXPECT_FALSE(quitterPendant) << "asked inside the save";
    for (int i = 0; i < 200 && QFile::exists(verrou); ++i)
        QTest::qWait(10);
    EXPECT_FALSE(quitterApres) << "saved: nothing to ask";
    EXPECT_FALSE(QFile::exists(verrou)) << "the program ended once the save had";
}

// Each button of the save question has its own Alt key.
TEST(QuestionAnnexe, RaccourcisDistincts)
{
    AnnexeModifiee q(QStringLiteral("texte"));
    QString touches;
    for (QPushButton* b : {q.BtnRelire, q.BtnQuandMeme, q.BtnAilleurs, q.BtnRemplacer, q.BtnAnnuler}) {
        const qsizetype i = b->text().indexOf('&');
        ASSERT_GE(i, 0);
        const QChar t = b->text().at(i + 1).toLower();
        EXPECT_FALSE(touches.contains(t)) << b->text().toStdString();
        touches += t;
    }
}
