// The load calculation of one pole: solver, wind, combination, colours,
// default sag, and the pole-level rules through the headless driver.
#include "CalculSupport.h"
#include "EtatCalcul.h"
#include "Fixture.h"
#include "Globals.h"
#include "UiScriptee.h"
#include "ZORCalc.h"
#include <cmath>
#include <gtest/gtest.h>

namespace {

double T(double teta, double m = 1, double w = 0.981, double T0 = 392.4, double ES = 5e6)
{
    double a = 40, teta0 = 15, alpha = 0.000017, t = -1;
    ZORCalc::ResoutEquationChangementEtat(a, T0, teta0, teta, m, w, ES, alpha, t);
    return t;
}

QJsonObject appui(const QString& ref, const QJsonArray& dirs = {}, QJsonObject plus = {})
{
    plus["Nom"] = QStringLiteral("P-") + ref;
    plus["RefMirald"] = ref;
    plus["DirTV"] = dirs;
    return plus;
}

double nombre(const QJsonValue& v) { return v.toDouble(); }
double hypo(const QJsonObject& p, const char* cle, int i) { return p[cle].toArray()[i].toDouble(); }
QJsonObject dir(const QJsonObject& p, int i) { return p["DirTV"].toArray()[i].toObject(); }

} // namespace

// ---- Change of state ------------------------------------------------------

TEST(EquationChangementEtat, ExempleDesDeuxBranches)
{
    // 40 m of a 0.1 kg/m cable with a 0.5 m sag: T0 = 400 m x 0.981 N/m.
    EXPECT_NEAR(T(40), 279.9, 0.05);  // arc-cosine branch (|k| < 1)
    EXPECT_NEAR(T(-5), 687.6, 0.05);  // hyperbolic branch (k far above 1)
    // No wind at the reference temperature gives T0 back, to the precision of
    // the constant 1.5707963.
    EXPECT_NEAR(T(15), 392.4, 1e-4);
    // A stronger wind raises the tension, a higher temperature lowers it.
    EXPECT_GT(T(15, 1.5), T(15));
    EXPECT_LT(T(20), T(15));
}

TEST(EquationChangementEtat, CasDegeneresDonnentZero)
{
    EXPECT_EQ(T(40, 1, 0), 0);            // no linear weight
    EXPECT_EQ(T(40, 1, 0.981, 0), 0);     // no reference tension
    EXPECT_EQ(T(40, 1, 0.981, 392.4, 0), 0); // no ES: every division fails
}

TEST(EquationChangementEtat, ExempleParLePilote)
{
    AvecUiScriptee ui;
    Zorcalc z;
    // One copper span along X, no wind: the effort of each hypothesis is L,
    // and L x Eta is the tension.
    const QJsonArray r = z.calcule(etude({appui("NX7-TEST", {direction(0, 0, 40, "TEST CU", 0.5)})}, {"C40", "F5", "A0", ""}));
    const QJsonObject p = r[0].toObject();
    const QJsonObject d = dir(p, 0);
    EXPECT_EQ(nombre(d["Fleche"]), 0.5);
    EXPECT_EQ(nombre(d["Parame0"]), 400);
    EXPECT_EQ(nombre(d["Eta"]), 1 / ((4.5 - 5.6) / 5.6 + 1));
    const double eta = nombre(d["Eta"]);
    EXPECT_NEAR(hypo(p, "EffortMaxiHypo", 0) * eta, 279.9, 0.05);
    EXPECT_NEAR(hypo(p, "EffortMaxiHypo", 1) * eta, 687.6, 0.05);
    EXPECT_NEAR(hypo(p, "EffortMaxiHypo", 2) * eta, 392.4, 1e-4);
    // H and L as the last wind step of the last hypothesis left them.
    EXPECT_NEAR(nombre(d["L"]) * eta, 392.4, 1e-4);
    EXPECT_EQ(nombre(d["H"]), 0);
    EXPECT_TRUE(ui->messages.empty());
}

// ---- Wind ------------------------------------------------------------------

