// Opening a study in the main window, as the engineer does, keeps it as it
// was read: each demonstration study, opened and imported, then every pole
// shown in turn, holds what zorcalc reads from the same file, is not marked
// changed, quits without a question and exports the comment it read.
#include "CopiePrivee.h"
#include "EntreeClasseur.h"
#include "ClicsPlan.h"
#include "FixtureMenu.h"
#include "OutilsEcriture.h"
#include "Programme.h"
#include "model/Globals.h"
#include "results/ZORSupportEnveloppe.h"
#include "exports/ChoixPlusieursSupport.h"
#include "shell/CommandesFichier.h"
#include "shell/QuestionsEnregistrement.h"
#include "controls/Grille.h"
#include "editing/ZOREditerSupport.h"
#include "pdf/Graphique.h"
#include "plan/VisuZORPlus.h"
#include "results/Tableaux.h"
#include "workbook/ChoixFeuille.h"
#include "workbook/LecteurEtude.h"
#include "classeur/Classeur.h"
#include <QImage>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineF>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <iostream>

namespace {

QString fixture(const QString& nom) { return essai::CopiePrivee(QStringLiteral(ZOR_FIXTURES_MENU "/") + nom); }

class Ouverture : public FenetrePrincipaleTest {
protected:
    // A copy of a demonstration study in dossier, imported; its path.
    QString importeCopie(const QTemporaryDir& dossier, const QString& demo)
    {
        const QString etude = dossier.filePath(demo);
        EXPECT_TRUE(QFile::copy(fixture(demo), etude));
        ui().fichiers.push_back(etude);
        m().mnuFichierImport->trigger();
        return etude;
    }
};

// What zorcalc reads from a study workbook, pole by pole (the reading's
// members only, the results apart), and its own export of the study.
QJsonArray lectureZorcalc(const QString& base, const QString& etude, const QString& export_, int statut)
{
    const essai::Execution e = essai::lance(QStringLiteral(ZORCALC), {"--db", base, etude, "--export", export_});
    EXPECT_EQ(e.statut, statut) << e.erreur.toStdString();
    QJsonArray poles;
    for (const QJsonValue& p : QJsonDocument::fromJson(e.sortie)["poles"].toArray()) {
        const QJsonObject o = p.toObject();
        poles.append(QJsonObject{{"clsZOR", o["clsZOR"]},
                                 {"clsSupport", o["clsSupport"]},
                                 {"clsDirTV", o["clsDirTV"]},
                                 {"SupportRemplacement", o["SupportRemplacement"]}});
    }
    return poles;
}

QJsonArray lectureFenetre()
{
    QJsonArray poles;
    for (const ZORPtr& z : *ggZORCol())
        poles.append(zorcalc::lecturePole(*z));
    return poles;
}

// Column AO (41) of the pole rows of a sheet, by pole name (column A).
std::map<QString, QString> commentaires(const QJsonObject& description, const QString& feuille)
{
    std::map<QString, QString> ao;
    for (int r = 9; r < 200; ++r) {
        const QString nom = cell(description, feuille, "A" + QString::number(r))["valeur"].toString().trimmed();
        if (!nom.isEmpty())
            ao[nom] = cell(description, feuille, "AO" + QString::number(r))["valeur"].toString();
    }
    return ao;
}

}

TEST_F(Ouverture, LEtudeOuverteEtMontreeResteCelleLue)
{
    const QStringList demos = {"Ligne des Tilleuls.xlsx", "Un appui.xlsx", "Sans appui.xlsx",
                               "Demande hauteur.xlsx"};
    for (const QString& demo : demos) {
        for (const bool parOuvrir : {true, false}) {
            SCOPED_TRACE((demo + (parOuvrir ? " (Ouvrir)" : " (Importer)")).toStdString());
            QTemporaryDir dossier;
            const QString etude = dossier.filePath(demo);
            ASSERT_TRUE(QFile::copy(fixture(demo), etude));
            // A study without a pole is read, but not exported.
            const QJsonArray lu = lectureZorcalc(t->base().chemin(), etude, dossier.filePath("zorcalc.xlsx"),
                                                 demo.startsWith("Sans") ? 1 : 0);

            ggEtatEtude = 0;
            ui().fichiers.push_back(etude);
            if (parOuvrir)
                m().bouton(QStringLiteral("ouvrir"))->trigger();
            else
                m().mnuFichierImport->trigger();
            EXPECT_EQ(lectureFenetre(), lu);
            EXPECT_EQ(ggEtatEtude, 0);
            // Every pole shown in turn, the results window open.
            if (ggZORCol()->Count() > 0) {
                m().ZORCalculer->trigger();
                for (int i = 0; i < ggZORCol()->Count(); ++i)
                    m().BtnSupSuiv->click();
                for (int i = 0; i < ggZORCol()->Count(); ++i)
                    m().BtnSupPrec->click();
            }
            EXPECT_EQ(lectureFenetre(), lu);
            EXPECT_EQ(ggEtatEtude, 0);
            for (const ZORPtr& z : *ggZORCol())
                if (z->Support->DemandeHauteur != 0) {
                    m().ListeSup->setCurrentText(z->Support->Nom);
                    m().ListeSup_Click();
                    EXPECT_EQ(zorSupportEnveloppe().CauseDemandeHauteur->text(), z->Support->CauseDemandeHauteur);
                    EXPECT_EQ(zorSupportEnveloppe().optDemandeHauteur->Value(), 1);
                }
            EXPECT_EQ(lectureFenetre(), lu);
            EXPECT_EQ(ggEtatEtude, 0);

            // Quitting asks nothing.
            int questions = 0;
            ui().modales.push_back([&](QDialog&) {
                ++questions;
                return int(QDialog::Rejected);
            });
            EXPECT_TRUE(commandesFichier::QuitterAccepte());
            EXPECT_EQ(questions, 0);
            ui().modales.clear();

            // The export writes back the comments read, as zorcalc's does.
            if (ggZORCol()->Count() == 0)
                continue;
            ASSERT_TRUE(commandesFichier::EnregistreEtude());
            const QString annexe = dossier.filePath(ggZOR()->RefCommande.trimmed() + "_C6.xlsx");
            const std::map<QString, QString> avant = commentaires(decrit(etude), "Etude");
            EXPECT_EQ(commentaires(decrit(annexe), "Export 1"), avant);
            EXPECT_EQ(commentaires(decrit(dossier.filePath("zorcalc.xlsx")), "Export 1"), avant);
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_TRUE(ui().messages[0].startsWith("Export terminé")) << ui().messages[0].toStdString();
            ui().messages.clear();
        }
    }
}

