// The annexes of a study read from a C6 workbook by the program's reader: the
// library calls, and the driver on the same workbook.
#include "AideExports.h"
#include "BaseDeTest.h"
#include "exports/ChoixPlusieursSupport.h"
#include "exports/Commandes.h"
#include "EtudeGeneree.h"
#include "model/Globals.h"
#include "workbook/EcritureEtude.h"
#include "workbook/LecteurEtude.h"
#include "model/Helpers.h"
#include "UiScriptee.h"
#include "calc/Crochets.h"
#include "results/Photos.h"
#include "workbook/DossierPhotos.h"
#include "results/ZORSupportEnveloppe.h"
#include "classeur/OuvreExcel.h"
#include "refdb/lectbd.h"
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sys/stat.h>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Fixture names are given without their .xlsx extension and resolve inside the fixture folder set
// at build time.
QString fixture(const QString& nom) { return QStringLiteral(ZOR_FIXTURES_ETUDE "/") + nom + QStringLiteral(".xlsx"); }

// Each test works on a copy of the "normal" fixture in a fresh temporary folder. It has a test
// database and a scripted interface that records messages and answers dialogs.
class ParLecteur : public aide::TestExports {
protected:
    std::unique_ptr<BaseDeTest> base;
    AvecUiScriptee ui;
    QTemporaryDir dossier;

    void SetUp() override
    {
        // Numbers and texts are formatted with the French locale for the whole test.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        base = std::make_unique<BaseDeTest>(bench::sqlCatalogue());
        // Config and both sag tables are loaded first, then the shared state is reset and
        // ggRepInitial set.
        lectbd::LectureConfig();
        lectbd::ChargeFleches();
        lectbd::ChargeFlechesERDF();
        aide::TestExports::SetUp();
        // The reader's sheet choice is answered "1" without any dialog; TearDown clears the hook.
        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("1"); };
        // The study read from a copy, so that the records go beside it.
        const QString etude = dossier.filePath("normal.xlsx");
        QFile::copy(fixture("normal"), etude);
        // Reading the copy places the study in the temporary folder, which is where the C4 records
        // and pole sheets are looked for later.
        ggZORCol()->CreationCollection(etude);
        // Messages raised while reading are dropped, so each test sees only its own.
        ui->messages.clear();
    }
    void TearDown() override
    {
        lecteur::choixFeuille() = nullptr;
        // Teardown runs in the reverse order of SetUp, and the database goes last.
        dechargeZORSupportEnveloppe();
        aide::TestExports::TearDown();
        base.reset();
    }

    // The poles that have a chosen support, in collection order: these give the rows of annex C7
    // and the C4 records.
    std::vector<ZORPtr> choisis() const
    {
        std::vector<ZORPtr> r;
        for (const ZORPtr& z : *ggZORCol())
            if (z->SupportRemplacement)
                r.push_back(z);
        return r;
    }
};

TEST_F(ParLecteur, AnnexeC7EtFichesC4)
{
    ASSERT_GE(ggZORCol()->Count(), 3);
    const auto liste = choisis();
    ASSERT_FALSE(liste.empty());
    const clsZOR& premier = *liste.front();

    const QString c7 = aide::sortie(QStringLiteral("c7-lecteur.xlsx"));
    QFile::remove(c7);
    // Any earlier output is removed first, so the read-back cannot find a stale file.
    ASSERT_TRUE(ggZORCol()->ExportAnnexeC7(c7));
    const aide::Lu lu = aide::lire(c7);
    EXPECT_EQ(lu.valeur(0, "D3"), premier.RefCommande);
    EXPECT_EQ(lu.valeur(0, "B4"), premier.Commune);
    EXPECT_EQ(lu.valeur(0, "K7"), premier.SousTraitant);
    for (size_t i = 0; i < liste.size(); ++i) {
        // Chosen poles start at row 18 of the first sheet, one row each, so the third goes on row
        // 20.
        const QString ligne = QString::number(18 + int(i));
        EXPECT_EQ(lu.valeur(0, "A" + ligne), liste[i]->Support->Nom);
        EXPECT_EQ(lu.valeur(0, "D" + ligne), liste[i]->SupportRemplacement->RefMirald);
        EXPECT_EQ(lu.valeur(0, "C" + ligne), clsSupport::OptionRemplacementStr(liste[i]->OptionRemplacement));
    }

    // The records of the preselected poles, beside the study workbook.
    QStringList noms;
    for (const auto& z : liste)
        noms << z->Support->Nom;
    // Only the retained names get a record; GenereFichesMIRALDC4 writes one workbook per retained
    // pole beside the study.
    RetientAppuisChoisis(noms);
    ASSERT_TRUE(ggZORCol()->GenereFichesMIRALDC4());
    for (const auto& z : liste) {
        const QString fiche = dossier.filePath("MIRALD_" + z->Support->Nom + ".xlsx");
        const aide::Lu r = aide::lire(fiche);
        ASSERT_FALSE(r.feuilles.isEmpty()) << fiche.toStdString();
        EXPECT_EQ(r.valeur(0, "D8"), z->Support->Nom);
        // The option is marked by an "X", in G6 for option 0 and in N5 otherwise.
        EXPECT_EQ(r.valeur(0, z->OptionRemplacement == 0 ? "G6" : "N5"), "X");
        // QFile::copy does not overwrite, so the old copy in the output folder is removed first.
        QFile::remove(aide::sortie("c4-lecteur-" + z->Support->Nom.trimmed() + ".xlsx"));
        QFile::copy(fiche, aide::sortie("c4-lecteur-" + z->Support->Nom.trimmed() + ".xlsx"));
    }
    // LibreOffice must produce both sheets of the C7 as CSV; their texts are not checked further.
    aide::enCsv({c7}, {2});
}

