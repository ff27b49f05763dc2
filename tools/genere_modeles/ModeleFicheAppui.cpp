// "Fiche appui.xlsx": the pole sheet, a form of 24 columns A to X printed on
// A4 portrait at 93 %: the data on the first page, the photos and the pole's
// diagram on the second, nothing beyond (the print area). The program writes
// the values, the direction rows 26 to 51, the added cables in rows 15 to 17
// and 20 to 23 in columns D, J, U and X, and the pictures at A64, M64, A84,
// M84 (270 x 230 points), A103 (270 x 270) and N109 (120 x 200), where the
// sheet is left empty. Every field is a range made one cell whose top-left
// cell is the one written; the columns are as wide as the values they hold,
// A to L and M to X each wider than a photo. The long texts of the heading
// (names, operator, subcontractor, commune, centre, address) run over two or
// three lines, the poles' names of the direction table over theirs (the
// program raises a row whose names need more lines); every other field makes
// a longer value smaller to show it whole. The form has no shapes: the program deletes them all before placing
// its pictures.
#include "Modeles.h"
#include "OutilsModeles.h"
#include "classeur/OuvreExcel.h"

namespace {

using namespace modeles;

constexpr double Ligne = 12;        // a line of the 10-point font
constexpr double TroisLignes = 36;  // three lines of the 9-point font
// The points of an A4 page's height between its margins, divided by the zoom.
constexpr double HauteurPage = (842 - 2 * 54) / 0.93;

void entete(const classeur::Worksheet& f)
{
    etiquette(f, "A1:N1", QStringLiteral("FICHE APPUI"));
    f.Range("A1").Font().Size(14);
    etiquettes(f, {{"Q1:S1", "Date :"}, {"F2:I2", "Réf. MIRALD :"}}, classeur::xlRight);
    champ(f, "T1:X1");
    f.Range("T1").NumberFormat(QStringLiteral("dd/mm/yyyy"));
    etiquettes(f, {
        {"A3:C3", "Appui :"}, {"F3:I3", "Opérateur :"}, {"A4:C4", "Commune :"}, {"N4:O4", "Centre :"},
        {"T4:U4", "INSEE :"}, {"A5:C5", "Adresse :"}, {"N5:O5", "X :"}, {"N6:O6", "Y :"},
        {"A7:D7", "FTTx mutualisé :"}, {"L7:P7", "FTTx amont :"}, {"S7:V7", "Branch. FTTx :"},
    });
    // The subcontractor's label stands over its field, which runs to the
    // right edge of the form.
    etiquette(f, "T2:X2", QStringLiteral("Sous-traitant :"));
    f.Range("T2:X2").VerticalAlignment(classeur::xlBottom);
    for (const char* c : {"A3:C3", "A4:C4", "A5:C5"})
        f.Range(QString::fromLatin1(c)).ShrinkToFit(true);
    champs(f, {"J2:O2", "V4:X4", "P5:S5", "P6:S6"});
    for (const char* c : {"D3:E3", "J3:S3", "T3:X3", "D4:M4", "P4:S4"})
        champLong(f, QString::fromLatin1(c), 9);
    champLong(f, QStringLiteral("D5:M6"));
    champs(f, {"E7:F7", "Q7:R7", "W7:X7"}, classeur::xlCenter);

    etiquette(f, "A8:X8", QStringLiteral("Contrôles terrain"));
    f.Range("A8:X8").Borders(classeur::xlEdgeBottom).LineStyle(classeur::xlContinuous);
    etiquettes(f, {
        {"A9:I9", "Contrôle visuel :"}, {"A10:I10", "Contrôle de verticalité :"},
        {"A11:I11", "Contrôle de flambement :"}, {"A12:I12", "Voisinage ERDF :"},
        {"L9:T9", "Pointe carrée :"}, {"L10:T10", "Secousses :"}, {"L11:T11", "Percussion :"},
        {"L12:T12", "Étiquette jaune :"},
    });
    etiquette(f, "W11:X11", QStringLiteral("Utilisable"), classeur::xlCenter);
    for (int l = 9; l <= 12; ++l) {
        champ(f, QStringLiteral("J%1:K%1").arg(l), classeur::xlCenter);
        champ(f, QStringLiteral("U%1:V%1").arg(l), classeur::xlCenter);
    }
    champ(f, "W12:X12", classeur::xlCenter);
}

// The added cables (rows 15 to 23 but 18 and 19, which hold other fields
// around the cells a fourth and fifth cable would take), then those fields.
void cables(const classeur::Worksheet& f)
{
    etiquette(f, "A14:C14", QStringLiteral("Câbles ajoutés"));
    f.Range("A14").Font().Size(9);
    f.Range("A14:C14").ShrinkToFit(true);
    const Zone titres[] = {{"D14:I14", "Câble"}, {"J14:T14", "Description"}, {"U14:W14", "Ø (mm)"}, {"X14", "g/m"}};
    for (const Zone& t : titres) {
        etiquette(f, QString::fromUtf8(t.plage), QString::fromUtf8(t.texte), classeur::xlCenter);
        contour(f.Range(QString::fromUtf8(t.plage)));
    }
    for (int l : {15, 16, 17, 20, 21, 22, 23}) {
        champ(f, QStringLiteral("D%1:I%1").arg(l));
        champ(f, QStringLiteral("J%1:T%1").arg(l));
        champ(f, QStringLiteral("U%1:W%1").arg(l), classeur::xlRight);
        champ(f, QStringLiteral("X%1").arg(l), classeur::xlRight);
    }
    etiquettes(f, {{"A18:C18", "Réhausse :"}, {"K18:M18", "Boîtier :"}, {"S18:T18", "Lovage :"},
                   {"E19:G19", "Nb boîtiers :"}, {"K19:O19", "Transition A/S :"}, {"S19:T19", "Dist. m :"}},
               classeur::xlRight);
    f.Range("A18:C18").ShrinkToFit(true);
    champs(f, {"F18:G18", "N18:R18", "P19:R19"});
    champs(f, {"H19:I19", "W18", "W19"}, classeur::xlCenter);
}

void directions(const classeur::Worksheet& f)
{
    etiquette(f, "A24:G24", QStringLiteral("Hypothèses :"), classeur::xlRight);
    champs(f, {"H24:I24", "J24:K24", "L24:M24"}, classeur::xlCenter);
    etiquette(f, "N24:X24", QStringLiteral("s/f : sans fibre, a/f : avec fibre, rpl. : remplaçant"), classeur::xlRight);
    f.Range("N24").Font().Bold(false);
    f.Range("N24").Font().Size(9);

    const char* titres[] = {"Appui", "Réf.", "Câble", "Portée (m)", "Angle (gr)", "Flèche",
                            "Appui adjacent", "Forfait TV", "Forfait FO", "Reste s/f (daN)", "Reste a/f (daN)",
                            "Reste rpl. (daN)"};
    for (int i = 0; i < 12; ++i) {
        const auto r = f.Range(f.Cells(25, 2 * i + 1), f.Cells(25, 2 * i + 2));
        etiquette(f, r.Address(), QString::fromUtf8(titres[i]), classeur::xlCenter);
        r.Font().Size(9);
        r.WrapText(true);
        r.Interior().Color(0xEEEEEE);
        contour(r);
    }
    // One field per pair of columns on every direction row; the program draws
    // the lines around the rows it fills.
    for (int l = 26; l <= 51; ++l)
        for (int i = 0; i < (l == 26 ? 12 : 8); ++i) {
            const auto r = f.Range(f.Cells(l, 2 * i + 1), f.Cells(l, 2 * i + 2));
            r.Merge();
            r.VerticalAlignment(classeur::xlCenter);
            // The poles' names run over lines (the program raises the row),
            // every other value is made smaller to fit.
            if (i == 0 || i == 6)
                r.WrapText(true);
            else
                r.ShrinkToFit(true);
            // Numbers and codes centred, names and texts from the left.
            if (i == 3 || i == 4 || i >= 7)
                r.HorizontalAlignment(classeur::xlCenter);
        }
    for (const char* c : {"Q26:R26", "S26:T26", "U26:V26", "W26:X26"})
        contour(f.Range(QString::fromLatin1(c)));
}

void bas(const classeur::Worksheet& f)
{
    etiquettes(f, {{"J52:L52", "Remplaçant :"}, {"J53:L53", "Opération :"}, {"J54:N54", "Stratégique :"},
                   {"S52:V52", "Milieu :"}, {"S53:V53", "Voisin. élec. :"}, {"S54:V54", "Véhicule :"}},
               classeur::xlRight);
    champs(f, {"M52:R52", "M53:R53"});
    champs(f, {"O54:R54", "W52:X52", "W53:X53", "W54:X54"}, classeur::xlCenter);
    etiquette(f, "A54:F54", QStringLiteral("Commentaire :"));
    const auto commentaire = f.Range("A55:X59");
    commentaire.Merge();
    commentaire.VerticalAlignment(classeur::xlTop);
    commentaire.WrapText(true);
    contour(commentaire);

    etiquette(f, "A63:F63", QStringLiteral("Photos"));
    etiquette(f, "A102:L102", QStringLiteral("Schéma de l'appui"));
    etiquette(f, "N105:S105", QStringLiteral("Hauteurs d'accrochage"));
    etiquettes(f, {{"N106:Q106", "Haute (m) :"}, {"N107:Q107", "Standard (m) :"}, {"N108:Q108", "Basse (m) :"}});
    champs(f, {"R106:S106", "R107:S107", "R108:S108"}, classeur::xlCenter);
}

void fabrique(const QString& chemin)
{
    classeur::Application xl;
    lectbd::OuvreExcel(xl);
    const auto wb = xl.Workbooks().Add();
    const auto f = wb.Sheets(1);
    f.Name(QStringLiteral("Fiche appui"));
    // Pairs of columns as the direction table has them: pole, reference,
    // cable, span, angle, sag | adjacent pole, the two flat rates and the
    // three remaining efforts. A to L and M to X are 388 and 360 pixels (a
    // photo is 360), 561 points in all: 522 printed at 93 % on the 559 of an
    // A4 page between its margins, with room for a spreadsheet whose font
    // makes the columns some hundredths wider. Within a pair the first
    // column is narrow where the heading needs the room of the second (the
    // pole's name over D and E).
    largeursPixels(f, 1, {28, 28, 12, 40, 90, 38, 18, 18, 16, 16, 43, 41,
                          52, 48, 20, 20, 20, 20, 48, 12, 36, 24, 30, 30});
    f.Range("A1:X123").Font().Size(10);
    f.Range("A14:X51").Font().Size(9);

    // The data (rows 1 to 62) fit the first page, the photos and the
    // diagram (rows 63 to 123) the second: checked below.
    hauteurs(f, 1, 62, Ligne);
    f.Rows(1).RowHeight(17);
    f.Rows(3).RowHeight(TroisLignes);
    f.Rows(4).RowHeight(TroisLignes);
    f.Rows(8).RowHeight(15);
    f.Rows(13).RowHeight(2);
    f.Rows(25).RowHeight(2 * Ligne);
    f.Rows(61).RowHeight(1);
    f.Rows(62).RowHeight(1);
    f.Rows(63).RowHeight(14);
    hauteurs(f, 64, 83, 12);      // a photo of 230 points in 240
    hauteurs(f, 84, 101, 13);     // and in 234
    f.Rows(102).RowHeight(14);
    hauteurs(f, 103, 123, 13.5);  // the diagram of 270 points, the legend of 200 from row 109

    entete(f);
    cables(f);
    directions(f);
    bas(f);

    for (const auto& [premiere, derniere] : {std::pair{1, 62}, std::pair{63, 123}})
        if (hauteurTotale(f, premiere, derniere) > HauteurPage)
            throw ErreurZor(ErreurZor::ErreurApplication,
                            QStringLiteral("Fiche appui : les lignes %1 à %2 dépassent la page.").arg(premiere).arg(derniere));
    page(f, classeur::xlPortrait, 0.25, 0.75, 22.0 / 72);
    f.PageSetup().Zoom(93);
    f.PageSetup().PrintArea(QStringLiteral("$A$1:$X$123"));
    f.HPageBreaks().Add(f.Range("A63"));
    wb.SaveAs(chemin, classeur::xlOpenXMLWorkbook);
    wb.Close();
}

const bool inscrit = modeles::Inscrit("Fiche appui.xlsx", &fabrique);

}
