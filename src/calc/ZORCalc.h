#pragma once
// The load calculation of one pole: preparation and default sag, wind loads
// and cable tensions, force components, efforts and verdict colour. The
// driver (Global::CalculSupport) runs these steps per hypothesis and wind
// direction; they work on the working state of EtatCalcul.h and on the pole
// calculation passed in, which is always the current one (ggZOR).
#include "model/clsZOR.h"
#include <array>

namespace ZORCalc {

// Fills the working state for the pole calculation, using support (the pole
// calculation's own pole) for the height above ground. Writes support.HSol,
// zor.NbHypo and, on every direction, Eta, Fleche and Parame0.
void PrepareCalcul(clsZOR& zor, clsSupport& support);

// Wind load and overload factor of every direction, for hypothesis h and the
// wind direction ggAngleVent.
void CalculeChargesVent(clsZOR& zor, int h);
// Tension of every direction for hypothesis h (after CalculeChargesVent).
void CalculeTensions(clsZOR& zor, int h);
// Change of state of a span from its reference state (T0 at teta0) to the
// hypothesis (teta, overload factor m): writes the tension T.
void ResoutEquationChangementEtat(double& a, double& T0, double& teta0, double& teta, double& m, double& w,
                                  double& ES, double& alpha, double& T);

// Force components of every direction, brought to the height above ground.
// A failure (a direction whose Eta is 0) goes to the caller.
void CalculeComposantesEfforts(clsZOR& zor);
// Combined effort of a set of components plus an extra effort, divided by
// the hypothesis factor ggCoefHypo.
void CombineEfforts(double& resultat, double FX1, double FY1, double FX2, double FY2, double X, double Tau);
// Efforts of pole S for the current wind step, with and without the added
// fibre; updates the pole's running extremes.
void EvalueEfforts(clsZOR& zor, clsSupport& S, double& EffortAvecFibre, double& EffortSansFibre);

// The verdict rule (CouleursVerdict) of a calculated pole, with the added
// fibre or without it: red when its calculation was incomplete; green when the
// effort to compare (kN) carries the maximum effort (N); else red for a pole
// that is not wood; else, from the maximum efforts of hypotheses 0, 1 (over
// the nominal effort) and 2 (over twice the DP effort), red or amber.
int Verdict(const clsSupport& S, bool avecFibre);
// Verdict colour of a calculated pole with the added fibre; 0 for no pole.
int CouleurSupport(const clsSupport* S);

}

namespace lecture {
// Default sag in metres of a span of a cable of the given catalogue type,
// from the standard sag table (the electricity-network one for "I" and "N").
double FlecheInitiale(double Portee, const QString& TypeCable);
// The first row of the sag table that the default sag of this span takes
// whose sag cannot serve (not above 0, or longer than the row's span),
// described as lectbd::DefautCatalogue describes it; empty when there is
// none, or for a span of 0 or less.
QString DefautFlecheInitiale(double Portee, const QString& TypeCable);

// The sag tables in memory: the spans shared by both, the standard sags and
// the electricity-network ones.
struct TablesFleches {
    std::array<double, 6> portees{}, fleches{}, flechesERDF{};
    static TablesFleches enMemoire();
};

// After the sag tables in memory changed from avant: every direction of the
// study (and of the pole calculation entered alone) whose sag was not
// measured and is the default sag of its span under avant, to the
// centimetre, takes the default sag of the tables now in memory, rounded to
// the centimetre as the calculation rounds it. A sag measured or typed stays.
// The number of directions changed.
int SuitTablesFleches(const TablesFleches& avant);
}
