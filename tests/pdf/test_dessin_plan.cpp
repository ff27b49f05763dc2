// The pole plan on a drawing surface and in PDF.
#include "CatalogueEssai.h"
#include "controls/Canevas.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "OutilsPdf.h"
#include "pdf/Pdf.h"
#include "pdf/PlacementTextes.h"
#include "model/Texte.h"
#include "UiScriptee.h"
#include "pdf/VuesPlan.h"
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <gtest/gtest.h>

namespace {

const QColor kOrange(255, 128, 0);
const QColor kBrique(192, 64, 0);
const QColor kBleu(0, 0, 255);
const QColor kVert(0, 192, 0);
const QColor kRouge(255, 0, 0);

bool couleurPres(Canevas& c, double x, double y, const QColor& attendue)
{
    const QPointF p = c.VersPixels(x, y);
    const QImage& im = c.Image();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int px = int(std::floor(p.x())) + dx, py = int(std::floor(p.y())) + dy;
            if (im.rect().contains(px, py) && im.pixelColor(px, py) == attendue)
                return true;
        }
    return false;
}

// Pixels of a colour anywhere in the picture.
int compte(Canevas& c, const QColor& couleur)
{
    int n = 0;
    const QImage& im = c.Image();
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            n += im.pixelColor(x, y) == couleur;
    return n;
}

// A pole with directions on the four levels:
//   1 level 0, copper, 40 m at 0 gr        -> orange
//   2 level 0, network cable, 30 m at 150  -> brick
//   3 level 1, fibre, 35 m at 100          -> blue
//   4 level 1, added fibre, 25 m at 250    -> red, width 2
//   5 level 2, copper, 45 m at 200         -> green
//   6 level 3, network cable, 20 m at 300  -> the colour before it: green
class PlanAppui : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReinitialiseEtatPartage();
        const auto& z = ggZOR();
        z->Support->Nom = QStringLiteral("P12");
        z->Support->Classe = QStringLiteral("NXX");
        pose(0, 0, CatalogueEssai::Cuivre, 40, 0, "Nord");
        pose(0, 1, CatalogueEssai::Reseau, 30, 150, "  Ouest  ");
        pose(1, 0, CatalogueEssai::Fibre, 35, 100, "Haut");
        pose(1, 1, CatalogueEssai::Fibre, 25, 250, "Ajout").EstDirectionAjoutee = true;
        pose(2, 0, CatalogueEssai::Cuivre, 45, 200, "Gauche");
        pose(3, 0, CatalogueEssai::Reseau, 20, 300, "Bas");
        z->DirTV(2, 0)->Cable = QStringLiteral("PAS DANS LE CATALOGUE"); // beyond nbDirTV: never read
        dessin.resize(600, 600);
        Graphique::CalculeFenetre(dessin);
    }
    void TearDown() override
    {
        VuesPlan::crochets().LegendeTV = nullptr;
        ReinitialiseEtatPartage();
    }
    clsDirTV& pose(int niveau, int d, const QString& cable, double portee, double angle, const char* adjacent)
    {
        auto& D = ggZOR()->DirTV(d, niveau);
        D->Cable = cable;
        D->Portee = portee;
        D->Angle = angle;
        D->SupportAdjacent = QString::fromUtf8(adjacent);
        ggZOR()->nbDirTV(niveau, std::max(ggZOR()->nbDirTV(niveau), d + 1));
        return *D;
    }

    AvecUiScriptee ui;
    BaseDeTest base{CatalogueEssai::Sql()};
    Canevas dessin;
    Canevas legende;
};

} // namespace

