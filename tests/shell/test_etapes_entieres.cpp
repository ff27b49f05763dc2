// Opening and saving as whole steps, through the main window as the engineer
// works: a photo added, replaced, removed or carried by a rename reaches the
// disk at the save and nowhere else; leaving without saving, or a crash,
// leaves the photo folder as it was saved; an opening cancelled or refused
// leaves the study on display with everything it had; a pole never shows,
// embeds or writes a photo or record made for another pole, whatever sheet
// of the annex is opened, and a photo folder belongs to one annex file.
#include "CopiePrivee.h"
#include "ClicsPlan.h"
#include "FixtureMenu.h"
#include "OutilsEcriture.h"
#include "classeur/Classeur.h"
#include "editing/ZOREditerSupport.h"
#include "exports/ChoixPlusieursSupport.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "plan/VisuZORPlus.h"
#include "results/Photos.h"
#include "results/ZORSupportEnveloppe.h"
#include "shell/CommandesFichier.h"
#include "shell/QuestionsEnregistrement.h"
#include "workbook/ChoixFeuille.h"
#include "workbook/EcritureEtude.h"
#include "workbook/LecteurEtude.h"
#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

// Texts shown as texts in the failures.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString fixture(const QString& nom) { return essai::CopiePrivee(QStringLiteral(ZOR_FIXTURES_MENU "/") + nom); }

// The colour of a picture: "rouge", "bleue", "verte", another colour's name,
// or nothing for no picture.
QString couleur(const QImage& im)
{
    if (im.isNull())
        return QString();
    const QColor c = im.pixelColor(im.width() / 2, im.height() / 2);
    if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
        return QStringLiteral("rouge");
    if (c.blue() > 200 && c.red() < 80 && c.green() < 80)
        return QStringLiteral("bleue");
    if (c.green() > 100 && c.red() < 80 && c.blue() < 80)
        return QStringLiteral("verte");
    return c.name();
}

QString couleurFichier(const QString& chemin) { return couleur(QImage(chemin)); }

// The photo folder: each file with the colour of its picture (hidden files
// apart, which are the program's own).
std::map<QString, QString> dossierPhotos(const QString& dossier)
{
    std::map<QString, QString> r;
    for (const QString& f : QDir(dossier).entryList(QDir::Files))
        r[f] = couleurFichier(dossier + QLatin1Char('/') + f);
    return r;
}

// Every entry of a folder, hidden ones and those of its sub-folders
// included, with a digest of the files' bytes.
std::map<QString, QByteArray> empreinte(const QString& dossier)
{
    std::map<QString, QByteArray> r;
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        // The lock a spreadsheet program (or this one) keeps beside an open
        // workbook is no content.
        if (QFileInfo(f).fileName().startsWith(QLatin1String(".~lock.")))
            continue;
        QFile fichier(f);
        QByteArray somme = "dossier";
        if (QFileInfo(f).isFile() && fichier.open(QIODevice::ReadOnly))
            somme = QCryptographicHash::hash(fichier.readAll(), QCryptographicHash::Md5).toHex();
        r[QDir(dossier).relativeFilePath(f)] = somme;
    }
    return r;
}

// The pictures of an annex's sheet "Photos", each by the caption below it,
// as the colour of the picture.
std::map<QString, QString> legendes(const QString& annexe)
{
    auto xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add(annexe);
    std::map<QString, QString> r;
    const classeur::Worksheet photos = wb.Sheets("Photos");
    for (const classeur::Shape& forme : photos.Shapes().liste()) {
        const classeur::Range coin = forme.TopLeftCell();
        r[photos.Cells(coin.Row() + 1, coin.Column()).Text()] = couleur(QImage::fromData(forme.OctetsImage()));
    }
    return r;
}

// A cell of the first sheet of a workbook, as text.
QString cellule(const QString& classeur, const QString& adresse)
{
    auto xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add(classeur);
    return wb.Sheets(1).Range(adresse).Text();
}

