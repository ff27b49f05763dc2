// The direction editor on the shipped catalogue: levels of both kinds of
// pole, navigation, adding and removing, the sag-tension link and the number
// formats, storing, sag sharing, the check, the plan table, the chain with
// the pole editor and the sketch.
#include "model/Collections.h"
#include "editing/Commandes.h"
#include "editing/ControleDirections.h"
#include "FixtureEdition.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "model/Helpers.h"
#include "model/Texte.h"
#include "calc/ZORCalc.h"
#include "editing/ZOREditerDirTV.h"
#include "editing/ZOREditerSupport.h"
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

const DirTVPtr& dir(const ZORPtr& z, int niveau, double angle, double portee, const QString& cable, double fleche,
                    const QString& adjacent)
{
    const int n = z->nbDirTV(niveau);
    const DirTVPtr& d = z->DirTV(n, niveau);
    d->Angle = angle;
    d->Portee = portee;
    d->Cable = cable;
    d->Fleche = fleche;
    d->SupportAdjacent = adjacent;
    z->nbDirTV(niveau, n + 1);
    return d;
}

// An ordinary wood pole with three directions on the standard level.
ZORPtr appuiTrois()
{
    ZORPtr z = appui(QStringLiteral("P1"), QStringLiteral("B38"), QStringLiteral("NX"), 8);
    dir(z, 1, 0, 40, QStringLiteral("CU 56P 6/10"), 0.45, QStringLiteral("P2"));
    dir(z, 1, 130, 30, QStringLiteral("CU 28P 6/10"), 0.3, QStringLiteral("P3"));
    dir(z, 1, 250, 45, QStringLiteral("FO 48 ADSS"), 0.5, QStringLiteral("P4"));
    return z;
}

// The study of P1 (appuiTrois) and P2, whose span back to P1 of the given
// length holds a default sag of 0.45 m: that span back.
DirTVPtr etudeAvecRetour(ZORPtr& p1, ZORPtr& p2, double porteeRetour)
{
    p1 = appuiTrois();
    p2 = appui(QStringLiteral("P2"), QStringLiteral("B38"), QStringLiteral("NX"), 8);
    const DirTVPtr retour = dir(p2, 1, 200, porteeRetour, QStringLiteral("CU 56P 6/10"), 0.45, QStringLiteral("P1"));
    for (const ZORPtr& z : {p1, p2})
        ggZORCol()->AddObj(z);
    return retour;
}

ZOREditerDirTV& ouvre(const ZORPtr& z)
{
    ggZOR() = z;
    ZOREditerDirTV& f = zorEditerDirTV();
    f.Affiche();
    return f;
}

void tape(QLineEdit* b, const QString& texte)
{
    b->setText(texte);
    emit b->textEdited(texte);
}

QStringList colonne(Grille* g, int c)
{
    QStringList l;
    for (int r = 1; r < g->Rows(); ++r)
        l << g->TextMatrix(r, c);
    return l;
}

using Directions = Edition;

}

TEST_F(Directions, OrdinaryPoleOpensOnItsFirstLevelWithDirections)
{
    ZORPtr z = appuiTrois();
    dir(z, 3, 300, 20, QStringLiteral("CU 7P 6/10"), 0.2, QStringLiteral("P9"));
    ZOREditerDirTV& f = ouvre(z);
    EXPECT_EQ(ggNappeCourante, 1);
    EXPECT_EQ(ggDirCourante, 0);
    EXPECT_EQ(f.lblReseau->text(), "Standard");
    EXPECT_EQ(f.NumAccro[1]->BackColor(), 0x80C0FF);
    EXPECT_EQ(f.NumAccro[0]->BackColor(), 0xC0C0C0);
    EXPECT_FALSE(f.Frame1->isHidden());
    EXPECT_TRUE(f.FrameERDF->isHidden());
    EXPECT_TRUE(f.BtnAideEDF->isHidden());
    EXPECT_EQ(f.nbDirTV->text(), "3");
    EXPECT_EQ(f.Conducteur->findText(QStringLiteral("TORSADE 2X16")), -1);
    // Loaded values: rounded, with the machine's separator and a leading zero.
    EXPECT_EQ(f.Angle->text(), "0");
    EXPECT_EQ(f.Portee->text(), "40");
    EXPECT_EQ(f.Conducteur->currentText(), "CU 56P 6/10");
    EXPECT_EQ(f.Fleche->text(), "0,45");
    EXPECT_EQ(f.Temperature->text(), "15");
    EXPECT_EQ(f.SupportAdjacent->text(), "P2");
    // The grid shows every level, level 3 of an ordinary pole included.
    EXPECT_EQ(colonne(f.ListeDirections, 0), QStringList({"Standard", "Standard", "Standard", "Armement ERDF"}));
    EXPECT_EQ(colonne(f.ListeDirections, 2), QStringList({"40", "30", "45", "20"}));
    photographie(f, QStringLiteral("directions_ordinaire"));

    QTest::mouseClick(f.lblNumHAccro[0], Qt::LeftButton);
    EXPECT_EQ(f.lblReseau->text(), "Haute");
    EXPECT_EQ(ggDirCourante, -1);
    EXPECT_TRUE(f.FrameChamps->isHidden());
    EXPECT_EQ(f.nbDirTV->text(), "0");
    EXPECT_EQ(f.NumDir->count(), 0);
}

