/*
 * Defines the working variables of the load calculation, all zero or empty at start, and the
 * function that puts them back to that state.
 */
#include "calc/EtatCalcul.h"

std::array<HypoPtr, 4> ggHyposCalcul;
std::array<bool, 4> ggHypoIntrouvable{};
// One cable slot per direction (0 to 40) and level (0 to 3), the same shape as the TableDirections
// tables.
std::array<std::array<CablePtr, 4>, 41> ggCablesCalcul;
TableDirections ggCosDir{};
TableDirections ggSinDir{};
TableDirections ggPoidsLineique{};
TableDirections ggES{};
TableDirections ggT0{};
TableDirections ggChargeVent{};
TableDirections ggCoefSurcharge{};
TableDirections ggTension{};
TableDirections ggFX1{};
TableDirections ggFY1{};
TableDirections ggFX2{};
TableDirections ggFY2{};
TableDirections ggEffortDirection{};
std::array<double, 4> ggEffortNappe{};
double ggAngleVent = 0;
double ggPasVent = 0;
double ggTauCalcul = 0;
double ggEffortBranchementsCuivre = 0;
double ggEffortBranchementsFibre = 0;
bool ggHypoDP = false;
int ggNumHypo = 0;
double ggCoefHypo = 0;

void ReinitialiseEtatCalcul()
{
    // Every table, pointer, flag and scalar goes back to zero or empty, including the hypothesis
    // slots and the not-found flags.
    ggHyposCalcul = {};
    ggHypoIntrouvable = {};
    ggCablesCalcul = {};
    for (auto* t : {&ggCosDir, &ggSinDir, &ggPoidsLineique, &ggES, &ggT0, &ggChargeVent, &ggCoefSurcharge, &ggTension,
                    &ggFX1, &ggFY1, &ggFX2, &ggFY2, &ggEffortDirection})
        *t = {};
    ggEffortNappe = {};
    ggAngleVent = ggPasVent = ggTauCalcul = ggEffortBranchementsCuivre = ggEffortBranchementsFibre = 0;
    ggHypoDP = false;
    ggNumHypo = 0;
    ggCoefHypo = 0;
}
