// Commands of the main window whose windows and writers come later: each one
// says so and changes nothing. A command that gets its real body leaves this
// file for a file of its own.
#include "Globals.h"
#include "Ihm.h"
#include "MenuPrincipal.h"

namespace {
void nonDisponible() { ihm::ui().message(QStringLiteral("Commande non disponible dans cette version.")); }
}

void MenuPrincipal::ZOREditReseauxTV_Click() { nonDisponible(); }

void MenuPrincipal::AfficheAjoutCable() { nonDisponible(); }

void MenuPrincipal::mnuFichierExportAppui_Click() { nonDisponible(); }

void MenuPrincipal::ExportFichesMIRALD() { nonDisponible(); }

void MenuPrincipal::mnuFichierExportComac_Click() { nonDisponible(); }

void MenuPrincipal::mnuFichierExportComac1Support_Click() { nonDisponible(); }