TEST_F(Directions, NetworkPoleShowsFourLevelsAndItsCables)
{
    ZORPtr z = appui(QStringLiteral("E1"), QStringLiteral("BOIS8 ERDF"), QStringLiteral("NX"), 8);
    dir(z, 0, 100, 35, QStringLiteral("TORSADE 2X16"), 0.4, QStringLiteral("E2"));
    dir(z, 2, 0, 40, QStringLiteral("CU 56P 6/10"), 0.45, QStringLiteral("E3"));
    ZOREditerDirTV& f = ouvre(z);
    EXPECT_EQ(f.mDecalageNappe, 3);
    EXPECT_EQ(ggNappeCourante, 0);
    EXPECT_TRUE(f.Frame1->isHidden());
    EXPECT_FALSE(f.FrameERDF->isHidden());
    EXPECT_FALSE(f.BtnAideEDF->isHidden());
    EXPECT_EQ(f.Conducteur->currentText(), "TORSADE 2X16");
    EXPECT_EQ(colonne(f.ListeDirections, 0), QStringList({"Armement ERDF", "Standard"}));
    const QStringList noms{"Réseau ERDF", "Nappe haute", "Standard", "Basse"};
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(f.lblNumHAccro[size_t(3 + i)], Qt::LeftButton);
        EXPECT_EQ(f.lblReseau->text(), noms[i]);
        EXPECT_EQ(f.NumAccro[size_t(3 + i)]->BackColor(), 0x80C0FF);
    }
    QTest::mouseClick(f.lblNumHAccro[3], Qt::LeftButton);
    EXPECT_TRUE(f.FrameCablesERDF->isHidden());
    f.BtnAideEDF->click();
    EXPECT_FALSE(f.FrameCablesERDF->isHidden());
    photographie(f, QStringLiteral("directions_erdf"));
    f.BtnAideEDF->click();
    EXPECT_TRUE(f.FrameCablesERDF->isHidden());
}

TEST_F(Directions, NavigationStoresTheDirectionLeft)
{
    ZORPtr z = appuiTrois();
    ZOREditerDirTV& f = ouvre(z);
    tape(f.Angle, QStringLiteral("50,5"));
    tape(f.Temperature, QStringLiteral("12,5"));
    f.BtnDirSuiv->click();
    EXPECT_EQ(ggDirCourante, 1);
    EXPECT_EQ(f.SupportAdjacent->text(), "P3");
    EXPECT_DOUBLE_EQ(z->DirTV(0, 1)->Angle, 50.5);
    EXPECT_DOUBLE_EQ(z->DirTV(0, 1)->teta0, 12.5);
    f.BtnDirSuiv->click();
    f.BtnDirSuiv->click();
    EXPECT_EQ(ggDirCourante, 2);
    f.BtnDirPrec->click();
    EXPECT_EQ(ggDirCourante, 1);
    // The sag is stored with commas read as points.
    tape(f.Fleche, QStringLiteral("1,2"));
    QTest::mouseClick(f.lblNumHAccro[2], Qt::LeftButton);
    EXPECT_DOUBLE_EQ(z->DirTV(1, 1)->Fleche, 1.2);
    EXPECT_EQ(z->DirTV(1, 1)->NbFils, 1);
}

// "Annuler" takes back the direction added as the rest: the pole as the
// window found it.
TEST_F(Directions, AddedDirectionGoesWithCancel)
{
    ggEtapeSaisie = 2;
    ZORPtr z = appuiTrois();
    ZOREditerDirTV& f = ouvre(z);
    tape(f.Portee, QStringLiteral("41"));
    f.BtnAjouter->click();
    EXPECT_DOUBLE_EQ(z->DirTV(0, 1)->Portee, 41);
    EXPECT_EQ(z->nbDirTV(1), 4);
    EXPECT_EQ(ggDirCourante, 3);
    EXPECT_EQ(f.NumDir->currentText(), "4");
    EXPECT_EQ(f.nbDirTV->text(), "4");
    EXPECT_EQ(f.Angle->text(), "");
    EXPECT_EQ(f.Portee->text(), "");
    EXPECT_EQ(f.Fleche->text(), "");
    EXPECT_EQ(f.Temperature->text(), "15");
    EXPECT_EQ(f.Conducteur->currentIndex(), -1);
    EXPECT_TRUE(z->DirTV(3, 1)->EstDirectionAjoutee);
    ggZOR() = appuiTrois();
    f.BtnAnnuler->click();
    EXPECT_FALSE(f.Charge());
    EXPECT_EQ(ggZOR(), z);
    EXPECT_EQ(z->nbDirTV(1), 3);
    EXPECT_DOUBLE_EQ(z->DirTV(0, 1)->Portee, 40);
    EXPECT_FALSE(zorEditerSupportCree() && zorEditerSupport().Charge());
}

TEST_F(Directions, RemovalShiftsDownWithoutSharing)
{
    ZORPtr z = appuiTrois();
    ZOREditerDirTV& f = ouvre(z);
    f.BtnDirSuiv->click();
    f.BtnSupprimer->click();
    EXPECT_EQ(z->nbDirTV(1), 2);
    EXPECT_EQ(z->DirTV(1, 1)->SupportAdjacent, "P4");
    EXPECT_EQ(ggDirCourante, 1);
    EXPECT_EQ(f.SupportAdjacent->text(), "P4");
    EXPECT_EQ(f.nbDirTV->text(), "2");
    EXPECT_EQ(colonne(f.ListeDirections, 4), QStringList({"P2", "P4"}));

    f.BtnAjouter->click();
    tape(f.SupportAdjacent, QStringLiteral("P5"));
    f.BtnDirPrec->click();
    EXPECT_EQ(z->DirTV(2, 1)->SupportAdjacent, "P5");
    EXPECT_EQ(z->DirTV(1, 1)->SupportAdjacent, "P4");
    EXPECT_NE(z->DirTV(2, 1), z->DirTV(1, 1));

    // Removing every direction leaves none shown and nothing stored.
    for (int i = 0; i < 3; ++i)
        f.BtnSupprimer->click();
    EXPECT_EQ(z->nbDirTV(1), 0);
    EXPECT_EQ(ggDirCourante, -1);
    f.BtnSupprimer->click();
    EXPECT_EQ(z->nbDirTV(1), 0);
}

