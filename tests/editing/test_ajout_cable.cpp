// The add-cable window on the shipped catalogue: what it shows of the study,
// dead ends, tick-all, the network rules on the optical column, the copy
// buttons, the modes and the cable search; then the validation: options,
// spans and their geometry, upstream doubling, the checks made before
// anything is written, and the pole made current afterwards.
#include "model/Collections.h"
#include "editing/Commandes.h"
#include "editing/Crochets.h"
#include "FixtureEdition.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "model/Helpers.h"
#include "editing/ZORAjoutCable.h"
#include "calc/ZORCalc.h"
#include "editing/ZOREditerDirTV.h"
#include "refdb/lectbd.h"
#include <QLabel>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The add-cable tests also read the configuration once the base fixture has built the database and
// reset the shared state.
class AjoutCable : public Edition {
protected:
    void SetUp() override
    {
        Edition::SetUp();
        lectbd::LectureConfig();
    }

    // Poles of the study, each placed in the plan at the given position.
    ZORPtr pole(const QString& nom, double x, double y, const QString& ref = QStringLiteral("B38"))
    {
        // Each pole is built with ground height 6.5, one TV connection flat rate, box "PEO" and
        // transition "Non", which the expectations below rely on.
        ZORPtr z = appui(nom, ref, QStringLiteral("NX"), 8);
        z->Support->HSol = 6.5;
        z->Support->ForfaitBranchementsTV = 1;
        z->Support->TypeBoitier = QStringLiteral("PEO");
        z->Support->optTransitionAS = QStringLiteral("Non");
        // The slot is read before AddObj, so a pole's plan slot matches its index in the study:
        // the third pole added finds Count 2 and takes slot 2.
        const int slot = ggZORCol()->Count();
        ggNomsAppuis[size_t(slot)] = nom;
        ggXAppuis[size_t(slot)] = x;
        ggYAppuis[size_t(slot)] = y;
        ggZORCol()->AddObj(z);
        return z;
    }

    ZORAjoutCable& ouvre()
    {
        // The window is a single instance, so the reference returned stays valid when a test
        // closes the window and opens it again.
        ZORAjoutCable& f = zorAjoutCable();
        f.Affiche();
        return f;
    }

    // Grid rows start at 1 (row 0 is the header) and follow the study order; a tick writes "1" in
    // the presence column, and the level is set only when one is given.
    static void coche(ZORAjoutCable& f, std::initializer_list<int> lignes, const QString& niveau = {})
    {
        for (int r : lignes) {
            f.ListeSup->setTextMatrix(r, ZORAjoutCable::ColPresence, QStringLiteral("1"));
            if (!niveau.isEmpty())
                f.ListeSup->setTextMatrix(r, ZORAjoutCable::ColNappe, niveau);
        }
    }

    static QStringList colonne(const ZORAjoutCable& f, int c)
    {
        QStringList l;
        // One entry per pole, from the first data row, so the lists compare directly with the
        // study order.
        for (int r = 1; r < f.ListeSup->Rows(); ++r)
            l << f.ListeSup->TextMatrix(r, c);
        return l;
    }
};

}

