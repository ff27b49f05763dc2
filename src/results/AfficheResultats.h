#pragma once
// The results display: fills the results window from the current pole
// calculation's results and stores the verdict colours and available efforts.

#include <QString>

class clsSupport;

namespace ZORCalc {
void AfficheResultats();
// A pole type shown grey, without its results: a small post other than "POT"
// itself, a wall bracket ("ORT..."), an electricity-network pole.
bool AppuiNonCalcule(const clsSupport& S);
// The first two by the catalogue reference alone (the calculation command's
// rule): "POT" followed by anything in any case, or "ORT...".
bool ReferenceNonCalculee(const QString& RefMirald);
}
