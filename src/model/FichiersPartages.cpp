#include "model/FichiersPartages.h"
#include "model/Enregistrement.h"
#include "model/Ihm.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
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
// twice as fast here); something else (a pipe, a device) is never opened
// for reading, which could wait for ever.
QByteArray sommeDe(const QString& chemin)
{
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArrayLiteral("illisible");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return QByteArrayLiteral("pas un fichier ordinaire");
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QByteArrayLiteral("illisible");
    }
    QCryptographicHash h(QCryptographicHash::Blake2b_256);
    h.addData(&f);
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

// Whether process pid of this machine is this program running.
bool processusDuProgramme(qint64 pid)
{
    if (pid <= 0 || pid > 0x7fffffff)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    const QByteArray comm = petitFichier(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed();
    // Where /proc says nothing, a process that is there counts; otherwise
    // the program by its name, or whatever runs this very program file.
    if (comm.isEmpty() || comm.startsWith("zornx"))
        return true;
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return !exe.isEmpty() && exe == QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QDateTime dateDuFichier(const QString& chemin)
{
    struct stat st {};
    return etat(chemin, st) ? QDateTime::fromMSecsSinceEpoch(nanosecondes(st) / 1000000) : QDateTime();
}

// A LibreOffice lock (or one of this program, in the same form).
std::optional<Verrou> verrouLibreOffice(const QString& fichier)
{
    const QByteArray octets = petitFichier(fichier);
    if (octets.isEmpty())
        return std::nullopt;
    const QStringList c = champs(QString::fromUtf8(octets).trimmed());
    Verrou v;
    v.fichier = fichier;
    v.qui = c.value(0).trimmed();
    if (v.qui.isEmpty())
        v.qui = c.value(1).trimmed();
    v.machine = c.value(2).trimmed();
    v.depuis = QDateTime::fromString(c.value(3).trimmed(), QStringLiteral("dd.MM.yyyy HH:mm"));
    if (!v.depuis.isValid())
        v.depuis = dateDuFichier(fichier);
    const QString url = c.value(4).trimmed();
    const bool ici = !v.machine.isEmpty() && v.machine == machineLocale();
    if (url.startsWith(QLatin1String("zornx:"))) {
        v.programme = Verrou::Programme::ZorNx;
        v.pid = url.mid(6).toLongLong();
        // " (ZOR NX)" is the program's mark, not the user's name.
        if (v.qui.endsWith(QLatin1String(" (ZOR NX)")))
            v.qui.chop(9);
        v.perime = ici && !processusDuProgramme(v.pid);
    } else {
        v.programme = Verrou::Programme::LibreOffice;
        v.perime = ici && !programmeEnCours({"soffice.bin", "soffice", "oosplash"});
    }
    return v;
}

// Excel's owner file: the user's name, its length in the first byte, then
// (in newer versions) the same name in UTF-16 from the 55th byte.
std::optional<Verrou> verrouExcel(const QString& fichier)
{
    const QByteArray o = petitFichier(fichier);
    if (o.isEmpty())
        return std::nullopt;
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
    return !existe || (m.taille == taille && !somme.isEmpty() && m.somme == somme);
}

QDateTime Empreinte::date() const { return QDateTime::fromMSecsSinceEpoch(modifie / 1000000); }

QString Verrou::description() const
{
    const QString par = qui.isEmpty() ? QStringLiteral("par un utilisateur inconnu") : QStringLiteral("par ") + qui;
    const QString sur = machine.isEmpty() ? QString() : QStringLiteral(" (machine %1)").arg(machine);
    const QString quand = depuis.isValid() ? depuis.toString(QStringLiteral(" 'depuis le' dd/MM/yyyy 'à' HH:mm")) : QString();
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
    if (auto v = verrouLibreOffice(FichierVerrou(classeur))) {
        const bool nous = v->programme == Verrou::Programme::ZorNx && v->pid == ::getpid() &&
                          v->machine == machineLocale();
        if (!nous)
            r.push_back(*v);
    }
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
    QString utilisateur = pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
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
        // (or by this very process).
        const auto v = verrouLibreOffice(m_fichier);
        const bool nous = v && v->programme == Verrou::Programme::ZorNx && v->pid == ::getpid();
        if (!v || (!v->perime && !nous))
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
// The saves this process runs now: one within another (a save asked while
// one waits) takes no second lock on the folder it already holds.
int g_enregistrements = 0;
// The one that holds the lock on the folder.
AttenteEnregistrement* g_tenue = nullptr;
}

void FinEcriture()
{
    if (g_tenue)
        g_tenue->libere();
}

AttenteEnregistrement::AttenteEnregistrement(const QString& fichier)
{
    m_compte = true;
    ++g_enregistrements;
    if (g_enregistrements > 1)
        return;
    m_fd = ::open(QFile::encodeName(QFileInfo(fichier).absolutePath()).constData(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    // Ten minutes at most: a save does not take so long; beyond, the other
    // program is stuck and the save goes on.
    bool tenu = false;
    for (int i = 0; i < 12000 && !tenu; ++i) {
        tenu = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
        if (tenu)
            break;
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (!m_attendu)
            ihm::ui().pointeur(ihm::Pointeur::Sablier);
        m_attendu = true;
        ihm::ui().evenementsEnAttente();
        ::usleep(50000);
    }
    // The wait is over: the pointer is the arrow again (a question may come).
    if (m_attendu)
        ihm::ui().pointeur(ihm::Pointeur::Defaut);
    if (tenu) {
        g_tenue = this;
        return;
    }
    ::close(m_fd);
    m_fd = -1;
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
    if (m_compte)
        --g_enregistrements;
    m_compte = false;
}

}