TEST_F(Directions, SagAndTensionFollowEachOther)
{
    ZORPtr z = appui(QStringLiteral("P1"), QStringLiteral("B38"), QStringLiteral("NX"), 8);
    dir(z, 1, 0, 40, QStringLiteral("TEST 05"), 1, QStringLiteral("P2"))->Tension0 = 7;
    ZOREditerDirTV& f = ouvre(z);
    // 40 m at 0.5 kg/m with a sag of 1 m: 1600 x 0.5 x 9.81 / 80 = 98.1.
    EXPECT_EQ(f.Fleche->text(), "1");
    EXPECT_EQ(f.ParamTens->text(), "98");
    tape(f.ParamTens, QStringLiteral("196.2"));
    EXPECT_EQ(f.Fleche->text(), "0,5");
    tape(f.ParamTens, QStringLiteral("196,2"));
    EXPECT_EQ(f.Fleche->text(), "0,5");
    tape(f.Fleche, QStringLiteral("2"));
    EXPECT_EQ(f.ParamTens->text(), "49");
    // The default sag a new span gives, written with the machine's
    // separator, is read back: the tension follows it.
    tape(f.Portee, QStringLiteral("45"));
    const double defaut = ModMain::ValeurTexte(f.Fleche->text());
    EXPECT_TRUE(f.Fleche->text().contains(QLatin1Char(','))) << f.Fleche->text().toStdString();
    const double tension = ModMain::Arrondi((45.0 * 45 / 8) / (10 * defaut / (0.5 * 9.81)), 0);
    EXPECT_EQ(f.ParamTens->text(), Texte::CStr(tension));
    f.BtnValider->click();
    EXPECT_DOUBLE_EQ(z->DirTV(0, 1)->Tension0, tension);
    EXPECT_DOUBLE_EQ(z->DirTV(0, 1)->Portee, 45);
}

TEST_F(Directions, DefaultSagIsRegionalAndStoredAsANumber)
{
    ZORPtr z = appuiTrois();
    ZOREditerDirTV& f = ouvre(z);
    tape(f.Portee, QStringLiteral("40"));
    const double attendu = ModMain::Arrondi(lecture::FlecheInitiale(40, QStringLiteral("Cuivre")), 2);
    EXPECT_EQ(f.Fleche->text(), Texte::CStr(attendu));
    f.BtnDirSuiv->click();
    EXPECT_DOUBLE_EQ(z->DirTV(0, 1)->Fleche, attendu);
}

TEST_F(Directions, NothingIsCarriedOverFromTheDirectionShownBefore)
{
    ZORPtr z = appuiTrois();
    z->DirTV(0, 1)->Tension0 = 300;
    z->DirTV(1, 1)->Cable = QStringLiteral("TORSADE 2X16"); // not offered for an ordinary pole
    z->DirTV(2, 1)->Fleche = 0;
    ZOREditerDirTV& f = ouvre(z);
    // 40 m, 0.45 kg/m, sag 0.45 m: 1600 x 9.81 / 80 = 196.2.
    EXPECT_EQ(f.ParamTens->text(), "196");
    f.BtnDirSuiv->click();
    EXPECT_EQ(f.Conducteur->currentIndex(), -1);
    // The stored cable's own mass: 900 x 0.13 x 9.81 / (80 x 0.3) = 47.8.
    EXPECT_EQ(f.ParamTens->text(), "48");
    f.BtnDirSuiv->click();
    EXPECT_EQ(f.ParamTens->text(), "");
    f.BtnDirPrec->click();
    EXPECT_EQ(z->DirTV(1, 1)->Cable, "TORSADE 2X16");
    EXPECT_DOUBLE_EQ(z->DirTV(2, 1)->Tension0, 0);
    EXPECT_EQ(z->DirTV(2, 1)->Cable, "FO 48 ADSS");
}

TEST_F(Directions, ChangedSagIsSharedWithTheAdjacentPole)
{
    ZORPtr p1 = appuiTrois();
    ZORPtr p2 = appui(QStringLiteral("P2"), QStringLiteral("B38"), QStringLiteral("NX"), 8);
    const DirTVPtr& retour = dir(p2, 1, 200, 40, QStringLiteral("CU 56P 6/10"), 0.45, QStringLiteral("P1"));
    const DirTVPtr& autreNiveau = dir(p2, 2, 200, 40, QStringLiteral("CU 7P 6/10"), 0.3, QStringLiteral("P1"));
    const DirTVPtr& ailleurs = dir(p2, 1, 0, 40, QStringLiteral("CU 7P 6/10"), 0.3, QStringLiteral("P5"));
    const DirTVPtr& casse = dir(p2, 0, 0, 40, QStringLiteral("CU 7P 6/10"), 0.3, QStringLiteral("p1"));
    ZORPtr p2bis = appui(QStringLiteral("P2 "), QStringLiteral("B38"), QStringLiteral("NX"), 8);
    const DirTVPtr& blanc = dir(p2bis, 1, 0, 40, QStringLiteral("CU 7P 6/10"), 0.3, QStringLiteral("P1"));
    for (const ZORPtr& z : {p1, p2, p2bis})
        ggZORCol()->AddObj(z);

    ZOREditerDirTV& f = ouvre(p1);
    // The same sag stored again changes nothing there.
    retour->Fleche = 0.7;
    f.BtnDirSuiv->click();
    EXPECT_DOUBLE_EQ(retour->Fleche, 0.7);
    f.BtnDirPrec->click();
    tape(f.Fleche, QStringLiteral("0.6"));
    f.BtnDirSuiv->click();
    EXPECT_DOUBLE_EQ(p1->DirTV(0, 1)->Fleche, 0.6);
    EXPECT_DOUBLE_EQ(retour->Fleche, 0.6);
    EXPECT_DOUBLE_EQ(autreNiveau->Fleche, 0.6);
    EXPECT_DOUBLE_EQ(ailleurs->Fleche, 0.3);
    EXPECT_DOUBLE_EQ(casse->Fleche, 0.3);
    EXPECT_DOUBLE_EQ(blanc->Fleche, 0.3);
}

