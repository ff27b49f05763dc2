#include "Classeur.h"
#include "OuvreExcel.h"
#include "UiScriptee.h"
#include <gtest/gtest.h>
#include <QDir>

using namespace classeur;

TEST(Essai, Base)
{
    Application xl;
    lectbd::OuvreExcel(xl);
    Workbook wb = xl.Workbooks().Add();
    Worksheet ws = wb.Sheets(1);
    ws.Cells(1, 1).Value(12.5);
    ws.Cells(1, 2).Value("'00123");
    ws.Cells(2, 1).Value("Bonjour");
    ws.Cells(2, 1).Font().Bold(true);
    ws.Cells(2, 2).Interior().Color(0x50D092);
    ws.Range("A4:C6").Borders(xlEdgeTop).LineStyle(xlContinuous);
    ws.Name("Essai");
    auto n = wb.Sheets().Add(std::nullopt, wb.Sheets(wb.Sheets().Count()));
    n.Name("Deux");
    const QString chemin = dossierSortieTests() + "/essai.xlsx";
    wb.SaveAs(chemin);
    Workbook wb2 = xl.Workbooks().Add(chemin);
    EXPECT_EQ(wb2.Sheets(1).Cells(1, 1).Text(), "12,5");
    EXPECT_EQ(wb2.Sheets(1).Cells(1, 2).Text(), "00123");
    EXPECT_TRUE(wb2.Sheets("essai").Cells(2, 1).Font().Bold());
    EXPECT_EQ(wb2.Sheets(2).Name(), "Deux");
}
