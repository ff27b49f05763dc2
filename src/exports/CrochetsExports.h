#pragma once
// What the exports need of the main window, set by the shell at start.
#include <functional>

namespace exports {

struct Crochets {
    // Width of the main window in twips; the pole chooser places itself from it.
    std::function<int()> largeurFenetrePrincipale;
};
Crochets& crochets();

}
