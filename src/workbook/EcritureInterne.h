#pragma once
// What the two workbook writers share.
#include "classeur/Classeur.h"
#include <QString>
#include <exception>

namespace ecriture {

// The file chosen for the saves of the study open when its folder could not
// be written (ChoisitFichierExportC6); empty otherwise.
QString& fichierChoisi();

// "Erreur export liste appuis : " and the description, through the seam.
void MessageErreurExport(const std::exception& e);
void MessageErreurExport(const QString& description);

// Adds after the last sheet a sheet named "Export " and the number that
// follows the export number of the last sheet (from the end) whose name
// contains "Export ", selects it and gives it back. A name already taken
// fails, as it would in the spreadsheet.
classeur::Worksheet AjouteFeuilleExport(const classeur::Workbook& wb, int* numero = nullptr);

// Copies rows 1 to derniereLigne of the first sheet to the top of feuille:
// the column widths first, then everything.
void CopieEntete(classeur::Application& xl, const classeur::Workbook& wb, const classeur::Worksheet& feuille,
                 int derniereLigne);

// Writes a number; a value that is not finite leaves the cell as it is.
void EcritNombre(const classeur::Range& cellule, double valeur);
// Writes a text of the study so that the cell reads it back as it is: a
// leading apostrophe, which the cell input takes for the mark of a text, is
// written twice.
void EcritTexte(const classeur::Range& cellule, const QString& texte);

}
