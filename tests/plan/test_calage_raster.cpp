// The raster background of the artery view, its calibration, the export of
// the calibration into the study workbook, and the raster command.
#include "FenetreArtere.h"
#include "Programme.h"
#include "controls/Canevas.h"
#include "pdf/Graphique.h"
#include "plan/CalageRaster.h"
#include "classeur/OuvreExcel.h"
#include "workbook/LecteurEtude.h"
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <unistd.h>

namespace {

// Angle steps in the transformation test are multiples of kPi / 4, giving eight directions around
// the circle.
constexpr double kPi = 3.1415926;

// A position in picture pixels, x to the right and y downwards.
struct Point {
    double x, y;
};

// Reads slot s's current picture position from the shared pixel arrays, which the transformation
// rewrites in place.
Point pixels(int s) { return {ggXPixels[size_t(s)], ggYPixels[size_t(s)]}; }

// Slots 0 to 2 placed at these picture positions, the others not placed.
void plan3(Point p0, Point p1, Point q)
{
    // The shared-state reset also leaves the calibration unset, so each case starts without the
    // points of the previous one and must set them with calage.
    ReinitialiseEtatPartage();
    // Every slot starts as not placed, with a far-off pixel position; only slots 0 to 2 are
    // overwritten below.
    ggXAppuis.fill(kNonPlace);
    ggXPixels.fill(5e6);
    ggYPixels.fill(5e6);
    const Point p[3] = {p0, p1, q};
    for (int s = 0; s < 3; ++s) {
        // Any value other than kNonPlace marks the slot as placed; one case in
        // CasSansEffetEtEchelleNulle puts slot 1 back to kNonPlace to make the transformation
        // refuse.
        ggXAppuis[size_t(s)] = 0;
        ggXPixels[size_t(s)] = p[s].x;
        ggYPixels[size_t(s)] = p[s].y;
    }
}

// Ties calibration point k (0 to 2, the size of the calibration arrays) to pole slot appui and to
// picture position c.
void calage(int k, int appui, Point c)
{
    ggCalageAppui[size_t(k)] = appui;
    ggCalageX[size_t(k)] = c.x;
    ggCalageY[size_t(k)] = c.y;
}

// A JPEG whose colour tells its pixel: red grows with x, green with y.
QString rasterDegrade(const QString& chemin, int l = 1020, int h = 765)
{
    // Integer arithmetic: with l = 1020, red is 0 at x = 0, 127 at x = 510 and 255 at x = 1019;
    // green follows y over h - 1 the same way, and blue stays 128.
    QImage im(l, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x)
            im.setPixel(x, y, qRgb(x * 255 / (l - 1), y * 255 / (h - 1), 128));
    // JPEG at quality 95 shifts colours slightly, which is why partDuRaster accepts a difference
    // of up to 8.
    EXPECT_TRUE(im.save(chemin, "JPG", 95));
    return chemin;
}

// Share of sample points of the drawing area whose colour is the raster's at
// the place the pixel window gives them (drawn marks cover a few).
double partDuRaster(VisuZORPlus& v)
{
    const QImage& d = v.Dessin->Image();
    const QImage& r = v.Zoom_Ori;
    const auto& g = v.geometrie;
    int bons = 0, total = 0;
    // An 11 x 11 grid of interior sample points; the edges of the drawing are left out.
    for (int i = 1; i < 12; ++i)
        for (int j = 1; j < 12; ++j) {
            const int u = d.width() * i / 12, w = d.height() * j / 12;
            // The centre of canvas pixel u is mapped into the pixel window; for example, on a
            // canvas 600 wide over a window from 0 to 1020, u = 300 gives x = 300.5 * 1020 / 600 =
            // 510.85.
            const double x = g.XMinPixels + (u + 0.5) * (g.XMaxPixels - g.XMinPixels) / d.width();
            const double y = g.YMinPixels + (w + 0.5) * (g.YMaxPixels - g.YMinPixels) / d.height();
            // Samples that fall off the raster, or within one pixel of its border, are not
            // counted, so a window zoomed out past the picture is judged only where the raster is.
            if (x < 1 || y < 1 || x >= r.width() - 1 || y >= r.height() - 1)
                continue;
            ++total;
            const QRgb a = d.pixel(u, w), b = r.pixel(int(x), int(y));
            if (std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8)
                ++bons;
        }
    // When no sample lands on the raster, the share is 0, so a raster that is not shown fails the
    // > 0.9 checks.
    return total == 0 ? 0 : double(bons) / total;
}

// Runs the interpreter with -c and the script when one is given, followed by args, with a 60 s
// limit. Standard output and then error go into sortie, and the exit status is returned.
int python(const QString& script, const QStringList& args, QString* sortie = nullptr)
{
    // Without a script the first argument is the program's file.
    // Debian's interpreter, which has openpyxl.
    const essai::Execution e = essai::lance(
        QStringLiteral("/usr/bin/python3"),
        (script.isEmpty() ? QStringList() : QStringList{QStringLiteral("-c"), script}) + args, 60000);
    if (sortie)
        *sortie = QString::fromUtf8(e.sortie + e.erreur);
    return e.statut;
}

QByteArray octets(const QString& chemin)
{
    QFile f(chemin);
    // A file that cannot be opened reads as empty, so before and after comparisons still run.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// p1 lies 50 pixels from p0 and c1 lies 80 pixels from c0, in every pair of eight directions (64
// cases), so the expected scale is 80 / 50 = 1.6.
TEST(CalageRaster, TransformationPorteP0SurC0EtP1SurC1)
{
    const Point p0{100, 100}, q{130, 170}, c0{300, 200};
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b) {
            const double ta = a * kPi / 4, tb = b * kPi / 4;
            // Screen directions: y of the picture downwards.
            const Point p1{p0.x + 50 * std::cos(ta), p0.y - 50 * std::sin(ta)};
            const Point c1{c0.x + 80 * std::cos(tb), c0.y - 80 * std::sin(tb)};
            // Calibration point 0 ties slot 0 to c0 and point 1 ties slot 1 to c1.
            plan3(p0, p1, q);
            calage(0, 0, c0);
            calage(1, 1, c1);
            plan::TransformationCoordonnees();
            EXPECT_NEAR(pixels(0).x, c0.x, 1e-4) << a << b;
            EXPECT_NEAR(pixels(0).y, c0.y, 1e-4) << a << b;
            EXPECT_NEAR(pixels(1).x, c1.x, 1e-4) << a << b;
            EXPECT_NEAR(pixels(1).y, c1.y, 1e-4) << a << b;
            // A similarity: the third pole keeps its distance ratio and its
            // side of the line (no mirror).
            const Point r = pixels(2);
            // The distance from the third pole to c0 must be 1.6 times its distance to p0.
            EXPECT_NEAR(std::hypot(r.x - c0.x, r.y - c0.y), 1.6 * std::hypot(q.x - p0.x, q.y - p0.y), 1e-4);
            // The signs of these two cross products give the side of the line p0-p1 (and of c0-c1)
            // on which the third pole lies. Equal signs mean the map turns and scales without
            // mirroring.
            const double avant = (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x);
            const double apres = (c1.x - c0.x) * (r.y - c0.y) - (c1.y - c0.y) * (r.x - c0.x);
            EXPECT_GT(avant * apres, 0) << a << b;
            // The calibration angle must equal ta - tb, up to whole turns; remainder brings the
            // difference into [-π, π].
            EXPECT_NEAR(std::remainder(ggAngleCalage - (ta - tb), 2 * kPi), 0, 1e-6) << a << b;
        }
}

// Degenerate inputs. When either pair of points has zero length, every pole collapses onto c0 with
// a finite angle. When a calibration point is undefined or its pole is missing or not placed,
// nothing moves.
TEST(CalageRaster, CasSansEffetEtEchelleNulle)
{
    const Point p0{100, 100}, p1{200, 150}, q{50, 20}, c0{10, 20}, c1{60, 70};
    struct Cas {
        const char* nom;
        std::function<void()> prepare;
        bool transforme;
        bool surC0;
    };
    const Cas cas[] = {
        {"deux points de calage confondus", [&] { calage(1, 1, c0); }, true, true},
        {"deux appuis au même endroit", [&] { ggXPixels[1] = p0.x, ggYPixels[1] = p0.y; }, true, true},
        {"point 1 non défini", [&] { ggCalageX[1] = kCalageNonDefini; }, false, false},
        {"point 1 sans appui", [&] { ggCalageAppui[1] = -1; }, false, false},
        {"appui du point 1 non placé", [&] { ggXAppuis[1] = kNonPlace; }, false, false},
        {"point 0 sans appui", [&] { ggCalageAppui[0] = -1; }, false, false},
    };
    for (const Cas& c : cas) {
        plan3(p0, p1, q);
        calage(0, 0, c0);
        calage(1, 1, c1);
        c.prepare();
        // Whole-array copies, so that a case with no effect can be checked slot by slot.
        const auto avantX = ggXPixels, avantY = ggYPixels;
        plan::TransformationCoordonnees();
        if (!c.transforme) {
            EXPECT_EQ(ggXPixels, avantX) << c.nom;
            EXPECT_EQ(ggYPixels, avantY) << c.nom;
            continue;
        }
        for (int s = 0; s < 3; ++s) {
            EXPECT_DOUBLE_EQ(pixels(s).x, c0.x) << c.nom << s;
            EXPECT_DOUBLE_EQ(pixels(s).y, c0.y) << c.nom << s;
            EXPECT_TRUE(std::isfinite(ggAngleCalage)) << c.nom;
        }
    }
    // The shared-state reset leaves the calibration unset.
    ReinitialiseEtatPartage();
    EXPECT_EQ(ggCalageAppui, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(ggCalageX[0], kCalageNonDefini);
}

// The window fixture plus the small artery study A to D, made after the shared state is reset.
class RasterArtere : public FenetreArtere {
protected:
    void SetUp() override
    {
        FenetreArtere::SetUp();
        essai::etudeArtere();
    }
};

TEST_F(RasterArtere, FondSuitLaFenetreEtPlanNonCale)
{
    QTemporaryDir dossier;
    // A 1020 x 765 raster: the pixel window takes its width, as checked just below.
    ggFichierRaster = rasterDegrade(dossier.filePath("fond.jpg"));
    VisuZORPlus& v = ouvre();
    ASSERT_FALSE(v.Zoom_Ori.isNull());
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(v.geometrie.XMaxPixels, 1020);
    // No calibration: the plan is drawn unmoved over the raster.
    const auto x = ggXPixels, y = ggYPixels;
    // With no calibration point set, converting to pixels must leave the positions unchanged.
    v.ConvertirEnPixels();
    EXPECT_EQ(ggXPixels, x);
    EXPECT_EQ(ggYPixels, y);
    EXPECT_GT(partDuRaster(v), 0.9);

    // Zoom rectangle, zoom out (twice: partly outside the raster), scrolling.
    Canevas* d = v.Dessin;
    // A drag from (40, 30) to (200, 150) while zoom-in is armed narrows the window to that
    // rectangle.
    v.BtnZoomPlus_Click();
    QTest::mousePress(d, Qt::LeftButton, {}, QPoint(40, 30));
    QTest::mouseMove(d, QPoint(200, 150), 0);
    QTest::mouseRelease(d, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_LT(v.geometrie.XMaxPixels - v.geometrie.XMinPixels, 1020);
    EXPECT_GT(partDuRaster(v), 0.9);
    for (int k = 0; k < 3; ++k)
        v.BtnZoomMoins_Click();
    // Three zoom-outs push the window past the left edge of the picture; partDuRaster then judges
    // only the part that is still over the raster.
    EXPECT_LT(v.geometrie.XMinPixels, 0);
    EXPECT_GT(partDuRaster(v), 0.9);
    v.HScroll->setValue(70);
    v.VScroll->setValue(30);
    EXPECT_GT(partDuRaster(v), 0.9);
    // The poles stay on their places of the picture: A's name is printed at
    // its picture position, in the pixel window's scale.
    bool trouve = false;
    // A's name must be printed within 40 pixels of A's picture position, after zooming and
    // scrolling.
    for (const auto& t : d->TextesImprimes())
        if (t.texte == QLatin1String("A") && std::abs(t.x - ggXPixels[0]) < 40 && std::abs(t.y - ggYPixels[0]) < 40)
            trouve = true;
    const double ax = ggXPixels[0], ay = ggYPixels[0];
    EXPECT_TRUE(trouve) << ax << " " << ay;
}

// A file named .jpg that holds text: the view must warn once with the path, show no raster and
// still draw the plan.
TEST_F(RasterArtere, RasterIlliblePrevenuUneFois)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("pas une image.jpg");
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ceci n'est pas un JPEG");
    f.close();
    ggFichierRaster = chemin;
    VisuZORPlus& v = ouvre();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].contains(chemin)) << ui->messages[0].toStdString();
    EXPECT_TRUE(v.Zoom_Ori.isNull());
    EXPECT_FALSE(v.Dessin->TextesImprimes().empty());
}

