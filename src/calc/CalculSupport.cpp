/*
 * Runs the load calculation of one pole against the current pole calculation. For each named
 * hypothesis it sweeps the wind from -200 to +200 grades in steps of 10, and keeps the step that
 * leaves the least available effort as the governing case. Each step comes from the step-by-step
 * statements of ZORCalc or, when the shared part of calc::PartieCommune could be prepared, from
 * its precomputed sums. The working globals of EtatCalcul carry the hypothesis, coefficient, wind
 * angle and connection efforts between these pieces. Failures are counted through
 * calc::echecsCalcul, which lets the pole be flagged incomplete.
 */
#include "calc/CalculSupport.h"
#include "calc/Catalogue.h"
#include "calc/CalculInterne.h"
#include "calc/Crochets.h"
#include "calc/EtatCalcul.h"
#include "model/Helpers.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include "calc/PartieCommune.h"
#include "calc/ZORCalc.h"
#include <cmath>

namespace Global {

namespace {

// Electrical connection amounts (daN): concrete poles of class A, B or D, and
// any other pole; the first of a pair for a two-wire connection, the second
// for a four-wire one. No setting feeds them.
constexpr double kBranchementElecBetonABD[2] = {0, 0};
constexpr double kBranchementElecAutres[2] = {0, 0};

// Product of three factors. An infinite or NaN result, whether from an overflow or from a
// non-finite input, becomes ErreurZor(DepassementCapacite).
double produit(double a, double b, double c)
{
    const double r = a * b * c;
    if (!std::isfinite(r))
        throw ErreurZor(ErreurZor::DepassementCapacite);
    return r;
}

// The governing case so far, and what the calculation from the shared part
// writes into the directions at the end.
struct Suivi {
    // Both minima start at the same 99999 that CalculSupport puts in the pole, so a step governs
    // only once its availability drops below that. The -1 indexes mean no shared-part step has
    // governed yet, and termine then writes no direction efforts.
    double minAvec = 99999;
    double minSans = 99999;
    int hGouvernant = -1, kGouvernant = -1;
    double tauGouvernant = 0, coefGouvernant = 0;
    int hDernier = -1;
};

}

void EffortsBranchements(int NbCuivre, int NbFibre, double& EffortCuivre, double& EffortFibre, const clsSupport& pole)
{
    // A pole whose TypeBoitier is "PB" always counts one fibre connection, whatever NbFibre says.
    if (pole.TypeBoitier == QLatin1String("PB"))
        NbFibre = 1;
    // Example: 3 fibre connections at a rate of 2.5 give 3 × 2.5 × 10 = 75. While ggHypoDP is set,
    // the DP rates replace the normal ones.
    EffortFibre = produit(NbFibre, ggHypoDP ? ggForfaitFibreDP : ggForfaitFibre, 10);
    EffortCuivre = produit(NbCuivre, ggHypoDP ? ggForfaitCuivreDP : ggForfaitCuivre, 10);
    const QString classe = pole.Classe.trimmed();
    const bool betonABD = pole.Nature.trimmed() == QLatin1String("BE") &&
                          (classe == QLatin1String("A") || classe == QLatin1String("B") || classe == QLatin1String("D"));
    const double* montants = betonABD ? kBranchementElecBetonABD : kBranchementElecAutres;
    // Only connection types 1 and 2 add an amount, taken from index 0 or 1 of the chosen pair; any
    // other value adds nothing.
    if (pole.TypeBranchementElec == 1 || pole.TypeBranchementElec == 2)
        EffortCuivre = EffortCuivre + montants[pole.TypeBranchementElec - 1] * 10;
}

void CalculSupport(clsZOR& zor, clsSupport& pole)
{
    // Keeps repeated messages of this calculation, and of everything it calls, to one showing
    // each.
    calc::MessagesUniques messagesUniques;
    // Any failure met from here on, reported by the step that met it, leaves
    // the calculation incomplete.
    const long echecsAvant = calc::echecsCalcul();
    pole.CalculIncomplet = false;
    // Compares against the snapshot, so failures counted before this call never mark this pole.
    auto marqueIncomplet = [&] { pole.CalculIncomplet = calc::echecsCalcul() != echecsAvant; };
    calc::PartieCommune* partie = nullptr;
    Suivi suivi;
    // Writes what the calculation from the shared part keeps until the end.
    auto termine = [&] {
        if (!partie)
            return;
        if (suivi.hGouvernant >= 0)
            partie->ecritEffortsDirections(zor, suivi.hGouvernant, suivi.kGouvernant, suivi.tauGouvernant,
                                           suivi.coefGouvernant);
        if (suivi.hDernier >= 0)
            partie->ecritDernierPas(zor, suivi.hDernier);
    };
    try {
        if (!zor.Support)
            throw calc::objetNonDefini();
        clsSupport& propre = *zor.Support;
        // Returns before any result is reset: the pole keeps its earlier results, with
        // CalculIncomplet already false.
        if (propre.RefMirald == QStringLiteral("Façade"))
            return;
        // A reference that starts with POT in any case but is not exactly POT is not calculated
        // either, nor is a pole for which EstERDF() holds. Both also switch the replacement mode
        // off.
        if ((pole.RefMirald.toUpper().startsWith(QLatin1String("POT")) &&
             pole.RefMirald.trimmed() != QLatin1String("POT")) ||
            pole.EstERDF()) {
            ggAvecRemplacement = false;
            return;
        }
        ZORCalc::PrepareCalcul(zor, propre);
        ggPasVent = 10;
        calc::LitSupport(propre);
        calc::LitSupport(pole);
        // The studied pole's height counts in replacement mode too.
        calc::SignaleDefautCatalogue(propre.DefautCatalogue);
        // When both references name the same object, its defect is reported once.
        if (&pole != &propre)
            calc::SignaleDefautCatalogue(pole.DefautCatalogue);

        pole.EffortMaxi = 0;
        pole.EffortMaxiSansFibre = 0;
        // Availability minima start high and only go down as steps are evaluated.
        pole.EffortDispoMin = 99999;
        pole.EffortDispoMinSansFibre = 99999;
        for (int n = 0; n < 4; ++n) {
            pole.Effort(n, 0);
            ggEffortNappe[n] = 0;
        }
        zor.NumHypoDim = 0;
        for (int h = 0; h < zor.NbHypo; ++h) {
            pole.EffortMaxiHypo(h, 0);
            pole.EffortMaxiHypoSansFibre(h, 0);
        }
        // For an INEXISTANT pole every step overwrites the governing case, so the last evaluated
        // step wins.
        const bool inexistant = pole.RefMirald.trimmed() == QLatin1String("INEXISTANT");

        if (!calc::options().calculLitteral) {
            // A slot is needed by the shared part only if it is named and either is not DP or the
            // pole is wooden. This is the same test the loop below uses to skip a hypothesis.
            std::array<bool, 4> requises{};
            for (int h = 0; h < zor.NbHypo; ++h) {
                const QString& nom = zor.Hypotheses(h)->Nom;
                requises[h] = !nom.trimmed().isEmpty() && (nom.left(2) != QLatin1String("DP") || pole.EstBois());
            }
            partie = &calc::partieCommune();
            // When preparation fails, partie is reset and every step goes through the step-by-step
            // statements.
            if (partie->prepare(zor, propre, requises))
                ++calc::statistiques().rapides;
            else
                partie = nullptr;
        }

        double effortAvec = 0, effortSans = 0;
        for (int h = 0; h < zor.NbHypo; ++h) {
            for (int n = 0; n < 4; ++n)
                ggEffortNappe[n] = 0;
            ggNumHypo = h;
            const clsHypo* hypo = ggHyposCalcul[h].get();
            // A slot never filled (a blank name) counts as nominal; such a
            // hypothesis is not calculated anyway.
            ggCoefHypo = !hypo || hypo->Complementaire == 0 ? 1.0 : (propre.EstMetal() ? 1.7 : 1.6);
            // -1 marks that no step of this hypothesis has set τ yet; the fast path sets it on its
            // first step.
            ggTauCalcul = -1;
            const QString& nom = zor.Hypotheses(h)->Nom;
            bool calculee = true;
            if (nom.left(2) == QLatin1String("DP")) {
                ggHypoDP = true;
                calculee = pole.EstBois();
            } else {
                ggHypoDP = false;
            }
            // Computed before the skip test, so the connection globals hold this hypothesis's
            // values even when it is not calculated.
            EffortsBranchements(pole.ForfaitBranchementsTV, pole.ForfaitBranchementsFO, ggEffortBranchementsCuivre,
                                ggEffortBranchementsFibre, pole);
            if (nom.trimmed().isEmpty())
                calculee = false;
            if (!calculee)
                continue;
            // Its message was shown when the hypothesis was looked up.
            if (ggHypoIntrouvable[h])
                calc::compteEchec();

            const double tau = ggHypoDP ? pole.TauDP : pole.Tau;
            // The fast path combines the shared sums with this hypothesis's τ, the copper effort
            // as the amount without fibre, copper plus fibre as the amount with it, and the
            // coefficient.
            const calc::PartieCommune::EffortsHypothese* efforts =
                partie ? &partie->efforts(h, tau, ggEffortBranchementsCuivre,
                                          ggEffortBranchementsCuivre + ggEffortBranchementsFibre, ggCoefHypo)
                       : nullptr;
            for (int k = 0; k < calc::PartieCommune::NbPas; ++k) {
                // Example: k = 3 gives e = -200 + 10 × 3 = -170 grades, converted to radians for
                // the wind statements.
                const double e = -200 + ggPasVent * k;
                ggAngleVent = e * ModMain::RadiansParGrade;
                if (!efforts) {
                    ZORCalc::CalculeChargesVent(zor, h);
                    ZORCalc::CalculeTensions(zor, h);
                    ZORCalc::CalculeComposantesEfforts(zor);
                    ZORCalc::EvalueEfforts(zor, pole, effortAvec, effortSans);
                } else {
                    // A failure of one step is shown and the loop goes on, leaving effortAvec and
                    // effortSans at the previous step's values.
                    try {
                        if (ggTauCalcul == -1)
                            ggTauCalcul = tau;
                        const calc::EffortsPas& ep = (*efforts)[size_t(k)];
                        calc::MetAJourExtremes(pole, ep);
                        effortAvec = ep.avec;
                        effortSans = ep.sans;
                    } catch (const std::exception& ex) {
                        calc::SignaleErreurEvaluation(ex);
                    }
                }

                // The 0.001 margin keeps the earlier step on near ties. With a minimum of 500, a
                // new availability of 499.9995 does not govern (499.999 is not greater), but
                // 499.99 does.
                if (suivi.minSans - 0.001 > pole.EffortDispoMinSansFibre || inexistant) {
                    suivi.minSans = pole.EffortDispoMinSansFibre;
                    pole.EffortMaxiSansFibre = effortSans;
                    pole.EffortAComparerSansFibre = ggHypoDP ? pole.EffortDP : pole.EffortN;
                }
                if (suivi.minAvec - 0.001 > pole.EffortDispoMin || inexistant) {
                    zor.NumHypoDim = h;
                    pole.EffortMaxi = effortAvec;
                    zor.EffortSupplementaire = ggEffortBranchementsCuivre;
                    zor.EffortSupplementaireFibre = ggEffortBranchementsFibre;
                    pole.EffortAComparer = ggHypoDP ? pole.EffortDP : pole.EffortN;
                    suivi.minAvec = pole.EffortDispoMin;
                    for (int n = 0; n < 4; ++n)
                        pole.Effort(n, ggEffortNappe[n]);
                    // The fast path only records which step governed; termine writes the direction
                    // efforts once, at the end.
                    if (efforts) {
                        suivi.hGouvernant = h;
                        suivi.kGouvernant = k;
                        suivi.tauGouvernant = ggTauCalcul;
                        suivi.coefGouvernant = ggCoefHypo;
                    } else {
                        // Step by step, this step's direction efforts are copied now, because the
                        // next step overwrites ggEffortDirection.
                        for (int n = 0; n < 4; ++n)
                            for (int d = 0; d < calc::nbDirections(zor, n); ++d)
                                zor.DirTV(d, n)->EffortMaxi = ggEffortDirection[d][n];
                    }
                }
            }
            // Skipped hypotheses never reach here, so termine rewrites H and L from the last
            // calculated hypothesis.
            suivi.hDernier = h;
        }
        termine();
        zor.PoleDesEfforts = &pole;
        marqueIncomplet();
    } catch (const std::exception& e) {
        termine();
        zor.PoleDesEfforts = &pole;
        calc::compteEchec();
        marqueIncomplet();
        signaleErreur(QStringLiteral("Erreur calcul : "), e);
    }
}

}
