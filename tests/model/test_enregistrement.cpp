// Saving a file in one step: a write that does not reach the disk leaves the
// earlier file whole and says which file and why; temporaries of killed saves
// are cleared by the next save of the same file, and only those.
#include "CommeUtilisateur.h"
#include "DisquePlein.h"
#include "model/Enregistrement.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void ecritBrut(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

QStringList fichiers(const QString& dossier)
{
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

}

TEST(Enregistrement, DisquePleinGardeLeFichierPrecedentEtLeDit)
{
    QTemporaryDir d;
    const QString cible = d.filePath(QStringLiteral("étude.resultats.pdf"));
    const QByteArray ancien(2437, 'a');
    ecritBrut(cible, ancien);
    const QByteArray nouveau(300000, 'b');  // beyond the buffer and the limit
    struct Cas {
        const char* quoi;
        qint64 limite;
    } cas[] = {{"rien n'entre", 0}, {"une partie entre", 100000}};
    for (const Cas& c : cas) {
        QString message;
        {
            essai::DisquePlein plein(rlim_t(c.limite));
            EXPECT_FALSE(enregistrement::EcritFichier(cible, nouveau, &message)) << c.quoi;
        }
        EXPECT_EQ(lit(cible), ancien) << c.quoi;
        EXPECT_EQ(fichiers(d.path()), QStringList{QStringLiteral("étude.resultats.pdf")}) << c.quoi;
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(cible))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("disque plein"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("Le fichier précédent est conservé."))) << message.toStdString();
    }

    // Without an earlier file there is nothing kept to speak of.
    const QString neuf = d.filePath(QStringLiteral("neuf.pdf"));
    QString message;
    {
        essai::DisquePlein plein(1000);
        EXPECT_FALSE(enregistrement::EcritFichier(neuf, nouveau, &message));
    }
    EXPECT_FALSE(QFile::exists(neuf));
    EXPECT_TRUE(message.contains(QStringLiteral("disque plein"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("précédent"))) << message.toStdString();

    // Room enough: the new content, with the earlier file's permissions.
    QFile::setPermissions(cible, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(enregistrement::EcritFichier(cible, nouveau, &message)) << message.toStdString();
    EXPECT_EQ(lit(cible), nouveau);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(cible).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Saved through a link, the file linked to is replaced and the link kept.
    const QString lien = d.filePath(QStringLiteral("lien.pdf"));
    ASSERT_TRUE(QFile::link(cible, lien));
    ASSERT_TRUE(enregistrement::EcritFichier(lien, "par le lien", &message)) << message.toStdString();
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
    EXPECT_EQ(lit(cible), "par le lien");
}

// The save run in a child process, as an ordinary user when this one is root
// (root writes anywhere); its message comes back through a pipe.
QString enregistreCommeUtilisateur(const QString& cible, const QByteArray& octets)
{
    int tube[2];
    if (::pipe(tube) != 0)
        return QStringLiteral("<pipe>");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tube[0]);
        if (::geteuid() == 0 && (::setgid(essai::kUtilisateurOrdinaire) != 0 || ::setuid(essai::kUtilisateurOrdinaire) != 0))
            ::_exit(2);
        QString message;
        const bool ok = enregistrement::EcritFichier(cible, octets, &message);
        const QByteArray m = message.toUtf8();
        if (::write(tube[1], m.constData(), size_t(m.size())) < 0)
            ::_exit(3);
        ::_exit(ok ? 0 : 1);
    }
    ::close(tube[1]);
    QByteArray lu;
    char bloc[512];
    ssize_t n;
    while ((n = ::read(tube[0], bloc, sizeof bloc)) > 0)
        lu.append(bloc, n);
    ::close(tube[0]);
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 1 ? QString::fromUtf8(lu) : QStringLiteral("<réussi>");
}

