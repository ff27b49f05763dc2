// The pole sheet's layout on poles whose results are set in the test: the
// remaining efforts and their fills, the operation, the direction rows, the
// borders, and what a sheet rewritten over an earlier one keeps.
#include "AideExports.h"
#include "exports/FicheAppui.h"
#include "model/Globals.h"
#include "classeur/OuvreExcel.h"
#include "UiScriptee.h"
#include <QFile>
#include <QLocale>

using aide::choisit;
using aide::pole;

namespace {

// Template opened from aide::dossierModeles() for each sheet under test.
const QString kModele = QStringLiteral("Fiche appui.xlsx");

TEST(FicheAppuiRegles, EffortRestantFlecheEtPoleCalcule)
{
    // The expected values match (capacity × 1000 − load) / 10 rounded: 3500 − 2820 = 680 gives 68,
    // and 2500 − 2820 gives −32.
    EXPECT_EQ(ficheAppui::EffortRestant(3.5, 2820), 68);
    EXPECT_EQ(ficheAppui::EffortRestant(2.5, 2820), -32);
    EXPECT_EQ(ficheAppui::EffortRestant(2.0, 1995), 0);   // 0.4999… under the half
    const QString sep = QLocale::system().decimalPoint();
    // The sag and the temperature use the system decimal separator with no trailing zeros, and "à
    // " appears only when the sag was surveyed.
    EXPECT_EQ(ficheAppui::TexteFleche(0.35, 20, true), "0" + sep + "35 m, à 20°C");
    EXPECT_EQ(ficheAppui::TexteFleche(0.5, 15, false), "0" + sep + "5 m, 15°C");
    EXPECT_EQ(ficheAppui::TexteFleche(12345.125, -5.5, false), "12345" + sep + "125 m, -5" + sep + "5°C");
    // Blanks around POT are ignored. POT or ORT followed by digits does not count, nor does ORT
    // alone or the network reference, while an ordinary reference such as NX8-0 does.
    const std::pair<const char*, bool> refs[] = {{"NX8-0", true}, {"POT", true},   {" POT ", true},
                                                 {"POT1", false}, {"pot1", false}, {"ORT", false},
                                                 {"ort2", false}, {"EDF BT", false}};
    for (const auto& [ref, attendu] : refs) {
        clsSupport s;
        s.RefMirald = ref;
        // Streaming ref names the failing case.
        EXPECT_EQ(ficheAppui::CompteCommeCalcule(s), attendu) << ref;
    }
}

class FicheAppui : public aide::TestExports {
protected:
    AvecUiScriptee ui;
    classeur::Application xl;

    void SetUp() override
    {
        aide::TestExports::SetUp();
        // The application must be opened before modele() adds workbooks to it.
        lectbd::OuvreExcel(xl);
    }

    classeur::Workbook modele() { return xl.Workbooks().Add(aide::dossierModeles() + "/" + kModele); }

    // One capacity feeds EffortAComparer, its no-fibre twin and EffortN alike. The load and the
    // no-fibre load are kept apart, so the two rests can differ.
    static void efforts(clsSupport& s, double capacite, double charge, double sansFibre)
    {
        s.EffortAComparer = s.EffortAComparerSansFibre = capacite;
        s.EffortMaxi = charge;
        s.EffortMaxiSansFibre = sansFibre;
        s.EffortN = capacite;
    }

    // Appends one direction to a level: its index is the level's current count, and
    // SupportAdjacent "V<index>" is numbered within that level.
    static void direction(clsZOR& z, int niveau, const QString& cable, double portee, double angle, double fleche,
                          bool releve = false, bool ajoutee = false)
    {
        const int d = z.nbDirTV(niveau);
        const DirTVPtr& dir = z.DirTV(d, niveau);
        dir->Cable = cable;
        dir->Portee = portee;
        dir->Angle = angle;
        dir->Fleche = fleche;
        dir->teta0 = releve ? 20 : 15;
        dir->ReleveFleche = releve;
        dir->EstDirectionAjoutee = ajoutee;
        dir->SupportAdjacent = QStringLiteral("V%1").arg(d);
        // The count is raised only after filling, so that DirTV(d) is the new slot.
        z.nbDirTV(niveau, d + 1);
    }

