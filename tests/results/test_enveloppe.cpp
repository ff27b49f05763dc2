// The results window filled by the real calculation on fixture poles of the
// shipped catalogue: recap, verdict, efforts per cable, proposals and their
// filter, the not-calculated state, and the window's layout and life cycle.
#include "results/AfficheResultats.h"
#include "controls/Canevas.h"
#include "controls/Ecran.h"
#include "refdb/lectbd.h"
#include "results/Resultats.h"
#include "calc/Recherche.h"
#include "results/FiltreRemplacement.h"
#include "Disposition.h"
#include "FixtureResultats.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Texte.h"
#include "calc/ZORCalc.h"
#include "results/ZORSupportEnveloppe.h"
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QScrollBar>
#include <QMdiSubWindow>
#include "controls/FenetreUnique.h"
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString R(double x) { return Texte::CStr(ModMain::Arrondi(x, 0)); }

// Overloaded wood pole of 7 m (amber): copper on the standard level, fibre on
// the upper one; spans 40, 30 and 45 m (unbalanced); one sag measured 0.02 m
// above the default sag of its span.
ZORPtr appuiSurcharge(const QString& ref = QStringLiteral("B37"))
{
    return appuiTest(QStringLiteral("P1"), ref,
                     {{1, 0, 40, "CU 112P 4/10"}, {1, 130, 30, "CU 56P 6/10", 0.57}, {0, 250, 45, "FO 48 ADSS"}});
}

// What the results window means to lay over something else: the hidden
// legend picture over the plan, the warning frames over the proposals grid.
Superpositions superpositionsVoulues(const ZORSupportEnveloppe& f)
{
    return {{f.DessinLegende, f.Dessin},
            {f.gbPasdeSolution, f.ListeSupportsProposes},
            {f.gbErreurCalcul, f.ListeSupportsProposes},
            {f.gbPasdeSolutionIN8, f.ListeSupportsProposes}};
}

QStringList colonne(Grille* g, int col, bool visiblesSeulement = false)
{
    QStringList l;
    for (int r = 1; r < g->Rows(); ++r)
        if (!visiblesSeulement || !g->RowHidden(r))
            l << g->TextMatrix(r, col);
    return l;
}

}

