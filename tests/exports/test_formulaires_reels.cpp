// The forms filled with the content engineers really meet (EtudeReelle):
// the pole sheets of a pole with 12 directions and five added cables and of
// a pole with 30 directions and eight added cables, the annex C7 of 92
// ordered poles, the annex C4 record, printed by LibreOffice and read back:
// every value whole, nothing written over another field, the page counts
// each form needs, headings on every page, pictures sharp and undistorted.
#include "AideExports.h"
#include "BaseDeTest.h"
#include "EtudeReelle.h"
#include "Impression.h"
#include "Programme.h"
#include "exports/ChoixPlusieursSupport.h"
#include "exports/FicheAppui.h"
#include "controls/Canevas.h"
#include "pdf/Graphique.h"
#include "classeur/OuvreExcel.h"
#include "model/Globals.h"
#include "results/ZORSupportEnveloppe.h"
#include "UiScriptee.h"
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <numeric>
#include <optional>

namespace {

class FormulairesReels : public aide::TestExports {
protected:
    AvecUiScriptee ui;
    std::optional<BaseDeTest> base;   // the shipped catalogue: the added cables' descriptions
    QTemporaryDir dossier;
    classeur::Application xl;
    aide::EtudeReelle e;

    void SetUp() override
    {
        aide::TestExports::SetUp();
        base.emplace(BaseDeTest::AvecCatalogue{});
        ggFichierListeAppuis = dossier.filePath("etude.xlsx");
        lectbd::OuvreExcel(xl);
        e = aide::etudeReelle();
    }

