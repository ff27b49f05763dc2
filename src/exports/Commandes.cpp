#include "exports/Commandes.h"
#include "model/FichiersPartages.h"
#include "results/AfficheResultats.h"
#include "exports/ChoixPlusieursSupport.h"
#include "exports/Chemins.h"
#include "results/ZORSupportEnveloppe.h"
#include "model/Enregistrement.h"
#include "model/Erreur.h"
#include "model/Ihm.h"
#include <functional>
#include "model/Globals.h"
#include "model/Helpers.h"
#include "workbook/EcritureEtude.h"
#include <QDir>
#include <QFileInfo>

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
// An error the export let through is told by erreur (given its description).
// The closing message names the folder and the number of files written,
// of the kind named (singulier, pluriel).
void exportEnregistrements(const QString& titre, bool remplacementSeulement, const std::function<bool()>& exporter,
                           const std::function<QString(const QString&)>& erreur, const QString& singulier,
                           const QString& pluriel)
{
    const partage::EcritureEnCours enCours;
    if (ggZOR()->Support->Nom.isEmpty())
        return;
    const ZORPtr garde = ggZOR();
    const std::shared_ptr<clsSupportCol> propositions = garde->SupportsProposes;
    ChoixPlusieursSupport::AfficherFeuille(titre, remplacementSeulement);
    if (ggNbAppuisChoisis == 0)
        return;
    bool ok = false;
    try {
        ok = exporter();
    } catch (const std::exception& e) {
        ihm::ui().message(erreur(descriptionErreur(e)));
    }
    ggZOR() = garde;
    garde->SupportsProposes = propositions ? propositions : std::make_shared<clsSupportCol>();
    // The pole sheets show each pole in the results window in turn: it shows
    // the current pole again, the one the pole list names.
    if (zorSupportEnveloppeChargee())
        ZORCalc::AfficheResultats();
    if (ok)
        ihm::ui().message(MessageExportTermine(derniersFichiers(), singulier, pluriel));
}

}

void mnuFichierExportAppui_Click()
{
    exportEnregistrements(QStringLiteral("L'export des fiches appuis n'est plus nécessaire : le fichier des appuis "
                                         "(annexe C6) les remplace"),
                          false, [] { return ggZORCol()->ExportFicheAppui(); },
                          [](const QString&) {
                              return QStringLiteral("Erreur : vérifier la présence du fichier modèle ") + ggRepInitial
                                   + QStringLiteral("/fiche appui.xls");
                          },
                          QStringLiteral("fiche appui enregistrée"), QStringLiteral("fiches appuis enregistrées"));
}

void ExportFichesMIRALD()
{
    exportEnregistrements(QStringLiteral("Les fiches MIRALD à fournir concernent les appuis remplacés ou renforcés, "
                                         "ainsi que les appuis utilisés appartenant à Vantel sans étiquete bleue"),
                          true, [] { return ggZORCol()->GenereFichesMIRALDC4(); },
                          [](const QString& d) { return QStringLiteral("Erreur export liste appuis : ") + d; },
                          QStringLiteral("fiche MIRALD (annexe C4) enregistrée"),
                          QStringLiteral("fiches MIRALD (annexe C4) enregistrées"));
}

void ExportExcelfichierAnnexeC7()
{
    const partage::EcritureEnCours enCours;
    const QString nom = NomFichierAnnexeC7(*ggZOR());
    // Its name comes from the study: a link of that name is not written
    // through, wherever it leads.
    const QString lien = enregistrement::LienRefuse(nom);
    if (!lien.isEmpty()) {
        ihm::ui().message(QStringLiteral("Erreur export annexe C7 : ") + lien);
        return;
    }
    // A file of that name the study has not written itself (another study's
    // annex, or one edited by hand) is replaced only once the user says so.
    if (QFileInfo::exists(nom) && !ecriture::EstFichierDeLEtude(nom) &&
        !ihm::ui().confirmer(QStringLiteral("Attention : le fichier « ") + QDir::toNativeSeparators(nom) +
                             QStringLiteral(" » existe déjà : c'est une annexe C7 enregistrée auparavant, avec son propre "
                                            "contenu.\r\n\r\n"
                                            "OK : le remplacer par l'export de l'étude en cours.\r\n"
                                            "Annuler : ne rien enregistrer.")))
        return;
    ggZORCol()->ExportAnnexeC7(nom, enregistrement::Liens::Refuses);
}

}
