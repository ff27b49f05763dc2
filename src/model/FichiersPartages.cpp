#include "model/FichiersPartages.h"
#include "model/Enregistrement.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <atomic>
#include <future>
#include <system_error>
#include <memory>
#include <optional>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace partage {

namespace {

// Stat of a file (through a link, as it is read); false when it is not there.
bool etat(const QString& chemin, struct stat& st)
{
    return ::stat(QFile::encodeName(chemin).constData(), &st) == 0;
}

qint64 nanosecondes(const struct stat& st) { return qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec; }

// The BLAKE2b digest of an ordinary file's bytes (as sure as SHA-256, and
// twice as fast here); empty when it cannot be read. Something else (a
// pipe, a device) is never opened for reading, which could wait for ever.
QByteArray sommeDe(const QString& chemin)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    // In large pieces: a workbook of photos is tens of megabytes.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    QCryptographicHash h(QCryptographicHash::Blake2b_256);
    QByteArray tampon(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(fd, tampon.data(), size_t(tampon.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return {};
        }
        if (n == 0)
            break;
        h.addData(QByteArrayView(tampon.constData(), n));
    }
    ::close(fd);
    return h.result();
}

// The whole of a small file (a lock file: a line; a file of /proc), up to
// 64 KiB; empty when unreadable or not an ordinary file.
QByteArray petitFichier(const QString& chemin)
{
    return enregistrement::LitFichierOrdinaire(AT_FDCWD, QFile::encodeName(chemin), 65536);
}

// The fields of a LibreOffice lock line: separated by commas, ended by a
// semicolon, a backslash making the next character plain.
QStringList champs(const QString& ligne)
{
    QStringList r;
    QString c;
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        const QChar x = ligne[i];
        if (x == QLatin1Char('\\') && i + 1 < ligne.size()) {
            c += ligne[++i];
        } else if (x == QLatin1Char(',')) {
            r << c;
            c.clear();
        } else if (x == QLatin1Char(';')) {
            break;
        } else {
            c += x;
        }
    }
    r << c;
    return r;
}

QString echappe(QString s)
{
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char(','), QStringLiteral("\\,"));
    s.replace(QLatin1Char(';'), QStringLiteral("\\;"));
    return s;
}

QString machineLocale() { return QSysInfo::machineHostName(); }

// Whether a program named so (its command name) runs on this machine.
bool programmeEnCours(std::initializer_list<const char*> noms)
{
    const QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        return true;  // cannot tell: not stale
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        pid.toLongLong(&ok);
        if (!ok)
            continue;
        const QByteArray comm = petitFichier(proc.filePath(pid + QStringLiteral("/comm"))).trimmed();
        for (const char* n : noms)
            if (comm == n)
                return true;
    }
    return false;
}

