// Pole symbols by class group, on a drawing surface and on a PDF page.
#include "controls/Canevas.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "pdf/PlanPole.h"
#include "model/Helpers.h"
#include "pdf/Pdf.h"
#include <cmath>

namespace {

constexpr int kNoir = 0;
constexpr int kJauneClair = 0x80FFFF; // fill of the symbols
constexpr int kGris = 0xC0C0C0;       // outline of the boxes

// True when classe equals one of the group's names exactly, with letter case counted; an empty
// group gives false.
bool dans(const QString& classe, std::initializer_list<const char*> groupe)
{
    for (const char* c : groupe)
        if (classe == QLatin1String(c))
            return true;
    return false;
}

// Draws in the symbol's own frame (u, v): the point is shown at
// (x + u', y - v'), (u', v') being (u, v) turned by the orientation.
class Symbole {
public:
    // Grades become radians, 200 grades being π. For example, 100 grades turns (1, 0) into (0, 1),
    // shown at (x, y - 1).
    Symbole(Toile& dessin, double x, double y, double orientationGrades)
        : d(dessin), x0(x), y0(y), a(orientationGrades * ModMain::Pi / 200)
    {
    }
    QPointF point(double u, double v) const
    {
        const double u2 = u * std::cos(a) - v * std::sin(a);
        const double v2 = u * std::sin(a) + v * std::cos(a);
        // v is subtracted, so a positive v gives a smaller y on the surface.
        return {x0 + u2, y0 - v2};
    }
    void cercle(double u, double v, double r)
    {
        const QPointF p = point(u, v);
        // Only the centre is turned; the radius is used as given.
        d.Circle(p.x(), p.y(), r);
    }
    void ligne(double u1, double v1, double u2, double v2)
    {
        const QPointF p = point(u1, v1), q = point(u2, v2);
        d.Line(p.x(), p.y(), q.x(), q.y(), kNoir);
    }
    void boite(double u1, double v1, double u2, double v2)
    {
        const QPointF p = point(u1, v1), q = point(u2, v2);
        d.Boite(p.x(), p.y(), q.x(), q.y(), kGris);
    }
    // The arm of a reinforced pole: an outline 3.2 long and 1.6 wide starting
    // at the edge of the circle.
    void bras()
    {
        // Four separate lines, so the arm is an outline, not a filled shape.
        ligne(0.8, 0.8, 0.8, -0.8);
        ligne(0.8, -0.8, 4, -0.8);
        ligne(4, -0.8, 4, 0.8);
        ligne(4, 0.8, 0.8, 0.8);
    }

    Toile& d;

private:
    double x0, y0, a;
};

} // namespace

namespace Graphique {

// The four bounds are ignored. The class is the replacement pole's when ggAvecRemplacement is set,
// and empty when there is no replacement pole, which gives the default box.
void DessineSymboleSupport(Toile& Dessin, double x, double y, double, double, double, double, double Orientation)
{
    const auto& z = ggZOR();
    QString classe;
    if (ggAvecRemplacement)
        classe = z->SupportRemplacement ? z->SupportRemplacement->Classe.trimmed() : QString();
    else
        classe = z->Support->Classe.trimmed();
    DessineSymboleClasse(Dessin, x, y, Orientation, classe);
}

void DessineSymboleClasse(Toile& Dessin, double x, double y, double Orientation, const QString& classe)
{
    // Style is set again for each symbol, so settings left by earlier drawing do not carry into
    // it.
    Dessin.ForeColor = kNoir;
    Dessin.DrawStyle = Toile::TraitPlein;
    Dessin.FillColor = kJauneClair;
    Dessin.FillStyle = Toile::RemplissagePlein;
    Dessin.DrawWidth = 1;

    // Plain circles, the "P" symbol and the boxes are drawn through fixe and stay unturned; arms
    // and lines turn with Orientation.
    Symbole fixe(Dessin, x, y, 0);
    Symbole tourne(Dessin, x, y, Orientation);
    // A class in none of the groups, an empty one included, falls to the 3.2 by 1.6 box at the
    // end.
    if (dans(classe, {"S", "NX", "NXM", "F"})) {
        fixe.cercle(0, 0, 1);
    } else if (dans(classe, {"NXX", "NXY", "NXMX", "NXMY", "MLX", "FX", "FY"})) {
        tourne.cercle(0, 0, 0.8);
        tourne.bras();
    } else if (dans(classe, {"NXZ", "NXMZ"})) {
        // Two circles of radius 0.8 centred at v = ±0.8, touching at the pole's point.
        tourne.cercle(0, 0.8, 0.8);
        tourne.cercle(0, -0.8, 0.8);
        tourne.bras();
    } else if (dans(classe, {"HNX", "HNXM", "HF"})) {
        // The wider stroke is for the line only; the circle is drawn at width 1.
        Dessin.DrawWidth = 2;
        tourne.ligne(-3, 0, 0, 0);
        Dessin.DrawWidth = 1;
        tourne.cercle(0, 0, 1);
    } else if (dans(classe, {"JNX", "JNXM"})) {
        tourne.cercle(0, 0, 1);
        // Centres 2 apart with radius 1, so the two circles touch.
        tourne.cercle(-2, 0, 1);
    } else if (classe == QLatin1String("P")) {
        fixe.cercle(0.4, 0, 0.4);
        fixe.ligne(-0.4, 0, 0.4, 0);
    } else if (dans(classe, {"ML", "E", "C", "ER", "MLS"})) {
        fixe.boite(0.8, 0.8, -0.8, -0.8);
    } else if (dans(classe, {"MLJ", "JE", "JC"})) {
        // Two 0.8 by 1.6 boxes sharing the edge u = 0.
        fixe.boite(0, 0.8, -0.8, -0.8);
        fixe.boite(0, 0.8, 0.8, -0.8);
    } else {
        fixe.boite(1.6, 0.8, -1.6, -0.8);
    }
}

} // namespace Graphique

