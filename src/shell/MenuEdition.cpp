// The main window's commands that open the study editors.
#include "MenuPrincipal.h"
#include "editing/Commandes.h"

void MenuPrincipal::ZOREditGenerales_Click() { edition::ZOREditGenerales_Click(); }

void MenuPrincipal::ZOREditSupport_Click() { edition::EditerAppui_Click(); }

void MenuPrincipal::ZOREditReseauxTV_Click() { edition::ZOREditReseauxTV_Click(); }

void MenuPrincipal::AjoutCable_Click() { edition::AjoutCable_Click(); }
