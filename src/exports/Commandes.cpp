#include "Commandes.h"
#include "ChoixPlusieursSupport.h"
#include "Ihm.h"
#include <functional>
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

namespace {

// A record export of the chosen poles: the exports make each pole current in
// turn, so the current pole calculation and its proposals are kept and given
// back afterwards, whatever the outcome.
void exportEnregistrements(const QString& titre, bool remplacementSeulement, const std::function<bool()>& exporter)
{
    if (ggZOR()->Support->Nom.isEmpty())
        return;
    const ZORPtr garde = ggZOR();
    const std::shared_ptr<clsSupportCol> propositions = garde->SupportsProposes;
    ChoixPlusieursSupport::AfficherFeuille(titre, remplacementSeulement);
    if (ggNbAppuisChoisis == 0)
        return;
    const bool ok = exporter();
    ggZOR() = garde;
    garde->SupportsProposes = propositions ? propositions : std::make_shared<clsSupportCol>();
    if (ok)
        ihm::ui().message(QStringLiteral("Export terminé"));
}

}

void ExportFichesMIRALD()
{
    exportEnregistrements(QStringLiteral("Les fiches MIRALD à fournir concernent les appuis remplacés ou renforcés, "
                                         "ainsi que les appuis utilisés appartenant à Vantel sans étiquete bleue"),
                          true, [] { return ggZORCol()->GenereFichesMIRALDC4(); });
}

void ExportExcelfichierAnnexeC7()
{
    const QString nom = NomFichierAnnexeC7(*ggZOR());
    ggZORCol()->ExportAnnexeC7(nom);
}

}
