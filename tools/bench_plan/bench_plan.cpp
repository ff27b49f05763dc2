// Time taken by the artery plan view, offscreen at its default size, on an
// artery of 500 poles: the whole view, and one step of scrolling, of zoom out
// and of zoom rectangle.
#include "controls/Canevas.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "plan/VisuZORPlus.h"
#include "refdb/Base.h"
#include "refdb/lectbd.h"
#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>

namespace {

const char* const kCatalogue = R"SQL(
INSERT INTO "Câble" ("Nom","Type","Section réelle","Diamètre","Masse linéique","Module d'Young","Coef de dilatation","Charge de rupture nominale","ElementBase") VALUES
 ('CU 14/10','Cuivre',80,14,0.18,10000,0.000017,800,-1),
 ('TORS 25','N',25,12,0.2,6000,0.000023,800,-1),
 ('FO 72','Fibre',30,12,0.11,5000,0.00001,450,-1);
)SQL";

bool ouvreBase(const QString& dossier)
{
    QFile schema(QStringLiteral(ZOR_SOURCE_DIR "/data/sql/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    const QString chemin = dossier + QStringLiteral("/ZOR nx.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-plan"));
        db.setDatabaseName(chemin);
        if (!db.open())
            return false;
        lectbd::ExecuteScript(db, QString::fromUtf8(schema.readAll()) + QString::fromUtf8(kCatalogue));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-plan"));
    if (!lectbd::OuvreBase(chemin, nullptr))
        return false;
    lectbd::OuvreTables();
    return true;
}

void direction(const ZORPtr& z, int niveau, const QString& adjacent, double angle, double portee, const char* cable,
               bool ajoutee = false)
{
    const int d = z->nbDirTV(niveau);
    const DirTVPtr& D = z->DirTV(d, niveau);
    D->SupportAdjacent = adjacent;
    D->Angle = angle;
    D->Portee = portee;
    D->Cable = QString::fromLatin1(cable);
    D->EstDirectionAjoutee = ajoutee;
    z->nbDirTV(niveau, d + 1);
}

// 500 poles in one artery, winding, with every colour class, added spans,
// box types and a pole outside the study every tenth pole.
void etude(int nb)
{
    ggZORCol() = std::make_shared<clsZORCol>();
    const auto nom = [](int i) { return QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')); };
    const int couleurs[3] = {0xC000, 0x80FF, 0xFF};
    std::vector<double> cap(static_cast<size_t>(nb), 0.0);
    for (int i = 0; i < nb; ++i)
        cap[size_t(i)] = 40 * std::sin(i / 15.0);
    int s = 0;
    for (int i = 0; i < nb; ++i)
        ggNomsAppuis[size_t(s++)] = nom(i);
    for (int i = 0; i < nb; ++i) {
        auto z = std::make_shared<clsZOR>();
        z->Support->Nom = nom(i);
        z->Support->RefMirald = i % 13 == 0 ? QStringLiteral("EDF BT") : i % 17 == 0 ? QStringLiteral("POT2") : QStringLiteral("BOIS 8");
        z->Support->CouleurSansFibre = couleurs[i % 3];
        z->Support->Couleur = couleurs[(i + 1) % 3];
        z->Support->CouleurRemplacement = couleurs[(i + 2) % 3];
        z->Support->TypeBoitier = i % 4 == 0 ? QStringLiteral("PB") : i % 4 == 1 ? QStringLiteral("Non") : QString();
        const double portee = 30 + (i * 7) % 31;
        if (i > 0) {
            const double retour = cap[size_t(i - 1)] + 200;
            const double p = 30 + ((i - 1) * 7) % 31;
            direction(z, 0, nom(i - 1), retour, p, i % 5 == 0 ? "TORS 25" : "CU 14/10");
            direction(z, 1, nom(i - 1), retour, p, "CU 14/10");
        }
        if (i + 1 < nb) {
            direction(z, 0, nom(i + 1), cap[size_t(i)], portee, (i + 1) % 5 == 0 ? "TORS 25" : "CU 14/10");
            direction(z, 1, nom(i + 1), cap[size_t(i)], portee, "CU 14/10");
            if (i % 3 == 0)
                direction(z, 2, nom(i + 1), cap[size_t(i)], portee, "FO 72", true);
            if (i % 7 == 0)
                direction(z, 3, nom(i + 1), cap[size_t(i)], portee, "TORS 25");
        }
        if (i % 10 == 5 && s < kNbSlotsPlan - 1) {
            const QString ext = QStringLiteral("EXT%1").arg(i);
            ggNomsAppuis[size_t(s++)] = ext;
            direction(z, 0, ext, cap[size_t(i)] + 100, 12, "CU 14/10");
        }
        ggZORCol()->AddObj(z);
    }
    ggNbNomsAppuis = s;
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

BENCHMARK(VueGlobale)->Unit(benchmark::kMillisecond);
BENCHMARK(Defilement)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomArriere)->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomRectangle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!ouvreBase(dossier.path())) {
        std::fprintf(stderr, "base de test impossible\n");
        return 1;
    }
    InitNomsNappes();
    etude(500);
    vue = &VisuZORPlus::Instance();
    vue->show();
    QApplication::processEvents();
    std::fprintf(stderr, "%d artère(s), zone de dessin %d x %d\n", ggNbArteres, vue->Dessin->width(),
                 vue->Dessin->height());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete vue;
    return 0;
}
