// The layer's fast paths give the bytes of the general ones: format changes
// made together against the same changes made one by one, and a heading
// copied from a sheet not yet read against the same copy once it is read.
#include "AideClasseur.h"
#include <gtest/gtest.h>
#include <functional>

using namespace classeur;

namespace {

// Pins the date given to FixeDateEntrees, so two saves made at different moments can match byte
// for byte. TearDown passes nullopt to release it before the base class restores the locale.
class CheminsRapides : public aide::TestClasseur {
protected:
    void SetUp() override
    {
        aide::TestClasseur::SetUp();
        FixeDateEntrees(time_t(1700000000));
    }
    void TearDown() override
    {
        FixeDateEntrees(std::nullopt);
        aide::TestClasseur::TearDown();
    }
};

// Formats over the cells of a template (styled cells, rows with heights and
// a row format, absent rows), row heights among them, as an export draws a
// pole's block and more.
void Formater(const Worksheet& ws, const std::function<void()>& entreDeux)
{
    // Twenty steps whose ranges overlap. For example, A7:A8 clears part of the fill set on A1:A12,
    // and C3:E15 overrides alignments inside the earlier A1:H12. Later steps must win on both
    // paths.
    const std::function<void()> etapes[] = {
        [&] { ws.Rows(12).Interior().Color(0xCCFFFF); },
        [&] { ws.Cells(2, 3).NumberFormat("@"); },
        [&] { ws.Range("A1:H12").VerticalAlignment(xlTop); },
        [&] { ws.Range("A1:H12").WrapText(true); },
        [&] { ws.Rows(13).RowHeight(30); },
        [&] { ws.Rows(3).RowHeight(20); },
        [&] { ws.Range("B2:F9").Borders(xlInsideHorizontal).LineStyle(xlNone); },
        [&] { ws.Range("B2:F9").Borders(xlInsideVertical).LineStyle(xlContinuous); },
        [&] { ws.Range("B2:F9").Borders(xlEdgeBottom).LineStyle(xlContinuous); },
        [&] { ws.Range("B2:F9").Borders(xlEdgeLeft).LineStyle(xlContinuous); },
        [&] { ws.Range("B2:F9").Borders(1).LineStyle(xlContinuous); },
        [&] { ws.Range("B2:F9").Borders(xlEdgeTop).LineStyle(xlContinuous); },
        [&] { ws.Range("D4:D13").Borders(xlEdgeRight).Weight(xlMedium); },
        [&] { ws.Range("A1:A12").Interior().ColorIndex(40); },
        [&] { ws.Range("A7:A8").Interior().ColorIndex(xlNone); },
        [&] { ws.Cells(9, 3).Interior().Color(0x46AAFA); },
        [&] { ws.Range("C3:E15").HorizontalAlignment(xlCenter); },
        [&] { ws.Range("C3:E15").VerticalAlignment(xlBottom); },
        [&] { ws.Range("G14:H16").Borders().LineStyle(xlContinuous); },
        [&] { ws.Cells(20, 2).NumberFormat("0.00"); },
    };
    // entreDeux runs after every step. A caller can use it to force waiting changes out one at a
    // time, or do nothing and let them accumulate until the save.
    for (const auto& etape : etapes) {
        etape();
        entreDeux();
    }
}

TEST_F(CheminsRapides, FormatsFaitsEnsembleCommeUnParUn)
{
    QByteArray octets[2];
    // In pass 0, all changes wait until the save. In pass 1, A1 is read after each step, so each
    // change is applied on its own.
    for (int unParUn = 0; unParUn < 2; ++unParUn) {
        Workbook wb = xl.Workbooks().Add(aide::fixture("modele.xlsx"));
        const Worksheet ws = wb.Sheets(1);
        // Reading a cell makes the changes that wait.
        Formater(ws, [&] {
            if (unParUn)
                ws.Cells(1, 1).Value();
        });
        octets[unParUn] = wb.EnregistrerEnOctets();
        wb.Close();
    }
    // The two paths must give identical bytes. The reread that follows checks the effects
    // themselves, so output that is equal but wrong on both paths still fails.
    EXPECT_EQ(octets[0], octets[1]);

    Workbook wb = xl.Workbooks().AjouterDepuisOctets(octets[0], "relu");
    const Worksheet ws = wb.Sheets(1);
    // D5 lies inside B2:F9. Its left edge is an inside vertical border, drawn continuous, and its
    // top edge is an inside horizontal border, set to none.
    EXPECT_EQ(ws.Cells(5, 4).Borders(xlEdgeLeft).LineStyle(), xlContinuous);
    EXPECT_EQ(ws.Cells(5, 4).Borders(xlEdgeTop).LineStyle(), xlNone);
    EXPECT_EQ(ws.Cells(9, 3).Interior().Color(), 0x46AAFA);
    // A8 first gets colour index 40 from A1:A12, then none from A7:A8, and the later step is the
    // one that stays.
    EXPECT_EQ(ws.Cells(8, 1).Interior().ColorIndex(), xlNone);
    EXPECT_EQ(ws.Cells(12, 2).Interior().Color(), 0xCCFFFF);
    EXPECT_EQ(ws.Cells(12, 2).VerticalAlignment(), xlTop);
    EXPECT_EQ(ws.Cells(4, 3).VerticalAlignment(), xlBottom);
    EXPECT_EQ(ws.Cells(2, 3).NumberFormat(), "@");
}

TEST_F(CheminsRapides, EnTeteCopieeSansLireToutLaFeuille)
{
    struct Cas {
        const char* classeur;
        const char* lignes;
    };
    // The cases cover row ranges copied from the first sheet of each fixture, some starting at row
    // 1 and one starting at row 2.
    for (const Cas& cas : {Cas{"modele.xlsx", "1:8"}, Cas{"modele.xlsx", "1:3"}, Cas{"modele.xlsx", "2:9"},
                           Cas{"prefixe.xlsx", "1:1"}, Cas{"lecture.xlsx", "1:2"}}) {
        SCOPED_TRACE(std::string(cas.classeur) + " " + cas.lignes);
        QByteArray octets[2];
        for (int lueAvant = 0; lueAvant < 2; ++lueAvant) {
            Workbook wb = xl.Workbooks().Add(aide::fixture(cas.classeur));
            const Worksheet source = wb.Sheets(1);
            // Pass 1 reads A1 first so the source sheet is loaded. Pass 0 copies from a sheet that
            // has never been read.
            if (lueAvant)
                source.Cells(1, 1).Value();
            // The second argument of Add places the new sheet after the current last sheet.
            const Worksheet export_ = wb.Sheets().Add(std::nullopt, wb.Sheets(wb.Sheets().Count()));
            source.Rows(cas.lignes).Copy();
            // Column widths are pasted first, then the copied rows with their contents and
            // formats.
            export_.Range("A1").PasteSpecial(xlPasteColumnWidths);
            export_.Paste(export_.Range("A1"));
            octets[lueAvant] = wb.EnregistrerEnOctets();
            wb.Close();
        }
        EXPECT_EQ(octets[0], octets[1]);
    }
}

}