// The login of the user running this program.
QString loginLocal()
{
    const struct passwd* pw = ::getpwuid(::getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
}

// When process pid of this machine started; invalid when /proc does not
// say (hidden, or another system).
QDateTime debutProcessus(qint64 pid)
{
    const QByteArray stat = petitFichier(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype fin = stat.lastIndexOf(')');
    if (fin < 0)
        return {};
    // Fields after the command name: the 20th of them is the start time, in
    // clock ticks after the boot.
    const QList<QByteArray> champs = stat.mid(fin + 2).split(' ');
    bool ok = false;
    const qint64 ticks = champs.value(19).toLongLong(&ok);
    if (!ok)
        return {};
    qint64 boot = 0;
    for (const QByteArray& ligne : petitFichier(QStringLiteral("/proc/stat")).split('\n'))
        if (ligne.startsWith("btime "))
            boot = ligne.mid(6).trimmed().toLongLong();
    const long hz = ::sysconf(_SC_CLK_TCK);
    if (boot <= 0 || hz <= 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(boot + ticks / hz);
}

// Whether process pid of this machine, which made its lock at the time
// depuis, still runs: a process of that number that is there (this user's
// or another's, whatever its program file is named), unless it certainly
// started after the lock was made (its number taken again since).
bool processusEnCours(qint64 pid, const QDateTime& depuis)
{
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    const QDateTime debut = debutProcessus(pid);
    // The lock's time is to the minute; a minute more for the clock's step.
    return !(debut.isValid() && depuis.isValid() && debut > depuis.addSecs(120));
}

QDateTime dateDuFichier(const QString& chemin)
{
    struct stat st {};
    return etat(chemin, st) ? QDateTime::fromMSecsSinceEpoch(nanosecondes(st) / 1000000) : QDateTime();
}

// The owner of a file (its login), empty when unknown.
QString proprietaire(const struct stat& st)
{
    const struct passwd* pw = ::getpwuid(st.st_uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st.st_uid);
}

// A lock file there that cannot be read, or holds nothing: told with its
// owner and its time, never judged stale.
std::optional<Verrou> verrouIllisible(const QString& fichier, Verrou::Programme programme)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(fichier).constData(), &st) != 0)
        return std::nullopt;
    Verrou v;
    v.programme = programme;
    v.fichier = fichier;
    v.illisible = true;
    v.qui = proprietaire(st);
    v.depuis = QDateTime::fromMSecsSinceEpoch(nanosecondes(st) / 1000000);
    return v;
}

// A LibreOffice lock (or one of this program, in the same form).
std::optional<Verrou> verrouLibreOffice(const QString& fichier)
{
    const QByteArray octets = petitFichier(fichier);
    if (octets.trimmed().isEmpty())
        return verrouIllisible(fichier, Verrou::Programme::LibreOffice);
    const QStringList c = champs(QString::fromUtf8(octets).trimmed());
    Verrou v;
    v.fichier = fichier;
    v.qui = c.value(0).trimmed();
    if (v.qui.isEmpty())
        v.qui = c.value(1).trimmed();
    v.login = c.value(1).trimmed();
    v.machine = c.value(2).trimmed();
    v.depuis = QDateTime::fromString(c.value(3).trimmed(), QStringLiteral("dd.MM.yyyy HH:mm"));
    if (!v.depuis.isValid())
        v.depuis = dateDuFichier(fichier);
    const QString url = c.value(4).trimmed();
    // Judged stale only when certainly this machine's and this user's, by
    // what it says (the machine and the login) and what the machine shows
    // (its process gone): the lock file's owner says nothing of it, a share
    // mounted for another owner giving every file to that one.
    const bool ici = !v.machine.isEmpty() && v.machine == machineLocale() && !v.login.isEmpty() &&
                     v.login == loginLocal();
    if (url.startsWith(QLatin1String("zornx:"))) {
        v.programme = Verrou::Programme::ZorNx;
        v.pid = url.mid(6).toLongLong();
        // " (ZOR NX)" is the program's mark, not the user's name.
        if (v.qui.endsWith(QLatin1String(" (ZOR NX)")))
            v.qui.chop(9);
        v.perime = ici && !processusEnCours(v.pid, v.depuis);
    } else {
        v.programme = Verrou::Programme::LibreOffice;
        v.perime = ici && !programmeEnCours({"soffice.bin", "soffice", "oosplash"});
    }
    return v;
}

// Whether a lock is this very process's: this machine, this user, this pid.
bool notre(const Verrou& v)
{
    return v.programme == Verrou::Programme::ZorNx && !v.illisible && v.pid == ::getpid() &&
           v.machine == machineLocale() && v.login == loginLocal();
}

