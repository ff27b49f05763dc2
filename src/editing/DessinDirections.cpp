// The direction editor's sketch: every direction of the pole seen from above,
// the one being edited in red from its boxes.
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "model/Helpers.h"
#include "editing/ZOREditerDirTV.h"
#include <cmath>

// Redraws the whole sketch from scratch each time it is called.
void ZOREditerDirTV::DessineDirections()
{
    // Draws the pole the window was opened on when there is one, and the current pole calculation
    // otherwise.
    clsZOR& z = mZORInitial ? *mZORInitial : *ggZOR();
    Canevas& c = *ImageAngle;

    // R is the longest span, the typed span box included, and it sets the scale. For example,
    // stored spans of 20 and 35 with 40 typed give R = 40, so x runs from -44 to 42.
    double R = 0;
    for (int r = 0; r < clsZOR::NbNappes; ++r)
        for (int j = 0; j < std::min(z.nbDirTV(r), clsZOR::NbDirMax); ++j)
            R = std::max(R, z.DirTV(j, r)->Portee);
    R = std::max(R, valeurCase(Portee));
    // A span too large for the sketch's scale draws as the default one.
    if (R == 0 || !std::isfinite(1.1 * R))
        R = 30;

    // y grows downward on this canvas, which is why the y at 244 is negated: a positive angle
    // draws above the axis.
    c.Scale(-1.1 * R, -1.05 * R, 1.05 * R, 1.05 * R);
    c.Cls();

    const QString nom = z.Support->Nom.trimmed();
    c.setFontBold(true);
    c.setFontSize(10);
    const double w = c.TextWidth(nom);
    c.CurrentX = -w / 2;
    c.CurrentY = c.TextHeight(QStringLiteral("X")) / 2;
    c.setFontBold(false);
    c.Print(nom);

    c.ForeColor = 0;
    c.DrawStyle = Canevas::TraitPoints;
    // The reference axis runs dotted from the pole to R along x.
    c.Line(0, 0, R, 0);
    c.setFontSize(8);
    const QString axe = QStringLiteral("X (G.I.)");
    c.CurrentX = R - c.TextWidth(axe);
    c.CurrentY = c.TextHeight(QStringLiteral("X")) / 2;
    c.Print(axe);
    c.DrawStyle = Canevas::TraitPlein;

    for (int r = 0; r < clsZOR::NbNappes; ++r)
        for (int j = 0; j < std::min(z.nbDirTV(r), clsZOR::NbDirMax); ++j) {
            double s, g;
            QString etiquette;
            // The edited direction is drawn from its boxes, not from its stored values, so the
            // sketch follows what is typed before validation.
            if (r == ggNappeCourante && j == ggDirCourante) {
                c.ForeColor = 0xFF;
                c.DrawStyle = Canevas::TraitPlein;
                s = valeurCase(Portee);
                g = valeurCase(Angle);
                etiquette = SupportAdjacent->text();
            } else {
                const clsDirTV& d = *z.DirTV(j, r);
                c.ForeColor = 0xC0C0C0;
                c.DrawStyle = Canevas::TraitPoints;
                s = d.Portee;
                g = d.Angle;
                etiquette = d.SupportAdjacent;
            }
            // Grades to radians: 100 grades gives Pi/2, a line drawn straight up of length s.
            const double theta = g * ModMain::Pi / 200;
            const double x = s * std::cos(theta);
            const double y = -(s * std::sin(theta));
            c.Line(0, 0, x, y);
            c.setFontSize(8);
            // The label ends at the end of its line and extends to its left.
            c.CurrentX = x - c.TextWidth(etiquette);
            c.CurrentY = y - c.TextHeight(QStringLiteral("1")) / 2;
            c.Print(etiquette);
        }
    c.DrawStyle = Canevas::TraitPlein;

    // The symbol is that of the current pole calculation: the one edited here.
    ZORPtr courant = ggZOR();
    // ggZOR is swapped only for the symbol call and restored right after, so the rest of the
    // program keeps its current pole calculation.
    if (mZORInitial)
        ggZOR() = mZORInitial;
    Graphique::DessineSymboleSupport(c, 0, 0, R, R, R, R, 0);
    ggZOR() = courant;
    c.Refresh();
}
