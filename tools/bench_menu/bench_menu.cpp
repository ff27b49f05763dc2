// The main window on a generated study of 500 poles (8 directions each, every
// pole searched against about forty candidates), as a user meets it: the
// window shown as the program shows it, the widgets' own user interface (its
// pending events run, its pointer changes; only the file dialog and the
// message boxes are answered by the benchmark), every window painted before
// the clock stops. Timed: the opening through the toolbar's "Ouvrir", the
// first "Calcul" after it, then the choice of a pole in the pole list with the
// results window and both plan views open and redrawn.
//
//   bench_menu [google benchmark options]
//
// Offscreen by default; with QT_QPA_PLATFORM=xcb and a display, the windows
// are those of the display server.
#include "model/DernierRecours.h"
#include "EtudeGeneree.h"
#include "controls/InterfaceWidgets.h"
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
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kAppuis = 500;

// The widgets' user interface, but for the dialogs: the file to open is the
// benchmark's, and a message (none is expected) is printed and counted.
class InterfaceBanc : public InterfaceWidgets {
public:
    QString fichier;
    int messages = 0;
    void message(const QString& texte) override
    {
        ++messages;
        std::fprintf(stderr, "bench_menu: message: %s\n", texte.toUtf8().constData());
    }
    bool confirmer(const QString& texte) override
    {
        message(texte);
        return false;
    }
    QString fichierOuvrir(const QString&, const QString&, const QString&) override { return fichier; }
    QString fichierEnregistrer(const QString&, const QString&, const QString&) override { return {}; }
};
InterfaceBanc* g_ui = nullptr;

// Processor time of the whole program (every thread), in milliseconds.
double msProcesseur()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Until the windows are painted: the pending events run (layouts, paints and
// their flush to the screen) until none is left.
void peint()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

struct Mesure {
    double ms = 0;        // elapsed
    double msCpu = 0;     // processor time of the program
    template <class F> static Mesure de(F&& f)
    {
        QElapsedTimer t;
        const double cpu = msProcesseur();
        t.start();
        f();
        peint();
        return {double(t.nsecsElapsed()) / 1e6, msProcesseur() - cpu};
    }
};

// The study opened once for every benchmark.
struct Etude {
    QTemporaryDir dossier;
    QString chemin;
    Mesure ouverture, calcul;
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
    m.Affiche();
    peint();
    g_ui->fichier = e.chemin;
    // The toolbar's "Ouvrir": the study read and recalculated, the pole list,
    // the artery plan drawn and shown.
    e.ouverture = Mesure::de([&] { m.bouton(QStringLiteral("ouvrir"))->trigger(); });
    // The first "Calcul": the results window opens.
    e.calcul = Mesure::de([&] { m.bouton(QStringLiteral("calcul"))->trigger(); });
    m.ZORVisualiser_Click();
    peint();
    if (ggZORCol()->Count() != kAppuis || !ggVisuPlusOuverte || !ggVisuOuverte || !ggEnveloppeOuverte ||
        g_ui->messages) {
        std::fprintf(stderr, "bench_menu: the study did not open (%d poles)\n", ggZORCol()->Count());
        std::exit(1);
    }
    return e;
}

void rapporte(benchmark::State& state, const Mesure& m)
{
    for (auto _ : state)
        state.SetIterationTime(m.ms / 1000);
    state.counters["ms"] = m.ms;
    state.counters["ms_cpu"] = m.msCpu;
}

// Opening through the toolbar: the workbook read, every pole calculated with
// its proposals and shown in the results display, the list filled, the artery
// plan drawn, every window painted.
void OuvertureEtude(benchmark::State& state) { rapporte(state, etude().ouverture); }

// The first "Calcul" after the opening: the results window loaded, filled and
// painted.
void PremierCalcul(benchmark::State& state) { rapporte(state, etude().calcul); }

// One pole chosen in the list (the next one each time, the user's pick):
// proposals searched, results shown, both plan views redrawn and painted.
void ChoixAppui(benchmark::State& state)
{
    etude();
    MenuPrincipal& m = menuPrincipal();
    int i = 0;
    for (auto _ : state) {
        i = (i + 1) % kAppuis;
        m.ListeSup->setCurrentIndex(i);
        m.ListeSup_Click();
        peint();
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
        default: m.repaint(); peint(); break;
        }
    }
}

}

BENCHMARK(OuvertureEtude)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PremierCalcul)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PartieDuChoix)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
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
        auto ui = std::make_unique<InterfaceBanc>();
        g_ui = ui.get();
        ihm::installer(std::move(ui));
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
