#pragma once
// The calculation of one pole with a pole calculation, and the connection
// loads.
#include "model/clsZOR.h"

namespace Global {

// Calculates pole with the pole calculation zor (always the current one,
// ggZOR): the studied pole, its replacement or a catalogue candidate. Every
// hypothesis and wind direction from -200 to +200 grades; the governing case
// is kept in the pole, in zor and in zor's directions. Failures show
// "Erreur calcul : " and leave the results as far as they were computed.
void CalculSupport(clsZOR& zor, clsSupport& pole);

// Copper and fibre connection efforts (N) of a pole for the current
// hypothesis (DP rates when ggHypoDP).
void EffortsBranchements(int NbCuivre, int NbFibre, double& EffortCuivre, double& EffortFibre, const clsSupport& pole);

}