TEST(ChargesVent, DirectionDuVentEtSurcharge)
{
    ReinitialiseEtatCalcul();
    clsZOR zor;
    zor.nbDirTV(0, 1);
    zor.DirTV(0, 0)->Angle = 100;
    auto cable = std::make_shared<clsCable>();
    cable->Diac = 0.01;
    ggCablesCalcul[0][0] = cable;
    auto h = std::make_shared<clsHypo>();
    h->Prcond = 480;
    ggHyposCalcul[0] = h;
    const double w = 0.981;
    ggPoidsLineique[0][0] = w;

    struct Cas {
        double vent;        // radians
        double v;           // expected load, N/m
    } cas[] = {
        {1.5707963, 0},          // along the span
        {0, 4.8},                // at right angles
        {3.1415926, -4.8},       // from the other side
    };
    for (const auto& c : cas) {
        ggAngleVent = c.vent;
        ZORCalc::CalculeChargesVent(zor, 0);
        EXPECT_NEAR(ggChargeVent[0][0], c.v, 1e-6) << c.vent;
        EXPECT_NEAR(ggCoefSurcharge[0][0], std::sqrt(w * w + c.v * c.v) / w, 1e-6) << c.vent;
    }
    // A cable without weight keeps the factor of the previous step.
    ggPoidsLineique[0][0] = 0;
    ggAngleVent = 1.5707963;
    ZORCalc::CalculeChargesVent(zor, 0);
    EXPECT_NEAR(ggCoefSurcharge[0][0], std::sqrt(w * w + 4.8 * 4.8) / w, 1e-6);
}

// ---- Combination -----------------------------------------------------------

TEST(CombineEfforts, ResultanteTauEtFacteur)
{
    ggCoefHypo = 1;
    double r = 0;
    // The two sides of a span at 0.6 / 0.8 with L = 100 and H = 30.
    const double c = 0.6, s = 0.8, L = 100, H = 30;
    const double fx1 = L * c - H * s, fy1 = L * s + H * c, fx2 = L * c + H * s, fy2 = L * s - H * c;
    ZORCalc::CombineEfforts(r, fx1, fy1, fx2, fy2, 0, 0);
    EXPECT_NEAR(r, std::sqrt(L * L + H * H), 1e-9);
    ZORCalc::CombineEfforts(r, fx1, fy1, fx2, fy2, 0, 2);
    EXPECT_NEAR(r, 84 + 62 / 2.0, 1e-9);  // the larger side wins
    // The opposite wind swaps the sides: same result.
    double r2 = 0;
    ZORCalc::CombineEfforts(r2, fx2, fy2, fx1, fy1, 0, 2);
    EXPECT_EQ(r, r2);
    // The hypothesis factor divides the extra effort too.
    ggCoefHypo = 1.6;
    ZORCalc::CombineEfforts(r, 3, 4, 3, 4, 5, 0);
    EXPECT_DOUBLE_EQ(r, 10 / 1.6);
    ggCoefHypo = 1;
}

TEST(CombineEfforts, TauZeroEtTauDeuxSurUnAppui)
{
    AvecUiScriptee ui;
    Zorcalc z;
    // Tension only (no wind, reference temperature): Tau 0 gives L, Tau 2 gives
    // L / 2 for a span along Y and L for a span along X.
    struct Cas {
        const char* ref;
        double angle;
        double rapport;
    } cas[] = {{"NX7-TEST", 100, 1}, {"FM7-TEST", 100, 0.5}, {"FM7-TEST", 0, 1}};
    for (const auto& c : cas) {
        const QJsonObject p =
            z.calcule(etude({appui(c.ref, {direction(0, c.angle, 40, "TEST CU", 0.5)})}, {"A0", "", "", ""}))[0].toObject();
        const double L = nombre(dir(p, 0)["L"]);
        EXPECT_NEAR(nombre(p["EffortMaxi"]) / L, c.rapport, 1e-7) << c.ref << " " << c.angle;
        EXPECT_NEAR(nombre(dir(p, 0)["EffortMaxi"]), nombre(p["EffortMaxi"]), 1e-9);
    }
}

// ---- Verdict colour ---------------------------------------------------------