TEST_F(Directions, CheckReportsTheFirstFaultInOrder)
{
    struct Cas {
        int niveau, direction;
        QString cable;
        double portee, fleche;
        QString message;
    };
    const std::vector<Cas> cas{
        {0, 1, "", 0, 0, "Le nom du câble du réseau Haute, direction 2 n'est pas renseigné. Veuillez rectifier SVP."},
        {1, 0, "CU 7P 6/10", 0, 0,
         "La portée du réseau Standard, direction 1 n'est pas strictement supérieure à zéro. Veuillez rectifier SVP."},
        {3, 0, "CU 7P 6/10", 20, 0, "La flèche du réseau Armement ERDF, direction 1 n'est pas renseigné. Veuillez rectifier SVP."},
    };
    for (const Cas& c : cas) {
        ZORPtr z = appui(QStringLiteral("P1"), QStringLiteral("B38"), QStringLiteral("NX"), 8);
        for (int r = 0; r <= c.niveau; ++r)
            for (int j = 0; j <= (r == c.niveau ? c.direction : 1); ++j) {
                const bool faute = r == c.niveau && j == c.direction;
                dir(z, r, 0, faute ? c.portee : 30, faute ? c.cable : QStringLiteral("CU 7P 6/10"), faute ? c.fleche : 0.3,
                    QStringLiteral("X"));
            }
        ui().messages.clear();
        EXPECT_FALSE(lecture::ControleDirections(*z));
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0], c.message);
    }
    EXPECT_TRUE(lecture::ControleDirections(*appuiTrois()));
}

// What the annex could not read back is refused at Valider, the box named
// and shown: a sag typed beyond its span, a temperature no climate has, a span
// beyond 10 km, an angle beyond ten turns. A default sag is never refused,
// even above a span shorter than the sag table's first one.
TEST_F(Directions, ValiderRefuseCeQueLAnnexeNeRelirAitPas)
{
    struct Cas {
        QLineEdit* ZOREditerDirTV::*boite;
        const char* texte;
        const char* message;
    };
    const Cas cas[] = {
        {&ZOREditerDirTV::Fleche, "50",
         "La flèche du réseau Standard, direction 2 (case « Flèche ») doit être de 0 à 30 m (la portée) : 50 ne "
         "convient pas. Veuillez rectifier SVP."},
        {&ZOREditerDirTV::Temperature, "150",
         "La température de la flèche du réseau Standard, direction 2 (case « ° C ») doit être de -100 à 100 °C : 150 "
         "ne convient pas. Veuillez rectifier SVP."},
        {&ZOREditerDirTV::Portee, "12000",
         "La portée du réseau Standard, direction 2 (case « Longueur de la portée ») doit être de 0 à 10000 m : 12000 "
         "ne convient pas. Veuillez rectifier SVP."},
        {&ZOREditerDirTV::Angle, "4500",
         "L'angle du réseau Standard, direction 2 (case « Angle / direction réf. ») doit être de -4000 à 4000 grades : "
         "4500 ne convient pas. Veuillez rectifier SVP."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        ZORPtr z = appuiTrois();
        ZOREditerDirTV& f = ouvre(z);
        f.BtnDirSuiv->click();
        // A measured sag first, so that its temperature counts.
        tape(f.Fleche, QStringLiteral("0,4"));
        tape(f.*(c.boite), QString::fromUtf8(c.texte));
        // Another direction shown: Valider shows the one refused.
        f.BtnDirPrec->click();
        ui().messages.clear();
        f.BtnValider->click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0], QString::fromUtf8(c.message)) << ui().messages[0].toStdString();
        EXPECT_TRUE(f.Charge()) << "the window stays open";
        EXPECT_EQ(ggNappeCourante, 1);
        EXPECT_EQ(ggDirCourante, 1);
        EXPECT_EQ(f.focusWidget(), f.*(c.boite));
        f.BtnAnnuler->click();
    }

    // 0.3 m: the sag table's first row (0.35 m at 20 m) is its default sag.
    ZORPtr z = appui(QStringLiteral("P1"), QStringLiteral("B38"), QStringLiteral("NX"), 8);
    dir(z, 1, 0, 0.3, QStringLiteral("CU 56P 6/10"), 0, QStringLiteral("P2"));
    ZOREditerDirTV& f = ouvre(z);
    tape(f.Portee, QStringLiteral("0.3"));
    ASSERT_GT(ModMain::ValeurTexte(f.Fleche->text()), 0.3);
    ui().messages.clear();
    f.BtnValider->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().toStdString();
    EXPECT_FALSE(f.Charge());
    EXPECT_FALSE(z->DirTV(0, 1)->ReleveFleche);
}

