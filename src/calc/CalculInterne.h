#pragma once
// Pieces of the calculation shared by the step-by-step calculation and the
// calculation from the part common to every pole of one pole calculation.
#include "model/Erreur.h"
#include "model/clsZOR.h"
#include <algorithm>

namespace calc {

// Directions of level n that the calculation visits.
inline int nbDirections(const clsZOR& zor, int n) { return std::clamp(zor.nbDirTV(n), 0, clsZOR::NbDirMax); }

// Component sums of one wind step: with the added fibre, without it and per
// level; each as FX1, FY1, FX2, FY2.
struct SommesPas {
    double avec[4];
    double sans[4];
    double nappe[4][4];
};

// Combined efforts of one wind step.
struct EffortsPas {
    double avec;
    double sans;
    double nappe[4];
};

// Sums of the components of the current step over levels, then directions,
// in index order. A sum that overflows is a failure.
void SommeComposantes(clsZOR& zor, SommesPas& s);
// The combination rule with an explicit hypothesis factor.
double Combine(double FX1, double FY1, double FX2, double FY2, double X, double Tau, double coef);
EffortsPas CombineSommes(const SommesPas& s, double Tau, double xSans, double xAvec, double coef);
// Running extremes of the pole and of the levels after one wind step (the
// end of EvalueEfforts). A value that overflows is a failure.
void MetAJourExtremes(clsSupport& S, const EffortsPas& e);
// Shows the message of a failure of EvalueEfforts.
void SignaleErreurEvaluation(const std::exception& e);

// Counts the failures met by calculations since the program started: a
// calculation whose count moved while it ran is incomplete.
long& echecsCalcul();
inline void compteEchec() { ++echecsCalcul(); }
// A catalogue row whose value the calculation needs is no number: its
// description (DefautCatalogue of the record) is shown, the failure counted.
// An empty description (a sound row) does nothing.
void SignaleDefautCatalogue(const QString& defaut);

// The failure of a statement that reaches a pole that is not there.
ErreurZor objetNonDefini();

// Quotient of a division the calculation does not trap: a division by zero
// or an overflow is a failure.
double diviser(double a, double b);

}
