#pragma once
// The room a text takes in a cell as the spreadsheet lays it out, for the
// writers that size rows to show a long value whole over several lines
// rather than let it be made unreadably small. The widths are those of the
// workbooks' font (Calibri, and Carlito, its metric twin, where LibreOffice
// prints), rounded up a little so that a row is never too low; a character
// it lacks is measured in the face fontconfig gives in its place.
#include "classeur/Classeur.h"
#include <QString>
#include <QStringList>

namespace classeur {

// Width in points of the text on one line at the font size given.
double LargeurTexte(const QString& texte, double taille, bool gras = false);

// Lines the text takes wrapped within a field of the width given in points:
// broken at blanks and after a hyphen or a slash, a word longer than a line
// broken where it reaches the edge; at least one line.
int LignesRenvoyees(const QString& texte, double largeur, double taille, bool gras = false);
// The same lines, each as it is shown (a line ends after its blank, which
// the spreadsheet does not show; a paragraph break ends a line, even an
// empty one).
QStringList LignesDuTexte(const QString& texte, double largeur, double taille, bool gras = false);

// The width in points LibreOffice, where the forms are printed, lays out a
// range of columns whose width is given in points (5.7 % wider).
double LargeurLibreOffice(double points);

// Height in points of a row showing the lines given at the font size given,
// each line `interligne` times the size (Calibri's by default).
double HauteurLignes(int lignes, double taille, double interligne = 1.22);
// The height of a line of the text in its font's size: Calibri's, or
// taller where a character is printed from another face (a script Calibri
// does not have, printed from the face of LibreOffice's fallback).
double Interligne(const QString& texte);

// Makes the field (a cell or a range made one cell, whose first row is the
// row sized) show the text whole. A text on one line is left as it is. A
// longer one is wrapped, never made smaller, and the field's first row raised,
// when the field's rows are too low for its lines, to the height they need
// (the field's other rows keep theirs). With a least size (points) below the
// field's font size, a text too long for the field's rows is first made
// smaller, down to that size: on one line when it fits there, otherwise
// wrapped at that size and the row raised. Gives the points the row gained.
double MontreEnEntier(const Range& champ, const QString& texte, double tailleMin = 0);

}
