// The main window's file commands: the save and quit logic lives with the
// study writers' commands.
#include "CommandesFichier.h"
#include "MenuPrincipal.h"

void MenuPrincipal::mnuFichierExport_Click() { commandesFichier::mnuFichierExport_Click(); }

void MenuPrincipal::ExportExcelfichierSeul() { commandesFichier::ExportExcelfichierSeul(); }

void MenuPrincipal::AfficheContinuer() { commandesFichier::AfficheContinuer(); }

void MenuPrincipal::FichierQuitter_Click()
{
    // Closing the window unloads it, which ends the program.
    if (commandesFichier::QuitterAccepte())
        close();
}
