#pragma once
// Calls from the lower layers (results window, editors, drawing) into the plan
// views, which sit above them: hooks set by the plan views' library
// (plan::Installe()). A hook not set does nothing.
#include <functional>

class Canevas;

// The single-pole plan view is loaded.
extern bool ggVisuOuverte;

namespace VuesPlan {

struct Crochets {
    // Legend box k (0 to 3) of the single-pole plan view when the view is
    // loaded; nothing otherwise (it never loads the view).
    std::function<Canevas*(int)> LegendeTV;
    // Whole-view commands of the single-pole and of the artery plan views,
    // when they are loaded.
    std::function<void()> VueGlobaleVisuZOR;
    std::function<void()> VueGlobaleVisuZORPlus;
};
Crochets& crochets();

// The whole-view command of the view when it is loaded; nothing otherwise.
// Failures go to the caller.
void RafraichitVisuZOR();
void RafraichitVisuZORPlus();

}
