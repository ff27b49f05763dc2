// The pole's photos in the pole editor: added, replaced, removed, shown on
// loading and opened at once, as changes of the study; the photo folder made
// from the study's path gets them when the study is saved, in one step.
#include "DisquePlein.h"
#include "FixtureEdition.h"
#include "model/Collections.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "editing/ZOREditerSupport.h"
#include "results/Photos.h"
#include "workbook/DossierPhotos.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class PhotosAppui : public Edition {
protected:
    void SetUp() override
    {
        Edition::SetUp();
        QDir(dossier()).mkpath(QStringLiteral("Etudes"));
        ggFichierEtude = dossier() + QStringLiteral("/Etudes/Ligne 4.xlsx");
        photosDir = dossier() + QStringLiteral("/Etudes/LIGNE 4_Photos");
        source1 = jpeg(QStringLiteral("rouge.jpg"), Qt::red);
        source2 = jpeg(QStringLiteral("bleue.jpg"), Qt::blue);
    }

    QString jpeg(const QString& nom, Qt::GlobalColor couleur)
    {
        QImage im(40, 30, QImage::Format_RGB32);
        im.fill(couleur);
        const QString chemin = dossier() + QLatin1Char('/') + nom;
        im.save(chemin, "JPG");
        return chemin;
    }

    ZOREditerSupport& ouvre(const QString& nom)
    {
        ggZOR() = appui(nom, QStringLiteral("B38"), QStringLiteral("NX"), 8);
        ZOREditerSupport& f = zorEditerSupport();
        f.Affiche();
        return f;
    }

    static QByteArray contenu(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The study saved, as far as its photos go: the photo folder made to
    // hold what its poles hold. What the save says.
    static QString enregistrePhotos()
    {
        std::vector<ZORPtr> poles(ggZORCol()->begin(), ggZORCol()->end());
        if (poles.empty())
            poles.push_back(ggZOR());
        return photos::Enregistre(poles, ggFichierEtude, QStringLiteral("Export 1"), false);
    }
    // The files of the photo folder, hidden ones too, but for the folder's
    // inventory (the program's own).
    QStringList fichiers() const
    {
        QStringList l = QDir(photosDir).entryList(QDir::Files | QDir::Hidden);
        l.removeAll(QStringLiteral(".zornx-photos"));
        return l;
    }

    QString photosDir, source1, source2;
};

}

TEST_F(PhotosAppui, AddedUnderTheTrimmedNameThenReplaced)
{
    ZOREditerSupport& f = ouvre(QStringLiteral(" P 7 "));
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[2]->click();
    const QString cible = photosDir + QStringLiteral("/P 7_3.jpg");
    EXPECT_FALSE(QFileInfo::exists(photosDir)) << "nothing on the disk before the save";
    EXPECT_FALSE(f.Photo[2]->pixmap().isNull());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(ggEtatEtude, 1);

    ui().fichiers.push_back(source2);
    f.BtnPhoto1[2]->click();
    EXPECT_EQ(enregistrePhotos(), QString());
    EXPECT_EQ(contenu(cible), contenu(source2));
    EXPECT_EQ(fichiers(), QStringList({"P 7_3.jpg"}));

    // Cancelled dialog: nothing changes.
    f.BtnPhoto1[0]->click();
    EXPECT_TRUE(f.Photo[0]->pixmap().isNull());
    EXPECT_EQ(enregistrePhotos(), QString());
    EXPECT_EQ(fichiers(), QStringList({"P 7_3.jpg"}));
}