TEST_F(PlanAppui, CouleursDesNiveauxEtLegende)
{
    Graphique::DessinePlan(dessin, false, 10, true, legende);
    EXPECT_TRUE(ui->messages.empty()) << ui->messages.front().toStdString();

    EXPECT_TRUE(couleurPres(dessin, 12, 1, kOrange));          // level 0, shifted up 1 m
    EXPECT_TRUE(couleurPres(dessin, -5.3, 6.3, kBrique));      // network cable on level 0
    EXPECT_TRUE(couleurPres(dessin, 0, 8, kBleu));             // level 1
    EXPECT_TRUE(couleurPres(dessin, -5.24, -5.3, kRouge));     // added direction
    EXPECT_TRUE(couleurPres(dessin, -8, -1, kVert));           // level 2, shifted down 1 m
    EXPECT_TRUE(couleurPres(dessin, 0, -16, kVert));           // level 3 takes the colour before it
    const int numeros[6][3] = {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}, {0, 2, 5}, {0, 3, 6}};
    for (const auto& [d, niveau, n] : numeros)
        EXPECT_EQ(ggZOR()->DirTV(d, niveau)->NumDir, n);

    // Texts on the plan: adjacent pole and span, in the direction's colour.
    std::vector<std::pair<QString, int>> textes;
    for (const auto& t : dessin.TextesImprimes())
        textes.emplace_back(t.texte, t.couleur);
    const auto contient = [&](const QString& t, int c) {
        return std::find(textes.begin(), textes.end(), std::make_pair(t, c)) != textes.end();
    };
    EXPECT_TRUE(contient("Nord", 0x80FF));
    EXPECT_TRUE(contient(" 40 m", 0x80FF));
    EXPECT_TRUE(contient("Ouest", 0x40C0));
    EXPECT_TRUE(contient(" 25 m", 0xFF));
    EXPECT_TRUE(contient("Bas", 0xC000));
    EXPECT_TRUE(contient(" 0 ", 0));   // graduation, black
    EXPECT_TRUE(contient(" 350 ", 0));

    // Legend box: level headings (none for level 3) and one line per direction.
    std::vector<std::tuple<QString, double, double, int>> attendu = {
        {"Haute", 10, 1, 0},
        {" 1 ", 0, 2, 0x80FF}, {CatalogueEssai::Cuivre + "/ 0 gr.", 15, 2, 0x80FF},
        {" 2 ", 0, 3, 0x40C0}, {CatalogueEssai::Reseau + "/ 150 gr.", 15, 3, 0x40C0},
        {"Standard", 10, 4, 0},
        {" 3 ", 0, 5, 0xFF0000}, {CatalogueEssai::Fibre + "/ 100 gr.", 15, 5, 0xFF0000},
        {" 4 ", 0, 6, 0xFF}, {CatalogueEssai::Fibre + "/ 250 gr.", 15, 6, 0xFF},
        {"Basse", 10, 7, 0},
        {" 5 ", 0, 8, 0xC000}, {CatalogueEssai::Cuivre + "/ 200 gr.", 15, 8, 0xC000},
        {" 6 ", 0, 9, 0xC000}, {CatalogueEssai::Reseau + "/ 300 gr.", 15, 9, 0xC000},
    };
    std::vector<std::tuple<QString, double, double, int>> lu;
    for (const auto& t : legende.TextesImprimes())
        lu.emplace_back(t.texte, t.x, t.y, t.couleur);
    EXPECT_EQ(lu, attendu);
    EXPECT_EQ(legende.size(), QSize(160, 226));
    // Each legend line is painted in its colour, in its own row of the box.
    for (const auto& [texte, x, y, couleur] : attendu) {
        bool trouve = false;
        const QImage& im = legende.Image();
        const int haut = int(legende.VersPixels(0, y).y()), bas = int(legende.VersPixels(0, y + 1).y());
        for (int py = haut; py < bas && !trouve; ++py)
            for (int px = 0; px < im.width() && !trouve; ++px)
                trouve = im.pixelColor(px, py) == Canevas::Couleur(couleur);
        EXPECT_TRUE(trouve) << texte.toStdString();
    }

    // A picture of the plan and its legend for a person to look at.
    QImage planche(dessin.width() + legende.width(), dessin.height(), QImage::Format_RGB32);
    planche.fill(Qt::white);
    QPainter p(&planche);
    p.drawImage(0, 0, dessin.Image());
    p.drawImage(dessin.width(), 0, legende.Image());
    p.end();
    EXPECT_TRUE(planche.save(QDir(dossierSortieTests()).filePath("plan-appui.png")));
}

