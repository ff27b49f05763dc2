// Writing cells, formats, sheets and page setup, read back by the layer and
// by openpyxl.
#include "AideClasseur.h"
#include "classeur/OuvreExcel.h"
#include "model/Records.h"
#include <QFile>
#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace classeur;
using aide::cellule;

namespace {

class Ecriture : public aide::TestClasseur {
protected:
    // Round trip through bytes: what the layer writes must read back the same. "relu" is the name
    // given to the copy.
    Workbook relire(const Workbook& wb) { return xl.Workbooks().AjouterDepuisOctets(wb.EnregistrerEnOctets(), "relu"); }
};

TEST_F(Ecriture, SaisieCommeAuClavierSansJamaisDeFormule)
{
    Workbook wb = xl.Workbooks().Add();
    Worksheet ws = wb.Sheets(1);
    ws.Cells(1, 1).Value(12.5);
    ws.Cells(2, 1).Value(2);
    ws.Cells(3, 1).Value("'0123");               // the text mark keeps the zero
    ws.Cells(4, 1).Value("=SOMME(A1:A2)");       // a text, never a formula
    ws.Cells(5, 1).Value("12,5");                // a text stays a text
    ws.Cells(6, 1).Value("  espaces  ");
    ws.Cells(7, 1).Value(QDate(2024, 3, 15));
    // A control character and a text shaped like an XML escape must come back exactly as typed.
    ws.Cells(8, 1).Value(QString::fromUtf8("bip\x01 et _x0041_"));
    ws.Cells(9, 1).Value("'007");
    ws.Cells(9, 1).Value(7);                     // a new entry drops the text mark
    ws.Cells(10, 1).Font().Bold(true);
    ws.Cells(10, 1).Value("effacé");
    ws.Cells(10, 1).Value("");                   // emptied, its format kept
    // The double just above 0.1 must keep its exact value, even though its text shows only "0,1".
    ws.Cells(11, 1).Value(std::nextafter(0.1, 1.0));
    // A lone text mark leaves an empty text, as the twelfth expected text shows.
    ws.Cells(12, 1).Value("'");
    ws.Cells(13, 1).Value(Valeur::booleen(true));

    // NaN is refused, and the message names the cell A2.
    const ErreurZor nan = aide::erreurDe([&] { ws.Cells(2, 1).Value(std::numeric_limits<double>::quiet_NaN()); });
    EXPECT_TRUE(nan.description().contains("A2"));
    // 32 768 characters is one past the limit. The message writes the limit with a French
    // thousands space.
    EXPECT_TRUE(aide::erreurDe([&] { ws.Cells(2, 1).Value(QString(32768, QLatin1Char('x'))); }).description().contains("32 767"));
    // Row 0 and column 16 385 lie outside the sheet, and both give error 1004.
    EXPECT_EQ(aide::erreurDe([&] { ws.Cells(0, 1); }).numero(), 1004);
    EXPECT_EQ(aide::erreurDe([&] { ws.Cells(1, 16385); }).numero(), 1004);

    Workbook relu = relire(wb);
    Worksheet r = relu.Sheets(1);
    // These are the texts as displayed under the French locale: decimal comma, day/month/year
    // date, and Vrai for true.
    const char* attendus[] = {"12,5", "2", "0123", "=SOMME(A1:A2)", "12,5", "  espaces  ", "15/03/2024",
                              "bip\x01 et _x0041_", "7", "", "0,1", "", "Vrai"};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(r.Cells(i + 1, 1).Text(), QString::fromUtf8(attendus[i])) << "ligne " << i + 1;
    EXPECT_DOUBLE_EQ(r.Cells(11, 1).Value().enNombre(), std::nextafter(0.1, 1.0));
    EXPECT_TRUE(r.Cells(10, 1).Font().Bold());
    // "12,5" typed as text stays a text and is not converted to a number.
    EXPECT_EQ(r.Cells(5, 1).Value().type(), Valeur::Type::Texte);

    const QString chemin = aide::sortie("saisie.xlsx");
    wb.SaveAs(chemin);
    // openpyxl reads the raw file. "prefixe" says whether the text mark was kept. A7 is a date
    // carrying a built-in date format. A10 has no value but is still bold.
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{
        {"feuilles", QJsonArray{"Feuil1"}},
        {"cellules", QJsonArray{
            cellule("Feuil1", "A1", {{"valeur", 12.5}, {"type", "n"}, {"prefixe", false}}),
            cellule("Feuil1", "A2", {{"valeur", 2}, {"type", "n"}}),
            cellule("Feuil1", "A3", {{"valeur", "0123"}, {"type", "s"}, {"prefixe", true}}),
            cellule("Feuil1", "A4", {{"valeur", "=SOMME(A1:A2)"}, {"type", "s"}}),
            cellule("Feuil1", "A5", {{"valeur", "12,5"}, {"type", "s"}}),
            cellule("Feuil1", "A6", {{"valeur", "  espaces  "}}),
            cellule("Feuil1", "A7", {{"valeur", "2024-03-15T00:00:00"}, {"format", "mm-dd-yy"}}),
            cellule("Feuil1", "A9", {{"valeur", 7}, {"prefixe", false}}),
            cellule("Feuil1", "A10", {{"valeur", QJsonValue()}, {"gras", true}}),
            cellule("Feuil1", "A13", {{"valeur", true}, {"type", "b"}}),
        }},
    });
}