void ecritCellule(const QString& chemin, int feuille, const QString& adresse, const QString& valeur)
{
    auto xl = classeur::Application::Nouvelle();
    classeur::Workbook wb = xl.Workbooks().Add(chemin);
    wb.Sheets(feuille).Range(adresse).Value(valeur);
    wb.SaveAs(chemin);
}

class EtapesEntieres : public FenetrePrincipaleTest {
protected:
    QTemporaryDir dossier;
    QString etude, annexe, photos;
    std::map<QString, QString> sources;

    void SetUp() override
    {
        FenetrePrincipaleTest::SetUp();
        etude = dossier.filePath("Ligne des Tilleuls.xlsx");
        ASSERT_TRUE(QFile::copy(fixture("Ligne des Tilleuls.xlsx"), etude));
        annexe = dossier.filePath("CMD-TILLEULS_C6.xlsx");
        photos = dossier.filePath("CMD-TILLEULS_C6_Photos");
        for (auto [nom, c] : std::vector<std::pair<QString, QColor>>{
                 {"rouge", Qt::red}, {"bleue", Qt::blue}, {"verte", QColor(0, 160, 0)}}) {
            QImage im(400, 300, QImage::Format_RGB32);
            im.fill(c);
            sources[nom] = dossier.filePath("source-" + nom + ".jpg");
            ASSERT_TRUE(im.save(sources[nom], "JPG"));
        }
    }

    // The program started again, as after quitting it.
    void redemarre()
    {
        t.reset();
        t = std::make_unique<MenuTest>();
        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("-1"); };
        m().resize(m().tailleVoulue());
        m().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m()));
    }

    // The sheet of that name chosen at the next opening (the newest one when
    // empty).
    static void choisitFeuille(const QString& feuille)
    {
        lecteur::choixFeuille() = [feuille](const QStringList& noms) {
            QStringList offertes = noms;
            offertes.removeAll(QStringLiteral("Bases"));
            offertes.removeAll(QStringLiteral("Photos"));
            return QString::number(feuille.isEmpty() ? offertes.size() : offertes.indexOf(feuille) + 1);
        };
    }

    // A study opened by the menu's import, its changes left unsaved when
    // there are some ("Continuer sans enregistrer").
    void ouvre(const QString& chemin, const QString& feuille = QString())
    {
        if (ggEtatEtude == 1)
            ui().modales.push_back([](QDialog& d) {
                dynamic_cast<Continuer&>(d).BtnContinuer->click();
                return d.result();
            });
        choisitFeuille(feuille);
        ui().fichiers.push_back(chemin);
        m().mnuFichierImport->trigger();
        EXPECT_TRUE(ui().modales.empty());
        ui().modales.clear();
        ASSERT_EQ(ggFichierListeAppuis, chemin);
        ui().messages.clear();
    }

    void choisit(const QString& nom)
    {
        m().ListeSup->setCurrentIndex(m().ListeSup->findText(nom));
        m().ListeSup_Click();
        ASSERT_EQ(ggZOR()->Support->Nom, nom);
    }

    ZOREditerSupport& editeur(const QString& nom)
    {
        choisit(nom);
        m().ZOREditSupport->trigger();
        return zorEditerSupport();
    }

    // The colours of the four photos the pole editor shows for a pole.
    QStringList montrees(const QString& nom)
    {
        ZOREditerSupport& e = editeur(nom);
        QStringList v;
        for (QLabel* p : e.Photo)
            v << couleur(p->pixmap().toImage());
        e.BtnAnnuler->click();
        return v;
    }

    void donnePhoto(const QString& nom, int k, const QString& source)
    {
        ZOREditerSupport& e = editeur(nom);
        ui().fichiers.push_back(sources[source]);
        e.BtnPhoto1[size_t(k - 1)]->click();
        e.BtnAnnuler->click();
    }

    void renomme(const QString& nom, const QString& nouveau)
    {
        ZOREditerSupport& e = editeur(nom);
        e.Nom->setText(nouveau);
        e.BtnValider->click();
        ASSERT_FALSE(e.Charge()) << (ui().messages.empty() ? std::string() : ui().messages.back().toStdString());
    }

    void enregistre()
    {
        ui().messages.clear();
        ASSERT_TRUE(commandesFichier::EnregistreEtude())
            << (ui().messages.empty() ? std::string() : ui().messages.back().toStdString());
        ui().messages.clear();
    }

    void quitteSansEnregistrer()
    {
        ui().modales.push_back([](QDialog& d) {
            dynamic_cast<Quitter&>(d).BtnContinuer->click();
            return d.result();
        });
        m().FichierQuitter->trigger();
        EXPECT_TRUE(ui().modales.empty());
        ui().modales.clear();
    }

    // The pole whose address begins so (poles are told apart by where they
    // stand, whatever their names).
    QString poleA(const QString& adresse)
    {
        for (const ZORPtr& z : *ggZORCol())
            if (z->Support->Adresse.startsWith(adresse))
                return z->Support->Nom;
        return QString();
    }
};

}

