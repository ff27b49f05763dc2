#include "VuesPlan.h"
#include "Globals.h"
#include "Graphique.h"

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

void RafraichitVisuZORPlus()
{
    if (ggVisuPlusOuverte && crochets().VueGlobaleVisuZORPlus) {
        // The whole view places and draws the poles; it names none.
        const Graphique::IndexNomsPlan index;
        crochets().VueGlobaleVisuZORPlus();
    }
}

}
