// The awkward study (tools/etude_c6 etude-difficile: names of 32 characters,
// an artery running north to south, a pole of 26 directions, addresses of
// 200 characters, comments of many lines, an order reference of 40
// characters) read by the study reader on the shipped catalogue, then every
// printed form made of it as a user makes them: the artery plan, the pole
// plan, the pole sheets, the annexes C7 and C4 and the C6 export sheet,
// those workbooks printed by LibreOffice. Everything is left, with pictures
// of its pages, in test-output/etude-difficile.
#include "BaseDeTest.h"
#include "FenetreArtere.h"
#include "Impression.h"
#include "OutilsPdf.h"
#include "Programme.h"
#include "UiScriptee.h"
#include "calc/Recherche.h"
#include "controls/Canevas.h"
#include "controls/FenetreUnique.h"
#include "exports/ChoixPlusieursSupport.h"
#include "model/Collections.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "plan/DessinArterePdf.h"
#include "plan/Plan.h"
#include "plan/VisuZORPlus.h"
#include "refdb/lectbd.h"
#include "results/ZORSupportEnveloppe.h"
#include "shell/MenuPrincipal.h"
#include "workbook/LecteurEtude.h"
#include "classeur/OuvreExcel.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString sansBlancs(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s+"))); }

} // namespace

