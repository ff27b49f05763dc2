/*
 * Keeps the plan table, a set of global arrays of pole names with X/Y positions, and the list of
 * arteries, and lays poles out from the spans and angles of each pole calculation's directions.
 * Names enter through AjouteAuPlan. InitArteres then resets positions and walks the collection,
 * placing neighbours outward pass by pass and cutting the placed runs of slots into arteries. A
 * second group keeps the drawing window XMin..YMax and its height-to-width ratio. The window is
 * fitted around one pole's neighbours, widened, zoomed, or saved and restored together with the
 * coordinates through EtatPlan.
 */
#include "pdf/Graphique.h"
#include "pdf/PlanPole.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "pdf/Pdf.h"
#include <QHash>
#include <QWidget>
#include <cmath>

std::array<QString, kNbSlotsPlan> ggNomsAppuis;
std::array<double, kNbSlotsPlan> ggXAppuis{};
std::array<double, kNbSlotsPlan> ggYAppuis{};
// One past the highest slot AjouteAuPlan has filled, or -1 once the last usable slot has been
// reached.
int ggNbNomsAppuis = 0;

int ggNbArteres = 0;
std::array<int, kNbArteresMax> ggPremierAppuiArtere{};
std::array<int, kNbArteresMax> ggDernierAppuiArtere{};
std::array<QString, kNbArteresMax> ggNomsArteres;

void Graphique::VideTablePlan()
{
    // Names and coordinates are cleared; artery bounds and names stay as they were, and only
    // ggNbArteres is reset.
    ggNomsAppuis.fill(QString());
    ggXAppuis.fill(0);
    ggYAppuis.fill(0);
    ggNbNomsAppuis = 0;
    ggNbArteres = 0;
}

namespace {

// Slot of the plan table; a slot outside 0 to 500 (a name the table does not
// hold gives -1) fails as an out-of-range subscript.
int slot(int i)
{
    if (i < 0 || i >= kNbSlotsPlan)
        throw ErreurZor(ErreurZor::IndiceHorsLimites);
    return i;
}
// X and Y return writable references after the bounds check, so X(-1) throws rather than writing.
double& X(int i) { return ggXAppuis[size_t(slot(i))]; }
double& Y(int i) { return ggYAppuis[size_t(slot(i))]; }

int artere(int k)
{
    if (k < 0 || k >= kNbArteresMax)
        throw ErreurZor(ErreurZor::IndiceHorsLimites);
    return k;
}

// A point whose coordinates lie in the same tenth-of-a-metre band on both axes
// (a 50-grade diagonal) moves 0.2 m along X, so the two labels do not collide.
void decaleDiagonale(double& x, double y)
{
    // Example: (3.04, 3.07) gives 30 and 30, so x becomes 3.24; because of fabs, (-3.04, 3.07)
    // also shifts, to -2.84.
    if (std::floor(std::fabs(x * 10)) == std::floor(std::fabs(y * 10)))
        x = x + 0.2;
}

// The index of the plan table's names in use, while an IndexNomsPlan lives.
const QHash<QString, int>* g_indexNoms = nullptr;

} // namespace

