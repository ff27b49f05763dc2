#include "model/Enregistrement.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace enregistrement {

namespace {

// Bytes of the target's name a temporary keeps at most, so that its name
// stays within the system's limit of 255 bytes.
constexpr int kNomTemporaireMax = 200;

// The bytes of the target's name a temporary begins with. A long name is cut
// between two characters, never inside one: the temporary's name must read
// back as the same text when it is renamed or removed.
QByteArray racine(const QString& cible)
{
    QByteArray nom = QFile::encodeName(QFileInfo(cible).fileName());
    if (nom.size() > kNomTemporaireMax) {
        qsizetype n = kNomTemporaireMax;
        while (n > 0 && (static_cast<unsigned char>(nom[n]) & 0xC0) == 0x80)
            --n;
        nom.truncate(n);
    }
    return QByteArrayLiteral(".") + nom + '.';
}

// The same cut at a fixed byte count, as earlier versions made it: their
// temporaries of long names are still recognised and cleared.
QByteArray racineCoupeeAuOctet(const QString& cible)
{
    return QByteArrayLiteral(".") + QFile::encodeName(QFileInfo(cible).fileName()).left(kNomTemporaireMax) + '.';
}

bool estHexa(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool estTemporaire(const QByteArray& nom, const QByteArray& debut)
{
    if (!nom.startsWith(debut))
        return false;
    // 8 hex digits then ".tmp", and nothing else but what a library writing
    // the temporary itself may have added (".XXXXXX").
    const QByteArray reste = nom.mid(debut.size());
    if (reste.size() < 12 || reste.mid(8, 4) != ".tmp")
        return false;
    for (int i = 0; i < 8; ++i)
        if (!estHexa(reste[i]))
            return false;
    const QByteArray suite = reste.mid(12);
    if (suite.isEmpty())
        return true;
    if (suite.size() != 7 || suite[0] != '.')
        return false;
    for (int i = 1; i < 7; ++i)
        if (!std::isalnum(static_cast<unsigned char>(suite[i])))
            return false;
    return true;
}

void fsyncDossier(const QByteArray& dossier)
{
    const int fd = ::open(dossier.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

constexpr qint64 kTailleTampon = 1 << 16;

}

QString Cause(int e)
{
    switch (e) {
    case ENOSPC: return QStringLiteral("disque plein");
    case EDQUOT: return QStringLiteral("disque plein (quota dépassé)");
    case EFBIG: return QStringLiteral("disque plein ou fichier trop grand");
    case EACCES:
    case EPERM: return QStringLiteral("accès refusé");
    case EROFS: return QStringLiteral("disque en lecture seule");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("dossier introuvable");
    case EIO: return QStringLiteral("erreur de lecture ou d'écriture du disque");
    case EISDIR: return QStringLiteral("le nom est celui d'un dossier");
    case ENAMETOOLONG: return QStringLiteral("nom de fichier trop long");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("fichier utilisé par un autre programme");
    case EMFILE:
    case ENFILE: return QStringLiteral("trop de fichiers ouverts");
    case ENOMEM: return QStringLiteral("mémoire insuffisante");
    default: return QStringLiteral("erreur système %1").arg(e);
    }
}

QString MessageEchec(const QString& chemin, const QString& cause, bool precedentConserve)
{
    QString m = QStringLiteral("Le fichier « %1 » n'a pas pu être enregistré : %2.")
                    .arg(QDir::toNativeSeparators(chemin), cause);
    if (precedentConserve)
        m += QStringLiteral(" Le fichier précédent est conservé.");
    return m;
}

bool EstTemporaireDe(const QString& nomFichier, const QString& cible)
{
    return estTemporaire(QFile::encodeName(nomFichier), racine(cible));
}

int SupprimeTemporairesAbandonnes(const QString& cible)
{
    const QFileInfo fi(cible);
    const QByteArray dossier = QFile::encodeName(fi.absolutePath());
    const QByteArray debut = racine(cible);
    const QByteArray debutAncien = racineCoupeeAuOctet(cible);
    DIR* d = ::opendir(dossier.constData());
    if (!d)
        return 0;
    int n = 0;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray nom(e->d_name);
        if (!estTemporaire(nom, debut) && (debutAncien == debut || !estTemporaire(nom, debutAncien)))
            continue;
        const QByteArray chemin = dossier + '/' + nom;
        // A save still running holds a lock on its temporary.
        const int fd = ::open(chemin.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(chemin.constData()) == 0)
            ++n;
        ::close(fd);
    }
    ::closedir(d);
    return n;
}

QString LienHorsDossier(const QString& chemin)
{
    const QFileInfo lien(chemin);
    if (chemin.isEmpty() || !lien.isSymLink())
        return QString();
    // The target as the save would reach it: every link of a chain followed,
    // or, for a link to nothing, the path it names.
    QString cible = lien.canonicalFilePath();
    if (!lien.exists()) {
        const QFileInfo nomme(lien.symLinkTarget());
        const QString parent = QFileInfo(nomme.absolutePath()).canonicalFilePath();
        cible = parent.isEmpty() ? QDir::cleanPath(nomme.absoluteFilePath()) : parent + QLatin1Char('/') + nomme.fileName();
    }
    QString dossier = QFileInfo(lien.absolutePath()).canonicalFilePath();
    if (dossier.isEmpty())
        dossier = QDir::cleanPath(lien.absolutePath());
    if (!dossier.endsWith(QLatin1Char('/')))
        dossier += QLatin1Char('/');
    if (cible.startsWith(dossier) && cible.size() > dossier.size())
        return QString();
    return QStringLiteral("Le fichier « %1 » est un lien vers « %2 », hors de son dossier : il n'est pas remplacé.")
        .arg(QDir::toNativeSeparators(chemin), QDir::toNativeSeparators(cible));
}

FichierAtomique::FichierAtomique(QString cible) : m_cible(std::move(cible)) {}

FichierAtomique::~FichierAtomique() { abandonne(); }

void FichierAtomique::echoue(int erreur)
{
    if (m_erreur == 0)
        m_erreur = erreur != 0 ? erreur : EIO;
}

bool FichierAtomique::ouvre()
{
    abandonne();
    m_erreur = 0;
    m_tampon.clear();
    // A link is followed: the file it points to is replaced, the link kept.
    const QFileInfo lien(m_cible);
    m_reel = lien.isSymLink() && lien.exists() ? lien.canonicalFilePath() : m_cible;
    const QFileInfo fi(m_reel);
    m_precedent = fi.exists();
    if (m_cible.isEmpty()) {
        echoue(ENOENT);
        return false;
    }
    if (fi.isDir()) {
        echoue(EISDIR);
        return false;
    }
    // A file made read-only is not replaced behind its owner's back.
    if (m_precedent && ::access(QFile::encodeName(m_reel).constData(), W_OK) != 0) {
        echoue(errno);
        return false;
    }
    SupprimeTemporairesAbandonnes(m_reel);
    const QByteArray debut = QFile::encodeName(fi.absolutePath()) + '/' + racine(m_reel);
    for (int essai = 0; essai < 100; ++essai) {
        const QByteArray nom =
            debut + QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0') + ".tmp";
        const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            echoue(errno);
            return false;
        }
        // Held until the save ends: a later save knows this one is alive.
        ::flock(fd, LOCK_EX | LOCK_NB);
        m_fd = fd;
        m_temporaire = QFile::decodeName(nom);
        return true;
    }
    echoue(EEXIST);
    return false;
}

bool FichierAtomique::ecritTout(const char* p, qint64 reste)
{
    while (reste > 0 && m_erreur == 0) {
        const ssize_t n = ::write(m_fd, p, size_t(reste));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            echoue(errno);
        } else if (n == 0) {
            echoue(ENOSPC);
        } else {
            p += n;
            reste -= n;
        }
    }
    return m_erreur == 0;
}

