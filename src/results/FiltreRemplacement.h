#pragma once
// The operator's engineering rules that restrict the reinforcement or
// replacement poles proposed for a studied pole.
#include "model/Records.h"
#include <vector>

namespace filtre {

// Numbers of the rules that hide proposal P of the studied pole S, in the
// order they are evaluated: rule 1, then rules 2 to 15 in reinforcement mode
// or rules 16 to 28 in replacement mode. couleurP is P's verdict colour
// (reinforcement rule 15). Empty when P stays visible.
std::vector<int> ReglesQuiCachent(const clsSupport& S, const clsSupport& P, bool renforcement, int couleurP);

inline bool PropositionCachee(const clsSupport& S, const clsSupport& P, bool renforcement, int couleurP)
{
    return !ReglesQuiCachent(S, P, renforcement, couleurP).empty();
}

}
