#include "Commandes.h"
#include "Collections.h"
#include "Globals.h"
#include "Ihm.h"
#include "Outils.h"
#include "ZORAjoutCable.h"
#include "ZORDonneesGenerales.h"
#include "ZOREditerDirTV.h"
#include "ZOREditerSupport.h"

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
