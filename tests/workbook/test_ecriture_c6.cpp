// The annex C6 export of a study: its pre-export check, the export sheet and
// the photos as an outside reader sees them, the sheet numbering, the file
// name, and what a failed export leaves.
#include "workbook/EcritureEtude.h"
#include "results/Photos.h"
#include "workbook/DossierPhotos.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "OutilsEcriture.h"
#include "AideLecteur.h"
#include "Impression.h"
#include "classeur/Classeur.h"
#include "calc/Crochets.h"
#include "model/Erreur.h"
#include "calc/Recherche.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include "Programme.h"
#include "classeur/Mesure.h"
#include "workbook/LecteurEtude.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Keeps the last six characters of a fill, so a colour is compared on its red, green and blue
// digits only.
QString fin6(const QString& s) { return s.right(6); }
// The remaining capacity as the export writes it. For example, restant(2, 1500) = Arrondi((2 −
// 1.5) × 100, 0) = 50.
double restant(double capacite, double charge) { return ModMain::Arrondi((capacite - charge / 1000) * 100, 0); }

// An unreadable or missing file gives an empty array. A study workbook that never existed then
// compares equal before and after a failed export.
QByteArray octets(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string texte(const QStringList& l) { return l.join(QStringLiteral(" | ")).toStdString(); }

// The study of these poles, calculated, exported as the user exports it from
// its study workbook (made in the studies' folder): null when the export
// fails. The annex is CMD-1_C6.xlsx in that folder.
ZORColPtr exporteEtude(const EnvEcriture& env, const std::vector<ZORPtr>& poles)
{
    // Builds the study, recalculates it, and makes a study workbook in the studies folder. That
    // workbook is both the pole list file and the study file, so the export starts from it.
    const ZORColPtr col = etudeDe(poles);
    Utile::RecalculeEtude();
    const QString source = env.etudes() + QStringLiteral("/etude.xlsx");
    fabriqueClasseurEtude(source);
    ggFichierListeAppuis = source;
    ggFichierEtude = source;
    return col->ExportResultatsC6(source) ? col : nullptr;
}

// The annex printed by LibreOffice from a copy saved as seule, in which the
// sheets before the export sheet (the last) print one cell each, a page
// apiece; the PDF's path, as imprimeClasseurs gives it.
QStringList imprimeExport(const classeur::Workbook& wb, const QString& seule)
{
    // Loops over every sheet but the last (the export sheet). Each gets an "x" in A1 and a
    // one-cell print area, so it prints exactly one page. The export's page count is then the
    // PDF's total minus (sheet count − 1).
    for (int i = 1; i < wb.Sheets().Count(); ++i) {
        wb.Sheets(i).Cells(1, 1).Value(QStringLiteral("x"));
        wb.Sheets(i).PageSetup().PrintArea(QStringLiteral("$A$1"));
    }
    // The changes are saved under the separate name seule, which is the copy that gets printed.
    wb.SaveAs(seule);
    return essai::imprimeClasseurs({seule}, dossierSortieTests() + QStringLiteral("/ecriture"));
}

// A study of six poles covering the classes of poles the export tells apart.
struct EtudeSixPoles {
    ZORPtr p1, p2, p3, p4, p5, p6;
    ZORColPtr col;
    EtudeSixPoles()
    {
        // P1 has five directions: three on level 1, including one with a measured sag of 0.45 and
        // an added FO cable with sag 0.57. The other two are on level 2, one of them named "0012",
        // which must stay text.
        p1 = poleEcrit(QStringLiteral("P1"), QStringLiteral("NX7-TEST"),
                       {{1, 0, 30, QStringLiteral("TEST CU")},
                        {1, 200, 30, QStringLiteral("TEST CU"), 0.45},
                        {1, 100, 40, QStringLiteral("TEST FO"), 0.57, {}, true},
                        {2, 50, 20, QStringLiteral("TEST CU")},
                        {2, 150.5, 20, QStringLiteral("TEST CU"), 0, QStringLiteral("0012")}});
        p1->Support->Commentaire = QStringLiteral("Appui penché");
        p1->Support->DemandeHauteur = 1;
        p1->Support->CauseDemandeHauteur = QStringLiteral(" gabarit");
        // POT12 gets no results. Its address is blanks only.
        p2 = poleEcrit(QStringLiteral("POTA"), QStringLiteral("POT12"), {{1, 0, 20, QStringLiteral("TEST CU")}});
        p2->Support->Adresse = QStringLiteral("  ");
        // A network pole with its address cleared. Neither this pole nor POTA is refused by the
        // export here.
        p3 = poleEcrit(QStringLiteral("E3"), QStringLiteral("EDF BT"), {{1, 0, 20, QStringLiteral("TEST CU")}});
        p3->Support->Adresse.clear();
        p4 = poleEcrit(QStringLiteral("P4"), QStringLiteral("NX7-TEST"), {{1, 0, 60, QStringLiteral("TEST CU")},
                                                                         {1, 100, 60, QStringLiteral("TEST CU")}});
        p4->Support->o_ControleVerticalite = CodesOuiNon::Non;
        // P4 has a stronger replacement confirmed and its verticality test failed. Row 16 checks
        // that the replacement's effort and colour are written and that no "Recalage" appears.
        p4->OptionRemplacement = 1;
        Utile::ConfirmeSupportRemplacement(*p4, QStringLiteral("NX7-FORT"));
        // P5 is a metal pole with no directions, passed by its FO connection lump sum. It is
        // downgraded with the yellow label test failed, and has one box and a transition distance.
        p5 = poleEcrit(QStringLiteral("P5"), QStringLiteral("FM7-TEST"), {});
        p5->Support->ForfaitBranchementsFO = 1;
        p5->Support->o_ControleVerticalite = CodesOuiNon::Non;
        p5->Support->o_Visuel = CodesOuiNon::Non;
        p5->Support->Declassement = QStringLiteral("Fissure");
        p5->Support->o_EtiquetteJaune = CodesOuiNon::Non;
        p5->Support->TransitionDistance = 2.5;
        p5->Support->NbBoitiers = QStringLiteral("1");
        // A pole typed exactly "ORT", with percussion left unset: that unset test is expected to
        // read "Non".
        p6 = poleEcrit(QStringLiteral("ORT"), QStringLiteral("ORT"), {{1, 0, 20, QStringLiteral("TEST CU")}});
        p6->Support->o_ControleVerticalite = CodesOuiNon::Non;
        p6->Support->o_Percussion = CodesOuiNon::NonRenseigne;
        col = etudeDe({p1, p2, p3, p4, p5, p6});
        col->FTTxMutualise = 1;
        col->FTTxAmont = 1;
        col->Cuivre = 2;
        Utile::RecalculeEtude();
        // The current pole is set to p2 after the recalculation, so the test can check that the
        // export gives it back unchanged.
        ggZOR() = p2; // the current pole is not the first one
    }
};

TEST(ExportC6, EcritLaFeuilleDExportEtLesPhotos)
{
    EnvEcriture env;
    EtudeSixPoles e;
    const QString source = env.etudes() + QStringLiteral("/etude.xlsx");
    fabriqueClasseurEtude(source);
    ggFichierListeAppuis = source;
    ggFichierEtude = source;
    // Three photo files in the study's photo folder: numbers 1 and 3 of P1, and number 2 of P4.
    fabriqueJpeg(env.etudes() + QStringLiteral("/ETUDE_Photos/P1_1.jpg"));
    fabriqueJpeg(env.etudes() + QStringLiteral("/ETUDE_Photos/P1_3.jpg"));
    fabriqueJpeg(env.etudes() + QStringLiteral("/ETUDE_Photos/P4_2.jpg"));
    // The photos the poles hold, as the reading of the study gives them.
    photos::LitDossier(*e.col, source, QStringLiteral("Etude"));
    // The study workbook's package entries are taken before the export, to prove the export only
    // reads it.
    const auto avant = entrees(source);
    bool attente = false;
    // The waiting indicator is observed through the hook. It must be off again once the export has
    // finished.
    calc::crochets().attenteVisible = [&](bool v) { attente = v; };

    // The pre-export check passes with no message; the export message is then the only one
    // expected.
    ASSERT_TRUE(e.col->ExportResultatsC6OK());
    env.ui().messages.clear();
    ASSERT_TRUE(e.col->ExportResultatsC6(source));
    calc::crochets().attenteVisible = nullptr;

    EXPECT_EQ(env.ui().messages,
              std::vector<QString>{"Export terminé\r\nAnnexe C6 enregistrée : " + env.etudes() + "/CMD-1_C6.xlsx"});
    EXPECT_EQ(ggZOR(), e.p2);
    EXPECT_FALSE(attente);
    EXPECT_FALSE(ggAvecRemplacement);
    // The annex is CMD-1_C6.xlsx, named from the order reference, beside the study workbook.
    const QString sortie = env.etudes() + QStringLiteral("/CMD-1_C6.xlsx");
    ASSERT_TRUE(QFileInfo::exists(sortie));
    EXPECT_EQ(entrees(source), avant) << "the study workbook is only read";
    garde(sortie, QStringLiteral("export-c6.xlsx"));

    const QJsonObject d = decrit(sortie);
    EXPECT_EQ(d[QStringLiteral("feuilles")].toArray(),
              QJsonArray({QStringLiteral("Etude"), QStringLiteral("Bases"), QStringLiteral("Photos"), QStringLiteral("Export 1")}));
    const QString X = QStringLiteral("Export 1");
    auto v = [&](const QString& ref) { return cell(d, X, ref)[QStringLiteral("valeur")].toVariant(); };
    auto type = [&](const QString& ref) { return cell(d, X, ref)[QStringLiteral("type")].toString(); };

    // Heading: rows 1 to 8 copied from the study sheet, then the study's values.
    EXPECT_EQ(v("A1").toString(), "Référence commande");
    EXPECT_EQ(v("A7").toString(), "Appui");
    EXPECT_TRUE(cell(d, X, "A7")[QStringLiteral("gras")].toBool());
    EXPECT_EQ(d["contenu"][X][QStringLiteral("hauteurs")]["7"].toDouble(), 30);
    EXPECT_EQ(d["contenu"][X][QStringLiteral("largeurs")]["C"].toDouble(),
              d["contenu"]["Etude"][QStringLiteral("largeurs")]["C"].toDouble());
    // C1 holds the order reference the annex file name is taken from.
    EXPECT_EQ(v("C1").toString(), "CMD-1");
    // The order date, a date shown dd/mm/yyyy whatever the machine's language.
    EXPECT_EQ(v("F1").toString(), "2026-03-12T00:00:00");
    EXPECT_EQ(type("F1"), "d");
    EXPECT_EQ(cell(d, X, "F1")[QStringLiteral("format")].toString(), "dd/mm/yyyy");
    EXPECT_EQ(v("C2").toString(), "Opérateur");
    // G3 is a text "62765" (type "s"), not a number.
    EXPECT_EQ(v("G3").toString(), "62765");
    EXPECT_EQ(type("G3"), "s");
    EXPECT_EQ(v("D4").toString(), "Oui");
    EXPECT_EQ(v("G4").toString(), "Non");
    EXPECT_EQ(v("D5").toString(), "Oui");
    EXPECT_EQ(v("E5").toString(), "Oui") << "the upstream flag where the reader takes it, not the copied value";
    EXPECT_EQ(v("G5").toString(), "Non");
    EXPECT_EQ(v("D6").toString(), "A1");
    EXPECT_EQ(v("E6").toString(), "B1");

    // P1: rows 9 to 13, levels in order, the first direction on the pole's row.
    const clsSupport& S1 = *e.p1->Support;
    // Row layout of the export, traced from the expected cells. P1 has five directions, rows 9 to
    // 13. POTA is row 14 and E3 row 15. P4 has two directions, rows 16 and 17. P5 has none and
    // takes one row, 18. ORT is row 19, and row 20 is empty.
    EXPECT_EQ(v("A9").toString(), "P1");
    EXPECT_EQ(type("A9"), "s");
    EXPECT_EQ(v("B9").toString(), "NX7-TEST");
    EXPECT_EQ(v("D9").toString(), "45.10") << "coordinates stay text";
    EXPECT_EQ(type("D9"), "s");
    for (const char* c : {"F9", "G9", "L9", "M9", "N9"})
        EXPECT_EQ(fin6(fond(cell(d, X, c))), rgb(CouleursVerdict::VertExcel)) << c;
    // The comment in AO joins the pole's comment with the height request, whose cause was given
    // with a leading space and is trimmed.
    EXPECT_EQ(v("AO9").toString(), "Appui penché Demande hauteur supérieure cause: gabarit");
    EXPECT_EQ(S1.CommentaireHauteur, "Demande hauteur supérieure cause: gabarit");
    // AB holds the remaining capacity without fibre, as a number; AC holds the verdict fill with
    // fibre.
    EXPECT_EQ(v("AB9").toDouble(), restant(S1.EffortAComparerSansFibre, S1.EffortMaxiSansFibre));
    EXPECT_EQ(type("AB9"), "n");
    EXPECT_EQ(fin6(fond(cell(d, X, "AB9"))), rgb(ecriture::CouleurVerdictExcel(S1, false)));
    EXPECT_EQ(fin6(fond(cell(d, X, "AC9"))), rgb(ecriture::CouleurVerdictExcel(S1, true)));
    const QStringList cables = {"TEST CU", "TEST CU", "TEST FO", "TEST CU", "TEST CU"};
    const QStringList nappes = {"Standard", "Standard", "Standard", "Basse", "Basse"};
    // One row per direction, r = 9 + i, for P1's five rows. Only i = 2, the added TEST FO cable on
    // row 11, is bold. Rows 12 and 13 are on level 2, hence Basse.
    for (int i = 0; i < 5; ++i) {
        const QString r = QString::number(9 + i);
        EXPECT_EQ(v("S" + r).toString(), cables[i]) << r.toStdString();
        EXPECT_EQ(cell(d, X, "S" + r)["format"].toString(), "@");
        EXPECT_EQ(cell(d, X, "S" + r)["gras"].toBool(), i == 2);
        EXPECT_EQ(v("V" + r).toString(), nappes[i]);
        EXPECT_EQ(cell(d, X, "Y" + r)["format"].toString(), "@");
        // The pole's first row raised to its reference over two lines
        // ("NX7-" / "TEST" in column B), the others at the form's height.
        EXPECT_EQ(d["contenu"][X][QStringLiteral("hauteurs")][r].toDouble(), i == 0 ? 30 : 15.75);
        EXPECT_EQ(cell(d, X, "A" + r)["vertical"].toString(), "top");
        EXPECT_TRUE(cell(d, X, "AM" + r)["retour"].toBool());
        EXPECT_EQ(fond(cell(d, X, "A" + r)), Palette40) << "first pole: column A shaded";
        EXPECT_EQ(cell(d, X, "A" + r)["bordures"][QStringLiteral("left")].toString(), "thin");
    }
    // Row 13 is P1's fifth direction: span 150.5 and its name "0012" kept as text, leading zeros
    // included.
    EXPECT_EQ(v("U13").toDouble(), 150.5);
    EXPECT_EQ(v("Y13").toString(), "0012");
    EXPECT_EQ(type("Y13"), "s");
    EXPECT_EQ(v("T11").toDouble(), 40);
    EXPECT_EQ(v("W10").toDouble(), 0.45);
    EXPECT_EQ(v("X10").toDouble(), 15);
    // Measured sags are coloured against a limit: 0.45 m against 0.35 m is red, 0.57 m against
    // 0.50 m is orange.
    EXPECT_EQ(fin6(fond(cell(d, X, "W10"))), rgb(CouleursVerdict::RougeExcel)) << "0.45 m against 0.35 m";
    EXPECT_EQ(fin6(fond(cell(d, X, "W11"))), rgb(CouleursVerdict::OrangeExcel)) << "0.57 m against 0.50 m";
    EXPECT_EQ(fond(cell(d, X, "W9")), "") << "default sag";
    // The default sags in italics, the measured ones not.
    for (const char* c : {"W9", "W12", "W13"})
        EXPECT_TRUE(cell(d, X, c)["italique"].toBool()) << c;
    for (const char* c : {"W10", "W11"})
        EXPECT_FALSE(cell(d, X, c)["italique"].toBool()) << c;
    // P1's block has a line on its top and bottom edges only. The right edge is not drawn by the
    // export.
    EXPECT_EQ(cell(d, X, "C9")["bordures"][QStringLiteral("top")].toString(), "thin");
    EXPECT_TRUE(cell(d, X, "C10")["bordures"][QStringLiteral("top")].isNull()) << "no line inside the block";
    EXPECT_EQ(cell(d, X, "C13")["bordures"][QStringLiteral("bottom")].toString(), "thin");
    EXPECT_TRUE(cell(d, X, "AM13")["bordures"][QStringLiteral("right")].isNull()) << "right edge left alone";

    // POT12 (row 14) and the network pole (row 15): data, no results.
    EXPECT_EQ(v("A14").toString(), "POTA");
    // Neither POTA nor the network pole gets a value in AB. POTA is not shaded; E3's column A is,
    // as P1's is.
    EXPECT_TRUE(v("AB14").isNull());
    EXPECT_EQ(fond(cell(d, X, "AB14")), "");
    EXPECT_EQ(fond(cell(d, X, "A14")), "");
    EXPECT_EQ(v("A15").toString(), "E3");
    EXPECT_TRUE(v("AB15").isNull());
    EXPECT_EQ(fond(cell(d, X, "A15")), Palette40);

    // P4 (row 16): replacement chosen, verticality failed: no "Recalage".
    const clsSupport& SR = *e.p4->SupportRemplacement;
    // G16 is orange because P4's verticality test failed.
    EXPECT_EQ(fin6(fond(cell(d, X, "G16"))), rgb(CouleursVerdict::OrangeExcel));
    // P4's results come from the replacement support, not the original one. The original type goes
    // in AE, "Renforcement" in AF, the new type in AG, and 1 as a number in AH.
    EXPECT_EQ(v("AD16").toDouble(), restant(SR.EffortAComparer, SR.EffortMaxi));
    EXPECT_EQ(fin6(fond(cell(d, X, "AD16"))), rgb(ecriture::CouleurVerdictExcel(SR, true)));
    EXPECT_EQ(v("AE16").toString(), "NX7-TEST");
    EXPECT_EQ(v("AF16").toString(), "Renforcement");
    EXPECT_EQ(v("AG16").toString(), "NX7-FORT");
    EXPECT_EQ(v("AH16").toDouble(), 1);
    EXPECT_EQ(type("AH16"), "n");

    // P5 (row 18): metal, no directions, downgraded, yellow label failed.
    EXPECT_EQ(v("A18").toString(), "P5");
    // No direction means no cable in S18. The metal pole's row still holds its tests, downgrading
    // and transition distance.
    EXPECT_TRUE(v("S18").isNull());
    EXPECT_EQ(v("AA18").toString(), "Oui");
    EXPECT_EQ(v("F18").toString(), "Fissure");
    EXPECT_EQ(fin6(fond(cell(d, X, "F18"))), rgb(CouleursVerdict::VertExcel));
    EXPECT_EQ(v("M18").toString(), "Non");
    // The failed yellow label test is filled with a plain yellow, not one of the verdict colours.
    EXPECT_EQ(fin6(fond(cell(d, X, "M18"))), "FFFF00");
    EXPECT_EQ(fin6(fond(cell(d, X, "N18"))), rgb(CouleursVerdict::VertExcel));
    EXPECT_EQ(v("AF18").toString(), "Recalage");
    EXPECT_EQ(v("AM18").toDouble(), 2.5);
    EXPECT_EQ(v("AK18").toString(), "1");
    EXPECT_EQ(type("AK18"), "s");
    EXPECT_EQ(cell(d, X, "A18")["bordures"][QStringLiteral("bottom")].toString(), "thin");

    // ORT (row 19): exactly "ORT", so no "Recalage"; a test left unset reads "Non".
    EXPECT_TRUE(v("AF19").isNull());
    // Percussion left unset is written "Non" with an orange fill, like a failed test.
    EXPECT_EQ(v("L19").toString(), "Non");
    EXPECT_EQ(fin6(fond(cell(d, X, "L19"))), rgb(CouleursVerdict::OrangeExcel));
    EXPECT_TRUE(v("A20").isNull());

    // Photos: pictures at row 2c, names below, verdict fills.
    const QJsonArray images = d["contenu"][QStringLiteral("Photos")]["images"].toArray();
    // Three pictures, one per photo file.
    ASSERT_EQ(images.size(), 3);
    std::set<std::pair<int, int>> places;
    for (const auto& valeur : images) {
        const QJsonObject im = valeur.toObject();
        places.insert({im["ligne"].toInt(), im["col"].toInt()});
        EXPECT_EQ(im["ancre"].toString(), "OneCellAnchor");
        // Sizes are in EMUs, at 12700 per point: each picture is 240 by 300 points.
        EXPECT_EQ(im["taille"].toArray(), QJsonArray({240 * 12700, 300 * 12700}));
        EXPECT_EQ(im["format"].toString(), "jpeg");
    }
    // Places are zero-based (row, column). P1, the first pole, has pictures on row index 1 in
    // columns A and C, for its photo numbers 1 and 3. P4, the fourth pole, has its picture on row
    // index 7 in column B, for number 2. Each name is one row below its picture.
    EXPECT_EQ(places, (std::set<std::pair<int, int>>{{1, 0}, {1, 2}, {7, 1}}));
    EXPECT_EQ(cell(d, "Photos", "A3")["valeur"].toString(), "P1_1.jpg");
    EXPECT_EQ(cell(d, "Photos", "C3")["valeur"].toString(), "P1_3.jpg");
    EXPECT_EQ(cell(d, "Photos", "B9")["valeur"].toString(), "P4_2.jpg");
    EXPECT_EQ(cell(d, "Photos", "A2")["valeur"].toString(), " ");
    // A photo's name cell next to a picture takes the pole's verdict colour with fibre. For P4,
    // that colour comes from the replacement.
    EXPECT_EQ(fin6(fond(cell(d, "Photos", "B3"))), rgb(ecriture::CouleurVerdictExcel(S1, true)));
    EXPECT_EQ(fin6(fond(cell(d, "Photos", "D9"))), rgb(ecriture::CouleurVerdictExcel(SR, true)));
    EXPECT_EQ(fond(cell(d, "Photos", "A5")), "") << "POT12: no verdict";

    const QStringList j = env.journal();
    // The journal records each step of the export. Its last line marks the end of data generation,
    // so no step ran after it.
    EXPECT_TRUE(j.contains("ExportResultatsC6, ouvre " + source)) << texte(j);
    EXPECT_TRUE(j.contains("ExportResultatsC6, ifeuillePhoto=3"));
    EXPECT_TRUE(j.contains("ExportResultatsC6, Crée feuille 1"));
    EXPECT_EQ(j.count("ExportResultatsC6, fin couleur"), 3) << "P1, P4 and the metal P5";
    EXPECT_EQ(j.count("ExportResultatsC6, fin remplacement"), 1);
    EXPECT_EQ(j.count("ExportResultatsC6, nappe Basse"), 2);
    EXPECT_EQ(j.last(), "ExportResultatsC6, fin génération données");

    // Printed across, two pages wide, the column titles over every page and
    // the poles' names at the left of each: the export sheet is one page
    // tall (in a copy whose other sheets print one cell each, a page apiece).
    const QJsonObject page = d["contenu"][X][QStringLiteral("page")].toObject();
    // Landscape, fitted two pages wide. Rows 7 and 8 repeat as titles on every page, and column A
    // repeats on the left.
    EXPECT_EQ(page["orientation"].toString(), "landscape");
    EXPECT_TRUE(page["ajuste"].toBool());
    EXPECT_EQ(page["large"].toInt(), 2);
    EXPECT_EQ(page["haut"].toInt(), 0);
    EXPECT_TRUE(page["titres"].toString().endsWith("$7:$8")) << page["titres"].toString().toStdString();
    EXPECT_EQ(page["colonnes_titres"].toString(), "$A:$A");
    {
        classeur::Application xl = classeur::Application::Nouvelle();
        const classeur::Workbook wb = xl.Workbooks().Add(sortie);
        const QStringList pdf = imprimeExport(wb, env.etudes() + QStringLiteral("/export-c6-imprime.xlsx"));
        ASSERT_EQ(pdf.size(), 1);
        // The other sheets print one page each, so subtracting them leaves the export's own pages:
        // two.
        EXPECT_EQ(essai::pagesPdf(pdf[0]) - (wb.Sheets().Count() - 1), 2);
    }

    // Exported again from the saved workbook: the old pictures give way to the new ones.
    ggFichierListeAppuis = sortie;
    env.ui().messages.clear();
    ASSERT_TRUE(e.col->ExportResultatsC6(sortie));
    const QJsonObject d2 = decrit(sortie);
    EXPECT_EQ(d2["feuilles"].toArray().last().toString(), "Export 2");
    EXPECT_EQ(d2["contenu"]["Photos"][QStringLiteral("images")].toArray().size(), 3);
    int medias = 0;
    // The package holds exactly three media files, so the pictures replaced on the second export
    // were removed from it, not just unlinked.
    for (const auto& [nom, octets] : entrees(sortie))
        medias += nom.startsWith("xl/media/");
    EXPECT_EQ(medias, 3) << "the deleted pictures leave the package";

}

// Spans and sags as the program's roundings leave them in memory
// (35.800000000000004, 0.9500000000000001) are written as the values they
// stand for; a default sag is told apart from a measured one by its italics.
TEST(ExportC6, NombresArrondisEcritsSansBruitEtFlechesParDefautEnItalique)
{
    EnvEcriture env;
    const ZORPtr p = poleEcrit(QStringLiteral("P1"), QStringLiteral("NX7-TEST"),
                               {{1, 0, 30, QStringLiteral("TEST CU")}, {1, 200, 30, QStringLiteral("TEST CU"), 0.5}});
    // The spans and sag are set through Arrondi. The ASSERT_NE lines prove the values in memory
    // differ from 35.8 and 0.95 when written with 17 digits.
    p->DirTV(0, 1)->Portee = ModMain::Arrondi(35.8, 1);
    p->DirTV(1, 1)->Portee = ModMain::Arrondi(35.8, 1);
    p->DirTV(1, 1)->Fleche = ModMain::Arrondi(0.95, 2);
    ASSERT_NE(QString::number(p->DirTV(0, 1)->Portee, 'g', 17), "35.8");
    ASSERT_NE(QString::number(p->DirTV(1, 1)->Fleche, 'g', 17), "0.95");
    const ZORColPtr col = etudeDe({p});
    Utile::RecalculeEtude();
    const QString source = env.etudes() + QStringLiteral("/etude.xlsx");
    fabriqueClasseurEtude(source);
    ggFichierListeAppuis = source;
    ggZOR()->RefCommande.clear();
    ASSERT_TRUE(col->ExportResultatsC6(source));
    const QJsonObject cellules = decrit(source)["contenu"].toObject()["Export 1"].toObject()["cellules"].toObject();
    // Every numeric cell of the export sheet must survive a 15-digit round trip. For example,
    // 35.800000000000004 written with 15 digits reads back as 35.8, which differs from the
    // original. So a cell that kept that noise would fail here.
    for (auto it = cellules.begin(); it != cellules.end(); ++it) {
        const QJsonValue v = it.value().toObject()["valeur"];
        if (v.isDouble())
            EXPECT_EQ(QString::number(v.toDouble(), 'g', 15).toDouble(), v.toDouble()) << it.key().toStdString();
    }
    EXPECT_EQ(cellules["T9"]["valeur"].toDouble(), 35.8);
    EXPECT_EQ(cellules["T10"]["valeur"].toDouble(), 35.8);
    EXPECT_EQ(cellules["W10"]["valeur"].toDouble(), 0.95);
    // W9 holds the default sag and is italic. W10, the measured 0.95, is not.
    EXPECT_TRUE(cellules["W9"]["italique"].toBool());
    EXPECT_FALSE(cellules["W10"]["italique"].toBool());
}

// Printed, the export sheet's names are legible whatever their length (a
// 14-character name printed at 3.4 points, at 2 once a long comment ran on
// to the right of the last column for want of a print area), and the order
// date is a date, not "###".
TEST(ExportC6, ImpriméeLisibleAvecNomsEtCommentaireLongs)
{
    EnvEcriture env;
    // Long names with accents and typographic quotes, the longest running over a hundred
    // characters, test that printed text keeps a legible size.
    const QString noms[] = {QStringLiteral("AB-CDE-FGH-001"), QStringLiteral("RUE-DES-LILAS-000020"),
                            QStringLiteral("CHEMIN-DES-GRANDS-PRES-00028"),
                            QStringLiteral("Poteau «Cœur-de-Bœuf» – carrefour de l’Œuvre ANGLERUEDESFRÈRESMONTGOLFIER")};
    std::vector<ZORPtr> poles;
    for (const QString& nom : noms)
        poles.push_back(poleEcrit(nom, QStringLiteral("NX7-TEST"),
                                  {{1, 0, 30, QStringLiteral("TEST CU"), 0, QStringLiteral("IMPASSE-DES-ÉCLUSES-SUD-0032")}}));
    // A comment of six repeated sentences on the first pole. Without a print area, it would run on
    // to the right of the last column.
    poles[0]->Support->Commentaire = QString(QStringLiteral("Appui penché côté chaussée, prévoir la nacelle ; ")).repeated(6);
    // Cables whose names wrap in their column, one of them added (bold).
    poles.push_back(poleEcrit(QStringLiteral("P5"), QStringLiteral("NX7-TEST"),
                              {{1, 0, 30, QStringLiteral("CU 56P 6/10")},
                               {1, 120, 30, QStringLiteral("FO 12 ADSS"), 0, {}, true}}));
    const ZORColPtr col = exporteEtude(env, poles);
    ASSERT_TRUE(col);
    const QString sortie = env.etudes() + QStringLiteral("/CMD-1_C6.xlsx");

    classeur::Application xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add(sortie);
    const int n = wb.Sheets().Count();
    const classeur::Worksheet x = wb.Sheets(n);
    ASSERT_EQ(x.Name(), "Export 1");
    // The print area stops at column AO, the comment column, on row 14. The first four poles take
    // one row each (9 to 12), and P5 takes rows 13 and 14.
    EXPECT_EQ(x.PageSetup().PrintArea(), "$A$1:$AO$14");
    // The cables' rows raised to their lines.
    for (int r : {13, 14})
        EXPECT_GT(x.Rows(r).RowHeight(), 15.75) << r;
    const QStringList pdf = imprimeExport(wb, env.etudes() + QStringLiteral("/export-c6-noms.xlsx"));
    ASSERT_EQ(pdf.size(), 1);
    EXPECT_EQ(essai::pagesPdf(pdf[0]) - (n - 1), 2) << "two pages wide, one tall";
    const auto mots = essai::motsImprimes(pdf[0]);
    for (const QString& nom : {noms[0], noms[1], noms[2], noms[3], QStringLiteral("IMPASSE-DES-ÉCLUSES-SUD-0032"),
                               QStringLiteral("6/10"), QStringLiteral("ADSS")}) {
        // Each name, the direction's name and the cable words must print at 6 points or more,
        // measured in the PDF.
        const double taille = essai::tailleImprimee(mots, nom);
        EXPECT_GE(taille, 6.0) << nom.toStdString() << " imprimé en " << taille << " pt";
    }
    const QString texte = essai::textePdf(pdf[0]);
    // The order date prints as a date, and nothing prints as "###" (a value too wide for its
    // column).
    EXPECT_TRUE(texte.contains("12/03/2026")) << texte.toStdString();
    EXPECT_FALSE(texte.contains("###"));
}

TEST(ExportC6, DatesDeCommandeEnDatesAffichéesJourMoisAnnée)
{
    // A date in the forms' usual writings becomes a date shown dd/mm/yyyy;
    // any other text stays as typed.
    classeur::Application xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add();
    const classeur::Worksheet f = wb.Sheets(1);
    const struct {
        const char* texte;
        QDate date;
    } cas[] = {{"15/03/2024", {2024, 3, 15}}, {"1/2/2026", {2026, 2, 1}}, {"2024-03-15", {2024, 3, 15}},
               {" 15.03.2024 ", {2024, 3, 15}}, {"semaine 12", {}}, {"31/02/2024", {}}, {"", {}},
               // Day first whatever the machine's language; a two-digit year
               // as a spreadsheet reads it.
               {"01/02/24", {2024, 2, 1}}, {"3/12/25", {2025, 12, 3}}, {"12/03/1995", {1995, 3, 12}},
               {"1/2/95", {1995, 2, 1}}, {"13/25/24", {}}};
    const QLocale avant;
    // The machine's language is not the forms' (the system's too, through
    // the environment of the test run when it is English).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Each case starts from an empty cell in the General format. A text that is not a date must
    // leave both the text and the format as they were.
    for (const auto& c : cas) {
        const classeur::Range r = f.Range(QStringLiteral("A1"));
        r.ClearContents();
        r.NumberFormat(QStringLiteral("General"));
        ecriture::EcritDate(r, QString::fromUtf8(c.texte));
        if (c.date.isValid()) {
            EXPECT_EQ(r.Value().type(), classeur::Valeur::Type::Date) << c.texte;
            EXPECT_EQ(r.Value().enDate(), c.date) << c.texte;
            EXPECT_EQ(r.NumberFormat(), "dd/mm/yyyy") << c.texte;
        } else {
            EXPECT_EQ(r.Text(), QString::fromUtf8(c.texte)) << c.texte;
            EXPECT_EQ(r.NumberFormat(), "General") << c.texte;
        }
    }

    // A date and time, or a day count, as the reader gives a date-time cell
    // or a number cell, keeps its kind: a date and time, a number.
    const classeur::Range r = f.Range(QStringLiteral("B1"));
    ecriture::EcritDate(r, QStringLiteral("15/03/2024 10:30:00"));
    EXPECT_EQ(r.Value().type(), classeur::Valeur::Type::Date);
    // 10:30 is 10.5 / 24 = 0.4375 of a day, so 15/03/2024 at 10:30 is day 45366.4375 in this
    // workbook's date system.
    EXPECT_DOUBLE_EQ(r.Value().enNombre(), 45366.4375);
    EXPECT_EQ(r.Text(), "15/03/2024 10:30:00");
    // A day count given as a number stays a number: it is not turned into a date.
    for (const char* nombre : {"45366", "45366.5"}) {
        const classeur::Range n = f.Range(QStringLiteral("C1"));
        ecriture::EcritDate(n, QString::fromLatin1(nombre));
        EXPECT_EQ(n.Value().type(), classeur::Valeur::Type::Nombre) << nombre;
        EXPECT_DOUBLE_EQ(n.Value().enNombre(), QString::fromLatin1(nombre).toDouble()) << nombre;
    }
    QLocale::setDefault(avant);

    // A workbook of the 1904 date system (made on a Mac) counts its days
    // from 1/1/1904: 15/03/2024 is its day 43904, shown as that date.
    const classeur::Workbook mac = xl.Workbooks().Add(fixtureEtude(QStringLiteral("date_1904")));
    const classeur::Range d = mac.Sheets(1).Range(QStringLiteral("F2"));
    ecriture::EcritDate(d, QStringLiteral("15/03/2024"));
    // The same date is day 45366 in the default system and day 43904 here. The 1462 days between
    // the two are the gap between the 1900 and 1904 starting points.
    EXPECT_DOUBLE_EQ(d.Value().enNombre(), 43904);
    EXPECT_EQ(d.Text(), "15/03/2024");
    ecriture::EcritDate(d, QStringLiteral("15/03/2024 10:30:00"));
    EXPECT_DOUBLE_EQ(d.Value().enNombre(), 43904.4375);
    EXPECT_EQ(d.Text(), "15/03/2024 10:30:00");
    // Copied within it, a date stays that date.
    mac.Sheets(1).Range(QStringLiteral("F1")).Copy(mac.Sheets(1).Range(QStringLiteral("G2")));
    EXPECT_EQ(mac.Sheets(1).Range(QStringLiteral("G2")).Text(), "15/03/2024");
}

// A coordinate held as a number (the reader writes its digits with a point)
// is written as that number; any other text as it is.
TEST(ExportC6, CoordonneesNombresEcritesEnNombres)
{
    classeur::Application xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add();
    const classeur::Range r = wb.Sheets(1).Range(QStringLiteral("D9"));
    const struct {
        const char* texte;
        bool nombre;
    } cas[] = {{"47.3912", true}, {"-1.5573", true}, {"6789012.5", true}, {"45", true},
               {"47,3912", false}, {"47.39120", false}, {"N 47.3912", false}, {"", false}, {" 47.3912", false}};
    for (const auto& c : cas) {
        r.ClearContents();
        ecriture::EcritCoordonnee(r, QString::fromUtf8(c.texte));
        EXPECT_EQ(r.Value().type(), c.nombre ? classeur::Valeur::Type::Nombre
                                             : QString::fromUtf8(c.texte).isEmpty() ? classeur::Valeur::Type::Vide
                                                                                    : classeur::Valeur::Type::Texte)
            << c.texte;
        if (c.nombre)
            EXPECT_DOUBLE_EQ(r.Value().enNombre(), QString::fromUtf8(c.texte).toDouble()) << c.texte;
        else
            EXPECT_EQ(r.Value().chaine(), QString::fromUtf8(c.texte)) << c.texte;
    }
}

TEST(ExportC6, PartiesNonTouchéesIdentiquesEtSansPhotoQuandLeCheminEstCourt)
{
    EnvEcriture env;
    EtudeSixPoles e;
    const QString source = env.etudes() + QStringLiteral("/etude.xlsx");
    // A study workbook with an extra Calage Raster sheet. The export must add its sheet after that
    // one.
    fabriqueClasseurEtude(source, {QStringLiteral("Calage Raster")});
    ggFichierListeAppuis = source;
    // With the order reference cleared too, the annex is saved over the study workbook itself, as
    // the final message shows.
    ggFichierEtude.clear(); // a study imported: no study file, hence no photo folder
    ggZOR()->RefCommande.clear();
    const auto avant = entrees(source);
    ASSERT_TRUE(e.col->ExportResultatsC6(source));
    EXPECT_EQ(env.ui().messages.back(), "Export terminé\r\nAnnexe C6 enregistrée : " + source);
    const auto apres = entrees(source); // saved over the study workbook
    EXPECT_EQ(QDir(env.etudes()).entryList(QDir::Files | QDir::Hidden), QStringList{"etude.xlsx"});
    // Every package entry the export has no reason to rewrite must come back byte for byte:
    // sheets, workbook, styles, shared strings, properties and relations are skipped.
    for (const auto& [nom, octets] : avant) {
        if (nom.startsWith("xl/worksheets/sheet") || nom.startsWith("docProps/") || nom == "xl/styles.xml" ||
            nom == "[Content_Types].xml" || nom.startsWith("xl/workbook") || nom.startsWith("xl/_rels/") ||
            nom == "xl/sharedStrings.xml")
            continue;
        ASSERT_TRUE(apres.count(nom)) << nom.toStdString();
        EXPECT_EQ(apres.at(nom), octets) << nom.toStdString();
    }
    const QJsonObject d = decrit(source);
    EXPECT_EQ(d["feuilles"].toArray(), QJsonArray({"Etude", "Bases", "Photos", "Calage Raster", "Export 1"}));
    EXPECT_EQ(cell(d, "Etude", "A9")["valeur"].toString(), "ancienne donnée");
    EXPECT_EQ(cell(d, "Bases", "S1")["valeur"].toString(), "ZORNX 2.13");
    // No study file means no photo folder, so the Photos sheet gets no picture.
    EXPECT_TRUE(d["contenu"][QStringLiteral("Photos")]["images"].toArray().isEmpty());
}

TEST(ExportC6, NumeroteDepuisLaDerniereFeuilleDExport)
{
    struct Cas {
        QStringList feuilles;
        bool photos;
        QStringList attendues;
    };
    // Numbering starts from the last export sheet in the workbook. After Export 7 then Export 3,
    // it is Export 4. After Export 2 then Export 1, it is 2, which is taken, so Export 3.
    const std::vector<Cas> cas = {
        {{"Export 7", "Export 3"}, true, {"Etude", "Bases", "Photos", "Export 7", "Export 3", "Export 4"}},
        {{"Export", "Export 2,7"}, true, {"Etude", "Bases", "Photos", "Export", "Export 2,7", "Export 3"}},
        // The number after the last export sheet's is taken: the next free one.
        {{"Export 2", "Export 1"}, true, {"Etude", "Bases", "Photos", "Export 2", "Export 1", "Export 3"}},
        {{"Export 1", "Export final"}, true, {"Etude", "Bases", "Photos", "Export 1", "Export final", "Export 2"}},
        {{"Résumé"}, false, {"Etude", "Bases", "Résumé", "Photos", "Export 1"}},
    };
    for (const Cas& c : cas) {
        EnvEcriture env;
        auto p = poleEcrit("P1", "NX7-TEST", {{1, 0, 30, "TEST CU"}});
        auto col = etudeDe({p});
        const QString source = env.etudes() + "/etude.xlsx";
        fabriqueClasseurEtude(source, c.feuilles, c.photos);
        ggFichierListeAppuis = source;
        ASSERT_TRUE(col->ExportResultatsC6(source));
        const QJsonObject d = decrit(env.etudes() + "/CMD-1_C6.xlsx");
        EXPECT_EQ(d["feuilles"].toVariant().toStringList(), c.attendues);
    }
}

TEST(ExportC6, LeNomDuFichierVientDeLaReferenceNettoyee)
{
    EnvEcriture env;
    auto p = poleEcrit("P1", "NX7-TEST", {{1, 0, 30, "TEST CU"}});
    auto col = etudeDe({p});
    // The reference "12/34:5" loses its slash and colon, so the annex is named 12345_C6.xlsx.
    p->RefCommande = "12/34:5";
    const QString source = env.etudes() + "/etude.xlsx";
    fabriqueClasseurEtude(source);
    ggFichierListeAppuis = source;
    ASSERT_TRUE(col->ExportResultatsC6(source));
    EXPECT_TRUE(QFileInfo::exists(env.etudes() + "/12345_C6.xlsx"));
}

TEST(ExportC6, UnCableInconnuEstSignaleEtSaLigneEcrite)
{
    EnvEcriture env;
    auto p = poleEcrit("P1", "NX7-TEST", {{1, 0, 30, "TEST CU"}, {1, 200, 30, "INCONNU"}});
    auto col = etudeDe({p});
    const QString source = env.etudes() + "/etude.xlsx";
    fabriqueClasseurEtude(source);
    ggFichierListeAppuis = source;
    ASSERT_TRUE(col->ExportResultatsC6(source));
    const auto& m = env.ui().messages;
    // An unknown cable is reported exactly once. The export still ends with its success message.
    EXPECT_EQ(std::count(m.begin(), m.end(), "Erreur : cable INCONNU non trouvé en BD"), 1) << texte({m.begin(), m.end()});
    EXPECT_EQ(m.back(), "Export terminé\r\nAnnexe C6 enregistrée : " + env.etudes() + "/CMD-1_C6.xlsx");
    const QJsonObject d = decrit(env.etudes() + "/CMD-1_C6.xlsx");
    // The second direction's row 10 is written as given: cable name and span 30.
    EXPECT_EQ(cell(d, "Export 1", "S10")["valeur"].toString(), "INCONNU");
    EXPECT_EQ(cell(d, "Export 1", "T10")["valeur"].toDouble(), 30);
    // A calculation that failed is never shown as a safe pole.
    EXPECT_TRUE(p->Support->CalculIncomplet);
    // Both verdict cells of the pole take red, because the calculation is marked incomplete.
    for (const char* c : {"AB9", "AC9"})
        EXPECT_EQ(fond(cell(d, "Export 1", c)).right(6), rgb(CouleursVerdict::RougeExcel)) << c;
}

TEST(ExportC6, LeControleAvantExportRefuseEtNeFabriqueRien)
{
    struct Cas {
        const char* quoi;
        std::function<void(clsZORCol&)> prepare;
        QString message;
    };
    const QString refus = "Attention, vous ne pouvez pas exporter l'annexe C6 car il y a des ";
    const std::vector<Cas> cas = {
        {"commune, INSEE and coordinates",
         [](clsZORCol& c) {
             // Clears the study's commune and INSEE code through the current pole, and sets one
             // pole's x and the other's y to zero. The message then lists every missing item in
             // that order, each followed by ", ".
             ggZOR()->Commune.clear();
             ggZOR()->Insee.clear();
             c.Item(0)->Support->posx = "0";
             c.Item(1)->Support->posy = "0.0";
         },
         "L'export de l'annexe C6 ne peut pas se faire car les informations suivantes ne sont pas renseignées : \r\n"
         "Commune, Insee, Latitude et longitude P1, Latitude et longitude P2, \r\n"
         "Renseignez la commune et le code Insee dans les données générales de l'étude (menu « Etude d'appui », "
         "« Saisie des données », « Générales »).\r\n"
         "Renseignez ce qui manque dans les données de chaque appui nommé : choisissez-le dans la liste des "
         "appuis, puis menu « Etude d'appui », « Saisie des données », « Appui »."},
        {"a direction without cable",
         [](clsZORCol& c) {
             // A cable of blanks counts as no cable: P2 gets a second direction without one.
             c.Item(1)->DirTV(1, 1)->Cable = "  ";
             // nbDirTV(1, 0) leaves P2 with no direction on level 1 and no lump sum, so it is
             // refused as bare.
             c.Item(1)->nbDirTV(1, 2);
         },
         refus + "directions sans câble : P2, "},
        {"a bare pole", [](clsZORCol& c) { c.Item(1)->nbDirTV(1, 0); }, refus + "appuis sans direction ni forfait de branchement : P2, "},
        // A pole made on the plan has no type yet: read back, its row would
        // end the reading.
        {"a pole without type", [](clsZORCol& c) { c.Item(0)->Support->RefMirald = " "; },
         refus + "appuis sans type d'appui : P1, \r\nRenseignez ce qui manque dans les données de chaque appui nommé : "
                 "choisissez-le dans la liste des appuis, puis menu « Etude d'appui », « Saisie des données », "
                 "« Appui »."},
        // The current pole of a study read before still carries its header:
        // an empty export would replace the annex.
        {"no pole", [](clsZORCol& c) { c = clsZORCol(); },
         "L'export de l'annexe C6 ne peut pas se faire : l'étude ne contient aucun appui."},
    };
    for (const Cas& k : cas) {
        EnvEcriture env;
        auto col = etudeDe({poleEcrit("P1", "NX7-TEST", {{1, 0, 30, "TEST CU"}}),
                            poleEcrit("P2", "NX7-TEST", {{1, 0, 30, "TEST CU"}})});
        k.prepare(*col);
        // Each case gives exactly one message and a failed check.
        EXPECT_FALSE(col->ExportResultatsC6OK()) << k.quoi;
        EXPECT_EQ(env.ui().messages, std::vector<QString>{k.message}) << k.quoi;
    }
    // A bare pole with a connection lump sum, and one with a direction, pass.
    EnvEcriture env;
    auto col = etudeDe({poleEcrit("P1", "NX7-TEST", {{1, 0, 30, "TEST CU"}}), poleEcrit("P2", "NX7-TEST", {})});
    // A pole with no direction passes when it has a TV connection lump sum.
    col->Item(1)->Support->ForfaitBranchementsTV = 1;
    EXPECT_TRUE(col->ExportResultatsC6OK());
    EXPECT_TRUE(env.ui().messages.empty());
}

TEST(ExportC6, AdressesEtMilieuxManquantsArretentAvantToutClasseur)
{
    EnvEcriture env;
    auto p1 = poleEcrit("P1", "NX7-TEST", {{1, 0, 30, "TEST CU"}});
    auto p2 = poleEcrit("P2", "POT12", {{1, 0, 30, "TEST CU"}});
    auto p3 = poleEcrit("P3", "NX7-TEST", {{1, 0, 30, "TEST CU"}});
    auto col = etudeDe({p1, p2, p3});
    // P2 is a POT12 whose address is cleared, yet only P3 is named in the address message.
    p2->Support->Adresse.clear();
    p3->Support->Adresse = " ";
    p1->Support->Milieu.clear();
    const QString source = env.etudes() + "/etude.xlsx";
    fabriqueClasseurEtude(source);
    ggFichierListeAppuis = source;
    // The first call stops at the missing addresses and does not report P1's missing milieu. Once
    // P3 has an address, the second call reports the milieu. So one kind of fault is shown per
    // attempt.
    EXPECT_FALSE(col->ExportResultatsC6(source));
    p3->Support->Adresse = "2 rue Haute";
    EXPECT_FALSE(col->ExportResultatsC6(source));
    const QString aide = "\r\nRenseignez ce qui manque dans les données de chaque appui nommé : choisissez-le dans "
                         "la liste des appuis, puis menu « Etude d'appui », « Saisie des données », « Appui ».";
    EXPECT_EQ(env.ui().messages,
              (std::vector<QString>{"Attention, vous ne pouvez pas exporter l'annexe C6 car il y a des adresses manquantes : P3, " + aide,
                                    "Attention, vous ne pouvez pas exporter l'annexe C6 car il y a des milieux non renseignés : P1, " + aide}));
    // Neither refusal wrote a file beside the study workbook.
    EXPECT_EQ(QDir(env.etudes()).entryList(QDir::Files), QStringList{"etude.xlsx"});
}

TEST(ExportC6, UnEchecLaisseLesFichiersEtRestaureLePoleCourant)
{
    struct Cas {
        const char* quoi;
        QStringList feuilles;
        bool fige;
        bool source;
    };
    const std::vector<Cas> cas = {
        {"read-only folder", {}, true, true},
        {"missing study workbook", {}, false, false},
        {"damaged study workbook", {}, false, true},
        {"legacy .xls study workbook", {}, false, true},
    };
    for (const Cas& k : cas) {
        EnvEcriture env;
        auto p1 = poleEcrit("P1", "NX7-TEST", {{1, 0, 30, "TEST CU"}});
        auto p2 = poleEcrit("P2", "NX7-TEST", {{1, 0, 30, "TEST CU"}});
        auto col = etudeDe({p1, p2});
        p1->RefCommande.clear();
        const QString source = env.etudes() + "/etude.xlsx";
        // The "missing study workbook" case makes no file, so octets gives an empty array both
        // before and after.
        if (k.source)
            fabriqueClasseurEtude(source, k.feuilles);
        // The damaged and legacy cases overwrite the made workbook with bytes that are not a
        // readable xlsx package. Those bytes are what the export must leave untouched.
        if (std::string(k.quoi).starts_with("damaged") || std::string(k.quoi).starts_with("legacy")) {
            QFile f(source);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(std::string(k.quoi).starts_with("damaged") ? QByteArray("PK\x03\x04 tronqué", 14)
                                                                : QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(512, '\0'));
        }
        ggFichierListeAppuis = source;
        const QByteArray avant = octets(source);
        bool attente = false;
        // Records the waiting indicator, so the test can check it is switched off again after the
        // failure.
        calc::crochets().attenteVisible = [&](bool v) { attente = v; };
        {
            // An empty path asks for no read-only folder. Only the first case freezes the studies
            // folder.
            DossierFige fige(k.fige ? env.etudes() : QString());
            if (k.fige && !fige.ok())
                GTEST_SKIP() << "no way to make a folder read-only here";
            EXPECT_FALSE(col->ExportResultatsC6(source)) << k.quoi;
        }
        calc::crochets().attenteVisible = nullptr;
        const auto& m = env.ui().messages;
        ASSERT_EQ(m.size(), 1u) << k.quoi << texte({m.begin(), m.end()});
        EXPECT_TRUE(m[0].startsWith("Erreur export liste appuis : ")) << m[0].toStdString();
        // The current pole is p1 again after the failure, even though the export walks through
        // every pole.
        EXPECT_EQ(ggZOR(), p1) << k.quoi;
        EXPECT_FALSE(attente) << k.quoi;
        EXPECT_EQ(octets(source), avant) << k.quoi << ": the input, byte for byte";
        // No annex and no temporary file are left. The folder holds only the study workbook, when
        // one was made.
        EXPECT_EQ(QDir(env.etudes()).entryList(QDir::Files | QDir::Hidden),
                  k.source ? QStringList{"etude.xlsx"} : QStringList{})
            << k.quoi;
    }
}

TEST(ExportC6, VerdictsDesCouleursDExport)
{
    using namespace CouleursVerdict;
    // A support with a remaining capacity of 2 against a load of 1500 is green. With a load of
    // 2500 and hypothesis 0 at 2500 (hypothesis A), class NX gives orange, another class gives
    // red, and a network pole gives red.
    clsSupport S;
    S.Nature = "NX";
    S.Classe = "NX";
    S.EffortN = 2;
    S.EffortDP = 1;
    S.EffortAComparer = 2;
    S.EffortMaxi = 1500;
    EXPECT_EQ(ecriture::CouleurVerdictExcel(S, true), VertExcel);
    S.EffortMaxi = 2500;
    S.EffortMaxiHypo(0, 2500); // A
    EXPECT_EQ(ecriture::CouleurVerdictExcel(S, true), OrangeExcel) << "class NX: A without C";
    S.Classe = "NXX";
    EXPECT_EQ(ecriture::CouleurVerdictExcel(S, true), RougeExcel) << "other class: A alone";
    S.Classe = "NX";
    S.RefMirald = "EDF BT";
    EXPECT_EQ(ecriture::CouleurVerdictExcel(S, true), RougeExcel) << "network pole: amber becomes red";
    S.RefMirald.clear();
    // A metal pole is red with fibre but green without fibre. Once the calculation is marked
    // incomplete, it is red without fibre too.
    S.Nature = "FM";
    EXPECT_EQ(ecriture::CouleurVerdictExcel(S, true), RougeExcel) << "metal";
    EXPECT_EQ(ecriture::CouleurVerdictExcel(S, false), VertExcel) << "without fibre: nothing loaded";
    S.CalculIncomplet = true;
    EXPECT_EQ(ecriture::CouleurVerdictExcel(S, false), RougeExcel) << "incomplete calculation";
    S.Nature = "NX";
    // A zero maximum effort on a wooden pole is also treated as an incomplete calculation and
    // shown red.
    S.EffortMaxi = 0;
    EXPECT_EQ(ecriture::CouleurVerdictExcel(S, true), RougeExcel) << "incomplete calculation";

    // Going by these cases, only POT12, ORT5 and lowercase pot or ort are without results; POT,
    // trimmed or not, and NX7 have them.
    for (auto [ref, avec] : std::vector<std::pair<QString, bool>>{
             {"POT", true}, {" POT ", true}, {"pot", false}, {"POT12", false}, {"ORT5", false}, {"ort", false}, {"NX7", true}}) {
        clsSupport P;
        P.RefMirald = ref;
        EXPECT_EQ(ecriture::AvecResultats(P), avec) << ref.toStdString();
    }
    // Blanks inside are dropped (" 1 2" gives 12). Halves round to the even number: 2.5 gives 2,
    // 3.5 gives 4. A text with other characters gives 0, and 40000 throws.
    EXPECT_EQ(ecriture::NumeroExport("3"), 3);
    EXPECT_EQ(ecriture::NumeroExport(" 1 2"), 12);
    EXPECT_EQ(ecriture::NumeroExport("2.5"), 2);
    EXPECT_EQ(ecriture::NumeroExport("3.5"), 4);
    EXPECT_EQ(ecriture::NumeroExport("(2)"), 0);
    EXPECT_THROW(ecriture::NumeroExport("40000"), ErreurZor);
}

}

