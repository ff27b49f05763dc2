// The raster background command of the study menu.
#include "Globals.h"
#include "Ihm.h"
#include "MenuPrincipal.h"
#include "VisuZORPlus.h"

// Lets the user pick a jpg to lay under the plan, keeps its path in ggFichierRaster and shows it
// on the artery plan.
void MenuPrincipal::AjoutRaster_Click()
{
    const QString chemin = ihm::ui().fichierOuvrir(QStringLiteral("Ouverture raster"),
                                                   QStringLiteral("Fond de plan raster (*.jpg)"), QString());
    // Cancelling the choice also drops the raster chosen before, so none is kept.
    if (chemin.isEmpty()) {
        ggFichierRaster.clear();
        return;
    }
    ggFichierRaster = chemin;
    // An open plan is rescaled and redrawn in place, with its whole view shown.
    if (ggVisuPlusOuverte) {
        VisuZORPlus& v = VisuZORPlus::Instance();
        v.InitEchelleArtere();
        v.AfficheRaster();
        v.BtnVisuglobale_click();
    } else {
        ouvre(VisuZORPlus::Instance());
    }
}
