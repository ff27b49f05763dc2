// Benchmarks of the load calculation: one pole (8 directions, 4 hypotheses).
//
//   bench_calc [google benchmark options]
//   bench_calc --ecris DIR    writes DIR/ZOR nx.db and DIR/etude.json for zorcalc
#include "CalculSupport.h"
#include "EtudeGeneree.h"
#include "Globals.h"
#include "Zorcalc.h"
#include "lectbd.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

zorcalc::Etude lit(const QByteArray& json)
{
    zorcalc::Etude e;
    QString raison;
    if (!zorcalc::litEtude(json, e, raison))
        std::fprintf(stderr, "%s\n", raison.toUtf8().constData());
    return e;
}

// One pole (8 directions, 4 hypotheses) calculated again and again.
void CalculUnAppui(benchmark::State& state)
{
    const zorcalc::Etude e = lit(bench::etudeJson(1, 8));
    const ZORPtr zor = e.poles->Item(0);
    ggZOR() = zor;
    for (auto _ : state) {
        Global::CalculSupport(*zor, *zor->Support);
        benchmark::DoNotOptimize(zor->Support->EffortMaxi);
    }
}

}

BENCHMARK(CalculUnAppui)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InitNomsNappes();
    if (argc == 3 && QByteArray(argv[1]) == "--ecris") {
        const QString dossier = QString::fromLocal8Bit(argv[2]);
        QDir().mkpath(dossier);
        QString raison;
        const QString base = lectbd::CheminBase(dossier);
        QFile::remove(base);
        if (!bench::creeBase(base, raison)) {
            std::fprintf(stderr, "bench_calc : %s\n", raison.toUtf8().constData());
            return 2;
        }
        QFile f(dossier + QStringLiteral("/etude.json"));
        if (!f.open(QIODevice::WriteOnly) || f.write(bench::etudeJson(500, 8)) < 0) {
            std::fprintf(stderr, "bench_calc : écriture impossible dans %s\n", argv[2]);
            return 2;
        }
        return 0;
    }
    QString raison;
    if (!bench::ouvreBaseTemporaire(raison)) {
        std::fprintf(stderr, "bench_calc : %s\n", raison.toUtf8().constData());
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
