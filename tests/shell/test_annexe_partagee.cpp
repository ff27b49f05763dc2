// The annex on a shared disk, as engineers keep it: changed in a spreadsheet
// program while the study is open, open in LibreOffice or Excel, saved by
// another window of the program, or replaced by another study's annex of
// the same name. A save never writes over what it has not seen without
// asking; a save with nothing changed asks nothing.
#include "FixtureMenu.h"
#include "classeur/Classeur.h"
#include "model/FichiersPartages.h"
#include "model/Globals.h"
#include "shell/CommandesFichier.h"
#include "shell/QuestionsEnregistrement.h"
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
#include <unistd.h>
#include <utime.h>

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString fixture(const QString& nom) { return QStringLiteral(ZOR_FIXTURES_MENU "/") + nom; }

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
        case Relire: repond(&AnnexeModifiee::BtnRelire); break;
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
    ecrit(verrou, QStringLiteral("Paul (ZOR NX),paul,%1,01.12.2026 08:00,zornx:%2;")
                      .arg(QSysInfo::machineHostName())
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
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const QByteArray de = QFile::encodeName(copie), vers = QFile::encodeName(annexe),
                     rep = QFile::encodeName(dossier.path());
    const pid_t autre = ::fork();
    if (autre == 0) {
        // The other window: holds the folder while it writes its annex.
        const int d = ::open(rep.constData(), O_RDONLY | O_DIRECTORY);
        ::flock(d, LOCK_EX);
        (void)!::write(tube[1], "x", 1);
        ::usleep(400000);
        ::_exit(::rename(de.constData(), vers.constData()) == 0 ? 0 : 1);
    }
    char c;
    ASSERT_EQ(::read(tube[0], &c, 1), 1);
    questions.clear();
    repond(&AnnexeModifiee::BtnAnnuler);
    EXPECT_FALSE(enregistre());
    int statut = -1;
    ::waitpid(autre, &statut, 0);
    ::close(tube[0]);
    ::close(tube[1]);
    EXPECT_EQ(statut, 0);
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