TEST_F(Ecriture, FormatsFondsBorduresHauteursCommeLExportDUneEtude)
{
    Workbook wb = xl.Workbooks().Add();
    Worksheet ws = wb.Sheets(1);
    ws.Name("Export 1");
    // Direction columns, then a pole block as the study writer draws it.
    for (int r = 9; r <= 11; ++r) {
        ws.Cells(r, 19).NumberFormat("@");
        // The cell is formatted as text before the value is written, so 0144 keeps its leading
        // zero.
        ws.Cells(r, 19).Value("0144");
        ws.Cells(r, 20).Value(35.5 + r);
        // In each turn, a height of 60 is set through the selection and then replaced by 15.75
        // through Rows, so 15.75 is what stays.
        ws.Rows(r).Select();
        xl.Selection().RowHeight(60);
        // The selected range grows from A8:AM9 to A8:AM11 and always starts at row 8. That is why
        // A8 also gets top alignment and wrapping.
        ws.Range(QStringLiteral("A8:AM%1").arg(r)).Select();
        xl.Selection().VerticalAlignment(xlTop);
        xl.Selection().WrapText(true);
        ws.Rows(r).RowHeight(15.75);
    }
    ws.Range("S9:S9").Select();
    xl.Selection().Font().Bold(true);
    ws.Cells(9, 6).Interior().Color(CouleursVerdict::OrangeExcel);
    ws.Cells(9, 7).Interior().Color(CouleursVerdict::VertExcel);
    ws.Cells(9, 8).Interior().Color(CouleursVerdict::RougeExcel);
    // Colours are given blue-green-red and written as ARGB. For example, 0xFFFF is blue 00, green
    // FF, red FF, and openpyxl sees it as FFFFFF00.
    ws.Cells(9, 23).Interior().Color(0xFFFF);
    ws.Range("A9:A11").Select();
    // Colour index 40 reads back through Color as 0x99CCFF, which the file holds as FFFFCC99.
    xl.Selection().Interior().ColorIndex(40);
    ws.Cells(9, 20).NumberFormat("0.00");
    ws.Range("A9:AM11").Select();
    // The inside horizontal lines are cleared first, then the inside vertical lines and the edges
    // are drawn. This leaves A10 with a left border but no top or bottom.
    xl.Selection().Borders(xlInsideHorizontal).LineStyle(xlNone);
    for (int bord : {xlInsideVertical, xlEdgeBottom, xlEdgeLeft, 1, xlEdgeTop})
        xl.Selection().Borders(bord).LineStyle(xlContinuous);
    // Borders() without an index draws every edge of the range, as the four thin sides of A13
    // show.
    ws.Range("A13:B14").Borders().LineStyle(xlContinuous);
    ws.Range("D13:D13").Borders(xlEdgeBottom).Weight(xlMedium);
    ws.Columns(1).ColumnWidth(25);

    EXPECT_EQ(ws.Cells(9, 19).NumberFormat(), "@");
    EXPECT_EQ(ws.Cells(10, 1).Interior().ColorIndex(), 40);
    EXPECT_EQ(ws.Cells(9, 1).Interior().Color(), 0x99CCFF);
    EXPECT_EQ(ws.Cells(9, 1).VerticalAlignment(), xlTop);
    EXPECT_TRUE(ws.Cells(9, 1).WrapText());
    EXPECT_EQ(ws.Cells(10, 2).Borders(xlEdgeTop).LineStyle(), xlNone);
    EXPECT_EQ(ws.Cells(10, 2).Borders(xlEdgeLeft).LineStyle(), xlContinuous);
    EXPECT_EQ(ws.Cells(13, 4).Borders(xlEdgeBottom).LineStyle(), xlContinuous);
    EXPECT_EQ(ws.Cells(13, 4).Borders(xlEdgeBottom).Weight(), xlMedium);
    EXPECT_DOUBLE_EQ(ws.Cells(9, 1).RowHeight(), 15.75);
    EXPECT_DOUBLE_EQ(ws.Cells(9, 1).ColumnWidth(), 25);
    // Each out-of-range input gives 1004: border index 42, a colour above 0xFFFFFF, colour index
    // 57, and a row height of 410.
    EXPECT_EQ(aide::erreurDe([&] { ws.Cells(1, 1).Borders(42).LineStyle(xlContinuous); }).numero(), 1004);
    EXPECT_EQ(aide::erreurDe([&] { ws.Cells(1, 1).Interior().Color(0x1000000); }).numero(), 1004);
    EXPECT_EQ(aide::erreurDe([&] { ws.Cells(1, 1).Interior().ColorIndex(57); }).numero(), 1004);
    EXPECT_EQ(aide::erreurDe([&] { ws.Rows(1).RowHeight(410); }).numero(), 1004);

    const QString chemin = aide::sortie("formats.xlsx");
    wb.SaveAs(chemin);
    const QString e = "Export 1";
    // The layer reads column A back as 25 wide, but the file is expected to store 25.7109375.
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{
        {"feuilles", QJsonArray{e}},
        {"cellules", QJsonArray{
            cellule(e, "S9", {{"valeur", "0144"}, {"type", "s"}, {"format", "@"}, {"gras", true}}),
            cellule(e, "S10", {{"format", "@"}, {"gras", false}}),
            cellule(e, "T9", {{"valeur", 44.5}, {"format", "0.00"}}),
            cellule(e, "F9", {{"fond", "FFFAAA46"}}),
            cellule(e, "G9", {{"fond", "FF92D050"}}),
            cellule(e, "H9", {{"fond", "FFFF0000"}}),
            cellule(e, "W9", {{"fond", "FFFFFF00"}}),
            cellule(e, "A10", {{"fond", "FFFFCC99"}, {"vertical", "top"}, {"retour", true}}),
            cellule(e, "A8", {{"vertical", "top"}, {"retour", true}}),
            cellule(e, "A9", {{"bordures", QJsonObject{{"left", "thin"}, {"top", "thin"}, {"bottom", QJsonValue()}}}}),
            cellule(e, "A10", {{"bordures", QJsonObject{{"left", "thin"}, {"top", QJsonValue()}, {"bottom", QJsonValue()}}}}),
            cellule(e, "B11", {{"bordures", QJsonObject{{"left", "thin"}, {"top", QJsonValue()}, {"bottom", "thin"}}}}),
            cellule(e, "AM10", {{"bordures", QJsonObject{{"left", "thin"}, {"right", QJsonValue()}}}}),
            cellule(e, "A13", {{"bordures", QJsonObject{{"left", "thin"}, {"right", "thin"}, {"top", "thin"}, {"bottom", "thin"}}}}),
            cellule(e, "D13", {{"bordures", QJsonObject{{"bottom", "medium"}}}}),
        }},
        {"lignes", QJsonArray{QJsonObject{{"feuille", e}, {"ligne", 9}, {"hauteur", 15.75}}}},
        {"colonnes", QJsonArray{QJsonObject{{"feuille", e}, {"colonne", "A"}, {"largeur", 25.7109375}}}},
    });
}