// A photo replaced or added and left unsaved, by "Continuer sans enregistrer"
// at another opening or by "Quitter sans enregistrer": the editor showed it at
// once, the folder never had it, and the annex reopened and saved again
// embeds the photo saved before.
TEST_F(EtapesEntieres, UnePhotoRemplaceeOuAjouteeNonEnregistreeNeSurvitPas)
{
    ouvre(etude, "Etude");
    donnePhoto("T01", 1, "rouge");
    enregistre();
    ouvre(annexe);
    auto enregistre1 = empreinte(photos);
    ASSERT_EQ(dossierPhotos(photos), (std::map<QString, QString>{{"T01_1.jpg", "rouge"}}));

    for (const char* sortie : {"Continuer", "Quitter"}) {
        SCOPED_TRACE(sortie);
        donnePhoto("T01", 1, "bleue");
        donnePhoto("T01", 2, "verte");
        EXPECT_EQ(montrees("T01"), QStringList({"bleue", "verte", "", ""})) << "shown at once";
        EXPECT_EQ(ggEtatEtude, 1);
        EXPECT_EQ(empreinte(photos), enregistre1) << "nothing on the disk before the save";
        if (QLatin1String(sortie) == QLatin1String("Continuer")) {
            ouvre(annexe);
        } else {
            quitteSansEnregistrer();
            EXPECT_EQ(empreinte(photos), enregistre1);
            redemarre();
            ouvre(annexe);
        }
        EXPECT_EQ(empreinte(photos), enregistre1);
        EXPECT_EQ(montrees("T01"), QStringList({"rouge", "", "", ""}));
        enregistre();
        EXPECT_EQ(legendes(annexe), (std::map<QString, QString>{{"T01_1.jpg", "rouge"}}));
        EXPECT_EQ(dossierPhotos(photos), (std::map<QString, QString>{{"T01_1.jpg", "rouge"}}));
        ouvre(annexe);
        enregistre1 = empreinte(photos);
    }
    // Saved, the replacement and the addition are there for good.
    donnePhoto("T01", 1, "bleue");
    donnePhoto("T01", 2, "verte");
    enregistre();
    EXPECT_EQ(dossierPhotos(photos), (std::map<QString, QString>{{"T01_1.jpg", "bleue"}, {"T01_2.jpg", "verte"}}));
    EXPECT_EQ(legendes(annexe), (std::map<QString, QString>{{"T01_1.jpg", "bleue"}, {"T01_2.jpg", "verte"}}));
}

