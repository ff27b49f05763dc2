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
// AnnexePhotos: a generated annex of 67 poles with a photo of about 1 MB each
// embedded (64 MiB) read into a calculated study, its photos taken.
//
//   bench_lecteur --ecris-annexe FILE [--catalogue-livre]   writes that annex
//   into FILE (on the shipped catalogue: for the program)
#include "model/DernierRecours.h"
#include "calc/Crochets.h"
#include "EtudeGeneree.h"
#include "model/Globals.h"
#include "refdb/Journal.h"
#include "workbook/LecteurEtude.h"
#include "model/FichiersPartages.h"
#include <QFile>
#include <QRandomGenerator>
#include "classeur/Classeur.h"
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kPolesPhotos = 67;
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

QString g_annexePhotos;

// The annex of 67 poles, each with a photo of about 1 MB embedded in its sheet
// "Photos" (64 MiB), read into a calculated study with the photos it gives.
void AnnexePhotos(benchmark::State& state)
{
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("1"); };
    int photos = 0;
    for (auto _ : state) {
        ggZORCol() = std::make_shared<clsZORCol>();
        ggZORCol()->CreationCollection(g_annexePhotos);
        photos = 0;
        for (const ZORPtr& z : *ggZORCol())
            for (const QString& p : z->Photos)
                photos += !p.isEmpty();
    }
    state.counters["photos"] = photos;
}

// Pictures of noise, which JPEG does not compress: about 1 MB each.
QByteArray photoBruitee(int graine)
{
    QImage image(1024, 1000, QImage::Format_RGB32);
    QRandomGenerator hasard(quint32(graine + 1));
    for (int y = 0; y < image.height(); ++y)
        hasard.fillRange(reinterpret_cast<quint32*>(image.scanLine(y)), image.width());
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "JPEG", 92);
    return octets;
}

// The study of nbPoles poles written by the generator into fichier, with a
// photo of each embedded as the annex C6 export embeds them: the picture in
// row 2c of the sheet "Photos", its file name below it.
bool ecritAnnexePhotos(const QString& fichier, int nbPoles, bool catalogueBanc = true)
{
    QStringList arguments{QStringLiteral(ZOR_GENERATEUR_ETUDE), QStringLiteral("etude"), fichier,
                          QStringLiteral("--appuis"), QString::number(nbPoles)};
    if (catalogueBanc)
        arguments << QStringLiteral("--catalogue-banc");
    QProcess generateur;
    generateur.start(QStringLiteral(ZOR_PYTHON), arguments);
    if (!generateur.waitForFinished(120000) || generateur.exitCode() != 0)
        return false;
    QTemporaryDir images;
    classeur::Application xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add(fichier);
    const classeur::Worksheet feuille = wb.Sheets(3);
    for (int c = 1; c <= nbPoles; ++c) {
        const QString image = images.filePath(QStringLiteral("%1.jpg").arg(c));
        QFile f(image);
        if (!f.open(QIODevice::WriteOnly) || f.write(photoBruitee(c)) < 0)
            return false;
        f.close();
        const classeur::Range place = feuille.Cells(2 * c, 1);
        feuille.Shapes().AddPicture(image, false, true, place.Left(), place.Top(), 240, 300);
        feuille.Cells(2 * c + 1, 1).Value(QStringLiteral("A%1_1.jpg").arg(c - 1, 4, 10, QLatin1Char('0')));
    }
    wb.SaveAs(fichier);
    return true;
}

}

BENCHMARK(LectureEtude)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EmpreinteAnnexe)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(AnnexePhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return dernierrecours::execute("bench_lecteur", [&] {
    QCoreApplication app(argc, argv);
    // --ecris-annexe FILE [--catalogue-livre]: the annex of photos written
    // into FILE (on the shipped catalogue, for the program), for zorcalc and
    // the program to open; nothing is timed.
    if ((argc == 3 || (argc == 4 && qstrcmp(argv[3], "--catalogue-livre") == 0)) &&
        qstrcmp(argv[1], "--ecris-annexe") == 0)
        return ecritAnnexePhotos(QString::fromLocal8Bit(argv[2]), kPolesPhotos, argc == 3) ? 0 : 2;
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
    g_annexePhotos = dossier.filePath(QStringLiteral("annexe-67-photos.xlsx"));
    if (!ecritAnnexePhotos(g_annexePhotos, kPolesPhotos)) {
        std::fprintf(stderr, "bench_lecteur : l'annexe de photos n'a pas pu être écrite\n");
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
