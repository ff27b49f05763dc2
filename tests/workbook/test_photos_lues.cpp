// The photos an annex embeds come back with the study read from it: each
// pole takes the pictures of the photos that the photo folder of the file
// read lacks, kept aside by the program; the reading writes nothing beside
// the workbook. The save puts them into the photo folder of the annex it
// writes, so that every later export embeds them again; a picture of no pole
// is left, and a photo folder that cannot be written is said at the save.
#include "CommeUtilisateur.h"
#include "AideLecteur.h"
#include "model/Globals.h"
#include "OutilsEcriture.h"
#include "Programme.h"
#include "classeur/Classeur.h"
#include "workbook/LecteurEtude.h"
#include "results/Photos.h"
#include "workbook/DossierPhotos.h"
#include "workbook/EcritureEtude.h"
#include <QBuffer>
#include <QDirIterator>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <sys/wait.h>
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
        relitPhotos();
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

    // The poles of the study take again the photos of the folder of the
    // study file, as a reading of it does.
    static void relitPhotos() { photos::LitDossier(*ggZORCol(), ggFichierEtude, QStringLiteral("Etude")); }

    QTemporaryDir m_dossier;
    QString m_annexe;
    const QByteArray m_rouge = jpeg(Qt::red);
};

}

// Export, read the annex, export again, read that one, export again: the
// photo is in every annex and in the photo folder of each annex written; the
// readings write nothing.
TEST_F(PhotosLues, LaPhotoSurvitAuxEnregistrementsSuivants)
{
    EXPECT_EQ(octetsFichier(m_dossier.filePath("A_C6_Photos/P1_2.jpg")), m_rouge) << "the folder of the annex written";
    const QString b = m_dossier.filePath("B.xlsx"), c = m_dossier.filePath("C.xlsx");
    const QStringList dossierA = fichiers(m_dossier.filePath("A_C6_Photos"));
    essai::Execution e = exporte(m_annexe, 2, b);
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
    EXPECT_EQ(images(b), std::vector<QByteArray>{m_rouge}) << "the photo embedded in the annex read";
    EXPECT_EQ(fichiers(m_dossier.filePath("A_C6_Photos")), dossierA);
    EXPECT_EQ(octetsFichier(m_dossier.filePath("B_Photos/P1_2.jpg")), m_rouge);
    EXPECT_EQ(cell(decrit(b), "Photos", "B3")["valeur"].toString(), "P1_2.jpg");

    // The annex received alone, its photo folder left behind.
    ASSERT_TRUE(QDir(m_dossier.filePath("B_Photos")).removeRecursively());
    e = exporte(b, 3, c);   // "Export 2"
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
    EXPECT_EQ(images(c), std::vector<QByteArray>{m_rouge});
    EXPECT_FALSE(QFileInfo::exists(m_dossier.filePath("B_Photos"))) << "nothing written beside the annex read";
    EXPECT_EQ(octetsFichier(m_dossier.filePath("C_Photos/P1_2.jpg")), m_rouge);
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

// The names under the pictures come from the file: a picture becomes a photo
// of a pole of the study read only, and the save makes of its name a file
// name by the photo rule (inside the photo folder); a picture under the name
// of no pole is left. The reading writes nothing.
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
    EXPECT_EQ(octetsFichier(photos::Fichier(ggZORCol()->Item(0)->Photos[1])), m_rouge);
    EXPECT_FALSE(QFileInfo::exists(m_dossier.filePath("RECU_Photos")));
    EXPECT_EQ(fichiers(m_dossier.path()), avant) << "nothing beside the workbook";
    EXPECT_TRUE(ui().messages.empty());

    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(recu, recu));
    QStringList dossierRecu = fichiers(m_dossier.filePath("RECU_Photos"));
    dossierRecu.removeAll(".zornx-photos");
    EXPECT_EQ(dossierRecu, QStringList{"..P1_2.jpg"});
    EXPECT_EQ(octetsFichier(m_dossier.filePath("RECU_Photos/..P1_2.jpg")), m_rouge);
}

// The photo folder's name taken by a file: the reading says nothing (it
// writes nothing) and the study takes the photo from the workbook; another
// annex gets it; the save over the workbook itself says the folder could not
// be written, and the study keeps the photo.
TEST_F(PhotosLues, UneCopieImpossibleEstNommeeEtLaLectureContinue)
{
    const QString d = m_dossier.filePath("D.xlsx");
    ASSERT_TRUE(QFile::copy(m_annexe, d));
    ecrit(m_dossier.filePath("D_Photos"), "pas un dossier");
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(d);
    EXPECT_EQ(ggZORCol()->Count(), 3);
    EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Complete);
    EXPECT_TRUE(ui().messages.empty());

    // zorcalc exports the study with its photo.
    const essai::Execution e = exporte(d, 2, m_dossier.filePath("E.xlsx"));
    EXPECT_EQ(e.statut, 0) << e.erreur.toStdString();
    EXPECT_EQ(images(m_dossier.filePath("E.xlsx")), std::vector<QByteArray>{m_rouge});

    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(d, d));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].endsWith("Attention : les photos n'ont pas été enregistrées dans le dossier « " +
                                          m_dossier.filePath("D_Photos") +
                                          " » (un fichier porte le nom du dossier) : le dossier est resté tel qu'il "
                                          "était ; l'étude garde ses photos."))
        << ui().messages[0].toStdString();
    EXPECT_EQ(octetsFichier(m_dossier.filePath("D_Photos")), "pas un dossier");
    EXPECT_EQ(images(d), std::vector<QByteArray>{m_rouge});
}

using essai::CommeUtilisateur;