TEST(CouleurSupport, Regles)
{
    struct Cas {
        const char* nature;
        const char* classe;
        double aComparer, maxi;       // kN, N
        double hypo0, hypo1, hypo2;   // N
        int couleur;
    } cas[] = {
        {"NX", "NX", 3.5, 3500, 0, 0, 0, CouleursVerdict::Vert},          // equality counts as green
        {"BE", "B", 3.5, 3500.01, 0, 0, 0, CouleursVerdict::Rouge},       // concrete overloaded
        {"NX", "NX", 2, 2500, 2500, 0, 0, CouleursVerdict::Orange},       // wind only: A, not C
        {"NX", "NXX", 2, 2500, 2500, 0, 0, CouleursVerdict::Rouge},       // another class: A alone
        {"NX", " NX ", 2, 2500, 2500, 0, 2100, CouleursVerdict::Rouge},   // NX: (A or B) and C
        {"NX", "NX", 2, 2500, 0, 0, 2100, CouleursVerdict::Orange},       // NX: C alone
        {"BO", "NXX", 2, 2500, 0, 0, 0, CouleursVerdict::Orange},         // wood, nothing over
    };
    for (const auto& c : cas) {
        clsSupport s;
        s.Nature = c.nature;
        s.Classe = c.classe;
        s.EffortN = 2;
        s.EffortDP = 1;
        s.EffortAComparer = c.aComparer;
        s.EffortMaxi = c.maxi;
        s.EffortMaxiHypo(0, c.hypo0);
        s.EffortMaxiHypo(1, c.hypo1);
        s.EffortMaxiHypo(2, c.hypo2);
        EXPECT_EQ(ZORCalc::CouleurSupport(&s), c.couleur) << c.nature << " " << c.classe << " " << c.maxi;
    }
    EXPECT_EQ(ZORCalc::CouleurSupport(nullptr), 0);
}

// ---- Default sag --------------------------------------------------------------

TEST(FlecheInitiale, Table)
{
    AvecUiScriptee ui;
    const auto portees = ggPortees;
    const auto fleches = ggFleches;
    const auto flechesERDF = ggFlechesERDF;
    ggPortees = {10, 20, 30, 40, 50, 60};
    ggFleches = {0.10, 0.20, 0.35, 0.50, 0.70, 0.90};
    ggFlechesERDF = {0.2, 0.4, 0.6, 0.8, 1.0, 1.2};
    struct Cas {
        double portee;
        const char* type;
        double fleche;
    } cas[] = {
        {-1, "Cuivre", 0},     {0, "Cuivre", 0},    {5, "Cuivre", 0.10},  {10, "Cuivre", 0.10},
        {40, "Cuivre", 0.50},  {35, "Cuivre", 0.425}, {70, "Cuivre", 1.10}, {35, "I", 0.7},
        {35, "N", 0.7},        {35, "i", 0.425},
    };
    for (const auto& c : cas)
        EXPECT_NEAR(lecture::FlecheInitiale(c.portee, c.type), c.fleche, 1e-12) << c.portee << " " << c.type;
    EXPECT_TRUE(ui->messages.empty());

    // A table never loaded: the extrapolation divides by zero.
    ggPortees = {};
    ggFleches = {};
    EXPECT_EQ(lecture::FlecheInitiale(30, "Cuivre"), 0);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].startsWith("Erreur détermination conditions initiales : "));
    ggPortees = portees;
    ggFleches = fleches;
    ggFlechesERDF = flechesERDF;
}

// ---- Preparation through the driver ----------------------------------------