TEST_F(PhotosAppui, RemovedWithoutConfirmationEvenWhenMissing)
{
    ZOREditerSupport& f = ouvre(QStringLiteral("P8"));
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[1]->click();
    enregistrePhotos();
    ASSERT_TRUE(QFile::exists(photosDir + QStringLiteral("/P8_2.jpg")));
    ggEtatEtude = 0;
    f.BtnSupprimePhoto[1]->click();
    EXPECT_TRUE(f.Photo[1]->pixmap().isNull());
    EXPECT_EQ(ggEtatEtude, 1);
    EXPECT_TRUE(QFile::exists(photosDir + QStringLiteral("/P8_2.jpg"))) << "until the save";
    enregistrePhotos();
    EXPECT_FALSE(QFile::exists(photosDir + QStringLiteral("/P8_2.jpg")));
    ggEtatEtude = 0;
    f.BtnSupprimePhoto[3]->click();
    EXPECT_EQ(ggEtatEtude, 0);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(ui().confirmations.empty());
}

TEST_F(PhotosAppui, FailuresAndPathsThatGiveNoFolder)
{
    ZOREditerSupport& f = ouvre(QStringLiteral("P9"));
    ui().fichiers.push_back(dossier() + QStringLiteral("/absente.jpg"));
    f.BtnPhoto1[0]->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], QStringLiteral("Erreur copie photo : Le fichier image « %1 » est introuvable.")
                                    .arg(dossier() + QStringLiteral("/absente.jpg")));

    // A short study path: the dialog opens, nothing is copied.
    ggFichierEtude = QStringLiteral("a.xl");
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[0]->click();
    EXPECT_TRUE(ui().fichiers.empty());
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(f.Photo[0]->pixmap().isNull());
}

// A full disk: a photo that cannot be kept for the save leaves the one
// there; a save that cannot write the photo folder leaves it as it was.
TEST_F(PhotosAppui, FullDiskKeepsTheEarlierPhotoAndSaysSo)
{
    ZOREditerSupport& f = ouvre(QStringLiteral("P11"));
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[0]->click();
    enregistrePhotos();
    const QString cible = photosDir + QStringLiteral("/P11_1.jpg");
    const QByteArray avant = contenu(cible);
    ASSERT_FALSE(avant.isEmpty());

    // A photo larger than the room left on the disk.
    QImage grande(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < grande.height(); ++y)
        for (int x = 0; x < grande.width(); ++x)
            grande.setPixel(x, y, qRgb((x * 7 + y) % 256, (x * y) % 256, (x + y * 13) % 256));
    const QString source = dossier() + QStringLiteral("/grande.jpg");
    ASSERT_TRUE(grande.save(source, "JPG", 95));
    ui().fichiers.push_back(source);
    {
        essai::DisquePlein plein(rlim_t(QFileInfo(source).size() / 2));
        f.BtnPhoto1[0]->click();
    }
    EXPECT_FALSE(f.Photo[0]->pixmap().isNull());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].startsWith(QStringLiteral("Erreur copie photo : La photo « %1 » n'a pas pu être "
                                                           "copiée dans le dossier « ")
                                                .arg(source)))
        << ui().messages[0].toStdString();
    EXPECT_TRUE(ui().messages[0].endsWith(QStringLiteral(" : disque plein ou fichier trop grand. La photo précédente est "
                                                         "conservée.")))
        << ui().messages[0].toStdString();
    ui().messages.clear();
    EXPECT_EQ(contenu(ggZOR()->Photos[0]), avant);
    EXPECT_EQ(enregistrePhotos(), QString());
    EXPECT_EQ(contenu(cible), avant);

    // Taken, then saved on a full disk: the folder stays as it was, and the
    // save says why.
    ui().fichiers.push_back(source);
    f.BtnPhoto1[0]->click();
    ASSERT_TRUE(ui().messages.empty());
    {
        essai::DisquePlein plein(rlim_t(QFileInfo(source).size() / 2));
        EXPECT_EQ(enregistrePhotos(),
                  QStringLiteral("Attention : photos non enregistrées dans le dossier « %1 » :\r\nappui P11, photo 1 : le "
                                 "fichier P11_1.jpg n'a pas pu être écrit (disque plein ou fichier trop grand) ; l'étude "
                                 "garde la photo")
                      .arg(photosDir));
    }
    EXPECT_EQ(contenu(cible), avant);
    EXPECT_EQ(fichiers(), QStringList({"P11_1.jpg"}));
    EXPECT_EQ(QDir(dossier() + QStringLiteral("/Etudes")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"LIGNE 4_Photos"}));
    EXPECT_EQ(enregistrePhotos(), QString());
    EXPECT_EQ(contenu(cible), contenu(source));
}

