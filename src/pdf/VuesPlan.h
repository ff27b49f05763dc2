#pragma once
// Calls from the lower layers (results window, editors, drawing) into the plan
// views, which sit above them: hooks that the plan views set when they are
// created and clear when they go.
#include <functional>

class Canevas;
class QWidget;

// The single-pole plan view is loaded.
extern bool ggVisuOuverte;

namespace VuesPlan {

// Hosts a plan view just loaded (the main window makes it one of its child
// windows); not set, the view stands on its own.
extern std::function<void(QWidget&)> Accueil;
// Legend box k (0 to 3) of the single-pole plan view; loads the view.
extern std::function<Canevas*(int)> LegendeTV;
// Whole-view commands of the single-pole and of the artery plan views.
extern std::function<void()> VueGlobaleVisuZOR;
extern std::function<void()> VueGlobaleVisuZORPlus;

// The whole-view command of the view when it is loaded; nothing otherwise.
// Failures go to the caller.
void RafraichitVisuZOR();
void RafraichitVisuZORPlus();

}
