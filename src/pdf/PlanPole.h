#pragma once
// A pole's plan drawn from what it is given rather than from the study's
// globals, so that plans of different poles can be drawn at once on several
// threads, each on surfaces of its own.
#include "pdf/Graphique.h"
#include <functional>
#include <memory>

class clsZOR;

namespace Graphique {

// What a drawing of one pole's plan reads: the pole calculation (its own, changed by no one else while it is
// drawn), whether its replacement pole's symbol is drawn, the window and the
// plan points, and the test of an electricity-network cable.
struct PlanPole {
    std::shared_ptr<clsZOR> zor;
    bool avecRemplacement = false;
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0, Rapport = 0;
    std::array<double, kNbSlotsPlan> X{}, Y{};
    std::function<bool(const QString&)> estCableERDF;
};
// The plan as the globals hold it now: the current pole calculation, the
// window, the plan table and the catalogue's test.
PlanPole PlanCourant();
// The plan points and window of plan.zor for a surface of these pixels, as
// CalculeFenetre gives them, into plan alone.
void CalculeFenetre(PlanPole& plan, int largeur, int hauteur);

// The symbol of a pole of this class (trimmed).
void DessineSymboleClasse(Toile& Dessin, double x, double y, double Orientation, const QString& classe);

// The plan of DessinePlan: the pole calculation, window and points of plan.
void DessinePlan(Toile& Dessin, bool AvecLegendeTV, int Niveau, bool AvecListeDirections, Toile& Legende,
                 const PlanPole& plan);

}
