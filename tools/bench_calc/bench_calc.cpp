// Benchmarks of the load calculation: one pole (8 directions, 4 hypotheses)
// and a generated study of 500 poles, every one searched against a catalogue
// of about forty candidates per pole.
//
//   bench_calc [google benchmark options]
//   bench_calc --ecris DIR    writes DIR/ZOR nx.db and DIR/etude.json for zorcalc
#include "DernierRecours.h"
#include "CalculSupport.h"
#include "Crochets.h"
#include "EtudeGeneree.h"
#include "Globals.h"
#include "PartieCommune.h"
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

// One pole calculated again and again. range(0): 0 from the shared part of
// an earlier calculation (the cost of one more candidate), 1 with the shared
// part built anew each time (a first calculation), 2 step by step.
void CalculUnAppui(benchmark::State& state)
{
    calc::options().calculLitteral = state.range(0) == 2;
    const zorcalc::Etude e = lit(bench::etudeJson(1, 8));
    const ZORPtr zor = e.poles->Item(0);
    ggZOR() = zor;
    for (auto _ : state) {
        if (state.range(0) == 1)
            calc::partieCommune().oublie();
        Global::CalculSupport(*zor, *zor->Support);
        benchmark::DoNotOptimize(zor->Support->EffortMaxi);
    }
    calc::options().calculLitteral = false;
}

// The whole study recalculated with its proposal searches; range(0) poles,
// range(1) 1 for the step-by-step calculation.
void RecalculeEtude(benchmark::State& state)
{
    calc::options().calculLitteral = state.range(1) != 0;
    const QByteArray json = bench::etudeJson(int(state.range(0)), 8);
    long candidats = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const zorcalc::Etude e = lit(json);
        const long avant = calc::statistiques().candidats;
        state.ResumeTiming();
        zorcalc::calculeEtude(e);
        candidats = calc::statistiques().candidats - avant;
    }
    state.counters["appuis/s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["candidats"] = double(candidats);
    calc::options().calculLitteral = false;
}

}

BENCHMARK(CalculUnAppui)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(RecalculeEtude)->Args({500, 0})->Args({20, 1})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return dernierrecours::execute("bench_calc", [&] {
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
        std::printf("bench_calc : écrits %s (catalogue du banc d'essai) et %s (étude de 500 appuis de 8 "
                    "directions), à calculer par zorcalc --db\n",
                    QDir::toNativeSeparators(base).toLocal8Bit().constData(),
                    QDir::toNativeSeparators(f.fileName()).toLocal8Bit().constData());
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
    });
}
