// Time taken by the artery plan view, offscreen at its default size, on the
// generated 500-pole study workbook read by the study reader (one artery):
// the whole view, and one step of scrolling, of zoom out and of zoom
// rectangle.
#include "model/DernierRecours.h"
#include "controls/Canevas.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "plan/VisuZORPlus.h"
#include "EtudeGeneree.h"
#include "refdb/Base.h"
#include "refdb/lectbd.h"
#include <QApplication>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {

// A cable of the electricity network added to the generated catalogue.
const char* const kCableReseau = R"SQL(
INSERT INTO "Câble" ("Nom","Type","Section réelle","Diamètre","Masse linéique","Module d'Young","Coef de dilatation","Charge de rupture nominale","ElementBase") VALUES
 ('TORS 25','N',25,12,0.2,6000,0.000023,800,-1);
)SQL";

bool ouvreBase(const QString& dossier)
{
    const QString chemin = dossier + QStringLiteral("/ZOR nx.db");
    QString raison;
    if (!bench::creeBase(chemin, raison)) {
        std::fprintf(stderr, "%s\n", raison.toUtf8().constData());
        return false;
    }
    const QString probleme = lectbd::OuvreReference(chemin);
    if (!probleme.isEmpty()) {
        std::fprintf(stderr, "%s\n", probleme.toUtf8().constData());
        return false;
    }
    lectbd::ExecuteScript(ggBase(), QString::fromUtf8(kCableReseau));
    return true;
}

// The generated 500-pole workbook, read by the study reader.
bool litEtude(const QString& dossier)
{
    const QString classeur = dossier + QStringLiteral("/etude.xlsx");
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(ZOR_SOURCE_DIR "/tools/etude_c6/etude_c6.py"),
                                        QStringLiteral("etude"), classeur, QStringLiteral("--catalogue-banc")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "générateur d'étude : %s\n", p.readAllStandardError().constData());
        return false;
    }
    ggZORCol() = std::make_shared<clsZORCol>();
    ggZORCol()->CreationCollection(classeur);
    return ggZORCol()->Count() > 0;
}

// Every colour class and marker of the drawing: network cables on level 0,
// level-3 spans, network and "POT" poles, boxes "Non" beside the generated
// "PB" ones (the generated study has the added spans).
void diversifie()
{
    int i = 0;
    for (const ZORPtr& z : *ggZORCol()) {
        if (i % 5 == 0)
            for (int d = 0; d < z->nbDirTV(0); ++d)
                z->DirTV(d, 0)->Cable = QStringLiteral("TORS 25");
        if (i % 7 == 0 && z->nbDirTV(1) > 0) {
            const DirTVPtr& source = z->DirTV(0, 1);
            const DirTVPtr& D = z->DirTV(z->nbDirTV(3), 3);
            D->Cable = QStringLiteral("TORS 25");
            D->Angle = source->Angle;
            D->Portee = source->Portee;
            D->SupportAdjacent = source->SupportAdjacent;
            z->nbDirTV(3, z->nbDirTV(3) + 1);
        }
        if (i % 13 == 0)
            z->Support->RefMirald = QStringLiteral("EDF BT");
        else if (i % 17 == 0)
            z->Support->RefMirald = QStringLiteral("POT2");
        if (i % 4 == 1 && z->Support->TypeBoitier.isEmpty())
            z->Support->TypeBoitier = QStringLiteral("Non");
        ++i;
    }
}

VisuZORPlus* vue = nullptr;

void VueGlobale(benchmark::State& state)
{
    for (auto _ : state)
        vue->BtnVisuglobale_click();
    state.counters["textes"] = double(vue->Dessin->TextesImprimes().size());
}

void Defilement(benchmark::State& state)
{
    vue->BtnVisuglobale_click();
    int v = 50;
    for (auto _ : state) {
        v = v == 50 ? 52 : 50;
        vue->HScroll->setValue(v);
    }
}

void ZoomArriere(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        vue->BtnVisuglobale_click();
        state.ResumeTiming();
        vue->BtnZoomMoins_Click();
    }
}

void ZoomRectangle(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        vue->BtnVisuglobale_click();
        vue->BtnZoomPlus_Click();
        vue->Dessin_MouseDown(1, 0, 100, 100);
        vue->Dessin_MouseMove(1, 0, 250, 220);
        state.ResumeTiming();
        vue->Dessin_MouseUp(1, 0, 250, 220);
    }
}

// The placement of the poles that the whole view runs first.
void PlacementDesAppuis(benchmark::State& state)
{
    for (auto _ : state)
        Graphique::InitArteres();
}

BENCHMARK(PlacementDesAppuis)->Unit(benchmark::kMillisecond);
BENCHMARK(VueGlobale)->Unit(benchmark::kMillisecond);
BENCHMARK(Defilement)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomArriere)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomRectangle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    dernierrecours::installe("bench_plan");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dossier;
    InitNomsNappes();
    if (!ouvreBase(dossier.path()) || !litEtude(dossier.path()))
        return 1;
    diversifie();
    vue = &VisuZORPlus::Instance();
    vue->show();
    QApplication::processEvents();
    std::fprintf(stderr, "%d appuis lus, %d artère(s), zone de dessin %d x %d\n", ggZORCol()->Count(), ggNbArteres,
                 vue->Dessin->width(), vue->Dessin->height());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete vue;
    return 0;
}