TEST(Enregistrement, DossierEnLectureSeuleEtDossierAbsent)
{
    ZOR_SAUTE_SANS_UTILISATEUR_ORDINAIRE();
    QTemporaryDir d;
    const QString cible = d.filePath(QStringLiteral("annexe.xlsx"));
    ecritBrut(cible, "ancien");
    QFile::setPermissions(cible, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString message = enregistreCommeUtilisateur(cible, "nouveau");
    QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(lit(cible), "ancien");
    EXPECT_EQ(message, QStringLiteral("Le fichier « %1 » n'a pas pu être enregistré : accès refusé. "
                                      "Le fichier précédent est conservé.")
                           .arg(QDir::toNativeSeparators(cible)));
    EXPECT_EQ(fichiers(d.path()), QStringList{QStringLiteral("annexe.xlsx")});

    // A file made read-only in a folder that is not.
    QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                        QFile::WriteOther | QFile::ExeOther);
    QFile::setPermissions(cible, QFile::ReadOwner | QFile::ReadOther);
    EXPECT_EQ(enregistreCommeUtilisateur(cible, "nouveau"),
              QStringLiteral("Le fichier « %1 » n'a pas pu être enregistré : accès refusé. "
                             "Le fichier précédent est conservé.")
                  .arg(QDir::toNativeSeparators(cible)));
    EXPECT_EQ(lit(cible), "ancien");
    EXPECT_EQ(fichiers(d.path()), QStringList{QStringLiteral("annexe.xlsx")});
    QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QString absent;
    EXPECT_FALSE(enregistrement::EcritFichier(d.filePath(QStringLiteral("absent/x.pdf")), "x", &absent));
    EXPECT_TRUE(absent.contains(QStringLiteral("dossier introuvable"))) << absent.toStdString();
}

TEST(Enregistrement, TemporairesAbandonnesDuMemeFichierSeulement)
{
    QTemporaryDir d;
    const QString cible = d.filePath(QStringLiteral("Ligne 4.xlsx"));
    const QStringList abandonnes = {QStringLiteral(".Ligne 4.xlsx.0badc0de.tmp"),
                                    QStringLiteral(".Ligne 4.xlsx.12345678.tmp.Ab12Cd")};
    const QStringList autres = {
        QStringLiteral(".Ligne 4.xlsx.notes"),           // not a temporary's name
        QStringLiteral(".Ligne 4.xlsx.1234567.tmp"),     // seven digits
        QStringLiteral(".Ligne 4.xlsx.bis.0badc0de.tmp"),  // another file's
        QStringLiteral(".Ligne 4.xlsx.0badc0de.tmp.etc.txt"),
        QStringLiteral(".Ligne 5.xlsx.0badc0de.tmp"),
        QStringLiteral("Ligne 4.xlsx.0badc0de.tmp"),     // not hidden
    };
    for (const QString& n : abandonnes + autres)
        ecritBrut(d.filePath(n), "reste");

    // A save of the same file still running keeps its temporary.
    enregistrement::FichierAtomique enCours(cible);
    ASSERT_TRUE(enCours.ouvre());
    ASSERT_TRUE(enregistrement::EstTemporaireDe(QFileInfo(enCours.temporaire()).fileName(), cible));

    QString message;
    ASSERT_TRUE(enregistrement::EcritFichier(cible, "classeur", &message)) << message.toStdString();
    QStringList attendus = autres;
    attendus << QStringLiteral("Ligne 4.xlsx") << QFileInfo(enCours.temporaire()).fileName();
    attendus.sort();
    QStringList restes = fichiers(d.path());
    restes.sort();
    EXPECT_EQ(restes, attendus);
    EXPECT_TRUE(enCours.ecrit("second") && enCours.valide());
    EXPECT_EQ(lit(cible), "second");
}