// T01 (red) renamed T01bis, T02 renamed T01 and given a blue photo: the
// editor shows each photo on its pole at once; the disk is untouched until a
// save, so that a crash leaves it as saved; quitting without saving gives
// the annex back as it was: the pole of "1 rue" shows red, that of "2 rue"
// nothing, and no file is left under the new names.
TEST_F(EtapesEntieres, DesRenommagesNonEnregistresNeDeplacentRien)
{
    ouvre(etude, "Etude");
    donnePhoto("T01", 1, "rouge");
    enregistre();
    ouvre(annexe);
    const auto enregistre1 = empreinte(photos);

    renomme("T01", "T01bis");
    renomme("T02", "T01");
    donnePhoto("T01", 1, "bleue");
    EXPECT_EQ(montrees("T01bis"), QStringList({"rouge", "", "", ""}));
    EXPECT_EQ(montrees("T01"), QStringList({"bleue", "", "", ""}));
    EXPECT_EQ(empreinte(photos), enregistre1) << "a crash now leaves the folder as saved";
    quitteSansEnregistrer();
    EXPECT_EQ(empreinte(photos), enregistre1);

    redemarre();
    ouvre(annexe);
    EXPECT_EQ(poleA("1 rue"), "T01");
    EXPECT_EQ(montrees("T01"), QStringList({"rouge", "", "", ""}));
    EXPECT_EQ(montrees("T02"), QStringList({"", "", "", ""}));
    // A pole given the abandoned name takes nothing.
    renomme("T03", "T01bis");
    EXPECT_EQ(montrees("T01bis"), QStringList({"", "", "", ""}));
    enregistre();
    EXPECT_EQ(dossierPhotos(photos), (std::map<QString, QString>{{"T01_1.jpg", "rouge"}}));
    EXPECT_EQ(legendes(annexe), (std::map<QString, QString>{{"T01_1.jpg", "rouge"}}));
}

// "&Ouvrir" on another study's annex (the file the open study's save would
// write), cancelled in the sheet choice: the open study does not take that
// annex as its own (its save still asks before replacing it), keeps the
// names of its calibration points (a calibration pole renamed afterwards
// keeps its point) and the file its saves were sent to.
TEST_F(EtapesEntieres, UneOuvertureAnnuleeNeChangeRienALEtudeOuverte)
{
    // Another study, saved first: its annex is the file the study's save writes.
    const QString autre = dossier.filePath("Autre ligne.xlsx");
    ASSERT_TRUE(QFile::copy(fixture("Ligne des Tilleuls.xlsx"), autre));
    ecritCellule(autre, 1, "C3", "Autre-commune");
    ouvre(autre);
    enregistre();
    {
        auto xl = classeur::Application::Nouvelle();
        auto wb = xl.Workbooks().Add(etude);
        classeur::Worksheet f = wb.Sheets().Add(std::nullopt, wb.Sheets(wb.Sheets().Count()));
        f.Name(QStringLiteral("Calage Raster"));
        f.Cells(3, 2).Value(sources["verte"]);
        f.Cells(6, 1).Value(QStringLiteral("T01"));
        f.Cells(7, 1).Value(QStringLiteral("T03"));
        for (int k = 0; k < 3; ++k) {
            f.Cells(6 + k, 2).Value(k < 2 ? 100.0 + 200 * k : 999999.0);
            f.Cells(6 + k, 3).Value(k < 2 ? 150.0 : 999999.0);
        }
        wb.SaveAs(etude);
    }
    ouvre(etude, "Etude");
    const QString choisi = dossier.filePath("ailleurs/Choisi_C6.xlsx");
    ecriture::ChoisitFichierExportC6(choisi);
    ASSERT_EQ(ecriture::FichierExportC6(), choisi);
    ecriture::ChoisitFichierExportC6(QString());
    const ZORColPtr affichee = ggZORCol();

    // "&Ouvrir" on the other study's annex, "Annuler" in the sheet choice.
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("-1"); };
    ui().fichiers.push_back(annexe);
    m().bouton(QStringLiteral("ouvrir"))->trigger();
    ASSERT_EQ(ggZORCol(), affichee);
    EXPECT_EQ(ggFichierListeAppuis, etude);

    // Its save still asks before replacing the other study's annex (which
    // holds sheets this study has not, named in the question).
    const auto annexeAutre = empreinte(dossier.path());
    int questions = 0;
    const auto repond = [&](QPushButton* AnnexeModifiee::*bouton) {
        ui().modales.push_back([&questions, bouton](QDialog& d) {
            auto& q = dynamic_cast<AnnexeModifiee&>(d);
            questions += q.lblTexte->text().contains("existe déjà");
            (q.*bouton)->click();
            return d.result();
        });
    };
    repond(&AnnexeModifiee::BtnAnnuler);
    EXPECT_FALSE(commandesFichier::EnregistreEtude());
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(empreinte(dossier.path()), annexeAutre) << "nothing written";
    ui().confirmations.clear();
    ui().messages.clear();

    // T01, a calibration pole, renamed, then saved (the replacement
    // accepted): the calibration point follows it.
    renomme("T01", "T01x");
    repond(&AnnexeModifiee::BtnRemplacer);
    enregistre();
    EXPECT_EQ(questions, 2);
    ouvre(annexe);
    QStringList calage;
    for (int k = 0; k < 3; ++k)
        calage << (ggCalageAppui[size_t(k)] < 0 ? QString() : ggNomsAppuis[size_t(ggCalageAppui[size_t(k)])]);
    EXPECT_EQ(calage, QStringList({"T01x", "T03", ""}));

    // The file chosen for the saves of a study stays chosen through a
    // cancelled opening.
    ecriture::ChoisitFichierExportC6(choisi);
    ui().fichiers.push_back(annexe);
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("-1"); };
    m().bouton(QStringLiteral("ouvrir"))->trigger();
    EXPECT_EQ(ecriture::FichierExportC6(), choisi);
}

