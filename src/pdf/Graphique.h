#pragma once
// The plan: the table of pole names with their positions in metres, the
// arteries built from it, plane geometry, the window of plan coordinates
// shown by the single-pole plan (screen and PDF), the pole symbols and the
// pole plan drawings.
#include <QHash>
#include <QString>
#include <array>

class Toile;
class QWidget;

// ---------------------------------------------------------------------------
// Plan table: every pole name of the study (studied poles and their adjacent
// poles) gets a slot and a position in metres. An empty name is a free slot;
// a new name takes the first free slot of 0 to 499 (slot 500 is never given
// out, but the lookup scans it). X = 999999 marks a pole not placed.
constexpr int kNbSlotsPlan = 501;
constexpr double kNonPlace = 999999;
extern std::array<QString, kNbSlotsPlan> ggNomsAppuis;
extern std::array<double, kNbSlotsPlan> ggXAppuis;
extern std::array<double, kNbSlotsPlan> ggYAppuis;
// First free slot after the last study workbook was read.
extern int ggNbNomsAppuis;

// Arteries 0 to 150, rebuilt by Graphique::InitArteres: the slot range of
// each artery and its label ("1 : A à C").
constexpr int kNbArteresMax = 151;
extern int ggNbArteres;
extern std::array<int, kNbArteresMax> ggPremierAppuiArtere;
extern std::array<int, kNbArteresMax> ggDernierAppuiArtere;
extern std::array<QString, kNbArteresMax> ggNomsArteres;

// Colours of the directions on the plan drawings, by level (&HBBGGRR).
namespace CouleursNappes {
constexpr int Nappe0 = 0x80FF;    // level 0 (orange)
constexpr int Nappe0Reseau = 0x40C0; // level 0, a cable of the electricity network
constexpr int Nappe1 = 0xFF0000;  // level 1 (blue)
constexpr int Nappe2 = 0xC000;    // level 2 (green)
constexpr int Ajoutee = 0xFF;     // a direction added to the pole (red)
}

namespace Graphique {

// First slot 0 to 500 holding exactly this name (the empty name finds the
// first free slot); -1 when none.
int IndiceSupport(const QString& Nom);
// While one lives, the names of the plan table are taken as they are when it
// was made, and IndiceSupport finds them through an index instead of a scan
// of the table: for work that moves poles or draws them but never names one.
class IndexNomsPlan {
public:
    IndexNomsPlan();
    ~IndexNomsPlan();
    IndexNomsPlan(const IndexNomsPlan&) = delete;
    IndexNomsPlan& operator=(const IndexNomsPlan&) = delete;

private:
    QHash<QString, int> m_index;
    const QHash<QString, int>* m_precedent;
};
// First free slot 0 to 499; -1 when none.
int PremierIndiceLibre();
// Gives a name not yet in the plan table the first free slot, and moves the
// end of the names the arteries are walked to (ggNbNomsAppuis) past it; the
// name's slot, or -1 when the table is full. An empty name is never added.
int AjouteAuPlan(const QString& Nom);
// Position in the study of the first pole calculation whose pole has exactly
// this name; -1 when none.
int IndiceZOR(const QString& Nom);
// First slot 0 to 499 not placed; 500 when all are placed.
int PremierSupportNonPlace();
// Empties the plan table and the arteries, as at start (names empty,
// positions 0, no artery).
void VideTablePlan();
// Slot i placed (X differs from 999999).
bool EstPlace(int i);

// (x2, y2) = (x, y) turned by angle radians about the origin.
void TourneVecteur(double x, double y, double angle, double& x2, double& y2);
// Angle of a segment in radians, in picture coordinates (y downwards):
// counter-clockwise from the x axis as seen on the screen; 0 for no segment.
double AngleSegment(double x1, double y1, double x2, double y2);
double Distance(double x1, double y1, double x2, double y2);

// Places every pole of the study from the spans and angles and rebuilds the
// artery tables; reports its own failure ("Erreur InitArteres : ...").
void InitArteres();
// One placement pass: the direct neighbours of every placed studied pole.
// Failures go to the caller.
void PlaceSupportsAdjacents();

// ---------------------------------------------------------------------------
// The window of plan coordinates (metres, pole at the origin, y upwards)
// shared by every single-pole plan surface in turn.
extern double XMin;
extern double XMax;
extern double YMin;
extern double YMax;
extern double RapportHauteurLargeur;

// Plan points of the current pole calculation (slot 0 the pole, slots 1 to N
// the ends of its directions, level by level) and the window that shows them,
// fitted to the surface's height/width ratio.
void CalculeFenetre(const QWidget& Dessin);
// Widens the window about its centre to RapportHauteurLargeur.
void AjusteFenetre();
// Widens the window by a quarter on each side, then fits it.
void ZoomMoins();
void DefinitFenetre(double x1, double x2, double y1, double y2);
// Fits the window to the page of the PDF writer.
void AjusteFenetrePdf();

// What a single-pole plan surface shows: the window, the ratio it is fitted
// to and the plan points. The plan table is shared with the artery plan,
// which places its poles in the same slots: a view keeps its own copy and
// puts it back before drawing or printing.
struct EtatPlan {
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0, Rapport = 0;
    std::array<double, kNbSlotsPlan> X{}, Y{};
};
EtatPlan EtatPlanCourant();
void PoseEtatPlan(const EtatPlan& e);

// ---------------------------------------------------------------------------
// Drawing

// Symbol of the pole of the current pole calculation (of its replacement pole
// in replacement mode) at (x, y) of the surface, turned by Orientation grades.
// The four window bounds are not used.
void DessineSymboleSupport(Toile& Dessin, double x, double y, double xmin, double ymin, double xmax, double ymax,
                           double Orientation);

// Plan of the current pole calculation on Dessin, in the window computed
// before: graduated circle, directions of level Niveau (10 = every level),
// adjacent poles, spans, the symbol; level names (and the directions when
// AvecListeDirections) in Legende; with AvecLegendeTV also the four level
// legends of the single-pole plan view. Never interrupted by a failure.
void DessinePlan(Toile& Dessin, bool AvecLegendeTV, int Niveau, bool AvecListeDirections, Toile& Legende);

// The same plan written to "<study file>.graphique.pdf" beside the study file,
// with the study header and a legend in four columns, then opened in the
// system's viewer.
void DessinePlanPdf();
// Path of that file.
QString FichierPlanPdf();

} // namespace Graphique

namespace lectbd {
// Symbol of the pole of the current pole calculation on the current page of
// the PDF writer at (x, y), sizes multiplied by Echelle. The four window
// bounds are not used.
void DessineSupportPdf(double x, double y, double xmin, double ymin, double xmax, double ymax, double Echelle);
}

namespace Utile {
// Cable of the electricity network (type "I" or "N" in the catalogue); a
// cable missing from the catalogue brings the reader's message and gives
// false, a blank name false without a message.
bool EstCableERDF(const QString& nomCable);
// Fibre cable (type "FIBRE" in any case).
bool EstFibre(const QString& nomCable);
}