TEST_F(Directions, ValidationChecksThenRegistersAdjacentPoles)
{
    ZORPtr z = appuiTrois();
    dir(z, 3, 300, 20, QString(), 0.2, QStringLiteral("P9"));
    ggNomsAppuis[0] = QStringLiteral("P1");
    ggNomsAppuis[1] = QStringLiteral("P3");
    ggEnveloppeOuverte = true;
    ZOREditerDirTV& f = ouvre(z);
    f.mValide = false;
    ggEtatEtude = 0;
    f.BtnValider->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].startsWith("Le nom du câble du réseau Armement ERDF, direction 1"));
    EXPECT_TRUE(f.Charge());
    EXPECT_TRUE(f.mValide);
    EXPECT_EQ(ggEtatEtude, 0) << "a refused Valider changes nothing";
    EXPECT_EQ(ggEtapeSaisie, 0);
    EXPECT_EQ(menu.calculs, 0);

    z->DirTV(0, 3)->Cable = QStringLiteral("CU 7P 6/10");
    z->DirTV(0, 3)->SupportAdjacent = QStringLiteral("P2");
    f.BtnValider->click();
    EXPECT_FALSE(f.Charge());
    EXPECT_EQ(ggEtapeSaisie, 1);
    EXPECT_EQ(menu.calculs, 1);
    EXPECT_EQ(QStringList(ggNomsAppuis.begin(), ggNomsAppuis.begin() + 5), QStringList({"P1", "P3", "P2", "P4", ""}));
}

TEST_F(Directions, EntryChainBetweenPoleAndDirectionEditors)
{
    // Pole validated at stage 0, directions cancelled: the pole editor comes
    // back; cancelled there, the chain ends.
    ggZOR() = appuiTrois();
    QStringList suite;
    ui().modales.push_back([&](QDialog& d) {
        suite << d.windowTitle();
        static_cast<ZOREditerSupport&>(d).BtnValider->click();
        return 1;
    });
    ui().modales.push_back([&](QDialog& d) {
        suite << d.windowTitle();
        static_cast<ZOREditerDirTV&>(d).BtnAnnuler->click();
        return 0;
    });
    ui().modales.push_back([&](QDialog& d) {
        suite << d.windowTitle();
        static_cast<ZOREditerSupport&>(d).BtnValider->click();
        return 1;
    });
    ui().modales.push_back([&](QDialog& d) {
        suite << d.windowTitle();
        EXPECT_TRUE(static_cast<ZOREditerDirTV&>(d).Charge());
        static_cast<ZOREditerDirTV&>(d).BtnValider->click();
        return 1;
    });
    zorEditerSupport().AfficherFeuille();
    EXPECT_EQ(suite, QStringList({"Données de l'appui", "Données des portées", "Données de l'appui",
                                  "Données des portées"}));
    EXPECT_EQ(ggEtapeSaisie, 1);
    EXPECT_FALSE(zorEditerSupport().Charge());
    EXPECT_FALSE(zorEditerDirTV().Charge());
    EXPECT_TRUE(ui().modales.empty());

    // At stage 1 a cancelled direction editor only closes.
    ouvre(ggZOR()).BtnAnnuler->click();
    EXPECT_FALSE(zorEditerSupport().Charge());
}