TEST_F(PhotosAppui, NameWithSeparatorsStaysInTheFolder)
{
    ZOREditerSupport& f = ouvre(QStringLiteral("../P/10"));
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[0]->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(enregistrePhotos(), QString());
    EXPECT_EQ(fichiers(), QStringList({"..P10_1.jpg"}));
    EXPECT_EQ(QDir(dossier() + QStringLiteral("/Etudes")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The received photo folder holds, under a photo's name, a link to a picture
// of another folder of the user's: it is no photo, and the save neither
// writes through it nor replaces it: it is named, and the pole's own photo
// stays in the study; the picture it led to is untouched.
TEST_F(PhotosAppui, LinkOutOfThePhotoFolderIsNotWrittenThrough)
{
    QDir(dossier()).mkpath(QStringLiteral("Autre"));
    const QString ailleurs = jpeg(QStringLiteral("Autre/vacances.jpg"), Qt::green);
    const QByteArray avant = contenu(ailleurs);
    QDir().mkpath(photosDir);
    const QString lien = photosDir + QStringLiteral("/T02_1.jpg");
    ASSERT_TRUE(QFile::link(QStringLiteral("../../Autre/vacances.jpg"), lien));
    ZOREditerSupport& f = ouvre(QStringLiteral("T02"));
    clsZORCol etude;
    etude.AddObj(ggZOR());
    photos::LitDossier(etude, ggFichierEtude, QStringLiteral("Etude"));
    EXPECT_TRUE(photos::Photo(*ggZOR(), 1).isEmpty()) << "a link is no photo";
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[0]->click();
    EXPECT_TRUE(ui().messages.empty());
    const QString m = enregistrePhotos();
    EXPECT_TRUE(m.contains(QStringLiteral("T02_1.jpg : ce n'est pas un fichier ordinaire (un lien, un dossier), il est "
                                          "conservé ; la photo 1 de l'appui T02 reste dans l'étude")))
        << m.toStdString();
    EXPECT_EQ(contenu(ailleurs), avant);
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
    EXPECT_EQ(contenu(ggZOR()->Photos[0]), contenu(source1));
}

TEST_F(PhotosAppui, PhotoFolderThatIsALinkIsNeitherWrittenNorEmptied)
{
    // The received study folder's photo folder is a link to a folder of the
    // user's own pictures, one of them under the name of a pole's photo.
    const QString ailleurs = dossier() + QStringLiteral("/Vacances");
    QDir().mkpath(ailleurs);
    QFile::copy(source2, ailleurs + QStringLiteral("/T02_1.jpg"));
    const QStringList avant = QDir(ailleurs).entryList(QDir::Files | QDir::Hidden);
    const QByteArray photo = contenu(ailleurs + QStringLiteral("/T02_1.jpg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../Vacances"), photosDir));
    const QString refus = QStringLiteral("Le dossier « %1 » est un lien vers « %2 » : rien n'y est écrit ni supprimé.")
                              .arg(photosDir, QFileInfo(ailleurs).canonicalFilePath());
    ZOREditerSupport& f = ouvre(QStringLiteral("T02"));
    clsZORCol etude;
    etude.AddObj(ggZOR());
    photos::LitDossier(etude, ggFichierEtude, QStringLiteral("Etude"));
    EXPECT_TRUE(ggZOR()->Photos[0].isEmpty()) << "nothing is read through the link";
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[1]->click();
    f.BtnSupprimePhoto[0]->click();
    EXPECT_EQ(ui().messages, (std::vector<QString>{QStringLiteral("Erreur copie photo : ") + refus}));
    EXPECT_EQ(enregistrePhotos(), QStringLiteral("Attention : les photos n'ont pas été enregistrées. ") + refus);
    EXPECT_EQ(QDir(ailleurs).entryList(QDir::Files | QDir::Hidden), avant);
    EXPECT_EQ(contenu(ailleurs + QStringLiteral("/T02_1.jpg")), photo);
    EXPECT_TRUE(QFileInfo(photosDir).isSymLink());
}

TEST_F(PhotosAppui, ShownOnLoadingAndOpenedByDoubleClick)
{
    QDir().mkpath(photosDir);
    QFile::copy(source1, photosDir + QStringLiteral("/P12_1.jpg"));
    QFile::copy(source2, photosDir + QStringLiteral("/P12_3.jpg"));
    ggZORCol()->AddObj(appui(QStringLiteral("P12"), QStringLiteral("B38"), QStringLiteral("NX"), 8));
    photos::LitDossier(*ggZORCol(), ggFichierEtude, QStringLiteral("Etude"));
    ggZOR() = ggZORCol()->Item(0);
    ZOREditerSupport& f = zorEditerSupport();
    f.Affiche();
    EXPECT_FALSE(f.Photo[0]->pixmap().isNull());
    EXPECT_TRUE(f.Photo[1]->pixmap().isNull());
    EXPECT_FALSE(f.Photo[2]->pixmap().isNull());
    EXPECT_TRUE(f.Photo[3]->pixmap().isNull());

    QTest::mouseDClick(f.Photo[0], Qt::LeftButton);
    QTest::mouseDClick(f.Photo[1], Qt::LeftButton);
    EXPECT_EQ(ui().documentsOuverts, std::vector<QString>{photosDir + QStringLiteral("/P12_1.jpg")});

    // Renamed, the pole keeps its photos; the folder follows at the save.
    f.Nom->setText(QStringLiteral("P12B"));
    f.BtnValider->click();
    ZOREditerSupport& g = zorEditerSupport();
    g.Affiche();
    EXPECT_FALSE(g.Photo[0]->pixmap().isNull());
    EXPECT_FALSE(g.Photo[2]->pixmap().isNull());
    g.BtnAnnuler->click();
    EXPECT_EQ(fichiers(), QStringList({"P12_1.jpg", "P12_3.jpg"}));
    EXPECT_EQ(enregistrePhotos(), QString());
    EXPECT_EQ(fichiers(), QStringList({"P12B_1.jpg", "P12B_3.jpg"}));
}

// A study of three poles with photos: T01 has two, T02 one, and a photo
// left by a pole of old under the name T09 waits in the folder.
class PhotosRenommees : public PhotosAppui {
protected:
    void SetUp() override
    {
        PhotosAppui::SetUp();
        ggEtapeSaisie = 2;
        for (const char* nom : {"T01", "T02", "T03"}) {
            ggZORCol()->AddObj(appui(QString::fromLatin1(nom), QStringLiteral("B38"), QStringLiteral("NX"), 8));
            ggNomsAppuis[size_t(ggZORCol()->Count() - 1)] = QString::fromLatin1(nom);
        }
        QDir().mkpath(photosDir);
        vert = jpeg(QStringLiteral("verte.jpg"), Qt::green);
        jaune = jpeg(QStringLiteral("jaune.jpg"), Qt::yellow);
        for (const auto& [nom, source] : std::vector<std::pair<QString, QString>>{
                 {"T01_1.jpg", source1}, {"T01_2.jpg", source2}, {"T02_1.jpg", vert},
                 {"T03_1.jpg", jaune}, {"T03_2.jpg", source1}, {"T09_2.jpg", vert}})
            EXPECT_TRUE(QFile::copy(source, photosDir + QLatin1Char('/') + nom));
        // The study read: its poles take their photos from the folder.
        photos::LitDossier(*ggZORCol(), ggFichierEtude, QStringLiteral("Etude"));
    }

    ZOREditerSupport& ouvreN(int i)
    {
        ggZOR() = ggZORCol()->Item(i);
        ZOREditerSupport& f = zorEditerSupport();
        f.Affiche();
        return f;
    }

    void renomme(int i, const QString& nom)
    {
        ZOREditerSupport& f = ouvreN(i);
        f.Nom->setText(nom);
        f.BtnValider->click();
        ASSERT_FALSE(f.Charge());
    }

    // Photos shown by the editor opened on pole i.
    std::vector<bool> montrees(int i)
    {
        ZOREditerSupport& f = ouvreN(i);
        std::vector<bool> v;
        for (QLabel* p : f.Photo)
            v.push_back(!p->pixmap().isNull());
        f.BtnAnnuler->click();
        return v;
    }

    QString vert, jaune;
};

// A renamed pole takes its photos with it, at once in the editor and under
// its new name at the save; a pole renamed to a name that was free shows
// none of another pole's; the file of no pole that a name of now takes is
// no photo of the pole that takes that name.
TEST_F(PhotosRenommees, TheyFollowTheRenamedPoleNeverOverAnotherFile)
{
    ggCalageNoms = {QStringLiteral("T01"), QStringLiteral("T02"), QString()};
    renomme(0, QStringLiteral("T01bis"));
    EXPECT_EQ(montrees(0), std::vector<bool>({true, true, false, false}));
    EXPECT_EQ(ggCalageNoms, (std::array<QString, 3>{"T01bis", "T02", ""}));
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();

    // The name T01 is free: the pole renamed to it brings its own photo and
    // shows no photo of the first.
    renomme(1, QStringLiteral("T01"));
    EXPECT_EQ(montrees(1), std::vector<bool>({true, false, false, false}));
    EXPECT_EQ(ggCalageNoms, (std::array<QString, 3>{"T01bis", "T01", ""}));

    // T09: the file left under that name is no photo of this pole.
    renomme(2, QStringLiteral("T09"));
    EXPECT_EQ(montrees(2), std::vector<bool>({true, true, false, false}));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(fichiers(), QStringList({"T01_1.jpg", "T01_2.jpg", "T02_1.jpg", "T03_1.jpg", "T03_2.jpg", "T09_2.jpg"}))
        << "nothing moves before the save";

    // The file of no pole under T09_2 is kept and named: T09's photo 2
    // stays in the study, under its earlier name, until that name is free.
    const QString m = enregistrePhotos();
    EXPECT_TRUE(m.contains(QStringLiteral("T09_2.jpg : mis là ou changé depuis que l'étude l'a lu, il est conservé ; "
                                          "la photo 2 de l'appui T09 reste dans l'étude")))
        << m.toStdString();
    EXPECT_EQ(fichiers(),
              QStringList({"T01_1.jpg", "T01bis_1.jpg", "T01bis_2.jpg", "T03_2.jpg", "T09_1.jpg", "T09_2.jpg"}));
    EXPECT_EQ(contenu(photosDir + QStringLiteral("/T01bis_1.jpg")), contenu(source1));
    EXPECT_EQ(contenu(photosDir + QStringLiteral("/T01bis_2.jpg")), contenu(source2));
    EXPECT_EQ(contenu(photosDir + QStringLiteral("/T01_1.jpg")), contenu(vert));
    EXPECT_EQ(contenu(photosDir + QStringLiteral("/T09_1.jpg")), contenu(jaune));
    EXPECT_EQ(contenu(photosDir + QStringLiteral("/T09_2.jpg")), contenu(vert));
    EXPECT_EQ(contenu(ggZORCol()->Item(2)->Photos[1]), contenu(source1));
    EXPECT_EQ(montrees(2), std::vector<bool>({true, true, false, false}));
    QFile::remove(photosDir + QStringLiteral("/T09_2.jpg"));
    EXPECT_EQ(enregistrePhotos(), QString());
    EXPECT_EQ(fichiers(), QStringList({"T01_1.jpg", "T01bis_1.jpg", "T01bis_2.jpg", "T09_1.jpg", "T09_2.jpg"}));
    EXPECT_EQ(contenu(photosDir + QStringLiteral("/T09_2.jpg")), contenu(source1));
}

// The buttons act on the photos of the pole opened, whatever name is typed
// in the box before validation; a photo removed or replaced marks the study
// changed.
TEST_F(PhotosRenommees, ButtonsActOnThePoleOpenedNotOnTheNameTyped)
{
    ZOREditerSupport& f = ouvreN(0);
    f.Nom->setText(QStringLiteral("T02"));
    f.BtnSupprimePhoto[0]->click();
    EXPECT_TRUE(ggZORCol()->Item(0)->Photos[0].isEmpty());
    EXPECT_EQ(contenu(ggZORCol()->Item(1)->Photos[0]), contenu(vert));
    EXPECT_EQ(ggEtatEtude, 1);

    ggEtatEtude = 0;
    ui().fichiers.push_back(jaune);
    f.BtnPhoto1[1]->click();
    EXPECT_EQ(contenu(ggZORCol()->Item(0)->Photos[1]), contenu(jaune));
    EXPECT_TRUE(photos::Photo(*ggZORCol()->Item(1), 2).isEmpty());
    EXPECT_EQ(ggEtatEtude, 1);

    QTest::mouseDClick(f.Photo[1], Qt::LeftButton);
    ASSERT_EQ(ui().documentsOuverts.size(), 1u);
    EXPECT_EQ(contenu(ui().documentsOuverts[0]), contenu(jaune));
    f.BtnAnnuler->click();
    EXPECT_EQ(ggEtatEtude, 1) << "the change is still to be saved";
    EXPECT_EQ(montrees(1), std::vector<bool>({true, false, false, false}));

    // Removing a photo that has none changes nothing.
    ggEtatEtude = 0;
    ouvreN(2).BtnSupprimePhoto[3]->click();
    f.BtnAnnuler->click();
    EXPECT_EQ(ggEtatEtude, 0);
    EXPECT_TRUE(ui().messages.empty());

    // A pole not yet named has no photos of its own: the name typed could be
    // another pole's.
    ggZOR() = appui(QString(), QStringLiteral("B38"), QStringLiteral("NX"), 8);
    ZOREditerSupport& g = zorEditerSupport();
    g.Affiche();
    g.Nom->setText(QStringLiteral("T02"));
    ui().fichiers.push_back(jaune);
    g.BtnPhoto1[0]->click();
    g.BtnSupprimePhoto[0]->click();
    EXPECT_EQ(contenu(ggZORCol()->Item(1)->Photos[0]), contenu(vert));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], "Les photos d'un appui portent son nom : veuillez valider l'appui avec son nom SVP, "
                                "puis l'ouvrir de nouveau pour y ajouter ses photos.");
    EXPECT_EQ(ggEtatEtude, 0);

    // Saved: the folder holds what the poles hold.
    enregistrePhotos();
    EXPECT_EQ(fichiers(), QStringList({"T01_2.jpg", "T02_1.jpg", "T03_1.jpg", "T03_2.jpg", "T09_2.jpg"}));
    EXPECT_EQ(contenu(photosDir + QStringLiteral("/T01_2.jpg")), contenu(jaune));
}

