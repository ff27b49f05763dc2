#pragma once
// The printed plan of the current artery: one PDF page beside the study
// workbook, in plan metres, with a header and a legend block.
#include <QString>

namespace plan {

class GeometrieArtere;

// The artery plan's file: ggFichierListeAppuis + ".artere.pdf". (Its name
// differs from the pole plan's, "<study>.graphique.pdf", by more than the
// case of its letters: on a disk that ignores case, neither replaces the
// other.)
QString FichierPlanArtere();

// Writes the artery ggArtereCourante into FichierPlanArtere() through ggPdf, with the metre window of g (fitted to the
// page) and its reference angle, and opens the file through the seam once it
// is completely written. Failing statements are left out one by one; ggZOR
// is the same afterwards.
void DessineArterePdf(const GeometrieArtere& g);

}