TEST(Enveloppe, RecapVerdictEtEffortsParCable)
{
    EtudeTest e;
    const ZORPtr zor = appuiSurcharge();
    calculeEtAffiche(zor);
    ASSERT_TRUE(zorSupportEnveloppeChargee());
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    const clsSupport& S = *zor->Support;
    EXPECT_TRUE(ggEnveloppeOuverte);
    EXPECT_FALSE(ggAffichageEnCours);

    // Recap: A1, B1 and, on a wood pole, DP1 compared with the DP effort.
    ASSERT_EQ(f.ListeRecap->Rows(), 4);
    for (int h = 0; h < 3; ++h) {
        const double nominal = h == 2 ? S.EffortDP : S.EffortN;
        const double e = S.EffortMaxiHypo(h);
        EXPECT_EQ(f.ListeRecap->TextMatrix(h + 1, 0), zor->Hypotheses(h)->Nom);
        EXPECT_EQ(f.ListeRecap->TextMatrix(h + 1, 1), R(e / 10));
        EXPECT_EQ(f.ListeRecap->TextMatrix(h + 1, 2), R(nominal * 100));
        EXPECT_EQ(f.ListeRecap->TextMatrix(h + 1, 3), R(e / nominal / 10));
        EXPECT_EQ(f.ListeRecap->TextMatrix(h + 1, 4), R((nominal - e / 1000) * 100));
        EXPECT_EQ(f.ListeRecap->TextMatrix(h + 1, 5), R((nominal - e / 1000) / nominal * 100));
    }
    EXPECT_EQ(f.ListeRecap->TextMatrix(3, 2), "80");

    // Verdict: amber with and without the fibre... as computed, and stored.
    EXPECT_EQ(S.Couleur, CouleursVerdict::Orange);
    EXPECT_EQ(S.Couleur, ZORCalc::CouleurSupport(&S));
    EXPECT_EQ(f.EffortDisponible->BackColor(), S.Couleur);
    EXPECT_EQ(f.TauxDisponible->BackColor(), S.Couleur);
    EXPECT_EQ(f.NumSup->BackColor(), S.Couleur);
    EXPECT_EQ(f.EffortDisponibleAvantFibre->BackColor(), S.CouleurSansFibre);
    EXPECT_EQ(f.EffortDisponible->Caption(), R((S.EffortAComparer - S.EffortMaxi / 1000) * 100));
    EXPECT_EQ(S.EffortDisponible, ModMain::Arrondi((S.EffortAComparer - S.EffortMaxi / 1000) * 100, 0));
    EXPECT_LT(S.EffortDisponible, 0);
    EXPECT_EQ(f.TauxDisponible->Caption(), R(100 - S.EffortMaxi / 1000 / S.EffortAComparer * 100));
    EXPECT_EQ(f.EffortDisponibleAvantFibre->Caption(), R(S.EffortDispoMinSansFibre / 1000 * 100));
    EXPECT_EQ(S.EffortDisponibleAvantFibre, ModMain::Arrondi(S.EffortDispoMinSansFibre / 1000 * 100, 0));
    EXPECT_EQ(f.EffortDisponibleRemplacement->Caption(), "");
    EXPECT_EQ(f.EffortDisponibleRemplacement->BackColor(), 0xC0FFFF);
    EXPECT_EQ(f.NumSup->Caption(), "P1");
    EXPECT_EQ(f.NomSupport->Caption(), "B37");
    EXPECT_EQ(f.lblDescription->Caption(), "Poteau bois 7 m");
    EXPECT_EQ(f.lblUtilisable->Caption(), "Appui utilisable en l'état");
    EXPECT_EQ(f.lblUtilisable->BackColor(), CouleursVerdict::Vert);
    EXPECT_TRUE(f.OptionRemplacement[1]->isEnabled());
    EXPECT_EQ(f.lblInaccessibleVehicule->Caption(), "Non");
    EXPECT_EQ(f.lblInaccessibleVehicule->BackColor(), 0xC0FFC0);
    EXPECT_EQ(f.Adresse->Caption(), "1 rue des Tilleuls");
    EXPECT_TRUE(f.framePrincipale->isVisibleTo(&f));
    EXPECT_FALSE(!f.gbErreurCalcul->isHidden());
    EXPECT_FALSE(f.lblBranchementReel->isVisibleTo(&f));
    EXPECT_EQ(f.Orientation->Text(), "0");

    // Efforts per cable: the directions level by level, a sub-total per level,
    // the two connection rows and the total.
    Grille* g = f.ListeResultats;
    EXPECT_EQ(f.BoiteOnglets->tabText(0),
              "  Efforts calculés pour chaque câble, hypothèse " + zor->Hypotheses(zor->NumHypoDim)->Nom.trimmed());
    EXPECT_EQ(colonne(g, 0), QStringList({"Haute", "Sous-Total", "Standard", "Standard", "Sous-Total",
                                          "Branchements cuivre", "Branchements Fibre + PB", "TOTAL"}));
    EXPECT_EQ(colonne(g, 1), QStringList({"1->P1-1", "", "1->P1-1", "2->P1-2", "", "", "", ""}));
    EXPECT_EQ(colonne(g, 3), QStringList({"FO 48 ADSS", "", "CU 112P 4/10", "CU 56P 6/10", "", "", "", ""}));
    const DirTVPtr& d = zor->DirTV(0, 1);
    EXPECT_EQ(g->TextMatrix(3, 4), R(d->EffortMaxi / 10));
    EXPECT_EQ(g->TextMatrix(3, 5), R(d->EffortMaxi / S.EffortAComparer / 10));
    EXPECT_EQ(g->TextMatrix(5, 4), R(S.Effort(1) / 10));
    EXPECT_EQ(g->TextMatrix(8, 4), R(S.EffortMaxi / 10));
    EXPECT_EQ(g->TextMatrix(8, 5), R(S.EffortMaxi / S.EffortAComparer / 10));
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(g->CellBackColor(2, c), 0xC0FFFF);
        EXPECT_EQ(g->CellBackColor(5, c), 0xC0FFFF);
        EXPECT_EQ(g->CellBackColor(8, c), 0x80FFFF);
        EXPECT_EQ(g->CellBackColor(6, c), 0);
    }
    // Sags: the default one is not flagged, the one 0.02 m off is.
    EXPECT_EQ(g->TextMatrix(4, 6), Texte::CStr(0.57));
    EXPECT_EQ(g->CellBackColor(4, 6), CouleursVerdict::Orange);
    EXPECT_EQ(g->CellBackColor(3, 6), 0);
    EXPECT_EQ(g->CellBackColor(1, 6), 0);
    EXPECT_TRUE(f.lblAvertPortees->isVisibleTo(&f));
    EXPECT_TRUE(e.ui().messages.empty());
}