// After T01 renamed T01bis and T02 renamed T01 (and given a blue photo),
// saved, the annex's first export opened: its T01 (1 rue) shows its own red
// photo, its T02 (2 rue) the blue one, and the next save embeds each under
// its pole.
TEST_F(EtapesEntieres, UneFeuilleAnterieureGardeLesPhotosDeSesAppuis)
{
    ouvre(etude, "Etude");
    donnePhoto("T01", 1, "rouge");
    enregistre();
    ouvre(annexe, "Export 1");
    renomme("T01", "T01bis");
    renomme("T02", "T01");
    donnePhoto("T01", 1, "bleue");
    enregistre();
    EXPECT_EQ(dossierPhotos(photos), (std::map<QString, QString>{{"T01bis_1.jpg", "rouge"}, {"T01_1.jpg", "bleue"}}));

    ouvre(annexe, "Export 1");
    ASSERT_EQ(poleA("1 rue"), "T01");
    EXPECT_EQ(montrees("T01"), QStringList({"rouge", "", "", ""}));
    EXPECT_EQ(montrees("T02"), QStringList({"bleue", "", "", ""}));
    enregistre();
    EXPECT_EQ(legendes(annexe), (std::map<QString, QString>{{"T01_1.jpg", "rouge"}, {"T02_1.jpg", "bleue"}}));
    EXPECT_EQ(dossierPhotos(photos), (std::map<QString, QString>{{"T01_1.jpg", "rouge"}, {"T02_1.jpg", "bleue"}}));
    // The newest sheet, and the one before, still show each photo on its pole.
    for (const char* feuille : {"Export 3", "Export 2"}) {
        SCOPED_TRACE(feuille);
        ouvre(annexe, feuille);
        EXPECT_EQ(montrees(poleA("1 rue")), QStringList({"rouge", "", "", ""}));
        EXPECT_EQ(montrees(poleA("2 rue")), QStringList({"bleue", "", "", ""}));
    }
}