// The user's tick of the higher-pole request on a strategic "TRM" pole still
// gives the reason "TRM" and marks the study changed; unticked, the request
// goes and the reason stays.
TEST_F(Ouverture, DemandeHauteurCocheeParLUtilisateur)
{
    ui().fichiers.push_back(fixture("Demande hauteur.xlsx"));
    m().mnuFichierImport->trigger();
    m().ListeSup->setCurrentIndex(2);
    m().ListeSup_Click();
    ASSERT_EQ(ggZOR()->Support->Nom, "H03");
    m().ZORCalculer->trigger();
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    ASSERT_EQ(f.optDemandeHauteur->Value(), 0);
    f.optDemandeHauteur->click();
    EXPECT_EQ(ggZOR()->Support->DemandeHauteur, 1);
    EXPECT_EQ(ggZOR()->Support->CauseDemandeHauteur, "TRM");
    EXPECT_EQ(f.CauseDemandeHauteur->text(), "TRM");
    EXPECT_EQ(ggEtatEtude, 1);
    f.optDemandeHauteur->click();
    EXPECT_EQ(ggZOR()->Support->DemandeHauteur, 0);
    EXPECT_EQ(ggZOR()->Support->CauseDemandeHauteur, "TRM");
}

namespace {

// The pole rows of an annex sheet: each pole's name with its adjacent poles.
std::map<QString, QStringList> appuisDeLaFeuille(const QJsonObject& description, const QString& feuille)
{
    std::map<QString, QStringList> appuis;
    QString courant;
    for (int r = 9; r < 200; ++r) {
        const QString ligne = QString::number(r);
        const QString nom = cell(description, feuille, "A" + ligne)["valeur"].toString().trimmed();
        const QString adjacent = cell(description, feuille, "Y" + ligne)["valeur"].toString().trimmed();
        if (!nom.isEmpty()) {
            EXPECT_EQ(appuis.count(nom), 0u) << "two poles named " << nom.toStdString();
            courant = nom;
            appuis[nom];
        }
        if (!courant.isEmpty() && !adjacent.isEmpty())
            appuis[courant] << adjacent;
    }
    return appuis;
}

// The line of a sheet in the sheet choice, counted from 1.
void choisitFeuille(const QString& feuille)
{
    lecteur::choixFeuille() = [feuille](const QStringList& noms) {
        QStringList offertes = noms;
        offertes.removeAll(QStringLiteral("Bases"));
        offertes.removeAll(QStringLiteral("Photos"));
        return QString::number(offertes.indexOf(feuille) + 1);
    };
}

}

// A pole renamed to a name another pole has is refused, the editor open
// with the name to correct; a free name goes through the list, the plan,
// the export and the reading of the saved annex.
TEST_F(Ouverture, RenommerUnAppui)
{
    QTemporaryDir dossier;
    importeCopie(dossier, "Ligne des Tilleuls.xlsx");
    m().BtnSupSuiv->click();
    ASSERT_EQ(ggZOR()->Support->Nom, "T02");
    m().ZOREditSupport->trigger();
    ZOREditerSupport& e = zorEditerSupport();
    ASSERT_TRUE(e.Charge());
    for (const char* pris : {"T03", " t03 ", "T:03", "t06"}) {
        SCOPED_TRACE(pris);
        e.Nom->setText(QString::fromUtf8(pris));
        e.BtnValider->click();
        const QString nom = QString::fromUtf8(pris).trimmed();
        const QString autre = nom.endsWith('6') ? "T06" : "T03";
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0], "Le nom " + nom + " est déjà celui de l'appui " + autre +
                                        " de l'étude : veuillez donner à cet appui un autre nom SVP.");
        ui().messages.clear();
        EXPECT_TRUE(e.Charge()) << "the editor stays open";
        EXPECT_EQ(e.Nom->text(), QString::fromUtf8(pris));
        EXPECT_EQ(ggZOR()->Support->Nom, "T02");
        EXPECT_EQ(ggEtatEtude, 0);
    }
    EXPECT_EQ(ggZORCol()->Item(0)->DirTV(0, 1)->SupportAdjacent, "T02");

    // Its own name in another case is no other pole's.
    e.Nom->setText("t02");
    e.BtnValider->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_FALSE(e.Charge());
    EXPECT_EQ(entrees(), QStringList({"T01", "t02", "T03", "T04", "T05", "T06"}));
    EXPECT_EQ(ggEtatEtude, 1);
    for (int i = 0; i < 4; ++i)
        m().BtnSupSuiv->click();
    EXPECT_EQ(ggZOR()->Support->Nom, "T06");
    EXPECT_EQ(m().lblNumeroSup->text(), "6 / 6");

    // Saved and read back: six poles, each once, T01 and T03 joined to t02.
    ASSERT_TRUE(commandesFichier::EnregistreEtude());
    const QString annexe = dossier.filePath("CMD-TILLEULS_C6.xlsx");
    const std::map<QString, QStringList> appuis = appuisDeLaFeuille(decrit(annexe), "Export 1");
    EXPECT_EQ(appuis.size(), 6u);
    EXPECT_TRUE(appuis.at("T01").contains("t02"));
    EXPECT_TRUE(appuis.at("T03").contains("t02"));
    choisitFeuille("Export 1");
    ui().messages.clear();
    ui().fichiers.push_back(annexe);
    m().mnuFichierImport->trigger();
    EXPECT_EQ(entrees(), QStringList({"T01", "t02", "T03", "T04", "T05", "T06"}));
    EXPECT_EQ(ggEtatEtude, 0);
}

