#pragma once
// The main window's export commands, as plain functions its handlers call in
// one line: they read the current study and pole calculation, ask what they
// need through the seam and run the exports of this library.
#include <QString>

class clsZOR;

namespace exports {

// Name of the annex C7 file of the current pole calculation, in the study
// workbook's folder: after the order reference when there is one, else after
// the commune and address, else "NomCommune " and the address. Every part
// taken from the study is cleaned of the characters file names refuse, so
// study data cannot choose the folder. Copies the pole's address into the
// study address first.
QString NomFichierAnnexeC7(clsZOR& zor);
// The toolbar's "Annexe C7".
void ExportExcelfichierAnnexeC7();
// "Export résultats sur la &fiche Appui": the chooser with every pole
// preselected, then one pole sheet per chosen pole; the same keeping and
// giving back of the current pole calculation.
void mnuFichierExportAppui_Click();
// The toolbar's "Annexe C4": the chooser with the poles that have a chosen
// pole preselected, then one record per chosen pole. The current pole
// calculation and its proposals are current again afterwards; "Export
// terminé" only when every record was written.
void ExportFichesMIRALD();

}
