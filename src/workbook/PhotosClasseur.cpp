#include "workbook/PhotosClasseur.h"
#include "model/Enregistrement.h"
#include "model/Erreur.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "refdb/Journal.h"
#include "results/Photos.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lecteur {

namespace {

bool estImage(const QByteArray& octets)
{
    return octets.startsWith("\xFF\xD8\xFF") || octets.startsWith("\x89PNG\r\n\x1A\n");
}

// The new photo files of one reading, each written whole before any takes its
// name: first into a temporary file of the photo folder, then, once all are
// written, the folder's file system is flushed to the disk at once and each
// temporary takes its photo's name, unless a file has that name by then (it is
// never replaced). A reading stopped midway leaves no photo half written.
class NouvellesPhotos {
public:
    explicit NouvellesPhotos(QString dossier) : m_dossier(std::move(dossier)) {}
    ~NouvellesPhotos()
    {
        for (const Attente& a : m_attente)
            ::unlink(a.temporaire.constData());
    }
    NouvellesPhotos(const NouvellesPhotos&) = delete;
    NouvellesPhotos& operator=(const NouvellesPhotos&) = delete;

    // Writes the photo into its temporary; the cause in words when it cannot.
    // A folder that cannot be made or written refuses every photo alike: its
    // cause is kept (dossierRefuse) and no further photo is tried.
    QString ecrit(const QString& legende, const QString& cible, const QByteArray& octets)
    {
        if (!m_dossierRefuse.isEmpty())
            return m_dossierRefuse;
        if (!m_dossierPret) {
            if (!QDir().mkpath(m_dossier)) {
                m_dossierRefuse = causeDossier();
                return m_dossierRefuse;
            }
            m_dossierPret = true;
        }
        QByteArray temporaire = QFile::encodeName(m_dossier + QStringLiteral("/.photo-XXXXXX"));
        const int fd = ::mkstemp(temporaire.data());
        if (fd < 0) {
            m_dossierRefuse = QStringLiteral("le dossier ne peut pas être écrit (") + enregistrement::Cause(errno) +
                              QLatin1Char(')');
            return m_dossierRefuse;
        }
        // The rights of any new file, not those of a temporary.
        const mode_t masque = ::umask(0);
        ::umask(masque);
        int erreur = ::fchmod(fd, 0666 & ~masque) == 0 ? 0 : errno;
        for (qsizetype fait = 0; erreur == 0 && fait < octets.size();) {
            const ssize_t n = ::write(fd, octets.constData() + fait, size_t(octets.size() - fait));
            if (n < 0 && errno != EINTR)
                erreur = errno;
            else if (n > 0)
                fait += n;
        }
        if (::close(fd) != 0 && erreur == 0)
            erreur = errno;
        if (erreur != 0) {
            ::unlink(temporaire.constData());
            return enregistrement::Cause(erreur);
        }
        m_attente.push_back({legende, temporaire, QFile::encodeName(cible)});
        return {};
    }