TEST(Enregistrement, NomsLongsCoupesEntreDeuxCaracteres)
{
    // Legal names of 201 to 255 bytes whose 200th byte falls inside a
    // character, or not: each is saved, replaced, and leaves no temporary.
    const QString a199 = QString(199, QLatin1Char('a'));
    const QStringList noms = {
        a199 + QStringLiteral("équipe.xlsx"),                       // 2-byte character on bytes 200-201
        QString(198, QLatin1Char('a')) + QStringLiteral("€uro.xlsx"),  // 3-byte character on bytes 199-201
        a199 + QStringLiteral("😀.xlsx"),                           // 4-byte character on bytes 200-203
        QString(200, QLatin1Char('b')) + QStringLiteral("é.xlsx"),   // cut just before a character
        QStringLiteral("a") + QString(125, QChar(0xE9)) + QStringLiteral(".xls"),  // 255 bytes
    };
    for (const QString& nom : noms) {
        QTemporaryDir d;
        const QString cible = d.filePath(nom);
        ASSERT_LE(QFile::encodeName(nom).size(), 255) << nom.toStdString();
        for (const QByteArray& contenu : {QByteArray("premier"), QByteArray("second")}) {
            QString message;
            EXPECT_TRUE(enregistrement::EcritFichier(cible, contenu, &message))
                << nom.toStdString() << " : " << message.toStdString();
            EXPECT_EQ(lit(cible), contenu) << nom.toStdString();
            EXPECT_EQ(fichiers(d.path()), QStringList{nom}) << nom.toStdString();
        }
        // A save killed midway: its temporary is one of this file's, and the
        // next save clears it.
        enregistrement::FichierAtomique tue(cible);
        ASSERT_TRUE(tue.ouvre());
        const QString temporaire = tue.temporaire();
        EXPECT_TRUE(enregistrement::EstTemporaireDe(QFileInfo(temporaire).fileName(), cible)) << nom.toStdString();
        ASSERT_TRUE(QFile::copy(temporaire, temporaire + QStringLiteral(".copie")));
        tue.abandonne();
        ASSERT_TRUE(QFile::rename(temporaire + QStringLiteral(".copie"), temporaire));
        EXPECT_EQ(enregistrement::SupprimeTemporairesAbandonnes(cible), 1) << nom.toStdString();
        EXPECT_EQ(fichiers(d.path()), QStringList{nom}) << nom.toStdString();
    }

    // A temporary earlier versions left, its name cut at the 200th byte
    // inside a character: cleared by the next save.
    QTemporaryDir d;
    const QString nom = a199 + QStringLiteral("équipe.xlsx");
    const QByteArray ancien = QFile::encodeName(d.path()) + "/." + QFile::encodeName(nom).left(200) + ".0badc0de.tmp";
    const int fd = ::open(ancien.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "export entier", 13), 13);
    ::close(fd);
    ASSERT_TRUE(enregistrement::EcritFichier(d.filePath(nom), "classeur"));
    EXPECT_NE(::access(ancien.constData(), F_OK), 0);
    EXPECT_EQ(fichiers(d.path()), QStringList{nom});
}

TEST(Enregistrement, UnNomConstruitNEstJamaisEcritAuTraversDUnLien)
{
    // A received study folder beside another folder of the user's, holding
    // links under names the program builds, wherever they lead.
    QTemporaryDir racine;
    const QString etude = racine.filePath(QStringLiteral("etude"));
    const QString autre = racine.filePath(QStringLiteral("autre"));
    ASSERT_TRUE(QDir().mkpath(etude + QStringLiteral("/sous")) && QDir().mkpath(autre));
    ecritBrut(autre + QStringLiteral("/Budget 2024.xlsx"), "budget");
    ecritBrut(etude + QStringLiteral("/etude.xlsx"), "etude");
    ecritBrut(etude + QStringLiteral("/FicheAppui_T01.xlsx"), "fiche T01");
    ecritBrut(etude + QStringLiteral("/simple.xlsx"), "simple");
    struct Cas {
        const char* nom;
        const char* cible;   // where the link leads; nullptr for no link
        QString vu;          // the target the message names
    };
    const QString e = QFileInfo(etude).canonicalFilePath(), a = QFileInfo(autre).canonicalFilePath();
    const Cas cas[] = {
        {"FicheAppui_T02.xlsx", "etude.xlsx", e + "/etude.xlsx"},                 // the study itself
        {"FicheAppui_T03.xlsx", "FicheAppui_T01.xlsx", e + "/FicheAppui_T01.xlsx"}, // another pole's sheet
        {"MIRALD_T02.xlsx", "../autre/Budget 2024.xlsx", a + "/Budget 2024.xlsx"},
        {"MIRALD_T03.xlsx", "../autre/absent.xlsx", a + "/absent.xlsx"},          // a link to nothing
        {"absolu.xlsx", "@autre/Budget 2024.xlsx", a + "/Budget 2024.xlsx"},
        {"sous_lien.xlsx", "sous/neuf.xlsx", e + "/sous/neuf.xlsx"},
        {"simple.xlsx", nullptr, {}},
        {"absent.xlsx", nullptr, {}},
    };
    for (const Cas& c : cas)
        if (c.cible) {
            QString cible = QString::fromUtf8(c.cible);
            if (cible.startsWith(QLatin1Char('@')))
                cible = racine.filePath(cible.mid(1));
            ASSERT_TRUE(QFile::link(cible, etude + QLatin1Char('/') + QString::fromUtf8(c.nom))) << c.nom;
        }
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = etude + QLatin1Char('/') + QString::fromUtf8(c.nom);
        const QString attendu = c.cible ? QStringLiteral("Le fichier « ") + chemin + QStringLiteral(" » est un lien vers « ") +
                                              c.vu + QStringLiteral(" » : il n'est pas remplacé.")
                                        : QString();
        EXPECT_EQ(enregistrement::LienRefuse(chemin), attendu);
        EXPECT_EQ(enregistrement::LienSurLeChemin(chemin, etude), attendu);
        // The save of a built name refuses it the same way, the link kept.
        QString message;
        EXPECT_EQ(enregistrement::EcritFichier(chemin, "nouveau", &message, enregistrement::Liens::Refuses), !c.cible);
        EXPECT_EQ(message, attendu);
        EXPECT_EQ(QFileInfo(chemin).isSymLink(), c.cible != nullptr);
    }
    EXPECT_EQ(lit(etude + QStringLiteral("/etude.xlsx")), "etude");
    EXPECT_EQ(lit(etude + QStringLiteral("/FicheAppui_T01.xlsx")), "fiche T01");
    EXPECT_EQ(lit(autre + QStringLiteral("/Budget 2024.xlsx")), "budget");
    EXPECT_FALSE(QFileInfo::exists(autre + QStringLiteral("/absent.xlsx")));
    EXPECT_FALSE(QFileInfo::exists(etude + QStringLiteral("/sous/neuf.xlsx")));
    EXPECT_EQ(lit(etude + QStringLiteral("/simple.xlsx")), "nouveau");
    EXPECT_EQ(lit(etude + QStringLiteral("/absent.xlsx")), "nouveau");

    // A folder on the way that is a link is named; the folder given as the
    // base (the user's) may be one.
    const QString photos = etude + QStringLiteral("/ETUDE_Photos");
    ASSERT_TRUE(QFile::link(autre, photos));
    EXPECT_EQ(enregistrement::LienSurLeChemin(photos + QStringLiteral("/P1_1.jpg"), etude),
              QStringLiteral("Le dossier « ") + photos + QStringLiteral(" » est un lien vers « ") + a +
                  QStringLiteral(" » : rien n'y est écrit ni supprimé."));
    EXPECT_EQ(enregistrement::LienSurLeChemin(photos, etude), enregistrement::LienSurLeChemin(photos + "/x", etude));
    // The save of a file of such a folder refuses it in the step that opens it.
    QString message;
    EXPECT_FALSE(enregistrement::EcritFichier(photos + QStringLiteral("/P1_1.jpg"), "photo", &message,
                                              enregistrement::Liens::RefusesAvecDossier));
    EXPECT_EQ(message, enregistrement::LienSurLeChemin(photos, etude));
    EXPECT_FALSE(QFileInfo::exists(autre + QStringLiteral("/P1_1.jpg")));
    const QString vue = racine.filePath(QStringLiteral("vue"));
    ASSERT_TRUE(QFile::link(etude, vue));
    EXPECT_EQ(enregistrement::LienSurLeChemin(vue + QStringLiteral("/simple.xlsx"), vue), QString());
}

