// The pole catalogue editor driven through its controls.
#include "editors/OuvertureEditeurs.h"
#include "editors/EditerSupport.h"
#include "FixtureEditeurs.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include "pdf/Pdf.h"
#include "refdb/lectbd.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cmath>

namespace {

QStringList textes(const QListWidget* l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << l->item(i)->text();
    return t;
}

// A choice of the user in a list (the list's own signal runs the handler).
void choisit(QListWidget* l, const QString& debut)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->text().startsWith(debut)) {
            l->setCurrentRow(i);
            return;
        }
    ADD_FAILURE() << debut.toStdString();
}

bool dpVisible(EditerSupport& f) { return !f.EffortDP->isHidden() && !f.TauDP->isHidden() && !f.lblInfoDP->isHidden(); }

QString sortieCommande(const QString& programme, const QStringList& arguments)
{
    QProcess p;
    p.start(programme, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}

using Support = Editeurs;

TEST_F(Support, ModeNormalCascadeEtNatures)
{
    editeurs::FichierEditerSupport_Click();
    EditerSupport& f = EditerSupport::Instance();
    EXPECT_EQ(f.windowTitle(), "APPUIS");
    EXPECT_EQ(textes(f.NatureR), (QStringList{"Bois", "Métal", "Potelet", "Mât Lorrain", "Béton", "Composite", "Autre"}));
    // A row with a Null description gives no height (5,5) but is listed under
    // a height another row gives; the hidden row gives none.
    EXPECT_EQ(textes(f.HauteurR), (QStringList{"6", "7", "8"}));
    EXPECT_EQ(f.Support->count(), 3);  // NX6-REFERENCE-LONGUE, NX6B, NX6SANSDESC
    // The first pole: a reference longer than 12 characters, shown whole.
    EXPECT_EQ(f.Support->item(0)->text(), "NX6-REFERENC    Bois long");
    EXPECT_EQ(f.RefMirald->text(), "NX6-REFERENCE-LONGUE");
    EXPECT_EQ(f.Effort->text(), "4");
    EXPECT_EQ(f.lblDescription->text(), "Bois long");
    EXPECT_EQ(f.Nature->currentText(), "Bois");
    EXPECT_TRUE(dpVisible(f));
    photographie(*f.exterieur(), "editeur_appuis");

    // A reference of 9 to 12 characters without description reads its own row.
    choisit(f.Support, "NX6SANSDESC");
    EXPECT_EQ(f.RefMirald->text(), "NX6SANSDESC");
    EXPECT_EQ(f.Effort->text(), "4,5");

    choisit(f.NatureR, "Métal");
    EXPECT_EQ(textes(f.HauteurR), QStringList{"7"});
    EXPECT_EQ(f.RefMirald->text(), "FM7");
    EXPECT_EQ(f.Tau->text(), "2");
    EXPECT_FALSE(dpVisible(f));

    // A nature without visible rows: no height, the edit frame keeps its pole.
    choisit(f.NatureR, "Autre");
    EXPECT_EQ(f.HauteurR->count(), 0);
    EXPECT_EQ(f.RefMirald->text(), "FM7");
    EXPECT_EQ(f.Nature->currentText(), "Autre");
    // Saved with no height chosen: the row is written, no list is refilled.
    f.BtnSauver->click();
    EXPECT_EQ(valeur("SELECT Nature FROM Support WHERE RefMirald='FM7'").toString(), "AU");
    EXPECT_EQ(f.Support->count(), 1);
    EXPECT_EQ(f.RefMirald->text(), "FM7");
    EXPECT_TRUE(ui().messages.empty());

    // A window made smaller than its frames gives them no negative size.
    f.exterieur()->resize(200, 150);
    f.Form_Resize();
    EXPECT_GE(f.CadreEdit->height(), 0);
    EXPECT_GE(f.ImageClasse->width(), 0);
}

TEST_F(Support, ModeERDF)
{
    editeurs::FichierEditerSupportERDF_Click();
    EditerSupport& f = EditerSupport::Instance();
    EXPECT_EQ(f.windowTitle(), "APPUIS ERDF");
    EXPECT_EQ(textes(f.NatureR), (QStringList{"Bois", "Béton"}));
    EXPECT_EQ(textes(f.HauteurR), QStringList{"9"});
    EXPECT_EQ(f.RefMirald->text(), "NX9E");
    choisit(f.NatureR, "Béton");
    EXPECT_EQ(textes(f.HauteurR), QStringList{"10"});
    EXPECT_EQ(f.RefMirald->text(), "BE10E");

    // The other mode's menu entry only brings the window to the front; the
    // next height query follows the global.
    editeurs::FichierEditerSupport_Click();
    EXPECT_EQ(f.windowTitle(), "APPUIS ERDF");
    choisit(f.NatureR, "Bois");
    EXPECT_EQ(textes(f.HauteurR), (QStringList{"6", "7", "8"}));
}

TEST_F(Support, EnregistrementEtImage)
{
    editeurs::FichierEditerSupport_Click();
    EditerSupport& f = EditerSupport::Instance();
    choisit(f.HauteurR, "8");
    EXPECT_EQ(f.RefMirald->text(), "NX8A");
    EXPECT_FALSE(f.ImageClasse->pixmap().isNull());
    photographie(*f.exterieur(), "editeur_appuis_image");
    EXPECT_EQ(f.Effort->text(), "2,5");
    EXPECT_TRUE(f.optRemplacement->isChecked());

    // A new reference typed in lower case, a decimal comma and a point, a picture name.
    f.RefMirald->setText("nx8neuf");
    f.Effort->setText("3,75");
    f.Tau->setText("0.5");
    f.Description->setText("Bois huit neuf");
    f.txtImage->setText("neuf.png");
    QTest::keyClick(f.Description, Qt::Key_F3);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(valeur("SELECT \"Effort nominal\" || '/' || Tau || '/' || Nature || '/' || Image || '/' || Classe "
                     "FROM Support WHERE RefMirald='NX8NEUF' COLLATE BINARY")
                  .toString(),
              "3.75/0.5/NX/neuf.png/NX");
    EXPECT_EQ(ui().pointeurs.back(), ihm::Pointeur::Fleche);
    // The list is rebuilt and stays on the pole saved, though it sorts after
    // another one.
    EXPECT_EQ(f.Support->count(), 2);
    EXPECT_EQ(f.RefMirald->text(), "NX8NEUF");
    EXPECT_EQ(f.Support->currentItem()->data(Qt::UserRole).toString(), "NX8NEUF");
    EXPECT_EQ(f.Effort->text(), "3,75");

    // An existing reference keeps its class; the picture typed is stored.
    choisit(f.NatureR, "Métal");
    f.txtImage->setText("metal.png");
    f.EffortDP->setText("7");  // hidden, saved all the same
    f.BtnSauver->click();
    EXPECT_EQ(valeur("SELECT Classe || '/' || Image || '/' || \"Effort transversal en DP\" FROM Support WHERE "
                     "RefMirald='FM7'")
                  .toString(),
              "NXMX/metal.png/7.0");
    EXPECT_EQ(valeur("SELECT count(*) FROM Support").toInt(), 12);

    // A name that leaves the picture folder shows nothing.
    for (const char* nom : {"../BMP/bois.png", "BMP/bois.png", "", "absente.png"}) {
        f.txtImage->setText(nom);
        f.AfficheImage();
        EXPECT_TRUE(f.ImageClasse->pixmap().isNull()) << nom;
    }

    // The save is used by the next calculation and read again after a restart.
    const double avant = poleCalcule("NX7-TEST").EffortAComparer;
    choisit(f.NatureR, "Bois");
    f.RefMirald->setText("NX7-TEST");
    f.Hauteur->setText("7");
    f.Effort->setText("6");
    f.BtnSauver->click();
    const double apres = poleCalcule("NX7-TEST").EffortAComparer;
    EXPECT_NE(apres, avant);
    rouvre();
    EXPECT_EQ(poleCalcule("NX7-TEST").EffortAComparer, apres);
}

TEST_F(Support, EnregistrementRefuse)
{
    lectbd::Requete("CREATE TRIGGER refus BEFORE UPDATE ON Support WHEN NEW.Description = 'refus' "
                    "BEGIN SELECT RAISE(ABORT, 'modification refusée'); END");
    editeurs::FichierEditerSupport_Click();
    EditerSupport& f = EditerSupport::Instance();
    choisit(f.Support, "NX6B");
    f.Description->setText("refus");
    f.Effort->setText("9");
    f.BtnSauver->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].startsWith("Erreur : ")) << ui().messages[0].toStdString();
    EXPECT_TRUE(ui().messages[0].contains("modification refusée"));
    EXPECT_EQ(ui().pointeurs.back(), ihm::Pointeur::Fleche);
    // The edit frame keeps what was typed; the list is not refilled.
    EXPECT_EQ(f.Effort->text(), "9");
    EXPECT_EQ(f.Support->currentItem()->text().left(4), "NX6B");
    EXPECT_EQ(valeur("SELECT \"Effort nominal\" FROM Support WHERE RefMirald='NX6B'").toDouble(), 3);
}

