// The study as read from well-formed workbooks: header, poles, directions,
// sags, replacement, orientation, plan table, calibration, sheet choice and
// the current pole.
#include "AideLecteur.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "refdb/Journal.h"
#include "calc/Crochets.h"
#include "results/ZORSupportEnveloppe.h"
#include "workbook/LecteurEtude.h"
#include <QFile>
#include <cmath>

namespace {

const clsDirTV& dir(const ZORPtr& z, int d, int niveau) { return *z->DirTV(d, niveau); }

}

TEST_F(TestLecteur, EtudeComplete)
{
    const QByteArray avant = octetsFichier(fixtureEtude("normal"));
    ggFichierListeAppuis = QStringLiteral("précédent.xlsx");
    lit("normal");

    EXPECT_EQ(ui().messages, std::vector<QString>{});
    EXPECT_EQ(octetsFichier(fixtureEtude("normal")), avant);
    EXPECT_EQ(ggFichierListeAppuis, fixtureEtude("normal"));
    const clsZORCol& etude = *ggZORCol();
    ASSERT_EQ(etude.Count(), 3);

    // Network options: Yes/No codes of untrimmed texts.
    EXPECT_EQ(etude.FTTxMutualise, 1);
    EXPECT_EQ(etude.FTTxBranchement, 2);
    EXPECT_EQ(etude.FTTxAmont, 1);
    EXPECT_EQ(etude.Cuivre, 2);

    // General data and hypotheses, copied into every pole.
    for (const ZORPtr& z : etude) {
        EXPECT_EQ(z->RefCommande, " CMD-42 ");
        EXPECT_EQ(z->DateCommande, "15/03/2024");
        EXPECT_EQ(z->Operateur, "Opérateur Télécom");
        EXPECT_EQ(z->SousTraitant, " Sous-traitant ");
        EXPECT_EQ(z->Commune, "Saint-Étienne");
        EXPECT_EQ(z->Centre, " CTR1 ");
        EXPECT_EQ(z->Insee, "42218");
        EXPECT_EQ(z->Hypotheses(0)->Nom, "A1");
        EXPECT_EQ(z->Hypotheses(1)->Nom, "B1");
        EXPECT_EQ(z->Hypotheses(2)->Nom, "DP1");
        EXPECT_EQ(z->Hypotheses(3)->Nom, "G1");
        EXPECT_EQ(z->NbHypo, 4);
    }

    // P1: a wood pole with every column filled.
    const ZORPtr p1 = etude.Item(0);
    const clsSupport& s1 = *p1->Support;
    EXPECT_EQ(s1.Nom, "P1");
    EXPECT_EQ(s1.RefMirald, "NX8-0");
    EXPECT_EQ(s1.Classe, "NX");
    EXPECT_DOUBLE_EQ(s1.Hauteur, 8);
    EXPECT_DOUBLE_EQ(s1.HSol, 0.9 * 8 - 0.7);
    EXPECT_EQ(s1.Adresse, " 1 place de l'Église ");
    EXPECT_EQ(s1.posx, "45,123");   // a text, as it is
    EXPECT_EQ(s1.posy, "12.5");     // a number, with a point on every machine
    EXPECT_EQ(s1.o_Visuel, 1);
    EXPECT_EQ(s1.Declassement, "");
    EXPECT_EQ(s1.o_ControleVerticalite, 2);   // "Oui " is not "OUI"
    EXPECT_EQ(s1.o_ControleFlambement, 2);
    EXPECT_EQ(s1.o_VoisinageERDF, 1);
    EXPECT_EQ(s1.o_PointeCarree, 1);
    EXPECT_EQ(s1.o_Secousses, 2);
    EXPECT_EQ(s1.o_Percussion, 2);
    EXPECT_EQ(s1.o_EtiquetteJaune, 1);
    EXPECT_EQ(s1.optUtilisable, 2);
    EXPECT_EQ(s1.Milieu, " BMP ");
    EXPECT_EQ(s1.VoisinageElec, "Non");
    EXPECT_EQ(s1.Strategique, "TRM");
    EXPECT_EQ(s1.Vehicule, "Non");
    EXPECT_EQ(s1.ForfaitBranchementsTV, 1);
    EXPECT_EQ(s1.ForfaitBranchementsFO, 0);
    EXPECT_EQ(s1.optPoseRehausse, 1);
    EXPECT_EQ(s1.TypeBoitier, "PB");
    EXPECT_EQ(s1.NbBoitiers, "2");
    EXPECT_EQ(s1.optTransitionAS, "Existante");
    EXPECT_DOUBLE_EQ(s1.TransitionDistance, 12.5);
    EXPECT_EQ(s1.optLovage, 1);
    EXPECT_EQ(s1.Commentaire, "Texte libre ");
    EXPECT_EQ(s1.CommentaireHauteur, "Demande hauteur supérieure cause: trop bas");
    EXPECT_EQ(s1.CauseDemandeHauteur, " trop bas");
    EXPECT_EQ(s1.DemandeHauteur, 1);
    EXPECT_DOUBLE_EQ(s1.Omega, 0);
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(p1->HAccro(k), 0.9 * 8 - 0.7 + 0.1 - 0.2 * k) << k;

    // Its directions: one per level 0 to 2, measured and default sags.
    EXPECT_EQ(p1->nbDirTV(0), 1);
    EXPECT_EQ(p1->nbDirTV(1), 1);
    EXPECT_EQ(p1->nbDirTV(2), 1);
    EXPECT_EQ(p1->nbDirTV(3), 0);
    const clsDirTV& mesuree = dir(p1, 0, 1);
    EXPECT_EQ(mesuree.Cable, "FO 12");
    EXPECT_TRUE(mesuree.EstDirectionAjoutee);
    EXPECT_DOUBLE_EQ(mesuree.Portee, 30.5);
    EXPECT_DOUBLE_EQ(mesuree.Angle, 100);
    EXPECT_TRUE(mesuree.ReleveFleche);
    EXPECT_DOUBLE_EQ(mesuree.Fleche, 0.8);
    EXPECT_DOUBLE_EQ(mesuree.teta0, 20);
    EXPECT_EQ(mesuree.SupportAdjacent, "P2");
    const clsDirTV& haute = dir(p1, 0, 0);
    EXPECT_EQ(haute.Cable, "CU 7/10");
    EXPECT_FALSE(haute.EstDirectionAjoutee);
    EXPECT_FALSE(haute.ReleveFleche);
    EXPECT_NEAR(haute.Fleche, 0.125, 0.0051);   // default sag of 12.5 m, rounded by the calculation
    EXPECT_DOUBLE_EQ(haute.teta0, 15);
    EXPECT_DOUBLE_EQ(haute.Angle, 250.5);
    const clsDirTV& basse = dir(p1, 0, 2);
    EXPECT_EQ(basse.Cable, "COAX 11");
    EXPECT_DOUBLE_EQ(basse.Portee, 0);   // empty
    EXPECT_DOUBLE_EQ(basse.Angle, -50);
    EXPECT_FALSE(basse.ReleveFleche);
    EXPECT_EQ(basse.SupportAdjacent, "");
    ASSERT_TRUE(p1->SupportRemplacement);
    EXPECT_EQ(p1->SupportRemplacement->RefMirald, "NX10-1");
    EXPECT_DOUBLE_EQ(p1->SupportRemplacement->Hauteur, 10);
    EXPECT_EQ(p1->SupportRemplacement->TypeBoitier, "PB");
    EXPECT_EQ(p1->SupportRemplacement->NbBoitiers, "2");
    EXPECT_EQ(p1->SupportRemplacement->optLovage, 1);
    EXPECT_EQ(p1->OptionRemplacement, 0);

    // P2: a metal pole, field tests of wood only set to 1, yellow label
    // failed, turned by the span from P1, the last replacement kept.
    const ZORPtr p2 = etude.Item(1);
    const clsSupport& s2 = *p2->Support;
    EXPECT_EQ(s2.Nature, "FM");
    EXPECT_EQ(s2.o_Visuel, 2);
    EXPECT_EQ(s2.Declassement, "CAS : Cassé");
    EXPECT_EQ(s2.o_ControleFlambement, 1);
    EXPECT_EQ(s2.o_Percussion, 1);
    EXPECT_EQ(s2.o_EtiquetteJaune, 2);
    EXPECT_EQ(s2.optUtilisable, 2);
    EXPECT_EQ(s2.VoisinageElec, "BGC");
    EXPECT_EQ(s2.Strategique, "Non");
    EXPECT_EQ(s2.Vehicule, "INV");
    EXPECT_EQ(s2.ForfaitBranchementsFO, 1);
    EXPECT_EQ(s2.CommentaireHauteur, "");
    EXPECT_DOUBLE_EQ(s2.Omega, 250);
    EXPECT_EQ(p2->nbDirTV(1), 3);
    EXPECT_TRUE(dir(p2, 0, 1).ReleveFleche);
    EXPECT_DOUBLE_EQ(dir(p2, 0, 1).Fleche, 0.35);
    EXPECT_DOUBLE_EQ(dir(p2, 0, 1).teta0, 12.5);   // the number 12.5, however the machine shows it
    ASSERT_TRUE(p2->SupportRemplacement);
    EXPECT_EQ(p2->SupportRemplacement->RefMirald, "R112-3");
    EXPECT_EQ(p2->OptionRemplacement, 0);

    // P3: no direction, held by its copper flag.
    const ZORPtr p3 = etude.Item(2);
    EXPECT_EQ(p3->Support->Nom, "P3");
    EXPECT_EQ(p3->Support->ForfaitBranchementsTV, 1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(p3->nbDirTV(k), 0);
    EXPECT_DOUBLE_EQ(p3->Support->Omega, 0);

    // Calculated, the first pole current, the plan table in reading order.
    for (const ZORPtr& z : etude)
        EXPECT_GT(z->Support->EffortMaxi, 0) << z->Support->Nom.toStdString();
    EXPECT_EQ(ggZOR(), p1);
    EXPECT_FALSE(ggAvecRemplacement);
    const std::vector<QString> plan(ggNomsAppuis.begin(), ggNomsAppuis.begin() + 5);
    EXPECT_EQ(plan, (std::vector<QString>{"P1", "P9", "P2", "P3", ""}));
    EXPECT_EQ(ggNbNomsAppuis, 4);
    // No calibration sheet: no raster, the points stay unset.
    EXPECT_EQ(ggFichierRaster, "");
    EXPECT_EQ(ggCalageAppui, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(ggCalageX[0], 999999);
    EXPECT_EQ(ggCalageY[2], 999999);

    EXPECT_EQ(ui().evenements > 0, true);
    ASSERT_FALSE(ui().pointeurs.empty());
    EXPECT_EQ(ui().pointeurs.front(), ihm::Pointeur::Sablier);
    EXPECT_EQ(ui().pointeurs.back(), ihm::Pointeur::Fleche);

    const QStringList attendu = {
        "import liste appuis, ouvre " + fixtureEtude("normal"),
        "import liste appuis, ifeuille=1",
        "import liste appuis, généralités OK",
        "import liste appuis, support n°P1",
        "import liste appuis, Câble FO 12",
        "import liste appuis, retrouve portées",
        "import liste appuis, Câble CU 7/10",
        "import liste appuis, retrouve portées",
        "import liste appuis, Câble COAX 11",
        "import liste appuis, retrouve portées",
        "import liste appuis, support n°P2",
        "import liste appuis, Câble CU 14/10",
        "import liste appuis, retrouve portées",
        "import liste appuis, Câble FO 72",
        "import liste appuis, retrouve portées",
        "import liste appuis, Câble FO 72",
        "import liste appuis, retrouve portées",
        "import liste appuis, support n°P3",
        "import liste appuis, stop 4",
        "import liste appuis, calculs OK",
    };
    EXPECT_EQ(journal(), attendu);
}

TEST_F(TestLecteur, OrientationParLaPorteeVenantDUnAppuiPrecedent)
{
    lit("orientation");
    ASSERT_EQ(ggZORCol()->Count(), 4);
    EXPECT_DOUBLE_EQ(ggZORCol()->Item(0)->Support->Omega, 0);
    EXPECT_DOUBLE_EQ(ggZORCol()->Item(1)->Support->Omega, 250);
    EXPECT_DOUBLE_EQ(ggZORCol()->Item(2)->Support->Omega, 130);   // "350,5" re-read as 350
    EXPECT_DOUBLE_EQ(ggZORCol()->Item(3)->Support->Omega, -150);  // negative kept
    EXPECT_DOUBLE_EQ(ggZORCol()->Item(2)->DirTV(0, 1)->Angle, 350.5);

    // The pole's own direction back to the neighbour gives the orientation,
    // on whichever of its rows it stands; without one, the pole row's.
    lit("orientation_retour");
    ASSERT_EQ(ggZORCol()->Count(), 4);
    const double attendus[] = {0, 250, 130, -150};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(ggZORCol()->Item(i)->Support->Omega, attendus[i]) << i;
}

TEST(Orientation, ArrondiAuPairPuisResteSigne)
{
    struct Cas {
        double omega, angleVoisin, angleLigne, attendu;
    };
    const Cas cas[] = {
        {0, 100, 50, 250},   {0, 100, 350, -50},  {0, 100.5, 50, 250},  {0, 101.5, 50, 252},
        {0, -50.5, 300, -150}, {0, -51.5, 300, -152}, {0, 300, 70, 430 - 400}, {-300, 0, 300, -400 + 400}, {150, 250, 0, 200},
    };
    for (const Cas& c : cas) {
        const double o = lecteur::OrientationDepuisVoisin(c.omega, c.angleVoisin, c.angleLigne);
        EXPECT_DOUBLE_EQ(o, c.attendu) << c.omega << " " << c.angleVoisin << " " << c.angleLigne;
        EXPECT_FALSE(std::signbit(o) && o == 0);
    }
}

TEST_F(TestLecteur, UnAppuiResteCourantTroisAppuisDonnentLePremier)
{
    lit("un_appui");
    ASSERT_EQ(ggZORCol()->Count(), 1);
    EXPECT_EQ(ggZOR(), ggZORCol()->Item(0));
    lit("trois_appuis");
    ASSERT_EQ(ggZORCol()->Count(), 3);
    EXPECT_EQ(ggZOR(), ggZORCol()->Item(0));
    EXPECT_EQ(ggZOR()->Support->Nom, "P1");
}

// A cell is read by what it holds, not by how the machine shows it: the same
// study under an English, a French and a German language (the last two write
// 12,5 for 12.5). Numbers held as numbers, whatever their format shows (a
// span of 45 in a cell of a date format shows 14/02/1900), numbers written as
// texts with a comma or a point, the orientation from an angle's value, the
// coordinates with a point, a workbook of the 1904 date system.
TEST_F(TestLecteur, CellulesLuesParCeQuEllesContiennentQuelleQueSoitLaLangue)
{
    const QLocale avant;
    for (const QLocale& langue : {QLocale::c(), QLocale(QLocale::French, QLocale::France), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(langue.name().toStdString());
        QLocale::setDefault(langue);

        lit("nombres");
        ASSERT_EQ(ggZORCol()->Count(), 1);
        ZORPtr z = ggZORCol()->Item(0);
        const clsDirTV& d = *z->DirTV(0, 1);
        EXPECT_DOUBLE_EQ(d.Portee, 30.5);
        EXPECT_DOUBLE_EQ(d.Angle, 12.25);
        EXPECT_TRUE(d.ReleveFleche);
        EXPECT_DOUBLE_EQ(d.Fleche, 0.6);
        EXPECT_DOUBLE_EQ(d.teta0, 12.5);
        EXPECT_DOUBLE_EQ(z->Support->TransitionDistance, 3.5);
        EXPECT_EQ(z->Support->NbBoitiers, "2");
        EXPECT_EQ(z->Support->posx, "47.3912");
        EXPECT_EQ(z->Support->posy, "-1.5573");

        lit("formats_nombres");
        EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().toStdString();
        ASSERT_EQ(ggZORCol()->Count(), 2);
        for (int p = 0; p < 2; ++p) {
            SCOPED_TRACE(p);
            z = ggZORCol()->Item(p);
            const clsDirTV& f = *z->DirTV(0, 1);
            EXPECT_DOUBLE_EQ(f.Portee, 45);
            EXPECT_DOUBLE_EQ(f.Angle, p == 0 ? 140 : 140.6);
            EXPECT_TRUE(f.ReleveFleche);
            EXPECT_DOUBLE_EQ(f.Fleche, 0.35);
            EXPECT_DOUBLE_EQ(f.teta0, 12.5);
        }
        EXPECT_DOUBLE_EQ(ggZORCol()->Item(0)->Support->TransitionDistance, 2.5);
        // 0 + 200 + 140 - 140.6 = 199.4.
        EXPECT_DOUBLE_EQ(ggZORCol()->Item(1)->Support->Omega, 199);

        lit("orientation_decimale");
        ASSERT_EQ(ggZORCol()->Count(), 3);
        // 0 + 200 + 100 - 140.6 = 159.4; then 159 + 200 + 0.5 - 200.25 = 159.25.
        EXPECT_DOUBLE_EQ(ggZORCol()->Item(1)->Support->Omega, 159);
        EXPECT_DOUBLE_EQ(ggZORCol()->Item(2)->Support->Omega, 159);
        EXPECT_DOUBLE_EQ(ggZORCol()->Item(2)->DirTV(0, 1)->Angle, 200.25);

        lit("date_1904");
        ASSERT_EQ(ggZORCol()->Count(), 1);
        EXPECT_EQ(ggZORCol()->Item(0)->DateCommande, "15/03/2024");
        EXPECT_DOUBLE_EQ(ggZORCol()->Item(0)->DirTV(0, 1)->Portee, 45);
    }
    QLocale::setDefault(avant);
}

TEST_F(TestLecteur, ChoixDeLaFeuilleSelonLaReponse)
{
    QStringList offertes;
    QString reponse;
    lecteur::choixFeuille() = [&](const QStringList& noms) {
        offertes = noms;
        return reponse;
    };
    struct Cas {
        QString reponse;
        QStringList poles;
    };
    const Cas cas[] = {
        {"1", {"P1"}},
        {"2", {"E1", "E2"}},
        {"3", {"E1", "E2", "E3"}},
        {"-1", {}},
        {"0", {}},
    };
    for (const Cas& c : cas) {
        reponse = c.reponse;
        QFile::remove(ggFichierLog);
        ui().messages.clear();
        lit("cinq_feuilles");
        EXPECT_EQ(offertes, (QStringList{"Etude", "Bases", "Photos", "Export 1", "Export 2"}));
        QStringList poles;
        for (const ZORPtr& z : *ggZORCol())
            poles << z->Support->Nom;
        EXPECT_EQ(poles, c.poles) << c.reponse.toStdString();
        EXPECT_EQ(ui().messages, std::vector<QString>{});
        ASSERT_GE(journal().size(), 2);
        EXPECT_EQ(journal()[1], "import liste appuis, ifeuille=" + c.reponse);
        if (c.poles.isEmpty()) {
            EXPECT_EQ(journal().size(), 2);
        }
        EXPECT_EQ(ui().pointeurs.back(), ihm::Pointeur::Fleche);
    }
}

TEST_F(TestLecteur, FeuilleDeCalage)
{
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("1"); };
    lit("calage");
    ASSERT_EQ(ggZORCol()->Count(), 2);
    EXPECT_EQ(ggFichierRaster, "/plans/fond.jpg");
    EXPECT_EQ(ggCalageAppui[0], Graphique::IndiceSupport("P2"));
    EXPECT_GE(ggCalageAppui[0], 0);
    EXPECT_EQ(ggCalageAppui[1], -1);   // not a pole of the study
    EXPECT_EQ(ggCalageAppui[2], -1);   // empty name
    EXPECT_EQ(ggCalageX, (std::array<double, 3>{120.5, 300, 0}));
    EXPECT_EQ(ggCalageY, (std::array<double, 3>{80, 40.25, 0}));

    // A workbook without the sheet leaves no raster and no point: those of
    // the study before name slots that now hold other poles.
    lit("un_appui");
    EXPECT_EQ(ggFichierRaster, "");
    EXPECT_EQ(ggCalageAppui, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(ggCalageX[0], kCalageNonDefini);
}

TEST(EtatPartage, CalageNonDefiniAuDepart)
{
    ggCalageAppui = {1, 2, 3};
    ggCalageX = {1, 2, 3};
    ReinitialiseEtatPartage();
    EXPECT_EQ(ggCalageAppui, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(ggCalageX, (std::array<double, 3>{999999, 999999, 999999}));
    EXPECT_EQ(ggCalageY, (std::array<double, 3>{999999, 999999, 999999}));
}

// The results window's flag is written only when the window is loaded: set
// while the poles are calculated and shown, cleared after; reading never
// loads the window by itself.
TEST_F(TestLecteur, DrapeauDeLaFenetreDesResultats)
{
    lit("un_appui");
    EXPECT_FALSE(zorSupportEnveloppeChargee());

    zorSupportEnveloppe();
    std::vector<bool> pendant;
    calc::crochets().afficheResultats = [&] { pendant.push_back(zorSupportEnveloppe().gInitAngle); };
    lit("trois_appuis");
    calc::crochets().afficheResultats = nullptr;
    EXPECT_EQ(pendant, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(zorSupportEnveloppe().gInitAngle);
}

// A study that is not the current one is calculated all the same, and the
// current one is left in place.
TEST_F(TestLecteur, EtudeQuiNEstPasLaCourante)
{
    const ZORColPtr courante = ggZORCol();
    auto autre = std::make_shared<clsZORCol>();
    autre->CreationCollection(fixtureEtude("trois_appuis"));
    EXPECT_EQ(ggZORCol(), courante);
    ASSERT_EQ(autre->Count(), 3);
    for (const ZORPtr& z : *autre)
        EXPECT_GT(z->Support->EffortMaxi, 0);
}
