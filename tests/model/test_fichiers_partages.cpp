// A workbook other programs work on too: what it held when it was read,
// the lock files spreadsheet programs keep beside it, this program's own
// lock, and one save at a time across processes.
#include "model/FichiersPartages.h"
#include "UiScriptee.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <pwd.h>
#include <unistd.h>
#include <utime.h>

namespace {

void ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
}

QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A process of this machine that has ended: its number names no process.
qint64 processusTermine()
{
    const pid_t p = ::fork();
    if (p == 0)
        ::_exit(0);
    ::waitpid(p, nullptr, 0);
    return p;
}

// The login of the user running the tests.
QString login()
{
    const struct passwd* pw = ::getpwuid(::getuid());
    return QString::fromLocal8Bit(pw ? pw->pw_name : "");
}

// A lock line of another window of this program.
QByteArray ligneZorNx(const QString& login, const QString& machine, const QString& date, qint64 pid)
{
    return QStringLiteral("Paul (ZOR NX),%1,%2,%3,zornx:%4;").arg(login, machine, date).arg(pid).toUtf8();
}

// Sets a file's time of change (seconds since the epoch).
void dateFichier(const QString& chemin, time_t t)
{
    const struct utimbuf u{t, t};
    ::utime(QFile::encodeName(chemin).constData(), &u);
}

}

// Changed is what holds other bytes: a file touched is the same; one
// rewritten with its size and time kept, or another file put in its place,
// or a file removed, is not.
TEST(Empreinte, ChangeSelonLesOctets)
{
    QTemporaryDir d;
    const QString f = d.filePath("annexe.xlsx");
    ecrit(f, "contenu lu par l'étude");
    dateFichier(f, 1700000000);
    const partage::Empreinte lue = partage::Empreinte::De(f);
    ASSERT_TRUE(lue.existe);
    ASSERT_FALSE(lue.somme.isEmpty());

    partage::Empreinte maintenant;
    EXPECT_TRUE(lue.memeContenuQue(f, &maintenant));
    dateFichier(f, 1700000100);
    EXPECT_TRUE(lue.memeContenuQue(f)) << "touched, not changed";

    ecrit(f, "contenu LU par l'étude");
    dateFichier(f, 1700000000);
    EXPECT_FALSE(lue.memeContenuQue(f, &maintenant)) << "same size and time, other bytes";
    EXPECT_EQ(maintenant.taille, lue.taille);

    const QString autre = d.filePath("autre.xlsx");
    ecrit(autre, "une autre étude, même nom");
    ASSERT_EQ(::rename(QFile::encodeName(autre).constData(), QFile::encodeName(f).constData()), 0);
    EXPECT_FALSE(lue.memeContenuQue(f));

    QFile::remove(f);
    EXPECT_FALSE(lue.memeContenuQue(f, &maintenant));
    EXPECT_FALSE(maintenant.existe);
    EXPECT_TRUE(partage::Empreinte::De(f).memeContenuQue(f)) << "absent then, absent now";

    // A pipe under the annex's name is never opened for reading (which
    // would wait for a writer).
    ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0600), 0);
    EXPECT_FALSE(lue.memeContenuQue(f));
}