TEST(Enveloppe, BranchementsEtPorteesEquilibrees)
{
    EtudeTest e;
    e.base().execute(QStringLiteral("UPDATE \"Config\" SET \"ForfaitBranchementCuivreNX\"=12.5, "
                                    "\"ForfaitBranchementCuivreNX_DP\"=12.5;"));
    lectbd::LectureConfig();
    // A composite pole with balanced spans (30 and 35 m): no DP row, no
    // span warning; the copper lump sum shows one decimal.
    ZORPtr zor = appuiTest("P2", "FR7", {{1, 0, 30, "CU 28P 6/10", 0.56}, {1, 200, 35, "CU 28P 6/10"}});
    zor->Support->ForfaitBranchementsTV = 1;
    calculeEtAffiche(zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    EXPECT_EQ(colonne(f.ListeRecap, 0), QStringList({"A1  ", "B1  "}));
    EXPECT_FALSE(f.lblAvertPortees->isVisibleTo(&f));
    Grille* g = f.ListeResultats;
    EXPECT_EQ(g->Rows(), 7);
    EXPECT_EQ(g->TextMatrix(4, 0), "Branchements cuivre");
    EXPECT_EQ(g->TextMatrix(4, 4), Texte::CStr(12.5));
    EXPECT_EQ(g->TextMatrix(4, 5), R(zor->EffortSupplementaire / zor->Support->EffortAComparer / 10));
    // A sag 0.01 m off the default sag (0.55 at 30 m) is not flagged.
    EXPECT_EQ(g->CellBackColor(1, 6), 0);
    EXPECT_EQ(zor->Support->Couleur, CouleursVerdict::Vert);
    EXPECT_EQ(f.lblUtilisable->Caption(), "Appui utilisable en l'état");
}

TEST(Enveloppe, PropositionsTrieesEtFiltrees)
{
    EtudeTest e;
    const ZORPtr zor = appuiSurcharge();
    calculeEtAffiche(zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    Grille* g = f.ListeSupportsProposes;
    EXPECT_EQ(g->TextMatrix(0, 0), "Appui");
    ASSERT_EQ(g->Rows() - 1, zor->SupportsProposes->Count());
    ASSERT_GT(g->Rows(), 5);
    // Increasing "Dispo"; each row carries its proposal and its figures.
    double avant = -1e9;
    for (int r = 1; r < g->Rows(); ++r) {
        const SupportPtr P = g->RowSupport(r);
        ASSERT_TRUE(P);
        EXPECT_EQ(g->TextMatrix(r, 0), P->RefMirald);
        EXPECT_EQ(g->TextMatrix(r, 2), R(P->EffortN * 100));
        EXPECT_EQ(g->TextMatrix(r, 3), R((P->EffortAComparer - P->EffortMaxi / 1000) * 100));
        const double dispo = ModMain::ValeurTexte(g->TextMatrix(r, 4));
        EXPECT_EQ(g->TextMatrix(r, 4), R(100 - P->EffortMaxi / 1000 / P->EffortAComparer * 100));
        EXPECT_GE(dispo, avant);
        avant = dispo;
        EXPECT_EQ(g->TextMatrix(r, 5), "");
    }
    // Reinforcement mode (the pole is usable): same nature, same height, the
    // reinforcement kit admitted on a wood pole.
    EXPECT_TRUE(f.OptionRemplacement[1]->Value());
    EXPECT_EQ(f.BoiteOnglets->tabText(1), "Appuis proposés en renforcement");
    EXPECT_EQ(colonne(g, 0, true), QStringList({"B37 S30"}));
    EXPECT_FALSE(!f.gbPasdeSolution->isHidden());
    // Replacement mode: the rows its rules let through.
    f.OptionRemplacement[0]->setValue(true);
    EXPECT_EQ(f.BoiteOnglets->tabText(1), "Appuis proposés en remplacement");
    const clsSupport& S = *zor->Support;
    for (int r = 1; r < g->Rows(); ++r) {
        const SupportPtr P = g->RowSupport(r);
        EXPECT_EQ(g->RowHidden(r), filtre::PropositionCachee(S, *P, false, 0)) << P->RefMirald.toStdString();
    }
    EXPECT_EQ(colonne(g, 0, true), QStringList({"FL7", "FR7", "MR7", "MC7 MIN", "M47", "MC7 MAX"}));
    // Back to reinforcement: the same rows as before.
    f.OptionRemplacement[1]->setValue(true);
    EXPECT_EQ(colonne(g, 0, true), QStringList({"B37 S30"}));
    EXPECT_TRUE(e.ui().messages.empty());

    // The only grid a click on a header sorts: "Appui" in decreasing order
    // after two clicks, the rows keeping their proposals.
    f.show();
    QHeaderView* h = g->table()->horizontalHeader();
    const QPoint centre(h->sectionViewportPosition(0) + h->sectionSize(0) / 2, h->height() / 2);
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centre);
    const QStringList refs = colonne(g, 0, false);
    ASSERT_GT(refs.size(), 2);
    EXPECT_TRUE(std::is_sorted(refs.begin(), refs.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) > 0;
    })) << refs.join(' ').toStdString();
    for (int r = 1; r < g->Rows(); ++r)
        EXPECT_EQ(g->RowSupport(r)->RefMirald, g->TextMatrix(r, 0));
}

