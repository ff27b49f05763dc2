// Writing documents of many pages of texts and strokes through the PDF writer.
#include "model/DernierRecours.h"
#include "DocumentLong.h"
#include "pdf/Polices.h"
#include <QStringList>
#include <QFile>
#include <QDir>
#include <QString>
#include <benchmark/benchmark.h>

static void DocumentTexteEtTraits(benchmark::State& state)
{
    const int pages = int(state.range(0));
    Pdf p;
    p.NomFichier = QDir::temp().filePath(QStringLiteral("bench_pdf.pdf"));
    for (auto _ : state) {
        p.CreeFichier();
        ecritPagesDeTexteEtTraits(p, pages);
        p.EndDoc();
    }
    state.SetItemsProcessed(state.iterations() * pages);
    QFile::remove(p.NomFichier);
}
BENCHMARK(DocumentTexteEtTraits)->Arg(1)->Arg(300)->Unit(benchmark::kMillisecond);

// One page of names in several scripts and French typography: the faces of
// the main font and of the fallbacks (DejaVu Serif, Droid Sans Fallback)
// embedded; with Arg 1, every face and fontconfig's list read again first,
// as for the first document of the program.
static void DocumentEcritures(benchmark::State& state)
{
    Pdf p;
    p.NomFichier = QDir::temp().filePath(QStringLiteral("bench_pdf_ecritures.pdf"));
    const QStringList noms = {QStringLiteral("北京-01"), QStringLiteral("上海-01"),
                              QStringLiteral("Saint\u2011Étienne\u202F: quartier «\u202FNord\u202F»"),
                              QStringLiteral("joint\u200Dure-Pe\u0301rigord")};
    for (auto _ : state) {
        if (state.range(0))
            polices::parDefaut();
        p.CreeFichier();
        for (int i = 0; i < 40; ++i)
            p.Imprime(noms[i % noms.size()] + QStringLiteral(" : effort théorique"), 5, 5 + 2 * i, 0, 0, 0);
        p.EndDoc();
    }
    QFile::remove(p.NomFichier);
}
BENCHMARK(DocumentEcritures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return dernierrecours::execute("bench_pdf", [&] {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