    // Saves under the output folder and reads the file back, so the checks see what a user would
    // open.
    aide::Lu enregistre(const classeur::Workbook& wb, const QString& nom)
    {
        const QString chemin = aide::sortie(nom);
        wb.SaveAs(chemin);
        return aide::lire(chemin);
    }
};

TEST_F(FicheAppui, PoleRemplaceSurTroisNiveaux)
{
    // A name beginning with "=" comes back as the same text, both as the sheet's name and in A26.
    auto z = pole("=P1", "NX8-0", "NX", "NX", 8);
    z->Operateur = "Opérateur";
    z->Insee = "01234";
    // Trailing blanks in the hypothesis name are kept, as H24 shows.
    z->Hypotheses(0)->Nom = "A1  ";
    z->Hypotheses(1)->Nom = "B1";
    z->Hypotheses(2)->Nom = "DP1";
    z->Support->o_Visuel = 1;
    z->Support->Commentaire = "abc";
    z->Support->CommentaireHauteur = "def";
    // Worked rests: with fibre 3500 − 2820 gives 68 in U26, without fibre 3500 − 2000 gives 150 in
    // S26, and the chosen pole's 2500 − 2820 gives −32 in W26.
    efforts(*z->Support, 3.5, 2820, 2000);
    // Index 1 makes the chosen pole a reinforcement, which M53 reads as "Renforcement".
    auto r = choisit(*z, 1, "M2-8", "FM", "NX", 8);
    efforts(*r, 2.5, 2820, 2820);
    // One direction per level, so rows 26, 27 and 28 follow the level order and row 29 stays
    // empty.
    direction(*z, 0, "0012", 30.5, 100, 0.35, true);
    direction(*z, 1, "CU 7/10", 40, 250.5, 0.5);
    direction(*z, 2, "FO 12", 12.5, -50, 0.8);
    const auto wb = modele();
    EXPECT_TRUE(ficheAppui::Remplit(wb.Sheets(1), *z, {}).vide());
    const aide::Lu lu = enregistre(wb, "fiche-trois-niveaux.xlsx");
    EXPECT_EQ(lu.feuilles[0], "=P1");
    EXPECT_EQ(lu.zooms[0], 93);
    ASSERT_EQ(lu.marges[0].size(), 6u);
    EXPECT_NEAR(lu.marges[0][0], 0.25, 1e-9);
    EXPECT_NEAR(lu.marges[0][3], 0.75, 1e-9);
    EXPECT_NEAR(lu.marges[0][4], 22.0 / 72, 1e-9);
    EXPECT_EQ(lu.cellule(0, "T1").value("t").toString(), "d");
    EXPECT_TRUE(lu.cellule(0, "D3").value("p").toBool());
    EXPECT_EQ(lu.valeur(0, "A26"), "=P1");
    EXPECT_EQ(lu.valeur(0, "H24"), "A1  ");
    EXPECT_EQ(lu.valeur(0, "L24"), "    ");   // the fourth slot's blank name
    EXPECT_EQ(lu.valeur(0, "J9"), "Oui");
    EXPECT_EQ(lu.valeur(0, "J10"), "Non");
    EXPECT_EQ(lu.valeur(0, "V4"), "01234");
    // The comment and the height comment are joined with no separator.
    EXPECT_EQ(lu.valeur(0, "A55"), "abcdef");
    EXPECT_EQ(lu.valeur(0, "R106"), "4.5");
    EXPECT_EQ(lu.valeur(0, "S26"), "150");
    EXPECT_EQ(lu.valeur(0, "U26"), "68");
    EXPECT_EQ(lu.valeur(0, "W26"), "-32");
    EXPECT_EQ(lu.valeur(0, "M52"), "M2-8");
    EXPECT_EQ(lu.valeur(0, "M53"), "Renforcement");
    // The non-negative rests are filled green and the negative one red.
    EXPECT_EQ(lu.cellule(0, "S26").value("fond").toString(), "FF92D050");
    EXPECT_EQ(lu.cellule(0, "U26").value("fond").toString(), "FF92D050");
    EXPECT_EQ(lu.cellule(0, "W26").value("fond").toString(), "FFFF0000");
    // Directions in level order, the cable a text, the sag texts.
    EXPECT_EQ(lu.valeur(0, "E26"), "0012");
    // The text format "@" keeps the leading zeros of cable "0012".
    EXPECT_EQ(lu.cellule(0, "E26").value("f").toString(), "@");
    EXPECT_EQ(lu.valeur(0, "G26"), "30.5");
    EXPECT_EQ(lu.valeur(0, "I27"), "250.5");
    const QString sep = QLocale::system().decimalPoint();
    EXPECT_EQ(lu.valeur(0, "K26"), "0" + sep + "35 m, à 20°C");
    EXPECT_EQ(lu.valeur(0, "K27"), "0" + sep + "5 m, 15°C");
    // The third level's first direction is named V0, because direction() numbers adjacent poles
    // within each level.
    EXPECT_EQ(lu.valeur(0, "M28"), "V0");
    EXPECT_EQ(lu.valeur(0, "E29"), "");
    // Borders of A26:P28: a line left of every cell, top and bottom edges, none inside.
    for (const char* c : {"A26", "B27", "P28", "H27"})
        EXPECT_EQ(lu.cellule(0, c).value("l").toString(), "thin") << c;
    EXPECT_EQ(lu.cellule(0, "C26").value("tb").toString(), "thin");
    EXPECT_EQ(lu.cellule(0, "C28").value("bb").toString(), "thin");
    EXPECT_FALSE(lu.cellule(0, "C27").contains("bb"));
    EXPECT_FALSE(lu.cellule(0, "C27").contains("tb"));
    // Row 29, past the last direction, gets no left line.
    EXPECT_FALSE(lu.cellule(0, "A29").contains("l"));
    // The CSV check runs only when the conversion produced some text.
    const auto csv = aide::enCsv({aide::sortie("fiche-trois-niveaux.xlsx")}, {1});
    if (!csv.empty() && !csv[0].isEmpty()) {
        EXPECT_TRUE(csv[0][0].contains("CU 7/10")) << csv[0][0].toStdString();
    }
}

TEST_F(FicheAppui, VerdictsDesRestes)
{
    struct V {
        const char* quoi;
        const char* ref;
        const char* nature;
        const char* classe;
        double a, b, c;   // EffortMaxiHypo 0, 1, 2 (N)
        bool incomplet;
        // Expected fill as ARGB hex, with "FF" as the alpha byte.
        const char* fond;
    } cas[] = {
        {"bois NX, A seul : orange", "NX8", "NX", "NX", 4000, 0, 0, false, "FFFAAA46"},
        {"bois NX, A et C : rouge", "NX8", "NX", "NX", 4000, 0, 3000, false, "FFFF0000"},
        {"bois NXX, A seul : rouge", "NX8", "NX", "NXX", 4000, 0, 0, false, "FFFF0000"},
        {"béton surchargé : rouge", "BE8", "BE", "NX", 0, 0, 0, false, "FFFF0000"},
        {"réseau électrique POT orange : rouge", "POT", "NX", "NX", 4000, 0, 0, false, "FFFF0000"},
        {"calcul incomplet : rouge", "NX8", "NX", "NX", 0, 0, 0, true, "FFFF0000"},
    };
    for (const V& v : cas) {
        auto z = pole("P", v.ref, v.nature, v.classe, 8);
        // Capacity 3 against a load of 3500 gives (3000 − 3500) / 10 = −50 in S26 for every case;
        // only the fill changes.
        efforts(*z->Support, 3, 3500, 3500);
        z->Support->EffortDP = 1;
        z->Support->CalculIncomplet = v.incomplet;
        // Only the network case gets this description.
        if (QString(v.quoi).contains("réseau"))
            z->Support->Description = QStringLiteral("Bois ERDF");
        for (int h = 0; h < 3; ++h) {
            const double e[] = {v.a, v.b, v.c};
            z->Support->EffortMaxiHypo(h, e[h]);
            z->Support->EffortMaxiHypoSansFibre(h, e[h]);
        }
        const auto wb = modele();
        ficheAppui::Remplit(wb.Sheets(1), *z, {});
        const auto s26 = wb.Sheets(1).Range("S26");
        EXPECT_EQ(s26.Value().enNombre(), -50) << v.quoi;
        // Drops the "FF" alpha byte and parses the rest as hex.
        const long attendu = QString(v.fond).mid(2).toLong(nullptr, 16);
        // Interior().Color() keeps red in the low byte, so red and blue are swapped: FAAA46
        // becomes 0x46AAFA.
        const long bgr = ((attendu & 0xFF) << 16) | (attendu & 0xFF00) | ((attendu >> 16) & 0xFF);
        EXPECT_EQ(s26.Interior().Color(), bgr) << v.quoi;
        // Equal efforts: U26 not written, coloured all the same.
        EXPECT_EQ(wb.Sheets(1).Range("U26").Text(), "") << v.quoi;
        EXPECT_EQ(wb.Sheets(1).Range("U26").Interior().Color(), bgr) << v.quoi;
        wb.Close();
    }
    // A replacement pole of the network stays amber.
    auto z = pole("P", "NX8", "NX", "NX", 8);
    auto r = choisit(*z, 0, "EDF BT", "NX", "NX", 8);
    efforts(*r, 3, 3500, 3500);
    r->EffortDP = 10;
    r->EffortMaxiHypo(0, 4000);
    const auto wb = modele();
    ficheAppui::Remplit(wb.Sheets(1), *z, {});
    // Amber FAAA46 written in the swapped byte order.
    EXPECT_EQ(wb.Sheets(1).Range("W26").Interior().Color(), 0x46AAFA);
    EXPECT_EQ(wb.Sheets(1).Range("M53").Text(), "Remplacement");
}

TEST_F(FicheAppui, PolesNonCalculesEtRecalage)
{
    struct R {
        const char* ref;
        int verticalite;
        bool remplace;
        const char* m53;
        bool s26;
    } cas[] = {
        {"POT12", 2, false, "Recalage", false}, {"ORT", 2, false, "", false}, {"ort", 2, false, "Recalage", false},
        {"ORT1", 1, true, "Remplacement", false}, {"POT", 0, false, "", true},
    };
    // Only "POT", which CompteCommeCalcule counts, gets S26 written and coloured. M52 stays empty
    // even for ORT1, which is replaced by M2-8.
    for (const R& c : cas) {
        auto z = pole("P", c.ref, "NX", "NX", 8);
        z->Support->o_ControleVerticalite = c.verticalite;
        efforts(*z->Support, 3, 1000, 1000);
        if (c.remplace)
            efforts(*choisit(*z, 0, "M2-8", "FM", "NX", 8), 3, 1000, 1000);
        const auto wb = modele();
        ficheAppui::Remplit(wb.Sheets(1), *z, {});
        const auto f = wb.Sheets(1);
        EXPECT_EQ(f.Range("M53").Text(), c.m53) << c.ref;
        EXPECT_EQ(!f.Range("S26").Text().isEmpty(), c.s26) << c.ref;
        // 0xFFFFFF is read as no fill.
        EXPECT_EQ(f.Range("S26").Interior().Color() != 0xFFFFFF, c.s26) << c.ref;
        EXPECT_EQ(f.Range("M52").Text(), "") << c.ref;
        EXPECT_EQ(!f.Range("W26").Text().isEmpty(), c.remplace) << c.ref;
        wb.Close();
    }
}

TEST_F(FicheAppui, RéécritureEtDébordement)
{
    // A first sheet: replaced pole, three directions; then the same pole kept, one direction.
    auto z = pole("P", "NX8", "NX", "NX", 8);
    efforts(*z->Support, 3.5, 2820, 2000);
    efforts(*choisit(*z, 0, "M2-8", "FM", "NX", 8), 3, 1000, 1000);
    for (int i = 0; i < 3; ++i)
        direction(*z, 1, "CU", 30, 100 * i, 0.5);
    const auto wb = modele();
    ficheAppui::Remplit(wb.Sheets(1), *z, {});
    // A hand-written note outside the filled area has to survive the rewrite.
    wb.Sheets(1).Range("A60").Value(QStringLiteral("note à la main"));
    // Second fill: no replacement, a POT followed by digits, one direction. The rests, M52/M53 and
    // rows 27–28 must lose their text and fills, and the bottom border moves up to row 26.
    z->SupportRemplacement.reset();
    z->Support->RefMirald = "POT7";
    z->nbDirTV(1, 1);
    ficheAppui::Remplit(wb.Sheets(1), *z, {});
    const aide::Lu lu = enregistre(wb, "fiche-reecrite.xlsx");
    EXPECT_EQ(lu.valeur(0, "A60"), "note à la main");
    for (const char* c : {"S26", "U26", "W26", "M52", "M53", "E27", "G28", "K27"}) {
        EXPECT_EQ(lu.valeur(0, c), "") << c;
        EXPECT_FALSE(lu.cellule(0, c).contains("fond")) << c;
    }
    EXPECT_FALSE(lu.cellule(0, "C28").contains("bb"));
    EXPECT_FALSE(lu.cellule(0, "A27").contains("l"));
    EXPECT_EQ(lu.cellule(0, "C26").value("bb").toString(), "thin");
    // The result is not checked; only the conversion is run.
    aide::enCsv({aide::sortie("fiche-reecrite.xlsx")}, {1});

    // 27 directions: the 27th is not written, M52 and M53 stay.
    auto g = pole("G", "NX8", "NX", "NX", 8);
    efforts(*choisit(*g, 0, "M2-8", "FM", "NX", 8), 3, 1000, 1000);
    // i / 20 puts the first 20 directions on level 0 and the other seven on level 1, named V0 to
    // V6.
    for (int i = 0; i < 27; ++i)
        direction(*g, i / 20, "CU", 30, i, 0.5);
    const auto wb2 = modele();
    // The rows from 26 to 51 hold 26 directions. The 27th, level 1 index 6, is reported instead of
    // being written.
    EXPECT_EQ(ficheAppui::Remplit(wb2.Sheets(1), *g, {}).directions, QStringList{"n° 27 : CU vers V6"});
    EXPECT_EQ(wb2.Sheets(1).Range("M51").Text(), "V5");   // the 26th direction
    // The overflow does not spill onto M52 and M53.
    EXPECT_EQ(wb2.Sheets(1).Range("M52").Text(), "M2-8");
    EXPECT_EQ(wb2.Sheets(1).Range("M53").Text(), "Remplacement");
}


// A step of the filling that fails is named with its cause, the rest of the
// sheet filled: an address longer than a cell holds, a photo gone since it
// was checked, a diagram that could not be drawn.
TEST_F(FicheAppui, EtapesEchoueesNommees)
{
    auto z = pole("P7", "NX8", "NX", "NX", 8);
    // 40000 characters is more than the 32 767 a cell holds.
    z->Support->Adresse = QString(40000, QLatin1Char('a'));
    z->Commune = "Ville";
    ficheAppui::Images images;
    // photos[1] is reported as "photo 2", and the file is removed so that it is missing by the
    // time Remplit runs.
    images.photos[1] = aide::sortie("photo-disparue.jpg");
    QFile::remove(images.photos[1]);
    images.echecDessin = "surface impossible";
    const auto wb = modele();
    const ficheAppui::NonImprime oublis = ficheAppui::Remplit(wb.Sheets(1), *z, images);
    // The text starts with the pole's name, then each failed step with its cause.
    const QString texte = oublis.texteNonRemplis("P7");
    EXPECT_TRUE(texte.startsWith("P7 : adresse (")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("32 767")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("photo 2 (")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("schéma (surface impossible)")) << texte.toStdString();
    EXPECT_EQ(oublis.nonRemplis.size(), 3);
    // The commune is still written after the earlier failures, so the fill carries on past a
    // failed step.
    EXPECT_EQ(wb.Sheets(1).Range("D4").Text(), "Ville");
    // A sheet filled whole names nothing.
    z->Support->Adresse = "1 rue Haute";
    // A short address and no images leave nothing named.
    EXPECT_TRUE(ficheAppui::Remplit(modele().Sheets(1), *z, {}).nonRemplis.isEmpty());
}

}