// A received annex of several photos opened from a folder that cannot be
// written (a share open for reading only), with or without its photo folder:
// the reading says nothing and writes nothing, the study holds every photo
// the annex embeds, and a save in another folder takes them all.
TEST_F(PhotosLues, UnDossierQuiNePeutPasEtreEcritEstDitUneFois)
{
    ZOR_SAUTE_SANS_UTILISATEUR_ORDINAIRE();
    for (const QString nom : {"P1_1", "P2_1", "P2_3", "P3_4"})
        ecrit(m_dossier.filePath("ETUDE_Photos/" + nom + ".jpg"), m_rouge);
    relitPhotos();
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_dossier.filePath("etude.xlsx")));
    ASSERT_EQ(images(m_annexe).size(), 5u);
    const QFile::Permissions lecture = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                       QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(m_dossier.path(), lecture | QFile::WriteOwner));
    const QString recu = m_dossier.filePath("recu"), recu2 = m_dossier.filePath("recu2");
    const QString ailleurs = m_dossier.filePath("ailleurs");
    ASSERT_TRUE(QDir().mkpath(ailleurs));
    for (const auto& [partage, dossierPhotos] : {std::pair{recu, false}, std::pair{recu2, true}}) {
        ASSERT_TRUE(QDir().mkpath(partage));
        const QString annexe = partage + "/A_C6.xlsx";
        ASSERT_TRUE(QFile::copy(m_annexe, annexe));
        if (dossierPhotos)
            ASSERT_TRUE(QDir().mkpath(partage + "/A_C6_Photos"));
        QFile::setPermissions(partage + "/A_C6_Photos", lecture);
        QFile::setPermissions(partage, lecture);
        const QStringList avant = fichiers(partage);
        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
        for (int fois = 0; fois < 2; ++fois) {
            ui().messages.clear();
            {
                essai::CommeUtilisateur utilisateur;
                litFichier(annexe);
            }
            EXPECT_EQ(ggZORCol()->Count(), 3);
            EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();
            int n = 0;
            for (const ZORPtr& z : *ggZORCol())
                for (int k = 1; k <= 4; ++k)
                    n += photos::Photo(*z, k).isEmpty() ? 0 : 1;
            EXPECT_EQ(n, 5);
        }
        EXPECT_EQ(fichiers(partage), avant);
        EXPECT_EQ(fichiers(partage + "/A_C6_Photos"), QStringList());
        const QString copie = ailleurs + (dossierPhotos ? "/B2_C6.xlsx" : "/B1_C6.xlsx");
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6(annexe, copie));
        EXPECT_EQ(images(copie).size(), 5u);
        QStringList dossierCopie = fichiers(photos::RepertoirePhotos(copie));
        dossierCopie.removeAll(".zornx-photos");
        EXPECT_EQ(dossierCopie.size(), 5);
        QFile::setPermissions(partage, lecture | QFile::WriteOwner);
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

// The annex read, one photo file deleted by hand, a pole renamed (its photo
// follows it), saved over itself, twice: the sheet "Photos" names only the
// pictures it holds.
TEST_F(PhotosLues, LesLegendesSuiventLesPhotosPlacees)
{
    ecrit(m_dossier.filePath("ETUDE_Photos/P2_4.jpg"), m_rouge);
    ecrit(m_dossier.filePath("ETUDE_Photos/P3_1.jpg"), m_rouge);
    relitPhotos();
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
        EXPECT_EQ(legendes(m_annexe), QStringList({"D5=P2_4.jpg", "A7=Q3_1.jpg"}));
        EXPECT_EQ(images(m_annexe).size(), 2u);
    }
    const QString sortie = dossierSortieTests() + "/photos-legendes-placees.xlsx";
    QFile::remove(sortie);
    QFile::copy(m_annexe, sortie);
}

// The photo folder of the file read is a link to a folder of the user's:
// nothing is read there nor made there; the photo comes from the workbook,
// and a save over the workbook says why the folder got nothing.
TEST_F(PhotosLues, UnDossierDesPhotosQuiEstUnLienNeRecoitRien)
{
    const QString ailleurs = m_dossier.filePath("Vacances");
    ecrit(ailleurs + "/plage.jpg", jpeg(Qt::blue));
    ecrit(ailleurs + "/P1_2.jpg", jpeg(Qt::blue));
    ASSERT_TRUE(QDir(m_dossier.filePath("A_C6_Photos")).removeRecursively());
    ASSERT_TRUE(QFile::link("Vacances", m_dossier.filePath("A_C6_Photos")));
    const QString b = m_dossier.filePath("B.xlsx");
    const essai::Execution e = exporte(m_annexe, 2, b);
    EXPECT_EQ(e.statut, 0) << e.erreur.toStdString();
    EXPECT_EQ(fichiers(ailleurs), QStringList({"P1_2.jpg", "plage.jpg"}));
    EXPECT_EQ(images(b), std::vector<QByteArray>{m_rouge}) << "the workbook's photo, not the file of the link";

    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(m_annexe);
    ui().messages.clear();
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_annexe, m_annexe));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].endsWith("Attention : les photos n'ont pas été enregistrées. Le dossier « " +
                                          m_dossier.filePath("A_C6_Photos") + " » est un lien vers « " +
                                          QFileInfo(ailleurs).canonicalFilePath() +
                                          " » : rien n'y est écrit ni supprimé."))
        << ui().messages[0].toStdString();
    EXPECT_EQ(fichiers(ailleurs), QStringList({"P1_2.jpg", "plage.jpg"}));
    EXPECT_TRUE(QFileInfo(m_dossier.filePath("A_C6_Photos")).isSymLink());
}

