/*
 * Runs the proposal search of the current pole calculation and recalculates a whole study.
 * ChercheSupportsProposes calculates the pole to compare, which is the studied pole or, in
 * replacement mode, its replacement pole. It saves the values that candidate calculations
 * overwrite, then, when rechercheNecessaire says so, reads and calculates each reference of each
 * candidate class and keeps the ones that hold the load. Attente, the catalogue session and the
 * message guard are locals of the search, so they last exactly as long as it does. RecalculeEtude
 * drives that search over each pole calculation of ggZORCol, setting ggZOR and ggAvecRemplacement
 * before each call.
 */
#include "Recherche.h"
#include "CalculSupport.h"
#include "Catalogue.h"
#include "Crochets.h"
#include "Erreur.h"
#include "Globals.h"
#include "Ihm.h"
#include "CalculInterne.h"
#include "lectbd.h"
#include <vector>

namespace Utile {

namespace {

// Wait frame and hourglass for the length of a search, also when it fails.
class Attente {
public:
    // Each hook is called only when it is set; the hourglass pointer is set in every case.
    explicit Attente(const QString& nom)
    {
        auto& c = calc::crochets();
        if (c.attenteVisible)
            c.attenteVisible(true);
        if (c.attenteTexte)
            c.attenteTexte(nom);
        ihm::ui().pointeur(ihm::Pointeur::Sablier);
    }
    // As a local of the search, it also runs when an exception leaves the try block, so the frame
    // is hidden and the pointer reset after a failure.
    ~Attente()
    {
        ihm::ui().pointeur(ihm::Pointeur::Defaut);
        auto& c = calc::crochets();
        if (c.attenteVisible)
            c.attenteVisible(false);
    }
    // Copies are refused so that one frame shown is hidden exactly once.
    Attente(const Attente&) = delete;
    Attente& operator=(const Attente&) = delete;
};

// The values of the pole calculation that the candidates' calculations
// overwrite, put back after the search.
struct Sauvegarde {
    int NumHypoDim;
    double EffortSupplementaire, EffortSupplementaireFibre;
    QString RefMirald;
    const clsSupport* PoleDesEfforts;
    std::vector<double> effortsDirections;