bool FichierAtomique::vide()
{
    const bool ok = ecritTout(m_tampon.constData(), m_tampon.size());
    m_tampon.clear();
    return ok;
}

bool FichierAtomique::ecrit(const char* donnees, qint64 taille)
{
    if (m_fd < 0 && m_erreur == 0)
        echoue(EBADF);
    if (m_erreur != 0)
        return false;
    // Large pieces go straight to the file; small ones are gathered first.
    if (taille >= kTailleTampon)
        return vide() && ecritTout(donnees, taille);
    m_tampon.append(donnees, taille);
    if (m_tampon.size() >= kTailleTampon)
        return vide();
    return true;
}

bool FichierAtomique::valide()
{
    if (m_fd < 0) {
        echoue(EBADF);
        return false;
    }
    vide();
    if (m_erreur == 0 && ::fsync(m_fd) != 0)
        echoue(errno);
    if (m_erreur == 0 && m_precedent) {
        struct stat st {};
        if (::stat(QFile::encodeName(m_reel).constData(), &st) == 0)
            ::fchmod(m_fd, st.st_mode & 07777);
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && m_erreur == 0)
        echoue(errno);
    const QByteArray temporaire = QFile::encodeName(m_temporaire);
    if (m_erreur == 0 && ::rename(temporaire.constData(), QFile::encodeName(m_reel).constData()) != 0)
        echoue(errno);
    if (m_erreur != 0) {
        ::unlink(temporaire.constData());
        m_temporaire.clear();
        return false;
    }
    m_temporaire.clear();
    fsyncDossier(QFile::encodeName(QFileInfo(m_reel).absolutePath()));
    return true;
}

void FichierAtomique::abandonne()
{
    m_tampon.clear();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaire.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporaire).constData());
        m_temporaire.clear();
    }
}

QString FichierAtomique::cause() const { return Cause(m_erreur != 0 ? m_erreur : EIO); }

QString FichierAtomique::message() const { return MessageEchec(m_cible, cause(), m_precedent); }

bool EcritFichier(const QString& chemin, const QByteArray& octets, QString* message)
{
    FichierAtomique f(chemin);
    if (f.ouvre() && f.ecrit(octets) && f.valide())
        return true;
    if (message)
        *message = f.message();
    return false;
}

}