TEST_F(Directions, SketchScaleAndDirectionEnds)
{
    ZORPtr z = appui(QStringLiteral("P1"), QStringLiteral("B38"), QStringLiteral("NX"), 8);
    ZOREditerDirTV& f = ouvre(z);
    EXPECT_DOUBLE_EQ(f.ImageAngle->ScaleLeft(), -1.1 * 30);
    f.BtnAjouter->click();
    tape(f.Angle, QStringLiteral("100"));
    tape(f.Portee, QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(f.ImageAngle->ScaleLeft(), -1.1 * 50);
    // The edited direction is red and solid, straight up.
    const QImage& im = f.ImageAngle->Image();
    const QPointF haut = f.ImageAngle->VersPixels(0, -45);
    EXPECT_EQ(Canevas::CodeCouleur(im.pixelColor(haut.toPoint())), 0xFF);
    const QPointF bas = f.ImageAngle->VersPixels(0, 45);
    EXPECT_NE(Canevas::CodeCouleur(im.pixelColor(bas.toPoint())), 0xFF);
    // A stored span longer than the one typed keeps the scale.
    f.BtnAjouter->click();
    tape(f.Portee, QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(f.ImageAngle->ScaleLeft(), -1.1 * 50);
    bool etiquette = false;
    for (const auto& t : f.ImageAngle->TextesImprimes())
        etiquette = etiquette || t.texte == "X (G.I.)";
    EXPECT_TRUE(etiquette);
}

TEST_F(Directions, KeysOfAngleAndSpanAndThePoleEdited)
{
    ZORPtr z = appuiTrois();
    ZOREditerDirTV& f = ouvre(z);
    f.Angle->clear();
    QTest::keyClicks(f.Angle, QStringLiteral("1a2,5-"));
    EXPECT_EQ(f.Angle->text(), "12,5-");
    EXPECT_EQ(ui().bips, 1);
    QTest::keyClick(f.Angle, Qt::Key_Backspace);
    // Another pole made current meanwhile: the window stores into its own.
    const ZORPtr autre = appuiTrois();
    ggZOR() = autre;
    tape(f.SupportAdjacent, QStringLiteral("P7"));
    f.BtnDirSuiv->click();
    EXPECT_EQ(z->DirTV(0, 1)->SupportAdjacent, "P7");
    EXPECT_EQ(autre->DirTV(0, 1)->SupportAdjacent, "P2");
    // Unloading by the main window when it closes the study.
    edition::DechargeDirections();
    EXPECT_FALSE(f.Charge());
    EXPECT_EQ(ggZOR(), autre);
}

// A French keyboard types a comma for the decimal point, on its numeric
// keypad too: in the span, angle, sag and temperature boxes it is the decimal
// separator whatever the machine's language, as the point is; the numbers the
// window writes carry the machine's separator with a leading zero, and read
// back.
TEST_F(Directions, UneVirguleTapeeEstLeSeparateurDecimal)
{
    const QLocale avant;
    for (const QLocale& langue : {QLocale::c(), QLocale(QLocale::French, QLocale::France), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(langue.name().toStdString());
        QLocale::setDefault(langue);
        const QString sep = Texte::SeparateurDecimal();
        ZORPtr z = appuiTrois();
        ZOREditerDirTV& f = ouvre(z);
        EXPECT_EQ(f.Fleche->text(), "0" + sep + "45");
        ui().bips = 0;
        f.Portee->clear();
        QTest::keyClicks(f.Portee, QStringLiteral("45,5"));
        EXPECT_EQ(f.Portee->text(), "45,5");
        // The default sag of 45.5 m, not of 455 m.
        const double defaut = ModMain::Arrondi(lecture::FlecheInitiale(45.5, QStringLiteral("Cuivre")), 2);
        EXPECT_EQ(f.Fleche->text(), Texte::CStr(defaut));
        EXPECT_DOUBLE_EQ(ModMain::ValeurTexte(f.Fleche->text()), defaut);
        f.Angle->clear();
        QTest::keyClicks(f.Angle, QStringLiteral("12"));
        QTest::keyClick(f.Angle, Qt::Key_Comma, Qt::KeypadModifier);
        QTest::keyClicks(f.Angle, QStringLiteral("25"));
        EXPECT_EQ(f.Angle->text(), "12,25");
        f.Temperature->clear();
        QTest::keyClicks(f.Temperature, QStringLiteral("12,5"));
        EXPECT_EQ(ui().bips, 0);
        f.BtnDirSuiv->click();
        EXPECT_DOUBLE_EQ(z->DirTV(0, 1)->Portee, 45.5);
        EXPECT_DOUBLE_EQ(z->DirTV(0, 1)->Angle, 12.25);
        EXPECT_DOUBLE_EQ(z->DirTV(0, 1)->Fleche, defaut);
        EXPECT_DOUBLE_EQ(z->DirTV(0, 1)->teta0, 12.5);
        // The point reads as well.
        tape(f.Portee, QStringLiteral("30.5"));
        tape(f.Temperature, QStringLiteral("-7.5"));
        f.BtnDirPrec->click();
        EXPECT_DOUBLE_EQ(z->DirTV(1, 1)->Portee, 30.5);
        EXPECT_DOUBLE_EQ(z->DirTV(1, 1)->teta0, -7.5);
        edition::DechargeDirections();
    }
    QLocale::setDefault(avant);
}

// What the editor shows rounded is stored back only when the user changes it;
// a sag typed is the user's and stays when the sag table changes; "Annuler"
// takes back the sags given to the adjacent pole and to this one.
TEST_F(Directions, ValeursInchangeesGardeesEtAnnulerRendLesFlechesPartagees)
{
    ZORPtr p1 = appuiTrois();
    ZORPtr p2 = appui(QStringLiteral("P2"), QStringLiteral("B38"), QStringLiteral("NX"), 8);
    const DirTVPtr& retour = dir(p2, 1, 200, 40, QStringLiteral("CU 56P 6/10"), 1.45, QStringLiteral("P1"));
    retour->ReleveFleche = true;
    for (const ZORPtr& z : {p1, p2})
        ggZORCol()->AddObj(z);
    // As the program's roundings leave them: 0.9500000000000001 shown 0,95,
    // a span of 40.04 shown 40, an angle of 12.345 shown 12.35.
    const DirTVPtr aller = p1->DirTV(0, 1);
    aller->Fleche = ModMain::Arrondi(0.95, 2);
    aller->Portee = 40.04;
    aller->Angle = 12.345;
    const double fleche = aller->Fleche;

    // Shown, left, shown again, "Valider": nothing moves, nothing is shared.
    ZOREditerDirTV& f = ouvre(p1);
    EXPECT_EQ(f.Fleche->text(), "0,95");
    f.BtnDirSuiv->click();
    f.BtnDirPrec->click();
    f.BtnValider->click();
    EXPECT_EQ(aller->Fleche, fleche);
    EXPECT_EQ(aller->Portee, 40.04);
    EXPECT_EQ(aller->Angle, 12.345);
    EXPECT_FALSE(aller->ReleveFleche);
    EXPECT_EQ(retour->Fleche, 1.45);

    // A sag typed and shared, then "Annuler": the adjacent pole has its sag back.
    ZOREditerDirTV& g = ouvre(p1);
    tape(g.Fleche, QStringLiteral("0,8"));
    g.BtnDirSuiv->click();
    EXPECT_DOUBLE_EQ(retour->Fleche, 0.8);
    g.BtnAnnuler->click();
    EXPECT_EQ(retour->Fleche, 1.45);
    EXPECT_TRUE(retour->ReleveFleche);
    EXPECT_EQ(aller->Fleche, fleche) << "stored when leaving the direction, taken back";
    EXPECT_FALSE(aller->ReleveFleche);

    // A sag typed equal to the default of its span does not follow the table.
    const DirTVPtr autre = p1->DirTV(1, 1);
    autre->Fleche = ModMain::Arrondi(lecture::FlecheInitiale(autre->Portee, QStringLiteral("Cuivre")), 2);
    autre->ReleveFleche = false;
    const double typee = autre->Fleche;
    ZOREditerDirTV& h = ouvre(p1);
    h.BtnDirSuiv->click();
    tape(h.Fleche, QString::number(typee, 'f', 2));
    h.BtnValider->click();
    EXPECT_TRUE(autre->ReleveFleche);
    const lecture::TablesFleches avant = lecture::TablesFleches::enMemoire();
    for (double& s : ggFleches)
        s += 0.2;
    lecture::SuitTablesFleches(avant);
    ggFleches = avant.fleches;
    EXPECT_DOUBLE_EQ(autre->Fleche, typee);
}

// The editor is one step: a box that holds no whole number is refused naming
// itself and stores nothing; a refused "Valider" keeps nothing of what it
// refused, the boxes showing what the user typed; what the boxes show is what
// "Valider" stores; "Annuler" leaves the pole, its adjacent poles and the
// study's mark as the window found them; "Valider" with nothing changed does
// not mark the study changed.
TEST_F(Directions, UneSeuleEtapeValiderStockeCeQueMontrentLesCasesAnnulerRendTout)
{
    ZORPtr p1, p2;
    const DirTVPtr retour = etudeAvecRetour(p1, p2, 40);
    const DirTVPtr aller = p1->DirTV(0, 1);
    const auto etat = [&] {
        QStringList l;
        for (const ZORPtr& z : {p1, p2})
            PourChaqueDirection(*z, [&](int r, int j, const DirTVPtr& d) {
                l << QStringLiteral("%1/%2/%3 %4 %5 %6 %7 %8 %9")
                         .arg(z->Support->Nom)
                         .arg(r)
                         .arg(j)
                         .arg(d->Angle)
                         .arg(d->Portee)
                         .arg(d->Fleche)
                         .arg(d->ReleveFleche)
                         .arg(d->teta0)
                         .arg(d->Cable);
            });
        return l.join('\n');
    };
    const QString initial = etat();

    // Untouched, shown, left and shown again: "Valider" changes nothing, marks nothing.
    ggEtatEtude = 0;
    ZOREditerDirTV& f = ouvre(p1);
    f.BtnDirSuiv->click();
    QTest::mouseClick(f.lblNumHAccro[2], Qt::LeftButton);
    QTest::mouseClick(f.lblNumHAccro[1], Qt::LeftButton);
    f.BtnValider->click();
    EXPECT_FALSE(f.Charge());
    EXPECT_EQ(etat(), initial);
    EXPECT_EQ(ggEtatEtude, 0);

    // Texts that are no whole number: refused naming the box, nothing stored,
    // the window kept on the direction (no move, no Valider).
    struct Refus {
        QLineEdit* ZOREditerDirTV::*boite;
        const char* texte;
        const char* nom;
    };
    for (const Refus& r : {Refus{&ZOREditerDirTV::Portee, "1\u00a0234,5", "Longueur de la portée"},
                           Refus{&ZOREditerDirTV::Angle, "7,5,5", "Angle / direction réf."},
                           Refus{&ZOREditerDirTV::Fleche, "0,5 m", "Flèche"},
                           Refus{&ZOREditerDirTV::Temperature, "abc", "° C"}}) {
        SCOPED_TRACE(r.texte);
        ZOREditerDirTV& g = ouvre(p1);
        tape(g.*(r.boite), QString::fromUtf8(r.texte));
        for (QPushButton* b : {g.BtnDirSuiv, g.BtnAjouter, g.BtnValider}) {
            ui().messages.clear();
            b->click();
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0], QStringLiteral("La case « %1 » doit contenir un nombre : « %2 » n'en est pas un. "
                                                       "Veuillez rectifier SVP.")
                                            .arg(QString::fromUtf8(r.nom), QString::fromUtf8(r.texte)));
            EXPECT_EQ(ggDirCourante, 0);
            EXPECT_EQ(p1->nbDirTV(1), 3);
            EXPECT_TRUE(g.Charge());
        }
        EXPECT_EQ(g.NumDir->currentIndex(), 0);
        g.BtnAnnuler->click();
        EXPECT_EQ(etat(), initial);
        EXPECT_EQ(ggEtatEtude, 0);
    }

    // Span 45 and angle 4000,01 refused; 40 and 50,5 typed back: stored as shown.
    ZOREditerDirTV& g = ouvre(p1);
    tape(g.Portee, QStringLiteral("45"));
    tape(g.Angle, QStringLiteral("4000,01"));
    ui().messages.clear();
    g.BtnValider->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(g.Charge());
    EXPECT_EQ(etat(), initial) << "nothing of a refused Valider is kept";
    EXPECT_EQ(ggEtatEtude, 0);
    EXPECT_EQ(g.Portee->text(), "45");
    tape(g.Portee, QStringLiteral("40"));
    tape(g.Angle, QStringLiteral("50,5"));
    g.BtnValider->click();
    EXPECT_FALSE(g.Charge());
    EXPECT_DOUBLE_EQ(aller->Portee, 40);
    EXPECT_DOUBLE_EQ(aller->Angle, 50.5);
    EXPECT_EQ(ggEtatEtude, 1);
    // The study as it was, for the next case (the span typed gave its
    // default sag, shared with the span back).
    const auto remet = [&] {
        aller->Angle = 0;
        aller->Fleche = retour->Fleche = 0.45;
        aller->ReleveFleche = retour->ReleveFleche = false;
        ggEtatEtude = 0;
        ASSERT_EQ(etat(), initial);
    };
    remet();

    // A sag 0 refused, then 0,5 typed: accepted.
    ZOREditerDirTV& h = ouvre(p1);
    tape(h.Fleche, QStringLiteral("0"));
    h.BtnValider->click();
    EXPECT_TRUE(h.Charge());
    EXPECT_DOUBLE_EQ(aller->Fleche, 0.45);
    tape(h.Fleche, QStringLiteral("0,5"));
    h.BtnValider->click();
    EXPECT_FALSE(h.Charge());
    EXPECT_DOUBLE_EQ(aller->Fleche, 0.5);
    EXPECT_DOUBLE_EQ(retour->Fleche, 0.5);
    remet();

    // A span typed, ">" to the next direction, a sag typed, another level,
    // a direction added, a refused Valider, then "Annuler": the study, its
    // adjacent pole and its mark as they were.
    ZOREditerDirTV& k = ouvre(p1);
    tape(k.Portee, QStringLiteral("41"));
    tape(k.Fleche, QStringLiteral("0,7"));
    k.BtnDirSuiv->click();
    EXPECT_DOUBLE_EQ(retour->Fleche, 0.7);
    QTest::mouseClick(k.lblNumHAccro[2], Qt::LeftButton);
    QTest::mouseClick(k.lblNumHAccro[1], Qt::LeftButton);
    k.BtnAjouter->click();
    tape(k.Angle, QStringLiteral("5000"));
    k.BtnValider->click();
    EXPECT_TRUE(k.Charge());
    k.BtnAnnuler->click();
    EXPECT_EQ(etat(), initial);
    EXPECT_EQ(p1->nbDirTV(1), 3);
    EXPECT_EQ(p1->DirTV(0, 1), aller);
    EXPECT_EQ(ggEtatEtude, 0);
    // The close box as well.
    ZOREditerDirTV& m = ouvre(p1);
    tape(m.Portee, QStringLiteral("41"));
    m.BtnDirSuiv->click();
    m.close();
    EXPECT_EQ(etat(), initial);
}

// "Valider" checks what the sag it shares does to the adjacent pole's span
// back: refused naming that pole, nothing stored on either pole.
TEST_F(Directions, ValiderControleLaPorteeRetourDeLAppuiAdjacent)
{
    ZORPtr p1, p2;
    const DirTVPtr retour = etudeAvecRetour(p1, p2, 1);
    const DirTVPtr aller = p1->DirTV(0, 1);
    ggEtatEtude = 0;
    ZOREditerDirTV& f = ouvre(p1);
    tape(f.Portee, QStringLiteral("2000"));
    tape(f.Fleche, QStringLiteral("1234,5"));
    f.BtnDirSuiv->click();
    ui().messages.clear();
    f.BtnValider->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], QStringLiteral("La flèche partagée avec l'appui P2 (réseau Standard, direction 1, case « Flèche ») "
                                               "doit être de 0 à 1 m (la portée) : 1234,5 ne convient pas. Veuillez rectifier SVP."));
    EXPECT_TRUE(f.Charge());
    EXPECT_EQ(ggDirCourante, 0) << "the direction whose sag is shared is shown";
    EXPECT_EQ(f.focusWidget(), f.Fleche);
    EXPECT_EQ(ggEtatEtude, 0);
    // "Annuler": both ends of the span as they were.
    f.BtnAnnuler->click();
    EXPECT_DOUBLE_EQ(aller->Portee, 40);
    EXPECT_DOUBLE_EQ(aller->Fleche, 0.45);
    EXPECT_DOUBLE_EQ(retour->Fleche, 0.45);
    EXPECT_FALSE(retour->ReleveFleche);
    EXPECT_EQ(ggEtatEtude, 0);

    // Typed on the direction shown, refused at once; a sag the span back
    // admits, validated on both ends.
    ZOREditerDirTV& g = ouvre(p1);
    tape(g.Fleche, QStringLiteral("2,5"));
    g.BtnValider->click();
    EXPECT_TRUE(g.Charge());
    EXPECT_DOUBLE_EQ(aller->Fleche, 0.45);
    EXPECT_DOUBLE_EQ(retour->Fleche, 0.45);
    tape(g.Fleche, QStringLiteral("0,5"));
    g.BtnValider->click();
    EXPECT_FALSE(g.Charge());
    EXPECT_DOUBLE_EQ(aller->Fleche, 0.5);
    EXPECT_DOUBLE_EQ(retour->Fleche, 0.5);
    EXPECT_EQ(ggEtatEtude, 1);
}