TEST(Enveloppe, FiltreCadresEtErreurs)
{
    EtudeTest e;
    ggZOR() = appuiTest("P1", "B38", {});
    clsSupport& S = *ggZOR()->Support;
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    Grille* g = f.ListeSupportsProposes;
    auto proposition = [&](const QString& ref, const QString& classe, const QString& nature, double hauteur) {
        auto P = std::make_shared<clsSupport>();
        P->RefMirald = ref;
        P->Classe = classe;
        P->Nature = nature;
        P->Hauteur = hauteur;
        P->EffortN = P->EffortAComparer = 3;
        P->EffortMaxi = 1000;
        g->AddItem(ref);
        g->setRowData(g->Rows() - 1, QVariant::fromValue(P));
    };
    auto remplit = [&] {
        g->setRows(1);
        proposition("B38 S30", "JNXM", "NX", 8);   // reinforcement only
        proposition("FR8", "F", "F", 8);           // replacement only
        g->AddItem("sans appui");                  // no row data: never hidden nor counted
    };
    struct Cas {
        const char* nom;
        bool renforcement;
        QString vehicule;
        int couleur;
        QStringList visibles;
        bool pasDeSolution;
        bool in8;
    } cas[] = {
        {"renforcement vert", true, "Non", CouleursVerdict::Vert, {"B38 S30", "sans appui"}, false, false},
        {"remplacement rouge", false, "Non", CouleursVerdict::Rouge, {"FR8", "sans appui"}, false, false},
        {"IN8 rouge renforcement", true, " IN8 ", CouleursVerdict::Rouge, {"sans appui"}, true, true},
        {"IN8 orange remplacement", false, "IN8", CouleursVerdict::Orange, {"sans appui"}, true, true},
        {"IN8 vert", false, "IN8", CouleursVerdict::Vert, {"sans appui"}, false, true},
        {"IN8 gris", true, "IN8", CouleursVerdict::Gris, {"sans appui"}, false, true},
    };
    for (const Cas& c : cas) {
        remplit();
        S.Vehicule = c.vehicule;
        f.EffortDisponible->setBackColor(c.couleur);
        f.OptionRemplacement[c.renforcement ? 1 : 0]->setValue(true);
        f.FiltreRemplacement();
        EXPECT_EQ(colonne(g, 0, true), c.visibles) << c.nom;
        EXPECT_EQ(!f.gbPasdeSolution->isHidden(), c.pasDeSolution) << c.nom;
        EXPECT_EQ(!f.gbPasdeSolutionIN8->isHidden(), c.in8) << c.nom;
        if (c.pasDeSolution) {
            EXPECT_EQ(f.lblPasdesolution->Caption(),
                      c.renforcement
                          ? "ZORNX n'a pas de proposition de renforcement pour le calcul de charge sur l'appui"
                          : "ZORNX n'a pas de proposition de remplacement pour le calcul de charge sur l'appui")
                << c.nom;
        }
    }
    // The frames that can be shown together cover neither each other nor
    // their own texts, and lie over the grid.
    const std::vector<std::pair<QFrame*, Etiquette*>> cadres = {
        {f.gbPasdeSolutionIN8, f.lblIN8}, {f.gbPasdeSolution, f.lblPasdesolution}, {f.gbErreurCalcul, f.Label14}};
    for (size_t i = 0; i < cadres.size(); ++i) {
        const auto& [cadre, texte] = cadres[i];
        EXPECT_LE(texte->heightForWidth(texte->width()), texte->height()) << texte->text().toStdString();
        EXPECT_TRUE(g->geometry().contains(cadre->geometry())) << texte->text().toStdString();
        for (size_t j = i + 1; j < cadres.size(); ++j)
            EXPECT_FALSE(cadre->geometry().intersects(cadres[j].first->geometry())) << i << " " << j;
    }

    // A red pole whose only visible proposal is hidden by switching the mode.
    remplit();
    S.Vehicule = "Non";
    f.EffortDisponible->setBackColor(CouleursVerdict::Rouge);
    f.OptionRemplacement[1]->setValue(true);
    EXPECT_FALSE(!f.gbPasdeSolution->isHidden());
    f.OptionRemplacement[0]->setValue(true);
    EXPECT_FALSE(!f.gbPasdeSolution->isHidden());
    g->setRowHidden(2, true);
    g->setRowData(2, QVariant());
    f.FiltreRemplacement();
    EXPECT_TRUE(!f.gbPasdeSolution->isHidden());

    // A row whose datum is not a pole ends the filter with its message.
    EXPECT_TRUE(e.ui().messages.empty());
    remplit();
    g->setRowData(2, QVariant(42));
    f.FiltreRemplacement();
    ASSERT_EQ(e.ui().messages.size(), 1u);
    EXPECT_TRUE(e.ui().messages[0].startsWith("Erreur Filtre remplacement : "));
}

