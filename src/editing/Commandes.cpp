#include "editing/Commandes.h"
#include "model/Collections.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include "editing/Outils.h"
#include "editing/ZORAjoutCable.h"
#include "editing/ZORDonneesGenerales.h"
#include "editing/ZOREditerDirTV.h"
#include "editing/ZOREditerSupport.h"

namespace edition {

namespace {
void ouvre(FenetreEdition& (*fenetre)())
{
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    garde([&] { fenetre().Affiche(); });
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

}