TEST_F(Ecriture, FeuillesAjouteesEtRenommees)
{
    Workbook wb = xl.Workbooks().Add(aide::fixture("modele.xlsx"));
    // The sheet appended after the two fixture sheets becomes active and is named Feuil3.
    Worksheet derniere = wb.Sheets().Add(std::nullopt, wb.Sheets(wb.Sheets().Count()));
    EXPECT_EQ(derniere.Index(), 3);
    EXPECT_EQ(derniere.Name(), "Feuil3");
    EXPECT_EQ(xl.ActiveSheet().Name(), "Feuil3");
    derniere.Name("Export 1");
    // A sheet added before the first one takes index 1 and pushes Modèle to second place. It is
    // later expected as Feuil4.
    Worksheet premiere = wb.Sheets().Add(wb.Sheets(1));
    EXPECT_EQ(premiere.Index(), 1);
    EXPECT_EQ(wb.Sheets(2).Name(), QString::fromUtf8("Modèle"));

    // Names the spreadsheet refuses: the sheet keeps its name.
    const char* refuses[] = {"", "123456789012345678901234567890AB", "a/b", "[x]", "'x", "x'", "History", "logo", "feuil4"};
    // Each name is refused: empty, 32 characters long, containing a slash or brackets, starting or
    // ending with an apostrophe, History, logo (which clashes with the existing Logo sheet
    // regardless of case), and feuil4 (which clashes with the new first sheet).
    for (const char* nom : refuses) {
        const ErreurZor e = aide::erreurDe([&] { derniere.Name(QString::fromUtf8(nom)); });
        EXPECT_EQ(e.numero(), 1004) << nom;
        EXPECT_FALSE(e.description().isEmpty());
        EXPECT_EQ(derniere.Name(), "Export 1");
    }
    // A change of case alone is accepted, because the only sheet with that name is this one.
    derniere.Name("EXPORT 1");   // the same sheet: a change of case is allowed
    derniere.Name("Export 1");

    // The print area and the names follow the sheet they name.
    wb.Sheets(2).Name("Fiche P1");
    const QString chemin = aide::sortie("feuilles.xlsx");
    wb.SaveAs(chemin);
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{
        {"feuilles", QJsonArray{"Feuil4", "Fiche P1", "Logo", "Export 1"}},
        {"formules_permises", true},
        {"noms", QJsonObject{{"Fiche P1/_xlnm.Print_Area", "'Fiche P1'!$A$1:$H$40"}, {"Total", "'Fiche P1'!$C$9"}}},
    });
}

