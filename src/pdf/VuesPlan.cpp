#include "VuesPlan.h"
#include "Globals.h"

bool ggVisuOuverte = false;

namespace VuesPlan {

std::function<void(QWidget&)> Accueil;
std::function<Canevas*(int)> LegendeTV;
std::function<void()> VueGlobaleVisuZOR;
std::function<void()> VueGlobaleVisuZORPlus;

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