TEST_F(PlanAppui, NomsEntiersAuBordDuPlan)
{
    // The pole at the east end of the plan has a long name: it is shown
    // whole, moved in from the edge, on the surface and on the page.
    const QString nom = QStringLiteral("VOISIN DU BORD EST");
    ggZOR()->DirTV(0, 0)->SupportAdjacent = nom;
    Graphique::DessinePlan(dessin, false, 10, false, legende);
    const double gauche = std::min(dessin.ScaleLeft(), dessin.ScaleLeft() + dessin.ScaleWidth());
    const double droite = std::max(dessin.ScaleLeft(), dessin.ScaleLeft() + dessin.ScaleWidth());
    const double bas = std::min(dessin.ScaleTop(), dessin.ScaleTop() + dessin.ScaleHeight());
    const double haut = std::max(dessin.ScaleTop(), dessin.ScaleTop() + dessin.ScaleHeight());
    int vus = 0;
    for (const auto& t : dessin.TextesImprimes()) {
        if (t.texte.trimmed().isEmpty() || t.texte.startsWith(QLatin1Char(' ')))
            continue;   // graduations and spans: placed as they are
        ++vus;
        EXPECT_GE(t.x, gauche) << t.texte.toStdString();
        EXPECT_LE(t.x + std::fabs(dessin.TextWidth(t.texte)), droite + 1e-9) << t.texte.toStdString();
        EXPECT_LE(t.y, haut + 1e-9) << t.texte.toStdString();
        EXPECT_GE(t.y - std::fabs(dessin.TextHeight(t.texte)), bas - 1e-9) << t.texte.toStdString();
    }
    EXPECT_GE(vus, 6);
    EXPECT_TRUE(dessin.Image().save(QDir(dossierSortieTests()).filePath("plan-appui-bord.png")));

    ggFichierEtude = QDir(dossierSortieTests()).filePath("appui au bord.zor");
    Graphique::DessinePlanPdf();
    const QString f = ggFichierEtude + ".graphique.pdf";
    EXPECT_EQ(problemesPdf(f, 1), QString());
    executeOutil("pdftoppm", {"-r", "60", "-png", "-singlefile", f,
                              QDir(dossierSortieTests()).filePath("plan-appui-bord-pdf")});
    const ResultatOutil r = executeOutil("pdftotext", {"-bbox", f, "-"});
    const QString boites = QString::fromUtf8(r.sortie);
    const auto page = QRegularExpression("<page width=\"([0-9.]+)\"").match(boites);
    ASSERT_TRUE(page.hasMatch());
    const double largeur = page.captured(1).toDouble();
    for (const char* mot : {"VOISIN", "BORD", "EST"}) {
        const auto m = QRegularExpression(QStringLiteral("xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">%1</word>")
                                              .arg(QString::fromLatin1(mot)))
                           .match(boites);
        ASSERT_TRUE(m.hasMatch()) << mot;
        EXPECT_LE(m.captured(1).toDouble(), largeur) << mot;
    }
}

TEST_F(PlanAppui, NomSansPlaceLibreRaccourci)
{
    // A neighbour's name that finds no free place whole on the surface is
    // shortened, its end marked, where a place is free: never printed over
    // the ring's values or the pole's symbol.
    QString nom = QStringLiteral("VOISIN");
    while (nom.size() < 160)
        nom += QStringLiteral(" TRES");
    nom += QStringLiteral(" LOIN");
    ggZOR()->DirTV(0, 0)->SupportAdjacent = nom;
    Graphique::DessinePlan(dessin, false, 10, false, legende);
    EXPECT_TRUE(dessin.Image().save(QDir(dossierSortieTests()).filePath("plan-appui-nom-raccourci.png")));
    struct Boite {
        double x0, x1, y0, y1;
    };
    const auto boite = [&](const Canevas::TexteImprime& t) {
        return Boite{t.x, t.x + std::fabs(dessin.TextWidth(t.texte)), t.y - std::fabs(dessin.TextHeight(t.texte)), t.y};
    };
    const auto chevauche = [](const Boite& a, const Boite& b) {
        return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
    };
    const Canevas::TexteImprime* voisin = nullptr;
    std::vector<Boite> grades;
    for (const auto& t : dessin.TextesImprimes()) {
        bool nombre = false;
        t.texte.trimmed().toInt(&nombre);
        if (nombre && t.texte.startsWith(QLatin1Char(' ')))
            grades.push_back(boite(t));
        if (t.texte.startsWith(QLatin1String("VOISIN")))
            voisin = &t;
    }
    ASSERT_NE(voisin, nullptr);
    EXPECT_EQ(grades.size(), 8u);
    const QString court = voisin->texte;
    ASSERT_TRUE(court.endsWith(QChar(0x2026))) << court.toStdString();
    EXPECT_TRUE(nom.startsWith(court.chopped(1))) << court.toStdString();
    const Boite b = boite(*voisin);
    for (const Boite& g : grades)
        EXPECT_FALSE(chevauche(b, g)) << court.toStdString();
    EXPECT_FALSE(chevauche(b, {-3.2, 3.2, -3.2, 3.2})) << court.toStdString();
    EXPECT_GE(b.x0, std::min(dessin.ScaleLeft(), dessin.ScaleLeft() + dessin.ScaleWidth()) - 1e-9);
    EXPECT_LE(b.x1, std::max(dessin.ScaleLeft(), dessin.ScaleLeft() + dessin.ScaleWidth()) + 1e-9);
}

TEST_F(PlanAppui, UnSeulNiveauEtLegendesParNiveau)
{
    std::array<Canevas, 4> boites;
    for (auto& b : boites)
        b.resize(160, 100);
    VuesPlan::crochets().LegendeTV = [&](int k) { return &boites[size_t(k)]; };

    Graphique::DessinePlan(dessin, true, 2, false, legende);
    EXPECT_EQ(compte(dessin, kOrange), 0);
    EXPECT_EQ(compte(dessin, kBleu), 0);
    EXPECT_TRUE(couleurPres(dessin, -8, -1, kVert));
    EXPECT_EQ(ggZOR()->DirTV(0, 2)->NumDir, 5);
    EXPECT_EQ(ggZOR()->DirTV(0, 3)->NumDir, 6);

    // Every box titled in bold; only the drawn level gets direction lines.
    for (int k = 0; k < 4; ++k) {
        const auto& t = boites[size_t(k)].TextesImprimes();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t[0].texte, ggNomsNappes[size_t(k)]);
        EXPECT_TRUE(t[0].gras);
        EXPECT_DOUBLE_EQ(t[0].y, 0.5);
        EXPECT_EQ(t.size(), k == 2 ? 3u : 1u);
    }
    EXPECT_EQ(boites[2].TextesImprimes()[1].texte, " 5 ");
    EXPECT_DOUBLE_EQ(boites[2].TextesImprimes()[1].y, 2);
    // Without the direction list, the legend box holds the three headings.
    ASSERT_EQ(legende.TextesImprimes().size(), 3u);
    EXPECT_EQ(legende.TextesImprimes()[2].texte, "Basse");

    // Level 3 alone: black until an added direction turns it red.
    Graphique::DessinePlan(dessin, true, 3, false, legende);
    EXPECT_TRUE(couleurPres(dessin, 0, -16, QColor(0, 0, 0)));

    // An electricity-network pole: "Câble ERDF" on the level-0 box and heading.
    ggZOR()->Support->Description = QStringLiteral("Béton ERDF");
    Graphique::DessinePlan(dessin, true, 10, false, legende);
    EXPECT_EQ(boites[0].TextesImprimes()[0].texte, "Câble ERDF");
    EXPECT_EQ(legende.TextesImprimes()[0].texte, "Câble ERDF");
    Graphique::DessinePlan(dessin, false, 10, true, legende);
    EXPECT_EQ(legende.TextesImprimes()[0].texte, "Haute");
}