TEST_F(Ecriture, MiseEnPageZoomEtMarges)
{
    Workbook wb = xl.Workbooks().Add(aide::fixture("modele.xlsx"));
    Worksheet ws = wb.Sheets(1);
    // 0 means the fixture fits the sheet to pages instead of using a set zoom.
    EXPECT_EQ(ws.PageSetup().Zoom(), 0);   // fitted to the page
    ws.PageSetup().Zoom(93);
    // Margins are given in points and stored in inches: 18/72 = 0.25, 54/72 = 0.75, and 22/72 ≈
    // 0.306.
    ws.PageSetup().LeftMargin(18);
    ws.PageSetup().RightMargin(18);
    ws.PageSetup().TopMargin(54);
    ws.PageSetup().BottomMargin(54);
    ws.PageSetup().HeaderMargin(22);
    ws.PageSetup().FooterMargin(22);
    // This sheet goes after the second one and is named Feuil3, which is then expected to have
    // zoom 50.
    Worksheet neuve = wb.Sheets().Add(std::nullopt, wb.Sheets(2));
    neuve.PageSetup().Zoom(50);
    // A zoom of 9 is below the accepted range, and a negative margin is refused, both with 1004.
    EXPECT_EQ(aide::erreurDe([&] { ws.PageSetup().Zoom(9); }).numero(), 1004);
    EXPECT_EQ(aide::erreurDe([&] { ws.PageSetup().LeftMargin(-1); }).numero(), 1004);

    Workbook relu = relire(wb);
    EXPECT_EQ(relu.Sheets(1).PageSetup().Zoom(), 93);
    EXPECT_DOUBLE_EQ(relu.Sheets(1).PageSetup().FooterMargin(), 22);
    const QString chemin = aide::sortie("mise_en_page.xlsx");
    wb.SaveAs(chemin);
    // Because a zoom was set on Modèle, page fitting is expected to be off ("ajuste" false).
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{
        {"formules_permises", true},
        {"mise_en_page", QJsonArray{
            QJsonObject{{"feuille", QString::fromUtf8("Modèle")}, {"zoom", 93}, {"ajuste", false},
                        {"marges", QJsonObject{{"left", 0.25}, {"right", 0.25}, {"top", 0.75}, {"bottom", 0.75},
                                               {"header", 22.0 / 72}, {"footer", 22.0 / 72}}}},
            QJsonObject{{"feuille", "Feuil3"}, {"zoom", 50}},
        }},
    });
}

