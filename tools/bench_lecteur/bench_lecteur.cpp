// Benchmark of the study reader: a generated workbook of 500 poles with 8
// directions each (every pole searched) read into the study and calculated,
// file to calculated study, with the log written into a temporary file.
//
//   bench_lecteur [google benchmark options]
//
// Counters: lecture (workbook to study, seconds) and calcul (recalculation).
// EmpreinteAnnexe: what the study remembers of its file at each reading and
// save (size, time, BLAKE2b digest of the bytes), on that workbook and on an annex
// of 64 MiB (a study with many photos); counter Mo_s.
#include "model/DernierRecours.h"
#include "calc/Crochets.h"
#include "EtudeGeneree.h"
#include "model/Globals.h"
#include "refdb/Journal.h"
#include "workbook/LecteurEtude.h"
#include "model/FichiersPartages.h"
#include <QFile>
#include <QRandomGenerator>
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

QString g_grandeAnnexe;

void EmpreinteAnnexe(benchmark::State& state)
{
    const QString fichier = state.range(0) == 0 ? g_classeur : g_grandeAnnexe;
    qint64 taille = 0;
    for (auto _ : state) {
        const partage::Empreinte e = partage::Empreinte::De(fichier);
        taille = e.taille;
        benchmark::DoNotOptimize(e.somme);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * taille);
    state.counters["octets"] = double(taille);
}

}

BENCHMARK(LectureEtude)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EmpreinteAnnexe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
    // Pictures do not compress: bytes of no pattern stand for them.
    g_grandeAnnexe = dossier.filePath(QStringLiteral("annexe-photos.xlsx"));
    QFile grande(g_grandeAnnexe);
    if (!grande.open(QIODevice::WriteOnly))
        return 2;
    QByteArray bloc(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < 64; ++i) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bloc.data()), bloc.size() / 4);
        grande.write(bloc);
    }
    grande.close();
    ggFichierLog = dossier.filePath(QStringLiteral("Zornx.log"));
    ggLogActif = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
    });
}
