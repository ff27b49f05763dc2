// The artery plan view on a study workbook read by the study reader.
#include "BaseDeTest.h"
#include "EtudeGeneree.h"
#include "EtudeLue.h"
#include "FenetreArtere.h"
#include "Programme.h"
#include "UiScriptee.h"
#include "controls/Canevas.h"
#include "controls/FenetreUnique.h"
#include "model/Globals.h"
#include "plan/Plan.h"
#include "plan/VisuZORPlus.h"
#include "refdb/lectbd.h"
#include "shell/MenuPrincipal.h"
#include "workbook/LecteurEtude.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

TEST(ArtereLue, VueDUnClasseurDEtude)
{
    ReinitialiseEtatPartage();
    AvecUiScriptee ui;
    BaseDeTest base(bench::sqlCatalogue());
    QTemporaryDir dossier;
    const QString classeur = dossier.filePath("etude.xlsx");
    ASSERT_EQ(essai::LitEtudeGeneree(classeur, 12, 2), QString());
    ASSERT_EQ(ggZORCol()->Count(), 12) << (ui->messages.empty() ? "" : ui->messages.front().toStdString());
    const ZORPtr courant = ggZOR();
    ui->messages.clear();

    ouvrePlansDansLaFenetrePrincipale();
    VisuZORPlus::Afficher();
    VisuZORPlus& v = VisuZORPlus::Instance();
    QCoreApplication::processEvents();
    ASSERT_EQ(v.cbArteres->count(), 1);
    EXPECT_TRUE(v.cbArteres->itemText(0).startsWith(QStringLiteral("1 : A0000 à ")));
    EXPECT_EQ(v.cbArteres->currentIndex(), 0);
    EXPECT_EQ(v.ListeSupports[0]->count(), 12);
    // Every pole named once, each name centred on a pole inside the drawing
    // area (the names of the poles at the ends may pass its edges), spans
    // labelled.
    int noms = 0, travees = 0;
    for (const auto& t : v.Dessin->TextesImprimes()) {
        if (t.texte.startsWith(QLatin1Char('A')) && t.gras) {
            ++noms;
            const double centre = t.x + v.Dessin->TextWidth(t.texte) / 2;
            EXPECT_GE(centre, v.geometrie.XMinPixels);
            EXPECT_LE(centre, v.geometrie.XMaxPixels);
        }
        travees += t.texte.endsWith(QStringLiteral(" m"));
    }
    EXPECT_EQ(noms, 12);
    EXPECT_EQ(travees, 24);
    EXPECT_EQ(ggZOR(), courant);
    EXPECT_TRUE(ui->messages.empty()) << (ui->messages.empty() ? "" : ui->messages.front().toStdString());
    EXPECT_TRUE(v.exterieur()->grab().save(QDir(dossierSortieTests()).filePath("artere-classeur-lu.png")));

    VisuZORPlus::Decharge();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ggVisuPlusOuverte);
    fenetres::crochets().accueilleEnfant = nullptr;
    ReinitialiseEtatPartage();
}

