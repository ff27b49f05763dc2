#pragma once
// Connects the results windows to the layers below them.

namespace resultats {
// The calculation's study recalculation shows each pole through the results
// display. Run once by the program (and by tests) before any calculation.
void Installe();
}