// The temperature of a measured sag at 0 °C or below is shown as it is, and
// 15 typed there is stored.
TEST_F(Directions, TemperatureDUneFlecheReleveeSousZero)
{
    ZORPtr z = appuiTrois();
    for (double t : {0.0, -5.0}) {
        SCOPED_TRACE(t);
        const DirTVPtr d = z->DirTV(0, 1);
        d->ReleveFleche = true;
        d->teta0 = t;
        ZOREditerDirTV& f = ouvre(z);
        EXPECT_EQ(f.Temperature->text(), Texte::CStr(t));
        tape(f.Temperature, QStringLiteral("15"));
        f.BtnValider->click();
        EXPECT_FALSE(f.Charge());
        EXPECT_DOUBLE_EQ(d->teta0, 15);
    }
}

TEST_F(Directions, NomAdjacentTemperatureTapeeEtLongueursArrondies)
{
    ZORPtr p1, p2;
    etudeAvecRetour(p1, p2, 40);
    const DirTVPtr d = p1->DirTV(0, 1);
    d->Portee = 32.1234567890123;
    ZOREditerDirTV& f = ouvre(p1);
    // The grid shows a span as its box does.
    EXPECT_EQ(colonne(f.ListeDirections, 2)[0], Texte::CStr(32.1));

    // A pole of the study typed in another case or with blanks is that pole,
    // spelled as the study spells it.
    tape(f.SupportAdjacent, QStringLiteral(" p2 "));
    // A temperature typed beside a default sag makes it a sag measured at
    // that temperature.
    tape(f.Temperature, QStringLiteral("5"));
    f.BtnValider->click();
    EXPECT_FALSE(f.Charge());
    EXPECT_EQ(d->SupportAdjacent, "P2");
    EXPECT_EQ(d->teta0, 5);
    EXPECT_TRUE(d->ReleveFleche);
    EXPECT_EQ(d->Portee, 32.1234567890123);
    ZOREditerDirTV& g = ouvre(p1);
    EXPECT_EQ(g.Temperature->text(), "5");

    // A name of no pole of the study is kept as typed.
    tape(g.SupportAdjacent, QStringLiteral("P9"));
    g.BtnValider->click();
    EXPECT_EQ(d->SupportAdjacent, "P9");
}
