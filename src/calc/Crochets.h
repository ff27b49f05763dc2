#pragma once
// What the calculation needs from the windows above it (the main window's
// wait frame, the results display), reached through functions the program
// sets at start; and the calculation's own switches.
#include <QString>
#include <functional>

namespace calc {

struct Crochets {
    // Shows (true) or hides (false) the main window's wait frame.
    std::function<void(bool)> attenteVisible;
    // Text of the wait frame's label (the studied pole's name).
    std::function<void(const QString&)> attenteTexte;
    // Fills the results window with the results of ggZOR (loads it hidden
    // when it is not loaded). Nothing is shown when it is not set.
    std::function<void()> afficheResultats;
};
Crochets& crochets();

struct Options {
    // Every candidate pole calculated from scratch (true) instead of from the
    // part shared by all the poles of one pole calculation (false). Both give
    // the same results to the last bit; the first serves to check the second.
    bool calculLitteral = false;
    // Catalogue rows read again at each use instead of being kept for the
    // length of one search or one study recalculation.
    bool sansCacheCatalogue = false;
};
Options& options();

// What the proposal searches did since the program started (tests, benchmarks).
struct Statistiques {
    long recherches = 0;   // searches that went through the catalogue
    long candidats = 0;    // candidate poles calculated
    long rapides = 0;      // pole calculations made from the shared part
};
Statistiques& statistiques();

// While one of these lives, a message already shown is not shown again: each
// user command (a study read, a pole chosen, a button of the results window)
// holds one for its whole run, so that its calculations, searches and
// drawings show a message once. Nested ones share the outermost one's memory.
class MessagesUniques {
public:
    MessagesUniques();
    ~MessagesUniques();
    MessagesUniques(const MessagesUniques&) = delete;
    MessagesUniques& operator=(const MessagesUniques&) = delete;

private:
    bool m_installe = false;
};

}