namespace lectbd {

void DessineSupportPdf(double x, double y, double, double, double, double, double Echelle)
{
    Pdf& p = ggPdf();
    const double s = Echelle;
    constexpr int kFondEcran = 8454143;     // the screen's fill colour, outside the palette: black
    constexpr int kContourEcran = 12632256; // the screen's box colour, outside the palette: black
    p.SetColor(0);
    p.SetStyle(0);
    p.SetFillColor(6);
    p.SetFillStyle(0);
    p.SetDrawWidth(2);

    // Only the pole's own class is read, never the replacement's, and there is no orientation, so
    // shapes always extend along +x.
    const QString classe = ggZOR()->Support->Classe.trimmed();
    if (dans(classe, {"S", "NX", "NXM"})) {
        p.DessineCercle(x, y, 0.7 * s);
    } else if (dans(classe, {"NXX", "NXY", "NXMX", "NXMY", "MLX"})) {
        // With s = 10, the circle is centred at x - 5.6 with radius 5.6, touching x, and the box
        // runs from x to x + 14 and is 11.2 high.
        p.DessineCercle(x - 0.56 * s, y, 0.56 * s);
        p.DessineRectangle(x, y - 0.56 * s, x + 1.4 * s, y + 0.56 * s, kFondEcran);
    } else if (dans(classe, {"HNX", "HNXM"})) {
        // Width drops to 1 for the circle and stays 1 after this branch.
        p.SetDrawWidth(2);
        p.ligne(x - 2.1 * s, y, x, y, 0);
        p.SetDrawWidth(1);
        p.DessineCercle(x, y, 0.7 * s);
    } else if (dans(classe, {"JNX", "JNXM"})) {
        // Two circles of radius 0.7s touching at (x, y).
        p.DessineCercle(x + 0.7 * s, y, 0.7 * s);
        p.DessineCercle(x - 0.7 * s, y, 0.7 * s);
    } else if (classe == QLatin1String("P")) {
        p.DessineCercle(x + 0.28 * s, y, 0.28 * s);
        p.ligne(x - 0.28 * s, y, x + 0.28 * s, y, 0);
    } else if (dans(classe, {"ML", "E", "C", "ER"})) {
        p.DessineRectangle(x + 0.56 * s, y - 0.56 * s, x - 0.56 * s, y + 0.56 * s, kFondEcran);
    } else if (dans(classe, {"MLJ", "JE", "JC"})) {
        p.DessineRectangle(x, y - 0.56 * s, x - 0.56 * s, y + 0.56 * s, kFondEcran);
        p.DessineRectangle(x, y - 0.56 * s, x + 0.56 * s, y + 0.56 * s, kFondEcran);
    } else {
        p.DessineRectangle(x + 1.6, y - 0.8, x - 1.6, y + 0.8, kContourEcran);
    }
}

} // namespace lectbd