    // The pole's sheet, filled as the export fills it, saved in test-output.
    ficheAppui::NonImprime fiche(const ZORPtr& z, const QString& nom, const ficheAppui::Images& images = {})
    {
        const auto wb = xl.Workbooks().Add(aide::dossierModeles() + "/Fiche appui.xlsx");
        const ficheAppui::NonImprime oublis = ficheAppui::Remplit(wb.Sheets(1), *z, images);
        QFile::remove(aide::sortie(nom));
        wb.SaveAs(aide::sortie(nom));
        wb.Close();
        return oublis;
    }
};

QSize taillePng(const QByteArray& png)
{
    QBuffer b(const_cast<QByteArray*>(&png));
    b.open(QIODevice::ReadOnly);
    return QImageReader(&b).size();
}

TEST_F(FormulairesReels, CablesAjoutesSurLesSeulesLignesDeCables)
{
    // Five added cables: rows 15 to 17, then 20 and 21; rows 18 and 19 keep
    // the options.
    EXPECT_TRUE(fiche(e.douze, "reel-cables.xlsx").vide());
    const aide::Lu lu = aide::lire(aide::sortie("reel-cables.xlsx"));
    const char* lignes[] = {"15", "16", "17", "20", "21"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(lu.valeur(0, QStringLiteral("D") + lignes[k]), e.cablesDouze[k]) << lignes[k];
        EXPECT_TRUE(lu.valeur(0, QStringLiteral("J") + lignes[k]).startsWith("Câble optique")) << lignes[k];
    }
    for (const char* c : {"D18", "J18", "U18", "X18", "D19", "J19", "U19", "X19", "D22", "D23"})
        EXPECT_EQ(lu.valeur(0, c), "") << c;
    const std::pair<const char*, const char*> options[] = {{"F18", "Oui"}, {"N18", "PB 12 FO"}, {"W18", "Non"},
                                                           {"H19", "2"},   {"P19", "Oui"},      {"W19", "50"}};
    for (const auto& [c, v] : options)
        EXPECT_EQ(lu.valeur(0, c), v) << c;

    // Thirty directions and eight added cables: the directions 27 to 30 and
    // the eighth cable are told, each by name; the first seven cables fill
    // the seven rows, the last of them added by a direction not printed.
    const ficheAppui::NonImprime oublis = fiche(e.trente, "reel-trente.xlsx");
    EXPECT_EQ(oublis.directions, QStringList({"n° 27 : FO 72 ADSS vers ALLÉE-DES-PLATANES-0005",
                                              "n° 28 : FO 144 ADSS vers ALLÉE-DES-PLATANES-0006",
                                              "n° 29 : FO 288 ADSS vers ALLÉE-DES-PLATANES-0007",
                                              "n° 30 : COAX 11 AUTOPORTE vers ALLÉE-DES-PLATANES-0008"}));
    EXPECT_EQ(oublis.cables, QStringList({"COAX 11 AUTOPORTE"}));
    EXPECT_EQ(oublis.texte("P"), "P : directions non imprimées n° 27 : FO 72 ADSS vers ALLÉE-DES-PLATANES-0005, "
                                 "n° 28 : FO 144 ADSS vers ALLÉE-DES-PLATANES-0006, "
                                 "n° 29 : FO 288 ADSS vers ALLÉE-DES-PLATANES-0007, "
                                 "n° 30 : COAX 11 AUTOPORTE vers ALLÉE-DES-PLATANES-0008 ; "
                                 "câbles ajoutés non listés : COAX 11 AUTOPORTE");
    const aide::Lu trente = aide::lire(aide::sortie("reel-trente.xlsx"));
    EXPECT_EQ(trente.valeur(0, "D23"), "FO 288 ADSS");
    EXPECT_EQ(trente.valeur(0, "M51"), "ALLÉE-DES-PLATANES-0004");
    EXPECT_EQ(trente.valeur(0, "M52"), "M4-10");   // not the 27th direction's adjacent pole
    EXPECT_EQ(trente.valeur(0, "M53"), "Renforcement");
}

TEST_F(FormulairesReels, SchemaEtLegendeNetsSansDeformation)
{
    ggZOR() = e.douze;
    zorSupportEnveloppe();
    ASSERT_TRUE(zorSupportEnveloppeChargee());
    const ficheAppui::Images images = ficheAppui::ImagesDuPole(*e.douze);
    ASSERT_FALSE(images.dessin.isEmpty());
    ASSERT_FALSE(images.legende.isEmpty());
    const QSize dessin = taillePng(images.dessin), legende = taillePng(images.legende);
    // The pictures stored are the drawings, pixel for pixel (written with a
    // palette of their colours for speed), for this pole and for the next,
    // whose legend may be the one already made.
    for (const ZORPtr& z : {e.douze, e.trente}) {
        ggZOR() = z;
        zorSupportEnveloppe();
        const ficheAppui::Images im = ficheAppui::ImagesDuPole(*z);
        Canevas d, l;
        ficheAppui::DessinPourImpression(d, l, zorSupportEnveloppe().Dessin->size());
        EXPECT_EQ(QImage::fromData(im.dessin).convertToFormat(QImage::Format_RGB32),
                  d.Image().convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(QImage::fromData(im.legende).convertToFormat(QImage::Format_RGB32),
                  l.Image().convertToFormat(QImage::Format_RGB32));
    }
    ggZOR() = e.douze;
    zorSupportEnveloppe();
    fiche(e.douze, "reel-images.xlsx", images);
    const aide::Lu lu = aide::lire(aide::sortie("reel-images.xlsx"));
    ASSERT_EQ(lu.tailles[0].size(), 2u);
    // Each picture in its box (270 x 270 and 120 x 200 points), its shape
    // kept, at 150 dots an inch or more.
    const struct {
        QSize pixels;
        double largeur, hauteur;
    } cas[] = {{dessin, 270, 270}, {legende, 120, 200}};
    for (size_t i = 0; i < 2; ++i) {
        const auto [l, h] = lu.tailles[0][i];
        const QSize px = cas[i].pixels;
        EXPECT_LE(l, cas[i].largeur + 0.01);
        EXPECT_LE(h, cas[i].hauteur + 0.01);
        EXPECT_TRUE(std::abs(l - cas[i].largeur) < 0.01 || std::abs(h - cas[i].hauteur) < 0.01) << l << " x " << h;
        EXPECT_NEAR(l / h, double(px.width()) / px.height(), 0.01) << i;
        EXPECT_GE(px.width() / (l / 72), 150) << px.width() << " px in " << l << " pt";
        EXPECT_GE(px.height() / (h / 72), 150) << px.height() << " px in " << h << " pt";
    }
}

TEST_F(FormulairesReels, SchemaImprimeGradesEntiers)
{
    // The diagram drawn for the sheet: every grade label whole on it (the
    // "300" under the ring was cut at the bottom), the screen's window kept.
    for (const ZORPtr& z : {e.douze, e.trente}) {
        ggZOR() = z;
        Graphique::DefinitFenetre(-1, 2, -3, 4);
        Canevas dessin, legende;
        ficheAppui::DessinPourImpression(dessin, legende, QSize(281, 263));
        EXPECT_EQ(Graphique::XMin, -1);
        EXPECT_EQ(Graphique::YMax, 4);
        EXPECT_EQ(dessin.Image().size(), QSize(843, 789));
        const double gauche = dessin.ScaleLeft(), droite = gauche + dessin.ScaleWidth();
        const double haut = dessin.ScaleTop(), bas = haut + dessin.ScaleHeight();
        int grades = 0;
        for (const auto& t : dessin.TextesImprimes()) {
            bool nombre = false;
            t.texte.trimmed().toInt(&nombre);
            if (!nombre || !t.texte.startsWith(QLatin1Char(' ')))
                continue;
            ++grades;
            EXPECT_GE(t.x, gauche) << t.texte.toStdString();
            EXPECT_LE(t.x + dessin.TextWidth(t.texte), droite) << t.texte.toStdString();
            EXPECT_GE(t.y - dessin.TextHeight(t.texte), bas) << t.texte.toStdString() << " cut at the bottom";
            EXPECT_LE(t.y, haut) << t.texte.toStdString();
        }
        EXPECT_EQ(grades, 8);
    }
}

TEST_F(FormulairesReels, ImprimesEntiersParLibreOffice)
{
    using aide::EtudeReelle;
    ggZOR() = e.douze;
    zorSupportEnveloppe();
    fiche(e.douze, "reel-fiche-12.xlsx", ficheAppui::ImagesDuPole(*e.douze));
    fiche(e.trente, "reel-fiche-30.xlsx");
    const QString c7 = aide::sortie("reel-c7.xlsx");
    QFile::remove(c7);
    ASSERT_TRUE(ggZORCol()->ExportAnnexeC7(c7));
    RetientAppuisChoisis({e.douze->Support->Nom});
    ASSERT_TRUE(ggZORCol()->GenereFichesMIRALDC4());
    const QString c4 = aide::sortie("reel-c4.xlsx");
    QFile::remove(c4);
    ASSERT_TRUE(QFile::copy(dossier.filePath("MIRALD_" + e.douze->Support->Nom + ".xlsx"), c4));

    // Print areas and headings as the workbooks carry them.
    const aide::Lu fiche12 = aide::lire(aide::sortie("reel-fiche-12.xlsx")), lu7 = aide::lire(c7), lu4 = aide::lire(c4);
    EXPECT_TRUE(fiche12.pages[0].value("zone").toString().endsWith("$A$1:$X$123"));
    for (int f : {0, 1})
        EXPECT_TRUE(lu7.pages[size_t(f)].value("titres").toString().endsWith("$16:$17")) << f;
    EXPECT_TRUE(lu4.pages[0].value("zone").toString().endsWith("$A$1:$U$45"));
    // The order date: a date shown dd/mm/yyyy whatever the machine's language.
    EXPECT_EQ(lu7.cellule(0, "H3").value("f").toString(), "dd/mm/yyyy");
    EXPECT_EQ(lu7.valeur(0, "H3"), "2024-03-15T00:00:00");
    // Rows past the template's look like its rows: font, alignment, frame.
    const QJsonObject premiere = lu7.cellule(0, "F18");
    for (const char* c : {"F60", "F109"}) {
        const QJsonObject o = lu7.cellule(0, c);
        for (const char* k : {"s", "h", "l", "tb", "bb"})
            EXPECT_EQ(o.value(k), premiere.value(k)) << c << " " << k;
    }
    EXPECT_EQ(lu7.cellule(1, "A108").value("s"), lu7.cellule(1, "A18").value("s"));
    EXPECT_EQ(lu7.cellule(1, "C108").value("h"), lu7.cellule(1, "C18").value("h"));

    // Printed on a machine in English: nothing depends on its language.
    QProcessEnvironment anglais = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"LC_ALL", "LANG", "LANGUAGE", "LC_TIME"})
        anglais.insert(v, "en_US.UTF-8");
    const QStringList pdfs =
        essai::imprimeClasseurs({aide::sortie("reel-fiche-12.xlsx"), aide::sortie("reel-fiche-30.xlsx"), c7, c4},
                                 aide::sortie(""), anglais);
    ASSERT_EQ(pdfs.size(), 4);
    for (const QString& pdf : pdfs) {
        const essai::Execution q = essai::lance(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        EXPECT_EQ(q.statut, 0) << pdf.toStdString() << "\n" << q.sortie.toStdString();
    }
    auto sansBlancs = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s+"))); };

    // Pole sheets: every value whole on the data pages, the photos on the
    // last page. Twelve directions keep to one page of data; thirty, whose
    // adjacent poles' names take two lines each to stay legible, to two.
    for (int i : {0, 1}) {
        const int pages = essai::pagesPdf(pdfs[i]);
        EXPECT_EQ(pages, i == 0 ? 2 : 3) << pdfs[i].toStdString();
        const ZORPtr& z = i == 0 ? e.douze : e.trente;
        QString page1;
        for (int p = 1; p < pages; ++p)
            page1 += essai::textePdfSansBlancs(pdfs[i], p);
        QStringList valeurs{z->Support->Nom, EtudeReelle::Operateur, EtudeReelle::SousTraitant, EtudeReelle::Commune,
                            EtudeReelle::Centre, EtudeReelle::Adresse, z->Support->RefMirald};
        for (const QString& c : i == 0 ? e.cablesDouze : e.cablesTrente.mid(0, 7))
            valeurs << c;
        int n = 0;
        for (int k = 0; k < clsZOR::NbNappes; ++k)
            for (int d = 0; d < z->nbDirTV(k) && n < 26; ++d, ++n)
                valeurs << z->DirTV(d, k)->SupportAdjacent;
        for (const QString& v : valeurs)
            EXPECT_TRUE(page1.contains(sansBlancs(v))) << i << " " << v.toStdString() << "\n" << page1.toStdString();
        EXPECT_TRUE(essai::textePdf(pdfs[i], pages).contains("Photos"));
    }
    EXPECT_FALSE(essai::textePdfSansBlancs(pdfs[1]).contains("ALLÉE-DES-PLATANES-0005"));
    const QString optique = essai::textePdf(pdfs[0], 1);
    EXPECT_TRUE(optique.contains("Câble optique aérien autoporté diélectrique 144 fibres")) << optique.toStdString();

    // Annex C7: the 92 order rows on two portrait pages, the 91 restitution
    // rows on two landscape pages, the column headings on each page.
    EXPECT_EQ(essai::pagesPdf(pdfs[2]), 4);
    const QString c7Texte = sansBlancs(essai::textePdf(pdfs[2]));
    for (int p = 1; p <= essai::pagesPdf(pdfs[2]); ++p) {
        const QString t = essai::textePdfSansBlancs(pdfs[2], p);
        EXPECT_TRUE(t.contains(p <= 2 ? "Réf.appuicommandé" : "Appui/Réf.")) << p << "\n" << t.toStdString();
    }
    const QString c7Entier = essai::textePdfSansBlancs(pdfs[2]);
    for (const QString& v : {EtudeReelle::RefCommande, EtudeReelle::DateCommande, EtudeReelle::Commune,
                             EtudeReelle::Operateur, EtudeReelle::SousTraitant, e.douze->Support->Nom,
                             e.trente->Support->Nom,
                             QStringLiteral("PLACE-DE-L-ANCIEN-HÔTEL-DE-VILLE-0045/B37")})
        EXPECT_TRUE(c7Entier.contains(sansBlancs(v))) << v.toStdString();
    EXPECT_FALSE(c7Texte.contains("Mar2024"));
    // Every network pole on each sheet, each told from the others.
    const QString commande = essai::textePdf(pdfs[2], 1) + essai::textePdf(pdfs[2], 2);
    const QString restitution = essai::textePdf(pdfs[2], 3) + essai::textePdf(pdfs[2], 4);
    for (int i = 1; i <= 45; ++i) {
        const QString nom = QStringLiteral("EDF-%1").arg(i, 4, 10, QLatin1Char('0'));
        EXPECT_TRUE(commande.contains(nom + " EDF BT")) << nom.toStdString();
        EXPECT_TRUE(restitution.contains(nom + "/EDF BT")) << nom.toStdString();
    }

    // Annex C4: one page, its boxes whole.
    EXPECT_EQ(essai::pagesPdf(pdfs[3]), 1);
    const QString c4Texte = essai::textePdfSansBlancs(pdfs[3]);
    for (const QString& v : {EtudeReelle::SousTraitant, EtudeReelle::RefCommande, e.douze->Support->Nom,
                             EtudeReelle::Adresse, EtudeReelle::Commune, EtudeReelle::Centre})
        EXPECT_TRUE(c4Texte.contains(sansBlancs(v))) << v.toStdString() << "\n" << c4Texte.toStdString();
}

TEST_F(FormulairesReels, LegendeDuSchemaPourChaqueDirection)
{
    // The sheet's legend lists every direction of the 30-direction pole, each
    // line inside the picture: none stops short at the box's sixteenth line.
    ggZOR() = e.trente;
    Canevas dessin, legende;
    ficheAppui::DessinPourImpression(dessin, legende, QSize(281, 263));
    EXPECT_TRUE(legende.Image().save(aide::sortie("legende-trente-directions.png")));
    const double bas = legende.ScaleTop() + legende.ScaleHeight();
    std::vector<int> numeros;
    for (const auto& t : legende.TextesImprimes()) {
        EXPECT_LE(t.y + legende.TextHeight(t.texte), bas + 1e-9) << t.texte.toStdString();
        bool nombre = false;
        const int n = t.texte.trimmed().toInt(&nombre);
        if (nombre)
            numeros.push_back(n);
    }
    std::vector<int> attendus(30);
    std::iota(attendus.begin(), attendus.end(), 1);
    EXPECT_EQ(numeros, attendus);
}


}
