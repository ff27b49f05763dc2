// Plan table, arteries, plane geometry and the plan window.
#include "Erreur.h"
#include "Globals.h"
#include "Graphique.h"
#include "Pdf.h"
#include "UiScriptee.h"
#include <QWidget>
#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.1415926;

void videTablePlan()
{
    ggNomsAppuis.fill(QString());
    ggXAppuis.fill(0);
    ggYAppuis.fill(0);
    ggNbNomsAppuis = 0;
    ggNbArteres = 0;
}

void enregistre(const QStringList& noms)
{
    for (const QString& n : noms)
        ggNomsAppuis[size_t(Graphique::PremierIndiceLibre())] = n;
    ggNbNomsAppuis = Graphique::PremierIndiceLibre();
}

// A pole calculation of the study with one direction per (adjacent, span,
// angle) on level 1.
ZORPtr ajoutePoteau(const QString& nom, std::initializer_list<std::tuple<const char*, double, double>> directions,
                    double omega = 0)
{
    auto z = std::make_shared<clsZOR>();
    z->Support->Nom = nom;
    z->Support->Omega = omega;
    int d = 0;
    for (auto [adjacent, portee, angle] : directions) {
        auto& D = z->DirTV(d++, 1);
        D->SupportAdjacent = QString::fromUtf8(adjacent);
        D->Portee = portee;
        D->Angle = angle;
    }
    z->nbDirTV(1, d);
    ggZORCol()->AddObj(z);
    return z;
}

class PlanReseau : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReinitialiseEtatPartage();
        videTablePlan();
    }
    void TearDown() override
    {
        ReinitialiseEtatPartage();
        videTablePlan();
    }
    AvecUiScriptee ui;
};

} // namespace

TEST_F(PlanReseau, ArtereEnLigne)
{
    enregistre({"A", "B", "C"});
    ajoutePoteau("A", {{"B", 50, 0}});
    ajoutePoteau("B", {{"C", 50, 0}});
    Graphique::InitArteres();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_DOUBLE_EQ(ggXAppuis[0], 0);
    EXPECT_DOUBLE_EQ(ggYAppuis[0], 0);
    EXPECT_DOUBLE_EQ(ggXAppuis[1], 50);
    EXPECT_DOUBLE_EQ(ggYAppuis[1], 0);
    EXPECT_DOUBLE_EQ(ggXAppuis[2], 100);
    EXPECT_DOUBLE_EQ(ggYAppuis[2], 0);
    EXPECT_EQ(ggXAppuis[3], kNonPlace);
    EXPECT_EQ(ggNbArteres, 1);
    EXPECT_EQ(ggPremierAppuiArtere[0], 0);
    EXPECT_EQ(ggDernierAppuiArtere[0], 2);
    EXPECT_EQ(ggNomsArteres[0], "1 : A à C");

    // No workbook read: one artery all the same.
    ggNbNomsAppuis = 0;
    Graphique::InitArteres();
    EXPECT_EQ(ggNbArteres, 1);
}

TEST_F(PlanReseau, DeuxArteresEtOrientations)
{
    enregistre({"A", "B", "C", "D", "E"});
    // Neighbours of the first pole calculation turn by its plan rotation and
    // move 0.2 m on a diagonal; the passes turn by each pole's orientation.
    auto a = ajoutePoteau("A", {{"B", 10, 50}});
    a->AngleRef = 0;
    ajoutePoteau("B", {{"C", 20, 0}}, 100);
    ajoutePoteau("D", {{"E", 30, 100}});
    Graphique::InitArteres();
    EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].toStdString();
    EXPECT_NEAR(ggXAppuis[1], 7.2711, 1e-4);
    EXPECT_NEAR(ggYAppuis[1], 7.0711, 1e-4);
    EXPECT_NEAR(ggXAppuis[2], 7.2711, 1e-4); // B's orientation 100: C straight up from B
    EXPECT_NEAR(ggYAppuis[2], 27.0711, 1e-4);
    ASSERT_EQ(ggNbArteres, 2);
    EXPECT_EQ(ggNomsArteres[0], "1 : A à C");
    EXPECT_EQ(ggNomsArteres[1], "2 : D à E");
    EXPECT_EQ(ggPremierAppuiArtere[1], 3);
    EXPECT_EQ(ggDernierAppuiArtere[1], 4);
    EXPECT_DOUBLE_EQ(ggXAppuis[3], 0); // each artery starts at the origin
    EXPECT_NEAR(ggYAppuis[4], 30, 1e-9);

    // Slot 500 keeps its values.
    ggXAppuis[500] = 12;
    Graphique::InitArteres();
    EXPECT_EQ(ggXAppuis[500], 12);
}

TEST_F(PlanReseau, Echecs)
{
    enregistre({"A", "B"});
    ajoutePoteau("A", {{"Z", 50, 0}}); // adjacent pole missing from the table
    Graphique::InitArteres();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0], "Erreur InitArteres : L'indice n'appartient pas à la sélection");

    // A 152nd artery cannot be built.
    ReinitialiseEtatPartage();
    videTablePlan();
    ui->messages.clear();
    QStringList noms;
    for (int i = 0; i < 160; ++i)
        noms << QStringLiteral("P%1").arg(i);
    enregistre(noms);
    Graphique::InitArteres();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].startsWith("Erreur InitArteres : "));
    EXPECT_EQ(ggNbArteres, 151);
    EXPECT_EQ(ggNomsArteres[150], "151 : P150 à P150");
}