// The locks other programs keep beside a workbook, said with who, where and
// since when; this process's own lock is none of them.
TEST(Verrous, LibreOfficeExcelEtAutreFenetre)
{
    QTemporaryDir d;
    const QString annexe = d.filePath("CMD-TILLEULS_C6.xlsx");
    ecrit(annexe, "x");
    EXPECT_TRUE(partage::Verrous(annexe).empty());
    EXPECT_EQ(partage::FichierVerrou(annexe), d.filePath(".~lock.CMD-TILLEULS_C6.xlsx#"));

    // LibreOffice on another machine: its name, login, machine, time and
    // profile, a comma in the name escaped.
    ecrit(d.filePath(".~lock.CMD-TILLEULS_C6.xlsx#"),
          "Dupont\\, Jean,jdupont,pc-jean,13.12.2026 15:20,file:///home/jdupont/.config/libreoffice/4;");
    // Excel: the login's length, the login, then the same in UTF-16 from
    // the 55th byte.
    QByteArray excel(165, ' ');
    excel[0] = 5;
    excel.replace(1, 5, "marie");
    const QString nom = QStringLiteral("Marie Hélène");
    excel[54] = char(nom.size());
    excel[55] = 0;
    excel.replace(56, 2 * nom.size(), QByteArray(reinterpret_cast<const char*>(nom.utf16()), 2 * nom.size()));
    ecrit(d.filePath("~$CMD-TILLEULS_C6.xlsx"), excel);
    dateFichier(d.filePath("~$CMD-TILLEULS_C6.xlsx"), QDateTime(QDate(2026, 12, 13), QTime(9, 5)).toSecsSinceEpoch());

    const std::vector<partage::Verrou> v = partage::Verrous(annexe);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].programme, partage::Verrou::Programme::LibreOffice);
    EXPECT_EQ(v[0].description(), "ouvert dans LibreOffice par Dupont, Jean (machine pc-jean) depuis le 13/12/2026 à 15:20");
    EXPECT_FALSE(v[0].perime) << "another machine's: cannot be told stale";
    EXPECT_EQ(v[1].programme, partage::Verrou::Programme::Excel);
    EXPECT_EQ(v[1].description(), "ouvert dans Excel par Marie Hélène depuis le 13/12/2026 à 09:05");
    EXPECT_EQ(partage::VerrousEnCours(annexe),
              "Le fichier « " + annexe + " » est ouvert dans LibreOffice par Dupont, Jean (machine pc-jean) depuis le "
              "13/12/2026 à 15:20.\r\nLe fichier « " + annexe + " » est ouvert dans Excel par Marie Hélène depuis le "
              "13/12/2026 à 09:05.");

    // Another window of this program on this machine (a process running this
    // program file), running or stopped.
    QFile::remove(d.filePath("~$CMD-TILLEULS_C6.xlsx"));
    const pid_t vivant = ::fork();
    if (vivant == 0) {
        ::pause();
        ::_exit(0);
    }
    for (const auto& [pid, perime] : {std::pair{qint64(vivant), false}, std::pair{processusTermine(), true}}) {
        SCOPED_TRACE(perime);
        // Made after the process started, as its lock is.
        const QDateTime depuis = QDateTime::currentDateTime();
        ecrit(d.filePath(".~lock.CMD-TILLEULS_C6.xlsx#"),
              ligneZorNx(login(), QSysInfo::machineHostName(), depuis.toString("dd.MM.yyyy HH:mm"), pid));
        const std::vector<partage::Verrou> z = partage::Verrous(annexe);
        ASSERT_EQ(z.size(), 1u);
        EXPECT_EQ(z[0].programme, partage::Verrou::Programme::ZorNx);
        EXPECT_EQ(z[0].perime, perime);
        EXPECT_EQ(partage::VerrousEnCours(annexe).isEmpty(), perime);
        if (!perime)
            EXPECT_EQ(z[0].description(), QStringLiteral("ouvert dans une autre fenêtre de ZOR NX par Paul (machine %1) "
                                                         "depuis le %2")
                                              .arg(QSysInfo::machineHostName(), depuis.toString("dd/MM/yyyy 'à' HH:mm")));
    }
    ::kill(vivant, SIGKILL);
    ::waitpid(vivant, nullptr, 0);
}