    // Directions are read level by level in the same order that restaure walks them, so index i
    // pairs each saved EffortMaxi with its direction.
    Sauvegarde(clsZOR& zor, const clsSupport& calcule)
        : NumHypoDim(zor.NumHypoDim), EffortSupplementaire(zor.EffortSupplementaire),
          EffortSupplementaireFibre(zor.EffortSupplementaireFibre), RefMirald(calcule.RefMirald),
          PoleDesEfforts(zor.PoleDesEfforts)
    {
        for (int n = 0; n < clsZOR::NbNappes; ++n)
            for (int d = 0; d < calc::nbDirections(zor, n); ++d)
                effortsDirections.push_back(zor.DirTV(d, n)->EffortMaxi);
    }
    void restaure(clsZOR& zor, clsSupport& calcule) const
    {
        calcule.RefMirald = RefMirald;
        zor.NumHypoDim = NumHypoDim;
        zor.EffortSupplementaire = EffortSupplementaire;
        zor.EffortSupplementaireFibre = EffortSupplementaireFibre;
        zor.PoleDesEfforts = PoleDesEfforts;
        size_t i = 0;
        for (int n = 0; n < clsZOR::NbNappes; ++n)
            for (int d = 0; d < calc::nbDirections(zor, n) && i < effortsDirections.size(); ++d)
                zor.DirTV(d, n)->EffortMaxi = effortsDirections[i++];
    }
};

// A search is needed for an unusable pole, for a wooden pole whose Vehicule is neither blank nor
// "NON" in any case, or when the pole is overloaded. For example, EffortAComparer 3 against
// EffortMaxi 3500 gives 3000 < 3500, so a search runs.
bool rechercheNecessaire(const clsSupport& etudie, const clsSupport& calcule)
{
    if (etudie.optUtilisable == CodesOuiNon::Non)
        return true;
    if (!etudie.Vehicule.trimmed().isEmpty() && etudie.Vehicule.toUpper() != QLatin1String("NON") && etudie.EstBois())
        return true;
    return calcule.EffortAComparer * 1000 < calcule.EffortMaxi;
}

}

void ChercheSupportsProposes()
{
    // The pole calculation is held for the whole search, whatever happens to
    // ggZOR meanwhile.
    const ZORPtr zorPtr = ggZOR();
    clsZOR& zor = *zorPtr;
    calc::SessionCatalogue session;
    calc::MessagesUniques messagesUniques;
    Attente attente(zor.Support ? zor.Support->Nom : QString());
    try {
        // The studied pole is the first thing the search reads (its name for
        // the wait frame): without it nothing else is done.
        if (!zor.Support)
            throw calc::objetNonDefini();
        // Replacement mode needs both the global flag and a replacement pole. Outside it, earlier
        // proposals are dropped and the replacement option is cleared.
        const bool remplacement = ggAvecRemplacement && zor.SupportRemplacement;
        SupportPtr calcule;
        if (!remplacement) {
            zor.SupportsProposes = std::make_shared<clsSupportCol>();
            zor.optSupportRemplacement = false;
            calcule = zor.Support;
        } else {
            calcule = zor.SupportRemplacement;
        }

        // The pole is calculated before the save so that Sauvegarde records its own results, not
        // those of an earlier calculation.
        Global::CalculSupport(zor, *calcule);
        const Sauvegarde sauvegarde(zor, *calcule);

        if (rechercheNecessaire(*zor.Support, *calcule)) {
            ++calc::statistiques().recherches;
            const clsSupport& etudie = *zor.Support;
            // An exact height is asked for when a height was requested or when the pole is at
            // least 7 high. A requested height searches from HauteurSuperieure.
            const bool hauteurExacte = etudie.DemandeHauteur != 0 || calcule->Hauteur >= 7;
            const double hauteur = etudie.DemandeHauteur != 0 ? calcule->HauteurSuperieure() : calcule->Hauteur;
            for (const QString& classe : calc::ClassesCandidates()) {
                for (const QString& reference : calc::ReferencesCandidates(classe, hauteurExacte, hauteur)) {
                    // The calculated pole's own reference is skipped unless that pole is unusable.
                    if (reference != sauvegarde.RefMirald || calcule->optUtilisable == CodesOuiNon::Non) {
                        auto candidat = std::make_shared<clsSupport>();
                        candidat->RefMirald = reference;
                        // The candidate takes the calculated pole's connections, box and Omega
                        // before the catalogue row fills the rest.
                        candidat->ForfaitBranchementsTV = calcule->ForfaitBranchementsTV;
                        candidat->ForfaitBranchementsFO = calcule->ForfaitBranchementsFO;
                        candidat->TypeBoitier = calcule->TypeBoitier;
                        candidat->NbBoitiers = calcule->NbBoitiers;
                        candidat->TypeBranchementElec = calcule->TypeBranchementElec;
                        candidat->Omega = calcule->Omega;
                        calc::LitSupport(*candidat);
                        Global::CalculSupport(zor, *candidat);
                        ++calc::statistiques().candidats;
                        // A candidate is kept only when it carries the load, has a replacement
                        // element and was fully calculated. In replacement mode nothing is added.
                        if (candidat->EffortAComparer * 1000 > candidat->EffortMaxi &&
                            candidat->ElementRemplacement != 0 && !remplacement && !candidat->CalculIncomplet)
                            zor.SupportsProposes->AddObj(candidat);
                    }
                    // Pending interface events are handled after every reference, including
                    // skipped ones, so the window keeps responding during a long search.
                    ihm::ui().evenementsEnAttente();
                }
            }
        }
        // Puts back the calculated pole's reference, the dimensioning values and each direction's
        // EffortMaxi that the candidates overwrote.
        sauvegarde.restaure(zor, *calcule);
    } catch (const std::exception& e) {
        // Any standard exception ends the search with a single message.
        ihm::ui().message(QStringLiteral("Erreur calcul : ") + descriptionErreur(e));
    }
}

namespace {

// The calculation of a pole calculation's studied pole, which reports a
// missing pole as the calculation reports its failures.
void calculeEtudie(clsZOR& zor)
{
    if (zor.Support)
        Global::CalculSupport(zor, *zor.Support);
    else
        ihm::ui().message(QStringLiteral("Erreur calcul : ") + calc::objetNonDefini().description());
}

}

void RecalculeEtude()
{
    ggAvecRemplacement = false;
    calc::SessionCatalogue session;
    // Reading a study is one command: a message is shown once for the study.
    calc::MessagesUniques messagesUniques;
    const ZORColPtr etude = ggZORCol();
    auto affiche = [] {
        if (calc::crochets().afficheResultats)
            calc::crochets().afficheResultats();
    };
    for (int i = 0; i < etude->Count(); ++i) {
        const ZORPtr zor = etude->Item(i);
        // ggZOR is set first because ChercheSupportsProposes reads the current pole calculation
        // from it.
        ggZOR() = zor;
        zor->SupportsProposes = std::make_shared<clsSupportCol>();
        ChercheSupportsProposes();
        // The studied pole is calculated again after the search, because the candidates'
        // calculations ran on this same pole calculation.
        calculeEtudie(*zor);
        affiche();
        if (zor->SupportRemplacement) {
            // A second pass is made in replacement mode. The flag is cleared afterwards so that
            // the next pole calculation starts without it.
            ggAvecRemplacement = true;
            ChercheSupportsProposes();
            calculeEtudie(*zor);
            affiche();
            ggAvecRemplacement = false;
        }
    }
}

}

namespace Utile {

// zor.Support must exist, since its options are copied. The new pole is stored in zor before the
// catalogue row is read into it.
SupportPtr ConfirmeSupportRemplacement(clsZOR& zor, const QString& RefMirald)
{
    auto remplacement = std::make_shared<clsSupport>();
    zor.SupportRemplacement = remplacement;
    zor.optSupportRemplacement = true;
    remplacement->RefMirald = RefMirald;
    const clsSupport& S = *zor.Support;
    remplacement->ForfaitBranchementsTV = S.ForfaitBranchementsTV;
    remplacement->ForfaitBranchementsFO = S.ForfaitBranchementsFO;
    remplacement->nb59 = S.nb59;
    remplacement->TypeBranchementElec = S.TypeBranchementElec;
    remplacement->TypeBoitier = S.TypeBoitier;
    remplacement->optLovage = S.optLovage;
    remplacement->optTransitionAS = S.optTransitionAS;
    remplacement->optPoseRehausse = S.optPoseRehausse;
    lectbd::LitSupport(*remplacement);
    return remplacement;
}

}