// Two annexes whose names differ only by case, two files of one folder, each
// of its own study: neither save touches the other's photos, and each
// annex shows and embeds its own.
TEST_F(EtapesEntieres, DeuxAnnexesDontLesNomsNeDifferentQueParLaCasse)
{
    const QString minuscules = dossier.filePath("Ligne en minuscules.xlsx");
    ASSERT_TRUE(QFile::copy(fixture("Ligne des Tilleuls.xlsx"), minuscules));
    ecritCellule(minuscules, 1, "C1", "cmd-tilleuls");
    const QString annexeMinuscules = dossier.filePath("cmd-tilleuls_C6.xlsx");

    ouvre(etude, "Etude");
    donnePhoto("T01", 1, "rouge");
    enregistre();
    ouvre(minuscules);
    donnePhoto("T01", 1, "bleue");
    ui().messages.clear();
    ASSERT_TRUE(commandesFichier::EnregistreEtude());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_FALSE(ui().messages[0].contains("remplacée")) << ui().messages[0].toStdString();
    ui().messages.clear();
    ASSERT_TRUE(QFile::exists(annexe));
    ASSERT_TRUE(QFile::exists(annexeMinuscules));

    for (int fois = 0; fois < 2; ++fois)
        for (const auto& [fichier, c] : {std::pair{annexe, QStringLiteral("rouge")},
                                          std::pair{annexeMinuscules, QStringLiteral("bleue")}}) {
            SCOPED_TRACE(fichier.toStdString());
            ouvre(fichier);
            EXPECT_EQ(montrees("T01"), QStringList({c, "", "", ""}));
            ui().messages.clear();
            ASSERT_TRUE(commandesFichier::EnregistreEtude());
            for (const QString& m : ui().messages)
                EXPECT_FALSE(m.contains("remplacée")) << m.toStdString();
            EXPECT_EQ(legendes(fichier), (std::map<QString, QString>{{"T01_1.jpg", c}}));
        }
}

// "Compo 1" drawn by clicks, given a photo, the program left without saving:
// the next "Compo 1" drawn has no photo.
TEST_F(EtapesEntieres, UnNouvelAppuiNHeritePasDesPhotosDUnAppuiAbandonne)
{
    auto dessine = [&] {
        m().ZORCalculer->trigger();
        VisuZORPlus* v = VisuZORPlus::SiChargee();
        ASSERT_NE(v, nullptr);
        fibreDeT01VersUnPointLibre(*v);
        ASSERT_EQ(ggZORCol()->Count(), 7);
        ASSERT_EQ(ggZORCol()->Item(6)->Support->Nom, "Compo 1");
    };
    ouvre(etude, "Etude");
    const auto avant = empreinte(dossier.path());
    dessine();
    donnePhoto("Compo 1", 1, "rouge");
    EXPECT_EQ(montrees("Compo 1"), QStringList({"rouge", "", "", ""}));
    quitteSansEnregistrer();
    EXPECT_EQ(empreinte(dossier.path()), avant);

    redemarre();
    ouvre(etude, "Etude");
    dessine();
    EXPECT_EQ(montrees("Compo 1"), QStringList({"", "", "", ""}));
}

