// The geometry of the artery plan view, without any widget.
#include "model/Globals.h"
#include "plan/GeometrieArtere.h"
#include <QPointF>
#include <gtest/gtest.h>
#include <cmath>
#include <initializer_list>
#include <utility>

using plan::GeometrieArtere;

namespace {

// An artery of the given plan positions, slots 0 to n - 1, the rest not placed.
void artere(std::initializer_list<std::pair<double, double>> positions)
{
    ggXAppuis.fill(kNonPlace);
    ggYAppuis.fill(kNonPlace);
    int s = 0;
    for (const auto& [x, y] : positions) {
        ggXAppuis[size_t(s)] = x;
        ggYAppuis[size_t(s)] = y;
        ++s;
    }
    ggNbArteres = 1;
    ggPremierAppuiArtere[0] = 0;
    ggDernierAppuiArtere[0] = s - 1;
    ggArtereCourante = 0;
}

// The whole view of the artery on a drawing area of that size, no raster.
GeometrieArtere vueGlobale(int largeur, int hauteur, double angle = 0)
{
    GeometrieArtere g;
    g.AngleGrades = angle;
    g.ImageSansRaster(largeur, hauteur);
    g.LargeurZoomOri = largeur;
    g.ImageEntiere();
    g.InitEchelleArtere(largeur, hauteur);
    g.ConvertirEnPixels();
    return g;
}

void fenetrePixels(const GeometrieArtere& g, int x1, int y1, int x2, int y2)
{
    EXPECT_EQ(g.XMinPixels, x1);
    EXPECT_EQ(g.YMinPixels, y1);
    EXPECT_EQ(g.XMaxPixels, x2);
    EXPECT_EQ(g.YMaxPixels, y2);
}

class GeometrieArtereTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ggXAppuis.fill(kNonPlace);
        ggYAppuis.fill(kNonPlace);
        ggNbArteres = 0;
        ggArtereCourante = 0;
    }
};

} // namespace

TEST_F(GeometrieArtereTest, VueGlobaleFenetresEtConversions)
{
    // 100 m by 50 m on 600 by 400 pixels: the margins make 120 by 70 m,
    // heightened to the area's ratio; the pixel window is the whole area.
    artere({{0, 0}, {100, 0}, {100, 50}});
    const GeometrieArtere g = vueGlobale(600, 400);
    EXPECT_DOUBLE_EQ(g.XMinMetres, -10);
    EXPECT_DOUBLE_EQ(g.XMaxMetres, 110);
    EXPECT_NEAR(g.YMinMetres, -15, 1e-9);
    EXPECT_NEAR(g.YMaxMetres, 65, 1e-9);
    fenetrePixels(g, 0, 0, 600, 400);
    EXPECT_NEAR(g.RapportHL, 400.0 / 600, 1e-15);
    // Y downwards: the pole at (100, 50) is right and high.
    EXPECT_NEAR(ggXPixels[2], 550, 1e-9);
    EXPECT_NEAR(ggYPixels[2], 75, 1e-9);
    // A slot not placed lies far outside, finite.
    EXPECT_GT(ggXPixels[3], 1e6);
    EXPECT_TRUE(std::isfinite(ggYPixels[3]));

    // Picture to plan and back, on both axes.
    for (const auto& [px, py] : {std::pair{0.0, 0.0}, {123.5, 77.25}, {600.0, 400.0}, {-40.0, 999.0}}) {
        double x = 0, y = 0;
        g.ConvertirEnMetres(px, py, x, y);
        ggXAppuis[499] = x;
        ggYAppuis[499] = y;
        g.ConvertirEnPixels();
        EXPECT_NEAR(ggXPixels[499], px, 1e-9);
        EXPECT_NEAR(ggYPixels[499], py, 1e-9);
    }
}

TEST_F(GeometrieArtereTest, PoleUniqueEtAngleDeReference)
{
    // A single placed pole: a 20 m square widened to the area's ratio.
    artere({{30, 40}});
    GeometrieArtere g = vueGlobale(600, 400);
    EXPECT_NEAR(g.XMinMetres, 30 - 15, 1e-9);
    EXPECT_NEAR(g.XMaxMetres, 30 + 15, 1e-9);
    EXPECT_DOUBLE_EQ(g.YMinMetres, 30);
    EXPECT_DOUBLE_EQ(g.YMaxMetres, 50);
    EXPECT_NEAR(ggXPixels[0], 300, 1e-9);
    EXPECT_NEAR(ggYPixels[0], 200, 1e-9);

    // A north-south artery turned by 100 grades fills the width, and the
    // poles are drawn where the window was fitted for them.
    artere({{0, 0}, {0, 200}});
    g = vueGlobale(600, 400, 100);
    EXPECT_NEAR(g.XMaxMetres - g.XMinMetres, 220, 1e-6);
    EXPECT_NEAR(ggXPixels[0] - ggXPixels[1], 200.0 / 220 * 600, 1e-3);
    for (int s : {0, 1}) {
        EXPECT_GE(ggXPixels[size_t(s)], 0);
        EXPECT_LE(ggXPixels[size_t(s)], 600);
        EXPECT_NEAR(ggYPixels[size_t(s)], 200, 1e-3);
    }
    // At 0 the positions are not turned at all.
    g = vueGlobale(600, 400, 0);
    EXPECT_DOUBLE_EQ(ggXPixels[0], ggXPixels[1]);
}

