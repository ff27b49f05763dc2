#pragma once
// The printed plan of the current artery: one PDF page beside the study
// workbook, in plan metres, with a header and a legend block.

namespace plan {

class GeometrieArtere;

// Writes the artery ggArtereCourante into ggFichierListeAppuis +
// ".Graphique.pdf" through ggPdf, with the metre window of g (fitted to the
// page) and its reference angle, and opens the file through the seam once it
// is completely written. Failing statements are left out one by one; ggZOR
// is the same afterwards.
void DessineArterePdf(const GeometrieArtere& g);

}