namespace {

// The pictures of the "Photos" sheet of a workbook, each with the caption
// below it, and the poles its calibration sheet names.
struct PhotosEtCalage {
    std::map<QString, QByteArray> photos;
    QStringList calage;
};

PhotosEtCalage litAnnexe(const QString& chemin)
{
    auto xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add(chemin);
    PhotosEtCalage r;
    const classeur::Worksheet photos = wb.Sheets("Photos");
    for (const classeur::Shape& forme : photos.Shapes().liste()) {
        const classeur::Range coin = forme.TopLeftCell();
        r.photos[photos.Cells(coin.Row() + 1, coin.Column()).Text()] = forme.OctetsImage();
    }
    const classeur::Worksheet calage = wb.Sheets("Calage Raster");
    for (int k = 0; k < 3; ++k)
        r.calage << calage.Cells(6 + k, 1).Text();
    return r;
}

QByteArray contenuFichier(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture of one colour, 400 x 300, saved as a JPEG file; false when it
// could not be.
bool photoUnie(const QString& chemin, Qt::GlobalColor couleur)
{
    QImage im(400, 300, QImage::Format_RGB32);
    im.fill(couleur);
    return im.save(chemin, "JPG");
}

// A red and a blue photo in the folder ("rouge.jpg", "bleue.jpg"): their
// paths by colour ("rouge", "bleue").
void photosRougeEtBleue(const QTemporaryDir& dossier, std::map<QString, QString>& sources)
{
    for (auto [nom, couleur] : std::vector<std::pair<QString, Qt::GlobalColor>>{{"rouge", Qt::red}, {"bleue", Qt::blue}}) {
        sources[nom] = dossier.filePath(nom + ".jpg");
        ASSERT_TRUE(photoUnie(sources[nom], couleur));
    }
}

}

// Through the window: T01 given two photos, saved, opened again, renamed,
// saved, opened again, then T02 renamed to T01's old name, saved, opened
// again. Each photo stays with the pole it was taken for, in the folder, in
// the editor and in the annex; the calibration point of T01 follows it, and
// the artery list keeps showing the artery.
TEST_F(Ouverture, UnAppuiRenommeGardeSesPhotosEtSonCalage)
{
    QTemporaryDir dossier;
    const QString etude = dossier.filePath("Ligne des Tilleuls.xlsx");
    ASSERT_TRUE(QFile::copy(fixture("Ligne des Tilleuls.xlsx"), etude));
    const QString raster = dossier.filePath("fond.jpg");
    std::vector<QString> sources;
    for (auto [nom, couleur] : std::vector<std::pair<QString, Qt::GlobalColor>>{
             {"fond.jpg", Qt::white}, {"rouge.jpg", Qt::red}, {"bleue.jpg", Qt::blue}}) {
        ASSERT_TRUE(photoUnie(dossier.filePath(nom), couleur));
        sources.push_back(dossier.filePath(nom));
    }
    {
        auto xl = classeur::Application::Nouvelle();
        auto wb = xl.Workbooks().Add(etude);
        classeur::Worksheet f = wb.Sheets().Add(std::nullopt, wb.Sheets(wb.Sheets().Count()));
        f.Name(QStringLiteral("Calage Raster"));
        f.Cells(3, 2).Value(raster);
        f.Cells(6, 1).Value(QStringLiteral("T01"));
        f.Cells(7, 1).Value(QStringLiteral("T03"));
        for (int k = 0; k < 3; ++k) {
            f.Cells(6 + k, 2).Value(k < 2 ? 100.0 + 200 * k : 999999.0);
            f.Cells(6 + k, 3).Value(k < 2 ? 150.0 : 999999.0);
        }
        wb.SaveAs(etude);
    }
    const QString annexe = dossier.filePath("CMD-TILLEULS_C6.xlsx");
    const QString photos = dossier.filePath("CMD-TILLEULS_C6_Photos");
    auto ouvre = [&](const QString& chemin, const QString& feuille) {
        choisitFeuille(feuille);
        ui().fichiers.push_back(chemin);
        m().mnuFichierImport->trigger();
        ASSERT_EQ(ggZORCol()->Count(), 6);
        ASSERT_EQ(ggFichierListeAppuis, chemin);
    };
    auto choisit = [&](const QString& nom) {
        m().ListeSup->setCurrentIndex(m().ListeSup->findText(nom));
        m().ListeSup_Click();
        ASSERT_EQ(ggZOR()->Support->Nom, nom);
    };
    // The photos the pole editor shows for a pole.
    auto montrees = [&](const QString& nom) {
        choisit(nom);
        m().ZOREditSupport->trigger();
        ZOREditerSupport& e = zorEditerSupport();
        std::vector<bool> v;
        for (QLabel* p : e.Photo)
            v.push_back(!p->pixmap().isNull());
        e.BtnAnnuler->click();
        return v;
    };
    auto renomme = [&](const QString& nom, const QString& nouveau) {
        choisit(nom);
        m().ZOREditSupport->trigger();
        ZOREditerSupport& e = zorEditerSupport();
        e.Nom->setText(nouveau);
        e.BtnValider->click();
        ASSERT_FALSE(e.Charge());
    };
    auto enregistre = [&] {
        ui().messages.clear();
        ASSERT_TRUE(commandesFichier::EnregistreEtude());
        ui().messages.clear();
    };
    auto calage = [&] {
        QStringList noms;
        for (int k = 0; k < 3; ++k)
            noms << (ggCalageAppui[size_t(k)] < 0 ? QString() : ggNomsAppuis[size_t(ggCalageAppui[size_t(k)])]);
        return noms;
    };

    ouvre(etude, "Etude");
    ASSERT_EQ(calage(), QStringList({"T01", "T03", ""}));
    choisit("T01");
    m().ZOREditSupport->trigger();
    for (int i = 0; i < 2; ++i) {
        ui().fichiers.push_back(sources[size_t(1 + i)]);
        zorEditerSupport().BtnPhoto1[i]->click();
    }
    zorEditerSupport().BtnAnnuler->click();
    EXPECT_EQ(ggEtatEtude, 1);
    enregistre();

    ouvre(annexe, "Export 1");
    const QByteArray rouge = contenuFichier(photos + "/T01_1.jpg"), bleue = contenuFichier(photos + "/T01_2.jpg");
    ASSERT_FALSE(rouge.isEmpty());
    ASSERT_FALSE(bleue.isEmpty());
    renomme("T01", "T01bis");
    EXPECT_EQ(QDir(photos).entryList(QDir::Files), QStringList({"T01_1.jpg", "T01_2.jpg"})) << "until the save";
    EXPECT_EQ(montrees("T01bis"), std::vector<bool>({true, true, false, false}));
    VisuZORPlus* v = VisuZORPlus::SiChargee();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->cbArteres->currentIndex(), 0) << "the artery list still shows the artery";
    EXPECT_TRUE(v->cbArteres->currentText().contains("T01bis")) << v->cbArteres->currentText().toStdString();
    EXPECT_EQ(v->ListeSupports[0]->currentText(), "T01bis");
    enregistre();
    EXPECT_EQ(QDir(photos).entryList(QDir::Files), QStringList({"T01bis_1.jpg", "T01bis_2.jpg"}));
    PhotosEtCalage lu = litAnnexe(annexe);
    EXPECT_EQ(lu.photos, (std::map<QString, QByteArray>{{"T01bis_1.jpg", rouge}, {"T01bis_2.jpg", bleue}}));
    EXPECT_EQ(lu.calage, QStringList({"T01bis", "T03", ""}));

    ouvre(annexe, "Export 2");
    EXPECT_EQ(calage(), QStringList({"T01bis", "T03", ""})) << "the calibration point kept";
    renomme("T02", "T01");
    EXPECT_EQ(calage(), QStringList({"T01bis", "T03", ""}));
    enregistre();
    lu = litAnnexe(annexe);
    EXPECT_EQ(lu.photos, (std::map<QString, QByteArray>{{"T01bis_1.jpg", rouge}, {"T01bis_2.jpg", bleue}}));
    EXPECT_EQ(lu.calage, QStringList({"T01bis", "T03", ""}));