namespace {

// The files of a folder and below, with their bytes, by path inside it.
std::map<QString, QByteArray> contenus(const QString& dossier)
{
    std::map<QString, QByteArray> m;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        m[QDir(dossier).relativeFilePath(f)] = octetsFichier(f);
    }
    return m;
}

// Copies a folder keeping its files' dates, as a user's copy does.
void copieDossier(const QString& de, const QString& vers)
{
    QProcess cp;
    cp.start("cp", {"-a", de, vers});
    ASSERT_TRUE(cp.waitForFinished());
    ASSERT_EQ(cp.exitCode(), 0);
}

// What saves left beside the photo folder nom of dossier.
QStringList restes(const QString& dossier, const QString& nom)
{
    return QDir(dossier).entryList({"." + nom + ".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}

// Photos put into the folder by hand while the study is open are the poles':
// kept and embedded; a file of no pole stays. A file saved meanwhile by
// another window where the study has its own photo is kept, the study's
// photo staying in the study and the annex, and the user is told. Only a
// photo the user removed leaves the folder.
TEST_F(PhotosLues, LesPhotosMisesALaMainSontGardeesEtIntegrees)
{
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(m_annexe);
    ggFichierEtude = ggFichierListeAppuis = m_annexe;
    const QString dossier = m_dossier.filePath("A_C6_Photos");
    const QByteArray bleue = jpeg(Qt::blue), verte = jpeg(Qt::green), jaune = jpeg(Qt::yellow), cyan = jpeg(Qt::cyan);
    ecrit(dossier + "/P1_3.jpg", bleue);
    ecrit(dossier + "/P2_1.jpg", verte);
    ecrit(dossier + "/releve-terrain.jpg", cyan);
    ui().messages.clear();
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_annexe));
    ASSERT_TRUE(ui().messages.back().startsWith("Export terminé")) << ui().messages.back().toStdString();
    EXPECT_EQ(octetsFichier(dossier + "/P1_2.jpg"), m_rouge);
    EXPECT_EQ(octetsFichier(dossier + "/P1_3.jpg"), bleue);
    EXPECT_EQ(octetsFichier(dossier + "/P2_1.jpg"), verte);
    EXPECT_EQ(octetsFichier(dossier + "/releve-terrain.jpg"), cyan);
    std::vector<QByteArray> attendues{m_rouge, bleue, verte}, integrees = images(m_annexe);
    std::sort(attendues.begin(), attendues.end());
    std::sort(integrees.begin(), integrees.end());
    EXPECT_EQ(integrees, attendues);

    // Another window's save replaced P1_2 while this study replaced it too.
    ggZORCol()->Item(0)->Photos[1] = photos::GardeDeCote(jaune);
    ecrit(dossier + "/P1_2.jpg", cyan);
    ui().messages.clear();
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_annexe));
    EXPECT_EQ(octetsFichier(dossier + "/P1_2.jpg"), cyan);
    EXPECT_EQ(octetsFichier(ggZORCol()->Item(0)->Photos[1]), jaune);
    EXPECT_TRUE(ui().messages.back().contains("P1_2.jpg : mis là ou changé depuis que l'étude l'a lu, il est conservé"))
        << ui().messages.back().toStdString();
    const std::vector<QByteArray> dansLAnnexe = images(m_annexe);
    EXPECT_NE(std::find(dansLAnnexe.begin(), dansLAnnexe.end(), jaune), dansLAnnexe.end()) << "the study's photo";

    // The user removes P2's photo: that file goes, nothing else.
    ggZORCol()->Item(1)->Photos[0].clear();
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_annexe));
    QStringList restant = fichiers(dossier);
    restant.removeAll(".zornx-photos");
    EXPECT_EQ(restant, QStringList({"P1_2.jpg", "P1_3.jpg", "releve-terrain.jpg"}));
    EXPECT_EQ(restes(m_dossier.path(), "A_C6_Photos"), QStringList());
}

// An inventory entry that gives a pole the files another pole of the sheet
// bears by its name (a folder put together by hand) is not followed: each
// pole reads its own.
TEST_F(PhotosLues, UneEntreeQuiDonneLesFichiersDUnAutreAppuiNEstPasSuivie)
{
    const QString dossier = m_dossier.filePath("A_C6_Photos");
    const QByteArray bleue = jpeg(Qt::blue);
    ecrit(dossier + "/P1_1.jpg", m_rouge);
    ecrit(dossier + "/P2_1.jpg", bleue);
    const QJsonObject entree{{"nom", "P2"}, {"photos", QJsonArray{1}}, {"alias", QJsonArray{"Export 1", "P1"}}};
    const QJsonObject inventaire{{"classeur", "A_C6.xlsx"}, {"feuille", "Export 1"}, {"appuis", QJsonArray{entree}}};
    ecrit(dossier + "/.zornx-photos", QJsonDocument(inventaire).toJson());
    photos::LitDossier(*ggZORCol(), m_annexe, QStringLiteral("Export 1"));
    EXPECT_EQ(octetsFichier(photos::Fichier(ggZORCol()->Item(0)->Photos[0])), m_rouge);
    EXPECT_EQ(octetsFichier(photos::Fichier(ggZORCol()->Item(1)->Photos[0])), bleue);
}

