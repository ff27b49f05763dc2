#pragma once
// The results display: fills the results window from the current pole
// calculation's results and stores the verdict colours and available efforts.

#include <QString>

class clsSupport;

namespace ZORCalc {
void AfficheResultats();
// What the display keeps in the current pole calculation (its catalogue row
// read again, usability, verdict colours, available efforts, proposals in
// their order, initial pole), the window left as it is: for a command that
// goes through many poles and shows the last.
void ValeursResultats();
// A pole type shown grey, without its results: a small post other than "POT"
// itself, a wall bracket ("ORT..."), an electricity-network pole.
bool AppuiNonCalcule(const clsSupport& S);
// The first two by the catalogue reference alone (the calculation command's
// rule): "POT" followed by anything in any case, or "ORT...".
bool ReferenceNonCalculee(const QString& RefMirald);
}