TEST_F(AjoutCable, OpeningDeadEndsAndTickAll)
{
    ZORPtr p1 = pole(QStringLiteral("P1"), 0, 0);
    pole(QStringLiteral("P2"), 40, 0);
    pole(QStringLiteral("P3"), 80, 0);
    p1->DirTV(0, 1)->SupportAdjacent = QStringLiteral("P2");
    p1->nbDirTV(1, 1);
    ggZORCol()->FTTxMutualise = 2;
    ggZORCol()->FTTxAmont = 1;
    ggZORCol()->Item(1)->Support->ForfaitBranchementsFO = 1;
    ZORAjoutCable& f = ouvre();
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColSupport), QStringList({"P1", "P2", "P3"}));
    // P2 is named once as an adjacent pole, so only its row is marked as a dead end and its cell
    // coloured.
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColImpasse), QStringList({"0", "1", "0"}));
    EXPECT_EQ(f.ListeSup->CellBackColor(2, 1), 0xC0FFFF);
    EXPECT_EQ(f.ListeSup->CellBackColor(1, 1), 0);
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColNappe), QStringList({"Haute", "", ""}));
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColCuivre), QStringList({"Oui", "Oui", "Oui"}));
    // Only the second pole has an FO connection flat rate, so only its row shows "Oui" while the
    // deployment is not shared.
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColOptique), QStringList({"Non", "Oui", "Non"}));
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColBoitier), QStringList({"PEO", "PEO", "PEO"}));
    EXPECT_TRUE(f.optFTTxAmont[0]->Value());
    EXPECT_TRUE(f.ListeSup->ColHidden(ZORAjoutCable::ColImpasse));
    EXPECT_EQ(f.cbFibre->currentIndex(), -1);
    EXPECT_EQ(f.ListeSup->ColListe(ZORAjoutCable::ColBoitier), QStringList({" ", "PB", "PEO"}));
    EXPECT_EQ(f.ListeSup->ColListe(ZORAjoutCable::ColNappe), QStringList({"Haute", "Standard", "Basse"}));
    // The pole names are not edited.
    EXPECT_FALSE(f.ListeSup->EditeCellule(1, ZORAjoutCable::ColSupport, QStringLiteral("Z")));
    EXPECT_TRUE(f.ListeSup->EditeCellule(1, ZORAjoutCable::ColBoitier, QStringLiteral("PB")));
    photographie(f, QStringLiteral("ajout_cable"));

    // The first click ticks every pole but the dead end, which stays blank; the second click sets
    // every row to "0".
    f.optTousSupports->click();
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColPresence), QStringList({"1", "", "1"}));
    f.optTousSupports->click();
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColPresence), QStringList({"0", "0", "0"}));

    // The network rules on the optical column, once open.
    f.optFTTxMutualise[0]->click();
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColOptique), QStringList({"Oui", "Oui", "Oui"}));
    f.optFTTxAmont[1]->click();
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColOptique), QStringList({"Oui", "Oui", "Oui"}));
    f.optFTTxAmont[0]->click();
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColOptique), QStringList({"Non", "Non", "Non"}));
    f.optFTTxMutualise[0]->click();
    EXPECT_TRUE(f.optFTTxMutualise[1]->Value());
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColOptique), QStringList({"Non", "Non", "Non"}));

    // A shared deployment at 1 shows "Oui" everywhere on opening.
    f.BtnFermer->click();
    ggZORCol()->FTTxMutualise = 1;
    ouvre();
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColOptique), QStringList({"Oui", "Oui", "Oui"}));
}

TEST_F(AjoutCable, CopyButtonsModesAndSearch)
{
    for (int i = 1; i <= 5; ++i)
        pole(QStringLiteral("P%1").arg(i), 40 * i, 0);
    ggZORCol()->Item(2)->Support->optPoseRehausse = 1;
    ZORAjoutCable& f = ouvre();
    coche(f, {1, 3, 5});
    // Row 3 is current, and its pole has optPoseRehausse 1, so "Oui" is copied to the ticked rows
    // 1, 3 and 5 and the others get "Non".
    f.ListeSup->setRow(3);
    f.BtnCopierRehausse->click();
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColRehausse), QStringList({"Oui", "Non", "Oui", "Non", "Oui"}));
    // With the header row current, the passage copy changes no row: only row 1 keeps the "Basse"
    // it was given.
    f.ListeSup->setRow(0);
    f.ListeSup->setTextMatrix(1, ZORAjoutCable::ColNappe, QStringLiteral("Basse"));
    f.BtnCopierPassage->click();
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColNappe), QStringList({"Basse", "", "", "", ""}));

    // Connections mode hides the level column and its copy button; back in cable mode, the level
    // typed earlier is still there.
    f.OptionAjout[1]->click();
    EXPECT_TRUE(f.ListeSup->ColHidden(ZORAjoutCable::ColNappe));
    EXPECT_TRUE(f.BtnCopierPassage->isHidden());
    f.OptionAjout[0]->click();
    EXPECT_FALSE(f.ListeSup->ColHidden(ZORAjoutCable::ColNappe));
    EXPECT_FALSE(f.BtnCopierPassage->isHidden());
    EXPECT_EQ(f.ListeSup->TextMatrix(1, ZORAjoutCable::ColNappe), "Basse");

    // The keyword search ignores case: "test 0" finds the test cable "TEST 05" and shows its
    // description.
    f.MotCle->setText(QStringLiteral("test 0"));
    f.BtnRecherche[0]->click();
    EXPECT_EQ(f.cbFibre->currentText(), "TEST 05");
    EXPECT_EQ(f.DescriptionCable->text(), "Câble d'essai");
    // An empty keyword brings back the full list with no entry selected, and the description shown
    // stays as it was.
    f.MotCle->clear();
    f.BtnRecherche[0]->click();
    EXPECT_GT(f.cbFibre->count(), 10);
    EXPECT_EQ(f.cbFibre->currentIndex(), -1);
    EXPECT_EQ(f.DescriptionCable->text(), "Câble d'essai");
}