// A copy of the annex with the folder its name gives (the inventory copied
// too) reads the copied folder, not the folder of the annex copied.
TEST_F(PhotosLues, LaCopieDUneAnnexeAvecSonDossierLitLeDossierCopie)
{
    const QString copie = m_dossier.filePath("Copie de A_C6.xlsx");
    ASSERT_TRUE(QFile::copy(m_annexe, copie));
    const QString dossierCopie = m_dossier.filePath("COPIE DE A_C6_Photos");
    copieDossier(m_dossier.filePath("A_C6_Photos"), dossierCopie);
    const QByteArray bleue = jpeg(Qt::blue), verte = jpeg(Qt::green);
    ecrit(dossierCopie + "/P1_2.jpg", bleue);
    ecrit(dossierCopie + "/P2_1.jpg", verte);
    EXPECT_EQ(photos::DossierPhotos(copie), dossierCopie);
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(copie);
    EXPECT_EQ(octetsFichier(photos::Fichier(ggZORCol()->Item(0)->Photos[1])), bleue);
    EXPECT_EQ(octetsFichier(photos::Fichier(ggZORCol()->Item(1)->Photos[0])), verte);
}

// Poles whose names the folder cannot take ("??", a name longer than a file
// name may be): their photos stay in the study and the annex, save after
// save; the message names the pole and the cause in words; the other
// pole's photo is saved.
TEST_F(PhotosLues, LesPhotosQueLeDossierNePeutPasPrendreRestentDansLEtudeEtLAnnexe)
{
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(m_annexe);
    ggFichierEtude = ggFichierListeAppuis = m_annexe;
    const QString dossier = m_dossier.filePath("A_C6_Photos");
    const QByteArray bleue = jpeg(Qt::blue), verte = jpeg(Qt::green);
    const QString long260(260, QChar('L'));
    ggZORCol()->Item(1)->Support->Nom = "??";
    ggZORCol()->Item(1)->Photos[0] = photos::GardeDeCote(verte);
    ggZORCol()->Item(2)->Support->Nom = long260;
    ggZORCol()->Item(2)->Photos[0] = photos::GardeDeCote(bleue);
    for (int fois = 0; fois < 2; ++fois) {
        ui().messages.clear();
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_annexe));
        const QString m = ui().messages.back();
        EXPECT_TRUE(m.contains("appui ??, photo 1 : ce nom ne peut pas être celui d'un fichier")) << m.toStdString();
        EXPECT_TRUE(m.contains("appui " + long260 + ", photo 1 : le disque refuse le nom")) << m.toStdString();
        EXPECT_TRUE(m.contains("nom de fichier trop long")) << m.toStdString();
        EXPECT_FALSE(m.contains("erreur système")) << m.toStdString();
        EXPECT_EQ(octetsFichier(dossier + "/P1_2.jpg"), m_rouge);
        EXPECT_EQ(octetsFichier(photos::Fichier(ggZORCol()->Item(1)->Photos[0])), verte);
        EXPECT_EQ(octetsFichier(photos::Fichier(ggZORCol()->Item(2)->Photos[0])), bleue);
        EXPECT_EQ(images(m_annexe).size(), 3u);
    }
}

// The files of the photo folder dossier, but its inventory and the
// temporaries of a save that stopped.
std::map<QString, QByteArray> photosDuDossier(const QString& dossier)
{
    std::map<QString, QByteArray> m = contenus(dossier);
    for (auto i = m.begin(); i != m.end();)
        i = i->first == ".zornx-photos" || i->first.startsWith(".~z") ? m.erase(i) : std::next(i);
    return m;
}

// On a disk without flagged renames nor hard links (a network share, exFAT)
// and on a local disk, a save stopped before any one of its changes of the
// disk, or whose n-th rename fails, leaves every file of the folder as it
// was or as the save makes it, the user's own untouched; the next save puts
// all in place and leaves no temporary.
TEST_F(PhotosLues, UnEnregistrementInterrompuOuEnEchecNePerdRienSurUnPartage)
{
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(m_annexe);
    ggFichierEtude = ggFichierListeAppuis = m_annexe;
    const QString dossier = m_dossier.filePath("A_C6_Photos");
    ecrit(dossier + "/notes-terrain.txt", "notes");
    ecrit(dossier + "/croquis-terrain.png", "croquis");
    ecrit(dossier + "/sous-dossier/plan.txt", "plan");
    const QString modele = m_dossier.filePath("modele");
    copieDossier(dossier, modele);
    const std::map<QString, QByteArray> avant = photosDuDossier(modele);
    const QByteArray verte = jpeg(Qt::green), jaune = jpeg(Qt::yellow);
    std::map<QString, QByteArray> attendu = avant;
    attendu["P1_2.jpg"] = jaune;
    attendu["P2_1.jpg"] = verte;
    const std::vector<ZORPtr> poles(ggZORCol()->begin(), ggZORCol()->end());
    // The study read from the folder, then changed: P1_2 replaced, P2_1 added.
    auto relit = [&] {
        photos::LitDossier(*ggZORCol(), m_annexe, QStringLiteral("Export 1"));
        ASSERT_TRUE(photos::LitPhoto(dossier + "/P1_2.jpg").ok()) << "shown, as the editor does";
        ggZORCol()->Item(0)->Photos[1] = photos::GardeDeCote(jaune);
        ggZORCol()->Item(1)->Photos[0] = photos::GardeDeCote(verte);
    };
    auto panne = [&](bool partage, int arret, int renommage) {
        QDir(dossier).removeRecursively();
        copieDossier(modele, dossier);
        relit();
        photos::essai::Disque& d = photos::essai::disque();
        d = {};
        d.sansEchange = d.sansLiens = partage;
        d.arretAvant = arret;
        d.renommageEnEchec = renommage;
        return std::string(partage ? "partage" : "disque local") +
               (arret ? ", arrêt avant le changement " + std::to_string(arret)
                      : ", renommage en échec " + std::to_string(renommage));
    };
    auto enregistre = [&] { return photos::Enregistre(poles, m_annexe, QStringLiteral("Export 2"), false); };
    // Each file as it was or as the save makes it.
    auto avantOuApres = [&](const std::string& cas) {
        for (const auto& [n, o] : photosDuDossier(dossier)) {
            const bool connu = (avant.count(n) && avant.at(n) == o) || (attendu.count(n) && attendu.at(n) == o);
            EXPECT_TRUE(connu) << cas << " " << n.toStdString();
        }
        for (const auto& [n, o] : avant)
            EXPECT_TRUE(QFileInfo::exists(dossier + "/" + n)) << cas << " " << n.toStdString();
    };
    auto finit = [&](const std::string& cas) {
        relit();
        photos::essai::Disque& d = photos::essai::disque();
        d.arretAvant = d.renommageEnEchec = 0;
        EXPECT_EQ(enregistre(), QString()) << cas;
        EXPECT_EQ(photosDuDossier(dossier), attendu) << cas;
        EXPECT_EQ(contenus(dossier).size(), attendu.size() + 1) << cas << " : a temporary left";
        EXPECT_EQ(restes(m_dossier.path(), "A_C6_Photos"), QStringList()) << cas;
    };
    for (const bool partage : {true, false}) {
        int arrets = 0;
        for (int n = 1;; ++n) {
            const std::string cas = panne(partage, n, 0);
            try {
                enregistre();
                break;
            } catch (const photos::essai::Arret&) {
                ++arrets;
            }
            avantOuApres(cas);
            finit(cas);
        }
        EXPECT_GE(arrets, 6);
        int echecs = 0;
        for (int r = 1;; ++r) {
            const std::string cas = panne(partage, 0, r);
            const QString m = enregistre();
            if (photos::essai::disque().renommages < r)
                break;
            ++echecs;
            avantOuApres(cas);
            EXPECT_TRUE(m.contains("erreur de lecture ou d'écriture du disque")) << cas << m.toStdString();
            EXPECT_FALSE(m.contains("l'annexe, elle")) << cas;
            finit(cas);
        }
        EXPECT_GE(echecs, 3);
    }
    photos::essai::disque() = {};
}

