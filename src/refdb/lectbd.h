#pragma once
// The reference database: catalogue readers of cables, climatic hypotheses
// and pole types.
#include "Records.h"
#include <QString>

namespace lectbd {

// Fills the cable named cable.Nom; false (with a message) when the catalogue
// does not know it, false without a message for a blank name.
bool LitCable(clsCable& cable);
// Fills the hypothesis named hypo.Nom for the voltage class hypo.Volt among the
// visible rows; a message when there is none. Failures go to the caller.
void LitHypothese(clsHypo& hypo);
// Fills the pole type support.RefMirald (same nature first, then any nature);
// false when the catalogue does not know it.
bool LitSupport(clsSupport& support);
// Class of the first visible row of that reference, trimmed; also gives its
// Description and RefMirald. Empty when there is none.
QString TrouveClasse(const QString& reference, QString& description, QString& refMirald);

}