    ouvre(annexe, "Export 3");
    EXPECT_EQ(calage(), QStringList({"T01bis", "T03", ""}));
    EXPECT_EQ(montrees("T01"), std::vector<bool>({false, false, false, false}));
    EXPECT_EQ(montrees("T01bis"), std::vector<bool>({true, true, false, false}));
    EXPECT_EQ(QDir(photos).entryList(QDir::Files), QStringList({"T01bis_1.jpg", "T01bis_2.jpg"}));
}

namespace {

// The colour of a photo shown in a label: "rouge", "bleue", another
// colour's name, or nothing for no photo.
QString couleurMontree(const QLabel& photo)
{
    if (photo.pixmap().isNull())
        return QString();
    const QImage im = photo.pixmap().toImage();
    const QColor c = im.pixelColor(im.width() / 2, im.height() / 2);
    if (c.red() > 200 && c.blue() < 60)
        return QStringLiteral("rouge");
    if (c.blue() > 200 && c.red() < 60)
        return QStringLiteral("bleue");
    return c.name();
}

// The pictures of an annex's Photos sheet by their caption.
std::map<QString, QByteArray> imagesParLegende(const QString& chemin)
{
    auto xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add(chemin);
    std::map<QString, QByteArray> r;
    const classeur::Worksheet photos = wb.Sheets("Photos");
    for (const classeur::Shape& forme : photos.Shapes().liste()) {
        const classeur::Range coin = forme.TopLeftCell();
        r[photos.Cells(coin.Row() + 1, coin.Column()).Text()] = forme.OctetsImage();
    }
    return r;
}

// The newest sheet of an annex chosen when it is opened.
void choisitDerniereFeuille()
{
    lecteur::choixFeuille() = [](const QStringList& noms) {
        QStringList offertes = noms;
        offertes.removeAll(QStringLiteral("Bases"));
        offertes.removeAll(QStringLiteral("Photos"));
        return QString::number(offertes.size());
    };
}

// The pictures a workbook's sheet holds, whatever their caption.
std::vector<QByteArray> imagesFeuille(const QString& chemin, int feuille)
{
    auto xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add(chemin);
    std::vector<QByteArray> images;
    for (const classeur::Shape& forme : wb.Sheets(feuille).Shapes().liste())
        images.push_back(forme.OctetsImage());
    return images;
}

}

// A received study whose names pair by key ("P1" and "p1", "T:02" and
// "T02", "T03" and "T03" with a no-break space) read, edited, given photos,
// saved as its annex with the pole sheets, and opened again: the reading
// names the pairs; the editor validates a pole whose name is untouched and
// refuses a rename into another pole's key; each photo stays with the pole it
// was taken for, in the folder, the annex, the pole sheets and the editor
// (the other pole of its pair shows none), and no photo file takes the place
// of another.
TEST_F(Ouverture, AppuisDeMemeCleGardentLeursPhotos)
{
    QTemporaryDir dossier;
    const QString etude = dossier.filePath("Ligne des Tilleuls.xlsx");
    ASSERT_TRUE(QFile::copy(fixture("Ligne des Tilleuls.xlsx"), etude));
    const QString nbsp(QChar(0x00A0));
    const std::map<QString, QString> noms = {{"T01", "P1"},  {"T02", "p1"},  {"T03", "T:02"},
                                             {"T04", "T02"}, {"T05", "T03"}, {"T06", "T03" + nbsp}};
    {
        // The poles' names and the adjacent poles' (column Y) alike.
        auto xl = classeur::Application::Nouvelle();
        auto wb = xl.Workbooks().Add(etude);
        classeur::Worksheet f = wb.Sheets(QStringLiteral("Etude"));
        for (int r = 9; r < 40; ++r)
            for (int col : {1, 25}) {
                const auto it = noms.find(f.Cells(r, col).Text());
                if (it != noms.end())
                    f.Cells(r, col).Value(it->second);
            }
        wb.SaveAs(etude);
    }
    std::map<QString, QString> sources;
    ASSERT_NO_FATAL_FAILURE(photosRougeEtBleue(dossier, sources));
    const QString annexe = dossier.filePath("CMD-TILLEULS_C6.xlsx");
    const QString photosAnnexe = dossier.filePath("CMD-TILLEULS_C6_Photos");
    auto ouvre = [&](const QString& chemin, const QString& feuille) {
        ui().messages.clear();
        choisitFeuille(feuille);
        ui().fichiers.push_back(chemin);
        m().mnuFichierImport->trigger();
        ASSERT_EQ(ggZORCol()->Count(), 6);
    };
    auto choisit = [&](const QString& nom) {
        m().ListeSup->setCurrentIndex(m().ListeSup->findText(nom, Qt::MatchExactly | Qt::MatchCaseSensitive));
        m().ListeSup_Click();
        ASSERT_EQ(ggZOR()->Support->Nom, nom);
    };
    // The photos the pole editor shows for each pole, by colour.
    auto montrees = [&] {
        std::map<QString, QStringList> v;
        for (const auto& [_, nom] : noms) {
            choisit(nom);
            m().ZOREditSupport->trigger();
            ZOREditerSupport& e = zorEditerSupport();
            for (QLabel* p : e.Photo)
                v[nom] << couleurMontree(*p);
            e.BtnAnnuler->click();
        }
        return v;
    };
    const std::map<QString, QStringList> attendues = {
        {"P1", {"rouge", "", "", ""}}, {"p1", {"", "", "", ""}},   {"T:02", {"", "", "", ""}},
        {"T02", {"bleue", "", "", ""}}, {"T03", {"", "", "", ""}}, {"T03" + nbsp, {"", "", "", ""}}};

    ouvre(etude, "Etude");
    QString paires;
    for (const QString& message : ui().messages)
        if (message.contains("plusieurs appuis portent le même nom")) {
            paires = message;
            EXPECT_TRUE(message.contains("« P1 » et « p1 »")) << message.toStdString();
            EXPECT_TRUE(message.contains("« T:02 » et « T02 »")) << message.toStdString();
            EXPECT_TRUE(message.contains("« T03 » et « T03" + nbsp + " »")) << message.toStdString();
        }
    EXPECT_FALSE(paires.isEmpty()) << "the pairs are named";
    ui().messages.clear();

    // p1 validated with its name untouched; T02 renamed "t:02" refused.
    choisit("p1");
    m().ZOREditSupport->trigger();
    zorEditerSupport().BtnValider->click();
    EXPECT_FALSE(zorEditerSupport().Charge());
    EXPECT_TRUE(ui().messages.empty());
    choisit("T02");
    m().ZOREditSupport->trigger();
    zorEditerSupport().Nom->setText("t:02");
    zorEditerSupport().BtnValider->click();
    EXPECT_TRUE(zorEditerSupport().Charge()) << "the editor stays open";
    EXPECT_EQ(ui().messages.size(), 1u);
    zorEditerSupport().BtnAnnuler->click();
    ui().messages.clear();
    EXPECT_EQ(entrees(), QStringList({"P1", "p1", "T:02", "T02", "T03", "T03" + nbsp}));

    // A red photo for P1, a blue one for T02.
    for (auto [nom, couleur] : std::vector<std::pair<QString, QString>>{{"P1", "rouge"}, {"T02", "bleue"}}) {
        choisit(nom);
        m().ZOREditSupport->trigger();
        ui().fichiers.push_back(sources[couleur]);
        zorEditerSupport().BtnPhoto1[0]->click();
        zorEditerSupport().BtnAnnuler->click();
    }
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(montrees(), attendues);
    EXPECT_FALSE(QFileInfo::exists(dossier.filePath("LIGNE DES TILLEULS_Photos"))) << "nothing before the save";
    const QByteArray rouge = contenuFichier(sources["rouge"]), bleue = contenuFichier(sources["bleue"]);
    ASSERT_FALSE(rouge.isEmpty());
    ASSERT_FALSE(bleue.isEmpty());

    // The annex, then every pole's sheet.
    ASSERT_TRUE(commandesFichier::EnregistreEtude());
    ui().messages.clear();
    EXPECT_EQ(imagesParLegende(annexe), (std::map<QString, QByteArray>{{"P1_1.jpg", rouge}, {"T02_1.jpg", bleue}}));
    ggRepInitial = QStringLiteral(ZOR_APPDIR);
    ui().modales.push_back([](QDialog& d) {
        dynamic_cast<ChoixPlusieursSupport&>(d).BtnValider->click();
        return d.result();
    });
    m().bouton(QStringLiteral("export fiche"))->trigger();
    // One sheet for a pair of one file name: the first pole's, with its photo.
    EXPECT_EQ(ui().messages.front(), "Attention : appuis non exportés, leur fichier est celui d'un appui déjà exporté "
                                     "(appuis de même nom) : p1 (FicheAppui_p1.xlsx), T02 (FicheAppui_T02.xlsx)");
    QStringList attenduesFiches = {"FicheAppui_P1.xlsx", "FicheAppui_T02.xlsx", "FicheAppui_T03.xlsx",
                                   "FicheAppui_T03" + nbsp + ".xlsx"};
    attenduesFiches.sort();
    EXPECT_EQ(QDir(dossier.path()).entryList({"FicheAppui_*"}, QDir::Files, QDir::Name), attenduesFiches);
    auto fiche = [&](const QString& nom) { return imagesFeuille(dossier.filePath("FicheAppui_" + nom + ".xlsx"), 1); };
    auto tient = [](const std::vector<QByteArray>& images, const QByteArray& photo) {
        return std::find(images.begin(), images.end(), photo) != images.end();
    };
    EXPECT_TRUE(tient(fiche("P1"), rouge));
    EXPECT_FALSE(tient(fiche("P1"), bleue));
    // The sheet of that file is T:02's, the first of the pair: T02's photo
    // is not on it.
    EXPECT_FALSE(tient(fiche("T02"), bleue));
    EXPECT_FALSE(tient(fiche("T03"), rouge) || tient(fiche("T03"), bleue));
    ui().messages.clear();

    // Opened again: each pole shows the photos it showed, from the annex's folder.
    ouvre(annexe, "Export 1");
    EXPECT_EQ(ui().messages, std::vector<QString>{paires}) << "the pairs again, nothing of the photos";
    EXPECT_EQ(montrees(), attendues);
    EXPECT_EQ(QDir(photosAnnexe).entryList(QDir::Files), QStringList({"P1_1.jpg", "T02_1.jpg"}));
    EXPECT_EQ(contenuFichier(photosAnnexe + "/P1_1.jpg"), rouge);
    EXPECT_EQ(contenuFichier(photosAnnexe + "/T02_1.jpg"), bleue);
    ui().messages.clear();
    ASSERT_TRUE(commandesFichier::EnregistreEtude());
    EXPECT_EQ(imagesParLegende(annexe), (std::map<QString, QByteArray>{{"P1_1.jpg", rouge}, {"T02_1.jpg", bleue}}));
    ui().messages.clear();
}


