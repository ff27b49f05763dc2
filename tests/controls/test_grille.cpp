// The grid adapter: header row, appended rows, row data, hidden rows, colours
// painted from &HBBGGRR values, widths in twips, sorting and user edits.
#include "controls/Ecran.h"
#include "model/Erreur.h"
#include "controls/Grille.h"
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Builds a grid of three columns whose row 0 is the header row, so data rows appended later start
// at row 1; the caller owns the result.
Grille* nouvelleGrille()
{
    auto* g = new Grille;
    g->setCols(3);
    g->setEnTete({"A", "B\nb", "C"});
    return g;
}
}

TEST(Grille, LignesEnTeteEtTextes)
{
    std::unique_ptr<Grille> g(nouvelleGrille());
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(g->TextMatrix(0, 1), "B\nb");
    // AddItem splits its text on tabs, and a line with fewer fields leaves the remaining cells
    // empty.
    g->AddItem("x\ty");
    g->AddItem("1\t2\t3\t4");
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(1, 0), "x");
    EXPECT_EQ(g->TextMatrix(1, 1), "y");
    EXPECT_EQ(g->TextMatrix(1, 2), "");
    EXPECT_EQ(g->TextMatrix(2, 2), "3");
    g->setTextMatrix(1, 2, "z");
    EXPECT_EQ(g->TextMatrix(1, 2), "z");
    // With three rows and three columns, row 3 and column 3 are one past the end, so both accesses
    // throw ErreurZor.
    EXPECT_THROW(g->TextMatrix(3, 0), ErreurZor);
    EXPECT_THROW(g->setTextMatrix(1, 3, "?"), ErreurZor);
    // Shrinking to 1 row keeps only the header, and growing back to 3 gives empty rows: row 2,
    // column 1 held "2" before and reads "" after.
    g->setRows(1);
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(g->TextMatrix(0, 0), "A");
    g->setRows(3);
    EXPECT_EQ(g->TextMatrix(2, 1), "");
}

TEST(Grille, CouleursPeintesEnBGR)
{
    std::unique_ptr<Grille> g(nouvelleGrille());
    g->AddItem("\t\t");
    g->AddItem("\t\t");
    // This range form colours row 1 from column 0 to column 2, while an uncoloured cell reads back
    // as 0.
    g->setCellBackColor(1, 0, 1, 2, 0x80FF);
    g->setCellBackColor(2, 1, 0xC0FFFF);
    EXPECT_EQ(g->CellBackColor(1, 2), 0x80FF);
    EXPECT_EQ(g->CellBackColor(2, 0), 0);
    g->setCellBackColor(1, 2, 0);
    EXPECT_EQ(g->CellBackColor(1, 2), 0);

    // Amber &H80FF is painted orange (red 255, green 128), not blue.
    g->resize(400, 200);
    g->show();
    const QImage img = g->grab().toImage();
    QTableWidget* t = g->table();
    // Table row 0 holds grid row 1, because the header row is not a table row; the sample point
    // sits 3 pixels inside the cell's corner, which keeps it off the grid line.
    const QRect cel = t->visualItemRect(t->item(0, 0));
    const QPoint p = t->viewport()->mapTo(g.get(), cel.topLeft() + QPoint(3, 3));
    // The grab is made in device pixels, so the widget point is scaled by the device pixel ratio
    // before reading.
    const QColor c = img.pixelColor(p * img.devicePixelRatio());
    EXPECT_EQ(c.red(), 255);
    EXPECT_EQ(c.green(), 128);
    EXPECT_EQ(c.blue(), 0);
    const QRect cel2 = t->visualItemRect(t->item(1, 1));
    const QColor c2 = img.pixelColor(t->viewport()->mapTo(g.get(), cel2.topLeft() + QPoint(3, 3)));
    // &HC0FFFF splits into blue C0, green FF and red FF, which gives (255, 255, 192).
    EXPECT_EQ(c2, QColor(255, 255, 192));
}

