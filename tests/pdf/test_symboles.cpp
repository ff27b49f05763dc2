// The pole symbols on the drawing surface and in PDF.
#include "controls/Canevas.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "OutilsPdf.h"
#include "pdf/Pdf.h"
#include "PixelsCanevas.h"
#include "model/Texte.h"
#include "UiScriptee.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pixels;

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
