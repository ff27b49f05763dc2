// The proposal search and the study recalculation.
#include "calc/CalculSupport.h"
#include "calc/Crochets.h"
#include "Fixture.h"
#include "model/Globals.h"
#include "calc/Recherche.h"
#include "UiScriptee.h"
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Poles without directions: every hypothesis loads them with the copper
// connection effort alone (rate x 10 N), so that the margins are exact.
QString taux(double cuivre, double cuivreDP)
{
    return QStringLiteral("UPDATE \"Config\" SET \"ForfaitBranchementCuivreNX\"=%1, \"ForfaitBranchementCuivreNX_DP\"=%2;")
        .arg(cuivre)
        .arg(cuivreDP);
}

QJsonObject appui(const QString& ref, QJsonObject plus = {})
{
    plus["Nom"] = ref;
    plus["RefMirald"] = ref;
    plus["ForfaitBranchementsTV"] = 1;
    return plus;
}

QStringList proposes(const QJsonObject& p)
{
    QStringList r;
    for (const QJsonValue& v : p["SupportsProposes"].toArray())
        r << v.toObject()["RefMirald"].toString();
    return r;
}

QSet<double> hauteurs(const QJsonObject& p)
{
    QSet<double> r;
    for (const QJsonValue& v : p["SupportsProposes"].toArray())
        r << v.toObject()["Hauteur"].toDouble();
    return r;
}

} // namespace

TEST(ChercheSupportsProposes, AppuiSurchargeClassesEtOrdre)
{
    AvecUiScriptee ui;
    Zorcalc z(taux(250, 100));  // 2500 N, 1000 N under DP
    const long recherches = calc::statistiques().recherches;
    const QJsonObject p = z.calcule(etude({appui("NX7-TEST")}))[0].toObject();
    EXPECT_EQ(calc::statistiques().recherches, recherches + 1);
    // Classes in ascending order, then nominal effort. Left out: the pole's own
    // type, a hidden type, a type not meant as replacement, an electricity
    // pole (not calculated), a class of masts, and NXX7-MINI (1.5 kN).
    EXPECT_EQ(proposes(p), QStringList({"BE7-TEST", "NX7-FORT", "NXX7-TEST", "FM7-TEST"}));
    const QJsonObject fort = p["SupportsProposes"].toArray()[1].toObject();
    EXPECT_EQ(fort["Classe"].toString(), "NX");
    EXPECT_EQ(fort["EffortAComparer"].toDouble(), 3.0);  // governed by DP
    EXPECT_EQ(fort["EffortMaxi"].toDouble(), 1000);
    EXPECT_EQ(fort["EffortDispoMin"].toDouble(), 2000);
    // The studied pole's own results are those of the studied pole.
    EXPECT_EQ(p["EffortMaxi"].toDouble(), 2500);
    EXPECT_EQ(p["EffortAComparer"].toDouble(), 2.0);
    EXPECT_EQ(p["NumHypoDim"].toDouble(), 0);
    EXPECT_EQ(p["EffortSupplementaire"].toDouble(), 2500);
    // One round of pending events per candidate row, considered or not.
    EXPECT_EQ(ui->evenements, 7);
}

TEST(ChercheSupportsProposes, QuandChercher)
{
    AvecUiScriptee ui;
    Zorcalc z(taux(200, 100));  // 2000 N: NX7-TEST exactly at its limit
    struct Cas {
        QJsonObject appui;
        bool recherche;
    } cas[] = {
        {appui("NX7-TEST"), false},                                  // equality is not overload
        {appui("NX7-TEST", {{"Vehicule", "Non"}}), false},
        {appui("NX7-TEST", {{"Vehicule", "NON"}}), false},
        {appui("NX7-TEST", {{"Vehicule", "   "}}), false},
        {appui("BE7-TEST", {{"Vehicule", "IN8"}}), false},           // not wood
        {appui("NX7-TEST", {{"Vehicule", "IN8"}}), true},
        {appui("NX7-TEST", {{"optUtilisable", 2}}), true},
        {appui("NX7-TEST", {{"optUtilisable", 1}}), false},
    };
    for (const auto& c : cas) {
        const long avant = calc::statistiques().recherches;
        const QJsonObject p = z.calcule(etude({c.appui}))[0].toObject();
        EXPECT_EQ(calc::statistiques().recherches - avant, c.recherche ? 1 : 0)
            << QJsonDocument(c.appui).toJson().toStdString();
        if (!c.recherche) {
            EXPECT_TRUE(p["SupportsProposes"].toArray().isEmpty());
        }
    }
}