namespace {

// A PNG file whose header announces width x height pixels and whose picture
// data is cut short: a damaged picture, which passes the header checks of
// the exports but cannot be shown.
QByteArray enTetePng(quint32 largeur, quint32 hauteur)
{
    auto be32 = [](quint32 v) {
        const char o[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(o, 4);
    };
    auto crc = [](const QByteArray& octets) {
        quint32 c = 0xFFFFFFFFu;
        for (const char o : octets) {
            c ^= quint8(o);
            for (int b = 0; b < 8; ++b)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    const QByteArray ihdr = QByteArray("IHDR") + be32(largeur) + be32(hauteur) + QByteArray("\x08\x02\x00\x00\x00", 5);
    const QByteArray idat = QByteArray("IDAT") + QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    const QByteArray iend("IEND");
    return QByteArray("\x89PNG\r\n\x1A\n") + be32(13) + ihdr + be32(crc(ihdr)) + be32(8) + idat + be32(crc(idat)) +
           be32(0) + iend + be32(crc(iend));
}

}

// A file refused as a photo (not a picture, a damaged picture, a device, a
// pipe) never takes the place of the photo already there, and the
// pipe does not hold the window waiting for a writer.
TEST_F(PhotosAppui, RefusedFileLeavesThePhotoInPlace)
{
    ZOREditerSupport& f = ouvre(QStringLiteral("T01"));
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[3]->click();
    enregistrePhotos();
    const QString cible = photosDir + QStringLiteral("/T01_4.jpg");
    const QByteArray avant = contenu(cible);
    ASSERT_FALSE(avant.isEmpty());
    ggEtatEtude = 0;

    const QString texte = dossier() + QStringLiteral("/notes.jpg");
    {
        QFile t(texte);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("Relevé du 12 mars : appui penché.\n");
    }
    const QString abimee = dossier() + QStringLiteral("/abimee.png");
    {
        QFile t(abimee);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(enTetePng(15000, 15000));
    }
    const QString tube = dossier() + QStringLiteral("/tube.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);

    for (const QString& source : {texte, abimee, QStringLiteral("/dev/null"), tube}) {
        SCOPED_TRACE(source.toStdString());
        // Something that would unblock a reader left waiting on the pipe.
        std::atomic<bool> fini{false}, bloque{false};
        std::thread ecrivain([&] {
            for (int i = 0; i < 600 && !fini; ++i) {
                const int fd = ::open(QFile::encodeName(tube).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    bloque = true;
                    ::close(fd);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        ui().fichiers.push_back(source);
        f.BtnPhoto1[3]->click();
        fini = true;
        ecrivain.join();
        EXPECT_FALSE(bloque) << "the pipe was opened";
        EXPECT_EQ(contenu(ggZOR()->Photos[3]), avant);
        EXPECT_FALSE(f.Photo[3]->pixmap().isNull());
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messages[0].startsWith(QStringLiteral("Erreur copie photo : "))) << ui().messages[0].toStdString();
        EXPECT_TRUE(ui().messages[0].contains(QFileInfo(source).fileName())) << ui().messages[0].toStdString();
        ui().messages.clear();
        EXPECT_EQ(ggEtatEtude, 0);
    }
    EXPECT_EQ(fichiers(), QStringList({"T01_4.jpg"}));

    // A camera's photo of 48 million pixels is taken, and shown again when
    // the pole is opened anew.
    const QString appareil = dossier() + QStringLiteral("/appareil.jpg");
    {
        QImage grande(8000, 6000, QImage::Format_Grayscale8);
        grande.fill(90);
        ASSERT_TRUE(grande.save(appareil, "JPG", 50));
    }
    ui().fichiers.push_back(appareil);
    f.BtnPhoto1[3]->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();
    EXPECT_EQ(contenu(ggZOR()->Photos[3]), contenu(appareil));
    EXPECT_FALSE(f.Photo[3]->pixmap().isNull());
    EXPECT_EQ(ggEtatEtude, 1);
    f.BtnAnnuler->click();
    zorEditerSupport().Affiche();
    EXPECT_FALSE(zorEditerSupport().Photo[3]->pixmap().isNull());
    enregistrePhotos();
    EXPECT_EQ(contenu(cible), contenu(appareil));
}
