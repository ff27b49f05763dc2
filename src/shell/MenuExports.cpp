// The main window's annex export commands.
#include "MenuPrincipal.h"
#include "exports/Commandes.h"

// Each annex export command of the main window hands over to its namesake in the exports module.
void MenuPrincipal::ExportExcelfichierAnnexeC7() { exports::ExportExcelfichierAnnexeC7(); }

void MenuPrincipal::mnuFichierExportAppui_Click() { exports::mnuFichierExportAppui_Click(); }

void MenuPrincipal::ExportFichesMIRALD() { exports::ExportFichesMIRALD(); }
