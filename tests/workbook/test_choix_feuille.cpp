// The sheet choice window, offscreen, answered through the seam.
#include "AideLecteur.h"
#include "workbook/ChoixFeuille.h"
#include "model/Globals.h"
#include "workbook/LecteurEtude.h"
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// Six sheet names as a study workbook holds them. The window offers only four of them: Etude,
// Export 1, Export 2 and Calage Raster. Bases and Photos are never listed, as
// LignesOffertesEtImage expects.
const QStringList kNoms = {"Etude", "Bases", "Photos", "Export 1", "Export 2", "Calage Raster"};

// Shows the window through a scripted user who does what geste says.
QString choix(const std::function<void(ChoixFeuille&)>& geste, QStringList* offertes = nullptr,
              std::vector<QString>* messages = nullptr, const QStringList& noms = kNoms)
{
    // Queues one scripted answer for the next modal dialog, then calls ChoixParFenetre, which
    // raises it. The handler shows the window and waits until it is exposed, so QTest mouse and
    // key events reach real widgets. It then records the offered lines if asked, plays geste and
    // returns the dialog's result. The value returned here is ChoixParFenetre's answer: the
    // offered row counted from 1, or "-1" when nothing is chosen.
    AvecUiScriptee ui;
    ui->modales.push_back([&](QDialog& d) {
        auto& c = dynamic_cast<ChoixFeuille&>(d);
        c.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&c));
        if (offertes)
            for (int i = 0; i < c.ListeFeuilles->count(); ++i)
                *offertes << c.ListeFeuilles->item(i)->text();
        geste(c);
        return c.result();
    });
    const QString r = lecteur::ChoixParFenetre(noms);
    // The messages are copied out while the scripted interface ui is still alive; it is a local of
    // this function.
    if (messages)
        *messages = ui->messages;
    return r;
}

// Sets the current row of the list, which also selects it, as a click on that line would.
void selectionne(ChoixFeuille& c, int ligne) { c.ListeFeuilles->setCurrentRow(ligne); }

}

TEST(ChoixFeuille, LignesOffertesEtImage)
{
    QStringList offertes;
    const QString r = choix(
        [](ChoixFeuille& c) {
            selectionne(c, 2);
            EXPECT_EQ(c.windowTitle(), "Choix feuille à importer");
            EXPECT_EQ(c.BtnValider->text(), "&Valider");
            EXPECT_EQ(c.BtnAnnuler->text(), "&Annuler");
            // The window's image is kept in the tests' output folder for a person to look at; the
            // save must succeed.
            EXPECT_TRUE(c.grab().save(dossierSortieTests() + "/ChoixFeuille.png"));
            QTest::mouseClick(c.BtnValider, Qt::LeftButton);
        },
        &offertes);
    // Row 2 selected is the third offered line, Export 2, so the answer is "3". The answer counts
    // offered lines, not the workbook's six sheets.
    EXPECT_EQ(offertes, (QStringList{"Etude", "Export 1", "Export 2", "Calage Raster"}));
    EXPECT_EQ(r, "3");
}

