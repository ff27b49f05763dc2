#include "VuesPlan.h"
#include "Globals.h"

bool ggVisuOuverte = false;

namespace VuesPlan {

Crochets& crochets()
{
    static Crochets c;
    return c;
}

void RafraichitVisuZOR()
{
    if (ggVisuOuverte && crochets().VueGlobaleVisuZOR)
        crochets().VueGlobaleVisuZOR();
}

void ArteresVisuZORPlus()
{
    if (ggVisuPlusOuverte && crochets().InitcbArteresVisuZORPlus)
        crochets().InitcbArteresVisuZORPlus();
}

void RafraichitVisuZORPlus()
{
    if (ggVisuPlusOuverte && crochets().VueGlobaleVisuZORPlus)
        crochets().VueGlobaleVisuZORPlus();
}

}