// LibreOffice's lock naming this machine while LibreOffice runs here (a
// process of that name): in use, never replaced by the program's own.
TEST(Verrous, LibreOfficeDeCetteMachineEnCours)
{
    QTemporaryDir d;
    const QString annexe = d.filePath("annexe.xlsx");
    ecrit(annexe, "x");
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t libreoffice = ::fork();
    if (libreoffice == 0) {
        ::prctl(PR_SET_NAME, "soffice.bin");
        (void)!::write(tube[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(tube[0], &c, 1), 1);
    const QByteArray ligne = QStringLiteral(",jdupont,%1,13.12.2026 15:20,file:///home/jdupont/.config/libreoffice/4;")
                                 .arg(QSysInfo::machineHostName())
                                 .toUtf8();
    ecrit(partage::FichierVerrou(annexe), ligne);
    const std::vector<partage::Verrou> v = partage::Verrous(annexe);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_FALSE(v[0].perime);
    EXPECT_FALSE(partage::VerrousEnCours(annexe).isEmpty());
    {
        partage::VerrouPropre propre(annexe);
        EXPECT_FALSE(propre.tenu());
    }
    EXPECT_EQ(lit(partage::FichierVerrou(annexe)), ligne);
    ::kill(libreoffice, SIGKILL);
    ::waitpid(libreoffice, nullptr, 0);
    ::close(tube[0]);
    ::close(tube[1]);
}

// This process's lock: in LibreOffice's form, made when the name is free or
// holds a stale lock, never over a live one, removed when the study goes
// (unless someone else's lock took its place).
TEST(VerrouPropre, PrisRemplaceLePerimeLaisseLeVivant)
{
    QTemporaryDir d;
    const QString annexe = d.filePath("annexe.xlsx");
    const QString fichier = partage::FichierVerrou(annexe);
    ecrit(annexe, "x");
    {
        partage::VerrouPropre v(annexe);
        ASSERT_TRUE(v.tenu());
        const QString ligne = QString::fromUtf8(lit(fichier));
        EXPECT_TRUE(ligne.contains(QStringLiteral(",%1,").arg(QSysInfo::machineHostName()))) << ligne.toStdString();
        EXPECT_TRUE(ligne.endsWith(QStringLiteral(",zornx:%1;").arg(::getpid()))) << ligne.toStdString();
        EXPECT_TRUE(partage::Verrous(annexe).empty()) << "its own lock is not another program's";
    }
    EXPECT_FALSE(QFile::exists(fichier));

    // Stale: left by a window of the program that stopped.
    const QByteArray perime =
        ligneZorNx(login(), QSysInfo::machineHostName(), QStringLiteral("01.12.2026 08:00"), processusTermine());
    ecrit(fichier, perime);
    {
        partage::VerrouPropre v(annexe);
        EXPECT_TRUE(v.tenu());
        EXPECT_TRUE(lit(fichier).endsWith(QStringLiteral("zornx:%1;").arg(::getpid()).toUtf8()));
    }
    EXPECT_FALSE(QFile::exists(fichier));

    // Live: LibreOffice on another machine keeps its lock.
    const QByteArray vivant = ",jdupont,pc-jean,13.12.2026 15:20,file:///home/jdupont/.config/libreoffice/4;";
    ecrit(fichier, vivant);
    {
        partage::VerrouPropre v(annexe);
        EXPECT_FALSE(v.tenu());
    }
    EXPECT_EQ(lit(fichier), vivant);

    // Taken, then replaced by another program's: that one stays.
    QFile::remove(fichier);
    {
        partage::VerrouPropre v(annexe);
        ASSERT_TRUE(v.tenu());
        ecrit(fichier, vivant);
    }
    EXPECT_EQ(lit(fichier), vivant);
}

// One save at a time in a folder: while another process saves there, a save
// waits, then sees what the other wrote.
TEST(AttenteEnregistrement, AttendLAutreProcessusPuisVoitSonFichier)
{
    QTemporaryDir d;
    const QString annexe = d.filePath("annexe.xlsx");
    ecrit(annexe, "avant");
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t autre = ::fork();
    if (autre == 0) {
        // The other window: holds the folder, writes its annex slowly.
        const int fd = ::open(QFile::encodeName(d.path()).constData(), O_RDONLY | O_DIRECTORY);
        ::flock(fd, LOCK_EX);
        (void)!::write(tube[1], "x", 1);
        ::usleep(300000);
        const int f = ::open(QFile::encodeName(annexe).constData(), O_WRONLY | O_TRUNC);
        const char* texte = "écrit par l'autre fenêtre";
        (void)!::write(f, texte, strlen(texte));
        ::close(f);
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(tube[0], &c, 1), 1);
    {
        partage::AttenteEnregistrement attente(annexe);
        EXPECT_TRUE(attente.aAttendu());
        EXPECT_EQ(lit(annexe), QByteArray("écrit par l'autre fenêtre"));
    }
    ::waitpid(autre, nullptr, 0);
    ::close(tube[0]);
    ::close(tube[1]);

    // With none other: no wait; released, another process takes the folder.
    partage::AttenteEnregistrement seule(annexe);
    EXPECT_FALSE(seule.aAttendu());
    partage::FinEcriture();
    const int fd = ::open(QFile::encodeName(d.path()).constData(), O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "released before the end of the save's message";
    ::close(fd);
}

// What is not an ordinary file has no digest: never a word in its place,
// and never "the same" as the file the study read.
TEST(Empreinte, SansSommeHorsDUnFichierOrdinaire)
{
    QTemporaryDir d;
    const QString f = d.filePath("annexe.xlsx");
    ecrit(f, "contenu");
    const partage::Empreinte lue = partage::Empreinte::De(f);
    EXPECT_TRUE(lue.ordinaire);
    EXPECT_EQ(lue.somme.size(), 32);
    ASSERT_TRUE(QFile::remove(f));
    ASSERT_TRUE(QDir(d.path()).mkdir("annexe.xlsx"));
    partage::Empreinte maintenant;
    EXPECT_FALSE(lue.memeContenuQue(f, &maintenant));
    EXPECT_TRUE(maintenant.existe);
    EXPECT_FALSE(maintenant.ordinaire);
    EXPECT_TRUE(maintenant.somme.isEmpty()) << maintenant.somme.constData();
    // Two such things are not "the same content" either.
    EXPECT_FALSE(maintenant.memeContenuQue(f));
}

// A lock file that holds nothing, or that this user cannot read (a
// colleague's, mode 600): told with its owner, never taken over.
TEST(Verrous, VideOuIllisibleDit)
{
    QTemporaryDir d;
    ASSERT_EQ(::chmod(QFile::encodeName(d.path()).constData(), 0777), 0);
    const QString annexe = d.filePath("annexe.xlsx");
    ecrit(annexe, "x");
    const QString fichier = partage::FichierVerrou(annexe);
    ecrit(fichier, "");
    std::vector<partage::Verrou> v = partage::Verrous(annexe);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0].illisible);
    EXPECT_FALSE(v[0].perime);
    EXPECT_TRUE(partage::VerrousEnCours(annexe).contains("ne peut pas être lu ou est vide"))
        << partage::VerrousEnCours(annexe).toStdString();
    {
        partage::VerrouPropre propre(annexe);
        EXPECT_FALSE(propre.tenu());
    }
    EXPECT_TRUE(QFile::exists(fichier));

    // A colleague's LibreOffice lock at mode 600, seen by another user.
    ecrit(fichier, "Jean Dupont,jdupont,pc-jean,13.12.2026 15:20,file:///home/jdupont;");
    ASSERT_EQ(::chmod(QFile::encodeName(fichier).constData(), 0600), 0);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t autre = ::fork();
    if (autre == 0) {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const QByteArray dit = partage::VerrousEnCours(annexe).toUtf8();
        partage::VerrouPropre propre(annexe);
        (void)!::write(tube[1], dit.constData(), size_t(dit.size()));
        ::_exit(propre.tenu() ? 1 : 0);
    }
    ::close(tube[1]);
    QByteArray dit;
    char tampon[512];
    for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;)
        dit.append(tampon, n);
    ::close(tube[0]);
    int statut = -1;
    ::waitpid(autre, &statut, 0);
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 0) << "the colleague's lock taken over";
    EXPECT_TRUE(QString::fromUtf8(dit).contains("ouvert dans un autre programme par root")) << dit.constData();
    EXPECT_EQ(lit(fichier), QByteArray("Jean Dupont,jdupont,pc-jean,13.12.2026 15:20,file:///home/jdupont;"));
}

