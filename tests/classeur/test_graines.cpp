// The seed corpus of the reader's fuzz target, and a coarse check of speed on
// a study-sized sheet (the figures come from tools/bench_classeur).
#include "AideClasseur.h"
#include "classeur/OuvreExcel.h"
#include "UiScriptee.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace classeur;

namespace {

QString dossierGraines()
{
    // Builds the corpus folder under the tests' output folder and creates it if needed, so every
    // copy below has somewhere to go.
    const QString d = dossierSortieTests() + QStringLiteral("/graines_classeur");
    QDir().mkpath(d);
    return d;
}

TEST(Graines, CorpusDuLecteur)
{
    const QString d = dossierGraines();
    for (const char* f : {"lecture.xlsx", "prefixe.xlsx", "modele.xlsx", "tronque.xlsx", "xmlcasse.xlsx", "doublon.xlsx",
                          "document.xlsx", "binaire.xlsb", "zipchiffre.xlsx"}) {
        // QFile::copy does not overwrite an existing file, so without this removal a second run
        // would fail the assertion on the next line.
        QFile::remove(d + QLatin1Char('/') + QLatin1String(f));
        ASSERT_TRUE(QFile::copy(aide::fixture(QLatin1String(f)), d + QLatin1Char('/') + QLatin1String(f)));
    }
    // Parts alone, which the fuzz target puts into a small workbook.
    const QDir xml(aide::fixture("graines_xml"));
    // Every file of the graines_xml fixture folder is copied alongside the whole workbooks,
    // replacing any copy left by an earlier run.
    for (const QString& f : xml.entryList(QDir::Files)) {
        QFile::remove(d + QLatin1Char('/') + f);
        ASSERT_TRUE(QFile::copy(xml.filePath(f), d + QLatin1Char('/') + f));
    }
    // A seed written by this library itself rather than by another writer, covering copied rows, a
    // text-formatted cell, a date, borders, a fill, a zoom and one JPEG and one PNG picture.
    Application xl;
    lectbd::OuvreExcel(xl);
    Workbook wb = xl.Workbooks().Add(aide::fixture("modele.xlsx"));
    Worksheet ws = wb.Sheets().Add(std::nullopt, wb.Sheets(2));
    ws.Name("Export 1");
    wb.Sheets(1).Rows("1:8").Copy(ws.Range("A1"));
    ws.Cells(9, 1).Value("'P1");
    ws.Cells(9, 19).NumberFormat("@");
    ws.Cells(9, 19).Value("FO-144");
    ws.Cells(9, 19).Font().Bold(true);
    ws.Cells(9, 20).Value(35.5);
    ws.Cells(9, 21).Value(QDate(2024, 3, 15));
    ws.Range("A9:AM10").Borders().LineStyle(xlContinuous);
    ws.Cells(9, 28).Interior().Color(0x50D092);
    ws.PageSetup().Zoom(93);
    ws.Shapes().AjouterImageOctets(aide::image("JPG", 4, 4), 10, 10, 40, 50);
    ws.Shapes().AjouterImageOctets(aide::image("PNG", 4, 4), 100, 10, 40, 50);
    wb.SaveAs(d + "/ecrit.xlsx");
    // The smallest seed: a new workbook holding a single number in A1.
    Workbook vierge = xl.Workbooks().Add();
    vierge.Sheets(1).Cells(1, 1).Value(1);
    vierge.SaveAs(d + "/vierge.xlsx");
    // The nine fixtures and the two saved workbooks make 11 files, so the count passes only if
    // graines_xml adds at least 14 more distinct names.
    EXPECT_GE(QDir(d).entryList(QDir::Files).size(), 25);
}

TEST(Vitesse, FeuilleDeDeuxMilleLignesSurQuaranteCinqColonnes)
{
    Application xl;
    lectbd::OuvreExcel(xl);
    const QString chemin = aide::sortie("etude_2000_lignes.xlsx");
    QElapsedTimer chrono;
    chrono.start();
    Workbook wb = xl.Workbooks().Add();
    Worksheet ws = wb.Sheets(1);
    // 2000 rows by 45 columns give 90000 cells; columns 3, 6, … 45 (15 per row) get numbers, the
    // other 30 get texts such as "P5-1" for row 5, column 1.
    for (int r = 1; r <= 2000; ++r)
        for (int c = 1; c <= 45; ++c) {
            if (c % 3 == 0)
                ws.Cells(r, c).Value(r * 0.25 + c);
            else
                ws.Cells(r, c).Value(QStringLiteral("P%1-%2").arg(r % 97).arg(c));
        }
    wb.SaveAs(chemin);
    // restart() returns the time spent writing and resets the timer, so the reading time below
    // counts only the reopening and the reads.
    const qint64 ecriture = chrono.restart();
    Workbook relu = xl.Workbooks().Add(chemin);
    Worksheet r = relu.Sheets(1);
    qint64 caracteres = 0;
    for (int l = 1; l <= 2000; ++l)
        for (int c = 1; c <= 45; ++c)
            caracteres += r.Cells(l, c).Text().size();
    const qint64 lecture = chrono.elapsed();
    // The 60000 text cells give at most 6 characters each ("P96-44"), 360000 at most; the total
    // must still exceed 300000 once every text and number is read back.
    EXPECT_GT(caracteres, 300000);
    // Bounds that catch a hang only, whatever else the machine runs:
    // tools/bench_classeur gives the figures.
    EXPECT_LT(ecriture, 60000);
    EXPECT_LT(lecture, 60000);
    std::printf("écriture %lld ms, lecture %lld ms\n", (long long)ecriture, (long long)lecture);
}

}
