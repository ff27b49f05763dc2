#pragma once
// The main window's "&Fichier" commands that open the reference data
// editors: each sets the hourglass, shows its window modeless in front (the
// catalogue editors after setting the mode they open in) and sets the arrow
// back. An editor already open is only brought to the front.
namespace editeurs {

void FichierEditerSupport_Click();        // "BD &Appuis"
void FichierEditerSupportERDF_Click();    // "BD &Appuis ERDF"
void FichierEditerCable_Click();          // "BD &Câbles"
void FichierEditerCablesERDF_Click();     // "BD &Câbles ERDF"
void FichierEditerFleches_Click();        // "BD &Flèches"
void FichierEditerFlechesERDF_Click();    // "BD &Flèches ERDF"
void FichierEditerHypos_Click();          // "BD &Hypothèses climatiques"
void FichierEditerBranchements_Click();   // "Efforts dus aux Branchements"

}