// Excel's owner file: the user's name, its length in the first byte, then
// (in newer versions) the same name in UTF-16 from the 55th byte.
std::optional<Verrou> verrouExcel(const QString& fichier)
{
    const QByteArray o = petitFichier(fichier);
    if (o.isEmpty())
        return verrouIllisible(fichier, Verrou::Programme::Excel);
    Verrou v;
    v.programme = Verrou::Programme::Excel;
    v.fichier = fichier;
    v.depuis = dateDuFichier(fichier);
    const int n = quint8(o[0]);
    if (o.size() >= 56) {
        const int n16 = quint8(o[54]) | (quint8(o[55]) << 8);
        if (n16 > 0 && n16 <= 100 && o.size() >= 56 + 2 * n16)
            v.qui = QString::fromUtf16(reinterpret_cast<const char16_t*>(o.constData() + 56), n16).trimmed();
    }
    if (v.qui.isEmpty() && n > 0 && n < o.size())
        v.qui = QString::fromLatin1(o.mid(1, n)).trimmed();
    return v;
}

}

Empreinte Empreinte::De(const QString& chemin)
{
    Empreinte e;
    struct stat st {};
    if (!etat(chemin, st))
        return e;
    e.existe = true;
    e.taille = st.st_size;
    e.modifie = nanosecondes(st);
    e.ordinaire = S_ISREG(st.st_mode);
    if (e.ordinaire)
        e.somme = sommeDe(chemin);
    return e;
}

bool Empreinte::memeContenuQue(const QString& chemin, Empreinte* maintenant) const
{
    // The digest is computed whatever the size and time say: a file put in
    // place with its time kept, or changed twice within the clock's step,
    // is told apart by its bytes.
    const Empreinte m = De(chemin);
    if (maintenant)
        *maintenant = m;
    if (m.existe != existe)
        return false;
    // A file that cannot be read now is not known to be the same.
    return !existe || (m.ordinaire == ordinaire && m.taille == taille && !somme.isEmpty() && m.somme == somme);
}