TEST(Enveloppe, AppuisNonCalculesEnGris)
{
    EtudeTest e;
    for (const char* ref : {"POT1", "pot2 toit", "ORT", "BE8 A"}) {
        const ZORPtr zor = appuiSurcharge(ref);
        calculeEtAffiche(zor);
        ZORSupportEnveloppe& f = zorSupportEnveloppe();
        EXPECT_EQ(f.NumSup->BackColor(), CouleursVerdict::Gris) << ref;
        EXPECT_FALSE(f.framePrincipale->isVisibleTo(&f)) << ref;
        EXPECT_FALSE(f.ListeRecap->isVisibleTo(&f)) << ref;
        EXPECT_EQ(f.EffortDisponible->BackColor(), CouleursVerdict::Gris) << ref;
        EXPECT_NE(zor->Support->Couleur, CouleursVerdict::Gris) << ref;
    }
    // "POT" itself is calculated.
    calculeEtAffiche(appuiSurcharge("POT"));
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    EXPECT_TRUE(f.framePrincipale->isVisibleTo(&f));
    EXPECT_NE(f.NumSup->BackColor(), CouleursVerdict::Gris);
}

TEST(Enveloppe, CalculIncompletToujoursRouge)
{
    EtudeTest e;
    // A light pole that would be green, whose cable the catalogue does not know.
    const ZORPtr zor = appuiTest(QStringLiteral("P1"), QStringLiteral("B37"), {{1, 0, 20, "CABLE INCONNU"}});
    calculeEtAffiche(zor);
    const clsSupport& S = *zor->Support;
    ASSERT_TRUE(S.CalculIncomplet);
    EXPECT_EQ(S.Couleur, CouleursVerdict::Rouge);
    EXPECT_EQ(S.CouleurSansFibre, CouleursVerdict::Rouge);
    EXPECT_EQ(S.CouleurRemplacement, CouleursVerdict::Rouge);
    EXPECT_EQ(zorSupportEnveloppe().EffortDisponible->BackColor(), CouleursVerdict::Rouge);
    EXPECT_EQ(e.ui().messages.size(), 1u);
}