TEST_F(PlanAppui, CableInconnu)
{
    ggZOR()->DirTV(0, 2)->Cable = QStringLiteral("INCONNU 99");
    ggZOR()->DirTV(0, 3)->Cable = QStringLiteral("   ");
    Graphique::DessinePlan(dessin, false, 10, false, legende);
    Graphique::DessinePlan(dessin, false, 2, false, legende);
    Graphique::DessinePlan(dessin, false, 0, false, legende); // level 2 not drawn: no look-up
    ASSERT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(ui->messages[0], "Erreur : cable INCONNU 99 non trouvé en BD");
    EXPECT_TRUE(couleurPres(dessin, 12, 1, kOrange));
}

TEST_F(PlanAppui, PlanEnPdf)
{
    ggFichierEtude = QDir(dossierSortieTests()).filePath("étude appui P12.zor");
    ggZOR()->Commune = QStringLiteral("Bézu");
    Graphique::DessinePlanPdf();
    const QString f = ggFichierEtude + ".graphique.pdf";
    ASSERT_TRUE(QFileInfo::exists(f));
    EXPECT_EQ(problemesPdf(f, 1), QString());
    EXPECT_EQ(ui->documentsOuverts, std::vector<QString>{f});
    EXPECT_EQ(ui->pointeurs, (std::vector<ihm::Pointeur>{ihm::Pointeur::Sablier, ihm::Pointeur::Fleche}));
    EXPECT_TRUE(ui->messages.empty());
    const QString texte = texteExtrait(f);
    for (const char* t : {"Haute", "Standard", "Basse", "Armement ERDF", "ZOR-NX", "Ville, lieu-dit : Bézu",
                          "Nord", "Ouest", " 40 m", " 25 m", "350"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(t))) << t << "\n" << texte.toStdString();
    for (const QString& legende : {CatalogueEssai::Cuivre + " (0 gr)", CatalogueEssai::Reseau + " (150 gr)",
                                   CatalogueEssai::Fibre + " (250 gr)", CatalogueEssai::Reseau + " (300 gr)"})
        EXPECT_TRUE(texte.contains(legende)) << legende.toStdString();
    EXPECT_FALSE(texte.contains("Directions BT"));

    // Palette colours of the levels, the legend at size 8, the symbol at scale 3.
    const QStringList l = lignesFlux(fluxObjet(f, 6));
    for (const char* c : {"1 0 1 SC", "0 0 1 SC", "0 1 0 SC"})
        EXPECT_TRUE(l.contains(c)) << c;
    EXPECT_EQ(l.filter("/F1  8 Tf").size(), 6);
    EXPECT_EQ(l.filter("/F1  20.16 Tf").size(), 1); // the NXX circle: 0.56 x 3 x 12 points
    EXPECT_EQ(ggZOR()->DirTV(0, 3)->NumDir, 6);

    // The window stays fitted to the page.
    EXPECT_DOUBLE_EQ(Graphique::RapportHauteurLargeur, Pdf::Height() / Pdf::Width());
}