TEST_F(PlanReseau, TableComplete)
{
    EXPECT_EQ(Graphique::IndiceSupport(QString()), 0);
    enregistre({"A", "B"});
    EXPECT_EQ(Graphique::IndiceSupport("B"), 1);
    EXPECT_EQ(Graphique::IndiceSupport("b"), -1);
    EXPECT_EQ(Graphique::IndiceSupport("B "), -1);
    EXPECT_EQ(Graphique::IndiceSupport(QString()), 2); // the first free slot

    for (int i = 0; i < 500; ++i)
        ggNomsAppuis[size_t(i)] = QStringLiteral("S%1").arg(i);
    EXPECT_EQ(Graphique::PremierIndiceLibre(), -1);
    ggNomsAppuis[500] = QStringLiteral("Dernier");
    EXPECT_EQ(Graphique::IndiceSupport("Dernier"), 500);
    EXPECT_EQ(Graphique::PremierIndiceLibre(), -1);

    ggXAppuis.fill(0);
    EXPECT_EQ(Graphique::PremierSupportNonPlace(), 500);
    ggXAppuis[42] = kNonPlace;
    EXPECT_EQ(Graphique::PremierSupportNonPlace(), 42);

    EXPECT_EQ(Graphique::IndiceZOR("A"), -1);
    ajoutePoteau("A", {});
    ajoutePoteau("B", {});
    ajoutePoteau("B", {});
    EXPECT_EQ(Graphique::IndiceZOR("B"), 1);
    EXPECT_EQ(Graphique::IndiceZOR("C"), -1);
}

