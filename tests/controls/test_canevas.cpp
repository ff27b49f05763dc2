// The drawing surface: scale, colours, texts, fill, copies and the mouse.
#include "controls/Canevas.h"
#include "model/Erreur.h"
#include "PixelsCanevas.h"
#include "model/Texte.h"
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace pixels;

TEST(Canevas, EchelleEtCouleurs)
{
    Canevas c;
    c.resize(200, 100);
    c.Scale(0, 10, 20, 0); // y upwards
    EXPECT_EQ(c.VersPixels(0, 10), QPointF(0, 0));
    EXPECT_EQ(c.VersPixels(20, 0), QPointF(200, 100));
    EXPECT_EQ(c.VersUtilisateur(QPointF(100, 50)), QPointF(10, 5));
    EXPECT_DOUBLE_EQ(c.ScaleHeight(), -10);
    c.Cls();
    EXPECT_EQ(c.Image().size(), QSize(200, 100));
    EXPECT_EQ(pixel(c, 10, 5), kBlanc);

    c.Line(2, 5, 18, 5, 0xFF0000); // &HBBGGRR: blue
    EXPECT_TRUE(couleurPres(c, 10, 5, QColor(0, 0, 255)));
    EXPECT_DOUBLE_EQ(c.CurrentX, 18);
    c.ForeColor = 0x80FF; // orange
    c.Line(2, 8, 18, 8);
    EXPECT_TRUE(couleurPres(c, 10, 8, QColor(255, 128, 0)));

    // The inverting pen twice gives the picture back.
    const QImage avant = c.Image();
    c.DrawMode = Canevas::ModeInverse;
    c.Line(1, 1, 19, 9);
    EXPECT_NE(c.Image(), avant);
    c.Line(1, 1, 19, 9);
    EXPECT_EQ(c.Image(), avant);
    c.DrawMode = Canevas::ModeCopie;

    // The picture follows the size of the widget and keeps what was drawn.
    c.resize(300, 150);
    EXPECT_EQ(c.Image().size(), QSize(300, 150));
    EXPECT_EQ(c.Image().pixelColor(100, 50), QColor(0, 0, 255));

    c.TailleTwips(2400, 3400);
    EXPECT_EQ(c.size(), QSize(160, 226));
    EXPECT_THROW(c.Scale(1, 0, 1, 10), ErreurZor);
    EXPECT_EQ(Canevas::CodeCouleur(Canevas::Couleur(0x40C0)), 0x40C0);
}

TEST(Canevas, TexteEnHautAGauche)
{
    Canevas c;
    c.resize(400, 200);
    c.Scale(0, 20, 40, 0);
    c.Cls();
    c.setFontName(QStringLiteral("Times New Roman"));
    c.setFontSize(12);
    c.ForeColor = 0xFF; // red
    c.CurrentX = 10;
    c.CurrentY = 15;
    c.Print(QStringLiteral("Héloïse"));
    const double w = c.TextWidth(QStringLiteral("Héloïse"));
    const double h = c.TextHeight(QString());
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    // The next line is below (y decreases upwards scale), back at the left.
    EXPECT_NEAR(c.CurrentY, 15 - h, 1e-9);
    EXPECT_DOUBLE_EQ(c.CurrentX, 0);

    const QImage& im = c.Image();
    const QPoint coin = c.VersPixels(10, 15).toPoint();
    const int largeur = int(w * 10), hauteur = int(h * 10);
    int dedans = 0, dehors = 0;
    for (int x = 0; x < im.width(); ++x)
        for (int y = 0; y < im.height(); ++y)
            if (im.pixelColor(x, y) == QColor(255, 0, 0)) {
                const bool dans = x >= coin.x() && x <= coin.x() + largeur && y >= coin.y() && y <= coin.y() + hauteur;
                (dans ? dedans : dehors)++;
            }
    EXPECT_GT(dedans, 20);
    EXPECT_EQ(dehors, 0);
    ASSERT_EQ(c.TextesImprimes().size(), 1u);
    EXPECT_EQ(c.TextesImprimes()[0].texte, "Héloïse");
    EXPECT_EQ(c.TextesImprimes()[0].couleur, 0xFF);

    // Numbers: a blank in the sign's place and a blank after.
    c.Print(12.0);
    c.Print(-3.0);
    c.Print(0.5);
    EXPECT_EQ(c.TextesImprimes()[1].texte, " 12 ");
    EXPECT_EQ(c.TextesImprimes()[2].texte, "-3 ");
    EXPECT_EQ(c.TextesImprimes()[3].texte, QStringLiteral(" 0") + Texte::SeparateurDecimal() + "5 ");
    c.Cls();
    EXPECT_TRUE(c.TextesImprimes().empty());
    EXPECT_EQ(c.CurrentX, 0);
}

