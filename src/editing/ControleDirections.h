#pragma once
// The check of a pole's directions before they are accepted.
#include "model/clsZOR.h"

namespace lecture {

// Where the check found a fault: the level and the direction's index on it,
// and the box of the direction editor that holds what is wrong.
struct FauteDirection {
    int niveau = -1;
    int direction = -1;
    enum class Case { Cable, Angle, Portee, Fleche, Temperature } boite = Case::Cable;
};

// Walks levels 0 to 3 and their directions in order; at the first direction
// without a cable, with a span not above zero or (its span passing) a sag not
// above zero, shows the matching request and returns false; then at the
// first whose span, angle, measured sag or its temperature breaks the rule
// the annex is read with (model/Regles.h), says which box must hold what.
// True when every direction passes. *ou, when given, receives the place of
// the fault.
bool ControleDirections(clsZOR& zor, FauteDirection* ou = nullptr);
// The same on the current pole calculation.
bool ControleDirections();

}