// The temporary folder full when the photo embedded in an annex received
// without its folder is first needed: it is kept aside in the next place,
// and the save has it; the copy is freed once in the photo folder.
TEST_F(PhotosLues, UnDossierTemporairePleinNePerdAucunePhoto)
{
    ASSERT_TRUE(QDir(m_dossier.filePath("A_C6_Photos")).removeRecursively());
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(m_annexe);
    photos::essai::pleinAvant = 1;
    const QString copie = photos::Fichier(ggZORCol()->Item(0)->Photos[1]);
    photos::essai::pleinAvant = 0;
    EXPECT_EQ(octetsFichier(copie), m_rouge);
    EXPECT_FALSE(copie.startsWith(QDir::tempPath())) << copie.toStdString();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();
    ggFichierEtude = ggFichierListeAppuis = m_annexe;
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_annexe));
    EXPECT_EQ(images(m_annexe), std::vector<QByteArray>{m_rouge});
    EXPECT_EQ(octetsFichier(m_dossier.filePath("A_C6_Photos/P1_2.jpg")), m_rouge);
    EXPECT_FALSE(QFile::exists(copie)) << "freed once saved";
}

// A photo of the workbook whose copy cannot be made anywhere at the save:
// named once, as a photo of the workbook that could not be read, and kept
// by the study; the photo folder's save adds nothing about a file of its own.
TEST_F(PhotosLues, UnePhotoDuClasseurIllisibleEstNommeeUneFois)
{
    ASSERT_TRUE(QDir(m_dossier.filePath("A_C6_Photos")).removeRecursively());
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(m_annexe);
    const QString photo = ggZORCol()->Item(0)->Photos[1];
    ASSERT_TRUE(photos::EnAttente(photo));
    const QString b = m_dossier.filePath("B.xlsx");
    photos::essai::pleinAvant = 1000;
    const bool ecrit = ggZORCol()->ExportResultatsC6(m_annexe, b);
    photos::essai::pleinAvant = 0;
    EXPECT_TRUE(ecrit);
    QString tout;
    for (const QString& m : ui().messages)
        tout += m + QLatin1Char('\n');
    EXPECT_EQ(tout.count(QStringLiteral("P1_2.jpg")), 1) << tout.toStdString();
    EXPECT_TRUE(tout.contains(QStringLiteral("n'ont pas pu être lues"))) << tout.toStdString();
    EXPECT_FALSE(tout.contains(QStringLiteral("n'existe pas ou plus"))) << tout.toStdString();
    EXPECT_EQ(ggZORCol()->Item(0)->Photos[1], photo) << "kept by the study";
    EXPECT_FALSE(QFile::exists(m_dossier.filePath("B_Photos/P1_2.jpg")));
}

// The reading writes no photo: each is read from the program's copy of the
// annex when first needed. The annex written over in place, then removed,
// after the reading: the study still has the photo it read, and a save
// elsewhere built on what the study read puts it into the annex and its
// photo folder.
TEST_F(PhotosLues, LaPhotoResteQuandLAnnexeLueChangeOuDisparait)
{
    ASSERT_TRUE(QDir(m_dossier.filePath("A_C6_Photos")).removeRecursively());
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(m_annexe);
    const QString photo = ggZORCol()->Item(0)->Photos[1];
    ASSERT_FALSE(photo.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(photo)) << "not written at the reading";
    {
        QFile f(m_annexe);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    ASSERT_TRUE(QFile::remove(m_annexe));
    const QString b = m_dossier.filePath("B.xlsx");
    ASSERT_FALSE(ecriture::CopieDuContenu().isEmpty());
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(ecriture::CopieDuContenu(), b));
    EXPECT_EQ(images(b), std::vector<QByteArray>{m_rouge});
    EXPECT_EQ(octetsFichier(m_dossier.filePath("B_Photos/P1_2.jpg")), m_rouge);
}

