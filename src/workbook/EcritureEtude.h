#pragma once
// Writing a study back to workbooks: the annex C6 export of a study of
// several poles (a new "Export n" sheet with the study and its fresh results,
// and the pole photos) with its pre-export check, and the save of the current
// pole calculation alone (single-pole study workbook).
//
// The writers are the study's methods in the program's own terms
// (ggZORCol.ExportResultatsC6 ...); they live here, above the model, because
// they need the workbook layer and the calculation.
#include "Collections.h"
#include <QString>

// Checks that the study carries what the annex C6 export needs (commune,
// INSEE code, coordinates; directions with a cable; poles with a direction or
// a connection lump sum). Shows its own message and returns false otherwise.
bool ExportResultatsC6OK(const clsZORCol& Col);

// Recalculates every pole and writes the study with its results into a new
// "Export n" sheet of a workbook made from NomFichier, the photos into its
// sheet "Photos", and saves it beside the study workbook ggFichierListeAppuis
// under the order reference (over the study workbook when there is none).
// Shows "Export terminé" once saved, or its error message; true when saved.
// ggZOR is the same pole calculation afterwards, whatever happened.
bool ExportResultatsC6(clsZORCol& Col, const QString& NomFichier);
// The same, saved under FichierSortie instead (the command-line driver).
bool ExportResultatsC6(clsZORCol& Col, const QString& NomFichier, const QString& FichierSortie);

// Saves the pole calculation zor (always ggZOR) alone: without a study file,
// into a workbook made from the template "Appui-ZORNX.xlsx" saved in the
// application folder under the pole's name, which becomes ggFichierEtude;
// with one, as a new "Export n" sheet of the study file, saved over it.
// NomFichier is not used. Shows nothing on success, its error message
// otherwise; true when saved.
bool ExportResultatsC6(clsZOR& zor, const QString& NomFichier);

namespace ecriture {

// File name of the single-pole template in the application folder.
inline constexpr const char* ModeleAppui = "Appui-ZORNX.xlsx";

// A pole whose remaining efforts and verdict colours are written: its type is
// exactly "POT" (blanks around it allowed), or begins neither with "POT" nor
// with "ORT" (any case) and it is not a pole of the electricity network.
bool AvecResultats(const clsSupport& S);

// Verdict colour of a calculated pole as the workbooks show it (green, amber
// or red, &HBBGGRR), with or without the added fibre. An amber pole of the
// electricity network is red.
int CouleurVerdictExcel(const clsSupport& S, bool avecFibre);

// True for a file the program ships in its application folder (templates,
// database, guide): no workbook is ever saved over one.
bool EstFichierDuProgramme(const QString& chemin);

// Export number of a workbook's sheet name less its first seven characters:
// the number the text begins with, to the nearest integer (halves to even).
int NumeroExport(const QString& reste);

}