TEST(Enveloppe, UnMessageParCommande)
{
    EtudeTest e;
    // Two poles of a study share an unknown cable; the second also has an
    // unknown cable of its own.
    const ZORPtr p1 = appuiTest(QStringLiteral("P1"), QStringLiteral("B37"), {{1, 0, 20, "CABLE INCONNU"}});
    const ZORPtr p2 = appuiTest(QStringLiteral("P2"), QStringLiteral("B37"),
                                {{1, 0, 20, "CABLE INCONNU"}, {1, 200, 20, "AUTRE INCONNU"}});
    ggZORCol() = std::make_shared<clsZORCol>();
    ggZORCol()->AddObj(p1);
    ggZORCol()->AddObj(p2);
    const QString inconnu = QStringLiteral("Erreur : cable CABLE INCONNU non trouvé en BD");
    const QString autre = QStringLiteral("Erreur : cable AUTRE INCONNU non trouvé en BD");
    auto fois = [&](const QString& m) { return std::count(e.ui().messages.begin(), e.ui().messages.end(), m); };

    // Reading the study: every pole searched, calculated and shown.
    Utile::RecalculeEtude();
    EXPECT_EQ(fois(inconnu), 1);
    EXPECT_EQ(fois(autre), 1);
    // Choosing a pole in the list.
    e.ui().messages.clear();
    EXPECT_FALSE(resultats::AfficheAppuiChoisi(QStringLiteral("P2")).isEmpty());
    EXPECT_EQ(fois(inconnu), 1);
    EXPECT_EQ(fois(autre), 1);
    // A button of the window that searches, calculates, draws and shows again.
    e.ui().messages.clear();
    zorSupportEnveloppe().BtnValiderOrientation_Click();
    EXPECT_EQ(fois(inconnu), 1);
    EXPECT_EQ(fois(autre), 1);
    EXPECT_EQ(e.ui().messages.size(), 2u);
}

TEST(Enveloppe, AppuiSansEffortAComparerNeMontrePasLePrecedent)
{
    EtudeTest e;
    calculeEtAffiche(appuiSurcharge());
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    ASSERT_GT(f.ListeResultats->Rows(), 1);
    ASSERT_GT(f.ListeSupportsProposes->Rows(), 1);
    f.lblBranchementReel->show();
    // A pole type with no nominal effort: nothing of the previous pole stays.
    const ZORPtr zor = appuiSurcharge("INEXISTANT");
    calculeEtAffiche(zor);
    ASSERT_EQ(zor->Support->EffortAComparer, 0);
    EXPECT_EQ(f.NumSup->Caption(), "P1");
    EXPECT_EQ(f.NomSupport->Caption(), "INEXISTANT");
    EXPECT_EQ(f.ListeResultats->Rows(), 1);
    EXPECT_EQ(f.ListeSupportsProposes->Rows(), 1);
    EXPECT_EQ(f.TauxDisponible->Caption(), "");
    EXPECT_EQ(f.TauxDisponibleAvantFibre->Caption(), "");
    EXPECT_FALSE(f.lblAvertPortees->isVisibleTo(&f));
    EXPECT_FALSE(f.lblBranchementReel->isVisibleTo(&f));
    const QImage plan = f.Dessin->Image();
    for (int y = 0; y < plan.height(); y += 7)
        for (int x = 0; x < plan.width(); x += 7)
            ASSERT_EQ(plan.pixel(x, y), plan.pixel(0, 0)) << "the previous plan is still drawn";
    EXPECT_FALSE(ggAffichageEnCours);
}

TEST(Enveloppe, DispositionEtCycleDeVie)
{
    // A window made 12000 x 6000 twips is laid out at 16500 x 9200.
    const auto d = ZORSupportEnveloppe::calculeDisposition(12000, 6000);
    EXPECT_EQ(d.largeur, 16500);
    EXPECT_EQ(d.hauteur, 9200);
    EXPECT_EQ(d.W, 16500 - 5055 - 500);
    EXPECT_EQ(d.hauteurPrincipale, 8300);
    EXPECT_EQ(d.gaucheRosace, 16500 - 5055 - 400);
    EXPECT_EQ(d.hautAvertissements, 8400);
    // With a main frame 10545 twips wide.
    const auto d2 = ZORSupportEnveloppe::calculeDisposition(16500, 9200, 5455);
    EXPECT_EQ(d2.W, 10545);
    EXPECT_EQ(d2.largeurRecap, 10245);
    EXPECT_EQ(d2.colonnesRecap, (std::array<int, 6>{2953, 1265, 1476, 1265, 1265, 1265}));
    EXPECT_EQ(d2.hautSurenfouissement, 810 + d2.hauteurPropositions + 20);

    EtudeTest e;
    calculeEtAffiche(appuiSurcharge());
    ZORSupportEnveloppe* f = &zorSupportEnveloppe();
    f->show();
    f->resize(ecran::px(12000), ecran::px(6000));
    EXPECT_EQ(ecran::twips(f->frameGeometry().width()), 16500);
    EXPECT_NEAR(ecran::twips(f->frameGeometry().height()), 9200, ecran::TwipsParPixel);
    EXPECT_EQ(f->ListeRecap->ColWidth(0), ecran::arrondiPair(ecran::twips(f->framePrincipale->width()) * 28 / 100.0));
    // Escape in a grid closes the window; the next reference loads a new one.
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->ListeResultats->table()->setFocus();
    QTest::keyClick(f->ListeResultats->table(), Qt::Key_Escape);
    EXPECT_FALSE(ggEnveloppeOuverte);
    EXPECT_FALSE(zorSupportEnveloppeChargee());
    detruitFenetresFermees();
    ZORSupportEnveloppe& nouvelle = zorSupportEnveloppe();
    EXPECT_TRUE(ggEnveloppeOuverte);
    EXPECT_EQ(nouvelle.NumSup->Caption(), "P1");
    EXPECT_GT(nouvelle.ListeRecap->Rows(), 1);
}

