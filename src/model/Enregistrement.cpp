/*
 * Saves files in place on POSIX without leaving a half-written target. FichierAtomique::ouvre
 * resolves the target once, opens its folder and creates a uniquely named, locked temporary beside
 * it. ecrit gathers small pieces and writes large ones directly. valide flushes, syncs, refuses a
 * link that took the name, copies the previous file's permissions and renames the temporary over
 * the target. abandonne, also run by the destructor, removes an unfinished temporary. The first
 * errno kept becomes a French message through Cause.
 */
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
    // The name in the file system's encoding, so the byte limit counts real bytes.
    QByteArray nom = QFile::encodeName(QFileInfo(cible).fileName());
    if (nom.size() > kNomTemporaireMax) {
        qsizetype n = kNomTemporaireMax;
        // A byte of the form 10xxxxxx continues a UTF-8 character. If "é" fills bytes 199 and 200,
        // nom[200] is such a byte, so n drops to 199 and the cut removes the whole character.
        while (n > 0 && (static_cast<unsigned char>(nom[n]) & 0xC0) == 0x80)
            --n;
        nom.truncate(n);
    }
    // Temporaries are hidden names of the form ".<name>.<8 hex>.tmp", at most 1 + 200 + 1 + 12 + 7
    // = 221 bytes with a library's suffix.
    return QByteArrayLiteral(".") + nom + '.';
}

// The same cut at a fixed byte count, as earlier versions made it: their
// temporaries of long names are still recognised and cleared.
QByteArray racineCoupeeAuOctet(const QString& cible)
{
    // left(200) may cut inside a character; it is kept only to recognise such names.
    return QByteArrayLiteral(".") + QFile::encodeName(QFileInfo(cible).fileName()).left(kNomTemporaireMax) + '.';
}

// Lowercase only, as QByteArray::number writes hexadecimal.
bool estHexa(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool estTemporaire(const QByteArray& nom, const QByteArray& debut)
{
    if (!nom.startsWith(debut))
        return false;
    // 8 hex digits then ".tmp", and nothing else but what a library writing
    // the temporary itself may have added (".XXXXXX").
    const QByteArray reste = nom.mid(debut.size());
    // "0a1b2c3d.tmp" (12 bytes) is accepted, as is "0a1b2c3d.tmp.Ab12Cd"; the ".tmp" must sit at
    // offset 8.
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

// 64 KiB: pieces at least this large skip the buffer, and the buffer is flushed on reaching it.
constexpr qint64 kTailleTampon = 1 << 16;

}

// Any errno not listed gives the generic disk message.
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
    case ELOOP: return QStringLiteral("le nom est celui d'un lien, qui n'est pas suivi");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("fichier utilisé par un autre programme");
    case EMFILE:
    case ENFILE: return QStringLiteral("trop de fichiers ouverts");
    case ENOMEM: return QStringLiteral("mémoire insuffisante");
    case EEXIST: return QStringLiteral("un autre fichier porte déjà ce nom (le disque ne distingue peut-être pas les "
                                       "majuscules des minuscules)");
    case EXDEV: return QStringLiteral("le disque ne permet pas de déplacer ce dossier");
    case EINVAL:
    case EILSEQ: return QStringLiteral("le disque refuse ce nom ou cette opération");
    case ENOTEMPTY: return QStringLiteral("le dossier n'est pas vide");
    case ESTALE:
    case ETIMEDOUT:
    case ECONNRESET:
    case ECONNABORTED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENOTCONN: return QStringLiteral("le partage réseau ne répond plus");
    case ENOSYS:
    case EOPNOTSUPP: return QStringLiteral("opération que le disque ne permet pas");
    default: return QStringLiteral("erreur inattendue du disque");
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
    // Only the current way of cutting long names is recognised here.
    return estTemporaire(QFile::encodeName(nomFichier), racine(cible));
}