TEST_F(RasterArtere, PointsPlacesExportesEtRelus)
{
    QTemporaryDir dossier;
    // A pole whose name looks like a number, for the text cell.
    essai::appui("0012", "BOIS 8", 0, 0, 0);
    ggNomsAppuis[size_t(ggNbNomsAppuis++)] = QStringLiteral("0012");
    ggFichierRaster = rasterDegrade(dossier.filePath("fond.jpg"));
    const QString etude = dossier.filePath("etude.xlsx");
    // Without a script, the tool's file is the first argument; it writes a normal study workbook
    // to etude.
    ASSERT_EQ(python(QString(), {QStringLiteral(ZOR_SOURCE_DIR "/tools/etude_c6/etude_c6.py"), QStringLiteral("cas"),
                                 QStringLiteral("normal"), etude}),
              0);
    const QString original = dossier.filePath("original.xlsx");
    // An untouched copy, to prove that the export leaves the existing sheets unchanged.
    ASSERT_TRUE(QFile::copy(etude, original));
    ggFichierListeAppuis = etude;

    VisuZORPlus& v = ouvre();
    QTest::mouseClick(v.BtnCaler, Qt::LeftButton);
    EXPECT_TRUE(v.FrameCalage->isVisible());
    Canevas* d = v.Dessin;
    const auto& g = v.geometrie;
    // Point 0 on A, point 1 on C while the zoom is armed, point 2 on "0012".
    const QPoint clics[3] = {QPoint(120, 90), QPoint(330, 200), QPoint(10, 10)};
    const QString noms[3] = {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("0012")};
    for (int k = 0; k < 3; ++k) {
        v.ListeSupports[size_t(k)]->setCurrentIndex(v.ListeSupports[size_t(k)]->findText(noms[k]));
        // For point 1 the zoom is armed first: clicking Placer must still switch to placing mode
        // 7, and the click must place the point rather than zoom.
        if (k == 1)
            QTest::mouseClick(v.BtnZoomPlus, Qt::LeftButton);
        QTest::mouseClick(v.BtnPlacer[size_t(k)], Qt::LeftButton);
        EXPECT_EQ(v.ModeSouris, 7);
        QTest::mouseClick(d, Qt::LeftButton, {}, clics[k]);
        EXPECT_EQ(v.ModeSouris, 0);
        // The expected x is the click scaled from canvas width into the pixel window and rounded;
        // for example, 120 on a canvas 600 wide over 0 to 1020 gives 204.
        const double x = std::nearbyint(clics[k].x() / double(d->width()) * (g.XMaxPixels - g.XMinPixels) + g.XMinPixels);
        EXPECT_EQ(ggCalageX[size_t(k)], x) << k;
        EXPECT_EQ(v.posx[size_t(k)]->text(), QStringLiteral("x=") + QString::number(x)) << k;
        EXPECT_EQ(ggCalageAppui[size_t(k)], Graphique::IndiceSupport(noms[k])) << k;
    }
    // The global view recomputes positions with the calibration, which must bring A and C onto
    // calibration points 0 and 1.
    v.BtnVisuglobale_click();
    const int a = Graphique::IndiceSupport("A"), c = Graphique::IndiceSupport("C");
    EXPECT_NEAR(ggXPixels[size_t(a)], ggCalageX[0], 1e-3);
    EXPECT_NEAR(ggYPixels[size_t(a)], ggCalageY[0], 1e-3);
    EXPECT_NEAR(ggXPixels[size_t(c)], ggCalageX[1], 1e-3);
    EXPECT_NEAR(ggYPixels[size_t(c)], ggCalageY[1], 1e-3);
    image(v, "artere-raster-calee.png");

    // Export, then a second export in place: each says what it did to which
    // file, since the user's own workbook is rewritten.
    QTest::mouseClick(v.BtnValider, Qt::LeftButton);
    EXPECT_EQ(ui->messages, std::vector<QString>{"La feuille « Calage Raster » a été ajoutée au classeur de l'étude :\r\n"
                                                 + etude});
    ui->messages.clear();
    // Point 2's x is changed, so the second export must rewrite the sheet; the check script
    // expects 77 in B8.
    ggCalageX[2] = 77;
    v.BtnValider_Click();
    EXPECT_EQ(ui->messages, std::vector<QString>{"La feuille « Calage Raster » du classeur de l'étude a été mise à jour :\r\n"
                                                 + etude});
    QFile::copy(etude, QDir(dossierSortieTests()).filePath("etude-calage-raster.xlsx"));
    // The check script expects the original sheets' cells and image counts unchanged, the new
    // sheet appended last, and each expected cell to have both the right value and the right
    // Python type.
    const char* verifie = R"(
import sys, openpyxl
a = openpyxl.load_workbook(sys.argv[1]); b = openpyxl.load_workbook(sys.argv[2])
assert a.sheetnames == b.sheetnames + ["Calage Raster"], a.sheetnames
for n in b.sheetnames:
    assert [[c.value for c in r] for r in a[n].iter_rows()] == [[c.value for c in r] for r in b[n].iter_rows()], n
    assert len(a[n]._images) == len(b[n]._images), n
f = a["Calage Raster"]
attendu = {"A1": "Calage Raster :", "A3": "Fichier :", "B3": sys.argv[3], "A5": "Points :", "B5": "X=", "C5": "Y=",
           "A6": "A", "A7": "C", "A8": "0012", "B8": 77}
for k, v in attendu.items():
    assert f[k].value == v and type(f[k].value) == type(v), (k, f[k].value)
for r in (6, 7):
    assert isinstance(f.cell(r, 2).value, (int, float)) and isinstance(f.cell(r, 3).value, (int, float)), r
)";
    QString sortie;
    EXPECT_EQ(python(QString::fromUtf8(verifie), {etude, original, ggFichierRaster}, &sortie), 0)
        << sortie.toStdString();

    // Reading the study's calibration back gives the same path and points.
    const auto x = ggCalageX, y = ggCalageY;
    const auto appuis = ggCalageAppui;
    const QString raster = ggFichierRaster;
    // The calibration globals are cleared so that the values compared afterwards can only come
    // from the workbook.
    ggFichierRaster.clear();
    ggCalageX.fill(kCalageNonDefini);
    ggCalageAppui.fill(-1);
    classeur::Application xl;
    lectbd::OuvreExcel(xl);
    xl.Workbooks().Add(etude);
    lecteur::LitCalageRaster(xl);
    EXPECT_EQ(ggFichierRaster, raster);
    EXPECT_EQ(ggCalageX, x);
    EXPECT_EQ(ggCalageY, y);
    EXPECT_EQ(ggCalageAppui, appuis);
}

