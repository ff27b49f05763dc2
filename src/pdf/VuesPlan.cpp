/*
 * Keeps one hook table for the process, made on first use, and runs a view's whole-view command
 * only while that view is loaded and its hook is set.
 */
#include "pdf/VuesPlan.h"
#include "model/Globals.h"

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
    if (ggVisuPlusOuverte && crochets().VueGlobaleVisuZORPlus)
        crochets().VueGlobaleVisuZORPlus();
}

}