TEST(ChoixFeuille, ReponsesSelonLeGeste)
{
    struct Cas {
        const char* nom;
        std::function<void(ChoixFeuille&)> geste;
        QString attendu;
    };
    const Cas cas[] = {
        // The newest export sheet is shown selected: "Valider" reads it.
        {"Valider sans clic",
         [](ChoixFeuille& c) {
             // With no gesture at all, row 2 (Export 2, the newest export sheet) is both selected
             // and current. That is why "Valider sans clic" and Return both answer "3".
             EXPECT_TRUE(c.ListeFeuilles->item(2)->isSelected());
             EXPECT_EQ(c.ListeFeuilles->currentRow(), 2);
             EXPECT_TRUE(c.BtnValider->isEnabled());
             QTest::mouseClick(c.BtnValider, Qt::LeftButton);
         },
         "3"},
        {"sans ligne sélectionnée, Valider ne peut pas être pressé",
         [](ChoixFeuille& c) {
             // With the selection cleared, the button is disabled. Even a direct call to
             // BtnValider_Click leaves the window open. Selecting a line enables the button again,
             // and closing then still answers "-1".
             c.ListeFeuilles->clearSelection();
             EXPECT_FALSE(c.BtnValider->isEnabled());
             c.BtnValider_Click();
             EXPECT_TRUE(c.isVisible());
             selectionne(c, 1);
             EXPECT_TRUE(c.BtnValider->isEnabled());
             c.close();
         },
         "-1"},
        {"double clic",
         [](ChoixFeuille& c) {
             QListWidget* l = c.ListeFeuilles;
             // A click, then a double click, at the centre of row 1 (Export 1) validates it
             // without the button, so the answer is "2".
             const QRect r = l->visualItemRect(l->item(1));
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
             QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
         },
         "2"},
        {"Annuler après sélection",
         [](ChoixFeuille& c) {
             selectionne(c, 0);
             // A selection followed by Annuler, Escape or the close box always answers "-1". A
             // selected line is never taken on its own.
             QTest::mouseClick(c.BtnAnnuler, Qt::LeftButton);
         },
         "-1"},
        {"Échap dans la liste",
         [](ChoixFeuille& c) {
             selectionne(c, 1);
             QTest::keyClick(c.ListeFeuilles, Qt::Key_Escape);
         },
         "-1"},
        {"case de fermeture",
         [](ChoixFeuille& c) {
             selectionne(c, 1);
             c.close();
         },
         "-1"},
        {"Entrée valide la feuille proposée",
         [](ChoixFeuille& c) { QTest::keyClick(c.ListeFeuilles, Qt::Key_Return); },
         "3"},
        {"Entrée valide la feuille choisie",
         [](ChoixFeuille& c) {
             selectionne(c, 1);
             QTest::keyClick(c.ListeFeuilles, Qt::Key_Enter);
         },
         "2"},
        {"Échap sur le bouton Valider",
         [](ChoixFeuille& c) {
             // Escape is tried with the focus on the Valider button too, so that a focused button
             // does not take Escape as a validation.
             c.BtnValider->setFocus();
             QTest::keyClick(c.BtnValider, Qt::Key_Escape);
         },
         "-1"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(choix(c.geste), c.attendu);
    }
}

// The line offered selected is the newest export sheet, the last one named
// "Export n" as the export names its sheets, whatever the sheets after it
// (a copy of it among them); without an export sheet, the first line.
TEST(ChoixFeuille, LaDerniereFeuilleDExportEstProposee)
{
    struct Cas {
        QStringList noms;
        QString proposee;
        QString reponse;
    };
    // Traced cases: with Export 7 then Export 3, the last "Export n" line is proposed, Export 3,
    // not the higher number. It is the third offered line, so the answer is "3". With Export 1, 2
    // and 10, Export 10 is the fourth offered line, so "4". A list with no export sheet proposes
    // Etude, so "1".
    const std::vector<Cas> cas = {
        {kNoms, "Export 2", "3"},
        {{"Etude", "Bases", "Photos", "Export 7", "Export 3", "Calage Raster"}, "Export 3", "3"},
        {{"Etude", "Bases", "Photos", "Export 1", "Export 2", "Export 10"}, "Export 10", "4"},
        // A copy of the export sheet a spreadsheet made is no export.
        {{"Etude", "Bases", "Photos", "Export 1", "Export 1_2"}, "Export 1", "2"},
        {{"Etude", "Bases", "Photos", "Export 1", "Export 1 (2)", "Calage Raster"}, "Export 1", "2"},
        {{"Etude", "Bases", "Photos", "Calage Raster"}, "Etude", "1"},
        {{"Etude", "Bases", "Photos", "Notes", "Résumé"}, "Etude", "1"},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.noms.join(", ").toStdString());
        QString proposee;
        const QString r = choix(
            [&](ChoixFeuille& c) {
                proposee = c.ListeFeuilles->currentItem()->text();
                // Exactly one line is selected, the proposed one, so Valider reads that line and
                // no other.
                EXPECT_EQ(c.ListeFeuilles->selectedItems().size(), 1);
                c.BtnValider->click();
            },
            nullptr, nullptr, k.noms);
        EXPECT_EQ(proposee, k.proposee);
        EXPECT_EQ(r, k.reponse);
    }
}

// "Calage Raster" holds no study: validating it says so and keeps the window
// open for another choice; cancelled then, nothing is chosen.
TEST(ChoixFeuille, LaFeuilleDeCalageNEstPasUneEtude)
{
    std::vector<QString> messages;
    QString r = choix(
        [](ChoixFeuille& c) {
            // Row 3 is Calage Raster. Validating it leaves the window open with FeuilleChoisie
            // still -1. So does a double click on the same row. Each attempt adds one message,
            // hence the two expected messages.
            selectionne(c, 3);
            QTest::mouseClick(c.BtnValider, Qt::LeftButton);
            EXPECT_TRUE(c.isVisible());
            EXPECT_EQ(c.FeuilleChoisie, -1);
            QListWidget* l = c.ListeFeuilles;
            const QRect zone = l->visualItemRect(l->item(3));
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, zone.center());
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, zone.center());
            EXPECT_TRUE(c.isVisible());
            // After the two refusals, another line can still be chosen. Row 1 is Export 1, so the
            // answer is "2".
            selectionne(c, 1);
            QTest::mouseClick(c.BtnValider, Qt::LeftButton);
        },
        nullptr, &messages);
    EXPECT_EQ(r, "2");
    EXPECT_EQ(messages, std::vector<QString>(2, lecteur::MessageFeuilleCalage()));
    EXPECT_TRUE(messages[0].contains("Calage Raster"));
}

// The reader with the window: the third line of a five-sheet workbook reads
// sheet 5; the close box reads nothing and shows nothing.
TEST_F(TestLecteur, LecteurAvecLaFenetre)
{
    // The reader is set to ask through the window; each read takes the next queued modal answer.
    lecteur::choixFeuille() = lecteur::ChoixParFenetre;
    ui().modales.push_back([](QDialog& d) {
        auto& c = dynamic_cast<ChoixFeuille&>(d);
        selectionne(c, 2);
        c.BtnValider_Click();
        return c.result();
    });
    lit("cinq_feuilles");
    EXPECT_EQ(ggZORCol()->Count(), 3);
    EXPECT_EQ(ggZORCol()->Item(0)->Support->Nom, "E1");

    ui().modales.push_back([](QDialog& d) {
        // The close box answers "-1". The reader then builds no pole and shows no message; only
        // the journal records ifeuille=-1.
        d.close();
        return d.result();
    });
    lit("cinq_feuilles");
    EXPECT_EQ(ggZORCol()->Count(), 0);
    EXPECT_EQ(ui().messages, std::vector<QString>{});
    EXPECT_TRUE(journal().contains("import liste appuis, ifeuille=-1"));
}