namespace {

// The words of one page of a PDF by poppler's boxes, y downwards.
struct MotPdf {
    double x0, y0, x1, y1;
    QString texte;
};
std::vector<MotPdf> motsPage(const QString& pdf, int page)
{
    std::vector<MotPdf> mots;
    // Runs pdftotext with -bbox on the one page, from -f to -l, writing to standard output. Each
    // word's box and text are then read from the output with the pattern below.
    const auto r = essai::lance(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                                             QString::number(page), QStringLiteral("-l"),
                                                             QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression motif(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = motif.globalMatch(QString::fromUtf8(r.sortie)); it.hasNext();) {
        const auto m = it.next();
        mots.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble(), m.captured(5)});
    }
    return mots;
}

// Printed, the export sheet's pages each begin at a pole's first row, its
// name in the title column, also the right-hand pages (a page that began
// inside a pole named none); a comment longer than its pole's first row is
// printed whole over the pole's rows (it was cut at 409 points), and one
// longer than the pole's rows can ever hold says at its top that its end is
// not printed, the cell keeping the whole comment for the reader.
TEST(ExportC6, PagesParAppuiEtCommentairesEntiers)
{
    EnvEcriture env;
    std::vector<ZORPtr> poles;
    QStringList noms;
    // Thirty poles. Pole i has 3 + i % 4 directions, except pole 11, which has one. For example,
    // POLE-04 has 3 + 0 = 3 rows and POLE-05 has 3 + 1 = 4. Each direction's name is unique.
    for (int i = 1; i <= 30; ++i) {
        const QString nom = QStringLiteral("POLE-%1").arg(i, 2, 10, QLatin1Char('0'));
        noms << nom;
        std::vector<Dir> directions;
        const int n = i == 11 ? 1 : 3 + i % 4;
        for (int d = 0; d < n; ++d)
            directions.push_back({1, 40.0 * d, 30, QStringLiteral("TEST CU"), 0, QStringLiteral("V%1-%2").arg(i).arg(d)});
        poles.push_back(poleEcrit(nom, QStringLiteral("NX7-TEST"), directions));
    }
    QStringList phrases;
    for (int k = 1; k <= 40; ++k)
        phrases << QStringLiteral("Constat %1 : appui penché côté chaussée, fissure au pied, prévoir la nacelle.").arg(k);
    // Some 46 lines of the comment's column: more than a row holds, less
    // than a page.
    const QString longue = phrases.join(QLatin1Char(' '));
    // The same text as longue. On POLE-04's three rows it fits; on POLE-11's single row it cannot,
    // so only that one is marked as too long.
    const QString tresLongue = longue;
    poles[3]->Support->Commentaire = longue;       // 3 rows
    poles[10]->Support->Commentaire = tresLongue;  // 1 row
    // An address of 200 characters: its row raised to show it whole.
    const QString adresse = QStringLiteral("Lieu-dit des Grands Champs, chemin rural numéro 12 dit de la Croix "
                                           "Blanche, face au transformateur, Saint-Étienne-de-Saint-Geoirs, "
                                           "entrée par la cour de la ferme");
    poles[5]->Support->Adresse = adresse;
    const ZORColPtr col = exporteEtude(env, poles);
    ASSERT_TRUE(col);
    const QString sortie = env.etudes() + QStringLiteral("/CMD-1_C6.xlsx");

    // The workbook: the long comment's rows as high as its lines need, the
    // very long one marked, both cells holding the comments whole.
    classeur::Application xl = classeur::Application::Nouvelle();
    const classeur::Workbook wb = xl.Workbooks().Add(sortie);
    const int n = wb.Sheets().Count();
    const classeur::Worksheet x = wb.Sheets(n);
    ASSERT_EQ(x.Name(), "Export 1");
    std::vector<int> premieres;
    // Each pole's first row is found by its name in column A. The rows between two of them belong
    // to the first pole.
    for (int r = 9; r <= 400; ++r)
        if (noms.contains(x.Cells(r, 1).Text()))
            premieres.push_back(r);
    ASSERT_EQ(premieres.size(), 30u);
    const int p4 = premieres[3], p5 = premieres[4], p11 = premieres[10];
    EXPECT_EQ(x.Cells(p4, 41).Text(), longue);
    EXPECT_EQ(x.Cells(p11, 41).Text(), tresLongue);
    double hauteur = 0;
    // POLE-04's rows together must be at least as high as the wrapped comment needs in column AO
    // (41) at its font size.
    for (int r = p4; r < p5; ++r)
        hauteur += x.Rows(r).RowHeight();
    const double taille = x.Cells(p4, 41).Font().Size();
    EXPECT_GE(hauteur, classeur::HauteurLignes(classeur::LignesRenvoyees(longue, x.Columns(41).Width(), taille), taille));
    // The mark is carried by the number format, so the cell's value stays the whole comment.
    EXPECT_TRUE(x.Cells(p11, 41).NumberFormat().contains(QStringLiteral("trop long")));
    EXPECT_FALSE(x.Cells(p4, 41).NumberFormat().contains(QStringLiteral("trop long")));
    const int p6 = premieres[5];
    EXPECT_EQ(x.Cells(p6, 3).Text(), adresse);
    const double tailleAdresse = x.Cells(p6, 3).Font().Size();
    // The 200-character address in column C (3) gets a row as high as its wrapped lines need.
    EXPECT_GE(x.Rows(p6).RowHeight(),
              classeur::HauteurLignes(classeur::LignesRenvoyees(adresse, x.Columns(3).Width(), tailleAdresse), tailleAdresse));

    const QString seule = env.etudes() + QStringLiteral("/export-c6-pages.xlsx");
    const QStringList pdf = imprimeExport(wb, seule);
    ASSERT_EQ(pdf.size(), 1);
    const int pages = essai::pagesPdf(pdf[0]);
    // At least six export pages, so page breaks must fall between poles several times.
    ASSERT_GE(pages - (n - 1), 6);
    // Each page of the export: under the repeated titles (their last row
    // reads "Nom" in column A), the first row printed is a pole's first.
    for (int p = n; p <= pages; ++p) {
        const std::vector<MotPdf> mots = motsPage(pdf[0], p);
        double titres = -1;
        for (const MotPdf& m : mots)
            if (m.texte == QLatin1String("Nom"))
                titres = std::max(titres, m.y1);
        ASSERT_GT(titres, 0) << "page " << p;
        double haut = 1e9;
        QString premier;
        for (const MotPdf& m : mots)
            if (m.y0 > titres && m.y0 < haut) {
                haut = m.y0;
                premier = m.texte;
            }
        bool nomme = false;
        for (const MotPdf& m : mots)
            nomme = nomme || (noms.contains(m.texte) && std::abs(m.y0 - haut) < 3);
        EXPECT_TRUE(nomme) << "page " << p << " begins with « " << premier.toStdString() << " »";
    }
    const QString texte = essai::textePdf(pdf[0]);
    // The mark's text is printed, and so is the comment's last sentence, checked with blanks
    // removed.
    EXPECT_TRUE(texte.contains(QStringLiteral("Commentaire trop long pour sa case"))) << texte.left(2000).toStdString();
    EXPECT_TRUE(essai::textePdfSansBlancs(pdf[0]).contains(QStringLiteral("Constat40:appui")));

    // Read back, the export sheet gives the comments whole.
    ggZORCol() = std::make_shared<clsZORCol>();
    // Answers the sheet choice without the window. The answer is the position of Export 1, counted
    // from 1, once Bases and Photos are removed, which is how the window numbers its lines. The
    // printed copy seule is read back, and the hook is restored right after.
    lecteur::choixFeuille() = [](QStringList feuilles) {
        feuilles.removeAll(QStringLiteral("Bases"));
        feuilles.removeAll(QStringLiteral("Photos"));
        return QString::number(feuilles.indexOf(QStringLiteral("Export 1")) + 1);
    };
    ggZORCol()->CreationCollection(seule);
    lecteur::choixFeuille() = lecteur::ChoixParFenetre;
    // Both poles are found again by name, and their comments come back whole from the cells.
    const ZORPtr lu4 = ggZORCol()->Item(noms[3], true), lu11 = ggZORCol()->Item(noms[10], true);
    ASSERT_TRUE(lu4 && lu11);
    EXPECT_EQ(lu4->Support->Commentaire, longue);
    EXPECT_EQ(lu11->Support->Commentaire, tresLongue);
}

}
