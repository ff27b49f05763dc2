// The raster background command of the study menu.
#include "model/Globals.h"
#include "model/Ihm.h"
#include "shell/MenuPrincipal.h"
#include "plan/VisuZORPlus.h"

void MenuPrincipal::AjoutRaster_Click()
{
    const QString chemin = ihm::ui().fichierOuvrir(QStringLiteral("Ouverture raster"),
                                                   QStringLiteral("Fond de plan raster (*.jpg)"), QString());
    if (chemin.isEmpty()) {
        ggFichierRaster.clear();
        return;
    }
    ggFichierRaster = chemin;
    if (ggVisuPlusOuverte) {
        VisuZORPlus& v = VisuZORPlus::Instance();
        v.InitEchelleArtere();
        v.AfficheRaster();
        v.BtnVisuglobale_click();
    } else {
        ouvre(VisuZORPlus::Instance());
    }
}
