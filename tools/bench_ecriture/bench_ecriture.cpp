// Benchmark of the annex C6 export: the generated workbook of 500 poles with
// 8 directions each (every pole searched), read once by the program's reader,
// then exported again and again: recalculation with every proposal search,
// writing of the export sheet and save, with the log written into a
// temporary file.
//
//   bench_ecriture [google benchmark options]
//   bench_ecriture --limite SECONDES    fails (status 1) when an export takes longer
#include "model/DernierRecours.h"
#include "calc/Catalogue.h"
#include "model/Collections.h"
#include "calc/Recherche.h"
#include "EtudeGeneree.h"
#include "model/Globals.h"
#include "model/Texte.h"
#include "refdb/Journal.h"
#include "classeur/Classeur.h"
#include "workbook/LecteurEtude.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <cstring>

namespace {

QString g_classeur;
QString g_sortie;

void ExportEtude(benchmark::State& state)
{
    for (auto _ : state) {
        if (!ggZORCol()->ExportResultatsC6(g_classeur, g_sortie))
            state.SkipWithError("export refusé ou en échec");
    }
    state.counters["appuis"] = ggZORCol()->Count();
}

// What the annex needs and the generated study does not carry, entered once.
void completeEtude()
{
    for (const ZORPtr& z : *ggZORCol()) {
        z->Commune = QStringLiteral("Commune");
        z->Insee = QStringLiteral("00000");
        clsSupport& S = *z->Support;
        if (S.Milieu.isEmpty())
            S.Milieu = QStringLiteral("Urbain");
        S.posx = QStringLiteral("45.1");
        S.posy = QStringLiteral("4.2");
    }
}

}

BENCHMARK(ExportEtude)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    dernierrecours::installe("bench_ecriture");
    QCoreApplication app(argc, argv);
    InitNomsNappes();
    double limite = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--limite") == 0) {
            // Read as a number box reads it, whatever the language of the
            // run (the C library's reading stops at a point under French).
            if (!Texte::Nombre(QString::fromLocal8Bit(argv[i + 1]), &limite) || limite <= 0) {
                std::fprintf(stderr, "bench_ecriture : --limite %s n'est pas un nombre de secondes\n", argv[i + 1]);
                return 2;
            }
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    QTemporaryDir dossier;
    QString raison;
    if (!bench::ouvreBaseTemporaire(raison)) {
        std::fprintf(stderr, "bench_ecriture : %s\n", raison.toUtf8().constData());
        return 2;
    }
    g_classeur = dossier.filePath(QStringLiteral("etude500.xlsx"));
    g_sortie = dossier.filePath(QStringLiteral("etude500_C6.xlsx"));
    QProcess generateur;
    generateur.start(QStringLiteral(ZOR_PYTHON), {QStringLiteral(ZOR_GENERATEUR_ETUDE), QStringLiteral("etude"), g_classeur,
                                                 QStringLiteral("--catalogue-banc")});
    if (!generateur.waitForFinished(120000) || generateur.exitCode() != 0) {
        std::fprintf(stderr, "bench_ecriture : le générateur d'étude a échoué\n");
        return 2;
    }
    ggFichierLog = dossier.filePath(QStringLiteral("Zornx.log"));
    ggLogActif = true;
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("1"); };
    ggZORCol() = std::make_shared<clsZORCol>();
    ggZORCol()->CreationCollection(g_classeur);
    if (ggZORCol()->Count() != 500) {
        std::fprintf(stderr, "bench_ecriture : %d appuis lus au lieu de 500\n", ggZORCol()->Count());
        return 2;
    }
    completeEtude();
    ggFichierListeAppuis = g_classeur;
    ggFichierEtude = g_classeur;
    if (!ggZORCol()->ExportResultatsC6OK())
        return 2;

    if (limite > 0) {
        if (qEnvironmentVariableIsSet("ZOR_BENCH_COPIE"))
            classeur::FixeDateEntrees(time_t(1700000000));
        if (qEnvironmentVariableIsSet("ZOR_BENCH_DETAIL")) {
            const std::clock_t c = std::clock();
            {
                calc::SessionCatalogue session;
                for (const ZORPtr& z : *ggZORCol()) {
                    ggZOR() = z;
                    Utile::ChercheSupportsProposes();
                }
            }
            std::printf("recalcul seul : %.3f s de processeur\n", double(std::clock() - c) / CLOCKS_PER_SEC);
        }
        if (qEnvironmentVariableIsSet("ZOR_BENCH_SANS_JOURNAL"))
            ggLogActif = false;
        // Processor time of the program: the figure of one core, whatever
        // else the machine runs.
        const std::clock_t debut = std::clock();
        QElapsedTimer t;
        t.start();
        const bool ok = ggZORCol()->ExportResultatsC6(g_classeur, g_sortie);
        const double s = double(std::clock() - debut) / CLOCKS_PER_SEC;
        std::printf("export de 500 appuis : %.3f s de processeur, %.3f s écoulées (limite %.3f s)\n", s,
                    double(t.nsecsElapsed()) / 1e9, limite);
        // ZOR_BENCH_COPIE: keeps the exported workbook there (entries dated
        // at a fixed time) to compare the output of two builds.
        const QString copie = qEnvironmentVariable("ZOR_BENCH_COPIE");
        if (!copie.isEmpty()) {
            QFile::remove(copie);
            QFile::copy(g_sortie, copie);
        }
        return ok && QFile::exists(g_sortie) && s < limite ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