TEST_F(ParLecteur, FichesAppuis)
{
    ggFichierListeAppuis = dossier.filePath("normal.xlsx");
    // Photos 2 and 4 of P1 only.
    for (int k : {2, 4}) {
        // FichierPhoto gives the path the program expects for photo k of a pole. Its folder is
        // created first.
        const QString photo = photos::FichierPhoto(ggFichierListeAppuis, "P1", k);
        QDir().mkpath(QFileInfo(photo).absolutePath());
        QImage im(64, 48, QImage::Format_RGB32);
        // The colour depends on k, so photos 2 and 4 are different images.
        im.fill(QColor(40 * k, 120, 200));
        ASSERT_TRUE(im.save(photo, "JPG"));
    }
    // The poles take the photos of the folder, as the reading of the study does.
    photos::LitDossier(*ggZORCol(), ggFichierListeAppuis, QStringLiteral("Etude"));
    // P2's three directions become added ones: CU 14/10, then FO 72 twice.
    const ZORPtr p2 = ggZORCol()->Item(QStringLiteral("P2"), true);
    ASSERT_TRUE(p2);
    ASSERT_EQ(p2->nbDirTV(1), 3);
    for (int d = 0; d < 3; ++d)
        p2->DirTV(d, 1)->EstDirectionAjoutee = true;
    QStringList cadre;
    // The hook collects each text shown while the export works. It is reset right afterwards, so
    // later tests are unaffected.
    calc::crochets().attenteTexte = [&](const QString& t) { cadre << t; };
    // Names given out of study order.
    RetientAppuisChoisis({"P3", " P1 ", "P1", "P2"});
    // Out of order, padded with spaces and repeated, these names still lead to one sheet for each
    // of three poles. The first text shown names the study's first pole.
    ASSERT_TRUE(ggZORCol()->ExportFicheAppui());
    calc::crochets().attenteTexte = nullptr;
    // The busy pointer shown during the export is set back to the default at the end.
    EXPECT_EQ(ui->pointeurs.back(), ihm::Pointeur::Defaut);
    EXPECT_EQ(cadre.first(), ggZORCol()->Item(0)->Support->Nom);
    cadre.removeDuplicates();
    EXPECT_EQ(cadre.size(), 3);
    EXPECT_EQ(ggZOR()->Support->Nom, "P3");   // the last one exported

    const QString nomP1 = ggZORCol()->Item(0)->Support->Nom;
    const QString f1 = dossier.filePath("FicheAppui_" + nomP1 + ".xlsx");
    const QString f2 = dossier.filePath("FicheAppui_P2.xlsx");
    const QString f3 = dossier.filePath("FicheAppui_P3.xlsx");
    for (const QString& f : {f1, f2, f3})
        ASSERT_TRUE(QFile::exists(f)) << f.toStdString();
    const aide::Lu l1 = aide::lire(f1);
    EXPECT_EQ(l1.feuilles[0], nomP1);
    // Four pictures on P1: its two photos, the diagram and its legend. P2 has no photos and gets
    // 2.
    EXPECT_EQ(l1.images[0], 2 + 2);   // photos 2 and 4, the diagram and its legend
    EXPECT_EQ(l1.valeur(0, "E29"), "");
    // Row 28 holds P1's third direction, and row 29 lies past its directions.
    EXPECT_FALSE(l1.valeur(0, "E28").isEmpty());   // three directions
    const aide::Lu l2 = aide::lire(f2);
    // The three added directions use two distinct cables, CU 14/10 and FO 72 twice, so D17 stays
    // empty.
    EXPECT_EQ(l2.valeur(0, "D15"), "CU 14/10");
    EXPECT_EQ(l2.valeur(0, "D16"), "FO 72");
    EXPECT_EQ(l2.valeur(0, "D17"), "");
    EXPECT_TRUE(l2.cellule(0, "E26").value("b").toBool());
    EXPECT_TRUE(l2.cellule(0, "E27").value("b").toBool());
    EXPECT_FALSE(l2.cellule(0, "E28").value("b").toBool());
    EXPECT_NE(l2.valeur(0, "U15"), "");
    EXPECT_EQ(l2.images[0], 2);
    const aide::Lu l3 = aide::lire(f3);
    EXPECT_EQ(l3.valeur(0, "E26"), "");
    EXPECT_EQ(l3.cellule(0, "P26").value("bb").toString(), "thin");
    for (const QString& f : {f1, f2, f3}) {
        const QString copie = aide::sortie("fiche-lecteur-" + QFileInfo(f).fileName());
        QFile::remove(copie);
        QFile::copy(f, copie);
    }
    aide::enCsv({f1, f2, f3}, {1, 1, 1});

    // Again over the earlier sheet: a hand-written note stays, the pictures are not doubled.
    {
        // The workbook is opened through the program's workbook layer, a note is written in A60
        // and saved. Exporting again must keep the note and leave the picture count at 4.
        classeur::Application xl;
        lectbd::OuvreExcel(xl);
        const auto wb = xl.Workbooks().Add(f1);
        wb.Sheets(1).Range("A60").Value(QStringLiteral("note"));
        wb.SaveAs(f1);
    }
    RetientAppuisChoisis({nomP1});
    ASSERT_TRUE(ggZORCol()->ExportFicheAppui());
    const aide::Lu encore = aide::lire(f1);
    EXPECT_EQ(encore.valeur(0, "A60"), "note");
    EXPECT_EQ(encore.images[0], 4);
}

