// The photos an annex embeds come back with the study read from it: copied
// into the photo folder of the file read when that folder lacks them, so
// that every later export embeds them again; never over a file that is
// there, never outside that folder; a picture that cannot be copied is named
// and the reading goes on.
#include "CommeUtilisateur.h"
#include "AideLecteur.h"
#include "model/Globals.h"
#include "OutilsEcriture.h"
#include "Programme.h"
#include "classeur/Classeur.h"
#include "workbook/LecteurEtude.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

QByteArray jpeg(Qt::GlobalColor couleur)
{
    QImage im(40, 30, QImage::Format_RGB32);
    im.fill(couleur);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    im.save(&tampon, "JPG");
    return octets;
}

void ecrit(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// The pictures a workbook embeds, in the order of their parts.
std::vector<QByteArray> images(const QString& classeur)
{
    std::vector<QByteArray> v;
    for (const auto& [nom, octets] : entrees(classeur))
        if (nom.startsWith("xl/media/"))
            v.push_back(octets);
    return v;
}

QStringList fichiers(const QString& dossier) { return QDir(dossier).entryList(QDir::Files | QDir::Hidden); }

class PhotosLues : public TestLecteur {
protected:
    // The fixture study, completed, exported once with its photo P1_2 (red)
    // beside it: the annex A_C6.xlsx, whose sheet "Export 1" is line 2 of the
    // sheet choice.
    void SetUp() override
    {
        TestLecteur::SetUp();
        const QString source = m_dossier.filePath("etude.xlsx");
        ASSERT_TRUE(QFile::copy(fixtureEtude("normal"), source));
        litFichier(source);
        ASSERT_EQ(ggZORCol()->Count(), 3);
        completePourLAnnexe("A");
        ggFichierListeAppuis = ggFichierEtude = source;
        ecrit(m_dossier.filePath("ETUDE_Photos/P1_2.jpg"), m_rouge);
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6(source));
        m_annexe = m_dossier.filePath("A_C6.xlsx");
        ASSERT_EQ(images(m_annexe), std::vector<QByteArray>{m_rouge});
        ui().messages.clear();
    }

    // zorcalc reads line `ligne` of the workbook and exports it as sortie.
    essai::Execution exporte(const QString& classeur, int ligne, const QString& sortie)
    {
        return essai::lance(QStringLiteral(ZORCALC), {"--db", m_base->chemin(), classeur, "--feuille",
                                                      QString::number(ligne), "--export", sortie});
    }

    QTemporaryDir m_dossier;
    QString m_annexe;
    const QByteArray m_rouge = jpeg(Qt::red);
};

}

// Export, read the annex, export again, read that one, export again: the
// photo is in every annex, and in the photo folder of each file read.
TEST_F(PhotosLues, LaPhotoSurvitAuxEnregistrementsSuivants)
{
    const QString b = m_dossier.filePath("B.xlsx"), c = m_dossier.filePath("C.xlsx");
    essai::Execution e = exporte(m_annexe, 2, b);
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
    EXPECT_EQ(images(b), std::vector<QByteArray>{m_rouge}) << "the photo embedded in the annex read";
    EXPECT_EQ(octetsFichier(m_dossier.filePath("A_C6_Photos/P1_2.jpg")), m_rouge);
    EXPECT_EQ(fichiers(m_dossier.filePath("A_C6_Photos")), QStringList{"P1_2.jpg"});
    EXPECT_EQ(cell(decrit(b), "Photos", "B3")["valeur"].toString(), "P1_2.jpg");

    e = exporte(b, 3, c);   // "Export 2"
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
    EXPECT_EQ(images(c), std::vector<QByteArray>{m_rouge});
    EXPECT_EQ(octetsFichier(m_dossier.filePath("B_Photos/P1_2.jpg")), m_rouge);
    EXPECT_TRUE(QString::fromUtf8(e.erreur).startsWith("Export terminé")) << e.erreur.toStdString();
}

// A photo the folder has already is the user's: it stays, and the export
// embeds it rather than the picture of the workbook.
TEST_F(PhotosLues, UnePhotoPresenteNEstPasRemplacee)
{
    const QByteArray bleue = jpeg(Qt::blue);
    ecrit(m_dossier.filePath("A_C6_Photos/P1_2.jpg"), bleue);
    const QString b = m_dossier.filePath("B.xlsx");
    const essai::Execution e = exporte(m_annexe, 2, b);
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
    EXPECT_EQ(octetsFichier(m_dossier.filePath("A_C6_Photos/P1_2.jpg")), bleue);
    EXPECT_EQ(images(b), std::vector<QByteArray>{bleue});
}