TEST(Enveloppe, ImageDeLaFenetre)
{
    EtudeTest e;
    ggZORCol()->Cuivre = CodesOuiNon::Oui;
    ggZORCol()->FTTxAmont = CodesOuiNon::Non;
    const ZORPtr zor = appuiSurcharge();
    calculeEtAffiche(zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    f.show();
    QApplication::processEvents();
    const QString fichier = QDir(dossierSortieTests()).filePath(QStringLiteral("fenetre-resultats.png"));
    ASSERT_TRUE(f.grab().save(fichier));
    f.BoiteOnglets->setCurrentIndex(1);
    f.OptionRemplacement[0]->setValue(true);
    ASSERT_TRUE(f.grab().save(QDir(dossierSortieTests()).filePath(QStringLiteral("fenetre-resultats-propositions.png"))));
    // The orientation and photo buttons are whole, over the plan's edge.
    const std::vector<QWidget*> boutons = {f.BtnOrienterPlus, f.BtnOrienterMoins, f.Orientation,
                                           f.BtnValiderOrientation, f.BtnPhoto1[0]};
    for (QWidget* b : boutons) {
        const QPoint basGauche = b->mapTo(&f, QPoint(b->width() / 2, b->height() - 2));
        EXPECT_EQ(f.childAt(basGauche), b) << b->metaObject()->className();
    }
    // The plan shows the pole's directions in their level colours.
    EXPECT_GT(f.Dessin->TextesImprimes().size(), 3u);
}

TEST(Enveloppe, AppuiChoisiDansLaListe)
{
    EtudeTest e;
    const ZORPtr p1 = appuiSurcharge();
    const ZORPtr p2 = appuiTest("P2", "POT1", {{1, 0, 20, "CU 7P 6/10"}});
    const ZORPtr p3 = appuiTest("P3", "B38", {{1, 0, 30, "CU 28P 6/10"}});
    p3->Support->o_EtiquetteJaune = CodesOuiNon::NonRenseigne;
    for (const ZORPtr& z : {p1, p2, p3})
        ggZORCol()->AddObj(z);
    EXPECT_EQ(resultats::AfficheAppuiChoisi("P9"), "");

    EXPECT_EQ(resultats::AfficheAppuiChoisi("P1"), "1 / 3");
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    EXPECT_EQ(ggZOR(), p1);
    EXPECT_TRUE(f.OptionRemplacement[1]->Value());
    EXPECT_FALSE(f.framePrincipale->isHidden());
    EXPECT_TRUE(f.CadreNonCalcule->isHidden());

    EXPECT_EQ(resultats::AfficheAppuiChoisi("P2"), "2 / 3");
    EXPECT_TRUE(f.framePrincipale->isHidden());
    EXPECT_FALSE(f.CadreNonCalcule->isHidden());
    EXPECT_EQ(f.NumSup->BackColor(), CouleursVerdict::Gris);

    // An unanswered yellow-label test makes the pole unusable: replacement mode.
    EXPECT_EQ(resultats::AfficheAppuiChoisi("P3"), "3 / 3");
    EXPECT_EQ(p3->Support->optUtilisable, CodesOuiNon::Non);
    EXPECT_TRUE(f.OptionRemplacement[0]->Value());
    EXPECT_FALSE(f.OptionRemplacement[1]->isEnabled());
    EXPECT_EQ(f.lblUtilisable->Caption(), "Appui non utilisable en l'état");
    EXPECT_EQ(f.lblUtilisable->BackColor(), 0x80FFFF);
    EXPECT_FALSE(f.CadreNonCalcule->isVisibleTo(&f));

    // A pole with a replacement pole is shown with it.
    p1->SupportRemplacement = std::make_shared<clsSupport>();
    p1->SupportRemplacement->RefMirald = "FR7";
    lectbd::LitSupport(*p1->SupportRemplacement);
    resultats::AfficheAppuiChoisi("P1");
    EXPECT_TRUE(ggAvecRemplacement);
    EXPECT_EQ(f.NomSupport->Caption(), "B37 remplacé par FR7");
    EXPECT_EQ(f.optRemplacement->Value(), 0);
}

TEST(Enveloppe, DispositionSansChevauchementNiTexteCoupe)
{
    EtudeTest e;
    ggZORCol()->Cuivre = CodesOuiNon::Oui;
    const ZORPtr zor = appuiSurcharge();
    calculeEtAffiche(zor);
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    f.show();
    // Unbalanced spans on a red pole with copper connections show both
    // warnings under the main frame at once.
    EXPECT_TRUE(f.lblAvertPortees->isVisibleTo(&f));
    f.lblAvertPortees->show();
    f.lblBranchementReel->show();
    QApplication::processEvents();
    const Superpositions permises = superpositionsVoulues(f);
    auto verifie = [&](const QString& mode) {
        for (const QSize taille : {QSize(16500, 9200), QSize(19200, 12000)}) {
            f.resize(ecran::px(taille.width()), ecran::px(taille.height()));
            QApplication::processEvents();
            for (int onglet = 0; onglet < 2; ++onglet) {
                f.BoiteOnglets->setCurrentIndex(onglet);
                QApplication::processEvents();
                EXPECT_FALSE(f.ListeRecap->table()->verticalScrollBar()->isVisible()) << mode.toStdString();
                const QStringList defauts = defautsDisposition(&f, permises);
                EXPECT_TRUE(defauts.isEmpty()) << mode.toStdString() << " " << taille.width() << " onglet " << onglet
                                               << "\n" << defauts.join('\n').toStdString();
            }
        }
        f.resize(ecran::px(16500), ecran::px(9200));
        f.BoiteOnglets->setCurrentIndex(0);
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(QDir(dossierSortieTests()).filePath("fenetre-resultats-" + mode + ".png")));
    };
    verifie("appui-etudie");

    f.OptionRemplacement[0]->setValue(true);
    Grille* g = f.ListeSupportsProposes;
    int visible = -1;
    for (int r = 1; r < g->Rows() && visible < 0; ++r)
        if (!g->RowHidden(r))
            visible = r;
    ASSERT_GT(visible, 0);
    g->BasculeCase(visible, 5);
    ASSERT_TRUE(zor->SupportRemplacement);
    f.lblAvertPortees->show();
    f.lblBranchementReel->show();
    verifie("remplacement");

    f.BtnSupportInitial_Click();
    verifie("retour-appui-initial");

    // The orientation buttons show their signs, not underlined ones.
    EXPECT_EQ(f.BtnOrienterPlus->text(), "+");
    EXPECT_EQ(f.BtnOrienterMoins->text(), "-");
}