TEST(Geometrie, VecteursEtSegments)
{
    double x = 0, y = 0;
    Graphique::TourneVecteur(1, 0, kPi / 2, x, y);
    EXPECT_NEAR(x, 0, 1e-7);
    EXPECT_NEAR(y, 1, 1e-12);
    Graphique::TourneVecteur(0, 0, 1.2, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    Graphique::TourneVecteur(-1, 0, 0, x, y);
    EXPECT_NEAR(x, -1, 1e-12);
    EXPECT_NEAR(y, 0, 1e-7);
    Graphique::TourneVecteur(100, 0, 1.5707963, x, y);
    EXPECT_NEAR(x, 2.68e-6, 1e-8);
    Graphique::TourneVecteur(0, -2, kPi / 2, x, y); // from straight down to the right
    EXPECT_NEAR(x, 2, 1e-12);
    EXPECT_NEAR(y, 0, 1e-6);
    Graphique::TourneVecteur(-1, -1, 0, x, y);
    EXPECT_NEAR(x, -1, 1e-7);
    EXPECT_NEAR(y, -1, 1e-7);

    struct Cas {
        double x1, y1, x2, y2, angle;
    };
    const Cas cas[] = {
        // Screen directions (picture y downwards), counter-clockwise.
        {0, 0, 1, 0, 0},          {0, 0, 2, -2, kPi / 4},     {0, 0, 0, -5, kPi / 2},  {0, 0, -2, -2, 3 * kPi / 4},
        {0, 0, -1, 0, kPi},       {0, 0, -2, 2, 5 * kPi / 4}, {0, 0, 0, 5, -kPi / 2},  {0, 0, 2, 2, -kPi / 4},
        {1, 1, 1, 1, 0},          {0, 0, 2, 1, -std::atan(0.5)},
    };
    for (const Cas& c : cas)
        EXPECT_NEAR(Graphique::AngleSegment(c.x1, c.y1, c.x2, c.y2), c.angle, 1e-6) << c.x1 << c.y1 << c.x2 << c.y2;
    EXPECT_DOUBLE_EQ(Graphique::Distance(1, 1, 4, 5), 5);
}

namespace {
class FenetrePlan : public PlanReseau {
protected:
    QWidget surface;
    const ZORPtr& z = ggZOR();
};
}

TEST_F(FenetrePlan, CalculeEtAjuste)
{
    surface.resize(400, 300); // ratio 0.75
    ggXAppuis[1] = 123;
    Graphique::CalculeFenetre(surface); // no direction: 30 m
    EXPECT_EQ(ggXAppuis[1], 123);
    EXPECT_DOUBLE_EQ(Graphique::XMin, -40);
    EXPECT_DOUBLE_EQ(Graphique::XMax, 40);
    EXPECT_DOUBLE_EQ(Graphique::YMin, -30);
    EXPECT_DOUBLE_EQ(Graphique::YMax, 30);
    EXPECT_DOUBLE_EQ(Graphique::RapportHauteurLargeur, 0.75);

    Graphique::ZoomMoins();
    EXPECT_DOUBLE_EQ(Graphique::XMin, -60);
    EXPECT_DOUBLE_EQ(Graphique::XMax, 60);
    EXPECT_DOUBLE_EQ(Graphique::YMin, -45);
    EXPECT_DOUBLE_EQ(Graphique::YMax, 45);

    Graphique::DefinitFenetre(-40, 40, -30, 30);
    Graphique::AjusteFenetrePdf();
    EXPECT_DOUBLE_EQ(Graphique::XMin, -40);
    EXPECT_NEAR(Graphique::YMax, 51.803, 1e-3);
    EXPECT_NEAR(Graphique::YMin, -51.803, 1e-3);
    EXPECT_DOUBLE_EQ(Graphique::RapportHauteurLargeur, Pdf::Height() / Pdf::Width());

    // A window of another shape stays as given until it is fitted.
    Graphique::DefinitFenetre(0, 10, 0, 50);
    EXPECT_DOUBLE_EQ(Graphique::XMax, 10);
    Graphique::AjusteFenetre(); // too tall: widened about its centre
    EXPECT_NEAR(Graphique::XMax - Graphique::XMin, 50 / (790.0 / 610), 1e-9);
    EXPECT_NEAR(Graphique::XMax + Graphique::XMin, 10, 1e-9);

    // A surface without width: the window is the square of the longest span
    // when the ratio fails, and the ratio keeps its previous value.
    surface.resize(0, 300);
    Graphique::DefinitFenetre(-1, 1, -2, 2);
    const double rapport = Graphique::RapportHauteurLargeur;
    EXPECT_THROW(Graphique::CalculeFenetre(surface), ErreurZor);
    EXPECT_DOUBLE_EQ(Graphique::XMin, -30);
    EXPECT_DOUBLE_EQ(Graphique::XMax, 30);
    EXPECT_DOUBLE_EQ(Graphique::YMin, -30);
    EXPECT_DOUBLE_EQ(Graphique::YMax, 30);
    EXPECT_DOUBLE_EQ(Graphique::RapportHauteurLargeur, rapport);
    Graphique::DefinitFenetre(5, 5, 0, 10);
    EXPECT_THROW(Graphique::AjusteFenetre(), ErreurZor);
}

TEST_F(FenetrePlan, PointsDesDirections)
{
    surface.resize(300, 300);
    auto pose = [&](int r, int d, double portee, double angle) {
        z->DirTV(d, r)->Portee = portee;
        z->DirTV(d, r)->Angle = angle;
        z->nbDirTV(r, d + 1);
    };
    pose(0, 0, 10, 50);   // point 1
    pose(0, 1, 0, 0);     // point 2
    pose(2, 0, 40, 100);  // point 3
    pose(3, 0, 20, 200);  // point 4
    Graphique::CalculeFenetre(surface);
    EXPECT_EQ(ggXAppuis[0], 0);
    EXPECT_NEAR(ggXAppuis[1], 7.2711, 1e-4);
    EXPECT_NEAR(ggYAppuis[1], 7.0711, 1e-4);
    EXPECT_DOUBLE_EQ(ggXAppuis[2], 0.2);
    EXPECT_DOUBLE_EQ(ggYAppuis[2], 0);
    EXPECT_NEAR(ggXAppuis[3], 0, 1e-5);
    EXPECT_NEAR(ggYAppuis[3], 40, 1e-9);
    EXPECT_NEAR(ggXAppuis[4], -20, 1e-9);
    EXPECT_DOUBLE_EQ(Graphique::XMax, 40); // the longest span only
    EXPECT_DOUBLE_EQ(Graphique::YMin, -40);

    // The plan rotation turns the ends, not the window.
    z->AngleRef = 100;
    Graphique::CalculeFenetre(surface);
    EXPECT_NEAR(ggXAppuis[3], -40, 1e-9);
    EXPECT_NEAR(ggYAppuis[3], 0, 1e-4);
    EXPECT_DOUBLE_EQ(Graphique::XMax, 40);
}

// Within an index of the names, a look-up finds what the scan of the table
// finds: the first slot of a name, the first free slot for the empty name,
// slot 500, nothing for an unknown name; the index ends with its scope.
TEST(TablePlan, IndexDesNomsCommeLeParcours)
{
    videTablePlan();
    enregistre({"A", "B", "A", "C"});
    ggNomsAppuis[6] = QStringLiteral("D");
    ggNomsAppuis[500] = QStringLiteral("Dernier");
    const QStringList noms = {"A", "B", "C", "D", "", "Dernier", "Inconnu", "a"};
    std::vector<int> parcours;
    for (const QString& n : noms)
        parcours.push_back(Graphique::IndiceSupport(n));
    EXPECT_EQ(parcours, (std::vector<int>{0, 1, 3, 6, 4, 500, -1, -1}));
    {
        const Graphique::IndexNomsPlan index;
        for (int i = 0; i < noms.size(); ++i)
            EXPECT_EQ(Graphique::IndiceSupport(noms[i]), parcours[size_t(i)]) << noms[i].toStdString();
    }
    ggNomsAppuis[4] = QStringLiteral("E");
    EXPECT_EQ(Graphique::IndiceSupport(QStringLiteral("E")), 4);
    videTablePlan();
}
