// The drawing surface and the pole symbols (screen and PDF).
#include "Canevas.h"
#include "Erreur.h"
#include "Globals.h"
#include "Graphique.h"
#include "OutilsPdf.h"
#include "Pdf.h"
#include "Texte.h"
#include "UiScriptee.h"
#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QColor pixel(Canevas& c, double x, double y)
{
    const QPointF p = c.VersPixels(x, y);
    return c.Image().pixelColor(int(std::floor(p.x())), int(std::floor(p.y())));
}

// The colour appears within one pixel of the user point.
bool couleurPres(Canevas& c, double x, double y, const QColor& attendue, int rayon = 1)
{
    const QPointF p = c.VersPixels(x, y);
    const QImage& im = c.Image();
    for (int dx = -rayon; dx <= rayon; ++dx)
        for (int dy = -rayon; dy <= rayon; ++dy) {
            const int px = int(std::floor(p.x())) + dx, py = int(std::floor(p.y())) + dy;
            if (im.rect().contains(px, py) && im.pixelColor(px, py) == attendue)
                return true;
        }
    return false;
}

const QColor kBlanc(255, 255, 255);
const QColor kNoir(0, 0, 0);
const QColor kJaune(255, 255, 128);
const QColor kGris(192, 192, 192);

} // namespace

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

namespace {
class SymbolesSupport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReinitialiseEtatPartage();
        c.resize(200, 200);
        c.Scale(-10, 10, 10, -10); // 10 pixels a metre, y upwards
        c.Cls();
    }
    void TearDown() override { ReinitialiseEtatPartage(); }
    void dessine(const QString& classe, double orientation)
    {
        ggZOR()->Support->Classe = classe;
        c.Cls();
        Graphique::DessineSymboleSupport(c, 0, 0, -10, -10, 10, 10, orientation);
    }
    Canevas c;
};
}

TEST_F(SymbolesSupport, GroupesEtOrientation)
{
    // The arm of NXX, turned by 100 grades, lies along the negative y axis.
    dessine(QStringLiteral(" NXX "), 100);
    EXPECT_TRUE(couleurPres(c, 0.8, -2.4, kNoir));
    EXPECT_TRUE(couleurPres(c, -0.8, -2.4, kNoir));
    EXPECT_EQ(pixel(c, 0, 2.4), kBlanc);
    EXPECT_EQ(pixel(c, 0, 0), kJaune);
    EXPECT_EQ(c.ForeColor, 0);
    EXPECT_EQ(c.FillColor, 0x80FFFF);

    // Lower case: the default box, grey outline filled light yellow.
    dessine(QStringLiteral("nxx"), 100);
    EXPECT_TRUE(couleurPres(c, 1.6, 0, kGris));
    EXPECT_EQ(pixel(c, 1.2, 0), kJaune);
    EXPECT_EQ(pixel(c, 0, -2.4), kBlanc);

    // Twin circles across the arm; the second circle of JNX above the pole.
    dessine(QStringLiteral("NXZ"), 100);
    EXPECT_EQ(pixel(c, -0.8, 0.3), kJaune);
    EXPECT_EQ(pixel(c, 0.8, 0.3), kJaune);
    dessine(QStringLiteral("JNX"), 100);
    EXPECT_EQ(pixel(c, 0, 2.2), kJaune);
    EXPECT_EQ(pixel(c, -2, 0), kBlanc);

    // P: the circle right of the pole, the line through it, whatever the orientation.
    dessine(QStringLiteral("P"), 100);
    EXPECT_EQ(pixel(c, 0.5, 0.2), kJaune);
    EXPECT_TRUE(couleurPres(c, -0.3, 0, kNoir));

    // H: a thick line on the left of the circle.
    dessine(QStringLiteral("HNX"), 0);
    EXPECT_TRUE(couleurPres(c, -2, 0, kNoir));
    EXPECT_EQ(c.DrawWidth, 1);

    // Metal twin boxes.
    dessine(QStringLiteral("MLJ"), 50);
    EXPECT_EQ(pixel(c, -0.4, 0.4), kJaune);
    EXPECT_EQ(pixel(c, 0.4, -0.4), kJaune);
    EXPECT_TRUE(couleurPres(c, 0, 0.4, kGris));
}