namespace {
// The folder of the private copies, "zornx-classeurs-<pid>-XXXXXX", removed
// when the program ends; those of programs that ended without removing
// theirs (a kill, a crash) go when it is made.
QTemporaryDir& dossierDesCopies()
{
    static QTemporaryDir* d = [] {
        const QString debut = QStringLiteral("zornx-classeurs-");
        const QDir temp = QDir::temp();
        for (const QString& n : temp.entryList({debut + QStringLiteral("*")}, QDir::Dirs | QDir::Hidden)) {
            bool ok = false;
            const qint64 pid = n.mid(debut.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
            struct stat st {};
            if (!ok || pid <= 0 || pid == ::getpid() ||
                ::lstat(QFile::encodeName(temp.filePath(n)).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
                st.st_uid != ::geteuid())
                continue;
            if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                QDir(temp.filePath(n)).removeRecursively();
        }
        static QTemporaryDir dossier(temp.filePath(debut + QString::number(::getpid()) + QStringLiteral("-XXXXXX")));
        return &dossier;
    }();
    return *d;
}
}

CopiePrivee::~CopiePrivee() { QFile::remove(m_chemin); }

Empreinte EmpreinteEtCopie(const QString& chemin, std::shared_ptr<const CopiePrivee>* copie,
                           std::future<QByteArray>* somme)
{
    copie->reset();
    Empreinte e;
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        return Empreinte::De(chemin);
    }
    e.existe = true;
    e.taille = st.st_size;
    e.modifie = nanosecondes(st);
    e.ordinaire = S_ISREG(st.st_mode);
    // Something else than an ordinary file (a pipe) is never read.
    if (!e.ordinaire) {
        ::close(fd);
        return e;
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    static std::atomic<int> numero{0};
    QString nomCopie;
    int sortie = -1;
    if (dossierDesCopies().isValid()) {
        nomCopie = dossierDesCopies().filePath(QStringLiteral("classeur-%1.xlsx").arg(++numero));
        sortie = ::open(QFile::encodeName(nomCopie).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    // With a copy to come and a caller that can wait, the digest is left to
    // another thread, which reads it from the copy (the same bytes).
    const bool differee = somme && sortie >= 0;
    QCryptographicHash h(QCryptographicHash::Blake2b_256);
    constexpr qsizetype kMorceau = 4 << 20;
    QByteArray tampon(kMorceau, Qt::Uninitialized);
    bool lu = true;
    for (;;) {
        const ssize_t n = ::read(fd, tampon.data(), size_t(kMorceau));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            lu = false;
            break;
        }
        if (n == 0)
            break;
        if (!differee || sortie < 0)
            h.addData(QByteArrayView(tampon.constData(), n));
        // A copy that cannot be written (a full disk) is given up; the
        // digest goes on.
        for (ssize_t ecrits = 0; sortie >= 0 && ecrits < n;) {
            const ssize_t k = ::write(sortie, tampon.constData() + ecrits, size_t(n - ecrits));
            if (k < 0 && errno == EINTR)
                continue;
            if (k <= 0) {
                ::close(sortie);
                sortie = -1;
                QFile::remove(nomCopie);
                break;
            }
            ecrits += k;
        }
    }
    ::close(fd);
    if (sortie >= 0) {
        if (::close(sortie) == 0 && lu)
            *copie = std::make_shared<const CopiePrivee>(nomCopie);
        else
            QFile::remove(nomCopie);
    }
    if (differee && *copie) {
        try {
            *somme = std::async(std::launch::async, [c = *copie] { return sommeDe(c->chemin()); });
            return e;
        } catch (const std::system_error&) {
            // No thread to be had: the digest of the copy, here.
            e.somme = sommeDe((*copie)->chemin());
            return e;
        }
    }
    // A copy given up on the way: the digest lacks what was read before.
    if (differee && lu) {
        copie->reset();
        return Empreinte::De(chemin);
    }
    if (lu)
        e.somme = h.result();
    return e;
}

QDateTime Empreinte::date() const { return QDateTime::fromMSecsSinceEpoch(modifie / 1000000); }

QString Verrou::description() const
{
    const QString par = qui.isEmpty() ? QStringLiteral("par un utilisateur inconnu") : QStringLiteral("par ") + qui;
    const QString sur = machine.isEmpty() ? QString() : QStringLiteral(" (machine %1)").arg(machine);
    const QString quand = depuis.isValid() ? depuis.toString(QStringLiteral(" 'depuis le' dd/MM/yyyy 'à' HH:mm")) : QString();
    if (illisible)
        return QStringLiteral("ouvert dans un autre programme ") + par + quand +
               QStringLiteral(" (son fichier de verrou « %1 » ne peut pas être lu ou est vide)")
                   .arg(QFileInfo(fichier).fileName());
    switch (programme) {
    case Programme::LibreOffice:
        return QStringLiteral("ouvert dans LibreOffice ") + par + sur + quand;
    case Programme::Excel:
        return QStringLiteral("ouvert dans Excel ") + par + quand;
    case Programme::ZorNx:
        break;
    }
    return QStringLiteral("ouvert dans une autre fenêtre de ZOR NX ") + par + sur + quand;
}

QString FichierVerrou(const QString& classeur)
{
    const QFileInfo fi(classeur);
    return fi.absolutePath() + QStringLiteral("/.~lock.") + fi.fileName() + QLatin1Char('#');
}

std::vector<Verrou> Verrous(const QString& classeur)
{
    std::vector<Verrou> r;
    if (auto v = verrouLibreOffice(FichierVerrou(classeur)))
        if (!notre(*v))
            r.push_back(*v);
    const QFileInfo fi(classeur);
    if (auto v = verrouExcel(fi.absolutePath() + QStringLiteral("/~$") + fi.fileName()))
        r.push_back(*v);
    return r;
}

QString VerrousEnCours(const QString& classeur)
{
    QStringList lignes;
    for (const Verrou& v : Verrous(classeur))
        if (!v.perime)
            lignes << QStringLiteral("Le fichier « %1 » est %2.")
                          .arg(QDir::toNativeSeparators(classeur), v.description());
    return lignes.join(QStringLiteral("\r\n"));
}

VerrouPropre::VerrouPropre(QString classeur) : m_classeur(std::move(classeur)), m_fichier(FichierVerrou(m_classeur))
{
    const struct passwd* pw = ::getpwuid(::getuid());
    const QString utilisateur = loginLocal();
    QString nom = pw && pw->pw_gecos ? QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed()
                                      : QString();
    if (nom.isEmpty())
        nom = utilisateur;
    m_contenu = QStringLiteral("%1 (ZOR NX),%2,%3,%4,zornx:%5;")
                    .arg(echappe(nom), echappe(utilisateur), echappe(machineLocale()),
                         QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")))
                    .arg(::getpid())
                    .toUtf8();
    const QByteArray nomFichier = QFile::encodeName(m_fichier);
    for (int essai = 0; essai < 2 && !m_tenu; ++essai) {
        const int fd = ::open(nomFichier.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            m_tenu = ::write(fd, m_contenu.constData(), size_t(m_contenu.size())) == m_contenu.size();
            ::close(fd);
            if (!m_tenu)
                ::unlink(nomFichier.constData());
            break;
        }
        if (errno != EEXIST)
            break;
        // A lock there: replaced only when left by a program that stopped
        // (or by this very process), never one that cannot be read.
        const auto v = verrouLibreOffice(m_fichier);
        if (!v || v->illisible || (!v->perime && !notre(*v)))
            break;
        ::unlink(nomFichier.constData());
    }
}

VerrouPropre::~VerrouPropre()
{
    if (m_tenu && petitFichier(m_fichier) == m_contenu)
        ::unlink(QFile::encodeName(m_fichier).constData());
}

namespace {
std::vector<std::unique_ptr<VerrouPropre>>& verrousTenus()
{
    static std::vector<std::unique_ptr<VerrouPropre>> v;
    return v;
}
}

void TientVerrou(const QString& classeur)
{
    if (classeur.isEmpty() || !QFileInfo(classeur).isFile())
        return;
    for (const auto& v : verrousTenus())
        if (Utile::MemeFichier(v->classeur(), classeur))
            return;
    auto v = std::make_unique<VerrouPropre>(classeur);
    if (v->tenu())
        verrousTenus().push_back(std::move(v));
}

void LacheVerrous() { verrousTenus().clear(); }

namespace {
// The saves this process runs now: one within another (a save asked while
// one waits) takes no second lock on the folder it already holds.
int g_enregistrements = 0;
// The one that holds the lock on the folder.
AttenteEnregistrement* g_tenue = nullptr;
}

namespace {
int g_ecritures = 0;
}

EcritureEnCours::EcritureEnCours() { ++g_ecritures; }
EcritureEnCours::~EcritureEnCours() { --g_ecritures; }
int EcrituresEnCours() { return g_ecritures; }

void FinEcriture()
{
    if (g_tenue)
        g_tenue->libere();
}

namespace {
bool g_flockRefuse = false;
int g_attenteVerrouFichier = 120000;

int verrouDossier(int fd)
{
    if (g_flockRefuse) {
        errno = ENOLCK;
        return -1;
    }
    return ::flock(fd, LOCK_EX | LOCK_NB);
}
}

void essais::flockRefuse(bool refuse) { g_flockRefuse = refuse; }
void essais::attenteVerrouFichier(int millisecondes) { g_attenteVerrouFichier = millisecondes; }

QString FichierVerrouEnregistrement(const QString& fichier)
{
    return QFileInfo(fichier).absolutePath() + QStringLiteral("/.~lock.ZOR NX enregistrement#");
}

AttenteEnregistrement::AttenteEnregistrement(const QString& fichier)
{
    m_compte = true;
    ++g_enregistrements;
    if (g_enregistrements > 1)
        return;
    m_fd = ::open(QFile::encodeName(QFileInfo(fichier).absolutePath()).constData(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Ten minutes at most: a save does not take so long; beyond, the other
    // program is stuck and the save goes on.
    bool tenu = false, refuse = m_fd < 0;
    for (int i = 0; i < 12000 && !tenu && !refuse; ++i) {
        tenu = verrouDossier(m_fd) == 0;
        if (tenu)
            break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // The disk has no such lock (a share without a lock manager,
            // or one that refuses it on a folder).
            refuse = true;
            break;
        }
        patiente();
    }
    if (tenu) {
        if (m_attendu)
            ihm::ui().pointeur(ihm::Pointeur::Defaut);
        g_tenue = this;
        return;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!refuse) {
        if (m_attendu)
            ihm::ui().pointeur(ihm::Pointeur::Defaut);
        return;
    }
    // The lock the spreadsheet programs use on such disks: a file made with
    // exclusive creation, which two processes cannot both make.
    const QString nom = FichierVerrouEnregistrement(fichier);
    m_fichier = QFile::encodeName(nom);
    m_contenu = QStringLiteral("%1 (ZOR NX),%1,%2,%3,zornx:%4;")
                    .arg(echappe(loginLocal()), echappe(machineLocale()),
                         QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")))
                    .arg(::getpid())
                    .toUtf8();
    int attendu = 0;
    for (;;) {
        const int fd = ::open(m_fichier.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const bool ecrit = ::write(fd, m_contenu.constData(), size_t(m_contenu.size())) == m_contenu.size();
            ::close(fd);
            if (!ecrit) {
                ::unlink(m_fichier.constData());
                m_fichier.clear();
            } else {
                g_tenue = this;
            }
            break;
        }
        if (errno != EEXIST) {
            // A folder that cannot be written: the save fails there and says
            // so; there is nothing to guard.
            m_fichier.clear();
            break;
        }
        const auto v = verrouLibreOffice(nom);
        if (v && !v->illisible && v->perime) {
            // Left by a save of this machine and this user that stopped.
            ::unlink(m_fichier.constData());
            continue;
        }
        if (attendu >= g_attenteVerrouFichier) {
            if (m_attendu)
                ihm::ui().pointeur(ihm::Pointeur::Defaut);
            const QString qui = v ? v->description().replace(QStringLiteral("ouvert dans une autre fenêtre de ZOR NX"),
                                                               QStringLiteral("commencé dans une autre fenêtre de ZOR NX"))
                                  : QString();
            const bool continuer = ihm::ui().confirmer(
                QStringLiteral("Un autre enregistrement est en cours dans le dossier « %1 »%2 : le fichier « %3 » "
                               "qui le signale est là depuis plus de %4 secondes.\r\n\r\n"
                               "OK : enregistrer sans attendre (si cet autre enregistrement n'est pas fini, l'un "
                               "des deux peut perdre sa feuille).\r\nAnnuler : ne rien enregistrer.")
                    .arg(QDir::toNativeSeparators(QFileInfo(fichier).absolutePath()),
                         qui.isEmpty() ? QString() : QStringLiteral(" (") + qui + QLatin1Char(')'),
                         QFileInfo(nom).fileName())
                    .arg(g_attenteVerrouFichier / 1000));
            m_fichier.clear();
            m_abandon = !continuer;
            return;
        }
        patiente();
        attendu += 50;
    }
    if (m_attendu)
        ihm::ui().pointeur(ihm::Pointeur::Defaut);
}

void AttenteEnregistrement::patiente()
{
    if (!m_attendu)
        ihm::ui().pointeur(ihm::Pointeur::Sablier);
    m_attendu = true;
    ihm::ui().evenementsEnAttente();
    ::usleep(50000);
}

AttenteEnregistrement::~AttenteEnregistrement() { libere(); }

void AttenteEnregistrement::libere()
{
    if (g_tenue == this)
        g_tenue = nullptr;
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
    // The lock file goes, only while it is still the one made here.
    if (!m_fichier.isEmpty() && enregistrement::LitFichierOrdinaire(AT_FDCWD, m_fichier, 65536) == m_contenu)
        ::unlink(m_fichier.constData());
    m_fichier.clear();
    if (m_compte)
        --g_enregistrements;
    m_compte = false;
}

}