TEST(PrepareCalcul, FlechesHauteursEtNiveaux)
{
    AvecUiScriptee ui;
    Zorcalc z;
    QJsonObject inexistant = appui("INEXISTANT", {direction(0, 0, 30, "TEST CU", 0.3)});
    inexistant["HSol"] = 5.0;
    inexistant["EffortN"] = 2.0;
    QJsonObject haut = appui("NX10-TEST", {direction(0, 0, 30, "TEST CU", 0.3)}, {{"Hauteur", 10}});
    QJsonObject quatre = appui("NX7-TEST", {direction(3, 0, 30, "TEST CU", 0.3)});
    quatre["HAccro"] = QJsonArray{4.5, 4.7, 4.9, 4.0};
    const QJsonArray r = z.calcule(etude({
        appui("NX7-TEST", {direction(0, 0, 30, "TEST CU", 0.125), direction(0, 100, 30, "TEST CU", 0.126),
                           direction(1, 0, 35, "TEST CU"), direction(2, 0, 30, "TEST N")}),
        inexistant, haut, quatre}));
    const QJsonObject p = r[0].toObject();
    EXPECT_EQ(nombre(p["HSol"]), 0.9 * 7 - 0.7);
    EXPECT_EQ(nombre(p["NbHypo"]), 3);
    EXPECT_DOUBLE_EQ(nombre(dir(p, 0)["Fleche"]), 0.12);  // an exact half rounds down
    EXPECT_DOUBLE_EQ(nombre(dir(p, 1)["Fleche"]), 0.13);
    // Default sag of 35 m: 0.35 + 0.15 x 5 / 10 is just above 0.425 in binary.
    EXPECT_DOUBLE_EQ(nombre(dir(p, 2)["Fleche"]), 0.43);
    EXPECT_EQ(nombre(dir(p, 2)["Parame0"]), 35.0 * 35.0 / 8 / nombre(dir(p, 2)["Fleche"]));
    EXPECT_EQ(nombre(dir(p, 2)["Eta"]), 1 / ((4.7 - 5.6) / 5.6 + 1));
    // An electricity-network cable takes the network column.
    EXPECT_DOUBLE_EQ(nombre(dir(p, 3)["Fleche"]), 0.6);
    EXPECT_EQ(nombre(r[1].toObject()["HSol"]), 5.0);
    EXPECT_EQ(nombre(r[2].toObject()["HSol"]), 0.9 * 10 - 0.7);
    // The fourth level is calculated like the others once its height is set.
    const QJsonObject q = r[3].toObject();
    EXPECT_GT(hypo(q, "Effort", 3), 0);
    EXPECT_EQ(nombre(dir(q, 0)["Eta"]), 1 / ((4.0 - 5.6) / 5.6 + 1));
    EXPECT_TRUE(ui->messages.empty());
}

TEST(PrepareCalcul, NombreDeFilsMultiplieLaTension)
{
    AvecUiScriptee ui;
    Zorcalc z;
    QJsonObject trois = direction(0, 0, 40, "TEST CU", 0.5);
    trois["NbFils"] = 3;
    QJsonObject un = direction(0, 100, 40, "TEST CU", 0.5);
    un["NbFils"] = 1;
    const QJsonObject p = z.calcule(etude({appui("NX7-TEST", {trois, un})}, {"A0", "", "", ""}))[0].toObject();
    EXPECT_DOUBLE_EQ(nombre(dir(p, 0)["L"]), 3 * nombre(dir(p, 1)["L"]));
}

// ---- Driver -------------------------------------------------------------------

TEST(CalculSupport, DPSeulementPourLeBoisEtFacteursComplementaires)
{
    AvecUiScriptee ui;
    Zorcalc z;
    auto calcule = [&](const char* ref, const QStringList& hyps) {
        return z.calcule(etude({appui(ref, {direction(0, 0, 40, "TEST CU", 0.5), direction(0, 130, 30, "TEST FO", 0.3)},
                                      {{"ForfaitBranchementsTV", 1}})},
                               hyps))[0]
            .toObject();
    };
    const QJsonObject bois = calcule("NX7-TEST", {"A1", "B1", "DP1", ""});
    const QJsonObject metal = calcule("FM7-TEST", {"A1", "B1", "DP1", ""});
    EXPECT_GT(hypo(bois, "EffortMaxiHypo", 2), 0);
    EXPECT_EQ(hypo(metal, "EffortMaxiHypo", 2), 0);
    EXPECT_EQ(hypo(metal, "EffortMaxiHypoSansFibre", 2), 0);

    // G1 has the weather of A0 and is complementary: 1.6 on wood, 1.7 on metal,
    // connection efforts included.
    const QJsonObject b = calcule("NX7-TEST", {"A0", "B1", "DP1", "G1"});
    const QJsonObject m = calcule("FM7-TEST", {"A0", "B1", "DP1", "G1"});
    EXPECT_EQ(nombre(b["NbHypo"]), 4);
    EXPECT_NEAR(hypo(b, "EffortMaxiHypo", 3) * 1.6, hypo(b, "EffortMaxiHypo", 0), 1e-9);
    EXPECT_NEAR(hypo(m, "EffortMaxiHypo", 3) * 1.7, hypo(m, "EffortMaxiHypo", 0), 1e-9);
    EXPECT_TRUE(ui->messages.empty());
}