    // Names the photos written; each one that cannot be named goes to echecs.
    // The number named.
    int nomme(QStringList& echecs)
    {
        if (m_attente.empty())
            return 0;
        const int dossier = ::open(QFile::encodeName(m_dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dossier < 0 || ::syncfs(dossier) != 0) {
            const QString cause = enregistrement::Cause(errno);
            for (const Attente& a : m_attente)
                echecs << a.legende + QStringLiteral(" : ") + cause;
            if (dossier >= 0)
                ::close(dossier);
            return 0;
        }
        int nommees = 0;
        for (const Attente& a : m_attente) {
            int r = ::renameat2(AT_FDCWD, a.temporaire.constData(), AT_FDCWD, a.cible.constData(), RENAME_NOREPLACE);
            if (r != 0 && (errno == EINVAL || errno == ENOSYS)) {
                // A file system that cannot refuse to replace: the name is
                // looked at first.
                struct stat st;
                if (::lstat(a.cible.constData(), &st) == 0) {
                    errno = EEXIST;
                } else {
                    r = ::rename(a.temporaire.constData(), a.cible.constData());
                }
            }
            if (r == 0) {
                ++nommees;
                continue;
            }
            const int erreur = errno;
            ::unlink(a.temporaire.constData());
            if (erreur != EEXIST)
                echecs << a.legende + QStringLiteral(" : ") + enregistrement::Cause(erreur);
        }
        m_attente.clear();
        ::fsync(dossier);
        ::close(dossier);
        return nommees;
    }

    // Why the folder refuses the photos; empty while it takes them.
    const QString& dossierRefuse() const { return m_dossierRefuse; }

private:
    // Why the photo folder cannot be made: a file holds its name, or the
    // folder above it cannot be written.
    QString causeDossier() const
    {
        const QFileInfo fi(m_dossier);
        if (fi.exists() && !fi.isDir())
            return QStringLiteral("le dossier ne peut pas être créé (un fichier porte son nom)");
        QString parent = fi.absolutePath();
        while (!QFileInfo(parent).exists() && QFileInfo(parent).absolutePath() != parent)
            parent = QFileInfo(parent).absolutePath();
        if (::faccessat(AT_FDCWD, QFile::encodeName(parent).constData(), W_OK | X_OK, AT_EACCESS) != 0)
            return QStringLiteral("le dossier ne peut pas être créé : le dossier « ") + QDir::toNativeSeparators(parent) +
                   QStringLiteral(" » ne peut pas être écrit (") + enregistrement::Cause(errno) + QLatin1Char(')');
        return QStringLiteral("le dossier ne peut pas être créé");
    }

    QString m_dossierRefuse;
    struct Attente {
        QString legende;
        QByteArray temporaire, cible;
    };
    QString m_dossier;
    bool m_dossierPret = false;
    std::vector<Attente> m_attente;
};

}

int RecuperePhotos(const classeur::Workbook& wb, const clsZORCol& etude, const QString& fichierEtude)
{
    const QString dossier = photos::RepertoirePhotos(fichierEtude);
    if (dossier.isEmpty() || etude.Count() == 0)
        return 0;
    // A photo folder that is a link may lead anywhere: nothing is written
    // there, which is said once when there was a photo to copy.
    const QString refus = photos::RefusDossierPhotos(fichierEtude);
    bool refusees = false;
    // The poles by their name as the export writes it under their photos.
    QHash<QString, QString> poles;
    for (const ZORPtr& z : etude)
        if (z->Support)
            poles.insert(z->Support->Nom.trimmed(), z->Support->Nom);
    static const QRegularExpression nomPhoto(QStringLiteral("^(.+)_([1-4])\\.jpg$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList echecs;
    NouvellesPhotos nouvelles(dossier);
    const classeur::Worksheet feuille = wb.Sheets(3);
    for (const classeur::Shape& forme : feuille.Shapes().liste()) {
        QString legende;
        try {
            if (forme.Type() != classeur::msoPicture)
                continue;
            const classeur::Range coin = forme.TopLeftCell();
            if (coin.Row() >= 1048576)
                continue;
            legende = feuille.Cells(coin.Row() + 1, coin.Column()).Text().trimmed();
            const QRegularExpressionMatch m = nomPhoto.match(legende);
            if (!m.hasMatch() || !poles.contains(m.captured(1).trimmed()))
                continue;
            const QString cible = photos::FichierPhoto(fichierEtude, poles.value(m.captured(1).trimmed()), m.captured(2).toInt());
            if (cible.isEmpty()) {
                echecs << legende + QStringLiteral(" : ce nom ne peut pas être celui d'un fichier");
                continue;
            }
            if (QFileInfo::exists(cible) || QFileInfo(cible).isSymLink())
                continue;
            if (!refus.isEmpty()) {
                refusees = true;
                continue;
            }
            const QByteArray octets = forme.OctetsImage();
            if (!estImage(octets)) {
                echecs << legende + QStringLiteral(" : l'image du classeur n'est ni un JPEG ni un PNG");
                continue;
            }
            const QString cause = nouvelles.ecrit(legende, cible, octets);
            if (!nouvelles.dossierRefuse().isEmpty())
                break;
            if (!cause.isEmpty())
                echecs << legende + QStringLiteral(" : ") + cause;
        } catch (const std::exception& e) {
            echecs << (legende.isEmpty() ? QStringLiteral("une image de la feuille « Photos »") : legende) +
                          QStringLiteral(" : ") + descriptionErreur(e);
        }
    }
    if (refusees)
        ihm::ui().message(QStringLiteral("Attention : les photos du classeur n'ont pas été copiées. ") + refus);
    const int copiees = nouvelles.nomme(echecs);
    if (copiees > 0)
        Utile::EcritLog(QStringLiteral("import liste appuis, photos copiées : ") + QString::number(copiees));
    const QString debut = QStringLiteral("Attention : des photos du classeur n'ont pas pu être copiées dans le dossier des "
                                         "photos « ") +
                          QDir::toNativeSeparators(dossier) + QStringLiteral(" »");
    if (!nouvelles.dossierRefuse().isEmpty())
        ihm::ui().message(debut + QStringLiteral(" : ") + nouvelles.dossierRefuse() +
                          QStringLiteral("."));
    else if (!echecs.isEmpty())
        ihm::ui().message(debut + QStringLiteral(" :\r\n") + Texte::Lignes(echecs));
    return copiees;
}

}
