/*
 * Holds the artery view's shared globals and the arithmetic of its two windows.
 * RechercheMinMaxArtere boxes the current artery's slots turned by the reference angle,
 * InitEchelleArtere adds the margin and Ajuste stretches the metre and pixel windows to one
 * height/width ratio; Ajuste reads the pixel window, so that window is set first (ImageSansRaster
 * or ImageEntiere). ConvertirEnPixels then fills ggXPixels/ggYPixels, and ConvertirEnMetres undoes
 * it. Zoom and scroll move only the pixel window, so they show at the next conversion.
 */
#include "plan/GeometrieArtere.h"
#include "model/Erreur.h"
#include "model/Helpers.h"
#include "pdf/Pdf.h"
#include <cmath>
#include <limits>

int ggArtereCourante = 0;
int ggChoixCouleur = 0;
std::array<double, kNbSlotsPlan> ggXPixels{};
std::array<double, kNbSlotsPlan> ggYPixels{};
double ggAngleCalage = 0;
double ggAncienHScroll = 50;
double ggAncienVScroll = 50;

namespace plan {

double ValeurAngle(const QString& texte, double enCours)
{
    double x = 0;
    // A blank box counts as 0 whatever enCours is; a text NombreCase rejects keeps the current
    // angle.
    if (texte.trimmed().isEmpty())
        return 0;
    return ModMain::NombreCase(texte, &x) ? x : enCours;
}

bool arrondiPixel(double v, int& cible)
{
    if (!std::isfinite(v))
        return false;
    // nearbyint follows the current rounding mode, to nearest with ties to even by default: 2.5
    // gives 2, 3.5 gives 4.
    const double r = std::nearbyint(v);
    if (r < double(std::numeric_limits<int>::min()) || r > double(std::numeric_limits<int>::max()))
        return false;
    cible = int(r);
    return true;
}

namespace {

int slotPlan(int i)
{
    if (i < 0 || i >= kNbSlotsPlan)
        throw ErreurZor(ErreurZor::IndiceHorsLimites);
    return i;
}

// Plan position of slot i turned by the angle (radians); not turned at 0,
// so that the positions stay exactly those of the plan table.
void positionTournee(int i, double angle, double& x, double& y)
{
    x = ggXAppuis[size_t(i)];
    y = ggYAppuis[size_t(i)];
    if (angle != 0)
        Graphique::TourneVecteur(x, y, angle, x, y);
}

} // namespace

void GeometrieArtere::RechercheMinMaxArtere()
{
    // The artery must be below both the table size and the arteries in use; only the first slot is
    // checked, the last just bounds the loop with the table end.
    if (ggArtereCourante < 0 || ggArtereCourante >= kNbArteresMax || ggArtereCourante >= ggNbArteres)
        throw ErreurZor(ErreurZor::IndiceHorsLimites);
    const int s = slotPlan(ggPremierAppuiArtere[size_t(ggArtereCourante)]);
    const int e = ggDernierAppuiArtere[size_t(ggArtereCourante)];
    XMinMetres = XMaxMetres = ggXAppuis[size_t(s)];
    YMinMetres = YMaxMetres = ggYAppuis[size_t(s)];
    const double t = ModMain::GradesEnRadians(AngleGrades);
    // Slots whose X is kNonPlace are skipped, so an unplaced slot never widens the box.
    for (int m = s; m <= e && m < kNbSlotsPlan; ++m) {
        if (ggXAppuis[size_t(m)] == kNonPlace)
            continue;
        double x, y;
        positionTournee(m, t, x, y);
        XMinMetres = std::min(x, XMinMetres);
        YMinMetres = std::min(y, YMinMetres);
        XMaxMetres = std::max(x, XMaxMetres);
        YMaxMetres = std::max(y, YMaxMetres);
    }
}

void GeometrieArtere::InitEchelleArtere(int largeurDessin, int hauteurDessin)
{
    RechercheMinMaxArtere();
    XMinMetres -= kMargeArtere;
    YMinMetres -= kMargeArtere;
    XMaxMetres += kMargeArtere;
    YMaxMetres += kMargeArtere;
    EchellesOrthogonalesArtere(largeurDessin, hauteurDessin);
}

void GeometrieArtere::EchellesOrthogonalesArtere(int largeurDessin, int hauteurDessin)
{
    // A zero width keeps the previous RapportHL instead of dividing by zero.
    if (largeurDessin != 0)
        RapportHL = double(hauteurDessin) / double(largeurDessin);
    Ajuste();
}

void GeometrieArtere::EchellesOrthogonalesPage()
{
    RapportHL = Pdf::Height() / Pdf::Width();
    Ajuste();
}

void GeometrieArtere::Ajuste()
{
    const double Hm = YMaxMetres - YMinMetres, Wm = XMaxMetres - XMinMetres;
    const double Hp = double(YMaxPixels) - YMinPixels, Wp = double(XMaxPixels) - XMinPixels;
    const double R = RapportHL;
    if (Wm == 0 || !std::isfinite(R))
        return;
    const double rapportMetres = Hm / Wm;
    // Once fitted the two ratios are meant to be equal; in doubles the metre
    // ratio often ends a rounding above, which must not flip the axis.
    const bool egaux = std::fabs(rapportMetres - R) <= 1e-9 * std::fabs(R);
    // Taller than the target: the metre width grows to Hm / R, half on each side, and the pixel
    // window likewise to Hp / R. Hm 100, Wm 50, R 0.5 gives e = 150, 75 on each side.
    if (rapportMetres > R && !egaux) {
        if (R == 0)
            return;
        const double e = Hm / R - Wm;
        XMinMetres -= e / 2;
        XMaxMetres += e / 2;
        const double f = Hp / R - Wp;
        arrondiPixel(XMinPixels - f / 2, XMinPixels);
        arrondiPixel(XMaxPixels + f / 2, XMaxPixels);
    } else {
        // Otherwise the height grows to Wm * R: Wm 100, Hm 50, R 0.75 gives c = 25, 12.5 above and
        // below; an 800 × 600 pixel window gives g = 0 and stays.
        const double c = Wm * R - Hm;
        YMinMetres -= c / 2;
        YMaxMetres += c / 2;
        const double g = Wp * R - Hp;
        arrondiPixel(YMinPixels - g / 2, YMinPixels);
        arrondiPixel(YMaxPixels + g / 2, YMaxPixels);
    }
}

void GeometrieArtere::ImageSansRaster(int largeurDessin, int hauteurDessin)
{
    XMinPixels = 0;
    YMinPixels = 0;
    XMaxPixels = largeurDessin;
    YMaxPixels = hauteurDessin;
    XOrigineImage = 0;
    YOrigineImage = 0;
    LargeurImage = XMaxPixels;
    HauteurImage = YMaxPixels;
}

void GeometrieArtere::ImageEntiere()
{
    XMinPixels = 0;
    YMinPixels = 0;
    XMaxPixels = LargeurImage;
    arrondiPixel(HauteurImage, YMaxPixels);
}

void GeometrieArtere::ConvertirEnPixels() const
{
    if (XMaxMetres == XMinMetres)
        return;
    const double t = ModMain::GradesEnRadians(AngleGrades);
    const double kx = (double(XMaxPixels) - XMinPixels) / (XMaxMetres - XMinMetres);
    const double hm = YMaxMetres - YMinMetres;
    // Stops before the last slot of the table, whose pixel position is left as it was.
    for (int i = 0; i < kNbSlotsPlan - 1; ++i) {
        double x, y;
        positionTournee(i, t, x, y);
        ggXPixels[size_t(i)] = (x - XMinMetres) * kx + XMinPixels;
        // With no metre height no Y is written; otherwise y is flipped, YMaxMetres landing on
        // YMinPixels and YMinMetres on YMaxPixels, as picture y grows downwards.
        if (hm != 0)
            ggYPixels[size_t(i)] = YMaxPixels - (y - YMinMetres) / hm * (double(YMaxPixels) - YMinPixels);
    }
}

void GeometrieArtere::ConvertirEnMetres(double xPix, double yPix, double& x, double& y) const
{
    // An axis whose pixel window is empty leaves its output as the caller passed it.
    if (XMaxPixels != XMinPixels)
        x = XMinMetres + (xPix - XMinPixels) * (XMaxMetres - XMinMetres) / (double(XMaxPixels) - XMinPixels);
    if (YMaxPixels != YMinPixels)
        y = YMinMetres + (YMaxPixels - yPix) * (YMaxMetres - YMinMetres) / (double(YMaxPixels) - YMinPixels);
}

void GeometrieArtere::ZoomMoins()
{
    // A quarter of the smaller side: 0..800 by 0..600 gives 150 and becomes -150..950 by
    // -150..750.
    const float d = float(std::min(double(XMaxPixels) - XMinPixels, double(YMaxPixels) - YMinPixels) / 4);
    arrondiPixel(XMaxPixels + double(d), XMaxPixels);
    arrondiPixel(XMinPixels - double(d), XMinPixels);
    arrondiPixel(YMaxPixels + double(d), YMaxPixels);
    arrondiPixel(YMinPixels - double(d), YMinPixels);
}

void GeometrieArtere::DefileH(double valeur, double ancienne)
{
    // One scroll unit moves a hundredth of LargeurZoomOri: 50 to 60 with 1000 moves both edges 100
    // pixels.
    const double s = (valeur - ancienne) / 100;
    arrondiPixel(XMinPixels + s * LargeurZoomOri, XMinPixels);
    arrondiPixel(XMaxPixels + s * LargeurZoomOri, XMaxPixels);
}

void GeometrieArtere::DefileV(double valeur, double ancienne)
{
    int d = 0;
    // The shift is rounded once and added to both edges, so the height stays exact; a non-finite
    // shift moves nothing.
    if (!arrondiPixel((HauteurImage - YOrigineImage) * (valeur - ancienne) / 100, d))
        return;
    arrondiPixel(double(YMinPixels) + d, YMinPixels);
    arrondiPixel(double(YMaxPixels) + d, YMaxPixels);
}

bool GeometrieArtere::ZoomRectangle(double x1, double y1, double x2, double y2, int largeurDessin, int hauteurDessin)
{
    if (largeurDessin == 0 || hauteurDessin == 0)
        return false;
    const double wp = double(XMaxPixels) - XMinPixels, hp = double(YMaxPixels) - YMinPixels;
    const double X1 = x1 / largeurDessin * wp + XMinPixels, X2 = x2 / largeurDessin * wp + XMinPixels;
    const double Y1 = y1 / hauteurDessin * hp + YMinPixels, Y2 = y2 / hauteurDessin * hp + YMinPixels;
    // XMinPixels is set before the width is added to it: a 400-wide area over 0..800 with x1 100,
    // x2 50 gives 100..200.
    arrondiPixel(std::min(X1, X2), XMinPixels);
    arrondiPixel(std::fabs(X1 - X2) + XMinPixels, XMaxPixels);
    arrondiPixel(std::min(Y1, Y2), YMinPixels);
    arrondiPixel(std::fabs(Y1 - Y2) + YMinPixels, YMaxPixels);
    return true;
}

}