TEST(CalculSupport, CasDimensionnantAuMilliemeDeNewton)
{
    AvecUiScriptee ui;
    // DPA has the weather of A1; its copper rate is higher by a few tenths
    // of a thousandth of a daN, so its efforts pass those of A1 by 0.0005 N
    // (not enough to govern) or 0.002 N (enough).
    const QString egal = "INSERT INTO \"Support\" (\"RefMirald\",\"Classe\",\"Nature\",\"Hauteur totale\","
                         "\"Effort nominal\",\"Tau\",\"Effort transversal en DP\",\"Tau en DP\",\"Caché\","
                         "\"ElementRemplacement\") VALUES ('NX7-EGAL','NX','NX',7,2.0,0,2.0,0,0,1);";
    for (const auto& [taux, governe] : {std::pair{5.00005, false}, std::pair{5.0002, true}}) {
        Zorcalc z(egal + QStringLiteral("UPDATE \"Config\" SET \"ForfaitBranchementCuivreNX_DP\"=%1;").arg(taux));
        const QJsonObject p = z.calcule(etude({appui("NX7-EGAL", {direction(0, 0, 40, "TEST CU", 0.5), direction(0, 150, 40, "TEST CU", 0.5)},
                                                    {{"ForfaitBranchementsTV", 1}})},
                                              {"A1", "DPA", "", ""}))[0]
                                  .toObject();
        const double ecart = hypo(p, "EffortMaxiHypo", 1) - hypo(p, "EffortMaxiHypo", 0);
        EXPECT_NEAR(ecart, (taux - 5) * 10, 1e-6);
        EXPECT_EQ(nombre(p["NumHypoDim"]), governe ? 1 : 0) << taux;
        EXPECT_EQ(nombre(p["EffortSupplementaire"]), governe ? taux * 10 : 50) << taux;
        // The first of two steps within a thousandth of a newton governs.
        EXPECT_NEAR(nombre(p["EffortMaxi"]), hypo(p, "EffortMaxiHypo", governe ? 1 : 0), 1e-3) << taux;
        // The smallest available effort is always the worst step.
        EXPECT_EQ(nombre(p["EffortDispoMin"]), 2000 - hypo(p, "EffortMaxiHypo", 1));
    }
}

TEST(CalculSupport, InexistantEtSansCasDimensionnant)
{
    AvecUiScriptee ui;
    Zorcalc z("INSERT INTO \"Support\" (\"RefMirald\",\"Classe\",\"Nature\",\"Hauteur totale\",\"Effort nominal\","
              "\"Tau\",\"Effort transversal en DP\",\"Tau en DP\",\"Caché\",\"ElementRemplacement\") "
              "VALUES ('NX7-GEANT','NX','NX',7,150,0,75,0,0,1);");
    const QJsonArray dirs = {direction(0, 0, 40, "TEST CU", 0.5), direction(0, 150, 40, "TEST CU", 0.5)};
    QJsonObject inexistant = appui("INEXISTANT", dirs, {{"HSol", 5.6}, {"EffortN", 2.0}, {"EffortDP", 1.0}});
    const QJsonArray r = z.calcule(etude({inexistant, appui("NX7-GEANT", dirs)}, {"A1", "B1", "", ""}));
    // Every step governs: the last one (+200 grades of B1) is kept, not the worst.
    const QJsonObject i = r[0].toObject();
    EXPECT_EQ(nombre(i["NumHypoDim"]), 1);
    EXPECT_LT(nombre(i["EffortMaxi"]), hypo(i, "EffortMaxiHypo", 1) + 1e-9);
    // Nothing falls below 99999 N of available effort: no governing case.
    const QJsonObject g = r[1].toObject();
    EXPECT_EQ(nombre(g["EffortMaxi"]), 0);
    EXPECT_GT(nombre(g["EffortDispoMin"]), 99998.999);
    EXPECT_EQ(nombre(dir(g, 0)["EffortMaxi"]), 0);
}

