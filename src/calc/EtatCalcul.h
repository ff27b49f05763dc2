#pragma once
// The working state of the load calculation: one set of variables for the
// whole run, overwritten by every calculation (directions d = 0 to 40 by
// levels n = 0 to 3; forces in N, lengths in m, angles in radians).
#include "model/Records.h"
#include <array>

using TableDirections = std::array<std::array<double, 4>, 41>; // [d][n]

extern std::array<HypoPtr, 4> ggHyposCalcul;
// The hypothesis of a slot was not found in the catalogue at the last preparation.
extern std::array<bool, 4> ggHypoIntrouvable;
extern std::array<std::array<CablePtr, 4>, 41> ggCablesCalcul;
extern TableDirections ggCosDir;
extern TableDirections ggSinDir;
extern TableDirections ggPoidsLineique;
extern TableDirections ggES;
extern TableDirections ggT0;
extern TableDirections ggChargeVent;
extern TableDirections ggCoefSurcharge;
extern TableDirections ggTension;
extern TableDirections ggFX1;
extern TableDirections ggFY1;
extern TableDirections ggFX2;
extern TableDirections ggFY2;
extern TableDirections ggEffortDirection;
extern std::array<double, 4> ggEffortNappe;
extern double ggAngleVent;
extern double ggPasVent;
extern double ggTauCalcul;
extern double ggEffortBranchementsCuivre;
extern double ggEffortBranchementsFibre;
extern bool ggHypoDP;
extern int ggNumHypo;
extern double ggCoefHypo;

// Puts the working state back as at start (tests).
void ReinitialiseEtatCalcul();