// The names under the pictures come from the file: a picture becomes the
// photo file of a pole of the study read only, under the name the photo
// rule makes of it (inside the photo folder); a picture under the name of no
// pole is left.
TEST_F(PhotosLues, LesNomsDuClasseurRestentDansLeDossierDesPhotos)
{
    const QString recu = m_dossier.filePath("recu.xlsx");
    {
        auto xl = classeur::Application::Nouvelle();
        const classeur::Workbook wb = xl.Workbooks().Add(m_annexe);
        wb.Sheets("Export 1").Cells(9, 1).Value("'../P1");
        const classeur::Worksheet photos = wb.Sheets("Photos");
        photos.Cells(3, 2).Value("../P1_2.jpg");
        // A second picture in A4, above a name that is no pole of the study.
        photos.Shapes().AjouterImageOctets(m_rouge, photos.Cells(4, 1).Left(), photos.Cells(4, 1).Top(), 40, 30);
        photos.Cells(5, 1).Value("P9_1.jpg");
        wb.SaveAs(recu);
    }
    const QStringList avant = fichiers(m_dossier.path());
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(recu);
    ASSERT_EQ(ggZORCol()->Count(), 3);
    EXPECT_EQ(ggZORCol()->Item(0)->Support->Nom, "../P1");
    EXPECT_EQ(fichiers(m_dossier.filePath("RECU_Photos")), QStringList{"..P1_2.jpg"});
    EXPECT_EQ(octetsFichier(m_dossier.filePath("RECU_Photos/..P1_2.jpg")), m_rouge);
    EXPECT_EQ(fichiers(m_dossier.path()), avant) << "nothing beside the photo folder";
    EXPECT_TRUE(ui().messages.empty());
}

// A photo that cannot be copied (the photo folder's name is taken by a file)
// is named in a message; the study is read whole all the same.
TEST_F(PhotosLues, UneCopieImpossibleEstNommeeEtLaLectureContinue)
{
    const QString d = m_dossier.filePath("D.xlsx");
    ASSERT_TRUE(QFile::copy(m_annexe, d));
    ecrit(m_dossier.filePath("D_Photos"), "pas un dossier");
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(d);
    EXPECT_EQ(ggZORCol()->Count(), 3);
    EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Complete);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], "Attention : des photos du classeur n'ont pas pu être copiées dans le dossier des photos « " +
                                    m_dossier.filePath("D_Photos") +
                                    " » : le dossier ne peut pas être créé (un fichier porte son nom).");
    EXPECT_EQ(octetsFichier(m_dossier.filePath("D_Photos")), "pas un dossier");

    // zorcalc says the same on its error output and exports the study.
    const essai::Execution e = exporte(d, 2, m_dossier.filePath("E.xlsx"));
    EXPECT_EQ(e.statut, 0);
    EXPECT_TRUE(QString::fromUtf8(e.erreur).contains("D_Photos » : le dossier ne peut pas être créé (un fichier porte son nom)."))
        << e.erreur.toStdString();
    EXPECT_TRUE(images(m_dossier.filePath("E.xlsx")).empty());
}

using essai::CommeUtilisateur;

// A received annex of several photos opened from a folder that cannot be
// written (a share open for reading only), with or without its photo folder:
// one line says why the photos stay out, whatever their number, at each
// opening; the study is read whole.
TEST_F(PhotosLues, UnDossierQuiNePeutPasEtreEcritEstDitUneFois)
{
    ZOR_SAUTE_SANS_UTILISATEUR_ORDINAIRE();
    for (const QString& nom : {"P1_1", "P2_1", "P2_3", "P3_4"})
        ecrit(m_dossier.filePath("ETUDE_Photos/" + nom + ".jpg"), m_rouge);
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_dossier.filePath("etude.xlsx")));
    ASSERT_EQ(images(m_annexe).size(), 5u);
    const QFile::Permissions lecture = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(m_dossier.path(), lecture | QFile::WriteOwner));
    struct Cas {
        QString partage;
        bool dossierPhotos;
        QString cause;
    };
    const QString recu = m_dossier.filePath("recu"), recu2 = m_dossier.filePath("recu2");
    const std::vector<Cas> cas = {
        {recu, false, "le dossier ne peut pas être créé : le dossier « " + recu + " » ne peut pas être écrit (accès refusé)"},
        {recu2, true, "le dossier ne peut pas être écrit (accès refusé)"},
    };
    for (const Cas& c : cas) {
        ASSERT_TRUE(QDir().mkpath(c.partage));
        const QString annexe = c.partage + "/A_C6.xlsx";
        ASSERT_TRUE(QFile::copy(m_annexe, annexe));
        if (c.dossierPhotos)
            ASSERT_TRUE(QDir().mkpath(c.partage + "/A_C6_Photos"));
        QFile::setPermissions(c.partage + "/A_C6_Photos", lecture);
        QFile::setPermissions(c.partage, lecture);
        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
        for (int fois = 0; fois < 2; ++fois) {
            ui().messages.clear();
            {
                CommeUtilisateur utilisateur;
                litFichier(annexe);
            }
            EXPECT_EQ(ggZORCol()->Count(), 3);
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].toStdString(), ("Attention : des photos du classeur n'ont pas pu être copiées "
                                                       "dans le dossier des photos « " + c.partage + "/A_C6_Photos » : " +
                                                       c.cause + ".").toStdString());
        }
        EXPECT_EQ(fichiers(c.partage + "/A_C6_Photos"), QStringList());
        QFile::setPermissions(c.partage, lecture | QFile::WriteOwner);
    }
}