TEST(CalculSupport, ReferencesNonCalculees)
{
    AvecUiScriptee ui;
    Zorcalc z;
    struct Cas {
        const char* ref;
        bool calcule;
    } cas[] = {{"Façade", false}, {"POT1", false}, {"pot7", false}, {"EDF BT", false},
               {"POT", true},     {" POT ", true}, {"NX7-TEST", true}};
    QJsonArray poles;
    for (const auto& c : cas)
        poles.append(appui(c.ref, {direction(0, 0, 40, "TEST CU", 0.5)}));
    const QJsonArray r = z.calcule(etude(poles));
    for (int i = 0; i < r.size(); ++i) {
        const QJsonObject p = r[i].toObject();
        // A pole never calculated keeps its records as created.
        EXPECT_EQ(nombre(p["NbHypo"]) != 0, cas[i].calcule) << cas[i].ref;
        EXPECT_EQ(nombre(p["EffortDispoMin"]) != 0, cas[i].calcule) << cas[i].ref;
        EXPECT_EQ(nombre(dir(p, 0)["Eta"]) != 0, cas[i].calcule) << cas[i].ref;
    }

    // An electricity-network pole clears the replacement mode.
    ggAvecRemplacement = true;
    ggZOR()->Support->RefMirald = "EDF EP";
    Global::CalculSupport(*ggZOR(), *ggZOR()->Support);
    EXPECT_FALSE(ggAvecRemplacement);
}

TEST(EffortsBranchements, Forfaits)
{
    AvecUiScriptee ui;
    Zorcalc z;
    struct Cas {
        int cuivre, fibre;
        const char* boitier;
        const char* hypothese;
        double effortCuivre, effortFibre;
    } cas[] = {
        {1, 0, "PB", "A1", 50, 30},   // a box is one fibre connection
        {0, 0, "PB", "A1", 0, 30},
        {1, 0, "PEO", "A1", 50, 0},   // this box adds none
        {0, 1, "PEO", "A1", 0, 30},
        {1, 1, "", "DP1", 40, 20},    // DP rates
    };
    for (const auto& c : cas) {
        QJsonObject p = appui("NX7-TEST", {}, {{"ForfaitBranchementsTV", c.cuivre}, {"ForfaitBranchementsFO", c.fibre},
                                               {"TypeBoitier", c.boitier}});
        const QJsonObject r = z.calcule(etude({p}, {c.hypothese, "", "", ""}))[0].toObject();
        EXPECT_EQ(nombre(r["EffortSupplementaire"]), c.effortCuivre) << c.boitier << c.hypothese;
        EXPECT_EQ(nombre(r["EffortSupplementaireFibre"]), c.effortFibre) << c.boitier << c.hypothese;
        EXPECT_EQ(nombre(r["EffortMaxi"]), c.effortCuivre + c.effortFibre);
        EXPECT_EQ(nombre(r["EffortMaxiSansFibre"]), c.effortCuivre);
    }
}

// ---- Failures ------------------------------------------------------------------

TEST(CalculSupport, CableInconnuNePorteRien)
{
    AvecUiScriptee ui;
    Zorcalc z;
    // The first pole leaves its cable in the working slot of direction (0, 0).
    const QJsonArray r = z.calcule(etude({appui("NX7-TEST", {direction(0, 0, 40, "TEST CU", 0.5)}),
                                          appui("NX7-TEST", {direction(0, 0, 40, "INCONNU", 0.5)})}));
    const QJsonObject d = dir(r[1].toObject(), 0);
    EXPECT_EQ(nombre(d["L"]), 0);
    EXPECT_EQ(nombre(d["H"]), 0);
    EXPECT_EQ(nombre(r[1].toObject()["EffortMaxi"]), 0);
    // Once for the pole, not once per calculation of it.
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0], "Erreur : cable INCONNU non trouvé en BD");
    EXPECT_FALSE(r[0].toObject()["Incomplet"].toBool());
    EXPECT_TRUE(r[1].toObject()["Incomplet"].toBool());
}