// Round trips of a pole's photos through the annex, each one ended by the
// annex opened again: two photos saved; one removed (X) then left unsaved,
// then saved; a file refused over a good photo; a rename left unsaved. What
// the editor shows, what the Photos sheet captions and what the photo
// folder holds after each.
TEST_F(Ouverture, AllerRetoursDesPhotosDUnAppui)
{
    QTemporaryDir dossier;
    const QString etude = dossier.filePath("Ligne des Tilleuls.xlsx");
    ASSERT_TRUE(QFile::copy(fixture("Ligne des Tilleuls.xlsx"), etude));
    std::map<QString, QString> sources;
    ASSERT_NO_FATAL_FAILURE(photosRougeEtBleue(dossier, sources));
    const QString faux = dossier.filePath("faux.jpg");
    {
        QFile f(faux);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pas une image");
    }
    const QString annexe = dossier.filePath("CMD-TILLEULS_C6.xlsx");
    const QString photos = dossier.filePath("CMD-TILLEULS_C6_Photos");
    auto choisit = [&](const QString& nom) {
        m().ListeSup->setCurrentIndex(m().ListeSup->findText(nom));
        m().ListeSup_Click();
        ASSERT_EQ(ggZOR()->Support->Nom, nom);
    };
    auto editeur = [&](const QString& nom) -> ZOREditerSupport& {
        choisit(nom);
        m().ZOREditSupport->trigger();
        return zorEditerSupport();
    };
    auto renomme = [&](const QString& nom, const QString& nouveau) {
        ZOREditerSupport& e = editeur(nom);
        e.Nom->setText(nouveau);
        e.BtnValider->click();
        ASSERT_FALSE(e.Charge());
    };
    auto montrees = [&](const QString& nom) {
        ZOREditerSupport& e = editeur(nom);
        QStringList v;
        for (QLabel* p : e.Photo)
            v << couleurMontree(*p);
        e.BtnAnnuler->click();
        return v;
    };
    // The annex opened again (its newest sheet), its changes left unsaved
    // when there are some.
    auto rouvre = [&] {
        ui().modales.push_back([](QDialog& d) {
            if (auto* q = dynamic_cast<QuestionEnregistrement*>(&d))
                q->BtnContinuer->click();
            return d.result();
        });
        if (ggEtatEtude == 0)
            ui().modales.clear();
        choisitDerniereFeuille();
        ui().fichiers.push_back(annexe);
        m().mnuFichierImport->trigger();
        ASSERT_EQ(ggZORCol()->Count(), 6);
        ASSERT_EQ(ggFichierListeAppuis, annexe);
        EXPECT_TRUE(ui().modales.empty());
        ui().messages.clear();
    };
    auto enregistre = [&] {
        ui().messages.clear();
        ASSERT_TRUE(commandesFichier::EnregistreEtude());
        ui().messages.clear();
    };
    auto legendes = [&] {
        std::map<QString, QString> l;
        const QByteArray rouge = contenuFichier(photos + "/T01_1.jpg");
        for (const auto& [legende, octets] : imagesParLegende(annexe))
            l[legende] = QImage::fromData(octets).pixelColor(200, 150).red() > 200 ? "rouge" : "bleue";
        return l;
    };
    auto fichiers = [&] { return QDir(photos).entryList(QDir::Files); };

    // (a) T01 given two photos, saved, opened again.
    choisitFeuille("Etude");
    ui().fichiers.push_back(etude);
    m().mnuFichierImport->trigger();
    for (auto [i, couleur] : std::vector<std::pair<int, QString>>{{0, "rouge"}, {1, "bleue"}}) {
        ZOREditerSupport& e = editeur("T01");
        ui().fichiers.push_back(sources[couleur]);
        e.BtnPhoto1[size_t(i)]->click();
        e.BtnAnnuler->click();
    }
    enregistre();
    rouvre();
    EXPECT_EQ(montrees("T01"), QStringList({"rouge", "bleue", "", ""}));
    EXPECT_EQ(legendes(), (std::map<QString, QString>{{"T01_1.jpg", "rouge"}, {"T01_2.jpg", "bleue"}}));
    EXPECT_EQ(fichiers(), QStringList({"T01_1.jpg", "T01_2.jpg"}));

    // (d) The second photo removed, the change left unsaved: the annex opened
    // again gives it back; removed and saved, it is gone for good.
    editeur("T01").BtnSupprimePhoto[1]->click();
    zorEditerSupport().BtnAnnuler->click();
    EXPECT_EQ(ggEtatEtude, 1);
    EXPECT_EQ(fichiers(), QStringList({"T01_1.jpg", "T01_2.jpg"})) << "until the save";
    rouvre();
    EXPECT_EQ(montrees("T01"), QStringList({"rouge", "bleue", "", ""}));
    EXPECT_EQ(fichiers(), QStringList({"T01_1.jpg", "T01_2.jpg"}));
    editeur("T01").BtnSupprimePhoto[1]->click();
    zorEditerSupport().BtnAnnuler->click();
    enregistre();
    rouvre();
    EXPECT_EQ(montrees("T01"), QStringList({"rouge", "", "", ""}));
    EXPECT_EQ(legendes(), (std::map<QString, QString>{{"T01_1.jpg", "rouge"}}));
    EXPECT_EQ(fichiers(), QStringList({"T01_1.jpg"}));

    // (e) A file that is no picture chosen over the red photo: refused, said,
    // the photo in place, the study unchanged.
    {
        ZOREditerSupport& e = editeur("T01");
        ui().fichiers.push_back(faux);
        e.BtnPhoto1[0]->click();
        EXPECT_EQ(couleurMontree(*e.Photo[0]), "rouge");
        e.BtnAnnuler->click();
    }
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ggEtatEtude, 0);
    ui().messages.clear();
    rouvre();
    EXPECT_EQ(montrees("T01"), QStringList({"rouge", "", "", ""}));
    EXPECT_EQ(fichiers(), QStringList({"T01_1.jpg"}));

    // (h) T01 renamed T01bis, the change left unsaved: T01 opened again
    // shows its photo.
    renomme("T01", "T01bis");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(fichiers(), QStringList({"T01_1.jpg"}));
    rouvre();
    EXPECT_EQ(montrees("T01"), QStringList({"rouge", "", "", ""}));
    EXPECT_EQ(fichiers(), QStringList({"T01_1.jpg"}));
    // Another pole given that name then shows no photo of T01's.
    renomme("T02", "T01bis");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(montrees("T01bis"), QStringList({"", "", "", ""}));
    enregistre();
    EXPECT_EQ(legendes(), (std::map<QString, QString>{{"T01_1.jpg", "rouge"}}));

    // T01 renamed T01ter; another study asked for without saving, its sheet
    // choice cancelled: the study stays, renamed, with its photo; then the
    // program left without saving: the photo keeps T01's name, never changed.
    renomme("T01", "T01ter");
    ASSERT_FALSE(HasFailure());
    lecteur::choixFeuille() = lecteur::ChoixParFenetre;
    ui().modales.push_back([](QDialog& d) {
        dynamic_cast<Continuer&>(d).BtnContinuer->click();
        return d.result();
    });
    ui().modales.push_back([](QDialog& d) {
        dynamic_cast<ChoixFeuille&>(d).BtnAnnuler->click();
        return d.result();
    });
    ui().fichiers.push_back(annexe);
    m().mnuFichierImport->trigger();
    EXPECT_TRUE(ui().modales.empty());
    EXPECT_EQ(ggEtatEtude, 1);
    EXPECT_EQ(montrees("T01ter"), QStringList({"rouge", "", "", ""}));
    EXPECT_EQ(fichiers(), QStringList({"T01_1.jpg"}));
    ui().modales.push_back([](QDialog& d) {
        dynamic_cast<Quitter&>(d).BtnContinuer->click();
        return d.result();
    });
    m().FichierQuitter->trigger();
    EXPECT_TRUE(ui().modales.empty());
    EXPECT_EQ(fichiers(), QStringList({"T01_1.jpg"}));
}
// Enter in a text box of the pole editor presses no button: no photo is
// asked for, the editor stays open.
TEST_F(Ouverture, EntreeDansLEditeurDAppui)
{
    ui().fichiers.push_back(fixture("Un appui.xlsx"));
    m().mnuFichierImport->trigger();
    m().ZOREditSupport->trigger();
    ZOREditerSupport& e = zorEditerSupport();
    ASSERT_TRUE(e.isVisible());
    ui().fichiers.push_back(fixture("photo.jpg"));
    for (QLineEdit* texte : {e.Nom, e.Adresse, e.X}) {
        texte->setFocus();
        QTest::keyClick(texte, Qt::Key_Return);
        QTest::keyClick(texte, Qt::Key_Enter);
    }
    EXPECT_EQ(ui().fichiers.size(), 1u) << "no file dialog";
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(e.Charge());
    EXPECT_EQ(ggEtatEtude, 0);
    ui().fichiers.clear();
}