TEST_F(ParLecteur, FichesAppuisDesNomsQuiNeFontPasDeNomDeFichier)
{
    ggFichierListeAppuis = dossier.filePath("normal.xlsx");
    // Names no file may carry: each sheet is named after the pole cleaned as
    // the C4 records are, and every pole after them gets its sheet.
    const QString nomP1 = ggZORCol()->Item(0)->Support->Nom;
    // A name made of characters not allowed in file names. The file name drops them and gives
    // FicheAppui_P2.xlsx, while the sheet keeps the name as written.
    ggZORCol()->Item(1)->Support->Nom = QStringLiteral("P/2:*?\"<>|\\");
    ggZORCol()->Item(2)->Support->Nom = QStringLiteral("P3\nbis\t");
    // Read with these names: its files bear them.
    for (int i = 1; i <= 2; ++i)
        ggZORCol()->Item(i)->NomFichiers = ggZORCol()->Item(i)->Support->Nom;
    // NomFichiers is set to these raw names, as if the study had been read with them, so file and
    // photo lookups use them.
    RetientAppuisChoisis({nomP1, ggZORCol()->Item(1)->Support->Nom, ggZORCol()->Item(2)->Support->Nom});
    EXPECT_TRUE(ggZORCol()->ExportFicheAppui());
    // The streamed text is evaluated only when the check fails, that is, only when the message
    // list is not empty.
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().toStdString();
    EXPECT_EQ(QDir(dossier.path()).entryList({"FicheAppui_*"}, QDir::Files, QDir::Name),
              (QStringList{"FicheAppui_" + nomP1 + ".xlsx", "FicheAppui_P2.xlsx", "FicheAppui_P3bis.xlsx"}));
    // Read back: the pole's own name in the sheet.
    EXPECT_EQ(aide::lire(dossier.filePath("FicheAppui_P2.xlsx")).valeur(0, "D3"), ggZORCol()->Item(1)->Support->Nom);
    const aide::Lu p3 = aide::lire(dossier.filePath("FicheAppui_P3bis.xlsx"));
    // The newline and the tab are kept in the cell, although the file name drops them.
    EXPECT_EQ(p3.valeur(0, "D3"), "P3\nbis\t");
    EXPECT_EQ(p3.images[0], 2);
    aide::enCsv({dossier.filePath("FicheAppui_P2.xlsx"), dossier.filePath("FicheAppui_P3bis.xlsx")}, {1, 1});

    // The template missing: the poles before whose sheet exists are written, then the message.
    ui->messages.clear();
    // P3bis's sheet is removed, and ggRepInitial points at an empty folder, so the template is
    // missing. The message ends with the path of the sheet that could not be written, and the two
    // earlier sheets remain.
    QFile::remove(dossier.filePath("FicheAppui_P3bis.xlsx"));
    QTemporaryDir sansModele;
    ggRepInitial = sansModele.path();
    EXPECT_FALSE(ggZORCol()->ExportFicheAppui());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].startsWith("Erreur export liste appuis : ")) << ui->messages[0].toStdString();
    EXPECT_TRUE(ui->messages[0].endsWith("\r\n" + dossier.filePath("FicheAppui_P3bis.xlsx"))) << ui->messages[0].toStdString();
    EXPECT_EQ(ui->pointeurs.back(), ihm::Pointeur::Defaut);
    EXPECT_EQ(QDir(dossier.path()).entryList({"FicheAppui_*"}).size(), 2);
}