TEST(CalculSupport, CalculIncompletEstRouge)
{
    AvecUiScriptee ui;
    Zorcalc z;
    const QJsonArray portee40 = {direction(0, 0, 40, "TEST CU", 0.5)};
    struct Cas {
        const char* quoi;
        QJsonObject pole;
        QStringList hypotheses;
        const char* message;  // empty: the calculation is complete
    } cas[] = {
        {"portée démesurée", appui("NX7-FORT", {direction(0, 0, 1e308, "TEST CU", 0.5)}), {"A1", "B1", "DP1", ""},
         "Erreur calcul : Dépassement de capacité"},
        {"hypothèse inconnue", appui("NX7-FORT", portee40), {"A1", "ZZ9", "DP1", ""},
         "Erreur : hypothèse ZZ9 non trouvé en BD"},
        {"câble inconnu", appui("NX7-FORT", {direction(0, 0, 40, "INCONNU", 0.5)}), {"A1", "B1", "DP1", ""},
         "Erreur : cable INCONNU non trouvé en BD"},
        // A DP hypothesis is not calculated for a concrete pole: its
        // look-up does not matter.
        {"DP inconnue sur béton", appui("BE7-TEST", portee40), {"A1", "B1", "DPZ", ""}, ""},
        // A direction without a cable carries nothing and asks nothing.
        {"direction sans câble", appui("NX7-FORT", {direction(0, 0, 40, "TEST CU", 0.5), direction(0, 100, 40, "", 0.5)}),
         {"A1", "B1", "DP1", ""}, ""},
        {"calcul complet", appui("NX7-FORT", portee40), {"A1", "B1", "DP1", ""}, ""},
    };
    for (const Cas& c : cas) {
        ui->messages.clear();
        const QJsonObject r = z.calcule(etude({c.pole}, c.hypotheses))[0].toObject();
        const bool incomplet = *c.message != 0;
        EXPECT_EQ(r["Incomplet"].toBool(), incomplet) << c.quoi;
        if (incomplet) {
            EXPECT_EQ(r["Couleur"].toInt(), CouleursVerdict::Rouge) << c.quoi;
            EXPECT_NE(std::find(ui->messages.begin(), ui->messages.end(), QString::fromUtf8(c.message)),
                      ui->messages.end())
                << c.quoi;
        } else {
            EXPECT_EQ(r["Couleur"].toInt(), CouleursVerdict::Vert) << c.quoi;
        }
    }
}

TEST(ChercheSupportsProposes, CandidatIncompletJamaisPropose)
{
    AvecUiScriptee ui;
    Zorcalc z;
    // A concrete pole that cannot stay, under a DP hypothesis the catalogue
    // does not know: only the wooden candidates calculate it, and fail.
    const QJsonObject p = appui("BE7-TEST", {direction(0, 0, 40, "TEST CU", 0.5)}, {{"optUtilisable", 2}});
    auto natures = [&](const QStringList& hypotheses) {
        const QJsonObject r = z.calcule(etude({p}, hypotheses))[0].toObject();
        EXPECT_FALSE(r["Incomplet"].toBool());
        QStringList n;
        for (const QJsonValue& s : r["SupportsProposes"].toArray()) {
            EXPECT_FALSE(s.toObject()["Incomplet"].toBool());
            n << s.toObject()["Nature"].toString();
        }
        return n;
    };
    const QStringList sansDP = natures({"A1", "B1", "DPZ", ""});
    EXPECT_FALSE(sansDP.isEmpty());
    EXPECT_FALSE(sansDP.contains("NX")) << sansDP.join(' ').toStdString();
    // With a known DP hypothesis the wooden poles are proposed again.
    EXPECT_TRUE(natures({"A1", "B1", "DP1", ""}).contains("NX"));
}

TEST(CalculSupport, EtaNulArreteLeCalculUneFois)
{
    AvecUiScriptee ui;
    BaseCalcul base;
    // A direction on the fourth level while its attachment height is 0.
    auto zor = std::make_shared<clsZOR>();
    zor->Support->RefMirald = "NX7-TEST";
    zor->nbDirTV(0, 1);
    zor->DirTV(0, 0)->Cable = "TEST CU";
    zor->DirTV(0, 0)->Portee = 40;
    zor->nbDirTV(3, 1);
    zor->DirTV(0, 3)->Cable = "TEST CU";
    zor->DirTV(0, 3)->Portee = 40;
    ggZOR() = zor;
    Global::CalculSupport(*zor, *zor->Support);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0], "Erreur calcul : Division par zéro");
    const clsSupport& s = *zor->Support;
    for (double v : {s.EffortMaxi, s.EffortDispoMin, s.EffortMaxiHypo(0), zor->DirTV(0, 0)->H, zor->DirTV(0, 0)->L,
                     zor->DirTV(0, 3)->H, zor->DirTV(0, 3)->Eta})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(s.EffortDispoMin, 99999);  // reset, then stopped

    // Once the height is given the pole is calculated, the fourth level too.
    ui->messages.clear();
    zor->HAccro(3, 4.0);
    Global::CalculSupport(*zor, *zor->Support);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_GT(s.Effort(3), 0);
}