// Every box by the whole-text rule: a text that is no number is refused
// naming the box, and nothing is written.
TEST_F(Support, NombreRefuseNommeLaCase)
{
    editeurs::FichierEditerSupport_Click();
    EditerSupport& f = EditerSupport::Instance();
    choisit(f.Support, "NX6B");
    for (const char* t : {"1\u00a0234", "7,5,5", "abc", "12 kN"}) {
        ui().messages.clear();
        f.Effort->setText(QString::fromUtf8(t));
        f.BtnSauver->click();
        ASSERT_EQ(ui().messages.size(), 1u) << t;
        EXPECT_TRUE(ui().messages[0].contains(QStringLiteral("La case « Effort nominal » doit contenir un nombre : « ") +
                                              QString::fromUtf8(t) + QStringLiteral(" » n'en est pas un.")))
            << ui().messages[0].toStdString();
        EXPECT_EQ(valeur("SELECT \"Effort nominal\" FROM Support WHERE RefMirald='NX6B'").toDouble(), 3);
    }
}

// Every value under the rule the calculation reads the catalogue by: a
// value out of it is refused naming its box and its range, nothing written.
TEST_F(Support, ValeurHorsDeLaRegleRefuseeRienNEstEcrit)
{
    editeurs::FichierEditerSupport_Click();
    EditerSupport& f = EditerSupport::Instance();
    choisit(f.Support, "NX6B");
    const struct {
        QLineEdit* EditerSupport::*boite;
        const char* texte;
        const char* message;
    } cas[] = {
        {&EditerSupport::Hauteur, "-8", "La case « Hauteur » doit être plus grande que 0 et au plus 40 m : -8 ne convient pas."},
        {&EditerSupport::Hauteur, "0", "La case « Hauteur » doit être plus grande que 0 et au plus 40 m : 0 ne convient pas."},
        {&EditerSupport::Effort, "1e308", "La case « Effort nominal » doit être de 0 à 100 kN : 1e308 ne convient pas."},
        {&EditerSupport::Tau, "-0,5", "La case « Coefficient transversal Tau » doit être de 0 à 10 : -0,5 ne convient pas."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        choisit(f.Support, "NX6B");
        ui().messages.clear();
        f.Description->setText("changée");
        const QString avant = (f.*c.boite)->text();
        (f.*c.boite)->setText(QString::fromUtf8(c.texte));
        f.BtnSauver->click();
        (f.*c.boite)->setText(avant);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0], QString::fromUtf8(c.message) + " Rien n'est enregistré.");
        EXPECT_EQ(valeur("SELECT \"Hauteur totale\" || '/' || \"Effort nominal\" || '/' || Tau || '/' || Description "
                         "FROM Support WHERE RefMirald='NX6B'")
                      .toString()
                      .section('/', 0, 2),
                  "6.0/3.0/0.0");
        EXPECT_NE(valeur("SELECT Description FROM Support WHERE RefMirald='NX6B'").toString(), "changée");
    }
}