TEST_F(AjoutCable, SpansFromThePlanPositions)
{
    struct Cas {
        double xp, yp, omegaP, xc, yc, omegaC;
        double angleP, angleC, portee;
    };
    // The span is the plan distance, rounded to two decimals: offsets 30 and 40 give 50, offsets
    // 10 and 10 give 14.14; an unplaced pole gives span 0.
    const std::vector<Cas> cas{
        {0, 0, 0, 30, 40, 0, 59, 259, 50},
        {10, 0, 20, 0, 10, 0, 130, -50, 14.14},
        {0, 0, 30, 0, 10, 10, 170, 190, 10},
        {kNonPlace, kNonPlace, 30, kNonPlace, kNonPlace, 0, -30, 0, 0},
    };
    for (const Cas& c : cas) {
        // Each case starts from a new study and empty plan names, so P and C take slots 0 and 1
        // again.
        ReinitialiseEtatPartage();
        for (auto& n : ggNomsAppuis)
            n.clear();
        ZORPtr P = pole(QStringLiteral("P"), c.xp, c.yp);
        ZORPtr C = pole(QStringLiteral("C"), c.xc, c.yc);
        P->Support->Omega = c.omegaP;
        C->Support->Omega = c.omegaC;
        ZORAjoutCable& f = ouvre();
        coche(f, {1, 2}, QStringLiteral("Standard"));
        choix(f.cbFibre, QStringLiteral("TEST 05"));
        f.BtnValider->click();
        // A successful Valider unloads the window, and the span is written on both poles, each
        // naming the other.
        EXPECT_FALSE(f.Charge());
        ASSERT_EQ(P->nbDirTV(1), 1);
        ASSERT_EQ(C->nbDirTV(1), 1);
        const clsDirTV& dP = *P->DirTV(0, 1);
        const clsDirTV& dC = *C->DirTV(0, 1);
        EXPECT_DOUBLE_EQ(dP.Angle, c.angleP) << c.xp;
        EXPECT_DOUBLE_EQ(dC.Angle, c.angleC) << c.xp;
        EXPECT_DOUBLE_EQ(dP.Portee, c.portee);
        EXPECT_DOUBLE_EQ(dC.Portee, c.portee);
        EXPECT_EQ(dP.SupportAdjacent, "C");
        EXPECT_EQ(dC.SupportAdjacent, "P");
        EXPECT_EQ(dP.Cable, "TEST 05");
        EXPECT_EQ(dP.NbFils, 1);
        EXPECT_TRUE(dP.EstDirectionAjoutee && dC.EstDirectionAjoutee);
        // Both ends carry the copper default sag of the span, rounded to two decimals.
        const double fleche = ModMain::Arrondi(lecture::FlecheInitiale(c.portee, QStringLiteral("Cuivre")), 2);
        EXPECT_DOUBLE_EQ(dP.Fleche, fleche);
        EXPECT_DOUBLE_EQ(dC.Fleche, fleche);
    }
}