int SupprimeTemporairesAbandonnes(const QString& cible)
{
    const QFileInfo fi(cible);
    const QByteArray dossier = QFile::encodeName(fi.absolutePath());
    const QByteArray debut = racine(cible);
    // For names of 200 bytes or fewer both roots are equal, and the second test is skipped.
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
        // Only a regular file whose lock can be taken at once is removed, so a temporary locked by
        // a running save survives. The count grows only on a successful unlink.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(chemin.constData()) == 0)
            ++n;
        ::close(fd);
    }
    ::closedir(d);
    // Also 0 when the folder cannot be opened.
    return n;
}

namespace {

// Where the link chemin leads, as a save through it would reach it: every
// link of a chain followed, or, for a link to nothing, the path it names.
QString cibleDuLien(const QString& chemin)
{
    const QFileInfo lien(chemin);
    // exists() follows the chain, so this branch covers a link ending at an existing entry, fully
    // resolved.
    if (lien.exists())
        return lien.canonicalFilePath();
    // A link to nothing: the path it names, with its parent resolved when that parent exists,
    // otherwise just cleaned.
    const QFileInfo nomme(lien.symLinkTarget());
    const QString parent = QFileInfo(nomme.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? QDir::cleanPath(nomme.absoluteFilePath()) : parent + QLatin1Char('/') + nomme.fileName();
}

bool estLien(const QString& chemin)
{
    struct stat st {};
    // lstat does not follow, so this is also true for a link to nothing.
    return !chemin.isEmpty() && ::lstat(QFile::encodeName(chemin).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QString refusDossier(const QString& dossier)
{
    return QStringLiteral("Le dossier « %1 » est un lien vers « %2 » : rien n'y est écrit ni supprimé.")
        .arg(QDir::toNativeSeparators(dossier), QDir::toNativeSeparators(cibleDuLien(dossier)));
}

}

QString LienRefuse(const QString& chemin)
{
    // An empty result means no refusal.
    if (!estLien(chemin))
        return QString();
    return QStringLiteral("Le fichier « %1 » est un lien vers « %2 » : il n'est pas remplacé.")
        .arg(QDir::toNativeSeparators(chemin), QDir::toNativeSeparators(cibleDuLien(chemin)));
}

QString LienSurLeChemin(const QString& chemin, const QString& base)
{
    if (chemin.isEmpty())
        return QString();
    const QString complet = QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
    QString racine = base.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(base).absoluteFilePath());
    // The trailing slash keeps "/ab/x" from counting as under base "/a".
    if (!racine.endsWith(QLatin1Char('/')))
        racine += QLatin1Char('/');
    // With base "/a" and chemin "/a/b/c/f", "/a/b" and "/a/b/c" are tested. Neither the base nor
    // the folders above it are tested.
    if (!base.isEmpty() && complet.startsWith(racine) && complet.size() > racine.size()) {
        const QStringList parties = complet.mid(racine.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString ici = racine;
        for (qsizetype i = 0; i + 1 < parties.size(); ++i) {
            ici += parties[i];
            if (estLien(ici))
                return refusDossier(ici);
            ici += QLatin1Char('/');
        }
    }
    if (!estLien(complet))
        return QString();
    // A link leading to a folder is reported with the folder's message.
    return QFileInfo(complet).isDir() ? refusDossier(chemin) : LienRefuse(chemin);
}

QByteArray LitFichierOrdinaire(int dossier, const QByteArray& nom, qint64 limite)
{
    // A link or an unopenable name gives an empty result.
    const int fd = ::openat(dossier, nom.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    QByteArray octets;
    struct stat st {};
    bool tropLong = false;
    // Only a regular file no larger than limite is read. An empty result therefore also stands for
    // a refused file.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= limite) {
        char tampon[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, tampon, sizeof tampon);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            // The limit is checked again while reading, because the file may grow after fstat.
            // Passing it empties the whole result instead of truncating it.
            if (octets.size() + n > limite) {
                tropLong = true;
                break;
            }
            octets.append(tampon, qsizetype(n));
        }
    }
    ::close(fd);
    return tropLong ? QByteArray() : octets;
}

QString DossierNonEcrit(const QString& dossier)
{
    const QFileInfo fi(dossier);
    if (fi.exists() && !fi.isDir())
        return QStringLiteral("un fichier porte le nom du dossier");
    // The folder, or the first one above it that exists, where it would be made.
    QString ici = QDir::cleanPath(fi.absoluteFilePath());
    // Climbs to the nearest existing ancestor, stopping at "/" whose absolutePath is itself.
    while (!QFileInfo::exists(ici) && QFileInfo(ici).absolutePath() != ici)
        ici = QFileInfo(ici).absolutePath();
    // Uses the effective ids. Only permission and read-only failures are reported; any other error
    // gives an empty result.
    if (::faccessat(AT_FDCWD, QFile::encodeName(ici).constData(), W_OK | X_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS))
        return Cause(errno);
    return QString();
}

FichierAtomique::FichierAtomique(QString cible, Liens liens) : m_cible(std::move(cible)), m_liens(liens) {}

FichierAtomique::~FichierAtomique() { abandonne(); }

void FichierAtomique::echoue(int erreur)
{
    // Only the first failure counts. A zero errno is kept as EIO, so a failure is never stored as
    // success.
    if (m_erreur == 0)
        m_erreur = erreur != 0 ? erreur : EIO;
}

bool FichierAtomique::ouvre()
{
    // A reopen first drops any temporary from an earlier opening.
    abandonne();
    m_erreur = 0;
    m_tampon.clear();
    m_refus.clear();
    m_precedent = false;
    if (m_cible.isEmpty()) {
        echoue(ENOENT);
        return false;
    }
    // A link the user named is followed: the file it points to is replaced,
    // the link kept. The path is resolved once; every later step acts in the
    // folder then opened, by the name then found.
    const QFileInfo lien(m_cible);
    // Only in Suivis mode, and only for a link to an existing file, is the resolved file replaced.
    // Otherwise the named path itself is the target.
    m_reel = m_liens == Liens::Suivis && lien.isSymLink() && lien.exists() ? lien.canonicalFilePath() : m_cible;
    const QFileInfo fi(m_reel);
    m_nomReel = QFile::encodeName(fi.fileName());
    // O_NOFOLLOW applies to the last folder component only, refusing a folder that is itself a
    // link.
    const bool dossierSansLien = m_liens == Liens::RefusesAvecDossier;
    m_dossier = ::open(QFile::encodeName(fi.absolutePath()).constData(),
                       O_RDONLY | O_DIRECTORY | O_CLOEXEC | (dossierSansLien ? O_NOFOLLOW : 0));
    if (m_dossier < 0) {
        const int e = errno;
        // ELOOP or ENOTDIR from O_NOFOLLOW on a link is reported with the folder's message and
        // stored as ELOOP.
        if (dossierSansLien && (e == ELOOP || e == ENOTDIR) && estLien(fi.absolutePath()))
            m_refus = refusDossier(fi.absolutePath());
        echoue(m_refus.isEmpty() ? e : ELOOP);
        return false;
    }
    struct stat st {};
    // Checked inside the opened folder without following. An absent name leaves m_precedent false.
    if (::fstatat(m_dossier, m_nomReel.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // Here only a link to nothing when links are followed: replaced.
            if (m_liens != Liens::Suivis) {
                m_refus = LienRefuse(m_cible);
                echoue(ELOOP);
                return false;
            }
        } else {
            // Any existing non-link entry counts as a previous file, which the failure message
            // says is kept.
            m_precedent = true;
            if (S_ISDIR(st.st_mode)) {
                echoue(EISDIR);
                return false;
            }
        }
    }
    // A file made read-only is not replaced behind its owner's back.
    if (m_precedent && ::faccessat(m_dossier, m_nomReel.constData(), W_OK, 0) != 0) {
        echoue(errno);
        return false;
    }
    // Abandoned temporaries of this target are cleared before a new one is made.
    SupprimeTemporairesAbandonnes(m_reel);
    const QByteArray debut = racine(m_reel);
    const QByteArray dossier = QFile::encodeName(fi.absolutePath()) + '/';
    // Up to 100 random names are tried, each padded to 8 digits (0x1a2b gives "00001a2b"). Only
    // EEXIST moves on to the next try.
    for (int essai = 0; essai < 100; ++essai) {
        const QByteArray nom =
            debut + QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0') + ".tmp";
        const int fd =
            ::openat(m_dossier, nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            echoue(errno);
            return false;
        }
        // Held until the save ends: a later save knows this one is alive.
        ::flock(fd, LOCK_EX | LOCK_NB);
        m_fd = fd;
        m_nomTemporaire = nom;
        // The full path is kept as text; the file descriptor and bare name drive the later steps.
        m_temporaire = QFile::decodeName(dossier + nom);
        return true;
    }
    echoue(EEXIST);
    return false;
}

bool FichierAtomique::ecritTout(const char* p, qint64 reste)
{
    // Short writes advance the pointer and EINTR retries. A write of zero bytes is taken as a full
    // disk.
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
    // The buffer is emptied even when the write fails; the error stays in m_erreur.
    const bool ok = ecritTout(m_tampon.constData(), m_tampon.size());
    m_tampon.clear();
    return ok;
}

bool FichierAtomique::ecrit(const char* donnees, qint64 taille)
{
    // Writing before ouvre or after valide fails with EBADF.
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
    // The result is not needed: a failure is already in m_erreur.
    vide();
    // The contents reach the disk before the rename makes them the target.
    if (m_erreur == 0 && ::fsync(m_fd) != 0)
        echoue(errno);
    struct stat st {};
    const bool present = ::fstatat(m_dossier, m_nomReel.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (m_erreur == 0 && present && S_ISLNK(st.st_mode) && m_liens != Liens::Suivis) {
        // A link took the name meanwhile: not written through.
        m_refus = LienRefuse(m_cible);
        echoue(ELOOP);
    }
    // A replaced file keeps its permission bits; a new file keeps 0666 reduced by the umask.
    if (m_erreur == 0 && m_precedent && present && S_ISREG(st.st_mode))
        ::fchmod(m_fd, st.st_mode & 07777);
    const int fd = m_fd;
    // m_fd is cleared before closing so abandonne never closes it twice.
    m_fd = -1;
    if (::close(fd) != 0 && m_erreur == 0)
        echoue(errno);
    // The name is replaced whatever it now holds: should a link have taken it
    // since, the link goes, never the file it leads to.
    if (m_erreur == 0 &&
        ::renameat(m_dossier, m_nomTemporaire.constData(), m_dossier, m_nomReel.constData()) != 0)
        echoue(errno);
    // On any failure the temporary is removed and the folder closed, leaving the target as it was.
    if (m_erreur != 0) {
        ::unlinkat(m_dossier, m_nomTemporaire.constData(), 0);
        m_temporaire.clear();
        m_nomTemporaire.clear();
        ::close(m_dossier);
        m_dossier = -1;
        return false;
    }
    m_temporaire.clear();
    m_nomTemporaire.clear();
    ::fsync(m_dossier);
    ::close(m_dossier);
    m_dossier = -1;
    return true;
}

// Can run any number of times: each handle is reset to -1 once closed. The temporary is unlinked
// before the folder that names it is closed.
void FichierAtomique::abandonne()
{
    m_tampon.clear();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_nomTemporaire.isEmpty() && m_dossier >= 0)
        ::unlinkat(m_dossier, m_nomTemporaire.constData(), 0);
    m_temporaire.clear();
    m_nomTemporaire.clear();
    if (m_dossier >= 0) {
        ::close(m_dossier);
        m_dossier = -1;
    }
}

// With no error recorded, the EIO text is given.
QString FichierAtomique::cause() const { return Cause(m_erreur != 0 ? m_erreur : EIO); }

QString FichierAtomique::message() const
{
    // A refused link is reported by its own message; any other failure by path, cause and whether
    // the previous file is kept.
    return m_refus.isEmpty() ? MessageEchec(m_cible, cause(), m_precedent) : m_refus;
}

bool EcritFichier(const QString& chemin, const QByteArray& octets, QString* message, Liens liens)
{
    FichierAtomique f(chemin, liens);
    // Stops at the first failing step. f's destructor then removes the temporary.
    if (f.ouvre() && f.ecrit(octets) && f.valide())
        return true;
    if (message)
        *message = f.message();
    return false;
}

}