// The copies kept aside by a program that ended without removing them (a
// kill), photos and workbooks read, go when another program keeps its first
// copy; those of a program still running stay.
TEST_F(PhotosLues, LesCopiesDesProgrammesTerminesSontRetirees)
{
    const pid_t fils = ::fork();
    if (fils == 0)
        ::_exit(0);
    ASSERT_GT(fils, 0);
    ::waitpid(fils, nullptr, 0);
    const QString mort = QDir::tempPath() + "/zornx-photos-" + QString::number(fils) + "-abcdef";
    const QString vivant = QDir::tempPath() + "/zornx-photos-" + QString::number(::getpid()) + "-ghijkl";
    ecrit(mort + "/photo-1.jpg", m_rouge);
    ecrit(vivant + "/photo-1.jpg", m_rouge);
    const QString classeurMort = QDir::tempPath() + "/zornx-classeurs-" + QString::number(fils) + "-abcdef";
    ecrit(classeurMort + "/classeur-1.xlsx", m_rouge);
    ASSERT_TRUE(QDir(m_dossier.filePath("A_C6_Photos")).removeRecursively());
    const essai::Execution e = exporte(m_annexe, 2, m_dossier.filePath("B.xlsx"));
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
    EXPECT_FALSE(QFileInfo::exists(mort));
    EXPECT_FALSE(QFileInfo::exists(classeurMort));
    EXPECT_TRUE(QFileInfo::exists(vivant + "/photo-1.jpg"));
    QDir(vivant).removeRecursively();
}

// An inventory grown out of measure for the study (here 2 MiB for three
// poles) is not read: the poles read their files by name, and the save
// writes back an inventory of the study's size.
TEST_F(PhotosLues, UnInventaireDemesureNEstPasLu)
{
    const QString dossier = m_dossier.filePath("A_C6_Photos");
    ecrit(dossier + "/P9_2.jpg", jpeg(Qt::blue));
    const QJsonObject entree{{"nom", "P9"}, {"photos", QJsonArray{2}}, {"alias", QJsonArray{"Export 1", "P1"}}};
    const QJsonObject inventaire{{"classeur", "A_C6.xlsx"},
                                 {"feuille", "Export 1"},
                                 {"bourrage", QString(2 << 20, QChar('x'))},
                                 {"appuis", QJsonArray{entree}}};
    ecrit(dossier + "/.zornx-photos", QJsonDocument(inventaire).toJson());
    photos::LitDossier(*ggZORCol(), m_annexe, QStringLiteral("Export 1"));
    EXPECT_EQ(octetsFichier(photos::Fichier(ggZORCol()->Item(0)->Photos[1])), m_rouge);
    const std::vector<ZORPtr> poles(ggZORCol()->begin(), ggZORCol()->end());
    EXPECT_EQ(photos::Enregistre(poles, m_annexe, QStringLiteral("Export 2"), false), QString());
    EXPECT_LT(QFileInfo(dossier + "/.zornx-photos").size(), 64 << 10);
    EXPECT_TRUE(QFile::exists(dossier + "/P9_2.jpg"));
}

namespace {

// The photos of a workbook's poles as the save leaves them: the files of the
// photo folder d, but its inventory.
QStringList photosDe(const QString& d)
{
    QStringList l = fichiers(d);
    l.removeAll(".zornx-photos");
    return l;
}

}

// A photo still being copied into the folder while the study is saved, on a
// share and on a local disk: the annex does not embed the picture cut short
// and says which file; the file is not deleted, even where the user removed
// that photo in the study and the file began as the one the study read.
TEST_F(PhotosLues, UnePhotoEnCoursDeCopieNEstNiSupprimeeNiIntegreeCoupee)
{
    const QString dossier = m_dossier.filePath("A_C6_Photos");
    const QByteArray verte = jpeg(Qt::green);
    const QString exporte = m_dossier.filePath("exporte.xlsx");
    ASSERT_TRUE(QFile::copy(m_annexe, exporte));
    for (const bool partage : {true, false}) {
        SCOPED_TRACE(partage ? "partage" : "disque local");
        QFile::remove(m_annexe);
        ASSERT_TRUE(QFile::copy(exporte, m_annexe));
        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
        litFichier(m_annexe);
        ggFichierEtude = ggFichierListeAppuis = m_annexe;
        ASSERT_TRUE(photos::LitPhoto(dossier + "/P1_2.jpg").ok()) << "shown, as the editor does";
        ggZORCol()->Item(0)->Photos[1].clear();
        // Both copies under way: each file grows while it is read.
        ecrit(dossier + "/P2_1.jpg", verte.left(verte.size() / 3));
        QFile::remove(dossier + "/P1_2.jpg");
        ecrit(dossier + "/P1_2.jpg", m_rouge);
        std::map<QString, QByteArray> reste{{"P2_1.jpg", verte.mid(verte.size() / 3)}, {"P1_2.jpg", verte}};
        photos::essai::Disque& d = photos::essai::disque();
        d = {};
        d.sansEchange = d.sansLiens = partage;
        d.pendantLecture = [&](const QString& chemin) {
            const auto r = reste.find(QFileInfo(chemin).fileName());
            if (r == reste.end())
                return;
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(r->second);
            reste.erase(r);
        };
        ui().messages.clear();
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_annexe));
        d = {};
        EXPECT_TRUE(images(m_annexe).empty()) << "no picture cut short";
        const QString tout = QStringList(ui().messages.begin(), ui().messages.end()).join("\n");
        EXPECT_TRUE(tout.contains("P2_1.jpg » change pendant sa lecture (une copie en cours ?) : elle n'est pas reprise.")) << tout.toStdString();
        EXPECT_FALSE(tout.contains("l'annexe, elle")) << tout.toStdString();
        EXPECT_EQ(octetsFichier(dossier + "/P2_1.jpg"), verte);
        EXPECT_EQ(octetsFichier(dossier + "/P1_2.jpg"), m_rouge + verte);
        EXPECT_TRUE(tout.contains("P1_2.jpg (la photo 2 de l'appui P1, retirée de l'étude) : mis là ou changé"))
            << tout.toStdString();
        // The copies done: the next save embeds the whole pictures.
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_annexe));
        EXPECT_EQ(images(m_annexe).size(), 2u);
        ecrit(dossier + "/P1_2.jpg", m_rouge);
        QFile::remove(dossier + "/P2_1.jpg");
    }
}