TEST_F(AjoutCable, HeightsLevelsUpstreamDoublingAndOptions)
{
    ZORPtr P = pole(QStringLiteral("E"), 0, 0, QStringLiteral("BOIS8 ERDF"));
    ZORPtr M = pole(QStringLiteral("M"), 40, 0);
    ZORPtr C = pole(QStringLiteral("C"), 80, 0);
    // A level that carries cables keeps the height the user gave it; a level
    // given its first cable takes the program's.
    M->HAccro(1, 6);
    M->DirTV(0, 1)->Portee = 30;
    M->DirTV(0, 1)->Cable = QStringLiteral("TEST 05");
    M->DirTV(0, 1)->SupportAdjacent = QStringLiteral("X");
    M->nbDirTV(1, 1);
    ZORAjoutCable& f = ouvre();
    coche(f, {1, 2, 3});
    f.ListeSup->setTextMatrix(1, ZORAjoutCable::ColNappe, QStringLiteral("Haute"));
    f.ListeSup->setTextMatrix(2, ZORAjoutCable::ColNappe, QStringLiteral("Standard"));
    f.ListeSup->setTextMatrix(3, ZORAjoutCable::ColNappe, QStringLiteral("Basse"));
    // Copper "Non" on E's row removes its TV connection flat rate.
    f.ListeSup->setTextMatrix(1, ZORAjoutCable::ColCuivre, QStringLiteral("Non"));
    f.ListeSup->setTextMatrix(1, ZORAjoutCable::ColOptique, QStringLiteral("Non"));
    f.ListeSup->setTextMatrix(1, ZORAjoutCable::ColBoitier, QStringLiteral("PB"));
    // An empty wrapping cell leads to optLovage 2, and the raise and transition cells are copied
    // to their poles.
    f.ListeSup->setTextMatrix(2, ZORAjoutCable::ColLovage, QString());
    f.ListeSup->setTextMatrix(2, ZORAjoutCable::ColRehausse, QStringLiteral("Oui"));
    f.ListeSup->setTextMatrix(3, ZORAjoutCable::ColTransition, QStringLiteral("Création"));
    // With the upstream option on, each new span is written twice on each end: E and C, with one
    // neighbour each, get 2 directions, and M gets 4 besides its own.
    f.optFTTxAmont[0]->click();
    choix(f.cbFibre, QStringLiteral("FO 12 ADSS"));
    f.BtnValider->click();

    EXPECT_EQ(ggZORCol()->FTTxAmont, 1);
    EXPECT_EQ(ggZORCol()->Cuivre, 2);
    EXPECT_EQ(P->nbDirTV(0), 2);
    EXPECT_EQ(M->nbDirTV(1), 5);
    EXPECT_EQ(C->nbDirTV(2), 2);
    EXPECT_DOUBLE_EQ(P->HAccro(0), 4.9);
    EXPECT_DOUBLE_EQ(M->HAccro(1), 6);
    EXPECT_DOUBLE_EQ(C->HAccro(2), 6.5 + 0.1 - 0.4);
    EXPECT_EQ(P->Support->ForfaitBranchementsTV, 0);
    EXPECT_EQ(P->Support->ForfaitBranchementsFO, 1);
    EXPECT_EQ(M->Support->optLovage, 2);
    EXPECT_EQ(M->Support->optPoseRehausse, 1);
    EXPECT_EQ(C->Support->optTransitionAS, "Création");
    EXPECT_EQ(ggEtatEtude, 1) << "a cable added is a change to save";
}

TEST_F(AjoutCable, NothingIsWrittenUntilEveryTickedPoleCanTakeItsSpans)
{
    ZORPtr p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = pole(QStringLiteral("P%1").arg(i + 1), 40 * i, 0);
    ZORAjoutCable& f = ouvre();
    // P3 is ticked with no level, so the check stops before anything is written: no copper count,
    // box, option or direction changes on any pole.
    coche(f, {1, 3, 4});
    f.ListeSup->setTextMatrix(4, ZORAjoutCable::ColNappe, QStringLiteral("Haute"));
    f.ListeSup->setTextMatrix(3, ZORAjoutCable::ColBoitier, QStringLiteral("PB"));
    choix(f.cbFibre, QStringLiteral("FO 12 ADSS"));
    f.optCuivre[0]->click();
    f.BtnValider->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], "L'accrochage de l'appui P3 n'est pas défini, veuillez l'indiquer SVP.");
    EXPECT_TRUE(f.Charge());
    EXPECT_EQ(ggZORCol()->Cuivre, 0);
    EXPECT_EQ(p[2]->Support->TypeBoitier, "PEO");
    for (const ZORPtr& z : p)
        EXPECT_EQ(z->nbDirTV(0), 0);

    // Once P3 has a level, the spans pair the ticked poles in study order and skip the unticked
    // P2: P1 to P3 and P3 to P4, so P3 gets two directions.
    f.ListeSup->setTextMatrix(3, ZORAjoutCable::ColNappe, QStringLiteral("Haute"));
    f.BtnValider->click();
    EXPECT_FALSE(f.Charge());
    EXPECT_EQ(p[0]->nbDirTV(0), 1);
    EXPECT_EQ(p[1]->nbDirTV(0), 0);
    EXPECT_EQ(p[2]->nbDirTV(0), 2);
    EXPECT_EQ(p[3]->nbDirTV(0), 1);
    EXPECT_EQ(p[2]->Support->TypeBoitier, "PB");

    // A level already full, or a pole without a plan slot, refuses too.
    ouvre();
    // The level is filled after the window is open, which shows that the capacity check runs at
    // Valider.
    p[0]->nbDirTV(0, clsZOR::NbDirMax);
    coche(f, {1, 2}, QStringLiteral("Haute"));
    choix(f.cbFibre, QStringLiteral("FO 12 ADSS"));
    ui().messages.clear();
    f.BtnValider->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].startsWith("Le réseau Haute de l'appui P1 ne peut pas recevoir plus de 41"));
    EXPECT_EQ(p[1]->nbDirTV(0), 0);
    p[0]->nbDirTV(0, 1);
    // P1 is brought back to one direction so the capacity check passes, and P2 loses its plan
    // name, so the next refusal is the missing slot.
    ggNomsAppuis[1].clear();
    f.BtnValider->click();
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_TRUE(ui().messages[1].startsWith("L'appui P2 n'a pas de place sur le plan"));
    EXPECT_EQ(p[1]->nbDirTV(0), 0);
}