// Stale only when certainly this machine's, this user's and gone: a lock of
// another machine naming this process's number, a live window whose program
// file has another name, another user's lock of a process gone are kept; a
// lock whose process number was taken again since (a process started after
// it) is stale.
TEST(Verrous, PerimeSeulementSiCertain)
{
    QTemporaryDir d;
    const QString annexe = d.filePath("annexe.xlsx");
    ecrit(annexe, "x");
    const QString fichier = partage::FichierVerrou(annexe);
    const QString ici = QSysInfo::machineHostName();
    const QString maintenant = QDateTime::currentDateTime().toString("dd.MM.yyyy HH:mm");
    // Another program file than this one, run under another name.
    const pid_t zornx = ::fork();
    if (zornx == 0) {
        ::execl("/bin/sleep", "ZORNX", "30", static_cast<char*>(nullptr));
        ::_exit(1);
    }
    struct Cas {
        const char* quoi;
        QByteArray ligne;
        bool perime;
        bool autreProprietaire = false;  // a share mounted for another owner
    };
    const Cas cas[] = {
        {"another machine, this process's number", ligneZorNx(login(), "pc-paul", maintenant, ::getpid()), false},
        {"a live window run as ZORNX", ligneZorNx(login(), ici, maintenant, zornx), false},
        {"another user's, process gone", ligneZorNx("paul", ici, maintenant, processusTermine()), false},
        {"this user's, process gone", ligneZorNx(login(), ici, maintenant, processusTermine()), true},
        {"this user's, number taken again since", ligneZorNx(login(), ici, "01.01.2020 08:00", zornx), true},
        {"this user's, process gone, the file another's",
         ligneZorNx(login(), ici, maintenant, processusTermine()), true, true},
        {"LibreOffice of another user of this machine",
         QStringLiteral(",paul,%1,%2,file:///home/paul;").arg(ici, maintenant).toUtf8(), false},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.quoi);
        ecrit(fichier, k.ligne);
        if (k.autreProprietaire && ::chown(QFile::encodeName(fichier).constData(), ::getuid() + 1, ::getgid() + 1) != 0) {
            QFile::remove(fichier);  // only a privileged user gives a file away
            continue;
        }
        const std::vector<partage::Verrou> v = partage::Verrous(annexe);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].perime, k.perime);
        {
            partage::VerrouPropre propre(annexe);
            EXPECT_EQ(propre.tenu(), k.perime);
        }
        if (!k.perime)
            EXPECT_EQ(lit(fichier), k.ligne);
        QFile::remove(fichier);
    }
    ::kill(zornx, SIGKILL);
    ::waitpid(zornx, nullptr, 0);
}