// A read that fails once (the file gone for an instant on a share) while a
// renamed pole's photo follows it: nothing is deleted, the message names the
// file and the cause in words, the study keeps the photo, and the next save
// moves it.
TEST_F(PhotosLues, UneLecturePassageEnEchecNeSupprimeRien)
{
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(m_annexe);
    const QString dossier = m_dossier.filePath("A_C6_Photos");
    ggZORCol()->Item(0)->Support->Nom = "Q1";
    const std::vector<ZORPtr> poles(ggZORCol()->begin(), ggZORCol()->end());
    for (const int erreur : {ENOENT, EIO}) {
        SCOPED_TRACE(erreur);
        int lectures = 0;
        photos::essai::disque() = {};
        photos::essai::disque().sansEchange = true;
        photos::essai::disque().echecLecture = [&](const QString&) { return ++lectures == 1 ? erreur : 0; };
        const QString m = photos::Enregistre(poles, m_annexe, QStringLiteral("Export 2"), false);
        EXPECT_TRUE(m.contains("appui Q1, photo 2 : la photo « " + dossier + "/P1_2.jpg » ne peut pas être lue (" +
                               photos::CauseLecture(erreur) + ")"))
            << m.toStdString();
        EXPECT_FALSE(m.contains("dossier introuvable")) << m.toStdString();
        EXPECT_EQ(photosDe(dossier), QStringList{"P1_2.jpg"});
        EXPECT_EQ(octetsFichier(photos::Photo(*ggZORCol()->Item(0), 2)), m_rouge);
    }
    photos::essai::disque() = {};
    EXPECT_EQ(photos::Enregistre(poles, m_annexe, QStringLiteral("Export 3"), false), QString());
    EXPECT_EQ(photosDe(dossier), QStringList{"Q1_2.jpg"});
    EXPECT_EQ(octetsFichier(dossier + "/Q1_2.jpg"), m_rouge);
}

// Photos dropped by hand while the study is open, one with a camera's
// upper-case extension: seen at once (the pole's photo file, embedded in an
// annex saved elsewhere), under one rule on every disk, and every later save
// goes through, keeping the file.
TEST_F(PhotosLues, LesPhotosMisesALaMainSontVuesAvantToutEnregistrement)
{
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(m_annexe);
    ggFichierEtude = ggFichierListeAppuis = m_annexe;
    const QString dossier = m_dossier.filePath("A_C6_Photos");
    const QByteArray verte = jpeg(Qt::green), bleue = jpeg(Qt::blue);
    ecrit(dossier + "/P2_1.jpg", verte);
    ecrit(dossier + "/P3_4.JPG", bleue);
    EXPECT_EQ(octetsFichier(photos::Photo(*ggZORCol()->Item(1), 1)), verte);
    EXPECT_EQ(octetsFichier(photos::Photo(*ggZORCol()->Item(2), 4)), bleue);

    const QString b = m_dossier.filePath("B.xlsx");
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_annexe, b));
    std::vector<QByteArray> attendues{m_rouge, verte, bleue}, dansB = images(b);
    std::sort(attendues.begin(), attendues.end());
    std::sort(dansB.begin(), dansB.end());
    EXPECT_EQ(dansB, attendues);
    EXPECT_EQ(photosDe(m_dossier.filePath("B_Photos")), QStringList({"P1_2.jpg", "P2_1.jpg", "P3_4.jpg"}));
    for (const bool partage : {true, false}) {
        photos::essai::disque() = {};
        photos::essai::disque().sansEchange = photos::essai::disque().sansLiens = partage;
        ui().messages.clear();
        ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_annexe, m_annexe));
        EXPECT_FALSE(ui().messages.back().contains("Attention")) << ui().messages.back().toStdString();
        EXPECT_EQ(images(m_annexe).size(), 3u);
        EXPECT_EQ(photosDe(dossier), QStringList({"P1_2.jpg", "P2_1.jpg", "P3_4.JPG"}));
    }
    photos::essai::disque() = {};
}

// Another user's file that cannot be read under a pole's photo name: it is
// kept and named, and the save of the other photos goes through.
TEST_F(PhotosLues, UnFichierIlliblePorteLeNomDUnePhoto)
{
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(m_annexe);
    const QString dossier = m_dossier.filePath("A_C6_Photos");
    ecrit(dossier + "/P2_1.jpg", "d'un autre");
    const QByteArray verte = jpeg(Qt::green), bleue = jpeg(Qt::blue);
    ggZORCol()->Item(1)->Photos[0] = photos::GardeDeCote(verte);
    ggZORCol()->Item(2)->Photos[0] = photos::GardeDeCote(bleue);
    photos::essai::disque() = {};
    photos::essai::disque().echecLecture = [&](const QString& c) { return c.endsWith("P2_1.jpg") ? EACCES : 0; };
    const std::vector<ZORPtr> poles(ggZORCol()->begin(), ggZORCol()->end());
    const QString m = photos::Enregistre(poles, m_annexe, QStringLiteral("Export 2"), false);
    photos::essai::disque() = {};
    EXPECT_TRUE(m.contains("P2_1.jpg : mis là ou changé depuis que l'étude l'a lu, il est conservé ; la photo 1 de "
                           "l'appui P2 reste dans l'étude et l'annexe"))
        << m.toStdString();
    EXPECT_EQ(octetsFichier(dossier + "/P2_1.jpg"), "d'un autre");
    EXPECT_EQ(octetsFichier(dossier + "/P3_1.jpg"), bleue);
    EXPECT_EQ(octetsFichier(ggZORCol()->Item(1)->Photos[0]), verte);
}