// Clicks on the headers leave the rows in the study's order, so ticked poles
// are paired with their neighbours in the study and never across one.
TEST_F(AjoutCable, HeaderClicksKeepTheStudyOrderOfThePairs)
{
    ZORPtr t1 = pole(QStringLiteral("T01"), 0, 0);
    ZORPtr t2 = pole(QStringLiteral("T02"), 40, 0);
    ZORPtr t3 = pole(QStringLiteral("T03"), 80, 0);
    t2->Support->TypeBoitier = QStringLiteral("PB");
    ZORAjoutCable& f = ouvre();
    QHeaderView* h = f.ListeSup->table()->horizontalHeader();
    for (int col : {int(ZORAjoutCable::ColSupport), int(ZORAjoutCable::ColBoitier)}) {
        // The click point is the centre of each header section, so the clicks land on the
        // pole-name and box columns.
        const QPoint centre(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centre);
    }
    EXPECT_EQ(colonne(f, ZORAjoutCable::ColSupport), QStringList({"T01", "T02", "T03"}));
    coche(f, {1, 2, 3}, QStringLiteral("Standard"));
    choix(f.cbFibre, QStringLiteral("FO 12 ADSS"));
    f.BtnValider->click();
    ASSERT_FALSE(f.Charge());
    // T02, in the middle, is paired with both neighbours, and the rows are still in study order
    // after the header clicks.
    ASSERT_EQ(t1->nbDirTV(1), 1);
    ASSERT_EQ(t2->nbDirTV(1), 2);
    ASSERT_EQ(t3->nbDirTV(1), 1);
    EXPECT_EQ(t1->DirTV(0, 1)->SupportAdjacent, "T02");
    EXPECT_EQ(t3->DirTV(0, 1)->SupportAdjacent, "T02");
    EXPECT_EQ(QStringList({t2->DirTV(0, 1)->SupportAdjacent, t2->DirTV(1, 1)->SupportAdjacent}),
              QStringList({"T01", "T03"}));
}

TEST_F(AjoutCable, FewTickedPolesAndTheConnectionsMode)
{
    ZORPtr a = pole(QStringLiteral("A"), 0, 0);
    ZORPtr b = pole(QStringLiteral("B"), 40, 0);
    ZORAjoutCable& f = ouvre();
    // With no cable chosen, Valider only shows the request, and the window stays loaded.
    f.BtnValider->click();
    EXPECT_EQ(ui().messages, std::vector<QString>({"Veuillez choisir le câble ou la fibre à ajouter avant de valider SVP."}));
    EXPECT_TRUE(f.Charge());

    // One ticked pole: its options, no span.
    choix(f.cbFibre, QStringLiteral("FO 12 ADSS"));
    coche(f, {2}, QStringLiteral("Basse"));
    f.ListeSup->setTextMatrix(2, ZORAjoutCable::ColCuivre, QStringLiteral("Non"));
    // A single ticked pole gets its options (copper "Non" clears its flat rate) but no span, and
    // its level height is unchanged.
    const double hauteur = b->HAccro(2);
    f.BtnValider->click();
    EXPECT_FALSE(f.Charge());
    EXPECT_EQ(b->Support->ForfaitBranchementsTV, 0);
    EXPECT_EQ(b->nbDirTV(2), 0);
    EXPECT_DOUBLE_EQ(b->HAccro(2), hauteur);
    EXPECT_EQ(ggZORCol()->Cuivre, 2);

    // Connections mode: no cable needed, options only.
    ouvre();
    // Connections mode needs no cable: Valider writes only the options of the ticked rows and
    // shows no message.
    f.OptionAjout[1]->click();
    coche(f, {1, 2});
    f.ListeSup->setTextMatrix(1, ZORAjoutCable::ColRehausse, QStringLiteral("Oui"));
    ui().messages.clear();
    f.BtnValider->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(a->Support->optPoseRehausse, 1);
    EXPECT_EQ(a->nbDirTV(0) + b->nbDirTV(0), 0);
}

