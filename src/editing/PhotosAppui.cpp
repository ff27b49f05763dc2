// The pole's photos in the pole editor: add or replace, remove, open, and
// carried to the pole's new name when it is renamed.
//
// The buttons act on the photos of the pole the window was opened on, by its
// stored name: a name typed in the box and not yet validated may be that of
// another pole, whose photos are not touched.
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "results/Photos.h"
#include "classeur/Classeur.h"
#include "editing/ZOREditerSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace {

// A photo read at the size it is shown at most: a camera's photo of many
// millions of pixels is decoded reduced (the JPEG reader reduces while it
// decodes), not refused for the memory its full size would take.
QImage photoReduite(const QString& fichier, QString* erreur = nullptr)
{
    constexpr int CoteAffiche = 1024;
    QImageReader lecteur(fichier);
    const QSize taille = lecteur.size();
    if (taille.width() > CoteAffiche || taille.height() > CoteAffiche)
        lecteur.setScaledSize(taille.scaled(CoteAffiche, CoteAffiche, Qt::KeepAspectRatio));
    QImage image = lecteur.read();
    if (image.isNull() && erreur)
        *erreur = lecteur.errorString();
    return image;
}

// The photo a chosen file makes, decoded before anything is copied: an
// ordinary JPEG or PNG file within the limits the exports accept
// (classeur::ControleImage refuses a pipe or a device before opening it),
// which the picture reader can decode. Raises ErreurZor naming the file and
// the cause otherwise.
QImage photoChoisie(const QString& fichier)
{
    classeur::ControleImage(fichier);
    QString erreur;
    QImage image = photoReduite(fichier, &erreur);
    if (image.isNull())
        throw ErreurZor(ErreurZor::ImageIncorrecte,
                        QStringLiteral("L'image « %1 » ne peut pas être affichée : %2")
                            .arg(QDir::toNativeSeparators(fichier), erreur));
    return image;
}

}

void ZOREditerSupport::montrePhoto(int i, const QString& chemin)
{
    if (Utile::FichierExiste(chemin))
        Photo[size_t(i)]->setPixmap(QPixmap::fromImage(photoReduite(chemin)));
    else
        Photo[size_t(i)]->clear();
}

QString ZOREditerSupport::fichierPhoto(int k) const
{
    // A pole not yet named has no photo of its own.
    if (mNomInitial.isEmpty())
        return QString();
    return photos::FichierPhoto(ggFichierEtude, mNomInitial, k);
}

void ZOREditerSupport::BtnPhoto1_Click(int Index)
{
    try {
        const QString choisi = ihm::ui().fichierOuvrir(QStringLiteral("Charge photo"),
                                                       QStringLiteral("Fichier photo (*.jpg)"), ggRepInitial);
        if (choisi.isEmpty())
            return;
        if (ggFichierEtude.size() <= 4)
            return;
        if (mNomInitial.isEmpty()) {
            ihm::ui().message(QStringLiteral("Les photos d'un appui portent son nom : veuillez valider l'appui avec "
                                             "son nom SVP, puis l'ouvrir de nouveau pour y ajouter ses photos."));
            return;
        }
        const QString refus = photos::RefusDossierPhotos(ggFichierEtude);
        if (!refus.isEmpty())
            throw ErreurZor(ErreurZor::AccesChemin, refus);
        // The chosen file is checked first: a file refused never takes the
        // place of the photo already there.
        const QImage image = photoChoisie(choisi);
        Utile::CreeArborescence(photos::RepertoirePhotos(ggFichierEtude));
        const QString cible = fichierPhoto(Index + 1);
        if (cible.isEmpty())
            throw ErreurZor(ErreurZor::NomFichierIncorrect);
        photos::CopiePhoto(choisi, cible);
        MarqueEtudeModifiee();
        if (!Utile::FichierExiste(cible)) {
            Photo[size_t(Index)]->clear();
            return;
        }
        Photo[size_t(Index)]->setPixmap(QPixmap::fromImage(image));
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur copie photo : "), e);
    }
}

void ZOREditerSupport::BtnSupprimePhoto_Click(int Index)
{
    const QString chemin = fichierPhoto(Index + 1);
    try {
        if (!chemin.isEmpty() && photos::SupprimePhoto(chemin))
            MarqueEtudeModifiee();
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur suppression photo : "), e);
        return;
    }
    Photo[size_t(Index)]->clear();
}

void ZOREditerSupport::Photo_DblClick(int Index)
{
    const QString chemin = fichierPhoto(Index + 1);
    if (!chemin.isEmpty())
        ihm::ui().ouvrirDocument(chemin);
}

void ZOREditerSupport::renommePhotos(const QString& ancien, const QString& nouveau)
{
    if (ggFichierEtude.size() <= 4 || ancien.isEmpty())
        return;
    // A photo folder that is a link is left as it is, names included.
    const QString refus = photos::RefusDossierPhotos(ggFichierEtude);
    if (!refus.isEmpty()) {
        ihm::ui().message(QStringLiteral("Les photos de l'appui ") + ancien +
                          QStringLiteral(" gardent leur nom : ") + refus);
        return;
    }
    QStringList restees;
    for (int k = 1; k <= 4; ++k) {
        const QString de = photos::FichierPhoto(ggFichierEtude, ancien, k);
        const QString vers = photos::FichierPhoto(ggFichierEtude, nouveau, k);
        if (de.isEmpty() || vers.isEmpty() || de == vers)
            continue;
        const QFileInfo source(de);
        if (!source.exists() && !source.isSymLink())
            continue;
        // A file already under the new name (a photo left by another pole)
        // is never replaced: this photo keeps its old name, and the user is told.
        QString cause;
        if (QFileInfo::exists(vers) || QFileInfo(vers).isSymLink())
            cause = QStringLiteral("le fichier « %1 » existe déjà").arg(QFileInfo(vers).fileName());
        else if (!QFile::rename(de, vers))
            cause = QStringLiteral("le fichier ne peut pas être renommé");
        else
            photos::NoteRenommee(de, vers);
        if (!cause.isEmpty())
            restees << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(de), cause);
    }
    if (!restees.isEmpty())
        ihm::ui().message(QStringLiteral("Les photos suivantes gardent l'ancien nom de l'appui (") + ancien +
                          QStringLiteral(") et ne s'affichent plus avec l'appui ") + nouveau + QStringLiteral(" :\r\n") +
                          Texte::Lignes(restees));
}
