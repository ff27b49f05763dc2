#pragma once
// The check of a pole's directions before they are accepted.
#include "model/clsZOR.h"

namespace lecture {

// Walks levels 0 to 3 and their directions in order; at the first direction
// without a cable, with a span not above zero or (its span passing) a sag not
// above zero, shows the matching request and returns false. True when every
// direction passes.
bool ControleDirections(clsZOR& zor);
// The same on the current pole calculation.
bool ControleDirections();

}
