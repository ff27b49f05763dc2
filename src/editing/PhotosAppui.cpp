// The pole's photos in the pole editor: add or replace, remove, open.
//
// The buttons act on the photos of the pole the window was opened on: a name
// typed in the box and not yet validated may be that of another pole, whose
// photos are not touched. They change the photos the study holds, at once
// and as unsaved changes of the study: the photo folder gets them at the
// save (results/Photos.h), and a study left without saving leaves it as it
// was. A rename carries the photos with the pole, which holds them.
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
    if (!chemin.isEmpty() && Utile::FichierExiste(chemin))
        Photo[size_t(i)]->setPixmap(QPixmap::fromImage(photoReduite(chemin)));
    else
        Photo[size_t(i)]->clear();
}

QString ZOREditerSupport::fichierPhoto(int k) const
{
    const ZORPtr z = mZORInitial ? mZORInitial : ggZOR();
    return z ? photos::FichierOuRien(z->Photos[size_t(k - 1)]) : QString();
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
        const QString copie = photos::GardeDeCote(choisi);
        const ZORPtr z = mZORInitial ? mZORInitial : ggZOR();
        z->Photos[size_t(Index)] = copie;
        MarqueEtudeModifiee();
        Photo[size_t(Index)]->setPixmap(QPixmap::fromImage(image));
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur copie photo : "), e);
    }
}

void ZOREditerSupport::BtnSupprimePhoto_Click(int Index)
{
    const ZORPtr z = mZORInitial ? mZORInitial : ggZOR();
    if (z && !z->Photos[size_t(Index)].isEmpty()) {
        z->Photos[size_t(Index)].clear();
        MarqueEtudeModifiee();
    }
    Photo[size_t(Index)]->clear();
}

void ZOREditerSupport::Photo_DblClick(int Index)
{
    const QString chemin = fichierPhoto(Index + 1);
    if (!chemin.isEmpty())
        ihm::ui().ouvrirDocument(chemin);
}