// Another process swaps a name of the study folder, now a file of the
// folder, now a link to a file elsewhere, while the program saves under that
// name again and again: the file elsewhere is never changed (the name looked
// at is the name written).
TEST(Enregistrement, UnLienQuiChangePendantLEnregistrementNeMeneJamaisAilleurs)
{
    QTemporaryDir racine;
    const QString etude = racine.filePath(QStringLiteral("etude"));
    const QString autre = racine.filePath(QStringLiteral("autre"));
    ASSERT_TRUE(QDir().mkpath(etude) && QDir().mkpath(autre));
    const QString dehors = autre + QStringLiteral("/Budget 2024.xlsx");
    ecritBrut(dehors, "budget");
    const QString nom = etude + QStringLiteral("/FicheAppui_T02.xlsx");
    const QByteArray lien = QFile::encodeName(nom);
    const QByteArray provisoire = lien + ".bascule";
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        // Swaps them for ever, each change in one step (rename).
        const QByteArray dehorsOctets = QFile::encodeName(dehors);
        for (unsigned n = 0;; ++n) {
            ::unlink(provisoire.constData());
            bool pret = false;
            if (n % 2 == 0) {
                const int fd = ::open(provisoire.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                pret = fd >= 0 && ::write(fd, "recu", 4) == 4;
                if (fd >= 0)
                    ::close(fd);
            } else {
                pret = ::symlink(dehorsOctets.constData(), provisoire.constData()) == 0;
            }
            if (pret)
                ::rename(provisoire.constData(), lien.constData());
        }
    }

    for (int fois = 0; fois < 1000; ++fois)
        enregistrement::EcritFichier(nom, "fiche T02", nullptr, enregistrement::Liens::Refuses);
    ::kill(enfant, SIGKILL);
    ::waitpid(enfant, nullptr, 0);
    EXPECT_EQ(lit(dehors), "budget");
}