namespace {

// The buttons Enter would press in a window: its default one, and those
// that become it when they get the focus ("<image>" for a button that shows
// only a picture).
QStringList boutonsEntree(QWidget& fenetre)
{
    QStringList b;
    for (QPushButton* p : fenetre.findChildren<QPushButton*>())
        if (p->isDefault() || p->autoDefault())
            b << (p->text().isEmpty() ? QStringLiteral("<image>") : p->text());
    return b;
}

}

// No window makes a button other than its validation the Enter key's.
TEST_F(Ouverture, SeuleLaValidationEstLeBoutonParDefaut)
{
    std::map<QString, QStringList> vus;
    auto note = [&](QDialog& d) {
        d.show();
        vus[d.windowTitle()] = boutonsEntree(d);
        d.hide();
        return int(QDialog::Rejected);
    };
    ui().fichiers.push_back(fixture("Ligne des Tilleuls.xlsx"));
    m().mnuFichierImport->trigger();
    // The modeless windows, each opened from its command.
    for (QAction* a : {m().ZOREditSupport, m().ZOREditReseauxTV, m().ZOREditGenerales, m().mnuTabPose,
                       m().mnuTensions})
        a->trigger();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            vus[d->windowTitle()] = boutonsEntree(*d);
    // The modal ones, as the scripted user sees them.
    ui().modales.push_back(note);
    m().AjoutCable->trigger();
    ui().modales.push_back(note);
    m().FichierAPropos->trigger();
    ui().modales.push_back(note);
    m().bouton(QStringLiteral("export fiche"))->trigger();
    ggEtatEtude = 1;
    ui().modales.push_back(note);
    commandesFichier::QuitterAccepte();
    ui().modales.push_back(note);
    commandesFichier::AfficheContinuer();
    ggEtatEtude = 0;
    ChoixFeuille choix;
    ui().modales.push_back(note);
    choix.AfficherFeuille({"Etude", "Bases", "Photos", "Export 1"});
    ui().modales.clear();

    const std::map<QString, QStringList> attendus = {
        {"A PROPOS DE ZOR NX", {}},
        {"Ajout d'un câble sur une artère", {}},
        {"Choix appuis", {"&Valider"}},
        {"Choix feuille à importer", {"&Valider"}},
        {"Données de l'appui", {}},
        {"Données des portées", {}},
        {"Données générales de l'étude", {}},
        {"Quitter COMAC", {}},
        {"Tableaux de pose", {"<image>"}},
        {"Tensions dans les câbles", {"<image>"}},
        {"ZOR NX", {}},
    };
    EXPECT_EQ(vus, attendus);
    EXPECT_TRUE(tableaudePose().BtnFermer->isDefault());
}

