#pragma once
// The geometry of the artery plan view, without any widget: the metre window
// (plan metres, y upwards, turned by the reference angle), the pixel window
// (the part of the picture shown, y downwards), the whole picture, their
// fitting to a height/width ratio, the conversions between the plan and the
// picture, the whole view, zoom out, the scroll steps and the zoom rectangle.
#include "pdf/Graphique.h"
#include <QString>
#include <array>

// Artery shown (0 to 150).
extern int ggArtereCourante;
// Verdict shown by the names: 0 before the added fibre, 1 with it, 2 after
// replacement.
extern int ggChoixCouleur;
// Picture position of every plan-table slot as drawn (slots 0 to 499).
extern std::array<double, kNbSlotsPlan> ggXPixels;
extern std::array<double, kNbSlotsPlan> ggYPixels;
// Turn given to the plan by the last raster calibration applied, radians.
extern double ggAngleCalage;
// Scroll-bar values at their last handled change.
extern double ggAncienHScroll;
extern double ggAncienVScroll;

namespace plan {

// The reference angle typed in the view, as every number box reads its text
// (ModMain::NombreCase): the whole text one number, a comma or a point as
// decimal separator; an empty box is 0. A text that is no number (a box
// being typed, "12 gr", "1 2,5") leaves the plan at enCours, the angle it is
// drawn with.
double ValeurAngle(const QString& texte, double enCours);

// Stores v, rounded to the nearest whole number with halves to the even one,
// into cible; a value that is no number or does not fit a 32-bit integer
// leaves cible as it was and gives false.
bool arrondiPixel(double v, int& cible);

// Metres added on each side of the artery's box.
constexpr double kMargeArtere = 10;

class GeometrieArtere {
public:
    double XMinMetres = 0, YMinMetres = 0, XMaxMetres = 0, YMaxMetres = 0;
    int XMinPixels = 0, YMinPixels = 0, XMaxPixels = 0, YMaxPixels = 0;
    int XOrigineImage = 0;
    double YOrigineImage = 0;
    int LargeurImage = 0;
    double HauteurImage = 0;
    double RapportHL = 0;
    // Width of the hidden picture that holds the raster: the drawing area's
    // width given at load, the raster's once one is loaded. The horizontal
    // scroll moves by this width.
    int LargeurZoomOri = 0;
    // Reference angle, grades.
    double AngleGrades = 0;

    // Box of the current artery in plan positions turned by the reference
    // angle. Fails (out-of-range subscript) when the artery or its first slot
    // does not exist.
    void RechercheMinMaxArtere();
    // The box, its margins, fitted to a drawing area of that size.
    void InitEchelleArtere(int largeurDessin, int hauteurDessin);
    // RapportHL from the drawing area, then the fitting.
    void EchellesOrthogonalesArtere(int largeurDessin, int hauteurDessin);
    // RapportHL from the PDF page, then the fitting.
    void EchellesOrthogonalesPage();
    // Fits both windows to RapportHL along the axis the metre window asks
    // for; a step that would divide by zero is left out.
    void Ajuste();

    // The picture without a raster: the drawing area's size; the pixel window
    // is the whole picture.
    void ImageSansRaster(int largeurDessin, int hauteurDessin);
    // Pixel window = the whole picture.
    void ImageEntiere();

    // Picture positions of the plan-table slots 0 to 499, from the plan
    // positions turned by the reference angle; nothing when the metre window
    // has no width.
    void ConvertirEnPixels() const;
    // Plan position (turned frame) of a picture position: the inverse of the
    // conversion above for the same windows.
    void ConvertirEnMetres(double xPix, double yPix, double& x, double& y) const;

    // Grows the pixel window by a quarter of its smaller side on every side.
    void ZoomMoins();
    // Moves the pixel window by the change of a scroll bar's value (a
    // hundredth of the raster holder's width, or of the picture's height).
    void DefileH(double valeur, double ancienne);
    void DefileV(double valeur, double ancienne);
    // Maps a rectangle of the drawing area (its pixels) onto the picture and
    // makes it the pixel window; false when the drawing area has no size.
    bool ZoomRectangle(double x1, double y1, double x2, double y2, int largeurDessin, int hauteurDessin);
};

}