TEST_F(Ecriture, ZoneDImpressionTitresAjustementEtReduction)
{
    // A form's print settings on sheets added here, named afterwards: the
    // names follow the sheets, a blank in a name is quoted.
    Workbook wb = xl.Workbooks().Add();
    Worksheet fiche = wb.Sheets(1);
    // The print area is set before the rename, so its defined name has to follow the sheet to
    // 'Fiche d''appui', with the apostrophe doubled inside the quotes.
    fiche.PageSetup().PrintArea(QStringLiteral("$A$1:$X$123"));
    fiche.Name(QStringLiteral("Fiche d'appui"));
    Worksheet table = wb.Sheets().Add(std::nullopt, fiche);
    table.Name(QStringLiteral("Export 1"));
    // Fit to one page wide, and 0 leaves the number of pages tall free.
    table.PageSetup().FitToPagesWide(1);
    table.PageSetup().FitToPagesTall(0);
    table.PageSetup().PrintTitleRows(QStringLiteral("$7:$8"));
    table.PageSetup().PrintArea(QStringLiteral("$A:$O"));
    // An empty string removes the print area, so the reread area is empty.
    table.PageSetup().PrintArea(QString());   // removed
    // ShrinkToFit on B2:D2 is set on each cell: C2 and D2 report it, and B3, outside the range,
    // does not.
    fiche.Range("B2:D2").ShrinkToFit(true);
    EXPECT_TRUE(fiche.Range("C2").ShrinkToFit());
    EXPECT_FALSE(fiche.Range("B3").ShrinkToFit());
    // "A1:" is an incomplete range, and -1 pages is refused.
    EXPECT_EQ(aide::erreurDe([&] { fiche.PageSetup().PrintArea(QStringLiteral("A1:")); }).numero(), 1004);
    EXPECT_EQ(aide::erreurDe([&] { table.PageSetup().FitToPagesWide(-1); }).numero(), 1004);

    Workbook relu = relire(wb);
    EXPECT_EQ(relu.Sheets(1).PageSetup().PrintArea(), "$A$1:$X$123");
    EXPECT_EQ(relu.Sheets(2).PageSetup().PrintArea(), "");
    EXPECT_EQ(relu.Sheets(2).PageSetup().PrintTitleRows(), "$7:$8");
    // With page fitting on, Zoom reads back as 0.
    EXPECT_EQ(relu.Sheets(2).PageSetup().Zoom(), 0);
    EXPECT_EQ(relu.Sheets(2).PageSetup().FitToPagesWide(), 1);
    EXPECT_EQ(relu.Sheets(2).PageSetup().FitToPagesTall(), 0);
    EXPECT_TRUE(relu.Sheets(1).Range("D2").ShrinkToFit());
    const QString chemin = aide::sortie("impression.xlsx");
    wb.SaveAs(chemin);
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{
        {"noms", QJsonObject{{"Fiche d'appui/_xlnm.Print_Area", "'Fiche d''appui'!$A$1:$X$123"},
                             {"Export 1/_xlnm.Print_Titles", "'Export 1'!$7:$8"}}},
        {"mise_en_page", QJsonArray{QJsonObject{{"feuille", "Export 1"}, {"ajuste", true}}}},
    });
}