TEST(ChercheSupportsProposes, ProprePoleSeulementSiInutilisable)
{
    AvecUiScriptee ui;
    Zorcalc z(taux(150, 50));  // 1500 N, 500 N under DP
    const QJsonArray r = z.calcule(etude({appui("NX7-TEST", {{"optUtilisable", 2}}),
                                          appui("NX7-TEST", {{"Vehicule", "IN9"}})}));
    // Unusable: its own type comes back. NXX7-MINI is exactly at its limit.
    EXPECT_EQ(proposes(r[0].toObject()), QStringList({"BE7-TEST", "NX7-TEST", "NX7-FORT", "NXX7-TEST", "FM7-TEST"}));
    EXPECT_EQ(proposes(r[1].toObject()), QStringList({"BE7-TEST", "NX7-FORT", "NXX7-TEST", "FM7-TEST"}));
}

TEST(ChercheSupportsProposes, HauteursCherchees)
{
    AvecUiScriptee ui;
    Zorcalc z(taux(150, 50));
    struct Cas {
        const char* ref;
        int demande;
        QSet<double> hauteurs;
    } cas[] = {
        {"NX6-TEST", 0, {5, 6, 7}},  // below 7 m: every height up to 7 m
        {"NX75-TEST", 0, {7.5}},
        {"NX10-TEST", 0, {10}},
        {"NX7-TEST", 1, {8}},
        {"NX8-TEST", 1, {10}},
        {"NX5-TEST", 1, {7}},
        {"NX75-TEST", 1, {}},        // no higher pole for 7.5 m
    };
    for (const auto& c : cas) {
        const QJsonObject p =
            z.calcule(etude({appui(c.ref, {{"optUtilisable", 2}, {"DemandeHauteur", c.demande}})}))[0].toObject();
        EXPECT_EQ(hauteurs(p), c.hauteurs) << c.ref << " " << c.demande;
    }
}

TEST(ChercheSupportsProposes, ModeRemplacementGardeLesPropositions)
{
    AvecUiScriptee ui;
    Zorcalc z(taux(250, 100));
    // Through the driver: the replacement pass keeps the proposals of the
    // normal pass, even with an overloaded replacement pole.
    const QJsonArray r = z.calcule(etude({appui("NX7-TEST", {{"SupportRemplacement", "NXX7-MINI"}}), appui("NX7-TEST")}));
    EXPECT_EQ(proposes(r[0].toObject()), proposes(r[1].toObject()));
    EXPECT_FALSE(ggAvecRemplacement);

    // In place: the list is the same object, unchanged.
    const ZORPtr zor = ggZORCol()->Item(0);
    ggZOR() = zor;
    const auto liste = zor->SupportsProposes;
    ggAvecRemplacement = true;
    Utile::ChercheSupportsProposes();
    EXPECT_EQ(zor->SupportsProposes, liste);
    EXPECT_EQ(liste->Count(), 4);
    EXPECT_EQ(zor->SupportRemplacement->EffortMaxi, 2500);  // the replacement pole was calculated

    // A study recalculation started in replacement mode rebuilds every list.
    zor->SupportsProposes = std::make_shared<clsSupportCol>();
    Utile::RecalculeEtude();
    EXPECT_EQ(zor->SupportsProposes->Count(), 4);
    EXPECT_FALSE(ggAvecRemplacement);
    EXPECT_EQ(ggZOR(), ggZORCol()->Item(1));
}

TEST(ChercheSupportsProposes, EffortsDesDirectionsDuPoleEtudie)
{
    AvecUiScriptee ui;
    BaseCalcul base;
    auto zor = std::make_shared<clsZOR>();
    zor->Support->RefMirald = "NXX7-MINI";
    const int nb = 5;
    zor->nbDirTV(0, nb);
    for (int d = 0; d < nb; ++d) {
        zor->DirTV(d, 0)->Cable = "TEST CU";
        zor->DirTV(d, 0)->Portee = 60;
        zor->DirTV(d, 0)->Angle = 20 * d;
    }
    ggZOR() = zor;
    Global::CalculSupport(*zor, *zor->Support);
    std::vector<double> propres;
    for (int d = 0; d < nb; ++d)
        propres.push_back(zor->DirTV(d, 0)->EffortMaxi);
    const double effortMaxi = zor->Support->EffortMaxi;
    ASSERT_GT(effortMaxi, 1500);  // overloaded: the search runs

    Utile::ChercheSupportsProposes();
    ASSERT_GT(zor->SupportsProposes->Count(), 0);
    for (int d = 0; d < nb; ++d)
        EXPECT_EQ(zor->DirTV(d, 0)->EffortMaxi, propres[size_t(d)]) << d;
    EXPECT_EQ(zor->Support->EffortMaxi, effortMaxi);
}

