// The general data editor on the shipped hypotheses: what it shows of the
// study, the pairs, the DP label, what validation writes into every pole and
// that the three ways out store nothing.
#include "model/Collections.h"
#include "FixtureEdition.h"
#include "model/Globals.h"
#include "editing/Commandes.h"
#include "editing/ZORDonneesGenerales.h"
#include "editing/ZOREditerSupport.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fetches the one editor instance and calls Affiche on it, so the form reloads from the current
// study each time. Tests call this again to reopen the same object, and the reference they already
// hold stays valid.
ZORDonneesGenerales& ouvre()
{
    ZORDonneesGenerales& f = zorDonneesGenerales();
    f.Affiche();
    return f;
}

using DonneesGenerales = Edition;

}

TEST_F(DonneesGenerales, InitialNamesAndUnsetOptionsValidateAsNon)
{
    ZORDonneesGenerales& f = ouvre();
    // Each option is a pair of boxes, where index 0 is "Oui" and index 1 is "Non". A fresh study
    // leaves both boxes of every pair unticked.
    for (const auto* p : {&f.optCuivre, &f.optFTTxMutualise, &f.optFTTxAmont, &f.optFTTxBranchement})
        EXPECT_FALSE((*p)[0]->Value() || (*p)[1]->Value());
    EXPECT_EQ(f.Hypo[0]->currentText(), "A1");
    EXPECT_EQ(f.Hypo[1]->currentText(), "B1");
    // Index 0 of the complementary list is the entry that means "no complementary hypothesis". On
    // validation it leaves the fourth name empty and NbHypo at 3.
    EXPECT_EQ(f.Hypo[2]->currentIndex(), 0);
    EXPECT_EQ(f.HypoDP->Caption(), "DP1");
    photographie(f, QStringLiteral("donnees_generales"));

    // A pair with neither box ticked is stored as 2, the same value as "Non". Validation also sets
    // ggEtatEtude and menu.calculs to 1, unloads the form and hides it.
    f.BtnValider->click();
    const clsZORCol& col = *ggZORCol();
    EXPECT_EQ(col.Cuivre, 2);
    EXPECT_EQ(col.FTTxMutualise, 2);
    EXPECT_EQ(col.FTTxAmont, 2);
    EXPECT_EQ(col.FTTxBranchement, 2);
    const ZORPtr& z = ggZOR();
    EXPECT_EQ(z->NbHypo, 3);
    EXPECT_EQ(z->Hypotheses(0)->Nom, "A1");
    EXPECT_EQ(z->Hypotheses(1)->Nom, "B1");
    // The third stored hypothesis is not a combo choice; it takes the DP label shown in HypoDP.
    EXPECT_EQ(z->Hypotheses(2)->Nom, "DP1");
    EXPECT_EQ(z->Hypotheses(3)->Nom, "");
    EXPECT_EQ(ggEtatEtude, 1);
    EXPECT_EQ(menu.calculs, 1);
    EXPECT_FALSE(f.Charge());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(DonneesGenerales, ComplementaryHypothesisAddedThenRemovedByDelete)
{
    ZORDonneesGenerales& f = ouvre();
    // Picking a complementary hypothesis fills the fourth slot, which raises NbHypo from 3 to 4.
    choix(f.Hypo[2], QStringLiteral("G1"));
    f.BtnValider->click();
    EXPECT_EQ(ggZOR()->NbHypo, 4);
    EXPECT_EQ(ggZOR()->Hypotheses(3)->Nom, "G1");

    ouvre();
    EXPECT_EQ(f.Hypo[2]->currentText(), "G1");
    // Delete on the complementary combo sets it back to index 0. After validation this empties
    // slot 3 and brings NbHypo back to 3.
    QTest::keyClick(f.Hypo[2], Qt::Key_Delete);
    EXPECT_EQ(f.Hypo[2]->currentIndex(), 0);
    f.BtnValider->click();
    EXPECT_EQ(ggZOR()->NbHypo, 3);
    EXPECT_EQ(ggZOR()->Hypotheses(3)->Nom, "");
}

TEST_F(DonneesGenerales, DpLabelFollowsTheColdHypothesisOnly)
{
    ZORDonneesGenerales& f = ouvre();
    // The DP label takes its number from the Hypo[1] choice: B2 gives DP2. A later change to
    // Hypo[0] leaves the label as it is.
    choix(f.Hypo[1], QStringLiteral("B2"));
    EXPECT_EQ(f.HypoDP->Caption(), "DP2");
    choix(f.Hypo[0], QStringLiteral("A2"));
    EXPECT_EQ(f.HypoDP->Caption(), "DP2");
    // Delete on Hypo[1] falls back to B1, not to an empty entry as it does on Hypo[2]. The label
    // follows and becomes DP1.
    QTest::keyClick(f.Hypo[1], Qt::Key_Delete);
    EXPECT_EQ(f.Hypo[1]->currentText(), "B1");
    EXPECT_EQ(f.HypoDP->Caption(), "DP1");
    choix(f.Hypo[1], QStringLiteral("B2"));
    f.BtnValider->click();
    EXPECT_EQ(ggZOR()->Hypotheses(1)->Nom, "B2");
    EXPECT_EQ(ggZOR()->Hypotheses(2)->Nom, "DP2");
}

TEST_F(DonneesGenerales, PairsKeepOneBoxTickedOnceClicked)
{
    // A stored value of 1 ticks box 0 and a stored value of 2 ticks box 1.
    ggZORCol()->Cuivre = 1;
    ggZORCol()->FTTxAmont = 2;
    ZORDonneesGenerales& f = ouvre();
    EXPECT_TRUE(f.optCuivre[0]->Value() && !f.optCuivre[1]->Value());
    EXPECT_TRUE(!f.optFTTxAmont[0]->Value() && f.optFTTxAmont[1]->Value());

    // Each click, with the state it leaves ("Oui", "Non").
    const std::vector<std::pair<int, std::pair<bool, bool>>> clics{
        {0, {true, false}}, {0, {false, true}}, {1, {true, false}}, {0, {false, true}}, {1, {true, false}}};
    // Clicking the unticked box ticks it. Clicking the ticked box moves the tick to the other box.
    // Once a box has been ticked, the pair never goes back to neither box ticked.
    for (const auto& [boite, etat] : clics) {
        f.optFTTxMutualise[size_t(boite)]->click();
        EXPECT_EQ(f.optFTTxMutualise[0]->Value() != 0, etat.first);
        EXPECT_EQ(f.optFTTxMutualise[1]->Value() != 0, etat.second);
    }
    // Cuivre started as "Oui", so this click moves it to "Non" and it validates as 2. FTTxAmont is
    // not touched and keeps its stored 2.
    f.optCuivre[0]->click();
    f.BtnValider->click();
    EXPECT_EQ(ggZORCol()->Cuivre, 2);
    EXPECT_EQ(ggZORCol()->FTTxMutualise, 1);
    EXPECT_EQ(ggZORCol()->FTTxAmont, 2);
}

TEST_F(DonneesGenerales, ValidationWritesEveryPoleAndTheOptionsOnce)
{
    for (const char* nom : {"P1", "P2", "P3"}) {
        auto z = std::make_shared<clsZOR>();
        z->Support->Nom = QString::fromLatin1(nom);
        z->Commune = QStringLiteral("Ancienne");
        ggZORCol()->AddObj(z);
    }
    // Item(1) becomes the current pole. The editor reads the commune from this pole, which gives
    // "Ancienne".
    ggZOR() = ggZORCol()->Item(1);
    ZORDonneesGenerales& f = ouvre();
    EXPECT_EQ(f.Commune->text(), "Ancienne");
    const std::vector<std::pair<QLineEdit*, QString>> saisies{
        {f.Commune, QStringLiteral("Vannes ")}, {f.Insee, QStringLiteral("56260")},
        {f.Operateur, QStringLiteral("Orange")}, {f.Centre, QStringLiteral("C56")},
        {f.SousTraitant, QStringLiteral("Réseaux Ouest")}, {f.RefCommande, QStringLiteral("CMD-12")},
        {f.DateCommande, QStringLiteral("le 3 mars")}};
    // The texts are set directly, and the trailing space in "Vannes " must survive unchanged into
    // the stored study.
    for (const auto& [boite, texte] : saisies)
        boite->setText(texte);
    choix(f.Hypo[0], QStringLiteral("A3"));
    choix(f.Hypo[1], QStringLiteral("B2"));
    choix(f.Hypo[2], QStringLiteral("G1"));
    f.optFTTxBranchement[0]->click();
    f.BtnValider->click();

    // Validation copies the text fields and the four hypothesis names into every pole of the
    // collection, not only the current one.
    for (const ZORPtr& z : *ggZORCol()) {
        EXPECT_EQ(z->Commune, "Vannes ");
        EXPECT_EQ(z->Insee, "56260");
        EXPECT_EQ(z->Operateur, "Orange");
        EXPECT_EQ(z->Centre, "C56");
        EXPECT_EQ(z->SousTraitant, "Réseaux Ouest");
        EXPECT_EQ(z->RefCommande, "CMD-12");
        EXPECT_EQ(z->DateCommande, "le 3 mars");
        EXPECT_EQ(z->Hypotheses(0)->Nom, "A3");
        EXPECT_EQ(z->Hypotheses(1)->Nom, "B2");
        EXPECT_EQ(z->Hypotheses(2)->Nom, "DP2");
        EXPECT_EQ(z->Hypotheses(3)->Nom, "G1");
    }
    EXPECT_EQ(ggZOR()->NbHypo, 4);
    // NbHypo is updated only on the current pole; Item(0) keeps 0 even though it received the
    // names.
    EXPECT_EQ(ggZORCol()->Item(0)->NbHypo, 0);
    // The options live on the collection, so they are written once. Cuivre was never clicked and
    // still defaults to 2.
    EXPECT_EQ(ggZORCol()->FTTxBranchement, 1);
    EXPECT_EQ(ggZORCol()->Cuivre, 2);
}

TEST_F(DonneesGenerales, NamesUnknownToTheDatabaseAreKept)
{
    ggZOR()->Hypotheses(0)->Nom = QStringLiteral("A9");
    ggZOR()->Hypotheses(1)->Nom = QStringLiteral("B9");
    ggZOR()->Hypotheses(2)->Nom = QStringLiteral("DP9");
    ggZOR()->Hypotheses(3)->Nom = QStringLiteral("G7");
    ZORDonneesGenerales& f = ouvre();
    // Names missing from the lists leave each combo at index -1 and the DP label empty.
    EXPECT_EQ(f.Hypo[0]->currentIndex(), -1);
    EXPECT_EQ(f.Hypo[1]->currentIndex(), -1);
    EXPECT_EQ(f.Hypo[2]->currentIndex(), -1);
    EXPECT_EQ(f.HypoDP->Caption(), "");
    // With no valid choice in the combos, validation keeps the stored names as they are. Because
    // G7 is kept, NbHypo counts four hypotheses.
    f.BtnValider->click();
    EXPECT_EQ(ggZOR()->Hypotheses(0)->Nom, "A9");
    EXPECT_EQ(ggZOR()->Hypotheses(1)->Nom, "B9");
    EXPECT_EQ(ggZOR()->Hypotheses(2)->Nom, "DP9");
    EXPECT_EQ(ggZOR()->Hypotheses(3)->Nom, "G7");
    EXPECT_EQ(ggZOR()->NbHypo, 4);
}

TEST_F(DonneesGenerales, TheThreeWaysOutStoreNothing)
{
    // The three ways out are the cancel button, Escape typed in a text field, and closing the
    // window.
    const std::vector<std::function<void(ZORDonneesGenerales&)>> sorties{
        [](ZORDonneesGenerales& f) { f.BtnAnnuler->click(); },
        [](ZORDonneesGenerales& f) { QTest::keyClick(f.Operateur, Qt::Key_Escape); },
        [](ZORDonneesGenerales& f) { f.close(); },
    };
    for (const auto& sortie : sorties) {
        ZORDonneesGenerales& f = ouvre();
        f.Commune->setText(QStringLiteral("Changée"));
        f.optCuivre[0]->click();
        choix(f.Hypo[1], QStringLiteral("B2"));
        sortie(f);
        EXPECT_FALSE(f.Charge());
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(ggZOR()->Commune, "");
        EXPECT_EQ(ggZORCol()->Cuivre, 0);
        // The stored name keeps its two trailing spaces, while the combo shows it as "B1". An
        // untouched name is therefore compared exactly.
        EXPECT_EQ(ggZOR()->Hypotheses(1)->Nom, "B1  ");
        EXPECT_EQ(ggEtatEtude, 0);
        EXPECT_EQ(menu.calculs, 0);
    }
    // Each opening reads the study afresh.
    ZORDonneesGenerales& f = ouvre();
    EXPECT_EQ(f.Commune->text(), "");
    EXPECT_FALSE(f.optCuivre[0]->Value());
}

TEST_F(DonneesGenerales, CommandsShowTheEditorsModelessUnderTheHourglass)
{
    edition::ZOREditGenerales_Click();
    EXPECT_TRUE(zorDonneesGenerales().Charge());
    EXPECT_TRUE(zorDonneesGenerales().isVisible());
    EXPECT_FALSE(zorDonneesGenerales().isModal());
    // Requiring at least two recorded pointers makes front() and back() safe to read. The
    // hourglass comes first and the arrow comes last.
    ASSERT_GE(ui().pointeurs.size(), 2u);
    EXPECT_EQ(ui().pointeurs.front(), ihm::Pointeur::Sablier);
    EXPECT_EQ(ui().pointeurs.back(), ihm::Pointeur::Fleche);

    // Clearing the pointer record lets the second command be checked for exactly one hourglass
    // followed by one arrow.
    ui().pointeurs.clear();
    edition::EditerAppui_Click();
    EXPECT_TRUE(zorEditerSupport().Charge());
    EXPECT_TRUE(zorEditerSupport().isVisible());
    // Opening the support editor hides the menu frame and deactivates the menu bar.
    EXPECT_FALSE(menu.frameVisible);
    EXPECT_FALSE(menu.barreActive);
    EXPECT_EQ(ui().pointeurs, std::vector<ihm::Pointeur>({ihm::Pointeur::Sablier, ihm::Pointeur::Fleche}));
}