// A JPEG header claiming largeur x hauteur pixels, and nothing after it.
QByteArray enteteJpeg(int largeur, int hauteur)
{
    // Only a header is written, carrying the requested size; no picture data follows. Each
    // dimension goes in two bytes, high byte first, height before width.
    QByteArray b("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    b += QByteArray("\xFF\xC0\x00\x11\x08", 5);
    for (int v : {hauteur, largeur}) {
        b += char(v >> 8);
        b += char(v & 0xFF);
    }
    b += QByteArray("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 12);
    return b;
}

void ecritFichier(const QString& chemin, const QByteArray& octets, qint64 taille = -1)
{
    // ASSERT_ returns only from this helper, so the calling test carries on after a failure here.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    // Sparse: the size claimed without writing it.
    if (taille >= 0)
        ASSERT_TRUE(f.resize(taille));
}

TEST_F(ParLecteur, PhotosQuiNeSontPasDesImages)
{
    ggFichierListeAppuis = ggFichierEtude = dossier.filePath("normal.xlsx");
    // As received: a text named like a photo, a good photo, a 3 GB file and
    // a header claiming 65 000 x 65 000 pixels.
    const QString nomP1 = ggZORCol()->Item(0)->Support->Nom;
    auto photo = [&](const QString& nom, int k) { return photos::FichierPhoto(ggFichierListeAppuis, nom, k); };
    ecritFichier(photo("P3", 1), "Appui T03, vue de la rue : voir le dossier papier.\n");
    QImage im(64, 48, QImage::Format_RGB32);
    im.fill(Qt::darkGreen);
    ASSERT_TRUE(im.save(photo("P3", 2), "JPG"));
    // 3LL << 30 is 3221225472 bytes, reported in the message as 3072 Mo (3 × 1024).
    ecritFichier(photo("P3", 3), enteteJpeg(4000, 3000), 3LL << 30);
    // 65000 pixels per side exceeds both limits the message names: 30000 pixels per side and 250
    // million in all.
    ecritFichier(photo("P3", 4), enteteJpeg(65000, 65000));
    ASSERT_TRUE(im.save(photo(nomP1, 1), "JPG"));
    photos::LitDossier(*ggZORCol(), ggFichierListeAppuis, QStringLiteral("Etude"));
    // P3's photo 2, a real JPEG, is the only photo of P3 kept; the other three are named in this
    // order.
    const QStringList causes = {
        "Le fichier « " + photo("P3", 1) + " » n'est ni une image JPEG ni une image PNG.",
        "L'image « " + photo("P3", 3) + " » est trop volumineuse : 3072 Mo, pour 50 Mo au plus.",
        "L'image « " + photo("P3", 4) + " » annonce des dimensions impossibles pour une photo : 65000 x 65000 pixels "
        "(30000 pixels de côté et 250 millions de pixels au plus).",
    };
    const QString message = "Attention : photos non reprises dans le classeur :\r\n" + causes.join("\r\n");

    // The pole sheets: every sheet written, the good photos on them, the others named.
    RetientAppuisChoisis({nomP1, "P2", "P3"});
    ASSERT_TRUE(ggZORCol()->ExportFicheAppui());
    EXPECT_EQ(ui->messages, std::vector<QString>{message});
    // P3's sheet carries its one kept photo plus the diagram and its legend.
    EXPECT_EQ(aide::lire(dossier.filePath("FicheAppui_P3.xlsx")).images[0], 1 + 2);
    EXPECT_EQ(aide::lire(dossier.filePath("FicheAppui_" + nomP1 + ".xlsx")).images[0], 1 + 2);
    aide::enCsv({dossier.filePath("FicheAppui_P3.xlsx")}, {1});

    // The annex C6: written with the good photos, the others named, then read again.
    ui->messages.clear();
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(ggFichierListeAppuis));
    // FichierExportC6 gives the path of the annex just written.
    const QString annexe = ecriture::FichierExportC6();
    // The annex's photo folder takes the pictures only.
    ASSERT_EQ(ui->messages.size(), 2u);
    // The first message repeats the warning for the workbook. The second message is the completion
    // notice, followed by the files left out of the annex's photo folder.
    EXPECT_EQ(ui->messages[0], message);
    EXPECT_TRUE(ui->messages[1].startsWith(ecriture::MessageExportTermine("Annexe C6", annexe) +
                                           "\r\nAttention : photos non enregistrées dans le dossier « "))
        << ui->messages[1].toStdString();
    for (const QString& ecartee : {"P3_1.jpg : « " + photo("P3", 1) + " » n'est ni une image JPEG ni une image PNG",
                                   "P3_3.jpg : « " + photo("P3", 3) + " » est trop volumineux pour une photo (3072 Mo, "
                                   "pour 50 Mo au plus)"})
        EXPECT_TRUE(ui->messages[1].contains(ecartee)) << ui->messages[1].toStdString();
    const aide::Lu lu = aide::lire(annexe);
    // indexOf gives -1 for a missing sheet, hence the check before indexing.
    const int iPhotos = int(lu.feuilles.indexOf("Photos"));
    ASSERT_GE(iPhotos, 0);
    EXPECT_EQ(lu.images[size_t(iPhotos)], 2);
    EXPECT_EQ(lu.valeur(iPhotos, "B7"), "P3_2.jpg");
    EXPECT_EQ(lu.valeur(iPhotos, "A7"), "");
    EXPECT_EQ(lu.valeur(iPhotos, "C7"), "");
    QFile::remove(aide::sortie("c6-photos-ecartees.xlsx"));
    QFile::copy(annexe, aide::sortie("c6-photos-ecartees.xlsx"));
    const int nb = ggZORCol()->Count();
    // The choice counts the sheets but "Bases" and "Photos".
    const QString export1 = QString::number(lu.feuilles.indexOf("Export 1") + 1 - 2);
    // The choice number is the index plus one, minus the two sheets not counted. For example,
    // Export 1 at index 2 gives "1".
    lecteur::choixFeuille() = [&](const QStringList&) { return export1; };
    // A fresh collection reading back the written annex must find as many poles as were exported.
    ggZORCol() = std::make_shared<clsZORCol>();
    ggZORCol()->CreationCollection(annexe);
    EXPECT_EQ(ggZORCol()->Count(), nb) << (ui->messages.empty() ? std::string() : ui->messages.back().toStdString());
}

TEST_F(ParLecteur, LiensVersUnClasseurHorsDeLEtude)
{
    ggFichierListeAppuis = ggFichierEtude = dossier.filePath("normal.xlsx");
    // The received folder holds, under names the program gives its files,
    // links to a workbook of another folder of the user's.
    QTemporaryDir autre;
    const QString budget = autre.filePath("Budget 2024.xlsx");
    ASSERT_TRUE(QFile::copy(fixture("normal"), budget));
    // The outside workbook's full content, compared again at the end to show it was not changed.
    auto empreinte = [&] {
        QFile f(budget);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray avant = empreinte();
    // The link target is given relative to the study folder, so each link leads out of it.
    const QString cible = QDir(dossier.path()).relativeFilePath(budget);
    // The annex file names start with the order reference, converted to a valid file name, so an
    // empty reference would not give these names.
    const QString ref = Utile::NomFichierValide(ggZOR()->RefCommande);
    ASSERT_FALSE(ref.isEmpty());
    const QStringList liens = {"FicheAppui_P2.xlsx", ref + "_C6.xlsx", ref + "_C7.xlsx"};
    for (const QString& l : liens)
        ASSERT_TRUE(QFile::link(cible, dossier.filePath(l))) << l.toStdString();
    // The expected message names the link and the canonical path of the file it points to.
    auto refus = [&](const QString& lien) {
        return "Le fichier « " + dossier.filePath(lien) + " » est un lien vers « " + QFileInfo(budget).canonicalFilePath()
             + " » : il n'est pas remplacé.";
    };

    // Pole sheets: the link named, the other poles written.
    const QString nomP1 = ggZORCol()->Item(0)->Support->Nom;
    RetientAppuisChoisis({nomP1, "P2", "P3"});
    // The export returns false because one sheet was refused, yet the other two poles are still
    // written.
    EXPECT_FALSE(ggZORCol()->ExportFicheAppui());
    EXPECT_EQ(ui->messages, std::vector<QString>{"Attention : fiches appuis non écrites :\r\nP2 : " + refus(liens[0])});
    EXPECT_TRUE(QFileInfo(dossier.filePath("FicheAppui_P3.xlsx")).isFile());
    EXPECT_TRUE(QFileInfo(dossier.filePath("FicheAppui_" + nomP1 + ".xlsx")).isFile());

    // The annex C6 named after the order reference.
    ui->messages.clear();
    // The first pole is made current so that its order reference names the annex.
    ggZOR() = ggZORCol()->Item(0);
    EXPECT_FALSE(ggZORCol()->ExportResultatsC6(ggFichierListeAppuis));
    EXPECT_EQ(ui->messages, std::vector<QString>{"Erreur export liste appuis : " + refus(liens[1])});

    // The annex C7 of the main window, named after it too.
    ui->messages.clear();
    exports::ExportExcelfichierAnnexeC7();
    EXPECT_EQ(ui->messages, std::vector<QString>{"Erreur export annexe C7 : " + refus(liens[2])});

    // Nothing was written through any of the three links, and no file appeared beside the outside
    // workbook, hidden ones included.
    EXPECT_EQ(empreinte(), avant) << "the outside workbook is untouched";
    EXPECT_EQ(QDir(autre.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Budget 2024.xlsx"});
    for (const QString& l : liens)
        EXPECT_TRUE(QFileInfo(dossier.filePath(l)).isSymLink()) << l.toStdString();
}

TEST_F(ParLecteur, MemeNomDeuxFois)
{
    // P3 renamed P2: one path for both, the first pole's sheet written, the
    // second pole skipped and named.
    ggFichierListeAppuis = dossier.filePath("normal.xlsx");
    // P3 renamed P2 leads to the same sheet path as the real P2.
    ggZORCol()->Item(2)->Support->Nom = QStringLiteral("P2");
    // NomFichiers is set as a reader would set it, so both poles point at FicheAppui_P2.xlsx.
    ggZORCol()->Item(2)->NomFichiers = QStringLiteral("P2");   // read so
    RetientAppuisChoisis({"P2"});
    ASSERT_TRUE(ggZORCol()->ExportFicheAppui());
    EXPECT_EQ(QDir(dossier.path()).entryList({"FicheAppui_*"}), QStringList{"FicheAppui_P2.xlsx"});
    EXPECT_EQ(ui->messages, std::vector<QString>{"Attention : appuis non exportés, leur fichier est celui d'un appui "
                                                 "déjà exporté (appuis de même nom) : P2 (FicheAppui_P2.xlsx)"});
    const aide::Lu lu = aide::lire(dossier.filePath("FicheAppui_P2.xlsx"));
    // The sheet holds the first pole's reference, and the two references differ, so the second
    // pole did not overwrite it.
    EXPECT_EQ(lu.valeur(0, "C26"), ggZORCol()->Item(1)->Support->RefMirald);
    EXPECT_NE(ggZORCol()->Item(1)->Support->RefMirald, ggZORCol()->Item(2)->Support->RefMirald);
    // No photos, so the two pictures are the diagram and its legend.
    EXPECT_EQ(lu.images[0], 2);
}

TEST_F(ParLecteur, FicheIncomplete)
{
    // 27 directions on P3: the sheet is written without the 27th, and said so.
    ggFichierListeAppuis = dossier.filePath("normal.xlsx");
    // Item(2) is P3. Its level-1 directions get indices 0 to 26, with adjacents X0 to X26.
    const ZORPtr p3 = ggZORCol()->Item(2);
    for (int d = 0; d < 27; ++d) {
        const DirTVPtr& dir = p3->DirTV(d, 1);
        dir->Cable = QStringLiteral("CU 7/10");
        dir->Portee = 20;
        dir->Angle = d * 10;
        dir->Fleche = 0.3;
        dir->SupportAdjacent = QStringLiteral("X%1").arg(d);
    }
    // The count is set only after all 27 directions are filled.
    p3->nbDirTV(1, 27);
    RetientAppuisChoisis({"P3"});
    ASSERT_TRUE(ggZORCol()->ExportFicheAppui());
    EXPECT_EQ(ui->messages, std::vector<QString>{"Attention : fiches appuis incomplètes, la fiche n'a pas de place "
                                                 "pour :\r\nP3 : directions non imprimées n° 27 : CU 7/10 vers X26"});
    const aide::Lu lu = aide::lire(dossier.filePath("FicheAppui_P3.xlsx"));
    // The sheet holds 26 directions on rows 26 to 51: X25 falls on row 51, and X26 has no row.
    EXPECT_EQ(lu.valeur(0, "M51"), "X25");
    EXPECT_EQ(lu.valeur(0, "M52"), "");
}

TEST_F(ParLecteur, CommandeDesFichesAppuis)
{
    ggFichierListeAppuis = dossier.filePath("normal.xlsx");
    const ZORPtr courant = ggZORCol()->Item(1);
    ggZOR() = courant;
    // The proposals are copied so the check after the export can show they were not changed.
    const auto propositions = courant->SupportsProposes;
    // Every pole preselected; the user keeps only the last one.
    ui->modales.push_back([](QDialog& d) {
        // All poles are expected to be preselected. Only the last one is kept and then validated,
        // and result() returns the dialog's outcome to the caller.
        auto& f = dynamic_cast<ChoixPlusieursSupport&>(d);
        EXPECT_EQ(f.NumSup->selectedItems().size(), f.NumSup->count());
        f.NumSup->clearSelection();
        f.NumSup->item(f.NumSup->count() - 1)->setSelected(true);
        f.BtnValider->click();
        return f.result();
    });
    exports::mnuFichierExportAppui_Click();
    EXPECT_EQ(ui->messages,
              std::vector<QString>{"Export terminé\r\n1 fiche appui enregistrée dans le dossier " + dossier.path()});
    EXPECT_EQ(QDir(dossier.path()).entryList({"FicheAppui_*"}), QStringList{"FicheAppui_P3.xlsx"});
    // The export leaves the current pole and its proposals as they were.
    EXPECT_EQ(ggZOR(), courant);
    EXPECT_EQ(courant->SupportsProposes, propositions);

    // Cancelled: nothing written, nothing said.
    ui->messages.clear();
    // The earlier sheet is removed before the cancelled run, so any file written would show.
    ui->modales.push_back([](QDialog& d) {
        dynamic_cast<ChoixPlusieursSupport&>(d).BtnAnnuler->click();
        return d.result();
    });
    QFile::remove(dossier.filePath("FicheAppui_P3.xlsx"));
    exports::mnuFichierExportAppui_Click();
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_TRUE(QDir(dossier.path()).entryList({"FicheAppui_*"}).isEmpty());
}

TEST_F(ParLecteur, PiloteSurLeClasseur)
{
    const QString c7 = dossier.filePath("pilote-c7.xlsx");
    QProcess p;
    // The driver runs on the study copy with the test database and the build's templates, and
    // records each step in a journal file.
    p.start(QStringLiteral(ZORCALC), {"--db", base->chemin(), dossier.filePath("normal.xlsx"), "--modeles",
                                      aide::dossierModeles(), "--annexe-c7", c7, "--fiches-c4", "--fiches-appuis",
                                      "--journal", dossier.filePath("journal.log")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const aide::Lu lu = aide::lire(c7);
    // choisis() reads the collection SetUp loaded from the same file, so the driver's C7 can be
    // compared with it.
    const auto liste = choisis();
    ASSERT_FALSE(liste.empty());
    EXPECT_EQ(lu.valeur(0, "A18"), liste.front()->Support->Nom);
    EXPECT_EQ(lu.valeur(0, "D18"), liste.front()->SupportRemplacement->RefMirald);
    for (const auto& z : liste)
        EXPECT_TRUE(QFile::exists(dossier.filePath("MIRALD_" + z->Support->Nom + ".xlsx")));
    for (const ZORPtr& z : *ggZORCol()) {
        const QString fiche = dossier.filePath("FicheAppui_" + z->Support->Nom + ".xlsx");
        EXPECT_TRUE(QFile::exists(fiche)) << fiche.toStdString();
    }
    // P2 has no photos in this folder, so its sheet holds two pictures.
    EXPECT_EQ(aide::lire(dossier.filePath("FicheAppui_P2.xlsx")).images[0], 2);
    QFile j(dossier.filePath("journal.log"));
    ASSERT_TRUE(j.open(QIODevice::ReadOnly));
    const QByteArray journal = j.readAll();
    // The journal must record the C4 export step.
    EXPECT_TRUE(journal.contains("ExportResultatsC4, d")) << journal.toStdString();
}

}

namespace {

// The driver's exit status, standard output and standard error as text.
struct Sortie {
    int statut = -1;   // -1 when it did not end in time (killed)
    QByteArray sortie;
    QString erreurs;
};

// The driver runs in the given folder, so a relative study name resolves there. On timeout the
// process is killed, waited for, and a default Sortie with no output is returned.
Sortie zorcalcDans(const QString& dossierTravail, const QStringList& arguments, int delaiMs = 60000)
{
    QProcess p;
    p.setWorkingDirectory(dossierTravail);
    p.start(QStringLiteral(ZORCALC), arguments);
    if (!p.waitForFinished(delaiMs)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // A crash counts as -1 too, because the exit code only has meaning after a normal exit.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

}

// The driver on a workbook it cannot read, or reads only in part: the reader's
// message, a non-zero status, and no file written.
TEST_F(ParLecteur, PiloteSurUnClasseurIllisibleOuLuEnPartie)
{
    // A text file saved under a workbook name.
    QFile texte(dossier.filePath("illisible.xlsx"));
    ASSERT_TRUE(texte.open(QIODevice::WriteOnly));
    texte.write("Appui;Câble\nP1;FO-144\n");
    texte.close();
    const QString tube = dossier.filePath("tube.xlsx");
    // A named pipe carrying a workbook name; the driver must refuse it as not an ordinary file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    QFile::copy(fixture("plan_plein"), dossier.filePath("plan_plein.xlsx"));
    QFile::copy(fixture("type_appui_inconnu"), dossier.filePath("type_appui_inconnu.xlsx"));
    struct Cas {
        const char* etude;
        const char* message;
        int poles;   // in the JSON written, -1 for none
    };
    // The first three cases fail before any pole is read, so no JSON is printed. The last two
    // print 13 and 2 calculated poles but export nothing.
    const Cas cas[] = {
        {"illisible.xlsx", "Erreur import liste appuis : ", -1},
        {"absent.xlsx", "Erreur import liste appuis : ", -1},
        {"tube.xlsx", "ce n'est pas un fichier ordinaire", -1},
        {"plan_plein.xlsx", "la table des appuis du plan est pleine", 13},
        {"type_appui_inconnu.xlsx", "type d'appui INCONNU-9 non reconnu", 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.etude);
        const QString c7 = dossier.filePath("c7.xlsx");
        // "absent.xlsx" is never created. All names resolve in the temporary folder, and each run
        // is limited to 20 seconds.
        const Sortie s = zorcalcDans(dossier.path(), {"--db", base->chemin(), c.etude, "--feuille", "1", "--modeles",
                                                      aide::dossierModeles(), "--annexe-c7", c7, "--fiches-c4", "--resultats"},
                                     20000);
        EXPECT_EQ(s.statut, 1) << s.erreurs.toStdString();
        EXPECT_TRUE(s.erreurs.contains(QString::fromUtf8(c.message))) << s.erreurs.toStdString();
        if (c.poles < 0) {
            EXPECT_TRUE(s.sortie.isEmpty());
        } else {
            const QJsonArray poles = QJsonDocument::fromJson(s.sortie).object()["poles"].toArray();
            // ASSERT_EQ ends the whole test at the first case with the wrong number of poles.
            ASSERT_EQ(poles.size(), c.poles);
            // Calculated: efforts, not the green verdict of zero efforts.
            for (const QJsonValue& p : poles)
                EXPECT_GT(p["EffortMaxi"].toDouble(), 0) << p["Nom"].toString().toStdString();
            // With poles read, the driver must still say that nothing is exported.
            EXPECT_TRUE(s.erreurs.contains("rien n'est exporté")) << s.erreurs.toStdString();
        }
        // The C7 path is the same for every case, so it must be absent after each one.
        EXPECT_FALSE(QFile::exists(c7));
        EXPECT_TRUE(QDir(dossier.path()).entryList({"MIRALD_*", "*.pdf"}).isEmpty())
            << QDir(dossier.path()).entryList().join(' ').toStdString();
    }
}

// A study named by a relative path: the records and the pole sheets beside it.
TEST_F(ParLecteur, PiloteCheminRelatif)
{
    // The study is given by a relative name; the printed JSON must carry its absolute path.
    const Sortie s = zorcalcDans(dossier.path(), {"--db", base->chemin(), "normal.xlsx", "--feuille", "1", "--modeles",
                                                  aide::dossierModeles(), "--fiches-c4", "--fiches-appuis"});
    ASSERT_EQ(s.statut, 0) << s.erreurs.toStdString();
    // One pole sheet per pole of the collection that SetUp read from the same fixture.
    EXPECT_EQ(QDir(dossier.path()).entryList({"FicheAppui_*"}).size(), ggZORCol()->Count());
    for (const auto& z : choisis())
        EXPECT_TRUE(QFile::exists(dossier.filePath("MIRALD_" + z->Support->Nom + ".xlsx"))) << z->Support->Nom.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(s.sortie).object()["Etude"].toObject()["ggFichierListeAppuis"].toString(),
              dossier.filePath("normal.xlsx"));
}

// Two poles of one name: one file for the first, the second skipped and named.
TEST_F(ParLecteur, AppuisDeMemeNomExportesUneFois)
{
    // A fixture in which two poles are named P1.
    QFile::copy(fixture("noms_doubles"), dossier.filePath("doubles.xlsx"));
    const Sortie s = zorcalcDans(dossier.path(), {"--db", base->chemin(), "doubles.xlsx", "--modeles",
                                                  aide::dossierModeles(), "--fiches-appuis", "--fiches-c4", "--appui", "P1"});
    ASSERT_EQ(s.statut, 0) << s.erreurs.toStdString();
    // The driver still succeeds, but warns about the duplicate name.
    EXPECT_TRUE(s.erreurs.contains("plusieurs appuis portent le même nom : P1")) << s.erreurs.toStdString();
    EXPECT_EQ(QDir(dossier.path()).entryList({"FicheAppui_*"}), QStringList{"FicheAppui_P1.xlsx"});
    EXPECT_EQ(QDir(dossier.path()).entryList({"MIRALD_*"}), QStringList{"MIRALD_P1.xlsx"});
    // Two notices appear, one for the pole sheets and one for the C4 records, each naming the file
    // already taken.
    EXPECT_EQ(s.erreurs.count("appuis non exportés"), 2) << s.erreurs.toStdString();
    EXPECT_TRUE(s.erreurs.contains("P1 (FicheAppui_P1.xlsx)")) << s.erreurs.toStdString();
    EXPECT_TRUE(s.erreurs.contains("P1 (MIRALD_P1.xlsx)")) << s.erreurs.toStdString();
}