TEST_F(Support, Suppression)
{
    editeurs::FichierEditerSupport_Click();
    EditerSupport& f = EditerSupport::Instance();
    choisit(f.Support, "NX6B");

    ui().reponsesConfirmation = {false, true};
    f.BtnSupprimer->click();
    EXPECT_EQ(ui().confirmationsArret, std::vector<QString>{"Confirmer la suppression du support NX6B ?"});
    EXPECT_EQ(valeur("SELECT count(*) FROM Support WHERE RefMirald='NX6B'").toInt(), 1);
    f.BtnSupprimer->click();
    EXPECT_EQ(valeur("SELECT count(*) FROM Support WHERE RefMirald='NX6B'").toInt(), 0);
    EXPECT_EQ(f.Support->count(), 2);
    EXPECT_EQ(f.RefMirald->text(), "NX6-REFERENCE-LONGUE");

    // A reference the catalogue does not hold.
    f.RefMirald->setText(" INCONNU ");
    ui().reponsesConfirmation = {true};
    f.BtnSupprimer->click();
    EXPECT_EQ(ui().messages, std::vector<QString>{"Erreur : appui INCONNU non trouvé en BD"});
    EXPECT_EQ(valeur("SELECT count(*) FROM Support").toInt(), 10);
}

TEST_F(Support, ToucheFiltreeEtEchappement)
{
    editeurs::FichierEditerSupport_Click();
    EditerSupport& f = EditerSupport::Instance();
    f.Effort->clear();
    // A comma typed (on the numeric keypad too) is the decimal separator.
    QTest::keyClicks(f.Effort, "1a2,5");
    EXPECT_EQ(f.Effort->text(), "12,5");
    EXPECT_EQ(ui().bips, 1);
    f.Tau->clear();
    QTest::keyClicks(f.Tau, "0");
    QTest::keyClick(f.Tau, Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClicks(f.Tau, "75");
    EXPECT_EQ(f.Tau->text(), "0,75");
    EXPECT_EQ(ui().bips, 1);
    f.Hauteur->clear();
    QTest::keyClicks(f.Hauteur, "6,5m");
    EXPECT_EQ(f.Hauteur->text(), "6,5m");
    QTest::keyClick(f.Support, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(EditerSupport::SiChargee(), nullptr);
}

TEST_F(Support, ImpressionF9)
{
    ggFichierEtude = base().dossier() + "/etude";
    editeurs::FichierEditerSupport_Click();
    EditerSupport& f = EditerSupport::Instance();
    choisit(f.HauteurR, "8");
    QTest::keyClick(f.RefMirald, Qt::Key_F9);
    const QString pdf = ggFichierEtude + ".support.pdf";
    ASSERT_EQ(ui().documentsOuverts, std::vector<QString>{pdf});
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(ui().pointeurs.back(), ihm::Pointeur::Fleche);
    QFile::remove(dossierSortieTests() + "/catalogue_appui.pdf");
    QFile::copy(pdf, dossierSortieTests() + "/catalogue_appui.pdf");
    QProcess check;
    check.start("qpdf", {"--check", pdf});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    const QString texte = sortieCommande("pdftotext", {"-layout", pdf, "-"});
    for (const char* ligne : {"Description : Bois huit", "Nom MIRALD : NX8A", "Nature : Bois", "Effort nominal : 2,5 kN",
                              "Effort nominal en DP* : 1,25 kN", "Coefficient transversal Tau : 0",
                              "Coefficient Tau en DP : 0,5", "Hauteur : 8 m"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(ligne))) << ligne << "\n" << texte.toStdString();
    // The title centred on the scale of 0 to 100 by its width as it prints
    // (bold, 16 points); the writer maps 0 to 100 onto 3 % to 97 % of the
    // page's 610 points.
    const QString bbox = sortieCommande("pdftotext", {"-bbox", pdf, "-"});
    const int i = bbox.indexOf(">APPUIS<");
    ASSERT_GE(i, 0) << bbox.toStdString();
    const int d = bbox.lastIndexOf("xMin=\"", i);
    const double xMin = bbox.mid(d + 6, bbox.indexOf('"', d + 6) - d - 6).toDouble();
    const double largeur = Pdf::LargeurPoints(QStringLiteral("APPUIS"), 16, true) * 97 / 610;
    EXPECT_EQ(xMin, std::floor((100 - largeur) / 2 * 610 / 97));

    // A description with its accents typed as separate marks: the accented
    // letters on the sheet, no "?".
    f.Description->setText(QStringLiteral("Bois pre\u0301fe\u0301re\u0301"));
    QTest::keyClick(f.RefMirald, Qt::Key_F9);
    const QString accents = sortieCommande("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(accents.contains(QStringLiteral("Bois préféré"))) << accents.toStdString();
    EXPECT_FALSE(accents.contains(QLatin1Char('?'))) << accents.toStdString();

    // Any script and French typography: printed as typed.
    f.Description->setText(QStringLiteral("北京 Saint\u2011Étienne «\u202Foui\u202F» joint\u200Dure"));
    QTest::keyClick(f.RefMirald, Qt::Key_F9);
    const QString ecritures = sortieCommande("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(ecritures.contains(QStringLiteral("北京 Saint\u2011Étienne « oui » jointure"))) << ecritures.toStdString();
    EXPECT_FALSE(ecritures.contains(QLatin1Char('?'))) << ecritures.toStdString();
    EXPECT_TRUE(ui().messages.empty());
    QFile::remove(dossierSortieTests() + "/catalogue_appui_ecritures.pdf");
    QFile::copy(pdf, dossierSortieTests() + "/catalogue_appui_ecritures.pdf");

    // A file that cannot be written: the writer's closing message only, nothing opened.
    ui().documentsOuverts.clear();
    ggFichierEtude = base().dossier() + "/absent/etude";
    QTest::keyClick(f.RefMirald, Qt::Key_F9);
    EXPECT_TRUE(ui().documentsOuverts.empty());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].startsWith("Erreur à la fermeture du fichier .pdf"));
    EXPECT_EQ(ui().pointeurs.back(), ihm::Pointeur::Fleche);
}

// A long description goes on as many lines as it needs, within the page; the
// message about characters no face has names each field as its label says it,
// without the colon. With no study open the sheet goes where the user says,
// nowhere when the user cancels.
TEST_F(Support, ImpressionF9LongueEtSansEtude)
{
    ggFichierEtude.clear();
    editeurs::FichierEditerSupport_Click();
    EditerSupport& f = EditerSupport::Instance();
    choisit(f.HauteurR, "8");
    const QString description = QStringLiteral("Poteau bois de huit mètres, classe C, traité autoclave, pour lignes "
                                               "aériennes de télécommunication en zone rurale ventée \U0010FFFD");
    f.Description->setText(description);
    f.RefMirald->setText(QStringLiteral("NX8A\U0010FFFC"));
    const QString pdf = base().dossier() + "/fiche.pdf";
    ui().fichiers.push_back(pdf);
    QTest::keyClick(f.Description, Qt::Key_F9);
    ASSERT_EQ(ui().documentsOuverts, std::vector<QString>{pdf});
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(".support.pdf")));
    QFile::remove(dossierSortieTests() + "/catalogue_appui_long.pdf");
    QFile::copy(pdf, dossierSortieTests() + "/catalogue_appui_long.pdf");
    const QString bbox = sortieCommande("pdftotext", {"-bbox", pdf, "-"});
    const QRegularExpression mot(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QString lu;
    for (auto it = mot.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        EXPECT_LE(m.captured(1).toDouble(), 610 - Pdf::Marge() + 1) << m.captured(2).toStdString();
        lu += QString(m.captured(2)).replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    }
    QString attendu = description;
    attendu.replace(QStringLiteral("\U0010FFFD"), QStringLiteral("<U+10FFFD>"));
    EXPECT_TRUE(lu.contains(attendu.remove(QLatin1Char(' ')))) << lu.toStdString();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].contains(QStringLiteral("», Nom MIRALD : \U0010FFFC (U+10FFFC)")))
        << ui().messages[0].toStdString();
    EXPECT_TRUE(ui().messages[0].contains(QStringLiteral("», Description : \U0010FFFD (U+10FFFD)")))
        << ui().messages[0].toStdString();

    // Cancelled: nothing written, nothing said.
    ui().messages.clear();
    ui().documentsOuverts.clear();
    QFile::remove(pdf);
    QTest::keyClick(f.Description, Qt::Key_F9);
    EXPECT_TRUE(ui().documentsOuverts.empty());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(".support.pdf")));
}