TEST_F(SymbolesSupport, Remplacement)
{
    ggAvecRemplacement = true;
    dessine(QStringLiteral("NX"), 0); // no replacement pole: the default box
    EXPECT_TRUE(couleurPres(c, 1.6, 0, kGris));
    ggZOR()->SupportRemplacement = std::make_shared<clsSupport>();
    ggZOR()->SupportRemplacement->Classe = QStringLiteral("NX");
    ggZOR()->Support->Classe = QStringLiteral("ML");
    c.Cls();
    Graphique::DessineSymboleSupport(c, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(couleurPres(c, 1, 0, kNoir)); // the replacement's circle
    EXPECT_EQ(pixel(c, 1.6, 0), kBlanc);
}

TEST_F(SymbolesSupport, SymbolePdf)
{
    AvecUiScriptee ui;
    Pdf& p = ggPdf();
    p.NomFichier = sortiePdf("symboles.pdf");
    p.CreeFichier();
    const char* classes[] = {"NX", "NXX", "HNX", "JNX", "P", "ML", "MLJ", "FX", ""};
    for (const char* classe : classes) {
        p.SetScale(-20, 20, 20, -20);
        ggZOR()->Support->Classe = QString::fromLatin1(classe);
        lectbd::DessineSupportPdf(0, 0, 0, 0, 0, 0, 3);
        if (classe != classes[std::size(classes) - 1])
            p.newPage();
    }
    p.EndDoc();
    ASSERT_EQ(problemesPdf(p.NomFichier, int(std::size(classes))), QString());
    const auto lignes = [&](int k) { return lignesFlux(fluxObjet(p.NomFichier, 2 * k + 4)); };
    // NX at scale 3: one O of 0.7 x 3 x 12 points, black strokes set first.
    const QStringList nx = lignes(1);
    EXPECT_EQ(nx.mid(0, 3), (QStringList{"/DeviceRGB CS", "0 0 0 SC", "[] 0 d"}));
    EXPECT_TRUE(nx.contains("/F1  25.2 Tf"));
    EXPECT_EQ(nx.filter(" Tj").size(), 1);
    // NXX: a circle and a rectangle of four black strokes.
    EXPECT_EQ(lignes(2).filter(" Tj").size(), 1);
    EXPECT_EQ(lignes(2).filter("0 0 0 SC").size(), 5);
    EXPECT_EQ(lignes(2).filter(" m").size(), 4);
    EXPECT_EQ(lignes(3).filter(" m").size(), 1);  // HNX: one line and a circle
    EXPECT_EQ(lignes(4).filter(" Tj").size(), 2); // JNX: two circles
    EXPECT_EQ(lignes(5).filter("/F1  10.08 Tf").size(), 1); // P: 0.28 x 3 x 12
    EXPECT_EQ(lignes(6).filter(" m").size(), 4);
    EXPECT_EQ(lignes(7).filter(" m").size(), 8);
    // FX and an empty class: the default box, not scaled (3.2 by 1.6).
    for (int k : {8, 9}) {
        const QStringList l = lignes(k);
        EXPECT_EQ(l.filter(" m").size(), 4);
        EXPECT_EQ(l.filter(" Tj").size(), 0);
    }
    // 3.2 user units on a 40 x 0.97 + 20 x 1.03 wide page.
    const QStringList b = lignes(9);
    const int x1 = b[b.indexOf(QRegularExpression(".* m$"))].section(' ', 0, 0).toInt();
    const int x2 = b[b.indexOf(QRegularExpression(".* l$"))].section(' ', 0, 0).toInt();
    EXPECT_NEAR(std::abs(x2 - x1), 3.2 * 610 / (20 * 0.97 + 20 * 1.03), 1.01);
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