// The poles a fibre laid by clicks creates are in the pole list with the
// others, counted, reached by "<<", ">>" and the filter; the export names what
// they lack and where to give it, and once given they are saved and read back.
TEST_F(Ouverture, AppuisCreesParClics)
{
    QTemporaryDir dossier;
    importeCopie(dossier, "Ligne des Tilleuls.xlsx");
    m().ZORCalculer->trigger();
    VisuZORPlus* v = VisuZORPlus::SiChargee();
    ASSERT_NE(v, nullptr);
    vueReglee(*v);
    v->cbFibre->setCurrentIndex(v->cbFibre->findText("FO 12 ADSS"));
    v->BtnAjoutFibre->click();
    ASSERT_EQ(v->ModeSouris, 6);
    const QPointF t01 = pixelDuPlan(*v, Graphique::IndiceSupport("T01"));
    const QPointF a = espaceLibre(*v, QPointF(10, 10));
    clicFibre(*v, t01);
    clicFibre(*v, a);
    clicFibre(*v, espaceLibre(*v, a + QPointF(40, 0)));
    v->BtnAjoutFibre->click();
    ASSERT_EQ(ggZORCol()->Count(), 8);

    const QStringList tous = {"T01", "T02", "T03", "T04", "T05", "T06", "Compo 1", "Compo 2"};
    EXPECT_EQ(entrees(), tous);
    EXPECT_EQ(m().ListeSup->currentText(), "T01");
    EXPECT_EQ(m().lblNumeroSup->text(), "1 / 8");
    for (int i = 0; i < 8; ++i)
        m().BtnSupSuiv->click();
    EXPECT_EQ(ggZOR()->Support->Nom, "Compo 2");
    EXPECT_EQ(m().lblNumeroSup->text(), "8 / 8");
    m().BtnSupPrec->click();
    EXPECT_EQ(ggZOR()->Support->Nom, "Compo 1");
    m().MotCle->setText("compo");
    EXPECT_EQ(entrees(), QStringList({"Compo 1", "Compo 2"}));
    m().MotCle->clear();
    EXPECT_EQ(entrees(), tous);

    // The export says what the new poles lack and where to give it: their
    // positions, then their type, address and environment.
    EXPECT_FALSE(commandesFichier::EnregistreEtude());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0],
              "L'export de l'annexe C6 ne peut pas se faire car les informations suivantes ne sont pas renseignées : "
              "\r\nLatitude et longitude Compo 1, Latitude et longitude Compo 2, \r\n"
              "Renseignez ce qui manque dans les données de chaque appui nommé : choisissez-le dans la liste des "
              "appuis, puis menu « Etude d'appui », « Saisie des données », « Appui ».");
    ui().messages.clear();
    for (const char* compo : {"Compo 1", "Compo 2"}) {
        m().ListeSup->setCurrentIndex(m().ListeSup->findText(compo));
        m().ListeSup_Click();
        m().ZOREditSupport->trigger();
        ZOREditerSupport& e = zorEditerSupport();
        e.X->setText("47.39150");
        e.Y->setText("0.68800");
        e.Adresse->setText("Chemin des Tilleuls");
        e.ListeMilieu->setCurrentIndex(0);
        // Its type: a wood pole of 8 m, the first type offered.
        e.Nature->setCurrentIndex(e.Nature->findText("Bois"));
        emit e.Nature->activated(e.Nature->currentIndex());
        e.Hauteur->setCurrentIndex(e.Hauteur->findText("8"));
        emit e.Hauteur->activated(e.Hauteur->currentIndex());
        ASSERT_FALSE(e.TypeSupport->currentText().isEmpty());
        e.BtnValider->click();
        ASSERT_FALSE(e.Charge()) << (ui().messages.empty() ? std::string() : ui().messages[0].toStdString());
    }
    ASSERT_TRUE(commandesFichier::EnregistreEtude()) << ui().messages[0].toStdString();
    ui().messages.clear();
    const QString annexe = dossier.filePath("CMD-TILLEULS_C6.xlsx");
    const std::map<QString, QStringList> appuis = appuisDeLaFeuille(decrit(annexe), "Export 1");
    EXPECT_EQ(appuis.size(), 8u);
    EXPECT_EQ(appuis.at("Compo 1"), QStringList({"T01", "Compo 2"}));
    choisitFeuille("Export 1");
    ui().fichiers.push_back(annexe);
    m().mnuFichierImport->trigger();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();
    EXPECT_EQ(entrees(), tous);
    // A coordinate typed is a number, written and read back as one.
    EXPECT_EQ(ggZORCol()->Item(6)->Support->posx, "47.3915");
    EXPECT_EQ(ggZORCol()->Item(6)->Support->posy, "0.688");
}

