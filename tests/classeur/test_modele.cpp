// A workbook made from a template: the template is never changed, what the
// writer does not touch is written back as it was, header rows are copied to
// a new sheet with their formats.
#include "AideClasseur.h"
#include "classeur/OuvreExcel.h"
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

using namespace classeur;
using aide::cellule;

namespace {

using Modele = aide::TestClasseur;

TEST_F(Modele, LesPartiesNonTouchéesRestentTellesQuelles)
{
    const QString modele = aide::fixture("modele.xlsx");
    const QByteArray avant = aide::octets(modele);
    xl.Workbooks().Add(modele);
    Workbook wb = xl.ActiveWorkbook();
    Worksheet ws = wb.Sheets(1);
    ws.Cells(2, 3).Value("REF-2024");           // a cell with the template's fill and borders
    ws.Cells(5, 5).Value(3.5);                  // a new cell
    ws.Cells(9, 1).Value(10);                   // under a formula of the template
    EXPECT_EQ(ws.Cells(10, 8).Text(), "42");   // unwritten: as the template has it
    const QString chemin = aide::sortie("modele_ecrit.xlsx");
    wb.SaveAs(chemin);
    EXPECT_EQ(aide::octets(modele), avant);
    EXPECT_EQ(wb.Name(), "modele_ecrit.xlsx");

    const QString m = QString::fromUtf8("Modèle");
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{
        {"feuilles", QJsonArray{m, "Logo"}},
        {"formules_permises", true},
        {"cellules", QJsonArray{
            cellule(m, "A1", {{"valeur", "ANNEXE DE TEST"}, {"gras", true}}),
            cellule(m, "C2", {{"valeur", "REF-2024"}, {"fond", "FFFAAA46"}, {"bordures", QJsonObject{{"left", "medium"}, {"bottom", "dashed"}}}}),
            cellule(m, "D4", {{"valeur", "Oui"}, {"fond", "FFFAAA46"}}),
            cellule(m, "E5", {{"valeur", 3.5}}),
            cellule(m, "A9", {{"valeur", 10}}),
            cellule(m, "C9", {{"valeur", "=A9+B9"}, {"type", "f"}}),
            cellule(m, "H10", {{"valeur", 42}, {"format", "0.00\" m\""}}),
        }},
        {"fusions", QJsonArray{QJsonObject{{"feuille", m}, {"plages", QJsonArray{"A1:D1"}}}}},
        {"validations", QJsonArray{QJsonObject{{"feuille", m}, {"plages", QJsonArray{"D4"}}}}},
        {"nombre_images", QJsonObject{{"Logo", 1}}},
        {"parties_absentes", QJsonArray{"xl/calcChain.xml"}},
        {"calcul_au_chargement", true},
        {"identiques", QJsonObject{{"modele", modele},
                                   {"sauf", QJsonArray{"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                                       "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/calcChain.xml"}}}},
    });
    // The formula is recalculated when the workbook is opened.
    Workbook relu = xl.Workbooks().Add(chemin);
    EXPECT_EQ(relu.Sheets(1).Cells(9, 1).Text(), "10");
}

TEST_F(Modele, EnregistrerSurLeFichierLu)
{
    const QString chemin = aide::sortie("modele_reecrit.xlsx");
    QFile::remove(chemin);
    ASSERT_TRUE(QFile::copy(aide::fixture("modele.xlsx"), chemin));
    for (int tour = 1; tour <= 3; ++tour) {
        Workbook wb = xl.Workbooks().Add(chemin);
        Worksheet ws = wb.Sheets().Add(std::nullopt, wb.Sheets(wb.Sheets().Count()));
        ws.Name(QStringLiteral("Export %1").arg(tour));
        ws.Cells(1, 1).Value(tour);
        wb.SaveAs(chemin);   // over the file it was made from
        wb.Close();
    }
    Workbook wb = xl.Workbooks().Add(chemin);
    ASSERT_EQ(wb.Sheets().Count(), 5);
    EXPECT_EQ(wb.Sheets(5).Name(), "Export 3");
    EXPECT_EQ(wb.Sheets("Export 2").Cells(1, 1).Text(), "2");
    EXPECT_EQ(wb.Sheets(1).Cells(1, 1).Text(), "ANNEXE DE TEST");
    EXPECT_EQ(wb.Sheets("Logo").Shapes().Count(), 1);
}

// The study writer's statements: rows 1 to 8 of the first sheet copied into a
// new last sheet, column widths first, then everything.
TEST_F(Modele, LignesCopieesAvecLeursFormatsVersUneNouvelleFeuille)
{
    xl.Workbooks().Add(aide::fixture("modele.xlsx"));
    Workbook wb = xl.ActiveWorkbook();
    Worksheet nouvelle = wb.Sheets().Add(std::nullopt, wb.Sheets(wb.Sheets().Count()));
    nouvelle.Select();
    nouvelle.Name("Export 1");
    wb.Sheets(1).Select();
    wb.Sheets(1).Rows("1:8").Select();
    xl.Selection().Copy();
    wb.Sheets(3).Select();
    wb.Sheets(3).Range("A1").Select();
    xl.Selection().PasteSpecial(xlPasteColumnWidths, xlNone, false, false);
    xl.ActiveSheet().Paste();
    xl.CutCopyMode(false);
    nouvelle.Cells(2, 3).Value("ma commande");

    EXPECT_EQ(nouvelle.Cells(1, 1).Text(), "ANNEXE DE TEST");
    EXPECT_TRUE(nouvelle.Cells(1, 1).Font().Bold());
    EXPECT_EQ(nouvelle.Cells(9, 1).Text(), "");   // row 9 is not copied
    EXPECT_EQ(wb.Sheets(1).Cells(2, 3).Text(), ""); // the source is unchanged
    EXPECT_EQ(aide::erreurDe([&] { nouvelle.Range("A1").PasteSpecial(); }).numero(), 1004);   // clipboard emptied

    const QString chemin = aide::sortie("lignes_copiees.xlsx");
    wb.SaveAs(chemin);
    const QString e = "Export 1";
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{
        {"formules_permises", true},
        {"feuilles", QJsonArray{QString::fromUtf8("Modèle"), "Logo", e}},
        {"cellules", QJsonArray{
            cellule(e, "A1", {{"valeur", "ANNEXE DE TEST"}, {"gras", true}}),
            cellule(e, "A2", {{"valeur", QString::fromUtf8("Réf. commande :")}}),
            cellule(e, "C2", {{"valeur", "ma commande"}, {"fond", "FFFAAA46"}, {"bordures", QJsonObject{{"left", "medium"}}}}),
            cellule(e, "D4", {{"valeur", "Oui"}, {"fond", "FFFAAA46"}}),
            cellule(e, "B7", {{"valeur", QString::fromUtf8("Réf.")}, {"gras", true}}),
            cellule(e, "A8", {{"valeur", "titres"}, {"format", "@"}}),
            cellule(e, "A9", {{"valeur", QJsonValue()}}),
        }},
        {"lignes", QJsonArray{QJsonObject{{"feuille", e}, {"ligne", 1}, {"hauteur", 30}},
                              QJsonObject{{"feuille", e}, {"ligne", 7}, {"hauteur", 45}}}},
        {"colonnes", QJsonArray{QJsonObject{{"feuille", e}, {"colonne", "A"}, {"largeur", 25.7109375}},
                                QJsonObject{{"feuille", e}, {"colonne", "C"}, {"largeur", 12.7109375}}}},
        {"fusions", QJsonArray{QJsonObject{{"feuille", e}, {"plages", QJsonArray{"A1:D1"}}}}},
        {"validations", QJsonArray{QJsonObject{{"feuille", e}, {"plages", QJsonArray{"D4"}}}}},
    });
}

TEST_F(Modele, CopiesDePlages)
{
    Workbook wb = xl.Workbooks().Add(aide::fixture("modele.xlsx"));
    Worksheet ws = wb.Sheets(1);
    // Elsewhere on the same sheet: values and formats; the formula keeps its value.
    ws.Range("A9:C9").Copy(ws.Range("A20"));
    EXPECT_EQ(ws.Cells(20, 3).Text(), "3");
    EXPECT_EQ(ws.Cells(20, 3).Value().type(), Valeur::Type::Nombre);
    // Overlapping areas.
    ws.Range("A9:C9").Copy(ws.Range("B9"));
    EXPECT_EQ(ws.Cells(9, 2).Text(), "1");
    EXPECT_EQ(ws.Cells(9, 3).Text(), "2");
    // Formats only, values only.
    ws.Range("D4").Copy();
    ws.Range("F4").PasteSpecial(xlPasteFormats);
    EXPECT_EQ(ws.Cells(4, 6).Interior().Color(), 0x46AAFA);
    EXPECT_EQ(ws.Cells(4, 6).Text(), "");
    ws.Range("F5").PasteSpecial(xlPasteValues);
    EXPECT_EQ(ws.Cells(5, 6).Text(), "Oui");
    EXPECT_EQ(ws.Cells(5, 6).Interior().Color(), 0xFFFFFF);
    EXPECT_EQ(aide::erreurDe([&] { ws.Range("F5").PasteSpecial(xlPasteAll, xlNone, false, true); }).numero(), 1004);
    Workbook autre = xl.Workbooks().Add();
    EXPECT_EQ(aide::erreurDe([&] { ws.Range("A1").Copy(autre.Sheets(1).Range("A1")); }).numero(), 1004);
    const QString chemin = aide::sortie("copies.xlsx");
    wb.SaveAs(chemin);
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{{"formules_permises", true}});
}

}

namespace {

// Column widths given for every column at once, as other spreadsheet
// programs write them: pasting them stays quick and keeps them.
TEST_F(Modele, LargeursDeToutesLesColonnesCollees)
{
    Workbook wb = xl.Workbooks().Add();
    Worksheet source = wb.Sheets(1);
    source.Columns("A:XFD").ColumnWidth(11.5);
    source.Columns("C").ColumnWidth(20);
    Worksheet nouvelle = wb.Sheets().Add(std::nullopt, source);
    QElapsedTimer chrono;
    chrono.start();
    source.Rows("1:8").Copy();
    nouvelle.Range("A1").PasteSpecial(xlPasteColumnWidths, xlNone, false, false);
    // A bound that catches a hang (pasting cell by cell over the whole row
    // took minutes), not a speed figure: tools/bench_classeur gives those.
    EXPECT_LT(chrono.elapsed(), 30000);
    for (const char* c : {"A", "B", "C", "D", "XFD"})
        EXPECT_DOUBLE_EQ(nouvelle.Columns(c).ColumnWidth(), source.Columns(c).ColumnWidth()) << c;
    EXPECT_DOUBLE_EQ(nouvelle.Columns("C").ColumnWidth(), 20);
    const QString chemin = aide::sortie("largeurs_toutes_colonnes.xlsx");
    wb.SaveAs(chemin);
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{
        {"colonnes", QJsonArray{QJsonObject{{"feuille", "Feuil2"}, {"colonne", "C"}, {"largeur", 20.7109375}}}},
    });
}

}

namespace {

// A template whose formulas come without a calculation chain (other
// spreadsheet programs write none): values written under its formulas still
// get them recalculated when the workbook is opened, not shown stale.
TEST_F(Modele, FormulesRecalculeesAuChargementSansChaineDeCalcul)
{
    Workbook wb = xl.Workbooks().Add(aide::fixture("sans_chaine.xlsx"));
    wb.Sheets(1).Cells(9, 1).Value(10);
    const QString chemin = aide::sortie("sans_chaine_ecrit.xlsx");
    wb.SaveAs(chemin);
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{
        {"formules_permises", true},
        {"calcul_au_chargement", true},
        {"cellules", QJsonArray{cellule(QString::fromUtf8("Modèle"), "C9", {{"valeur", "=A9+B9"}, {"type", "f"}})}},
    });
}

}
