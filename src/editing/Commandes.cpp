#include "Commandes.h"
#include "Ihm.h"
#include "Outils.h"
#include "ZORDonneesGenerales.h"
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

}
