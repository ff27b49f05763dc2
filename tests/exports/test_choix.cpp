// The pole chooser: preselections, validation order, every way of leaving it
// without a choice, and what stays in the shared array.
#include "AideExports.h"
#include "exports/ChoixPlusieursSupport.h"
#include "controls/FenetreUnique.h"
#include "controls/Ecran.h"
#include "model/Globals.h"
#include "UiScriptee.h"
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using aide::choisit;
using aide::pole;

namespace {

// Each test starts from the five poles below, and the fixture's helpers drive the chooser through
// the scripted UI.
class Choix : public aide::TestExports {
protected:
    // choix pushes its answer onto ui->modales, and the tests read the cursor shapes recorded in
    // ui->pointeurs.
    AvecUiScriptee ui;

    void SetUp() override
    {
        // The base setup runs first, then the poles are added to the collection that ggZORCol()
        // returns.
        aide::TestExports::SetUp();
        // P1, P2 (replacement), P1 again (reinforcement), an empty name, P4.
        auto& e = *ggZORCol();
        e.AddObj(pole("P1"));
        auto p2 = pole("P2");
        choisit(*p2, 0, "M2-7", "FM", "NX", 7);
        e.AddObj(p2);
        auto p1bis = pole("P1");
        choisit(*p1bis, 1, "FL-7", "F", "F", 7);
        e.AddObj(p1bis);
        // The empty name and the trailing blank of "P4 " come back exactly as stored, so choisis()
        // expects "" and "P4 ".
        e.AddObj(pole(""));
        e.AddObj(pole("P4 "));
    }

    // Runs the chooser; `action` acts on the window and gives its answer.
    std::vector<int> choix(bool remplacementSeulement, std::function<int(ChoixPlusieursSupport&)> action)
    {
        // The handler captures this vector by reference. That is valid because the handler runs
        // inside AfficherFeuille, before choix returns.
        std::vector<int> selection;
        // The handler answers the next modal dialog. It records the rows selected before action
        // runs, so choix returns the preselection, not what the user ends with.
        ui->modales.push_back([&](QDialog& d) {
            // If the modal dialog is not a ChoixPlusieursSupport, the reference dynamic_cast
            // throws std::bad_cast and the test fails.
            auto& f = dynamic_cast<ChoixPlusieursSupport&>(d);
            for (int i = 0; i < f.NumSup->count(); ++i)
                if (f.NumSup->item(i)->isSelected())
                    selection.push_back(i);
            // The value action returns becomes the dialog's result.
            return action(f);
        });
        ChoixPlusieursSupport::AfficherFeuille(QStringLiteral("Texte de l'appelant"), remplacementSeulement);
        return selection;
    }

    // Used as an action: the click on the validate button sets the result that is then read back.
    static int valider(ChoixPlusieursSupport& f)
    {
        f.BtnValider->click();
        return f.result();
    }