// The C4 record of a pole follows it through a swap of names: the electrical
// distance typed by hand into the record of 1 rue (T01) is on the record of
// 1 rue once it is T02; before the swap is saved, the records of the
// renamed poles are not written over another pole's, and the user is told.
TEST_F(EtapesEntieres, LesFichesC4SuiventLeurAppui)
{
    ggRepInitial = QStringLiteral(ZOR_APPDIR);
    auto exporteC4 = [&] {
        ui().modales.push_back([](QDialog& d) {
            auto& c = dynamic_cast<ChoixPlusieursSupport&>(d);
            for (int i = 0; i < c.NumSup->count(); ++i)
                c.NumSup->item(i)->setSelected(c.NumSup->item(i)->text() == "T01" || c.NumSup->item(i)->text() == "T02");
            c.BtnValider->click();
            return d.result();
        });
        m().bouton(QStringLiteral("MIRALD"))->trigger();
        EXPECT_TRUE(ui().modales.empty());
        ui().modales.clear();
    };
    const QString fiche01 = dossier.filePath("MIRALD_T01.xlsx"), fiche02 = dossier.filePath("MIRALD_T02.xlsx");
    ouvre(etude, "Etude");
    enregistre();
    ouvre(annexe);
    exporteC4();
    ASSERT_TRUE(QFile::exists(fiche01) && QFile::exists(fiche02));
    ui().messages.clear();
    ecritCellule(fiche01, 1, "W26", "120");
    const auto fichesAvant = std::pair{empreinte(dossier.path())["MIRALD_T01.xlsx"],
                                       empreinte(dossier.path())["MIRALD_T02.xlsx"]};

    renomme("T01", "T0x");
    renomme("T02", "T01");
    renomme("T0x", "T02");
    // Not saved yet: no record is made from another pole's.
    exporteC4();
    EXPECT_FALSE(ui().messages.empty());
    EXPECT_EQ(empreinte(dossier.path())["MIRALD_T01.xlsx"], fichesAvant.first);
    EXPECT_EQ(empreinte(dossier.path())["MIRALD_T02.xlsx"], fichesAvant.second);
    ui().messages.clear();

    enregistre();
    exporteC4();
    ASSERT_EQ(poleA("1 rue"), "T02");
    EXPECT_TRUE(cellule(fiche02, "J8").startsWith("1 rue"));
    EXPECT_EQ(cellule(fiche02, "W26"), "120");
    EXPECT_TRUE(cellule(fiche01, "J8").startsWith("2 rue"));
    EXPECT_EQ(cellule(fiche01, "W26"), "");
}

// The results window's photo frame shows the photos of the pole on display,
// named, below the pole's name: "<<", ">>" and another opening change them,
// and a double-click opens the photo shown.
TEST_F(EtapesEntieres, LeCadreDesPhotosMontreLAppuiAffiche)
{
    ouvre(etude, "Etude");
    donnePhoto("T01", 1, "rouge");
    donnePhoto("T02", 1, "bleue");
    choisit("T01");
    m().ZORCalculer->trigger();
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    f.BtnPhoto1[0]->click();
    ASSERT_TRUE(f.FramePhotos->isVisible());
    auto vu = [&] { return f.FramePhotos->isVisible() ? couleur(f.Photo[0]->pixmap().toImage()) : QString(); };
    auto ouvert = [&] {
        ui().documentsOuverts.clear();
        f.Photo_DblClick(0);
        return ui().documentsOuverts.empty() ? QString() : couleurFichier(ui().documentsOuverts.back());
    };
    EXPECT_EQ(vu(), "rouge");
    EXPECT_EQ(ouvert(), "rouge");
    const QRect nom(f.NumSup->mapTo(&f, QPoint(0, 0)), f.NumSup->size());
    const QRect cadre(f.FramePhotos->mapTo(&f, QPoint(0, 0)), f.FramePhotos->size());
    EXPECT_FALSE(cadre.intersects(nom)) << "the pole's name stays in sight";
    EXPECT_TRUE(f.FramePhotos->title().contains("T01")) << f.FramePhotos->title().toStdString();

    m().BtnSupSuiv->click();
    ASSERT_EQ(ggZOR()->Support->Nom, "T02");
    EXPECT_EQ(vu(), "bleue");
    EXPECT_EQ(ouvert(), "bleue");
    EXPECT_TRUE(f.FramePhotos->title().contains("T02")) << f.FramePhotos->title().toStdString();
    m().BtnSupPrec->click();
    EXPECT_EQ(vu(), "rouge");
    EXPECT_EQ(ouvert(), "rouge");

    // Another study: no photo of the one before.
    ouvre(fixture("Un appui.xlsx"));
    if (zorSupportEnveloppeChargee()) {
        ZORSupportEnveloppe& g = zorSupportEnveloppe();
        EXPECT_TRUE(!g.FramePhotos->isVisible() || g.Photo[0]->pixmap().isNull());
        ui().documentsOuverts.clear();
        g.Photo_DblClick(0);
        EXPECT_TRUE(ui().documentsOuverts.empty());
    }
}