TEST_F(AjoutCable, FirstEntryOfTheMainListBecomesCurrent)
{
    pole(QStringLiteral("A"), 0, 0);
    ZORPtr b = pole(QStringLiteral("B"), 40, 0);
    menu.liste = QStringList({"B"});
    // This hook is installed only here, so the add-cable window can read the main list's entries.
    edition::crochets().listeSupTexte = [this](int i) { return menu.liste.value(i); };
    ZORAjoutCable& f = ouvre();
    choix(f.cbFibre, QStringLiteral("FO 12 ADSS"));
    f.BtnValider->click();
    // After Valider the first entry of the main list is selected, and one list click is played, so
    // B becomes the current pole.
    EXPECT_EQ(menu.index, 0);
    EXPECT_EQ(menu.clicsListe, 1);
    EXPECT_EQ(ggZOR(), b);

    // A keyword filter that leaves the list empty: the study's first pole.
    menu.liste.clear();
    ouvre();
    choix(f.cbFibre, QStringLiteral("FO 12 ADSS"));
    f.BtnValider->click();
    EXPECT_EQ(ggZOR(), ggZORCol()->Item(0));
}

TEST_F(AjoutCable, CommandOpensTheWindowOrTheDirectionEditor)
{
    pole(QStringLiteral("A"), 0, 0);
    // With a single pole in the study, the command opens the direction editor without making it
    // modal.
    edition::AjoutCable_Click();
    EXPECT_TRUE(zorEditerDirTV().Charge());
    EXPECT_FALSE(zorEditerDirTV().isModal());
    zorEditerDirTV().Decharge();

    pole(QStringLiteral("B"), 40, 0);
    bool vue = false;
    // With two poles, the add-cable window opens as a modal; the scripted handler checks its
    // title, closes it with "Fermer" and returns 0, so nothing is written.
    ui().modales.push_back([&](QDialog& d) {
        vue = d.windowTitle() == "Ajout d'un câble sur une artère";
        static_cast<ZORAjoutCable&>(d).BtnFermer->click();
        return 0;
    });
    edition::AjoutCable_Click();
    EXPECT_TRUE(vue);
    EXPECT_FALSE(zorAjoutCable().Charge());
    EXPECT_EQ(ggZORCol()->Cuivre, 0);
}

// Escape closes the window wherever the focus is, as "&Fermer" does: nothing
// is written into the study.
TEST_F(AjoutCable, EchapFermeLaFenetreSansRienEcrire)
{
    pole(QStringLiteral("P1"), 0, 0);
    pole(QStringLiteral("P2"), 40, 0);
    // Focus is tried in the grid, the cable list and the Valider button; rows are ticked and a
    // cable chosen, so a Valider would have written spans.
    const std::vector<std::function<QWidget*(ZORAjoutCable&)>> focus{
        [](ZORAjoutCable& f) { return f.ListeSup->table(); },
        [](ZORAjoutCable& f) { return f.cbFibre; },
        [](ZORAjoutCable& f) { return f.BtnValider; },
    };
    for (const auto& ou : focus) {
        ZORAjoutCable& f = ouvre();
        coche(f, {1, 2}, QStringLiteral("Standard"));
        f.cbFibre->setCurrentIndex(0);
        QWidget* w = ou(f);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(f.Charge()) << w->metaObject()->className();
        EXPECT_FALSE(f.isVisible());
        for (const ZORPtr& z : *ggZORCol())
            EXPECT_EQ(z->nbDirTV(1), 0);
        // The study is not marked changed after Escape.
        EXPECT_EQ(ggEtatEtude, 0);
    }
}
