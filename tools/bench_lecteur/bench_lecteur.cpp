// Benchmark of the study reader: a generated workbook of 500 poles with 8
// directions each (every pole searched) read into the study and calculated,
// file to calculated study, with the log written into a temporary file.
//
//   bench_lecteur [google benchmark options]
//
// Counters: lecture (workbook to study, seconds) and calcul (recalculation).
#include "model/DernierRecours.h"
#include "calc/Crochets.h"
#include "EtudeGeneree.h"
#include "model/Globals.h"
#include "refdb/Journal.h"
#include "workbook/LecteurEtude.h"
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QString g_classeur;

void LectureEtude(benchmark::State& state)
{
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("1"); };
    double lecture = 0, calcul = 0;
    int poles = 0;
    const long candidats = calc::statistiques().candidats;
    for (auto _ : state) {
        ggZORCol() = std::make_shared<clsZORCol>();
        ggZORCol()->CreationCollection(g_classeur);
        poles = ggZORCol()->Count();
        lecture += double(lecteur::dernieresDurees().lecture) / 1e9;
        calcul += double(lecteur::dernieresDurees().calcul) / 1e9;
    }
    state.counters["appuis"] = poles;
    state.counters["candidats"] =
        benchmark::Counter(double(calc::statistiques().candidats - candidats), benchmark::Counter::kAvgIterations);
    state.counters["lecture_s"] = benchmark::Counter(lecture, benchmark::Counter::kAvgIterations);
    state.counters["calcul_s"] = benchmark::Counter(calcul, benchmark::Counter::kAvgIterations);
}

}

BENCHMARK(LectureEtude)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return dernierrecours::execute("bench_lecteur", [&] {
    QCoreApplication app(argc, argv);
    InitNomsNappes();
    QTemporaryDir dossier;
    QString raison;
    if (!bench::ouvreBaseTemporaire(raison)) {
        std::fprintf(stderr, "bench_lecteur : %s\n", raison.toUtf8().constData());
        return 2;
    }
    g_classeur = dossier.filePath(QStringLiteral("etude500.xlsx"));
    QProcess generateur;
    generateur.start(QStringLiteral(ZOR_PYTHON),
                     {QStringLiteral(ZOR_GENERATEUR_ETUDE), QStringLiteral("etude"), g_classeur, QStringLiteral("--catalogue-banc")});
    if (!generateur.waitForFinished(120000) || generateur.exitCode() != 0) {
        std::fprintf(stderr, "bench_lecteur : le générateur d'étude a échoué\n");
        return 2;
    }
    ggFichierLog = dossier.filePath(QStringLiteral("Zornx.log"));
    ggLogActif = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
    });
}
