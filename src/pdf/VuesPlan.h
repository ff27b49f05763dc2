#pragma once
// Calls from the lower layers (results window, editors, drawing) into the plan
// views, which sit above them: hooks that the plan views set when they are
// created and clear when they go.
#include <functional>

class Canevas;

// The single-pole plan view is loaded.
extern bool ggVisuOuverte;

namespace VuesPlan {

// Legend box k (0 to 3) of the single-pole plan view; loads the view.
extern std::function<Canevas*(int)> LegendeTV;
// Whole-view commands of the single-pole and of the artery plan views.
extern std::function<void()> VueGlobaleVisuZOR;
extern std::function<void()> VueGlobaleVisuZORPlus;
// Refills the artery list of the artery plan view.
extern std::function<void()> InitcbArteresVisuZORPlus;

// The whole-view command of the view when it is loaded; nothing otherwise.
// Failures go to the caller.
void RafraichitVisuZOR();
void RafraichitVisuZORPlus();
// The artery list of the artery plan view refilled when the view is loaded.
void ArteresVisuZORPlus();

}
