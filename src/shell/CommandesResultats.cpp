// The results reports of the study menu, in the form handed to COMAC.
#include "MenuPrincipal.h"
#include "plan/RapportsResultats.h"

void MenuPrincipal::mnuFichierExportComac_Click() { rapports::ResultatsTousSupports(); }

void MenuPrincipal::mnuFichierExportComac1Support_Click() { rapports::ResultatsSupportEnCours(); }