TEST(Enveloppe, DispositionDansLaFenetrePrincipale)
{
    // Hosted in the main window's area at the main window's default size.
    QMdiArea zone;
    zone.resize(1024, 720);
    zone.show();
    fenetres::crochets().accueilleEnfant = [&](QWidget& f) -> QWidget* { return zone.addSubWindow(&f); };
    fenetres::crochets().largeurPrincipale = [] { return ecran::twips(1024); };
    {
        EtudeTest e;
        calculeEtAffiche(appuiSurcharge());
        ZORSupportEnveloppe& f = zorSupportEnveloppe();
        f.parentWidget()->show();
        f.lblAvertPortees->show();
        f.lblBranchementReel->show();
        QApplication::processEvents();
        const Superpositions permises = superpositionsVoulues(f);
        for (int onglet = 0; onglet < 2; ++onglet) {
            f.BoiteOnglets->setCurrentIndex(onglet);
            QApplication::processEvents();
            const QStringList defauts = defautsDisposition(&f, permises);
            EXPECT_TRUE(defauts.isEmpty()) << "onglet " << onglet << "\n" << defauts.join('\n').toStdString();
        }
        // The recap's three hypotheses show whole, without a scroll bar.
        EXPECT_FALSE(f.ListeRecap->table()->verticalScrollBar()->isVisible());
        // Wider than the main window, it stands at its left edge: the recap,
        // on its left, is within the main window.
        EXPECT_EQ(f.parentWidget()->x(), 0);
        EXPECT_TRUE(zone.grab().save(QDir(dossierSortieTests()).filePath("fenetre-resultats-dans-principale.png")));
    }
    fenetres::crochets() = {};
}
