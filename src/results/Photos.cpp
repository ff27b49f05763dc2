#include "results/Photos.h"
#include "model/Enregistrement.h"
#include "model/Erreur.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace photos {

QString RepertoirePhotos(const QString& fichierEtude)
{
    if (fichierEtude.size() < 5)
        return QString();
    const QString coupe = fichierEtude.left(fichierEtude.size() - 5);
    const int sep = std::max(fichierEtude.lastIndexOf(QLatin1Char('/')), fichierEtude.lastIndexOf(QLatin1Char('\\')));
    const QString dossier = fichierEtude.left(sep + 1);
    if (coupe.size() > dossier.size())
        return dossier + coupe.mid(dossier.size()).toUpper() + QStringLiteral("_Photos");
    return coupe + QStringLiteral("_Photos");
}

QString FichierPhoto(const QString& fichierEtude, const QString& nomAppui, int k)
{
    const QString dossier = RepertoirePhotos(fichierEtude);
    if (dossier.isEmpty())
        return QString();
    // Without separators the name stays inside the folder ("_k.jpg" follows it).
    const QString nom = Utile::NomFichierValide(nomAppui.trimmed());
    const QString chemin =
        QDir::cleanPath(dossier + QLatin1Char('/') + nom + QLatin1Char('_') + QString::number(k) + QStringLiteral(".jpg"));
    if (QFileInfo(chemin).absolutePath() != QFileInfo(QDir::cleanPath(dossier)).absoluteFilePath())
        return QString();
    return chemin;
}

namespace {

// The refusal of a link at the photo file cible or at its folder.
QString refusPhoto(const QString& cible)
{
    const QString dossier = QFileInfo(cible).absolutePath();
    return enregistrement::LienSurLeChemin(cible, QFileInfo(dossier).absolutePath());
}

}

QString RefusDossierPhotos(const QString& fichierEtude)
{
    const QString dossier = RepertoirePhotos(fichierEtude);
    if (dossier.isEmpty())
        return QString();
    return enregistrement::LienSurLeChemin(dossier, QFileInfo(fichierEtude).absolutePath());
}

bool SupprimePhoto(const QString& cible)
{
    // A photo folder that is a link: nothing is removed where it leads. A
    // photo that is itself a link goes, never the file it leads to.
    const QString dossier = QFileInfo(cible).absolutePath();
    const QString lien = enregistrement::LienSurLeChemin(dossier, QFileInfo(dossier).absolutePath());
    if (!lien.isEmpty())
        throw ErreurZor(ErreurZor::AccesChemin, lien);
    if (::unlink(QFile::encodeName(cible).constData()) == 0)
        return true;
    if (errno != ENOENT)
        throw ErreurZor(ErreurZor::AccesChemin, QStringLiteral("La photo « %1 » n'a pas pu être supprimée : %2.")
                                                    .arg(QDir::toNativeSeparators(cible), enregistrement::Cause(errno)));
    return false;
}

void SignalePhotosEcartees(const QStringList& causes)
{
    if (!causes.isEmpty())
        ihm::ui().message(QStringLiteral("Attention : photos non reprises dans le classeur :\r\n")
                          + Texte::Lignes(causes));
}

// Copies a file over another in one step: the copy is written beside the
// target and renamed over it once whole on the disk, so a failed copy leaves
// the old file whole and says which file failed and why.
void CopiePhoto(const QString& source, const QString& cible)
{
    // Neither a link of the photo's name nor a photo folder that is a link
    // is written through.
    const QString lien = refusPhoto(cible);
    if (!lien.isEmpty())
        throw ErreurZor(ErreurZor::AccesChemin, lien);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw ErreurZor(ErreurZor::FichierIntrouvable);
    enregistrement::FichierAtomique out(cible, enregistrement::Liens::RefusesAvecDossier);
    if (!out.ouvre())
        throw ErreurZor(ErreurZor::AccesChemin, out.message());
    while (!in.atEnd()) {
        const QByteArray bloc = in.read(1 << 20);
        if (bloc.isEmpty() && in.error() != QFileDevice::NoError)
            throw ErreurZor(ErreurZor::ErreurEntreeSortie,
                            QStringLiteral("La photo « %1 » ne peut pas être lue.").arg(QDir::toNativeSeparators(source)));
        if (!out.ecrit(bloc))
            break;
    }
    if (!out.valide())
        throw ErreurZor(out.erreurSysteme() == ENOSPC || out.erreurSysteme() == EFBIG ? ErreurZor::DisquePlein
                                                                                      : ErreurZor::ErreurEntreeSortie,
                        out.message());
}

namespace {

// One folder under two paths (through links) or one path.
bool memeDossier(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    if (QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath()))
        return true;
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

}

QString MetDeCotePhotosRemplacees(const QString& cible, const QString& fichierEtude)
{
    const QString dossier = RepertoirePhotos(cible);
    if (dossier.isEmpty() || memeDossier(dossier, RepertoirePhotos(fichierEtude)))
        return QString();
    const QFileInfo fi(dossier);
    if (fi.isSymLink() || !fi.isDir() ||
        QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
        return QString();
    const QString base = QDir::cleanPath(fi.absoluteFilePath()) + QStringLiteral(" remplacées ") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH'h'mm'm'ss's'"));
    QString aPart = base;
    struct stat st;
    for (int n = 2; ::lstat(QFile::encodeName(aPart).constData(), &st) == 0; ++n)
        aPart = base + QStringLiteral(" (%1)").arg(n);
    if (std::rename(QFile::encodeName(dossier).constData(), QFile::encodeName(aPart).constData()) != 0)
        return QStringLiteral("Attention : les photos de l'annexe remplacée n'ont pas pu être mises à part (%1) : elles "
                              "restent dans le dossier « %2 » et seront reprises avec l'annexe.")
            .arg(enregistrement::Cause(errno), QDir::toNativeSeparators(dossier));
    return QStringLiteral("Les photos de l'annexe remplacée sont conservées à part dans le dossier « %1 ».")
        .arg(QDir::toNativeSeparators(aPart));
}

namespace {
std::vector<std::pair<QString, QString>>& renommees()
{
    static std::vector<std::pair<QString, QString>> r;
    return r;
}
}

void NoteRenommee(const QString& de, const QString& vers) { renommees().emplace_back(de, vers); }

void OublieRenommees() { renommees().clear(); }

std::vector<std::pair<QString, QString>> AnnuleRenommees()
{
    auto& r = renommees();
    std::vector<std::pair<QString, QString>> annulees;
    for (auto it = r.rbegin(); it != r.rend(); ++it) {
        const QFileInfo ancien(it->first), nouveau(it->second);
        if (!ancien.exists() && !ancien.isSymLink() && nouveau.isFile() && QFile::rename(it->second, it->first))
            annulees.insert(annulees.begin(), *it);
    }
    r.clear();
    return annulees;
}

void RefaitRenommees(const std::vector<std::pair<QString, QString>>& renommees)
{
    for (const auto& [de, vers] : renommees) {
        const QFileInfo nouveau(vers);
        if (!nouveau.exists() && !nouveau.isSymLink() && QFileInfo(de).isFile() && QFile::rename(de, vers))
            NoteRenommee(de, vers);
    }
}

}
