#pragma once
// The main window's commands that save the study, and the save questions they
// and the study opening ask. Each is the whole body of its menu handler.
namespace commandesFichier {

// "&Exporter résultats sous Excel": the annex C6 export when a study workbook
// was read (after its pre-export check), otherwise the single-pole workbook
// of a named current pole, otherwise nothing.
void mnuFichierExport_Click();
// The current pole calculation saved alone.
void ExportExcelfichierSeul();
// The save question asked before another study is opened, when the study has
// unsaved changes; ggAnnulation is -1 afterwards when the opening must stop.
void AfficheContinuer();
// "&Quitter" up to the unloading: asks the save question when no study
// workbook is loaded and the pole has unsaved changes. True when the program
// may end.
bool QuitterAccepte();

}