TEST_F(PlanAppui, LegendeCoupeeGardeLAngle)
{
    // A cable name too long for its legend line loses its end, marked, and
    // the angle stays: on the surface's legends and on the page.
    const QString long_ = QStringLiteral("CABLE AU NOM BIEN TROP LONG POUR TENIR DANS SA COLONNE DE LEGENDE");
    ggZOR()->DirTV(0, 0)->Cable = long_;
    std::array<Canevas, 4> boites;
    for (auto& b : boites)
        b.resize(160, 100);
    VuesPlan::crochets().LegendeTV = [&](int k) { return &boites[size_t(k)]; };
    Graphique::DessinePlan(dessin, true, 10, true, legende);
    const auto coupee = [&](const QString& t, const QString& fin) {
        return t.endsWith(fin) && t.contains(QChar(0x2026)) && long_.startsWith(t.left(t.indexOf(QChar(0x2026))));
    };
    bool vuBoite = false, vuListe = false;
    for (const auto& t : boites[0].TextesImprimes())
        vuBoite |= coupee(t.texte, QStringLiteral("/ 0 gr."));
    for (const auto& t : legende.TextesImprimes())
        vuListe |= coupee(t.texte, QStringLiteral("/ 0 gr."));
    EXPECT_TRUE(vuBoite);
    EXPECT_TRUE(vuListe);

    ggFichierEtude = QDir(dossierSortieTests()).filePath("appui cable long.zor");
    Graphique::DessinePlanPdf();
    const QString f = ggFichierEtude + ".graphique.pdf";
    EXPECT_EQ(problemesPdf(f, 1), QString());
    imagesPdf(f, "plan-appui-cable-long");
    const QString texte = texteExtrait(f);
    EXPECT_TRUE(texte.contains(QRegularExpression(QStringLiteral("CABLE AU NOM[A-Z ]*\\x{2026} \\(0 gr\\)"))))
        << texte.toStdString();
    EXPECT_TRUE(texte.contains(CatalogueEssai::Reseau + " (150 gr)"));
}

TEST_F(PlanAppui, PlanEnPdfPoteauElectrique)
{
    ggFichierEtude = QDir(dossierSortieTests()).filePath("appui ERDF.zor");
    ggZOR()->Support->Description = QStringLiteral("Béton ERDF");
    Graphique::DessinePlanPdf();
    const QString f = ggFichierEtude + ".graphique.pdf";
    EXPECT_EQ(problemesPdf(f, 1), QString());
    const QString texte = texteExtrait(f);
    EXPECT_TRUE(texte.contains("Directions BT"));
    EXPECT_FALSE(texte.contains("Haute"));
    EXPECT_FALSE(texte.contains("350"));
    EXPECT_TRUE(texte.contains("Standard"));
}

