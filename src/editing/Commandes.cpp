/*
 * Opens the study's edit windows from the menu commands and closes them before the study is left.
 * Each window-opening command shows the hourglass pointer while its window's Affiche runs inside
 * garde, then sets the arrow back. FermeEditeursEtude collects the created windows whose Charge()
 * is true, asks the user once for all of them, and only then closes each one.
 */
#include "editing/Commandes.h"
#include "model/Collections.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include "editing/Outils.h"
#include "editing/ZORAjoutCable.h"
#include "editing/ZORDonneesGenerales.h"
#include "editing/ZOREditerDirTV.h"
#include "editing/ZOREditerSupport.h"
#include <QStringList>
#include <vector>

namespace edition {

namespace {
void ouvre(FenetreEdition& (*fenetre)())
{
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    garde([&] { fenetre().Affiche(); });
    // The arrow is set only after garde has returned.
    ihm::ui().pointeur(ihm::Pointeur::Fleche);
}
}

void ZOREditGenerales_Click()
{
    ouvre([]() -> FenetreEdition& { return zorDonneesGenerales(); });
}

void EditerAppui_Click()
{
    ouvre([]() -> FenetreEdition& { return zorEditerSupport(); });
}

void ZOREditReseauxTV_Click()
{
    ouvre([]() -> FenetreEdition& { return zorEditerDirTV(); });
}

void AjoutCable_Click()
{
    // With fewer than two entries in ggZORCol(), the TV networks window opens instead of the cable
    // dialog.
    if (ggZORCol()->Count() < 2) {
        ZOREditReseauxTV_Click();
        return;
    }
    AfficheAjoutCable();
}

void AfficheAjoutCable()
{
    garde([] { zorAjoutCable().AfficheModal(); });
}

void DechargeDirections()
{
    if (zorEditerDirTVCree())
        zorEditerDirTV().Decharge();
}

bool FermeEditeursEtude()
{
    std::vector<FenetreEdition*> ouvertes;
    // Each ...Cree() test comes first, so that this check never calls a window accessor for a
    // window not yet created.
    if (zorEditerDirTVCree() && zorEditerDirTV().Charge())
        ouvertes.push_back(&zorEditerDirTV());
    if (zorEditerSupportCree() && zorEditerSupport().Charge())
        ouvertes.push_back(&zorEditerSupport());
    if (zorDonneesGeneralesCreee() && zorDonneesGenerales().Charge())
        ouvertes.push_back(&zorDonneesGenerales());
    if (zorAjoutCableCree() && zorAjoutCable().Charge())
        ouvertes.push_back(&zorAjoutCable());
    if (ouvertes.empty())
        return true;
    QStringList titres;
    for (const FenetreEdition* f : ouvertes)
        titres << QStringLiteral("« ") + f->windowTitle() + QStringLiteral(" »");
    // One window gives "La fenêtre « A » est ouverte"; two give "Les fenêtres « A », « B » sont
    // ouvertes".
    const QString fenetres = titres.size() == 1 ? QStringLiteral("La fenêtre ") + titres.front() + QStringLiteral(" est ouverte")
                                                : QStringLiteral("Les fenêtres ") + titres.join(QStringLiteral(", ")) +
                                                      QStringLiteral(" sont ouvertes");
    // Cancel returns false and leaves every window open, with its input kept.
    if (!ihm::ui().confirmer(fenetres + QStringLiteral(" sur l'étude en cours : ce qui y est saisi sans être validé sera "
                                                       "perdu.\r\n\r\nOK : fermer et continuer.\r\nAnnuler : revenir à "
                                                       "l'étude en cours.")))
        return false;
    for (FenetreEdition* f : ouvertes)
        garde([f] { f->Ferme(); });
    return true;
}

}
