#pragma once
// Connects the results windows to the layers below them.

namespace resultats {
// The calculation's study recalculation shows each pole through the results
// display. Run once by the program (and by tests) before any calculation.
void Installe();
}

#include <QString>

namespace resultats {
// What the main window's pole list does when the user picks a pole: the first
// pole calculation of the study whose pole has that name becomes current, its
// proposals are searched and its results shown (in replacement mode when it
// has a replacement pole), the mode follows the pole's usability, the results
// window shows its main frame or its "not calculated" frame, and the open plan
// views are redrawn. Gives the text of the pole's position ("3 / 12"), empty
// when the study holds no such pole.
QString AfficheAppuiChoisi(const QString& nom);
// After a change of the catalogue: the current pole is calculated again (its
// studied pole, then its replacement pole when it has one) and shown again in
// the results window and the plan views that are open. Nothing is done while
// none of them is open.
void RecalculeAppuiCourant();
}