TEST_F(Ecriture, FusionsTaillesEtSautsDePage)
{
    // A form's fields: merged ranges (an overlapping one refused), a font
    // size, A4 landscape and a page break above a row.
    Workbook wb = xl.Workbooks().Add();
    Worksheet ws = wb.Sheets(1);
    ws.Range("A1:C1").Merge();
    ws.Range("B3:D4").Merge();
    // Merging a single cell does nothing, so E5 is not among the expected merges.
    ws.Range("E5").Merge();   // one cell: nothing to merge
    // D4:E4 overlaps B3:D4 and is refused with 1004.
    EXPECT_EQ(aide::erreurDe([&] { ws.Range("D4:E4").Merge(); }).numero(), 1004);
    // A box split into its rows: unmerged (what overlaps the range), then
    // merged row by row.
    ws.Range("A6:D8").Merge();
    // UnMerge removes the whole A6:D8 block it touches, which lets A6:D6 and A7:D7 be merged on
    // their own. Row 8 stays unmerged.
    ws.Range("A7:B7").UnMerge();
    ws.Range("A6:D6").Merge();
    ws.Range("A7:D7").Merge();
    ws.Range("F9:G9").UnMerge();   // nothing merged there: nothing done
    ws.Range("A1").Value(QStringLiteral("Titre"));
    // Size 14 on A1:C1 reaches B1, which is read back below. A2 keeps the default size of 11.
    ws.Range("A1:C1").Font().Size(14);
    ws.Range("A1").Font().Bold(true);
    EXPECT_DOUBLE_EQ(ws.Range("A1").Font().Size(), 14);
    EXPECT_DOUBLE_EQ(ws.Range("A2").Font().Size(), 11);
    ws.PageSetup().PaperSize(classeur::xlPaperA4);
    ws.PageSetup().Orientation(classeur::xlLandscape);
    // Breaks are added out of order, and A20 is added twice. The duplicate is dropped, leaving
    // two, which openpyxl lists in order as rows 19 and 39, the rows above each break.
    ws.HPageBreaks().Add(ws.Range("A40"));
    ws.HPageBreaks().Add(ws.Range("A20"));
    ws.HPageBreaks().Add(ws.Range("A20"));
    EXPECT_EQ(ws.HPageBreaks().Count(), 2);

    Workbook relu = relire(wb);
    EXPECT_EQ(relu.Sheets(1).PageSetup().Orientation(), classeur::xlLandscape);
    EXPECT_EQ(relu.Sheets(1).PageSetup().PaperSize(), classeur::xlPaperA4);
    EXPECT_DOUBLE_EQ(relu.Sheets(1).Range("B1").Font().Size(), 14);
    const QString chemin = aide::sortie("fusions.xlsx");
    wb.SaveAs(chemin);
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{
        {"fusions", QJsonArray{QJsonObject{{"feuille", "Feuil1"}, {"plages", QJsonArray{"A1:C1", "B3:D4", "A6:D6", "A7:D7"}}}}},
        {"mise_en_page", QJsonArray{QJsonObject{{"feuille", "Feuil1"}, {"orientation", "landscape"}, {"papier", 9},
                                                {"sauts", QJsonArray{19, 39}},
                                                {"tailles", QJsonObject{{"A1", 14}, {"A2", 11}}}}}},
    });
}

}
