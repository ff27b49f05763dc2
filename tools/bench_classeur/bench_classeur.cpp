// Reading every cell of a study sheet of 2,000 rows and 45 columns, and
// writing a workbook of that size, through the workbook layer.
#include "model/DernierRecours.h"
#include "classeur/Classeur.h"
#include "classeur/OuvreExcel.h"
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLignes = 2000;
constexpr int kColonnes = 45;

// The texts of the sheet, made once so that only the layer is measured.
const std::vector<QString>& textes()
{
    static const std::vector<QString> t = [] {
        std::vector<QString> v;
        for (int r = 1; r <= kLignes; ++r)
            for (int c = 1; c <= kColonnes; ++c)
                v.push_back(QStringLiteral("P%1-%2").arg(r % 97).arg(c));
        return v;
    }();
    return t;
}

// Texts, numbers, a bold text column and a text-formatted one, as a study sheet has.
void remplir(const classeur::Worksheet& ws)
{
    const auto& t = textes();
    for (int r = 1; r <= kLignes; ++r)
        for (int c = 1; c <= kColonnes; ++c) {
            if (c == 19)
                ws.Cells(r, c).NumberFormat("@");
            if (c % 3 == 0)
                ws.Cells(r, c).Value(r * 0.25 + c);
            else
                ws.Cells(r, c).Value(t[size_t((r - 1) * kColonnes + c - 1)]);
            if (c == 19 && r % 5 == 0)
                ws.Cells(r, c).Font().Bold(true);
        }
}

const QString& fichierEtude()
{
    static QTemporaryDir dossier;
    static const QString chemin = [] {
        const QString p = dossier.path() + QStringLiteral("/etude.xlsx");
        classeur::Application xl;
        lectbd::OuvreExcel(xl);
        classeur::Workbook wb = xl.Workbooks().Add();
        remplir(wb.Sheets(1));
        wb.SaveAs(p);
        return p;
    }();
    return chemin;
}

void LectureDeToutesLesCellules(benchmark::State& state)
{
    const QString chemin = fichierEtude();
    for (auto _ : state) {
        classeur::Application xl;
        lectbd::OuvreExcel(xl);
        xl.Workbooks().Add(chemin);
        const classeur::Worksheet ws = xl.ActiveWorkbook().Sheets(1);
        qint64 n = 0;
        for (int r = 1; r <= kLignes; ++r)
            for (int c = 1; c <= kColonnes; ++c)
                n += ws.Cells(r, c).Text().size();
        n += ws.Range("S5:S5").Font().Bold();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(LectureDeToutesLesCellules)->Unit(benchmark::kMillisecond);

void EcritureDUnClasseur(benchmark::State& state)
{
    QTemporaryDir dossier;
    textes();
    for (auto _ : state) {
        classeur::Application xl;
        lectbd::OuvreExcel(xl);
        classeur::Workbook wb = xl.Workbooks().Add();
        remplir(wb.Sheets(1));
        wb.SaveAs(dossier.path() + QStringLiteral("/ecrit.xlsx"));
    }
}
BENCHMARK(EcritureDUnClasseur)->Unit(benchmark::kMillisecond);

// The same over a workbook read from a file (written cells replace existing ones).
void ReecritureDUnClasseurLu(benchmark::State& state)
{
    const QString chemin = fichierEtude();
    QTemporaryDir dossier;
    for (auto _ : state) {
        classeur::Application xl;
        lectbd::OuvreExcel(xl);
        classeur::Workbook wb = xl.Workbooks().Add(chemin);
        remplir(wb.Sheets(1));
        wb.SaveAs(dossier.path() + QStringLiteral("/reecrit.xlsx"));
    }
}
BENCHMARK(ReecritureDUnClasseurLu)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return dernierrecours::execute("bench_classeur", [&] {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