// A raster named by the calibration sheet of a received workbook that is not a
// picture file the view can show: a pipe (opened, it would wait for a writer
// for ever; a writer comes after 30 seconds so that a failing view does not
// hang the tests), a PNG of 12000 x 9000 pixels, beyond the picture
// reader's memory limit, and a black and white one of 15000 x 15000 pixels,
// small on disk and in its own depth, as large as any once shown. The view
// opens at once without the raster, saying why; the plan is drawn.
TEST(ArtereLue, RasterQuiNEstPasUneImageAffichable)
{
    ReinitialiseEtatPartage();
    AvecUiScriptee ui;
    BaseDeTest base(bench::sqlCatalogue());
    lectbd::LectureConfig();
    lectbd::ChargeFleches();
    ouvrePlansDansLaFenetrePrincipale();
    QTemporaryDir dossier;
    // The study of four poles, its calibration sheet naming the raster; the
    // raster PNG (argument 3) in RGB, its rows of zeros compressed as they come.
    const char* script = R"(
import struct, sys, zlib
sys.path.insert(0, sys.argv[1])
import etude_c6 as c6
feuilles = c6.etude_generee(4, 2, calage=True, catalogue_banc=True)
feuilles[3]["B3"] = sys.argv[3]
c6.ecrit_classeur(sys.argv[2], feuilles)
if len(sys.argv) > 4:
    def bloc(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    # RGB of 12000 x 9000, or black and white (1 bit) of 15000 x 15000.
    mono = sys.argv[4] == "mono"
    l, h = (15000, 15000) if mono else (12000, 9000)
    z = zlib.compressobj(9)
    ligne = bytes(1 + ((l + 7) // 8 if mono else 3 * l))
    donnees = b"".join(z.compress(ligne) for _ in range(h)) + z.flush()
    with open(sys.argv[3], "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + bloc(b"IHDR", struct.pack(">IIBBBBB", l, h, 1 if mono else 8, 0 if mono else 2, 0, 0, 0))
                + bloc(b"IDAT", donnees) + bloc(b"IEND", b""))
)";
    struct Cas {
        const char* fichier;
        bool tube;
        QString message;
        const char* genre = "png";
    };
    const Cas cas[] = {
        {"tube.jpg", true, "Le fond de plan raster ne peut pas être lu (ce n'est pas un fichier ordinaire) : "},
        {"immense.png", false,
         QStringLiteral("Le fond de plan raster est trop grand pour être affiché (12000 × 9000 pixels, 412 Mo en mémoire "
                        "pour %1 Mo au plus) : ")
             .arg(QImageReader::allocationLimit())},
        {"noir-et-blanc.png", false,
         QStringLiteral("Le fond de plan raster est trop grand pour être affiché (15000 × 15000 pixels, 859 Mo en "
                        "mémoire pour %1 Mo au plus) : ")
             .arg(QImageReader::allocationLimit()),
         "mono"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        const QString raster = dossier.filePath(QString::fromLatin1(c.fichier));
        const QString classeur = dossier.filePath(QStringLiteral("etude.xlsx"));
        QStringList args{QStringLiteral("-c"), QString::fromUtf8(script), QStringLiteral(ZOR_SOURCE_DIR "/tools/etude_c6"),
                         classeur, raster};
        if (c.tube)
            ASSERT_EQ(::mkfifo(QFile::encodeName(raster).constData(), 0600), 0);
        else
            args << QString::fromLatin1(c.genre);
        const essai::Execution e = essai::lance(QStringLiteral("/usr/bin/python3"), args, 60000);
        ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
        // Four sheets: the study sheet is the first offered.
        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("1"); };
        ggZORCol() = std::make_shared<clsZORCol>();
        ggZORCol()->CreationCollection(classeur);
        lecteur::choixFeuille() = lecteur::ChoixParFenetre;
        ASSERT_EQ(ggZORCol()->Count(), 4) << (ui->messages.empty() ? "" : ui->messages.front().toStdString());
        ASSERT_EQ(ggFichierRaster, raster);
        ui->messages.clear();

        // A reader that waits on the pipe is let go after 30 s by a writer,
        // which tells it: the pipe was refused only if the writer never had
        // to open it.
        std::atomic<bool> fini = false, debloque = false;
        std::thread ecrivain([&] {
            for (int i = 0; i < 300 && !fini && c.tube; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!fini && c.tube) {
                debloque = true;
                const int fd = ::open(QFile::encodeName(raster).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        });
        VisuZORPlus::Afficher();
        VisuZORPlus& v = VisuZORPlus::Instance();
        QCoreApplication::processEvents();
        fini = true;
        ecrivain.join();
        EXPECT_FALSE(debloque) << "the reader waited on the pipe";
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].toStdString(), (c.message + raster).toStdString());
        EXPECT_TRUE(v.Zoom_Ori.isNull());
        int noms = 0;
        for (const auto& t : v.Dessin->TextesImprimes())
            noms += t.texte.startsWith(QLatin1Char('A')) && t.gras;
        EXPECT_EQ(noms, 4);
        VisuZORPlus::Decharge();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(raster);
    }
    fenetres::crochets().accueilleEnfant = nullptr;
    ReinitialiseEtatPartage();
}
