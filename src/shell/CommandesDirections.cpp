// The main window's commands that open the direction editor and the window
// that adds a cable along several poles.
#include "MenuPrincipal.h"
#include "editing/Commandes.h"

void MenuPrincipal::ZOREditReseauxTV_Click() { edition::ZOREditReseauxTV_Click(); }

void MenuPrincipal::AfficheAjoutCable() { edition::AfficheAjoutCable(); }
