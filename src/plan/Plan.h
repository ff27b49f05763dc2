#pragma once
// Connects the plan views to the layers below them.

namespace plan {
// The drawing fills the level legends of the single-pole plan view, and the
// lower layers ask the views for a whole view, through VuesPlan::crochets().
// Run once by the program (and by tests) before any drawing.
void Installe();
}