TEST(Canevas, RemplissageEtCopie)
{
    Canevas c;
    c.resize(200, 200);
    c.Scale(-10, 10, 10, -10);
    c.Cls();
    c.Circle(-5, 0, 2); // transparent by default
    EXPECT_EQ(pixel(c, -5, 0), kBlanc);
    EXPECT_TRUE(couleurPres(c, -3, 0, kNoir));
    c.FillStyle = Canevas::RemplissagePlein;
    c.FillColor = 0x80FFFF;
    c.Circle(5, 0, 2);
    EXPECT_EQ(pixel(c, 5, 0), kJaune);
    c.Boite(-2, 8, 2, 6, 0xC0C0C0);
    EXPECT_EQ(pixel(c, 0, 7), kJaune);
    EXPECT_TRUE(couleurPres(c, 0, 8, kGris));
    c.Boite(-2, -6, 2, -8, 0xFF, true);
    EXPECT_EQ(pixel(c, 0, -7), QColor(255, 0, 0));

    // Only the part of the source inside the picture is copied.
    QImage rouge(10, 10, QImage::Format_RGB32);
    rouge.fill(Qt::red);
    Canevas d;
    d.resize(100, 100);
    d.ScalePixels();
    d.Cls();
    d.PaintPicture(rouge, 0, 0, 100, 100, 5, 0, 10, 10);
    EXPECT_EQ(d.Image().pixelColor(20, 50), QColor(255, 0, 0));
    EXPECT_EQ(d.Image().pixelColor(80, 50), kBlanc);
}

// A picture reduced onto the surface keeps its thin lines (each target pixel
// averages the source pixels it covers) and its place: a mark of the source
// lands where the stretch puts it.
TEST(Canevas, ImageReduiteLisse)
{
    QImage plan(1600, 1200, QImage::Format_RGB32);
    plan.fill(Qt::white);
    // Thin lines one source pixel wide, one at each of the eight places a
    // target pixel covers: a reduction by 8 picking one pixel in eight would
    // keep only one of them.
    for (int p = 0; p < 8; ++p) {
        for (int y = 0; y < plan.height(); ++y)
            plan.setPixel(8 * (20 + 3 * p) + p, y, qRgb(0, 0, 0));
        for (int x = 0; x < plan.width(); ++x)
            plan.setPixel(x, 8 * (80 + 3 * p) + p, qRgb(0, 0, 0));
    }
    // A black square of 16 source pixels centred on (1208, 408).
    for (int y = 400; y < 416; ++y)
        for (int x = 1200; x < 1216; ++x)
            plan.setPixel(x, y, qRgb(0, 0, 0));
    Canevas d;
    d.resize(200, 150);
    d.ScalePixels();
    d.Cls();
    d.PaintPicture(plan, 0, 0, 200, 150, 0, 0, 1600, 1200);
    const QImage img = d.Image();
    // The darkest pixel of a column above the horizontal lines, or of a row
    // right of the vertical ones.
    auto plusSombre = [&](bool colonne, int k) {
        int m = 255;
        for (int i = colonne ? 0 : 50; i < (colonne ? 70 : 130); ++i)
            m = std::min(m, qGray(colonne ? img.pixel(k, i) : img.pixel(i, k)));
        return m;
    };
    // Each line falls into its target column or row, as a grey of about 7/8.
    for (int p = 0; p < 8; ++p) {
        EXPECT_LT(plusSombre(true, 20 + 3 * p), 235) << p;
        EXPECT_LT(plusSombre(false, 80 + 3 * p), 235) << p;
    }
    // The square's centre, weighted by darkness, is at (1208 / 8, 408 / 8).
    double somme = 0, sx = 0, sy = 0;
    for (int y = 40; y < 62; ++y)
        for (int x = 140; x < 162; ++x) {
            const double n = 255 - qGray(img.pixel(x, y));
            somme += n;
            sx += n * (x + 0.5);
            sy += n * (y + 0.5);
        }
    ASSERT_GT(somme, 0);
    EXPECT_NEAR(sx / somme, 151.0, 0.05);
    EXPECT_NEAR(sy / somme, 51.0, 0.05);
    // Drawn again the same (the reduction is kept), and a zoom on a part.
    d.Cls();
    d.PaintPicture(plan, 0, 0, 200, 150, 0, 0, 1600, 1200);
    EXPECT_EQ(d.Image(), img);
    d.Cls();
    d.PaintPicture(plan, 0, 0, 200, 150, 1200, 400, 400, 300);
    EXPECT_EQ(qGray(d.Image().pixel(4, 4)), 0);
    EXPECT_EQ(qGray(d.Image().pixel(10, 10)), 255);
}

