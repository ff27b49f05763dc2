// The main window on a generated study of 500 poles (8 directions each, every
// pole searched against about forty candidates), offscreen: the opening
// through ChargeEtudeExcel, then the choice of a pole in the pole list, with
// the results window shown and both plan views open and redrawn.
//
//   bench_menu [google benchmark options]
#include "model/DernierRecours.h"
#include "EtudeGeneree.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "workbook/LecteurEtude.h"
#include "shell/MenuPrincipal.h"
#include "plan/Plan.h"
#include "shell/Principal.h"
#include "results/AfficheResultats.h"
#include "calc/Recherche.h"
#include "results/Resultats.h"
#include "plan/VisuZOR.h"
#include "plan/VisuZORPlus.h"
#include "pdf/VuesPlan.h"
#include "results/ZORSupportEnveloppe.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kAppuis = 500;

// The study opened once for every benchmark.
struct Etude {
    QTemporaryDir dossier;
    QString chemin;
    double msOuverture = 0;
    bool prete = false;
};

Etude& etude()
{
    static Etude e;
    if (e.prete)
        return e;
    e.prete = true;
    e.chemin = e.dossier.filePath(QStringLiteral("Etude 500 appuis.xlsx"));
    QProcess p;
    p.start(QStringLiteral(ZOR_PYTHON), {QStringLiteral(ZOR_SOURCE_DIR "/tools/etude_c6/etude_c6.py"),
                                         QStringLiteral("etude"), e.chemin, QStringLiteral("--appuis"),
                                         QString::number(kAppuis), QStringLiteral("--catalogue-banc")});
    if (!p.waitForFinished(300000) || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_menu: study generator failed\n");
        std::exit(1);
    }
    MenuPrincipal& m = menuPrincipal();
    m.resize(m.tailleVoulue());
    m.show();
    QElapsedTimer t;
    t.start();
    m.ChargeEtudeExcel(e.chemin);
    m.ZORCalculer_Click();
    m.ZORVisualiser_Click();
    QApplication::processEvents();
    e.msOuverture = double(t.nsecsElapsed()) / 1e6;
    if (ggZORCol()->Count() != kAppuis || !ggVisuPlusOuverte || !ggVisuOuverte || !ggEnveloppeOuverte) {
        std::fprintf(stderr, "bench_menu: the study did not open (%d poles)\n", ggZORCol()->Count());
        std::exit(1);
    }
    return e;
}

// Opening: the workbook read, every pole calculated with its proposals, the
// list filled, the artery plan, the results window and the pole plan shown.
void OuvertureEtude(benchmark::State& state)
{
    const Etude& e = etude();
    for (auto _ : state)
        state.SetIterationTime(e.msOuverture / 1000);
    state.counters["ms"] = e.msOuverture;
}

// One pole chosen in the list (the next one each time, the user's pick):
// proposals searched, results shown, both plan views redrawn.
void ChoixAppui(benchmark::State& state)
{
    etude();
    MenuPrincipal& m = menuPrincipal();
    int i = 0;
    for (auto _ : state) {
        i = (i + 1) % kAppuis;
        m.ListeSup->setCurrentIndex(i);
        m.ListeSup_Click();
        QApplication::processEvents();
    }
    state.counters["appuis"] = kAppuis;
}

// The parts of one choice, apart: 0 the proposal search, 1 the results
// display, 2 the pole plan's whole view, 3 the artery plan's whole view,
// 4 the pending events (painting); and of the artery's whole view, 5 the
// arteries rebuilt, 6 the artery drawn.
void PartieDuChoix(benchmark::State& state)
{
    etude();
    MenuPrincipal& m = menuPrincipal();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        i = (i + 1) % kAppuis;
        ggZOR() = ggZORCol()->Item(i);
        state.ResumeTiming();
        switch (state.range(0)) {
        case 0: Utile::ChercheSupportsProposes(); break;
        case 1: ZORCalc::AfficheResultats(); break;
        case 2: VisuZOR::Instance().BtnVisuglobale_click(); break;
        case 3: VuesPlan::RafraichitVisuZORPlus(); break;
        case 5: { const Graphique::IndexNomsPlan x; Graphique::InitArteres(); } break;
        case 6: { const Graphique::IndexNomsPlan x; VisuZORPlus::Instance().DessineArtere(); } break;
        default: m.repaint(); QApplication::processEvents(); break;
        }
    }
}

}

BENCHMARK(PartieDuChoix)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(OuvertureEtude)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ChoixAppui)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return dernierrecours::execute("bench_menu", [&] {
        QApplication app(argc, argv);
        QString raison;
        if (!bench::ouvreBaseTemporaire(raison)) {
            std::fprintf(stderr, "%s\n", raison.toUtf8().constData());
            return 1;
        }
        InitNomsNappes();
        resultats::Installe();
        plan::Installe();
        principal::Installe();
        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("-1"); };
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        detruitMenuPrincipal();
        return 0;
    });
}