// Where the disk refuses the system's lock, saves still go one at a time:
// through a lock file made with exclusive creation, waited for, removed
// after; one left by a save of this user that stopped is taken over; one
// held too long by another is told, and the user chooses.
TEST(AttenteEnregistrement, SansFlockParUnFichierDeVerrou)
{
    AvecUiScriptee ui;
    partage::essais::flockRefuse(true);
    QTemporaryDir d;
    const QString annexe = d.filePath("annexe.xlsx");
    const QString verrou = partage::FichierVerrouEnregistrement(annexe);
    ecrit(annexe, "avant");
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t autre = ::fork();
    if (autre == 0) {
        partage::AttenteEnregistrement attente(annexe);
        (void)!::write(tube[1], "x", 1);
        ::usleep(300000);
        const int f = ::open(QFile::encodeName(annexe).constData(), O_WRONLY | O_TRUNC);
        (void)!::write(f, "autre", 5);
        ::close(f);
        attente.libere();
        ::_exit(QFile::exists(verrou) ? 1 : 0);
    }
    char c;
    ASSERT_EQ(::read(tube[0], &c, 1), 1);
    EXPECT_TRUE(QFile::exists(verrou));
    {
        partage::AttenteEnregistrement attente(annexe);
        EXPECT_TRUE(attente.aAttendu());
        EXPECT_FALSE(attente.abandonne());
        EXPECT_EQ(lit(annexe), QByteArray("autre"));
        EXPECT_TRUE(QFile::exists(verrou)) << "this save holds it now";
    }
    EXPECT_FALSE(QFile::exists(verrou));
    int statut = -1;
    ::waitpid(autre, &statut, 0);
    EXPECT_EQ(statut, 0);

    // Left by a save of this user and this machine that stopped: taken.
    const QString ici = QSysInfo::machineHostName();
    const QString maintenant = QDateTime::currentDateTime().toString("dd.MM.yyyy HH:mm");
    ecrit(verrou, ligneZorNx(login(), ici, maintenant, processusTermine()));
    {
        partage::AttenteEnregistrement attente(annexe);
        EXPECT_FALSE(attente.aAttendu());
        EXPECT_TRUE(lit(verrou).endsWith(QStringLiteral("zornx:%1;").arg(::getpid()).toUtf8()));
    }
    // Another machine's, held on: told after the wait; Annuler gives up.
    const QByteArray autreMachine = ligneZorNx("paul", "pc-paul", maintenant, 4242);
    ecrit(verrou, autreMachine);
    partage::essais::attenteVerrouFichier(200);
    for (const bool continuer : {false, true}) {
        ui->confirmations.clear();
        ui->reponsesConfirmation = {continuer};
        partage::AttenteEnregistrement attente(annexe);
        EXPECT_EQ(attente.abandonne(), !continuer);
        ASSERT_EQ(ui->confirmations.size(), 1u);
        EXPECT_TRUE(ui->confirmations[0].startsWith("Un autre enregistrement est en cours dans le dossier"))
            << ui->confirmations[0].toStdString();
        EXPECT_TRUE(ui->confirmations[0].contains("pc-paul"));
    }
    EXPECT_EQ(lit(verrou), autreMachine) << "another's lock file is never removed";
    partage::essais::attenteVerrouFichier(120000);
    partage::essais::flockRefuse(false);
}