TEST(Canevas, Souris)
{
    Canevas c;
    c.resize(200, 100);
    c.Scale(0, 10, 20, 0);
    std::vector<std::tuple<int, int, double, double>> enfonce, relache;
    int clics = 0;
    QObject::connect(&c, &Canevas::sourisEnfoncee,
                     [&](int b, int s, double x, double y) { enfonce.emplace_back(b, s, x, y); });
    QObject::connect(&c, &Canevas::sourisRelachee,
                     [&](int b, int s, double x, double y) { relache.emplace_back(b, s, x, y); });
    QObject::connect(&c, &Canevas::clic, [&] { ++clics; });
    const QPointF p(100, 50);
    QMouseEvent press(QEvent::MouseButtonPress, p, c.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, p, c.mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&c, &press);
    QApplication::sendEvent(&c, &release);
    ASSERT_EQ(enfonce.size(), 1u);
    EXPECT_EQ(enfonce[0], std::make_tuple(1, 1, 10.0, 5.0));
    ASSERT_EQ(relache.size(), 1u);
    EXPECT_EQ(std::get<0>(relache[0]), 1);
    EXPECT_EQ(clics, 1);
}

// The plan's labels in the drawing's own font: each text's ink starts at its
// point and ends within the width the drawing measures for it, so a label is
// placed where its coordinates say and is no wider than measured.
TEST(Canevas, TextesDuPlanALeurPlace)
{
    for (const char* t : {" 0 ", " 200 ", " 300 ", "P0", "Gauche", " 45 m"}) {
        Canevas c;
        c.resize(300, 300);
        c.Scale(-50, 50, 50, -50);
        c.Cls();
        c.ForeColor = 0;
        c.CurrentX = -20;
        c.CurrentY = 10;
        const QString texte = QString::fromUtf8(t);
        c.Print(texte);
        const QPointF coin = c.VersPixels(-20, 10);
        const double largeur = c.TextWidth(texte) * 3, hauteur = c.TextHeight(texte) * 3;  // 3 pixels a metre
        const QImage& im = c.Image();
        int gauche = im.width(), droite = -1, haut = im.height(), bas = -1;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                if (im.pixelColor(x, y) == QColor(0, 0, 0)) {
                    gauche = std::min(gauche, x);
                    droite = std::max(droite, x);
                    haut = std::min(haut, y);
                    bas = std::max(bas, y);
                }
        ASSERT_GE(droite, 0) << t;
        EXPECT_GE(gauche, int(std::floor(coin.x()))) << t;
        EXPECT_LE(droite, int(std::ceil(coin.x() + largeur))) << t;
        // Top-left anchoring: ink below the point, not above it (a baseline
        // taken for a top would put the letters above).
        EXPECT_GE(haut, int(std::floor(coin.y()))) << t;
        EXPECT_LE(bas, int(std::ceil(coin.y() + hauteur))) << t;
    }
}
