// Commands of the main window whose windows and writers come later: each one
// says so and changes nothing. A command that gets its real body leaves this
// file for a file of its own.
#include "Globals.h"
#include "Ihm.h"
#include "MenuPrincipal.h"

namespace {
void nonDisponible() { ihm::ui().message(QStringLiteral("Commande non disponible dans cette version.")); }
}

void MenuPrincipal::FichierEditerCable_Click()
{
    ggModeERDF = false;
    nonDisponible();
}

void MenuPrincipal::FichierEditerSupport_Click()
{
    ggModeERDF = false;
    nonDisponible();
}

void MenuPrincipal::FichierEditerFleches_Click() { nonDisponible(); }

void MenuPrincipal::FichierEditerHypos_Click() { nonDisponible(); }

void MenuPrincipal::FichierEditerBranchements_Click() { nonDisponible(); }

void MenuPrincipal::FichierEditerFlechesERDF_Click() { nonDisponible(); }

void MenuPrincipal::FichierEditerCablesERDF_Click()
{
    ggModeERDF = true;
    nonDisponible();
}

void MenuPrincipal::FichierEditerSupportERDF_Click()
{
    ggModeERDF = true;
    nonDisponible();
}

