// The main window's record exports: the pole sheets ("Export résultats sur la
// &fiche Appui", toolbar "export fiche") and the annex C4 records (toolbar
// "MIRALD"), each through the pole chooser.
#include "MenuPrincipal.h"
#include "exports/Commandes.h"

void MenuPrincipal::mnuFichierExportAppui_Click() { exports::mnuFichierExportAppui_Click(); }

void MenuPrincipal::ExportFichesMIRALD() { exports::ExportFichesMIRALD(); }