// An annex of a name as long as a disk takes (245 bytes): its photo folder
// is written, no temporary name being longer than the final one.
TEST_F(PhotosLues, UneAnnexeDeNomLongALeDossierDeSesPhotos)
{
    const QString nom = QString(240, QChar('a')) + ".xlsx";
    const QString longue = m_dossier.filePath(nom);
    ui().messages.clear();
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(m_annexe, longue));
    EXPECT_FALSE(ui().messages.back().contains("Attention")) << ui().messages.back().toStdString();
    EXPECT_EQ(octetsFichier(photos::RepertoirePhotos(longue) + "/P1_2.jpg"), m_rouge);
}

// Sixty saves in new sheets: each makes as many changes of the disk as the
// first, and the folder's inventory does not grow.
TEST_F(PhotosLues, UnEnregistrementCouteAutantLeSoixantiemeQueLePremier)
{
    const QString dossier = m_dossier.filePath("A_C6_Photos");
    const std::vector<ZORPtr> poles(ggZORCol()->begin(), ggZORCol()->end());
    photos::LitDossier(*ggZORCol(), m_annexe, QStringLiteral("Export 1"));
    ggZORCol()->Item(2)->Support->Nom = "P3bis";  // one rename among the sheets
    qint64 taille = 0;
    int changements = 0;
    for (int n = 2; n <= 61; ++n) {
        ASSERT_EQ(photos::Enregistre(poles, m_annexe, QStringLiteral("Export %1").arg(n), false), QString());
        if (n == 3) {
            taille = QFileInfo(dossier + "/.zornx-photos").size();
            changements = photos::essai::disque().changements;
        }
    }
    EXPECT_LE(QFileInfo(dossier + "/.zornx-photos").size(), taille + 8);
    EXPECT_EQ(photos::essai::disque().changements, changements);
}

// Opening the study while a save of another window is under way in its
// photo folder touches nothing there.
TEST_F(PhotosLues, UneOuvertureNeToucheRienDuDossier)
{
    const QString dossier = m_dossier.filePath("A_C6_Photos");
    ecrit(dossier + "/.~z1234abcd", m_rouge.left(10));
    ecrit(dossier + "/P2_1.jpg", m_rouge.left(10));
    ASSERT_TRUE(QDir().mkpath(m_dossier.filePath(".A_C6_Photos.nouveau-12345678")));
    const std::map<QString, QByteArray> avant = contenus(dossier);
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    litFichier(m_annexe);
    EXPECT_EQ(contenus(dossier), avant);
    EXPECT_TRUE(QFileInfo(m_dossier.filePath(".A_C6_Photos.nouveau-12345678")).isDir());
}

// The pole sheets and C4 records of renamed poles take the new names on a
// disk without flagged renames (a share, exFAT) as on a local disk: two
// poles that swap their names swap their files; a file whose new name
// another file holds keeps its name, and the message names it.
TEST_F(PhotosLues, LesFichesSuiventLeurAppuiSurTousLesDisques)
{
    const std::vector<ZORPtr> poles(ggZORCol()->begin(), ggZORCol()->end());
    for (const bool partage : {true, false}) {
        SCOPED_TRACE(partage ? "partage" : "disque local");
        QTemporaryDir d;
        const std::map<QString, QByteArray> avant{{"FicheAppui_P1.xlsx", "f1"}, {"MIRALD_P1.xlsx", "m1"},
                                                  {"FicheAppui_P2.xlsx", "f2"}, {"FicheAppui_P3.xlsx", "f3"},
                                                  {"MIRALD_P3.xlsx", "m3"},     {"MIRALD_P9.xlsx", "autre"}};
        for (const auto& [n, o] : avant)
            ecrit(d.filePath(n), o);
        const char* noms[][2] = {{"P1", "P2"}, {"P2", "P1"}, {"P3", "P9"}};
        for (int i = 0; i < 3; ++i) {
            poles[size_t(i)]->NomFichiers = noms[i][0];
            poles[size_t(i)]->Support->Nom = noms[i][1];
        }
        photos::essai::disque() = {};
        photos::essai::disque().sansEchange = photos::essai::disque().sansLiens = partage;
        const QString m = photos::FichesSuiventLeurAppui(poles, d.path());
        photos::essai::disque() = {};
        EXPECT_EQ(m, "Attention : ces fiches gardent l'ancien nom de leur appui :\r\n"
                     "MIRALD_P3.xlsx (appui P9) : le fichier MIRALD_P9.xlsx existe déjà");
        const std::map<QString, QByteArray> attendu{{"FicheAppui_P2.xlsx", "f1"}, {"MIRALD_P2.xlsx", "m1"},
                                                    {"FicheAppui_P1.xlsx", "f2"}, {"FicheAppui_P9.xlsx", "f3"},
                                                    {"MIRALD_P3.xlsx", "m3"},     {"MIRALD_P9.xlsx", "autre"}};
        EXPECT_EQ(contenus(d.path()), attendu);
    }
}
