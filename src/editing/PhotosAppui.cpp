// The pole's photos in the pole editor: add or replace, remove, open.
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "results/Photos.h"
#include "editing/ZOREditerSupport.h"
#include <QFile>
#include <QLabel>
#include <QPixmap>

void ZOREditerSupport::montrePhoto(int i, const QString& chemin)
{
    if (Utile::FichierExiste(chemin))
        Photo[size_t(i)]->setPixmap(QPixmap(chemin));
    else
        Photo[size_t(i)]->clear();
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
        const QString refus = photos::RefusDossierPhotos(ggFichierEtude);
        if (!refus.isEmpty())
            throw ErreurZor(ErreurZor::AccesChemin, refus);
        Utile::CreeArborescence(photos::RepertoirePhotos(ggFichierEtude));
        const QString cible = photos::FichierPhoto(ggFichierEtude, Nom->text(), Index + 1);
        if (cible.isEmpty())
            throw ErreurZor(ErreurZor::NomFichierIncorrect);
        photos::CopiePhoto(choisi, cible);
        if (!Utile::FichierExiste(cible)) {
            Photo[size_t(Index)]->clear();
            return;
        }
        const QPixmap image(cible);
        if (image.isNull())
            throw ErreurZor(ErreurZor::ImageIncorrecte);
        Photo[size_t(Index)]->setPixmap(image);
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur copie photo : "), e);
    }
}

void ZOREditerSupport::BtnSupprimePhoto_Click(int Index)
{
    const QString chemin = photos::FichierPhoto(ggFichierEtude, Nom->text(), Index + 1);
    try {
        if (!chemin.isEmpty())
            photos::SupprimePhoto(chemin);
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur suppression photo : "), e);
        return;
    }
    Photo[size_t(Index)]->clear();
}

void ZOREditerSupport::Photo_DblClick(int Index)
{
    const QString chemin = photos::FichierPhoto(ggFichierEtude, Nom->text(), Index + 1);
    if (!chemin.isEmpty())
        ihm::ui().ouvrirDocument(chemin);
}