TEST(Grille, LargeursEnTwips)
{
    std::unique_ptr<Grille> g(nouvelleGrille());
    g->setColWidth(1, 2953);
    EXPECT_EQ(g->ColWidth(1), 2953);
    // ColWidth returns the twips that were set, not a value recomputed from the 197 pixels.
    EXPECT_EQ(g->table()->columnWidth(1), 197);
    // Halves round to the even neighbour: 1473.5 and 1474.5 both give 1474.
    EXPECT_EQ(ecran::arrondiPair(1473.5), 1474);
    EXPECT_EQ(ecran::arrondiPair(1474.5), 1474);
}

TEST(Grille, TriStableAvecDonneesEtLignesCachees)
{
    std::unique_ptr<Grille> g(nouvelleGrille());
    const char* lignes[] = {"a\t40\tx", "b\t12\ty", "c\t25\tz", "d\t12\tw"};
    for (int i = 0; i < 4; ++i) {
        g->AddItem(lignes[i]);
        // Each row carries a support whose RefMirald equals the row's first cell, so the loop
        // below can check that the data moved with its row.
        auto s = std::make_shared<clsSupport>();
        s->RefMirald = QString(QChar('a' + i));
        g->setRowData(i + 1, QVariant::fromValue(s));
    }
    // Row 1 ("a", 40) is hidden and coloured; after the sort it is last, at row 4, and keeps both
    // its hidden state and its colour.
    g->setRowHidden(1, true);
    g->setCellBackColor(1, 1, 0x80FF);
    g->setColSort(1, Grille::Tri::NumeriqueCroissant);
    // A numeric ascending sort on column 1 gives 12, 12, 25, 40, and the two 12s keep their first
    // order, b before d.
    g->TrieParColonnes();
    QStringList ordre;
    for (int r = 1; r < g->Rows(); ++r) {
        ordre << g->TextMatrix(r, 0);
        EXPECT_EQ(g->RowSupport(r)->RefMirald, g->TextMatrix(r, 0));
    }
    EXPECT_EQ(ordre, QStringList({"b", "d", "c", "a"}));
    EXPECT_TRUE(g->RowHidden(4));
    EXPECT_FALSE(g->RowHidden(1));
    EXPECT_EQ(g->CellBackColor(4, 1), 0x80FF);

    // A click on a header sorts on that column, reversed on a second click.
    g->TrieColonne(2);
    // Ascending on column 2 gives w, x, y, z, so w is in row 1.
    EXPECT_EQ(g->TextMatrix(1, 2), "w");
    g->TrieColonne(2);
    EXPECT_EQ(g->TextMatrix(1, 2), "z");
    EXPECT_EQ(g->table()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The header row carries no support.
    EXPECT_FALSE(g->RowSupport(0));
}

// A click of the mouse on a header sorts only a grid that allows it; every
// other grid keeps its rows where the window put them.
TEST(Grille, ClicSurEnTeteTrieSeulementSiPermis)
{
    for (const bool permis : {false, true}) {
        std::unique_ptr<Grille> g(nouvelleGrille());
        for (const char* l : {"b\t2", "c\t1", "a\t3"})
            g->AddItem(l);
        g->setTriParEnTete(permis);
        g->resize(400, 200);
        g->show();
        QHeaderView* h = g->table()->horizontalHeader();
        // The click lands in the middle of the first column's section, in the header viewport's
        // coordinates.
        const QPoint centre(h->sectionViewportPosition(0) + h->sectionSize(0) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centre);
        QStringList ordre;
        for (int r = 1; r < g->Rows(); ++r)
            ordre << g->TextMatrix(r, 0);
        // Sorting on column 0 gives a, b, c; without permission the rows stay in the order they
        // were added, b, c, a.
        EXPECT_EQ(ordre, permis ? QStringList({"a", "b", "c"}) : QStringList({"b", "c", "a"})) << permis;
        EXPECT_EQ(h->isSortIndicatorShown(), permis);
    }
}

TEST(Grille, EditionParLUtilisateur)
{
    std::unique_ptr<Grille> g(nouvelleGrille());
    g->AddItem("a\tb\t");
    g->setColCaseACocher(2, true);
    std::vector<std::pair<int, int>> apres;
    // BeforeEdit cancels every column except 2, the check-box column, so the text edit of column 0
    // fails even after setEditable(true).
    g->BeforeEdit = [](int, int col, bool& annule) { annule = col != 2; };
    g->AfterEdit = [&](int r, int c) { apres.emplace_back(r, c); };
    EXPECT_FALSE(g->EditeCellule(1, 0, "z")) << "not editable yet";
    g->setEditable(true);
    EXPECT_FALSE(g->EditeCellule(1, 0, "z"));
    EXPECT_EQ(g->TextMatrix(1, 0), "a");
    // Each toggle flips the cell between "1" and "0" and reaches AfterEdit, which is why two calls
    // are recorded.
    EXPECT_TRUE(g->BasculeCase(1, 2));
    EXPECT_EQ(g->TextMatrix(1, 2), "1");
    EXPECT_TRUE(g->BasculeCase(1, 2));
    EXPECT_EQ(g->TextMatrix(1, 2), "0");
    EXPECT_EQ(apres.size(), 2u);
}

// A column with choices edits through a list holding them; hidden columns
// keep their cells; the cursor row is 0 off the data rows.
TEST(Grille, ChoixColonnesCacheesEtLigneCourante)
{
    Grille g;
    g.setCols(3);
    g.AddItem(QStringLiteral("P1\tNon\tx"));
    g.AddItem(QStringLiteral("P2\tOui\ty"));
    // Choices are separated by "|", and a lone blank counts as a choice of its own.
    g.setColListe(1, QStringLiteral("Oui|Non| "));
    EXPECT_EQ(g.ColListe(1), QStringList({"Oui", "Non", " "}));
    EXPECT_TRUE(g.ColListe(2).isEmpty());
    g.setEditable(true);
    int apres = 0;
    g.AfterEdit = [&](int row, int col) { apres += row * 10 + col; };

    QAbstractItemDelegate* d = g.table()->itemDelegate();
    // Model row 0 is grid row 1, as the later read through TextMatrix(1, 1) shows.
    const QModelIndex i = g.table()->model()->index(0, 1);
    QWidget* editeur = d->createEditor(g.table()->viewport(), QStyleOptionViewItem(), i);
    auto* liste = qobject_cast<QComboBox*>(editeur);
    ASSERT_NE(liste, nullptr);
    d->setEditorData(editeur, i);
    EXPECT_EQ(liste->currentText(), "Non");
    liste->setCurrentIndex(2);
    d->setModelData(editeur, g.table()->model(), i);
    EXPECT_EQ(g.TextMatrix(1, 1), " ");
    // AfterEdit received row 1 and column 1, which the sum row * 10 + col records as 11.
    EXPECT_EQ(apres, 11);
    delete editeur;
    // Column 2 has no choices, so its editor is not a list.
    QWidget* texte = d->createEditor(g.table()->viewport(), QStyleOptionViewItem(), g.table()->model()->index(0, 2));
    EXPECT_EQ(qobject_cast<QComboBox*>(texte), nullptr);
    delete texte;

    // Hiding column 2 leaves its cells readable: row 2 still holds "y".
    g.setColHidden(2, true);
    EXPECT_TRUE(g.ColHidden(2));
    EXPECT_EQ(g.TextMatrix(2, 2), "y");
    EXPECT_EQ(g.Row(), 0);
    g.setRow(2);
    EXPECT_EQ(g.Row(), 2);
    g.setRow(0);
    EXPECT_EQ(g.Row(), 0);
}
