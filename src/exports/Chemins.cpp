#include "exports/Chemins.h"
#include "model/Globals.h"
#include "model/Helpers.h"

namespace exports {

QString CheminPresDeLEtude(const QString& nomFichier)
{
    QString chemin = Utile::RepertoireFichier(ggFichierListeAppuis) + QLatin1Char('/') + nomFichier;
    if (!chemin.startsWith(QLatin1String("//")))
        chemin.replace(QLatin1String("//"), QLatin1String("/"));
    return chemin;
}

}