TEST(ChercheSupportsProposes, EvenementsPendantLaRecherche)
{
    AvecUiScriptee ui;
    BaseCalcul base(taux(250, 100));
    auto cherche = std::make_shared<clsZOR>();
    cherche->Support->RefMirald = "NX7-TEST";
    cherche->Support->ForfaitBranchementsTV = 1;
    auto autre = std::make_shared<clsZOR>();
    autre->NumHypoDim = 3;
    ggZOR() = cherche;
    // Whatever runs between two candidates makes another pole current.
    ui->pendantEvenements = [&] { ggZOR() = autre; };
    std::vector<bool> attente;
    calc::crochets().attenteVisible = [&](bool v) { attente.push_back(v); };
    Utile::ChercheSupportsProposes();
    calc::crochets().attenteVisible = nullptr;
    EXPECT_EQ(cherche->SupportsProposes->Count(), 4);
    EXPECT_FALSE(autre->SupportsProposes);
    EXPECT_EQ(autre->NumHypoDim, 3);
    EXPECT_EQ(attente, std::vector<bool>({true, false}));
    EXPECT_EQ(ui->pointeurs, std::vector<ihm::Pointeur>({ihm::Pointeur::Sablier, ihm::Pointeur::Defaut}));
}

TEST(ChercheSupportsProposes, EchecCacheLAttente)
{
    AvecUiScriptee ui;
    BaseCalcul base;
    base.ferme();  // every query fails from here
    auto zor = std::make_shared<clsZOR>();
    zor->Support->RefMirald = "NX7-TEST";
    zor->Support->optUtilisable = 2;
    ggZOR() = zor;
    std::vector<bool> attente;
    QString texte;
    calc::crochets().attenteVisible = [&](bool v) { attente.push_back(v); };
    calc::crochets().attenteTexte = [&](const QString& t) { texte = t; };
    zor->Support->Nom = "P12";
    Utile::ChercheSupportsProposes();
    calc::crochets().attenteVisible = nullptr;
    calc::crochets().attenteTexte = nullptr;
    ASSERT_FALSE(ui->messages.empty());
    EXPECT_TRUE(ui->messages.back().startsWith("Erreur calcul : ")) << ui->messages.back().toStdString();
    EXPECT_EQ(texte, "P12");
    EXPECT_EQ(attente, std::vector<bool>({true, false}));
    ASSERT_FALSE(ui->pointeurs.empty());
    EXPECT_EQ(ui->pointeurs.back(), ihm::Pointeur::Defaut);
}

TEST(ChercheSupportsProposes, CalculSansAppui)
{
    AvecUiScriptee ui;
    BaseCalcul base(taux(250, 100));
    // A pole calculation that lost its pole: the search fails at once, before
    // its proposals are renewed, and a study recalculation goes on with the
    // next pole.
    auto sans = std::make_shared<clsZOR>();
    sans->Support = nullptr;
    const auto liste = std::make_shared<clsSupportCol>();
    liste->AddObj(std::make_shared<clsSupport>());
    sans->SupportsProposes = liste;
    ggZOR() = sans;
    Utile::ChercheSupportsProposes();
    EXPECT_EQ(sans->SupportsProposes, liste);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0], "Erreur calcul : Variable objet ou variable de bloc With non définie");

    ui->messages.clear();
    auto etude = std::make_shared<clsZORCol>();
    etude->AddObj(sans);
    auto avec = std::make_shared<clsZOR>();
    avec->Support->RefMirald = "NX7-TEST";
    avec->Support->ForfaitBranchementsTV = 1;
    etude->AddObj(avec);
    ggZORCol() = etude;
    Utile::RecalculeEtude();
    // The search and the calculation that follows it report the same failure: once.
    EXPECT_EQ(ui->messages, std::vector<QString>({"Erreur calcul : Variable objet ou variable de bloc With non définie"}));
    EXPECT_EQ(avec->SupportsProposes->Count(), 4);
    EXPECT_EQ(ggZOR(), avec);
}