TEST_F(PlanAppui, FichierBesideEtude)
{
    const QString dossier = dossierSortieTests();
    struct Cas {
        QString etude;
        QString attendu;
    };
    const Cas cas[] = {
        {dossier + "/sous/../plan.zor", QDir(dossier).filePath("plan.zor.graphique.pdf")},
        {dossier + "/a b/c.d.zor", QDir(dossier + "/a b").filePath("c.d.zor.graphique.pdf")},
        {QString(), QDir::current().absoluteFilePath(".graphique.pdf")},
    };
    for (const Cas& c : cas) {
        ggFichierEtude = c.etude;
        EXPECT_EQ(Graphique::FichierPlanPdf(), c.attendu);
        if (!c.etude.isEmpty()) {
            EXPECT_EQ(QFileInfo(Graphique::FichierPlanPdf()).absolutePath(), QFileInfo(c.etude).absolutePath());
        }
    }

    // A file that cannot be written: the writer's message, nothing opened.
    ggFichierEtude = dossier + "/dossier absent/plan.zor";
    Graphique::DessinePlanPdf();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].startsWith("Erreur à la fermeture du fichier .pdf"));
    EXPECT_TRUE(ui->documentsOuverts.empty());
    EXPECT_EQ(ui->pointeurs.back(), ihm::Pointeur::Fleche);
}

TEST_F(PlanAppui, NomLongPlaceAilleursAvantDEtreCoupe)
{
    // Two long names where the lines east and west end, across the row of
    // the pole and of the ring's values: each finds a place whole on its own
    // side (in the band over or under its line) before any is cut; the
    // numbers at their ends stay.
    for (int n = 0; n < 4; ++n)
        ggZOR()->nbDirTV(n, 0);
    const QString est = QStringLiteral("POTEAU-RUE-DE-LA-RÉPUBLIQUE-FRANÇAISE-0042");
    const QString ouest = QStringLiteral("POTEAU-AVENUE-DU-GÉNÉRAL-LECLERC-PROLONGÉE-0017");
    pose(0, 0, CatalogueEssai::Cuivre, 45, 0, est.toUtf8().constData());
    pose(0, 1, CatalogueEssai::Cuivre, 45, 200, ouest.toUtf8().constData());
    pose(1, 0, CatalogueEssai::Cuivre, 45, 100, "NORD");
    Graphique::CalculeFenetre(dessin);
    ggFichierEtude = QDir(dossierSortieTests()).filePath("appui noms longs.zor");
    Graphique::DessinePlanPdf();
    const QString f = ggFichierEtude + ".graphique.pdf";
    EXPECT_EQ(problemesPdf(f, 1), QString());
    imagesPdf(f, QStringLiteral("plan-appui-noms-longs"));
    const QString texte = texteExtrait(f);
    EXPECT_FALSE(texte.contains(QChar(0x2026))) << texte.toStdString();
    const std::vector<MotPdf> mots = motsPdf(f);
    // The pole's symbol: the largest circle (a letter O).
    double xPoteau = -1, hauteur = 0;
    for (const MotPdf& m : mots)
        if (m.texte == QLatin1String("O") && m.y1 - m.y0 > hauteur) {
            hauteur = m.y1 - m.y0;
            xPoteau = (m.x0 + m.x1) / 2;
        }
    ASSERT_GT(xPoteau, 0);
    for (const QString& nom : {est, ouest}) {
        const auto it = std::find_if(mots.begin(), mots.end(), [&](const MotPdf& m) { return m.texte == nom; });
        ASSERT_NE(it, mots.end()) << nom.toStdString() << "\n" << texte.toStdString();
        // On its own side of the pole, whole on the page, over no other word.
        if (nom == est) {
            EXPECT_GT(it->x0, xPoteau);
        } else {
            EXPECT_LT(it->x1, xPoteau);
        }
        EXPECT_GE(it->x0, 0);
        EXPECT_LE(it->x1, 610);
        // (The small circles at the lines' ends aside.)
        for (const MotPdf& m : mots)
            if (m.texte != nom && !(m.texte == QLatin1String("O") && m.y1 - m.y0 < 5)) {
                EXPECT_FALSE(chevauchent(*it, m)) << nom.toStdString() << " / " << m.texte.toStdString();
            }
    }
}