TEST_F(GeometrieArtereTest, ZoomArriereEtBarresDeDefilement)
{
    artere({{0, 0}, {100, 0}, {100, 50}});
    GeometrieArtere g = vueGlobale(600, 400);
    // Each step adds a quarter of the smaller side on every side.
    g.ZoomMoins();
    fenetrePixels(g, -100, -100, 700, 500);
    g.ZoomMoins();
    fenetrePixels(g, -250, -250, 850, 650);

    // Horizontal: a hundredth of the raster holder's width per unit.
    g = vueGlobale(600, 400);
    g.DefileH(60, 50);
    fenetrePixels(g, 60, 0, 660, 400);
    g.DefileH(45, 60);
    fenetrePixels(g, -30, 0, 570, 400);
    // Vertical: the picture's height, the shift rounded half to even.
    struct Cas {
        double hauteur, valeur;
        int decalage;
    };
    for (const Cas& c : {Cas{125, 52, 2}, Cas{125, 56, 8}, Cas{125, 44, -8}, Cas{405, 52, 8}}) {
        g = vueGlobale(600, 400);
        g.HauteurImage = c.hauteur;
        g.DefileV(c.valeur, 50);
        fenetrePixels(g, 0, c.decalage, 600, 400 + c.decalage);
    }
}

TEST_F(GeometrieArtereTest, RectangleDeZoom)
{
    artere({{0, 0}, {100, 0}, {100, 50}});
    // Drawn either way, the same area; then fitted to the drawing's ratio
    // around its vertical middle.
    for (const auto& [a, b] : {std::pair{QPointF(100, 100), QPointF(300, 150)}, {QPointF(300, 150), QPointF(100, 100)}}) {
        GeometrieArtere g = vueGlobale(600, 400);
        ASSERT_TRUE(g.ZoomRectangle(a.x(), a.y(), b.x(), b.y(), 600, 400));
        fenetrePixels(g, 100, 100, 300, 150);
        g.EchellesOrthogonalesArtere(600, 400);
        fenetrePixels(g, 100, 58, 300, 192);
    }
    // A drawing area without a size maps nothing.
    GeometrieArtere g = vueGlobale(600, 400);
    EXPECT_FALSE(g.ZoomRectangle(0, 0, 10, 10, 0, 400));
    fenetrePixels(g, 0, 0, 600, 400);
}

TEST_F(GeometrieArtereTest, EgaliteDesRapportsApresAjustement)
{
    // After the whole view both ratios are meant equal; the metre ratio
    // ending a rounding above must keep the zoom on the heightening axis.
    artere({{0, 0}, {100, 0}, {100, 50}});
    int basculees = 0;
    for (int l = 500; l < 900; l += 7)
        for (int h = 300; h < 700; h += 11) {
            GeometrieArtere g = vueGlobale(l, h);
            const double avant = (g.YMaxMetres - g.YMinMetres) / (g.XMaxMetres - g.XMinMetres);
            if (avant > g.RapportHL)
                ++basculees;
            g.ZoomRectangle(100, 100, 300, 150, l, h);
            const int largeur = g.XMaxPixels - g.XMinPixels;
            g.EchellesOrthogonalesArtere(l, h);
            ASSERT_EQ(g.XMaxPixels - g.XMinPixels, largeur) << l << " x " << h;
        }
    // The case the tolerance is for does occur among these sizes.
    EXPECT_GT(basculees, 0);
    GeometrieArtere g = vueGlobale(801, 533);
    g.ZoomRectangle(100, 100, 300, 150, 801, 533);
    g.EchellesOrthogonalesArtere(801, 533);
    fenetrePixels(g, 100, 58, 300, 192);
}

TEST_F(GeometrieArtereTest, EntreesSansIssue)
{
    // A window shrunk to nothing, an artery that does not exist, an artery
    // without a placed pole: no bound becomes inf or NaN.
    artere({{0, 0}, {100, 0}});
    GeometrieArtere g = vueGlobale(0, 0);
    g.ZoomMoins();
    g.DefileV(70, 50);
    double x = 1, y = 2;
    g.ConvertirEnMetres(10, 10, x, y);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
    for (double v : {g.XMinMetres, g.XMaxMetres, g.YMinMetres, g.YMaxMetres})
        EXPECT_TRUE(std::isfinite(v));
    ggArtereCourante = 3;
    EXPECT_THROW(g.RechercheMinMaxArtere(), std::exception);
    ggArtereCourante = 0;
    ggPremierAppuiArtere[0] = -1;
    EXPECT_THROW(g.RechercheMinMaxArtere(), std::exception);

    // A French keyboard's comma is the decimal separator, as in every number box.
    // The whole text or nothing: a text that is no number leaves the angle
    // the plan is drawn with.
    EXPECT_DOUBLE_EQ(plan::ValeurAngle("12,5", 3), 12.5);
    EXPECT_DOUBLE_EQ(plan::ValeurAngle(" -7.25 ", 3), -7.25);
    EXPECT_DOUBLE_EQ(plan::ValeurAngle("", 3), 0);
    for (const char* t : {" 1 2.5gr", "abc", "12,5,5", "1\u00A0234", "-"})
        EXPECT_DOUBLE_EQ(plan::ValeurAngle(QString::fromUtf8(t), 3), 3) << t;
    int p = 7;
    EXPECT_TRUE(plan::arrondiPixel(2.5, p));
    EXPECT_EQ(p, 2);
    EXPECT_TRUE(plan::arrondiPixel(3.5, p));
    EXPECT_EQ(p, 4);
    EXPECT_FALSE(plan::arrondiPixel(std::nan(""), p));
    EXPECT_FALSE(plan::arrondiPixel(1e12, p));
    EXPECT_EQ(p, 4);
}