// A pole created by a click never takes a name the study or its plan has
// (compared as the per-pole files are): "compo 1" exists, the new pole is
// "Compo 2".
TEST_F(Ouverture, UnAppuiCreeNePrendPasUnNomPris)
{
    ui().fichiers.push_back(fixture("Ligne des Tilleuls.xlsx"));
    m().mnuFichierImport->trigger();
    ggZORCol()->Item(5)->Support->Nom = "compo 1";
    VisuZORPlus* v = VisuZORPlus::SiChargee();
    ASSERT_NE(v, nullptr);
    fibreDeT01VersUnPointLibre(*v);
    ASSERT_EQ(ggZORCol()->Count(), 7);
    EXPECT_EQ(ggZORCol()->Item(6)->Support->Nom, "Compo 2");
}

// Choosing a pole in the list clears the window's "Détails efforts avec
// nouveau support": a change of the window, not of the study.
TEST_F(Ouverture, ChoisirUnAppuiNeModifiePasLEtude)
{
    ui().fichiers.push_back(fixture("Demande hauteur.xlsx"));
    m().mnuFichierImport->trigger();
    m().ZORCalculer->trigger();
    ZORSupportEnveloppe& f = zorSupportEnveloppe();
    ASSERT_TRUE(f.OptionRemplacement[1]->Value()) << "a usable pole: reinforcement";
    // The user replaces it all the same.
    f.OptionRemplacement[0]->click();
    Grille* g = f.ListeSupportsProposes;
    int r = 1;
    while (r < g->Rows() && g->RowHidden(r))
        ++r;
    ASSERT_LT(r, g->Rows()) << "a proposal to choose";
    g->BasculeCase(r, 5);
    f.BtnValiderchoix_Click();
    ASSERT_TRUE(ggZOR()->SupportRemplacement);
    ASSERT_EQ(f.optRemplacement->Value(), 1);
    const QString reference = ggZOR()->Support->RefMirald;
    ggEtatEtude = 0; // as once saved
    ui().messages.clear();
    m().ListeSup_Click();
    EXPECT_TRUE(f.OptionRemplacement[1]->Value());
    EXPECT_EQ(f.optRemplacement->Value(), 0);
    EXPECT_EQ(ggEtatEtude, 0);
    EXPECT_EQ(ggZOR()->Support->RefMirald, reference);
    EXPECT_TRUE(ggZOR()->SupportRemplacement);
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].toStdString();
}

// An opening cancelled in the sheet choice, by its button or by Escape, leaves
// the study on display as it was: its poles, its list, its files, its plan;
// Enter reads the sheet offered.
TEST_F(Ouverture, ChoixDeFeuilleAnnuleGardeLEtudeAffichee)
{
    QTemporaryDir dossier;
    importeCopie(dossier, "Ligne des Tilleuls.xlsx");
    ASSERT_GT(ggZORCol()->Count(), 1);
    // Its annex, saved, holds a fourth sheet: opening it asks for the sheet.
    ASSERT_TRUE(commandesFichier::EnregistreEtude());
    ui().messages.clear();
    const QString annexe = dossier.filePath(ggZOR()->RefCommande.trimmed() + "_C6.xlsx");
    ASSERT_TRUE(QFile::exists(annexe));
    // The study opened again from its own file, then changed.
    const QString etude = dossier.filePath("Ligne des Tilleuls.xlsx");
    ui().fichiers.push_back(etude);
    m().bouton(QStringLiteral("ouvrir"))->trigger();
    ggZORCol()->Item(0)->Support->Adresse = QStringLiteral("changée");
    ggEtatEtude = 1;

    const ZORColPtr affichee = ggZORCol();
    const QStringList liste = entrees();
    const QString titre = m().windowTitle();
    const QString fichierEtude = ggFichierEtude, fichierListe = ggFichierListeAppuis;
    const auto noms = ggNomsAppuis;
    lecteur::choixFeuille() = lecteur::ChoixParFenetre;
    const std::pair<const char*, std::function<void(ChoixFeuille&)>> gestes[] = {
        {"Annuler", [](ChoixFeuille& c) { QTest::mouseClick(c.BtnAnnuler, Qt::LeftButton); }},
        {"Échap", [](ChoixFeuille& c) { QTest::keyClick(c.ListeFeuilles, Qt::Key_Escape); }},
    };
    for (const auto& [nom, geste] : gestes) {
        SCOPED_TRACE(nom);
        // Going on without saving the change, then the annex chosen.
        ui().modales.push_back([](QDialog& d) {
            auto* q = dynamic_cast<Continuer*>(&d);
            EXPECT_TRUE(q);
            if (q)
                q->BtnContinuer_Click();
            return d.result();
        });
        bool offert = false;
        ui().modales.push_back([&](QDialog& d) {
            auto* c = dynamic_cast<ChoixFeuille*>(&d);
            offert = c != nullptr;
            if (!c)
                return int(QDialog::Rejected);
            c->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(c));
            geste(*c);
            return c->result();
        });
        ui().fichiers.push_back(annexe);
        m().bouton(QStringLiteral("ouvrir"))->trigger();
        ASSERT_TRUE(offert);
        EXPECT_EQ(ggZORCol(), affichee);
        EXPECT_EQ(ggZORCol()->Item(0)->Support->Adresse, QStringLiteral("changée"));
        EXPECT_EQ(entrees(), liste);
        EXPECT_TRUE(m().frameListeSupVisible());
        EXPECT_EQ(m().windowTitle(), titre);
        EXPECT_EQ(ggFichierEtude, fichierEtude);
        EXPECT_EQ(ggFichierListeAppuis, fichierListe);
        EXPECT_EQ(ggEtatEtude, 1);
        EXPECT_TRUE(ggNomsAppuis == noms);
        ui().modales.clear();
    }
    // Enter: the annex's newest sheet is read in place of the study.
    ui().modales.push_back([](QDialog& d) {
        dynamic_cast<Continuer&>(d).BtnContinuer_Click();
        return d.result();
    });
    ui().modales.push_back([](QDialog& d) {
        auto& c = dynamic_cast<ChoixFeuille&>(d);
        c.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&c));
        QTest::keyClick(c.ListeFeuilles, Qt::Key_Return);
        return c.result();
    });
    ui().fichiers.push_back(annexe);
    m().bouton(QStringLiteral("ouvrir"))->trigger();
    EXPECT_NE(ggZORCol(), affichee);
    EXPECT_EQ(entrees(), liste);
    EXPECT_EQ(ggFichierListeAppuis, annexe);
    EXPECT_EQ(ggEtatEtude, 0);
    lecteur::choixFeuille() = nullptr;
}
