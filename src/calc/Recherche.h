#pragma once
// The proposal search of the current pole calculation and the recalculation
// of a whole study.
#include "model/clsZOR.h"
#include <QString>

namespace Utile {

// Calculates the current pole calculation ggZOR (its replacement pole in
// replacement mode) and, when the studied pole is overloaded, unusable, or
// wooden with vehicle access, calculates every suitable catalogue pole type
// in its place and keeps in ggZOR->SupportsProposes those that carry the
// load. Shows the main window's wait frame meanwhile.
void ChercheSupportsProposes();

// Every pole calculation of ggZORCol in turn: proposals rebuilt, studied pole
// calculated and shown, then the same in replacement mode for a pole that has
// a replacement pole. ggZOR is the last pole calculation afterwards and
// ggAvecRemplacement is false.
void RecalculeEtude();

// Confirms the catalogue type RefMirald as the replacement pole of zor: a new
// pole with the studied pole's connections and options, then the catalogue
// row. Gives the new replacement pole.
SupportPtr ConfirmeSupportRemplacement(clsZOR& zor, const QString& RefMirald);

}
