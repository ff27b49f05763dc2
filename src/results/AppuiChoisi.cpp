// The results side of the choice of a pole in the main window's pole list.
#include "calc/Crochets.h"
#include "results/AfficheResultats.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "calc/Recherche.h"
#include "results/Resultats.h"
#include "pdf/VuesPlan.h"
#include "results/ZORSupportEnveloppe.h"

QString resultats::AfficheAppuiChoisi(const QString& nom)
{
    const ZORColPtr etude = ggZORCol();
    if (etude->Count() == 0)
        return QString();
    const ZORPtr zor = etude->Item(nom, true);
    if (!zor)
        return QString();
    ggZOR() = zor;
    ggAvecRemplacement = bool(zor->SupportRemplacement);
    calc::MessagesUniques commande; // each message once for the whole command
    Utile::ChercheSupportsProposes();
    ZORCalc::AfficheResultats();
    if (zorSupportEnveloppeChargee()) {
        // The window shows the pole chosen: the controls set here change
        // nothing of the study.
        const AffichageEnCours affichage;
        ZORSupportEnveloppe& f = zorSupportEnveloppe();
        f.OptionRemplacement[zor->Support->optUtilisable == CodesOuiNon::Oui ? 1 : 0]->setValue(true);
        const bool cache = ZORCalc::AppuiNonCalcule(*zor->Support);
        f.framePrincipale->setVisible(!cache);
        f.CadreNonCalcule->setVisible(cache);
        f.optRemplacement->setValue(0);
    }
    VuesPlan::RafraichitVisuZOR();
    VuesPlan::RafraichitVisuZORPlus();
    return QString::number(Graphique::IndiceZOR(zor->Support->Nom) + 1) + QStringLiteral(" / ") +
           QString::number(etude->Count());
}

void resultats::RecalculeAppuiCourant()
{
    const bool enveloppe = zorSupportEnveloppeChargee();
    if (!enveloppe && !ggVisuOuverte && !ggVisuPlusOuverte)
        return;
    const ZORPtr zor = ggZOR();
    if (!zor || !zor->Support)
        return;
    calc::MessagesUniques commande; // each message once for the whole command
    // The proposals and the studied pole's figures, then the replacement's,
    // as the study's recalculation does for each pole.
    ggAvecRemplacement = false;
    Utile::ChercheSupportsProposes();
    if (zor->SupportRemplacement) {
        ggAvecRemplacement = true;
        Utile::ChercheSupportsProposes();
    }
    if (enveloppe)
        ZORCalc::AfficheResultats();
    VuesPlan::RafraichitVisuZOR();
    VuesPlan::RafraichitVisuZORPlus();
}
