#include "results/FichiersPhotos.h"
#include "results/Photos.h"
#include "model/Enregistrement.h"
#include "model/clsZOR.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace photos {

namespace essai {

Disque& disque()
{
    static Disque d;
    return d;
}

}

namespace {

QHash<QString, QByteArray>& empreintes()
{
    static QHash<QString, QByteArray> e;
    return e;
}

QString cle(const QString& chemin) { return QDir::cleanPath(QFileInfo(chemin).absoluteFilePath()); }

bool fichierOrdinaire(const QString& chemin)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(chemin).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}

bool EstUnePhoto(const QByteArray& octets)
{
    return octets.startsWith("\xFF\xD8\xFF") || octets.startsWith("\x89PNG\r\n\x1A\n");
}

QString PhotoPresente(const QString& chemin)
{
    if (chemin.isEmpty())
        return QString();
    if (fichierOrdinaire(chemin))
        return chemin;
    if (!chemin.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive))
        return QString();
    const QString base = chemin.left(chemin.size() - 3);
    for (int casse = 0; casse < 8; ++casse) {
        QString ext = QStringLiteral("jpg");
        for (int i = 0; i < 3; ++i)
            if (casse & (1 << i))
                ext[i] = ext[i].toUpper();
        if (base + ext != chemin && fichierOrdinaire(base + ext))
            return base + ext;
    }
    return QString();
}

QString Photo(const clsZOR& z, int k)
{
    if (k < 1 || k > 4)
        return QString();
    // A photo taken from the workbook read is copied aside on first need.
    return PhotoPresente(FichierOuRien(z.Photos[size_t(k - 1)]));
}

QString CauseLecture(int erreur)
{
    switch (erreur) {
    case ENOENT: return QStringLiteral("le fichier n'existe pas ou plus");
    case ENOTDIR: return QStringLiteral("son dossier n'existe plus");
    case EACCES:
    case EPERM: return QStringLiteral("lecture refusée (le fichier est à un autre utilisateur ou protégé)");
    case EIO: return QStringLiteral("erreur de lecture du disque");
    case ELOOP: return QStringLiteral("le fichier est un lien");
    default: return enregistrement::Cause(erreur);
    }
}

namespace {

Lue lit(const QString& chemin, bool note)
{
    constexpr qint64 kTailleMaxi = 50LL << 20;
    Lue l;
    essai::Disque& d = essai::disque();
    auto echoue = [&](int e) {
        l.erreur = e;
        l.cause = CauseLecture(e);
        l.octets.clear();
        return l;
    };
    if (d.echecLecture)
        if (const int e = d.echecLecture(chemin))
            return echoue(e);
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return echoue(errno);
    struct stat avant {};
    if (::fstat(fd, &avant) != 0 || !S_ISREG(avant.st_mode)) {
        ::close(fd);
        l.cause = QStringLiteral("n'est pas un fichier ordinaire");
        return l;
    }
    if (avant.st_size > kTailleMaxi) {
        ::close(fd);
        l.cause = QStringLiteral("est trop volumineux pour une photo (%1 Mo, pour 50 Mo au plus)")
                      .arg(avant.st_size >> 20);
        return l;
    }
    if (d.pendantLecture)
        d.pendantLecture(chemin);
    l.octets.reserve(qsizetype(avant.st_size));
    char tampon[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return echoue(e);
        }
        if (n == 0)
            break;
        l.octets.append(tampon, n);
        if (l.octets.size() > kTailleMaxi)
            break;
    }
    struct stat apres {};
    const bool stable = ::fstat(fd, &apres) == 0 && apres.st_size == avant.st_size &&
                        apres.st_size == l.octets.size() && apres.st_mtim.tv_sec == avant.st_mtim.tv_sec &&
                        apres.st_mtim.tv_nsec == avant.st_mtim.tv_nsec;
    ::close(fd);
    if (!stable) {
        l.octets.clear();
        l.cause = QStringLiteral("change pendant sa lecture (une copie en cours ?)");
        l.change = true;
        return l;
    }
    if (note)
        NoteEmpreinte(chemin, Empreinte(l.octets));
    return l;
}

}

Lue LitPhoto(const QString& chemin, bool note) { return lit(chemin, note); }

QByteArray Empreinte(const QByteArray& octets)
{
    return QCryptographicHash::hash(octets, QCryptographicHash::Sha256);
}

void NoteEmpreinte(const QString& chemin, const QByteArray& empreinte)
{
    empreintes().insert(cle(chemin), empreinte);
}

QByteArray EmpreinteNotee(const QString& chemin) { return empreintes().value(cle(chemin)); }

bool EstLaNotre(const QString& chemin)
{
    const QByteArray notee = EmpreinteNotee(chemin);
    if (notee.isEmpty())
        return false;
    const Lue l = lit(chemin, false);
    return l.ok() && Empreinte(l.octets) == notee;
}

}
