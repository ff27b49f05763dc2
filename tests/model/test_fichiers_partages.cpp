// A workbook other programs work on too: what it held when it was read,
// the lock files spreadsheet programs keep beside it, this program's own
// lock, and one save at a time across processes.
#include "model/FichiersPartages.h"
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
        ecrit(d.filePath(".~lock.CMD-TILLEULS_C6.xlsx#"),
              QStringLiteral("Paul (ZOR NX),paul,%1,13.12.2026 16:00,zornx:%2;")
                  .arg(QSysInfo::machineHostName())
                  .arg(pid)
                  .toUtf8());
        const std::vector<partage::Verrou> z = partage::Verrous(annexe);
        ASSERT_EQ(z.size(), 1u);
        EXPECT_EQ(z[0].programme, partage::Verrou::Programme::ZorNx);
        EXPECT_EQ(z[0].perime, perime);
        EXPECT_EQ(partage::VerrousEnCours(annexe).isEmpty(), perime);
        if (!perime)
            EXPECT_EQ(z[0].description(), QStringLiteral("ouvert dans une autre fenêtre de ZOR NX par Paul (machine %1) "
                                                         "depuis le 13/12/2026 à 16:00")
                                              .arg(QSysInfo::machineHostName()));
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
    const QByteArray perime = QStringLiteral("Paul (ZOR NX),paul,%1,01.12.2026 08:00,zornx:%2;")
                                  .arg(QSysInfo::machineHostName())
                                  .arg(processusTermine())
                                  .toUtf8();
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