TEST_F(PlanAppui, LegendeDuNiveauPourChaqueDirection)
{
    // The plan view's box of a level lists every direction of the level,
    // each line inside the box: 9 on a level (the box held 6), then the 41
    // a level may have.
    std::array<Canevas, 4> boites;
    for (auto& b : boites) {
        b.resize(210, 120);
        b.setFontName(QStringLiteral("Arial"));
        b.setFontSize(8);
    }
    VuesPlan::crochets().LegendeTV = [&](int k) { return &boites[size_t(k)]; };
    for (const int nb : {9, 41}) {
        SCOPED_TRACE(nb);
        for (int d = 0; d < nb; ++d)
            pose(1, d, CatalogueEssai::Fibre, 30, d * 9.5, "V");
        Graphique::CalculeFenetre(dessin);
        Graphique::DessinePlan(dessin, true, 10, false, legende);
        Canevas& b = boites[1];
        EXPECT_TRUE(b.Image().save(QDir(dossierSortieTests()).filePath(QStringLiteral("legende-niveau-%1.png").arg(nb))));
        const double bas = b.ScaleTop() + b.ScaleHeight(), droite = b.ScaleLeft() + b.ScaleWidth();
        std::vector<int> numeros;
        for (const auto& t : b.TextesImprimes()) {
            EXPECT_LE(t.y + b.TextHeight(t.texte), bas + 1e-9) << t.texte.toStdString();
            EXPECT_LE(t.x + b.TextWidth(t.texte), droite + 1e-9) << t.texte.toStdString();
            bool nombre = false;
            const int n = t.texte.trimmed().toInt(&nombre);
            if (nombre)
                numeros.push_back(n);
        }
        std::vector<int> attendus(static_cast<size_t>(nb));
        std::iota(attendus.begin(), attendus.end(), 3);   // after the two of level 0
        EXPECT_EQ(numeros, attendus);
        // Legible: no smaller than 5 points.
        EXPECT_GE(b.FontSize(), 5);
    }
}

// Neighbours' names that print alike on the plan, a no-break space for a
// space or two long names shortened to one start, are named when the plan is
// written; and the names shortened, each with the whole name.
TEST_F(PlanAppui, NomsQuiSImprimentPareilNommes)
{
    ggFichierEtude = QDir(dossierSortieTests()).filePath("étude appui pareils.zor");
    QString nom = QStringLiteral("VOISIN");
    while (nom.size() < 160)
        nom += QStringLiteral(" TRES");
    ggZOR()->DirTV(0, 0)->SupportAdjacent = nom + QStringLiteral(" A");
    ggZOR()->DirTV(0, 1)->SupportAdjacent = nom + QStringLiteral(" B");
    ggZOR()->DirTV(0, 2)->SupportAdjacent = QStringLiteral("P\u00A012");
    ggZOR()->DirTV(0, 3)->SupportAdjacent = QStringLiteral("P 12");
    Graphique::DessinePlanPdf();
    const QString f = ggFichierEtude + ".graphique.pdf";
    EXPECT_EQ(problemesPdf(f, 1), QString());
    const QString texte = texteExtrait(f);
    // One message for the print.
    ASSERT_EQ(ui->messages.size(), 1u) << texte.toStdString();
    const QString& m = ui->messages[0];
    EXPECT_TRUE(m.contains(QStringLiteral("s'y impriment de la même façon"))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("« P<U+00A0>12 »")) && m.contains(QStringLiteral("« P 12 »"))) << m.toStdString();
    EXPECT_EQ(texte.count(QChar(0x2026)), 2) << texte.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral(" A »")) && m.contains(QStringLiteral(" B »"))) << m.toStdString();
    const QString& courts = ui->messages[0];
    EXPECT_TRUE(courts.contains(QStringLiteral("raccourcis"))) << courts.toStdString();
    EXPECT_EQ(courts.count(QStringLiteral("\u2026 » pour « %1").arg(nom)), 2) << courts.toStdString();
}