TEST(EtudeDifficile, FormulairesImprimes)
{
    ReinitialiseEtatPartage();
    AvecUiScriptee ui;
    BaseDeTest base{BaseDeTest::AvecCatalogue{}};
    lectbd::LectureConfig();
    lectbd::ChargeFleches();
    ggRepInitial = QStringLiteral(ZOR_APPDIR);   // the templates
    const QString dossier = QDir(dossierSortieTests()).filePath(QStringLiteral("etude-difficile"));
    QDir(dossier).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dossier));
    const QString classeur = QDir(dossier).filePath(QStringLiteral("Etude difficile.xlsx"));
    const essai::Execution gen = essai::lance(
        QStringLiteral("python3"),
        {QStringLiteral(ZOR_SOURCE_DIR "/tools/etude_c6/etude_c6.py"), QStringLiteral("etude-difficile"), classeur});
    ASSERT_EQ(gen.statut, 0) << gen.erreur.toStdString();
    ggZORCol() = std::make_shared<clsZORCol>();
    ggZORCol()->CreationCollection(classeur);
    ggFichierEtude = classeur;
    ASSERT_EQ(ggZORCol()->Count(), 8) << (ui->messages.empty() ? "" : ui->messages.front().toStdString());
    QStringList noms;
    for (const ZORPtr& z : *ggZORCol())
        noms << z->Support->Nom;
    const ZORPtr branche = ggZORCol()->Item(3);
    ASSERT_EQ(branche->nbDirTV(0) + branche->nbDirTV(1) + branche->nbDirTV(2) + branche->nbDirTV(3), 26);
    QStringList voisins;
    for (int n = 0; n < clsZOR::NbNappes; ++n)
        for (int d = 0; d < branche->nbDirTV(n); ++d)
            if (!noms.contains(branche->DirTV(d, n)->SupportAdjacent))
                voisins << branche->DirTV(d, n)->SupportAdjacent;
    ASSERT_EQ(voisins.size(), 24);
    ui->messages.clear();

    // The artery plan, printed from its window.
    ouvrePlansDansLaFenetrePrincipale();
    VisuZORPlus::Afficher();
    QCoreApplication::processEvents();
    VisuZORPlus& v = VisuZORPlus::Instance();
    v.BtnImprimer_Click();
    const QString artere = plan::FichierPlanArtere();
    EXPECT_EQ(problemesPdf(artere, 1), QString());
    imagesPdf(artere, QStringLiteral("etude-difficile/plan-artere"));
    const std::vector<MotPdf> motsArtere = motsPdf(artere);
    // Each name whole once beside its own pole, or shortened there and
    // named in the message on the names shortened.
    QString raccourcis;
    for (const QString& m : ui->messages)
        if (m.contains(QStringLiteral("raccourcis")))
            raccourcis = m;
    for (const QString& nom : noms + voisins) {
        const auto n =
            std::count_if(motsArtere.begin(), motsArtere.end(), [&](const MotPdf& m) { return m.texte == nom; });
        EXPECT_LE(n, 1) << nom.toStdString();
        if (n == 0) {
            EXPECT_TRUE(raccourcis.contains(QStringLiteral("« %1 »").arg(nom))) << nom.toStdString();
        }
    }
    VisuZORPlus::Decharge();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The plan of the pole of 26 directions.
    ggZOR() = branche;
    Canevas surface;
    surface.resize(600, 600);
    Graphique::CalculeFenetre(surface);
    Graphique::DessinePlanPdf();
    const QString planAppui = Graphique::FichierPlanPdf();
    EXPECT_EQ(problemesPdf(planAppui, 1), QString());
    imagesPdf(planAppui, QStringLiteral("etude-difficile/plan-appui"));
    const QString textePlan = texteExtrait(planAppui);
    for (const QString& nom : voisins)
        EXPECT_TRUE(textePlan.contains(nom)) << nom.toStdString();
    EXPECT_NE(plan::FichierPlanArtere().toLower(), planAppui.toLower());

    // A replacement and a reinforcement chosen, then the exports.
    const ZORPtr remplace = ggZORCol()->Item(1);
    Utile::ConfirmeSupportRemplacement(*remplace, QStringLiteral("M48"));
    remplace->OptionRemplacement = 0;
    Utile::ConfirmeSupportRemplacement(*branche, QStringLiteral("M48"));
    branche->OptionRemplacement = 1;
    RetientAppuisChoisis({remplace->Support->Nom, branche->Support->Nom});
    ASSERT_TRUE(ggZORCol()->ExportFicheAppui()) << QStringList(ui->messages.begin(), ui->messages.end()).join(" | ").toStdString();
    ASSERT_TRUE(ggZORCol()->GenereFichesMIRALDC4());
    const QString c7 = QDir(dossier).filePath(QStringLiteral("Annexe C7.xlsx"));
    ASSERT_TRUE(ggZORCol()->ExportAnnexeC7(c7));
    const QString c6 = QDir(dossier).filePath(QStringLiteral("Export C6.xlsx"));
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(classeur, c6));
    {
        // The export sheet alone printed: the study's own sheets set aside.
        classeur::Application xl;
        lectbd::OuvreExcel(xl);
        const auto wb = xl.Workbooks().Add(c6);
        for (int i = 1; i < wb.Sheets().Count(); ++i) {
            wb.Sheets(i).Cells(1, 1).Value(QStringLiteral("x"));
            wb.Sheets(i).PageSetup().PrintArea(QStringLiteral("$A$1"));
        }
        QFile::remove(c6);
        wb.SaveAs(c6);
        wb.Close();
    }
    const QString ficheBranche = QDir(dossier).filePath(QStringLiteral("FicheAppui_") + branche->Support->Nom + ".xlsx");
    const QString ficheRemplace = QDir(dossier).filePath(QStringLiteral("FicheAppui_") + remplace->Support->Nom + ".xlsx");
    const QString c4 = QDir(dossier).filePath(QStringLiteral("MIRALD_") + branche->Support->Nom + ".xlsx");
    const QStringList pdfs = essai::imprimeClasseurs({ficheBranche, ficheRemplace, c7, c4, c6}, dossier);
    ASSERT_EQ(pdfs.size(), 5);
    for (const QString& pdf : pdfs)
        EXPECT_EQ(essai::lance(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).statut, 0) << pdf.toStdString();

    // The pole sheet of 26 directions: its data on two pages (its comment of
    // 14 lines runs on to the second, line by line), the photos' page after
    // them; every neighbour's name at 6 points or more; the comment and the
    // address whole.
    EXPECT_EQ(essai::pagesPdf(pdfs[0]), 3);
    EXPECT_TRUE(essai::textePdf(pdfs[0], 3).contains(QStringLiteral("Photos")));
    const auto motsFiche = essai::motsImprimes(pdfs[0]);
    for (const QString& nom : voisins)
        EXPECT_GE(essai::tailleImprimee(motsFiche, nom), 6.0) << nom.toStdString();
    const QString fiche = essai::textePdfSansBlancs(pdfs[0]);
    for (int k = 1; k <= 14; ++k)
        EXPECT_TRUE(fiche.contains(QStringLiteral("Observation%1:").arg(k))) << k;
    EXPECT_TRUE(fiche.contains(sansBlancs(branche->Support->Adresse)));
    // The annexes: the order reference whole at 6 points or more.
    for (int i : {2, 3})
        EXPECT_GE(essai::tailleImprimee(essai::motsImprimes(pdfs[i]), branche->RefCommande), 6.0) << i;
    // The export sheet: the long comment whole; each page, left or right,
    // begins under the titles with a pole's first row, or, inside the pole
    // of 26 directions that takes more than a page, with its name.
    EXPECT_TRUE(essai::textePdfSansBlancs(pdfs[4]).contains(QStringLiteral("Constat40:terremeuble")));
    int suites = 0;
    for (int p = 4; p <= essai::pagesPdf(pdfs[4]); ++p) {
        const QString page = QString::fromUtf8(
            essai::lance(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(p),
                                                       QStringLiteral("-l"), QString::number(p), pdfs[4], QStringLiteral("-")})
                .sortie);
        QStringList lignes = page.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("\\S")));
        lignes.replaceInStrings(QRegularExpression(QStringLiteral("^\\s+")), QString());
        const qsizetype titres = lignes.indexOf(QRegularExpression(QStringLiteral("^Appui\\b.*")));
        ASSERT_GE(titres, 0) << p;
        ASSERT_LT(titres + 1, lignes.size()) << p;
        const QString premiere = lignes[titres + 1];
        EXPECT_TRUE(premiere.startsWith(QStringLiteral("POTEAU-")) || premiere.startsWith(QStringLiteral("(suite de")))
            << "page " << p << " : " << premiere.toStdString();
        suites += premiere.startsWith(QStringLiteral("(suite de")) ? 1 : 0;
    }
    EXPECT_GE(suites, 2);

    // Read back, the export sheet gives the study as it was: the rows that
    // name a pole on its further pages are no pole of their own.
    QStringList commentaires;
    for (const ZORPtr& z : *ggZORCol())
        commentaires << z->Support->Commentaire;
    ggZORCol() = std::make_shared<clsZORCol>();
    lecteur::choixFeuille() = [](QStringList feuilles) {
        feuilles.removeAll(QStringLiteral("Bases"));
        feuilles.removeAll(QStringLiteral("Photos"));
        return QString::number(feuilles.indexOf(QStringLiteral("Export 1")) + 1);
    };
    ggZORCol()->CreationCollection(c6);
    lecteur::choixFeuille() = lecteur::ChoixParFenetre;
    ASSERT_EQ(ggZORCol()->Count(), 8);
    const ZORPtr relue = ggZORCol()->Item(3);
    EXPECT_EQ(relue->nbDirTV(0) + relue->nbDirTV(1) + relue->nbDirTV(2) + relue->nbDirTV(3), 26);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ggZORCol()->Item(i)->Support->Nom, noms[i]);
        EXPECT_EQ(ggZORCol()->Item(i)->Support->Commentaire, commentaires[i]) << i;
    }

    // The results window the sheets' export loaded goes with the test.
    dechargeZORSupportEnveloppe();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fenetres::crochets().accueilleEnfant = nullptr;
    ReinitialiseEtatPartage();
}