// An annex received without its photo folder, whose sheet "Photos" holds a
// photo of T01 and a hundred pictures under one caption: opening it writes
// nothing beside it (no folder, no temporary), keeps one picture per photo,
// and the editor shows them; the save makes the folder.
TEST_F(EtapesEntieres, LaLectureNEcritRienPresDeLAnnexe)
{
    ouvre(etude, "Etude");
    donnePhoto("T01", 1, "rouge");
    enregistre();
    ASSERT_TRUE(QDir(photos).removeRecursively());
    {
        auto xl = classeur::Application::Nouvelle();
        classeur::Workbook wb = xl.Workbooks().Add(annexe);
        const classeur::Worksheet f = wb.Sheets("Photos");
        const classeur::Range place = f.Cells(2, 2);
        for (int i = 0; i < 100; ++i)
            f.Shapes().AddPicture(sources[i == 0 ? "verte" : "bleue"], false, true, place.Left(), place.Top(), 240, 300);
        f.Cells(3, 2).Value(QStringLiteral("T01_2.jpg"));
        wb.SaveAs(annexe);
    }
    const auto avant = empreinte(dossier.path());
    // The program's own private folder (the only place it keeps copies in),
    // not those of the other tests running at the same time.
    const QString deCote = QFileInfo(photos::GardeDeCote(QByteArray("repere"))).absolutePath();
    auto copiesDeCote = [&] { return int(QDir(deCote).entryList(QDir::Files | QDir::Hidden).size()); };
    const int copies = copiesDeCote();
    ouvre(annexe);
    EXPECT_EQ(empreinte(dossier.path()), avant) << "nothing written beside the annex";
    EXPECT_LE(copiesDeCote() - copies, 2);
    const QStringList vues = montrees("T01");
    EXPECT_EQ(vues[0], "rouge");
    EXPECT_FALSE(vues[1].isEmpty());
    enregistre();
    EXPECT_EQ(dossierPhotos(photos).size(), 2u);
    EXPECT_EQ(dossierPhotos(photos).at("T01_1.jpg"), "rouge");
}

// The photo folder swapped for a link (to a folder of the user's) while the
// annex is read, and while the study is saved, again and again: the folder
// the link leads to never receives anything.
TEST_F(EtapesEntieres, UnDossierDePhotosEchangeContreUnLienNeRecoitRien)
{
    ouvre(etude, "Etude");
    donnePhoto("T01", 1, "rouge");
    enregistre();
    ASSERT_TRUE(QDir(photos).removeRecursively());
    const QString dehors = dossier.filePath("documents");
    ASSERT_TRUE(QDir().mkpath(dehors));
    {
        QFile f(dehors + "/budget.txt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("budget");
    }
    const auto documents = empreinte(dehors);
    const QByteArray nom = QFile::encodeName(photos);
    const QByteArray provisoire = nom + ".bascule";
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        // A folder, then a link to the user's documents, for ever; each folder
        // put aside whole (with what it received) when the link comes.
        const QByteArray cible = QFile::encodeName(dehors);
        for (unsigned n = 0;; ++n) {
            if (n % 2 == 0) {
                ::unlink(nom.constData());
                ::mkdir(nom.constData(), 0755);
            } else {
                ::rename(nom.constData(), (provisoire + QByteArray::number(n)).constData());
                ::symlink(cible.constData(), nom.constData());
            }
            ::usleep(100);
        }
    }
    for (int fois = 0; fois < 40; ++fois)
        ouvre(annexe);
    for (int fois = 0; fois < 10; ++fois) {
        ouvre(annexe);
        donnePhoto("T01", 2, fois % 2 == 0 ? "bleue" : "verte");
        ui().messages.clear();
        commandesFichier::EnregistreEtude();
        ui().messages.clear();
    }
    ::kill(enfant, SIGKILL);
    ::waitpid(enfant, nullptr, 0);
    EXPECT_EQ(empreinte(dehors), documents);
}
