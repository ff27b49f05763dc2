#include "VuesPlan.h"
#include "Globals.h"

bool ggVisuOuverte = false;

namespace VuesPlan {

std::function<Canevas*(int)> LegendeTV;
std::function<void()> VueGlobaleVisuZOR;
std::function<void()> VueGlobaleVisuZORPlus;
std::function<void()> InitcbArteresVisuZORPlus;

void RafraichitVisuZOR()
{
    if (ggVisuOuverte && VueGlobaleVisuZOR)
        VueGlobaleVisuZOR();
}

void RafraichitVisuZORPlus()
{
    if (ggVisuPlusOuverte && VueGlobaleVisuZORPlus)
        VueGlobaleVisuZORPlus();
}

}

namespace VuesPlan {

void ArteresVisuZORPlus()
{
    if (ggVisuPlusOuverte && InitcbArteresVisuZORPlus)
        InitcbArteresVisuZORPlus();
}

}
