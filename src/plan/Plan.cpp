/*
 * Fills the plan views' hooks with lambdas acting only on a loaded view, and keeps the artery
 * view's hooks in one static.
 */
#include "Plan.h"
#include "VisuZOR.h"
#include "VisuZORPlus.h"
#include "VuesPlan.h"

void plan::Installe()
{
    auto& c = VuesPlan::crochets();
    c.LegendeTV = [](int k) -> Canevas* {
        // An unloaded view or a rank outside 0..3 gives no legend.
        VisuZOR* v = VisuZOR::SiChargee();
        return (v && k >= 0 && k < 4) ? v->LegendeTV[size_t(k)] : nullptr;
    };
    c.VueGlobaleVisuZOR = [] {
        if (VisuZOR* v = VisuZOR::SiChargee())
            v->BtnVisuglobale_click();
    };
    c.VueGlobaleVisuZORPlus = [] {
        if (VisuZORPlus* v = VisuZORPlus::SiChargee())
            v->BtnVisuglobale_click();
    };
}

plan::Crochets& plan::crochets()
{
    static Crochets c;
    return c;
}
