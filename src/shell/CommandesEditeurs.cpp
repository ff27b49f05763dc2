// The "&Fichier" commands that open the reference data editors in the MDI
// area: pole and cable catalogues (normal and electricity-network modes), the
// two sag tables, the climatic hypotheses and the connection lump sums.
#include "MenuPrincipal.h"
#include "editors/OuvertureEditeurs.h"

void MenuPrincipal::FichierEditerSupport_Click() { editeurs::FichierEditerSupport_Click(); }

void MenuPrincipal::FichierEditerSupportERDF_Click() { editeurs::FichierEditerSupportERDF_Click(); }

void MenuPrincipal::FichierEditerCable_Click() { editeurs::FichierEditerCable_Click(); }

void MenuPrincipal::FichierEditerCablesERDF_Click() { editeurs::FichierEditerCablesERDF_Click(); }

void MenuPrincipal::FichierEditerFleches_Click() { editeurs::FichierEditerFleches_Click(); }

void MenuPrincipal::FichierEditerFlechesERDF_Click() { editeurs::FichierEditerFlechesERDF_Click(); }

void MenuPrincipal::FichierEditerHypos_Click() { editeurs::FichierEditerHypos_Click(); }

void MenuPrincipal::FichierEditerBranchements_Click() { editeurs::FichierEditerBranchements_Click(); }
