// The pole's photos in the pole editor: added, replaced, removed, shown on
// loading and opened, with the folder made from the study's path.
#include "DisquePlein.h"
#include "FixtureEdition.h"
#include "model/Globals.h"
#include "editing/ZOREditerSupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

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

    QString photosDir, source1, source2;
};

}

TEST_F(PhotosAppui, AddedUnderTheTrimmedNameThenReplaced)
{
    ZOREditerSupport& f = ouvre(QStringLiteral("P7"));
    f.Nom->setText(QStringLiteral(" P 7 "));
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[2]->click();
    const QString cible = photosDir + QStringLiteral("/P 7_3.jpg");
    EXPECT_TRUE(QFile::exists(cible));
    EXPECT_FALSE(f.Photo[2]->pixmap().isNull());
    EXPECT_TRUE(ui().messages.empty());

    ui().fichiers.push_back(source2);
    f.BtnPhoto1[2]->click();
    EXPECT_EQ(contenu(cible), contenu(source2));
    EXPECT_EQ(QDir(photosDir).entryList(QDir::Files), QStringList({"P 7_3.jpg"}));

    // Cancelled dialog: nothing changes.
    f.BtnPhoto1[0]->click();
    EXPECT_TRUE(f.Photo[0]->pixmap().isNull());
    EXPECT_EQ(QDir(photosDir).entryList(QDir::Files).size(), 1);
}

TEST_F(PhotosAppui, RemovedWithoutConfirmationEvenWhenMissing)
{
    ZOREditerSupport& f = ouvre(QStringLiteral("P8"));
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[1]->click();
    ASSERT_TRUE(QFile::exists(photosDir + QStringLiteral("/P8_2.jpg")));
    f.BtnSupprimePhoto[1]->click();
    EXPECT_FALSE(QFile::exists(photosDir + QStringLiteral("/P8_2.jpg")));
    EXPECT_TRUE(f.Photo[1]->pixmap().isNull());
    f.BtnSupprimePhoto[3]->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(ui().confirmations.empty());
}

TEST_F(PhotosAppui, FailuresAndPathsThatGiveNoFolder)
{
    ZOREditerSupport& f = ouvre(QStringLiteral("P9"));
    ui().fichiers.push_back(dossier() + QStringLiteral("/absente.jpg"));
    f.BtnPhoto1[0]->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], "Erreur copie photo : Fichier introuvable");

    // A short study path: the dialog opens, nothing is copied.
    ggFichierEtude = QStringLiteral("a.xl");
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[0]->click();
    EXPECT_TRUE(ui().fichiers.empty());
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(f.Photo[0]->pixmap().isNull());
}

TEST_F(PhotosAppui, FullDiskKeepsTheEarlierPhotoAndSaysSo)
{
    ZOREditerSupport& f = ouvre(QStringLiteral("P11"));
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[0]->click();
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
    EXPECT_EQ(contenu(cible), avant);
    EXPECT_EQ(QDir(photosDir).entryList(QDir::Files | QDir::Hidden), QStringList({"P11_1.jpg"}));
    EXPECT_FALSE(f.Photo[0]->pixmap().isNull());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], QStringLiteral("Erreur copie photo : Le fichier « %1 » n'a pas pu être enregistré : "
                                               "disque plein ou fichier trop grand. Le fichier précédent est conservé.")
                                    .arg(cible));
}

TEST_F(PhotosAppui, NameWithSeparatorsStaysInTheFolder)
{
    ZOREditerSupport& f = ouvre(QStringLiteral("P10"));
    f.Nom->setText(QStringLiteral("../P/10"));
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[0]->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(QDir(photosDir).entryList(QDir::Files | QDir::Hidden), QStringList({"..P10_1.jpg"}));
    EXPECT_EQ(QDir(dossier() + QStringLiteral("/Etudes")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(PhotosAppui, LinkOutOfThePhotoFolderIsNotWrittenThrough)
{
    // The received photo folder holds, under a photo's name, a link to a
    // picture of another folder of the user's.
    QDir(dossier()).mkpath(QStringLiteral("Autre"));
    const QString ailleurs = jpeg(QStringLiteral("Autre/vacances.jpg"), Qt::green);
    const QByteArray avant = contenu(ailleurs);
    QDir().mkpath(photosDir);
    const QString lien = photosDir + QStringLiteral("/T02_1.jpg");
    ASSERT_TRUE(QFile::link(QStringLiteral("../../Autre/vacances.jpg"), lien));
    ZOREditerSupport& f = ouvre(QStringLiteral("T02"));
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[0]->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], QStringLiteral("Erreur copie photo : Le fichier « %1 » est un lien vers « %2 » : il "
                                               "n'est pas remplacé.")
                                    .arg(lien, QFileInfo(ailleurs).canonicalFilePath()));
    EXPECT_EQ(contenu(ailleurs), avant);
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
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
    ui().fichiers.push_back(source1);
    f.BtnPhoto1[1]->click();
    f.BtnSupprimePhoto[0]->click();
    EXPECT_EQ(ui().messages, (std::vector<QString>{QStringLiteral("Erreur copie photo : ") + refus,
                                                  QStringLiteral("Erreur suppression photo : ") + refus}));
    EXPECT_EQ(QDir(ailleurs).entryList(QDir::Files | QDir::Hidden), avant);
    EXPECT_EQ(contenu(ailleurs + QStringLiteral("/T02_1.jpg")), photo);
    EXPECT_TRUE(QFileInfo(photosDir).isSymLink());
}

TEST_F(PhotosAppui, ShownOnLoadingAndOpenedByDoubleClick)
{
    QDir().mkpath(photosDir);
    QFile::copy(source1, photosDir + QStringLiteral("/P12_1.jpg"));
    QFile::copy(source2, photosDir + QStringLiteral("/P12_3.jpg"));
    ZOREditerSupport& f = ouvre(QStringLiteral("P12"));
    EXPECT_FALSE(f.Photo[0]->pixmap().isNull());
    EXPECT_TRUE(f.Photo[1]->pixmap().isNull());
    EXPECT_FALSE(f.Photo[2]->pixmap().isNull());
    EXPECT_TRUE(f.Photo[3]->pixmap().isNull());

    QTest::mouseDClick(f.Photo[1], Qt::LeftButton);
    ASSERT_EQ(ui().documentsOuverts.size(), 1u);
    EXPECT_EQ(ui().documentsOuverts[0], photosDir + QStringLiteral("/P12_2.jpg"));

    // Renamed, the pole no longer finds its photos.
    f.Nom->setText(QStringLiteral("P12B"));
    f.BtnValider->click();
    ZOREditerSupport& g = zorEditerSupport();
    g.Affiche();
    EXPECT_TRUE(g.Photo[0]->pixmap().isNull());
    EXPECT_TRUE(QFile::exists(photosDir + QStringLiteral("/P12_1.jpg")));
}