TEST_F(PlanAppui, NomsDansLaZoneImprimableEnCouleurEtRappeles)
{
    // Twelve long names on close angles on each of two levels: every word at
    // least 5 mm inside the sheet's edges, the names and spans in their
    // level's colour as on the screen, a name set away from its line's end
    // joined to it by a grey line.
    for (int n = 0; n < 4; ++n)
        ggZOR()->nbDirTV(n, 0);
    for (int d = 0; d < 12; ++d) {
        pose(0, d, CatalogueEssai::Cuivre, 45, 2 * d,
             QStringLiteral("VOISIN-%1-RUE-DES-LILAS").arg(d, 2, 10, QLatin1Char('0')).toUtf8().constData());
        pose(1, d, CatalogueEssai::Fibre, 40, 200 + 3 * d,
             QStringLiteral("OUEST-%1-CHEMIN-DES-PRES").arg(d, 2, 10, QLatin1Char('0')).toUtf8().constData());
    }
    pose(2, 0, CatalogueEssai::Cuivre, 30, 300, "SUD");
    Graphique::CalculeFenetre(dessin);
    ggFichierEtude = QDir(dossierSortieTests()).filePath("appui noms serres.zor");
    Graphique::DessinePlanPdf();
    const QString f = ggFichierEtude + ".graphique.pdf";
    EXPECT_EQ(problemesPdf(f, 1), QString());
    imagesPdf(f, QStringLiteral("plan-appui-noms-serres"));
    const double bord = 5 / 25.4 * 72;
    int noms = 0;
    for (const MotPdf& m : motsPdf(f)) {
        EXPECT_GE(m.x0, bord) << m.texte.toStdString();
        EXPECT_GE(m.y0, bord) << m.texte.toStdString();
        EXPECT_LE(m.x1, 610 - bord) << m.texte.toStdString();
        EXPECT_LE(m.y1, 790 - bord) << m.texte.toStdString();
        noms += m.texte.startsWith(QStringLiteral("VOISIN-")) || m.texte.startsWith(QStringLiteral("OUEST-"));
    }
    EXPECT_EQ(noms, 24);
    const QStringList l = lignesFlux(fluxObjet(f, 6));
    for (const char* c : {"1 0.502 0 rg", "0 0 1 rg", "0 0.753 0 rg", "0.502 0.502 0.502 SC"})
        EXPECT_TRUE(l.contains(c)) << c;

    // The grey strokes (the leaders) cross no name: each one ends on its own
    // name's edge, and goes round the others in the stacks.
    struct Trait {
        double x1, y1, x2, y2;
    };
    std::vector<Trait> rappels;
    bool gris = false;
    for (int k = 0; k + 1 < l.size(); ++k) {
        if (l[k].endsWith(QStringLiteral(" SC")))
            gris = l[k] == QStringLiteral("0.502 0.502 0.502 SC");
        const QStringList a = l[k].split(' '), b = l[k + 1].split(' ');
        if (gris && a.size() == 3 && a[2] == QStringLiteral("m") && b.size() == 3 && b[2] == QStringLiteral("l"))
            rappels.push_back({a[0].toDouble(), a[1].toDouble(), b[0].toDouble(), b[1].toDouble()});
    }
    EXPECT_GE(rappels.size(), 6u);
    // After a leader the lines of its level go on in their colour, not black.
    QString precedente;
    for (const QString& c : l.filter(QRegularExpression(QStringLiteral(" SC$")))) {
        if (precedente == QStringLiteral("0.502 0.502 0.502 SC"))
            EXPECT_NE(c.toStdString(), "0 0 0 SC");
        precedente = c;
    }
    for (const MotPdf& m : motsPdf(f)) {
        if (!m.texte.startsWith(QStringLiteral("VOISIN-")) && !m.texte.startsWith(QStringLiteral("OUEST-")))
            continue;
        // The word's box in the page's points, y upwards, a point inside each
        // edge for the strokes' rounding.
        const Graphique::BoiteTexte boite{m.x0 + 1, 790 - m.y0 - 1, m.x1 - m.x0 - 2, m.y1 - m.y0 - 2};
        // The stroke that ends at the word is its own leader (pdftotext's
        // box reaches a little further down than the text's line).
        const auto auBord = [&](double x, double y) {
            return x > m.x0 - 3 && x < m.x1 + 3 && y > 790 - m.y1 - 3 && y < 790 - m.y0 + 3;
        };
        for (const Trait& t : rappels)
            if (!auBord(t.x1, t.y1) && !auBord(t.x2, t.y2))
                EXPECT_FALSE(Graphique::SegmentTraverse(boite, t.x1, t.y1, t.x2, t.y2))
                << m.texte.toStdString() << " crossed by " << t.x1 << ' ' << t.y1 << " - " << t.x2 << ' ' << t.y2;
    }
}