    // Reads only the first ggNbAppuisChoisis slots, because the slots past the count can still
    // hold names from an earlier choice.
    QStringList choisis() const
    {
        QStringList r;
        for (int i = 0; i < ggNbAppuisChoisis; ++i)
            r << ggAppuisChoisis[size_t(i)];
        return r;
    }
};

TEST_F(Choix, PreselectionsEtValidationDansLOrdreDeLaListe)
{
    // With false every pole is preselected, including the one with an empty name.
    EXPECT_EQ(PreselectionAppuis(*ggZORCol(), false), (std::vector<bool>{true, true, true, true, true}));
    // With true only P2 and the second P1, the two poles given a chosen pole by choisit, are
    // preselected.
    EXPECT_EQ(PreselectionAppuis(*ggZORCol(), true), (std::vector<bool>{false, true, true, false, false}));

    // Every pole preselected: all names, as stored, in study order.
    EXPECT_EQ(choix(false, valider), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(choisis(), (QStringList{"P1", "P2", "P1", "", "P4 "}));
    // Once the chooser closes, the last cursor shape set is the arrow.
    EXPECT_EQ(ui->pointeurs.back(), ihm::Pointeur::Fleche);

    // Only the poles with a chosen pole; the user adds P4 by hand.
    EXPECT_EQ(choix(true,
                    [](ChoixPlusieursSupport& f) {
                        // Row 4 is selected after the preselection was recorded. The returned
                        // vector is therefore {1, 2}, while the stored names also hold "P4 ".
                        f.NumSup->item(4)->setSelected(true);
                        return valider(f);
                    }),
              (std::vector<int>{1, 2}));
    EXPECT_EQ(choisis(), (QStringList{"P2", "P1", "P4 "}));
    // Slots beyond the count keep the earlier names.
    EXPECT_EQ(ggAppuisChoisis[3], "");
    EXPECT_EQ(ggAppuisChoisis[4], "P4 ");
}

TEST_F(Choix, AnnulerEchapOuCaseDeFermetureNeChoisissentRien)
{
    // Fills the shared array with five names first, so keeping it unchanged means something.
    choix(false, valider);
    const std::vector<QString> avant = ggAppuisChoisis;
    const std::function<int(ChoixPlusieursSupport&)> sorties[] = {
        [](ChoixPlusieursSupport& f) {
            f.BtnAnnuler->click();
            return f.result();
        },
        [](ChoixPlusieursSupport& f) {
            // The window is shown before the key click and the close, so they reach it as they
            // would from a user.
            f.show();
            QTest::keyClick(f.NumSup, Qt::Key_Escape);
            return f.result();
        },
        [](ChoixPlusieursSupport& f) {
            f.show();
            f.close();
            return f.result();
        },
        // A window that is not answered at all.
        [](ChoixPlusieursSupport&) { return int(QDialog::Rejected); },
    };
    for (const auto& sortie : sorties) {
        // The count is forced to 5 before each exit, so reading 0 afterwards proves that the exit
        // reset it.
        ggNbAppuisChoisis = 5;
        choix(false, sortie);
        EXPECT_EQ(ggNbAppuisChoisis, 0);
        // Only the count drops to 0; the names themselves are left in place.
        EXPECT_EQ(ggAppuisChoisis, avant);
    }
}

TEST_F(Choix, EtudeVideEtTableauAgrandi)
{
    // An empty collection gives no rows, so validating selects nothing.
    ggZORCol() = std::make_shared<clsZORCol>();
    EXPECT_EQ(choix(false, valider), std::vector<int>{});
    EXPECT_EQ(ggNbAppuisChoisis, 0);

    // More than 501 poles: the array grows, every name kept.
    QStringList noms;
    for (int i = 0; i < 600; ++i)
        noms << QStringLiteral("A%1").arg(i);
    RetientAppuisChoisis(noms);
    EXPECT_EQ(ggNbAppuisChoisis, 600);
    EXPECT_EQ(ggAppuisChoisis[599], "A599");
    // A shorter list does not shrink the array: its size stays 600 and slot 1 still reads "A1".
    RetientAppuisChoisis({QStringLiteral("B")});
    EXPECT_EQ(ggAppuisChoisis.size(), 600u);
    EXPECT_EQ(ggAppuisChoisis[1], "A1");
}

TEST_F(Choix, DispositionEtImage)
{
    // With a main width of 12000 the 5250-wide window sits at x = px((12000 - 5250) / 2) =
    // px(3375), with y = px(600).
    fenetres::crochets().largeurPrincipale = [] { return 12000; };
    choix(true, [](ChoixPlusieursSupport& f) {
        EXPECT_EQ(f.windowTitle(), "Choix appuis");
        EXPECT_EQ(f.lblDescription->text(), "Texte de l'appelant");
        EXPECT_TRUE(f.lblDescription->wordWrap());
        EXPECT_EQ(f.NumSup->selectionMode(), QAbstractItemView::ExtendedSelection);
        EXPECT_TRUE(f.BtnValider->isDefault());
        EXPECT_EQ(f.pos(), QPoint(ecran::px((12000 - 5250) / 2), ecran::px(600)));
        // A longer caller text, so the saved picture shows it wrapped.
        f.lblDescription->setText(QStringLiteral(
            "Les fiches MIRALD à fournir concernent les appuis remplacés ou renforcés, ainsi que les appuis "
            "utilisés appartenant à Vantel sans étiquete bleue"));
        f.show();
        // A short wait before grab so the shown window has been laid out.
        QTest::qWait(20);
        f.grab().save(aide::sortie(QStringLiteral("choix-appuis.png")));
        // Enter validates.
        QTest::keyClick(f.NumSup, Qt::Key_Return);
        return f.result();
    });
    // Resets the hook so later tests do not see a width of 12000.
    fenetres::crochets().largeurPrincipale = nullptr;
    // Enter validated the two preselected poles, P2 and the second P1.
    EXPECT_EQ(ggNbAppuisChoisis, 2);
}

}
