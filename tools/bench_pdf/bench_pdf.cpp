// Writing documents of many pages of texts and strokes through the PDF writer.
#include "model/DernierRecours.h"
#include "DocumentLong.h"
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

int main(int argc, char** argv)
{
    return dernierrecours::execute("bench_pdf", [&] {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