TEST_F(RasterArtere, ExportRefuseLaisseLEtudeIntacte)
{
    QTemporaryDir dossier;
    const QString etude = dossier.filePath("etude.xlsx");
    ASSERT_EQ(python(QString(), {QStringLiteral(ZOR_SOURCE_DIR "/tools/etude_c6/etude_c6.py"), QStringLiteral("cas"),
                                 QStringLiteral("normal"), etude}),
              0);
    // Adds a sheet named like the calibration sheet but with different letter case; the export
    // must then fail with an error message and leave the workbook byte for byte as it was.
    ASSERT_EQ(python(QStringLiteral("import sys, openpyxl\nw = openpyxl.load_workbook(sys.argv[1])\n"
                                    "w.create_sheet('CALAGE raster')\nw.save(sys.argv[1])\n"),
                     {etude}),
              0);
    ggFichierListeAppuis = etude;
    const QByteArray avant = octets(etude);
    VisuZORPlus& v = ouvre();
    v.BtnValider_Click();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].startsWith(QStringLiteral("Erreur export coordonnées de calage : ")))
        << ui->messages[0].toStdString();
    EXPECT_EQ(octets(etude), avant);

    // A folder where nothing can be written (meaningless for the superuser).
    if (geteuid() != 0) {
        // The clashing sheet is removed first, so that only the unwritable folder can make the
        // export fail.
        ASSERT_EQ(python(QStringLiteral("import sys, openpyxl\nw = openpyxl.load_workbook(sys.argv[1])\n"
                                        "del w['CALAGE raster']\nw.save(sys.argv[1])\n"),
                         {etude}),
                  0);
        const QByteArray sain = octets(etude);
        QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::ExeOwner);
        v.BtnValider_Click();
        // Write permission is given back before the assertions, so the temporary folder can still
        // be removed if one of them fails.
        QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_EQ(ui->messages.size(), 2u);
        EXPECT_TRUE(ui->messages[1].startsWith(QStringLiteral("Erreur export coordonnées de calage : ")));
        EXPECT_EQ(octets(etude), sain);
    }
}

