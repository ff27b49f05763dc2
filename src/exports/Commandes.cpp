#include "Commandes.h"
#include "Globals.h"
#include "Helpers.h"

namespace exports {

QString NomFichierAnnexeC7(clsZOR& zor)
{
    zor.Adresse = zor.Support->Adresse;
    const QString dossier = Utile::RepertoireFichier(ggFichierListeAppuis);
    if (!zor.RefCommande.isEmpty())
        return dossier + Utile::NomFichierValide(zor.RefCommande) + QStringLiteral("_C7.xlsx");
    if (!zor.Commune.trimmed().isEmpty())
        return dossier + Utile::NomFichierValide(zor.Commune) + QLatin1Char(' ') + Utile::NomFichierValide(zor.Adresse)
             + QStringLiteral("_Annexe C7.xlsx");
    return dossier + QStringLiteral("NomCommune ") + Utile::NomFichierValide(zor.Adresse)
         + QStringLiteral("_Annexe C7.xlsx");
}

void ExportExcelfichierAnnexeC7()
{
    const QString nom = NomFichierAnnexeC7(*ggZOR());
    ggZORCol()->ExportAnnexeC7(nom);
}

}
