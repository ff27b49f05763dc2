// Benchmark of the pole sheets: a generated study of 500 poles with 8
// directions each, four JPEG photos of about 200 KB per pole. Each iteration
// writes the sheet of the next pole, everything but the proposal search
// (done once for every pole beforehand): the results display, its two PNG
// pictures, the fill, the photos and the atomic save. Then the whole export
// of the 500 sheets, searches included, on one worker per core: its CPU time
// is the main thread's, the counter cpu_processus_s that of every thread.
// Then the results report of the 500 poles, with its file's size.
//
//   bench_fiches [google benchmark options]
//
// ZOR_FICHES_TRAVAILLEURS=N makes the export on N workers instead.
// ZOR_BENCH_FICHES=N (for a profiler's run) measures N sheets instead of 500
// in both benchmarks; ZOR_BENCH_FICHES_GARDE=1 keeps the folder of the sheets
// written (its path is printed) to compare them with another build's.
#include "exports/Atelier.h"
#include "model/DernierRecours.h"
#include "results/AfficheResultats.h"
#include "exports/ChoixPlusieursSupport.h"
#include "EtudeGeneree.h"
#include "exports/FicheAppui.h"
#include "model/Globals.h"
#include "classeur/OuvreExcel.h"
#include "results/Photos.h"
#include "calc/Recherche.h"
#include "plan/RapportsResultats.h"
#include "Zorcalc.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

std::unique_ptr<QTemporaryDir> g_dossier;

// Sheets measured: 500, or fewer for a profiler's run.
int nombreFiches()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ZOR_BENCH_FICHES", &ok);
    return ok && n > 0 ? std::min(n, 500) : 500;
}
zorcalc::Etude g_etude;

// A photo of about 200 KB: a noisy picture compressed as JPEG.
void creePhoto(const QString& chemin)
{
    QImage im(800, 600, QImage::Format_RGB32);
    QRandomGenerator g(42);
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            im.setPixel(x, y, qRgb(x / 3 + int(g.bounded(40)), y / 2 + int(g.bounded(40)), int(g.bounded(256))));
    im.save(chemin, "JPG", 85);
}

bool prepare(QString& raison)
{
    if (!bench::ouvreBaseTemporaire(raison))
        return false;
    if (!zorcalc::litEtude(bench::etudeJson(500, 8), g_etude, raison))
        return false;
    g_dossier = std::make_unique<QTemporaryDir>();
    if (qEnvironmentVariableIntValue("ZOR_BENCH_FICHES_GARDE") == 1) {
        g_dossier->setAutoRemove(false);
        std::fprintf(stderr, "bench_fiches : fiches dans %s\n", qPrintable(g_dossier->path()));
    }
    ggRepInitial = QStringLiteral(ZOR_APPDIR);
    ggFichierListeAppuis = g_dossier->filePath(QStringLiteral("etude.xlsx"));
    ggZORCol() = g_etude.poles;
    // Four photo files shared by every pole through links.
    const QString modeles = g_dossier->filePath(QStringLiteral("photos"));
    QDir().mkpath(modeles);
    for (int k = 1; k <= 4; ++k)
        creePhoto(modeles + QStringLiteral("/%1.jpg").arg(k));
    const QString premier = photos::FichierPhoto(ggFichierListeAppuis, g_etude.poles->Item(0)->Support->Nom, 1);
    QDir().mkpath(QFileInfo(premier).absolutePath());
    for (const ZORPtr& zor : *g_etude.poles)
        for (int k = 1; k <= 4; ++k) {
            const QString photo = photos::FichierPhoto(ggFichierListeAppuis, zor->Support->Nom, k);
            QFile::link(modeles + QStringLiteral("/%1.jpg").arg(k), photo);
            zor->Photos[size_t(k - 1)] = photo;
        }
    // The searches, once, outside the measure (of the poles measured).
    for (int i = 0; i < nombreFiches(); ++i) {
        ggZOR() = g_etude.poles->Item(i);
        Utile::ChercheSupportsProposes();
    }
    return true;
}

void FicheAppui(benchmark::State& state)
{
    int i = 0;
    const int n = g_etude.poles->Count();
    const QString modele = ggRepInitial + QStringLiteral("/Fiche appui.xlsx");
    long octets = 0;
    for (auto _ : state) {
        const ZORPtr& zor = g_etude.poles->Item(i++ % n);
        ggZOR() = zor;
        ZORCalc::AfficheResultats();
        classeur::Application xl;
        lectbd::OuvreExcel(xl);
        const auto wb = xl.Workbooks().Add(modele);
        ficheAppui::Remplit(wb.Sheets(1), *zor, ficheAppui::ImagesDuPole(*zor));
        const QString chemin = g_dossier->filePath(QStringLiteral("FicheAppui_") + zor->Support->Nom + ".xlsx");
        wb.SaveAs(chemin);
        wb.Close();
        octets = QFileInfo(chemin).size();
    }
    state.counters["octets_fiche"] = double(octets);
}

// The whole export of the 500 sheets as the command runs it, searches included.
void ExportComplet(benchmark::State& state)
{
    QStringList noms;
    for (const ZORPtr& zor : *g_etude.poles)
        if (noms.size() < nombreFiches())
            noms << zor->Support->Nom;
    RetientAppuisChoisis(noms);
    double cpu = 0;
    for (auto _ : state) {
        const std::clock_t debut = std::clock();
        ggZORCol()->ExportFicheAppui();
        cpu += double(std::clock() - debut) / CLOCKS_PER_SEC;
    }
    state.counters["cpu_processus_s"] = cpu / double(state.iterations());
    state.counters["appuis"] = noms.size();
    state.counters["travailleurs"] = exports::Travailleurs();
}

// The results report of the study's network poles, each searched again
// before its row as the report does: its time, its file's size and pages.
void RapportTousAppuis(benchmark::State& state)
{
    // Every pole of the study made an electricity-network pole for the
    // measure: the report lists the 500.
    std::vector<QString> references;
    for (const ZORPtr& zor : *g_etude.poles) {
        references.push_back(zor->Support->RefMirald);
        zor->Support->RefMirald = QStringLiteral("EDF BT");
    }
    for (auto _ : state)
        if (!rapports::ResultatsTousSupports())
            state.SkipWithError("rapport non écrit");
    for (size_t i = 0; i < references.size(); ++i)
        g_etude.poles->Item(int(i))->Support->RefMirald = references[i];
    QFile pdf(rapports::FichierResultats());
    state.counters["octets_pdf"] = double(pdf.size());
    int pages = 0;
    if (pdf.open(QIODevice::ReadOnly))
        pages = int(pdf.readAll().count("/Type /Page\r\n"));
    state.counters["pages"] = pages;
}

}

int main(int argc, char** argv)
{
    dernierrecours::installe("bench_fiches");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitNomsNappes();
    QString raison;
    if (!prepare(raison)) {
        std::fprintf(stderr, "bench_fiches : %s\n", raison.toUtf8().constData());
        return 1;
    }
    benchmark::RegisterBenchmark("FicheAppui", FicheAppui)->Unit(benchmark::kMillisecond)->Iterations(nombreFiches());
    exports::FixeTravailleurs(qEnvironmentVariableIntValue("ZOR_FICHES_TRAVAILLEURS"));
    benchmark::RegisterBenchmark("ExportComplet", ExportComplet)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("RapportTousAppuis", RapportTousAppuis)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