namespace Graphique {

IndexNomsPlan::IndexNomsPlan() : m_precedent(g_indexNoms)
{
    m_index.reserve(kNbSlotsPlan);
    // The first slot of each name wins, as in the linear scan of IndiceSupport, so both lookups
    // agree.
    for (int i = 0; i < kNbSlotsPlan; ++i)
        if (!m_index.contains(ggNomsAppuis[size_t(i)]))
            m_index.insert(ggNomsAppuis[size_t(i)], i);
    // Lookups read this snapshot, so the table's names must not change while the index lives.
    g_indexNoms = &m_index;
}

// Restores the outer index, so nested indexes must end in reverse order of creation, as scoped
// objects do.
IndexNomsPlan::~IndexNomsPlan() { g_indexNoms = m_precedent; }

// Returns -1 for an unknown name; passing that to X, Y or EstPlace then throws IndiceHorsLimites.
int IndiceSupport(const QString& Nom)
{
    if (g_indexNoms)
        return g_indexNoms->value(Nom, -1);
    for (int i = 0; i < kNbSlotsPlan; ++i)
        if (ggNomsAppuis[size_t(i)] == Nom)
            return i;
    return -1;
}

int PremierIndiceLibre()
{
    // The scan stops one short, so the last slot is never handed out and a table full up to
    // kNbSlotsPlan - 2 gives -1.
    for (int i = 0; i < kNbSlotsPlan - 1; ++i)
        if (ggNomsAppuis[size_t(i)].isEmpty())
            return i;
    return -1;
}

int AjouteAuPlan(const QString& Nom)
{
    if (Nom.isEmpty())
        return -1;
    // Adding an existing name only returns its slot, so no name enters the table twice.
    const int present = IndiceSupport(Nom);
    if (present >= 0)
        return present;
    const int libre = PremierIndiceLibre();
    if (libre < 0)
        return -1;
    ggNomsAppuis[size_t(libre)] = Nom;
    // New names start unplaced until InitArteres or PlaceSupportsAdjacents gives them a position.
    ggXAppuis[size_t(libre)] = kNonPlace;
    ggYAppuis[size_t(libre)] = kNonPlace;
    // The full table stays full.
    if (ggNbNomsAppuis >= 0 && libre + 1 > ggNbNomsAppuis)
        ggNbNomsAppuis = libre + 1 < kNbSlotsPlan - 1 ? libre + 1 : -1;
    return libre;
}

// Position in the collection's iteration order, not a plan slot.
int IndiceZOR(const QString& Nom)
{
    int i = 0;
    for (const auto& z : *ggZORCol()) {
        if (z->Support->Nom == Nom)
            return i;
        ++i;
    }
    return -1;
}

bool EstPlace(int i) { return X(i) != kNonPlace; }

int PremierSupportNonPlace()
{
    // When every scanned slot is placed it answers the last slot, so InitArteres ends the artery
    // at the one before it.
    for (int i = 0; i < kNbSlotsPlan - 1; ++i)
        if (ggXAppuis[size_t(i)] == kNonPlace)
            return i;
    return kNbSlotsPlan - 1;
}

void TourneVecteur(double x, double y, double angle, double& x2, double& y2)
{
    // Rotates about the origin through polar form. Example: (0, 1) turned by Pi/2 has theta Pi/2
    // and becomes (cos Pi, sin Pi), about (-1, 0); a zero vector stays at zero.
    const double r = std::sqrt(x * x + y * y);
    double theta;
    if (y == 0)
        theta = x >= 0 ? 0 : -ModMain::Pi;
    else if (x == 0)
        theta = y > 0 ? ModMain::Pi / 2 : -ModMain::Pi / 2;
    else {
        theta = std::atan(y / x);
        // atan only covers -Pi/2 to Pi/2, so points in the left half-plane add Pi.
        if (x < 0)
            theta = theta + ModMain::Pi;
    }
    x2 = r * std::cos(theta + angle);
    y2 = r * std::sin(theta + angle);
}

double AngleSegment(double x1, double y1, double x2, double y2)
{
    // Picture coordinates (y downwards): the direction as seen on the screen,
    // counter-clockwise from the x axis, so that a leftward or vertical
    // segment keeps its true direction.
    if (x1 < x2)
        return -std::atan((y2 - y1) / (x2 - x1));
    // Example: (0,0) to (-1,0) gives Pi - atan(0) = Pi; (0,0) to (1,1) gives -Pi/4 on the first
    // branch, a segment going down the screen.
    if (x1 > x2)
        return ModMain::Pi - std::atan((y2 - y1) / (x2 - x1));
    if (y2 > y1)
        return -ModMain::Pi / 2;
    if (y2 < y1)
        return ModMain::Pi / 2;
    // Coincident points have no direction and give 0.
    return 0;
}

double Distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

void PlaceSupportsAdjacents()
{
    for (const auto& z : *ggZORCol()) {
        // A pole or neighbour name missing from the table throws IndiceHorsLimites out of the
        // pass.
        const int s = IndiceSupport(z->Support->Nom);
        if (!EstPlace(s))
            continue;
        // A placed pole sets each unplaced neighbour from its own position, along Omega plus the
        // direction angle in grades. A neighbour placed now only extends the layout in this pass
        // if its own pole calculation comes later in the collection, hence the repeated passes in
        // InitArteres.
        PourChaqueDirection(*z, [&](int, int, const DirTVPtr& D) {
            const int v = IndiceSupport(D->SupportAdjacent);
            if (EstPlace(v))
                return;
            const double a = ModMain::GradesEnRadians(z->Support->Omega + D->Angle);
            X(v) = std::cos(a) * D->Portee + X(s);
            Y(v) = std::sin(a) * D->Portee + Y(s);
        });
    }
}

void InitArteres()
{
    try {
        // The walk only moves poles: their names stay where they are.
        const IndexNomsPlan index;
        // The last slot keeps its coordinates; every other slot becomes unplaced.
        for (int i = 0; i < kNbSlotsPlan - 1; ++i) {
            ggXAppuis[size_t(i)] = kNonPlace;
            ggYAppuis[size_t(i)] = kNonPlace;
        }
        ggNbArteres = 0;
        int k = 0;
        ggPremierAppuiArtere[0] = 0;
        for (;;) {
            const int P = ggPremierAppuiArtere[size_t(artere(k))];
            X(P) = 0;
            Y(P) = 0;
            // The walk starts from the first pole calculation; once the cursor
            // has moved to a neighbour's slot the others are left to the passes.
            int t = P;
            for (const auto& z : *ggZORCol()) {
                if (t != P)
                    break;
                t = IndiceSupport(z->Support->Nom);
                X(t) = 0;
                Y(t) = 0;
                PourChaqueDirection(*z, [&](int, int, const DirTVPtr& D) {
                    t = IndiceSupport(D->SupportAdjacent);
                    if (EstPlace(t))
                        return;
                    // This first placement uses AngleRef rather than Omega and adds no pole
                    // position, since the pole sits at the origin.
                    const double a = ModMain::GradesEnRadians(z->AngleRef + D->Angle);
                    X(t) = std::cos(a) * D->Portee;
                    Y(t) = std::sin(a) * D->Portee;
                    decaleDiagonale(X(t), Y(t));
                });
            }
            PlaceSupportsAdjacents();
            // One extra pass for each pole still unplaced, so a chain as long as the collection
            // can be reached from the start.
            for (const auto& z : *ggZORCol())
                if (!EstPlace(IndiceSupport(z->Support->Nom)))
                    PlaceSupportsAdjacents();
            // Slots P to L form the artery, up to the first unplaced slot. Example: slots 0 to 6
            // placed and slot 7 unplaced give L = 6.
            const int L = PremierSupportNonPlace() - 1;
            ggDernierAppuiArtere[size_t(k)] = L;
            ggNomsArteres[size_t(k)] = QString::number(k + 1) + QStringLiteral(" : ") + ggNomsAppuis[size_t(slot(P))]
                                     + QStringLiteral(" à ") + ggNomsAppuis[size_t(slot(L))];
            ++ggNbArteres;
            // A full table leaves ggNbNomsAppuis at -1, so this test fails and the walk stops
            // after one artery.
            if (L < ggNbNomsAppuis - 1) {
                ++k;
                // artere throws once k reaches kNbArteresMax; the catch below reports it, and the
                // arteries already recorded stay.
                ggPremierAppuiArtere[size_t(artere(k))] = L + 1;
            } else
                break;
        }
    } catch (const std::exception& e) {
        // The error is reported, not rethrown; positions and arteries stay as far as the walk got.
        signaleErreur(QStringLiteral("Erreur InitArteres : "), e);
    }
}

// ---------------------------------------------------------------------------
// Window

double XMin = 0;
double XMax = 0;
double YMin = 0;
double YMax = 0;
// Height over width of the drawing surface; ajuste widens the window to match it.
double RapportHauteurLargeur = 0;

namespace {

// The window about the plan points, widened to the ratio k.
void ajuste(double& xmin, double& xmax, double& ymin, double& ymax, double k)
{
    const double h = ymax - ymin;
    const double w = xmax - xmin;
    if (w == 0 || !std::isfinite(h / w))
        throw ErreurZor(ErreurZor::DivisionParZero);
    // Example: w 10, h 20, k 1 gives g = 10, and x widens by 5 on each side; w 10, h 5 gives g =
    // 5, and y widens by 2.5 on each side. The centre does not move.
    if (h / w > k) {
        if (k == 0)
            throw ErreurZor(ErreurZor::DivisionParZero);
        const double g = h / k - w;
        xmin = xmin - g / 2;
        xmax = xmax + g / 2;
    } else {
        const double g = w * k - h;
        ymin = ymin - g / 2;
        ymax = ymax + g / 2;
    }
}

// The plan points of z into (X, Y) and the window that shows them, fitted to
// a surface of these pixels.
void calculeFenetre(clsZOR& z, std::array<double, kNbSlotsPlan>& Xs, std::array<double, kNbSlotsPlan>& Ys,
                    double& xmin, double& xmax, double& ymin, double& ymax, double& rapport, int largeur, int hauteur)
{
    // Slot 0 is the pole at the origin and slots 1 to n are its neighbours in direction order. The
    // QWidget overload passes the global arrays, so it overwrites the first slots of the plan
    // table.
    Xs[size_t(slot(0))] = 0;
    Ys[size_t(slot(0))] = 0;
    int n = 1;
    PourChaqueDirection(z, [&](int, int, const DirTVPtr& D) {
        const double a = ModMain::GradesEnRadians(D->Angle + z.AngleRef);
        double& x = Xs[size_t(slot(n))];
        double& y = Ys[size_t(slot(n))];
        x = std::cos(a) * D->Portee;
        y = std::sin(a) * D->Portee;
        decaleDiagonale(x, y);
        ++n;
    });
    // The square of half-side porteeMax around the pole is then widened to the surface's ratio; a
    // zero porteeMax throws in ajuste.
    const double p = z.porteeMax();
    xmin = -p;
    ymin = -p;
    xmax = p;
    ymax = p;
    if (largeur == 0)
        throw ErreurZor(ErreurZor::DivisionParZero);
    rapport = double(hauteur) / double(largeur);
    ajuste(xmin, xmax, ymin, ymax, rapport);
}

}

void CalculeFenetre(const QWidget& Dessin)
{
    calculeFenetre(*ggZOR(), ggXAppuis, ggYAppuis, XMin, XMax, YMin, YMax, RapportHauteurLargeur, Dessin.width(),
                   Dessin.height());
}

void CalculeFenetre(PlanPole& plan, int largeur, int hauteur)
{
    calculeFenetre(*plan.zor, plan.X, plan.Y, plan.XMin, plan.XMax, plan.YMin, plan.YMax, plan.Rapport, largeur,
                   hauteur);
}

PlanPole PlanCourant()
{
    // A copy of the current window and coordinates, so later zooms or layouts of the globals leave
    // it unchanged.
    PlanPole plan;
    plan.zor = ggZOR();
    plan.avecRemplacement = ggAvecRemplacement;
    plan.XMin = XMin;
    plan.XMax = XMax;
    plan.YMin = YMin;
    plan.YMax = YMax;
    plan.Rapport = RapportHauteurLargeur;
    plan.X = ggXAppuis;
    plan.Y = ggYAppuis;
    plan.estCableERDF = [](const QString& cable) { return Utile::EstCableERDF(cable); };
    return plan;
}

void AjusteFenetre() { ajuste(XMin, XMax, YMin, YMax, RapportHauteurLargeur); }

void ZoomMoins()
{
    // Each side moves out by a quarter, so a width of 100 becomes 150, and AjusteFenetre then
    // restores the ratio.
    const double w = XMax - XMin;
    const double h = YMax - YMin;
    XMax = XMax + w / 4;
    XMin = XMin - w / 4;
    YMax = YMax + h / 4;
    YMin = YMin - h / 4;
    AjusteFenetre();
}

void DefinitFenetre(double x1, double x2, double y1, double y2)
{
    // No ratio adjustment here; only a later AjusteFenetre restores it.
    XMin = x1;
    XMax = x2;
    YMin = y1;
    YMax = y2;
}

void AjusteFenetrePdf()
{
    // The PDF page's own height-to-width ratio replaces the screen's before the window is widened.
    RapportHauteurLargeur = Pdf::Height() / Pdf::Width();
    AjusteFenetre();
}

EtatPlan EtatPlanCourant()
{
    // Saves window, ratio and coordinates but not names; PoseEtatPlan restores exactly these
    // fields.
    EtatPlan e;
    e.XMin = XMin;
    e.XMax = XMax;
    e.YMin = YMin;
    e.YMax = YMax;
    e.Rapport = RapportHauteurLargeur;
    e.X = ggXAppuis;
    e.Y = ggYAppuis;
    return e;
}

void PoseEtatPlan(const EtatPlan& e)
{
    XMin = e.XMin;
    XMax = e.XMax;
    YMin = e.YMin;
    YMax = e.YMax;
    RapportHauteurLargeur = e.Rapport;
    ggXAppuis = e.X;
    ggYAppuis = e.Y;
}

} // namespace Graphique