// A description of any length: every field keeps its label and its value on
// the sheet, at least 5 mm inside each edge, a text wrapped between words and
// going on over pages.
TEST_F(Support, ImpressionF9ChampsDansLaPage)
{
    ggFichierEtude = base().dossier() + "/etude";
    editeurs::FichierEditerSupport_Click();
    EditerSupport& f = EditerSupport::Instance();
    choisit(f.HauteurR, "8");
    const QString phrase = QStringLiteral("Poteau bois de huit mètres, classe C, traité autoclave, pour lignes "
                                          "aériennes de télécommunication en zone rurale ventée. ");
    const QString pdf = ggFichierEtude + ".support.pdf";
    const QRegularExpression mot(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    const double bord = 5 / 25.4 * 72;
    for (int fois : {2, 60}) {
        SCOPED_TRACE(fois);
        ui().messages.clear();
        f.Description->setText(phrase.repeated(fois).trimmed());
        QTest::keyClick(f.RefMirald, Qt::Key_F9);
        EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().toStdString();
        QFile::remove(dossierSortieTests() + QStringLiteral("/catalogue_appui_%1.pdf").arg(fois));
        QFile::copy(pdf, dossierSortieTests() + QStringLiteral("/catalogue_appui_%1.pdf").arg(fois));
        const QString bbox = sortieCommande("pdftotext", {"-bbox", pdf, "-"});
        QStringList mots;
        for (auto it = mot.globalMatch(bbox); it.hasNext();) {
            const auto m = it.next();
            const QString t = m.captured(5);
            EXPECT_GE(m.captured(1).toDouble(), bord) << t.toStdString();
            EXPECT_GE(m.captured(2).toDouble(), bord) << t.toStdString();
            EXPECT_LE(m.captured(3).toDouble(), 610 - bord) << t.toStdString();
            EXPECT_LE(m.captured(4).toDouble(), 790 - bord) << t.toStdString();
            mots << t;
        }
        // Never cut inside a word; the description once, whole, then every field.
        EXPECT_EQ(mots.count(QStringLiteral("télécommunication")), fois);
        const QString texte = sortieCommande("pdftotext", {"-layout", pdf, "-"});
        EXPECT_EQ(texte.count(QStringLiteral("Description :")), 1);
        EXPECT_EQ(mots.join(' ').count(QStringLiteral("Poteau bois de huit")), fois);
        for (const char* ligne : {"Nom MIRALD : NX8A", "Nature : Bois", "Effort nominal : 2,5 kN",
                                  "Effort nominal en DP* : 1,25 kN", "Coefficient transversal Tau : 0",
                                  "Coefficient Tau en DP : 0,5", "Hauteur : 8 m"})
            EXPECT_TRUE(texte.contains(QString::fromUtf8(ligne))) << ligne;
        EXPECT_EQ(bbox.count(QStringLiteral("<page ")), fois == 2 ? 1 : 2);
    }
}
