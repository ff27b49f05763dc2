// Pictures: every shape of a sheet deleted, JPEG and PNG pictures placed at
// cells with their sizes in points, as the photo sheet and the pole sheet get them.
#include "AideClasseur.h"
#include "classeur/OuvreExcel.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <gtest/gtest.h>

using namespace classeur;

namespace {

// Each test gets an application prepared by OuvreExcel and a 48 by 60 JPEG file named after the
// test, so no two tests write the same photo file.
class Images : public ::testing::Test {
protected:
    void SetUp() override
    {
        lectbd::OuvreExcel(xl);
        photo = aide::sortie(QStringLiteral("photo_%1.jpg").arg(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        QFile f(photo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(aide::image("JPG", 48, 60));
    }
    Application xl;
    QString photo;
};

// EMUs per point: 914400 per inch over 72 points per inch, so the sizes in points can be compared
// with the EMU sizes openpyxl reports.
constexpr long long kEmu = 12700;

TEST_F(Images, PhotosPlaceesAuxCellulesEtAnciennesFormesSupprimees)
{
    Workbook wb = xl.Workbooks().Add(aide::fixture("modele.xlsx"));
    Worksheet ws = wb.Sheets("Logo");
    // The template's "Logo" sheet holds exactly one shape, and it must be gone before the new
    // pictures go in.
    ASSERT_EQ(ws.Shapes().Count(), 1);
    for (const Shape& s : ws.Shapes())
        s.Delete();
    EXPECT_EQ(ws.Shapes().Count(), 0);
    for (int k = 1; k <= 2; ++k) {
        const double gauche = ws.Cells(2, k).Left(), haut = ws.Cells(2, k).Top();
        // Position and size are set again after AddPicture with the same values; the checks below
        // require the shape to keep them.
        Shape s = ws.Shapes().AddPicture(photo, false, true, gauche, haut, 240, 300);
        s.Top(haut);
        s.Left(gauche);
        s.Width(240);
        s.Height(300);
        ws.Cells(3, k).Value(QStringLiteral("P1_%1.jpg").arg(k));
    }
    // Row 20 gets 30 points instead of the default 15, so the picture at A21 must account for one
    // row that is not of the default height.
    ws.Rows(20).RowHeight(30);
    Shape schema = ws.Shapes().AjouterImageOctets(aide::image("PNG", 30, 30), ws.Cells(21, 1).Left(), ws.Cells(21, 1).Top(), 270, 270);
    // Placed 6 points inside N22, so its top-left corner still lies in that cell.
    Shape legende = ws.Shapes().AjouterImageOctets(aide::image("PNG", 12, 20), ws.Cells(22, 14).Left() + 6, ws.Cells(22, 14).Top(), 120, 200);

    ASSERT_EQ(ws.Shapes().Count(), 4);
    // Shape 2 is the first picture, at B2: column A's default 64 pixels make 48 points and row 1
    // makes 15.
    EXPECT_DOUBLE_EQ(ws.Shapes()(2).Left(), 48);
    EXPECT_DOUBLE_EQ(ws.Shapes()(2).Top(), 15);
    EXPECT_DOUBLE_EQ(ws.Shapes()(2).Width(), 240);
    EXPECT_DOUBLE_EQ(ws.Shapes()(2).Height(), 300);
    // A21 sits below 19 rows of 15 points and row 20 of 30: 285 + 30 = 315 points.
    EXPECT_DOUBLE_EQ(schema.Top(), 19 * 15 + 30);
    // Column N follows 13 columns of 48 points: 624, plus the 6-point offset, is 630.
    EXPECT_DOUBLE_EQ(legende.Left(), 13 * 48 + 6);
    EXPECT_EQ(schema.Type(), msoPicture);
    EXPECT_FALSE(schema.Name().isEmpty());

    const QString chemin = aide::sortie("images.xlsx");
    // In the expected images, "col" and "ligne" count from zero: the photo at B2 is col 1, ligne
    // 1, and the picture at A21 is col 0, ligne 20.
    wb.SaveAs(chemin);
    // The template's picture is gone with its file; only the new ones remain.
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{
        {"formules_permises", true},
        {"nombre_images", QJsonObject{{"Logo", 4}}},
        {"images", QJsonArray{
            QJsonObject{{"feuille", "Logo"}, {"col", 0}, {"ligne", 1}, {"largeur", 240 * kEmu}, {"hauteur", 300 * kEmu}, {"format", "jpeg"}},
            QJsonObject{{"feuille", "Logo"}, {"col", 1}, {"ligne", 1}, {"largeur", 240 * kEmu}, {"hauteur", 300 * kEmu}, {"format", "jpeg"}},
            QJsonObject{{"feuille", "Logo"}, {"col", 0}, {"ligne", 20}, {"largeur", 270 * kEmu}, {"hauteur", 270 * kEmu}, {"format", "png"}},
        }},
        {"medias", QJsonArray{"xl/media/image1.jpeg", "xl/media/image2.jpeg", "xl/media/image2.png", "xl/media/image3.png"}},
        {"cellules", QJsonArray{aide::cellule("Logo", "B3", {{"valeur", "P1_2.jpg"}})}},
    });

    // Exported again: the pictures do not pile up.
    Workbook encore = xl.Workbooks().Add(chemin);
    Worksheet photos = encore.Sheets("Logo");
    // The workbook as just saved, reopened: its four pictures are deleted and a single photo
    // placed, and only one picture and one media file may remain afterwards.
    for (const Shape& s : photos.Shapes())
        s.Delete();
    photos.Shapes().AddPicture(photo, false, true, 0, 0, 240, 300);
    const QString chemin2 = aide::sortie("images_reexportees.xlsx");
    encore.SaveAs(chemin2);
    aide::verifierAvecOpenpyxl(chemin2, QJsonObject{
        {"formules_permises", true},
        {"nombre_images", QJsonObject{{"Logo", 1}}},
        {"medias", QJsonArray{"xl/media/image3.jpeg"}},
    });
}

// A workbook's pictures read back: the cell under each top-left corner and
// the bytes stored, before and after the workbook is saved and read again.
TEST_F(Images, ImagesReluesAvecLeurCelluleEtLeursOctets)
{
    QFile f(photo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The JPEG written in SetUp, kept to compare byte for byte with what the first shape gives
    // back.
    const QByteArray jpeg = f.readAll();
    const QByteArray png = aide::image("PNG", 12, 20);
    Workbook wb = xl.Workbooks().Add();
    Worksheet ws = wb.Sheets(1);
    // Row 3 is made 40 points high, so the top of row 5 is no longer a multiple of the default 15
    // and TopLeftCell must add the real heights.
    ws.Rows(3).RowHeight(40);
    ws.Shapes().AddPicture(photo, false, true, ws.Cells(5, 3).Left(), ws.Cells(5, 3).Top(), 240, 300);
    // Offsets of 6 and 2 points keep the corner inside B7, so its top-left cell must still be row
    // 7, column 2.
    ws.Shapes().AjouterImageOctets(png, ws.Cells(7, 2).Left() + 6, ws.Cells(7, 2).Top() + 2, 120, 200);
    // The same checks run on the sheet in memory and on the sheet read back from the saved file.
    auto verifie = [&](const Worksheet& feuille) {
        ASSERT_EQ(feuille.Shapes().Count(), 2);
        const Range a = feuille.Shapes()(1).TopLeftCell(), b = feuille.Shapes()(2).TopLeftCell();
        EXPECT_EQ(std::make_pair(a.Row(), a.Column()), std::make_pair(5, 3));
        EXPECT_EQ(std::make_pair(b.Row(), b.Column()), std::make_pair(7, 2));
        EXPECT_EQ(feuille.Shapes()(1).OctetsImage(), jpeg);
        EXPECT_EQ(feuille.Shapes()(2).OctetsImage(), png);
    };
    verifie(ws);
    const QString chemin = aide::sortie("images_relues.xlsx");
    wb.SaveAs(chemin);
    Workbook relu = xl.Workbooks().Add(chemin);
    verifie(relu.Sheets(1));
    // The handle outlives the deleted shape; its reads must then fail with 1004 rather than return
    // stale data.
    const Shape effacee = relu.Sheets(1).Shapes()(1);
    effacee.Delete();
    EXPECT_EQ(aide::erreurDe([&] { effacee.OctetsImage(); }).numero(), 1004);
    EXPECT_EQ(aide::erreurDe([&] { effacee.TopLeftCell(); }).numero(), 1004);
}

TEST_F(Images, ImagesSurUneFeuilleSansDessinEtErreurs)
{
    Workbook wb = xl.Workbooks().Add();
    Worksheet ws = wb.Sheets(1);
    EXPECT_EQ(ws.Shapes().Count(), 0);
    // Rows 64 of columns A and M, which openpyxl reports as ligne 63 with col 0 and col 12.
    ws.Shapes().AddPicture(photo, false, true, ws.Cells(64, 1).Left(), ws.Cells(64, 1).Top(), 270, 230);
    ws.Shapes().AddPicture(photo, false, true, ws.Cells(64, 13).Left(), ws.Cells(64, 13).Top(), 270, 230);

    const QString texte = aide::sortie("pas_une_image.jpg");
    QFile f(texte);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ceci n'est pas une image");
    f.close();
    EXPECT_TRUE(aide::erreurDe([&] { ws.Shapes().AddPicture(texte, false, true, 0, 0, 10, 10); })
                    .description().contains("ni une image JPEG ni une image PNG"));
    EXPECT_EQ(aide::erreurDe([&] { ws.Shapes().AddPicture(aide::sortie("absente.jpg"), false, true, 0, 0, 10, 10); }).numero(),
              ErreurZor::FichierIntrouvable);
    // The second and third arguments set to true and false are refused with 1004, as are a
    // negative width and bytes of a format that is neither JPEG nor PNG.
    EXPECT_EQ(aide::erreurDe([&] { ws.Shapes().AddPicture(photo, true, false, 0, 0, 10, 10); }).numero(), 1004);
    EXPECT_EQ(aide::erreurDe([&] { ws.Shapes().AddPicture(photo, false, true, 0, 0, -5, 10); }).numero(), 1004);
    EXPECT_EQ(aide::erreurDe([&] { ws.Shapes().AjouterImageOctets(QByteArray("GIF89a"), 0, 0, 5, 5); }).numero(), 1004);
    // None of the five refused calls leaves a shape behind.
    ASSERT_EQ(ws.Shapes().Count(), 2);

    const QString chemin = aide::sortie("images_feuille_neuve.xlsx");
    wb.SaveAs(chemin);
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{
        {"images", QJsonArray{
            QJsonObject{{"feuille", "Feuil1"}, {"col", 0}, {"ligne", 63}, {"largeur", 270 * kEmu}, {"hauteur", 230 * kEmu}, {"format", "jpeg"}},
            QJsonObject{{"feuille", "Feuil1"}, {"col", 12}, {"ligne", 63}, {"largeur", 270 * kEmu}, {"hauteur", 230 * kEmu}, {"format", "jpeg"}},
        }},
    });
    // A photo that disappears before the save: the save fails and says which.
    const QString fugace = aide::sortie("fugace.jpg");
    // The photo is accepted while it exists, then removed; the save reads it again, so it must
    // fail with its name and leave no partial "jamais.xlsx".
    QFile::remove(fugace);
    ASSERT_TRUE(QFile::copy(photo, fugace));
    ws.Shapes().AddPicture(fugace, false, true, 0, 0, 10, 10);
    QFile::remove(fugace);
    EXPECT_TRUE(aide::erreurDe([&] { wb.SaveAs(aide::sortie("jamais.xlsx")); }).description().contains("fugace.jpg"));
    EXPECT_FALSE(QFile::exists(aide::sortie("jamais.xlsx")));
}

}

// Rows whose heights are not whole binary fractions of a point (12.8, 13.2,
// as other spreadsheet programs write them): a picture placed at a cell's
// Top and Left is anchored at that very cell, without an offset.
TEST_F(Images, ImageAncreeALaCelluleQuelleQueSoitLaHauteurDesLignes)
{
    Workbook wb = xl.Workbooks().Add();
    Worksheet ws = wb.Sheets(1);
    // Heights of 12.8 and 13.2 points, so the tops of cells are sums of fractional heights for the
    // anchoring to match exactly.
    ws.Rows("1:30").RowHeight(12.8);
    ws.Rows("31:60").RowHeight(13.2);
    QJsonArray attendues;
    for (int ligne : {4, 9, 31, 44, 58}) {
        ws.Shapes().AddPicture(photo, false, true, ws.Cells(ligne, 3).Left(), ws.Cells(ligne, 3).Top(), 240, 300);
        attendues.append(QJsonObject{{"feuille", "Feuil1"}, {"col", 2}, {"ligne", ligne - 1}, {"largeur", 240 * kEmu},
                                     {"hauteur", 300 * kEmu}, {"format", "jpeg"}});
        // Each new picture's Top must equal its cell's Top, for rows inside both height bands and
        // at row 31 where they meet.
        EXPECT_DOUBLE_EQ(ws.Shapes()(ws.Shapes().Count()).Top(), ws.Cells(ligne, 3).Top()) << ligne;
    }
    // The last row of the sheet, given a height of its own.
    ws.Rows(1048576).RowHeight(20);
    // A picture 5 points inside the sheet's last row, which is 20 points high, must keep that
    // offset.
    const Shape bas = ws.Shapes().AddPicture(photo, false, true, 0, ws.Cells(1048576, 1).Top() + 5, 10, 10);
    EXPECT_DOUBLE_EQ(bas.Top(), ws.Cells(1048576, 1).Top() + 5);
    const QString chemin = aide::sortie("images_lignes_hautes.xlsx");
    wb.SaveAs(chemin);
    aide::verifierAvecOpenpyxl(chemin, QJsonObject{{"images", attendues}});
}

// Picture files as they arrive in a received photo folder: the ones no
// workbook can carry are refused before anything is placed, with the file
// named; the others are placed. Sizes beyond the limit are sparse files.
TEST_F(Images, FichiersQuiNeSontPasDesPhotosRefuses)
{
    // Builds a JPEG header whose frame header gives height then width as two big-endian bytes
    // each; 640 gives 0x02 then 0x80.
    auto jpeg = [](int largeur, int hauteur, const QByteArray& avant = QByteArray()) {
        QByteArray b("\xFF\xD8", 2);
        b += avant;
        b += QByteArray("\xFF\xC0\x00\x11\x08", 5);
        for (int v : {hauteur, largeur}) {
            b += char(v >> 8);
            b += char(v & 0xFF);
        }
        return b + QByteArray("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 12);
    };
    // Builds a PNG header whose IHDR data gives width then height as four big-endian bytes each;
    // 30 gives 00 00 00 1E.
    auto png = [](quint32 largeur, quint32 hauteur) {
        QByteArray b("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
        for (quint32 v : {largeur, hauteur})
            for (int i = 3; i >= 0; --i)
                b += char((v >> (8 * i)) & 0xFF);
        return b + QByteArray("\x08\x02\x00\x00\x00", 5);
    };
    // A segment of metadata before the frame header, as cameras write it.
    const QByteArray exif = QByteArray("\xFF\xE1\xFF\xFE", 4) + QByteArray(0xFFFC, 'x');
    struct Cas {
        const char* nom;
        QByteArray octets;
        qint64 taille;          // -1: as written; else made sparse to this size
        const char* refus;      // part of the message, nullptr when placed
    };
    // 60LL << 20 is 60 Mo and is refused while exactly 50 Mo is placed; 3LL << 30 is reported as
    // 3072 Mo; 16320 x 12240 pixels is placed while 20000 x 20000 and 30001 x 10 are refused.
    const std::vector<Cas> cas = {
        {"T03_1.jpg", "Appui T03 : voir le dossier papier.", -1, "n'est ni une image JPEG ni une image PNG"},
        {"vide.jpg", "", -1, "n'est ni une image JPEG ni une image PNG"},
        {"tronque.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4), -1, "son en-tête ne donne pas ses dimensions"},
        {"png_tronque.png", QByteArray("\x89PNG\r\n\x1A\n", 8), -1, "son en-tête ne donne pas ses dimensions"},
        {"zero.jpg", jpeg(0, 480), -1, "son en-tête ne donne pas ses dimensions"},
        {"60Mo.jpg", jpeg(640, 480), 60LL << 20, "est trop volumineuse : 60 Mo, pour 50 Mo au plus"},
        {"3Go.jpg", jpeg(640, 480), 3LL << 30, "est trop volumineuse : 3072 Mo"},
        {"bombe.jpg", jpeg(65000, 65000), -1, "annonce des dimensions impossibles pour une photo : 65000 x 65000 pixels"},
        {"bande.jpg", jpeg(30001, 10), -1, "30001 x 10 pixels"},
        {"bombe.png", png(100000, 100000), -1, "100000 x 100000 pixels"},
        {"panorama.png", png(20000, 20000), -1, "20000 x 20000 pixels"},
        {"exif.jpg", jpeg(4000, 3000, exif), -1, nullptr},
        {"200Mpx.jpg", jpeg(16320, 12240), -1, nullptr},
        {"limite.jpg", jpeg(640, 480), 50LL << 20, nullptr},
        {"png.png", png(30, 20), -1, nullptr},
    };
    Workbook wb = xl.Workbooks().Add();
    Worksheet ws = wb.Sheets(1);
    int places = 0;
    for (const Cas& c : cas) {
        const QString chemin = aide::sortie(QStringLiteral("recues/") + QString::fromUtf8(c.nom));
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.octets);
        // resize extends the file with a hole, so the big cases take little real disk space.
        if (c.taille >= 0)
            ASSERT_TRUE(f.resize(c.taille));
        f.close();
        if (!c.refus) {
            // ControleImage alone must accept each file that AddPicture then places.
            EXPECT_NO_THROW(classeur::ControleImage(chemin)) << c.nom;
            ws.Shapes().AddPicture(chemin, false, true, 0, 0, 10, 10);
            ++places;
            continue;
        }
        const ErreurZor e = aide::erreurDe([&] { ws.Shapes().AddPicture(chemin, false, true, 0, 0, 10, 10); });
        EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.refus))) << c.nom << " : " << e.description().toStdString();
        // The message must name the full path between « and ».
        EXPECT_TRUE(e.description().contains(QStringLiteral("« ") + chemin + QStringLiteral(" »"))) << c.nom;
        // ControleImage must refuse with the very message AddPicture gives, so both go through the
        // same check.
        EXPECT_EQ(aide::erreurDe([&] { classeur::ControleImage(chemin); }).description(), e.description()) << c.nom;
        // Nothing of the big ones kept on the disk.
        QFile::remove(chemin);
    }
    // A pipe under a photo's name is refused at once, never opened.
    const QString tube = aide::sortie(QStringLiteral("recues/tube.jpg"));
    QFile::remove(tube);
    // With no writer, opening this named pipe for reading would block, so the refusal must come
    // without opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    EXPECT_NE(aide::erreurDe([&] { ws.Shapes().AddPicture(tube, false, true, 0, 0, 10, 10); }).description(), QString());
    QFile::remove(tube);
    // Only the four accepted cases added a shape; the refused files and the pipe added none.
    EXPECT_EQ(ws.Shapes().Count(), places);
    // The sparse 50 Mo file, placed rather than refused, is removed here.
    QFile::remove(aide::sortie(QStringLiteral("recues/limite.jpg")));
}