namespace {

// The texts of columns A to D of the sheet "Photos" that name a photo file.
QStringList legendes(const QString& classeur)
{
    auto xl = classeur::Application::Nouvelle();
    const classeur::Worksheet photos = xl.Workbooks().Add(classeur).Sheets("Photos");
    QStringList l;
    for (int r = 1; r <= 20; ++r)
        for (int k = 1; k <= 4; ++k)
            if (photos.Cells(r, k).Text().contains(".jpg"))
                l << photos.Cells(r, k).Address().remove(QChar(0x24)) + "=" + photos.Cells(r, k).Text();
    return l;
}

}

// The annex read, one photo deleted, a pole renamed (its photo file keeps the
// old name), saved over itself, twice: the sheet "Photos" names only the
// pictures it holds.
TEST_F(PhotosLues, LesLegendesSuiventLesPhotosPlacees)
{
    ecrit(m_dossier.filePath("ETUDE_Photos/P2_4.jpg"), m_rouge);
    ecrit(m_dossier.filePath("ETUDE_Photos/P3_1.jpg"), m_rouge);
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_dossier.filePath("etude.xlsx")));
    ASSERT_EQ(legendes(m_annexe), QStringList({"B3=P1_2.jpg", "D5=P2_4.jpg", "A7=P3_1.jpg"}));

    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(m_annexe);
    ASSERT_EQ(ggZORCol()->Count(), 3);
    ggFichierEtude = ggFichierListeAppuis = m_annexe;
    ASSERT_TRUE(QFile::remove(m_dossier.filePath("A_C6_Photos/P1_2.jpg")));
    ggZORCol()->Item(2)->Support->Nom = "Q3";
    for (int fois = 0; fois < 2; ++fois) {
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_annexe));
        EXPECT_EQ(legendes(m_annexe), QStringList{"D5=P2_4.jpg"});
        EXPECT_EQ(images(m_annexe).size(), 1u);
    }
    const QString sortie = dossierSortieTests() + "/photos-legendes-placees.xlsx";
    QFile::remove(sortie);
    QFile::copy(m_annexe, sortie);
}

// The photo folder of the file read is a link to a folder of the user's: no
// photo is made there; the reading says why and goes on.
TEST_F(PhotosLues, UnDossierDesPhotosQuiEstUnLienNeRecoitRien)
{
    const QString ailleurs = m_dossier.filePath("Vacances");
    ecrit(ailleurs + "/plage.jpg", jpeg(Qt::blue));
    ASSERT_TRUE(QFile::link("Vacances", m_dossier.filePath("A_C6_Photos")));
    const QString b = m_dossier.filePath("B.xlsx");
    const essai::Execution e = exporte(m_annexe, 2, b);
    EXPECT_EQ(e.statut, 0) << e.erreur.toStdString();
    EXPECT_EQ(fichiers(ailleurs), QStringList{"plage.jpg"});
    EXPECT_TRUE(QString::fromUtf8(e.erreur).contains(
        "Attention : les photos du classeur n'ont pas été copiées. Le dossier « " + m_dossier.filePath("A_C6_Photos") +
        " » est un lien vers « " + QFileInfo(ailleurs).canonicalFilePath() + " » : rien n'y est écrit ni supprimé."))
        << e.erreur.toStdString();
}