TEST_F(RasterArtere, CommandeDuMenu)
{
    QTemporaryDir dossier;
    const QString jpg = rasterDegrade(dossier.filePath("fond.jpg"), 400, 300);
    // View closed: the command opens it over the raster.
    ui->fichiers.push_back(jpg);
    menuPrincipal().AjoutRaster_Click();
    // Lets the newly opened view finish showing before it is inspected.
    QCoreApplication::processEvents();
    EXPECT_EQ(ggFichierRaster, jpg);
    ASSERT_TRUE(ggVisuPlusOuverte);
    VisuZORPlus& v = VisuZORPlus::Instance();
    EXPECT_EQ(v.Zoom_Ori.width(), 400);
    // View open: another raster replaces it in place.
    const QString autre = rasterDegrade(dossier.filePath("autre.jpg"), 600, 300);
    ui->fichiers.push_back(autre);
    menuPrincipal().AjoutRaster_Click();
    EXPECT_EQ(ggFichierRaster, autre);
    // The same instance now shows the 600-pixel raster, and the pixel window follows its width.
    EXPECT_EQ(v.Zoom_Ori.width(), 600);
    EXPECT_EQ(v.geometrie.XMaxPixels, 600);
    EXPECT_GT(partDuRaster(v), 0.9);
    // Cancelled: no raster any more.
    menuPrincipal().AjoutRaster_Click();
    EXPECT_TRUE(ggFichierRaster.isEmpty());
    EXPECT_TRUE(ui->messages.empty());
}
