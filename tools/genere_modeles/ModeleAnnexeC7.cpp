// "Annexe C7-Récapitulatif de commande et de restitutions poteaux.xlsx": the
// order sheet (poles to order, A4 portrait) and the restitution sheet (poles
// returned, A4 landscape), each a table one page wide whose column headings
// (rows 16 and 17) are printed again at the top of every page. The program
// writes the header values D3, H3 (a date shown dd/mm/yyyy), B4, K5, K7 of
// the first sheet and one row per pole from row 18 on each sheet; every
// other cell is ours. The header fields are ranges made one cell, the
// written cell their top-left; the poles' names run over lines, references
// and header values longer than their cell are made smaller to be shown
// whole.
#include "Modeles.h"
#include "OutilsModeles.h"
#include "classeur/OuvreExcel.h"

namespace {

using namespace modeles;

constexpr int PremiereLigne = 18;
// The rows framed on each sheet: as many as a page holds under the heading;
// further poles are written below, on the next page.
constexpr int DerniereLigneCommande = 67;
constexpr int DerniereLigneRestitution = 52;

// The sheet's font, the row heights of its title and of its table.
void gabarit(const classeur::Worksheet& f, const QString& zone, int derniereLigne)
{
    f.Range(zone).Font().Size(10);
    hauteurs(f, 1, derniereLigne, 13.5);
    f.Rows(1).RowHeight(18);
    f.Rows(17).RowHeight(40);   // three lines of heading
}

// Row 16: a heading over a group of columns; row 17: one per column,
// wrapped within its column; the framed rows below.
void tableau(const classeur::Worksheet& f, std::initializer_list<Zone> groupes, const char* const* colonnes,
             int nbColonnes, int derniereLigne)
{
    for (const Zone& g : groupes) {
        etiquette(f, QString::fromUtf8(g.plage), QString::fromUtf8(g.texte), classeur::xlCenter);
        contour(f.Range(QString::fromUtf8(g.plage)));
    }
    for (int c = 1; c <= nbColonnes; ++c) {
        const auto r = f.Cells(17, c);
        etiquette(f, r.Address(), QString::fromUtf8(colonnes[c - 1]), classeur::xlCenter);
        r.WrapText(true);
        r.Interior().Color(0xEEEEEE);
        contour(r);
    }
    const auto lignes = f.Range(f.Cells(PremiereLigne, 1), f.Cells(derniereLigne, nbColonnes));
    lignes.Borders().LineStyle(classeur::xlContinuous);
    lignes.VerticalAlignment(classeur::xlCenter);
    lignes.ShrinkToFit(true);
    // The poles' names run over lines (the program raises the row).
    const auto noms = f.Range(f.Cells(PremiereLigne, 1), f.Cells(derniereLigne, 1));
    noms.ShrinkToFit(false);
    noms.WrapText(true);
}

// Printed columns, one page wide, and the headings over every page.
void impression(const classeur::Worksheet& f, const QString& colonnes)
{
    f.PageSetup().FitToPagesWide(1);
    f.PageSetup().FitToPagesTall(0);
    f.PageSetup().PrintArea(colonnes);
    f.PageSetup().PrintTitleRows(QStringLiteral("$16:$17"));
}

void feuilleCommande(const classeur::Worksheet& f)
{
    f.Name(QStringLiteral("Commande"));
    // 954 pixels, 716 points, printed to the 537 between the margins of a
    // portrait page (about 72 %). The pole's name takes a name of 40
    // characters.
    largeursPixels(f, 1, {262, 89, 96, 89, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38, 38});
    gabarit(f, QStringLiteral("A1:O%1").arg(DerniereLigneCommande), DerniereLigneCommande);
    hauteurs(f, 12, 15, 4);

    etiquette(f, "A1:O1", QStringLiteral("ANNEXE C7 - RÉCAPITULATIF DE COMMANDE ET DE RESTITUTIONS POTEAUX"));
    f.Range("A1").Font().Size(12);
    etiquettes(f, {{"A3:C3", "Réf. commande :"}, {"G3", "Date :"}, {"A4", "Commune :"},
                   {"I5:J5", "Opérateur :"}, {"I7:J7", "Sous-traitant :"}});
    champs(f, {"D3:F3", "H3:J3"});
    // The commune, operator and subcontractor run over two lines.
    for (const char* c : {"B4:H4", "K5:O5", "K7:O7"})
        champLong(f, QString::fromLatin1(c));
    for (int l : {4, 5, 7})
        f.Rows(l).RowHeight(27);
    f.Range("H3").NumberFormat(QStringLiteral("dd/mm/yyyy"));
    libelle(f, "A10", QStringLiteral("Poteaux à commander : une ligne par appui renforcé ou remplacé."));
    libelle(f, "A11", QStringLiteral("1 ou 2 : nombre de poteaux commandés dans la catégorie."));

    const char* colonnes[] = {"Appui", "Réf. appui existant", "Opération", "Réf. appui commandé",
                              "M2/ME 7 m", "M2/ME 8 m", "M2 10 m", "M4 7 m", "M4 8 m",
                              "FL/FC 7 m", "FL/FC 8 m", "FL/FC 10 m", "FR 7 m", "FR 8 m", "FR 10 m"};
    tableau(f, {{"E16:I16", "Poteaux métal"}, {"J16:O16", "Poteaux composite"}}, colonnes, 15,
            DerniereLigneCommande);
    f.Range(QStringLiteral("E%1:O%2").arg(PremiereLigne).arg(DerniereLigneCommande))
        .HorizontalAlignment(classeur::xlCenter);

    page(f, classeur::xlPortrait, 0.4, 0.5, 0.2);
    impression(f, QStringLiteral("$A:$O"));
}

void feuilleRestitution(const classeur::Worksheet& f)
{
    f.Name(QStringLiteral("Restitution"));
    // 1 373 pixels, 1 030 points, printed to the 784 between the margins of a
    // landscape page (about 74 %). The first column takes a name of 40
    // characters and its reference.
    largeursPixels(f, 1, {333});
    for (int c = 2; c <= 27; ++c)
        largeursPixels(f, c, {40});
    gabarit(f, QStringLiteral("A1:AA%1").arg(DerniereLigneRestitution), DerniereLigneRestitution);
    hauteurs(f, 5, 15, 4);

    etiquette(f, "A1:AA1", QStringLiteral("RESTITUTIONS POTEAUX"));
    f.Range("A1").Font().Size(12);
    libelle(f, "A3", QStringLiteral("Poteaux restitués : une ligne par appui remplacé."));
    libelle(f, "A4", QStringLiteral("1 ou 2 : nombre de poteaux restitués dans la catégorie."));

    const char* colonnes[] = {"Appui / Réf.", "Bois 6,25 m", "Bois 7 m", "Bois 8 m", "Bois BO 7 m",
                              "Bois BO 8 m", "Bois 10 m", "Métal 6 m", "Métal 7 m", "Métal 8 m",
                              "MX 6 m", "MX 7 m", "MX 8 m", "MT 6 m", "MT 7 m", "MT 8 m",
                              "M2/ME 7 m", "M2/ME 8 m", "M2 10 m", "M4 7 m", "M4 8 m",
                              "FL/FC 7 m", "FL/FC 8 m", "FL/FC 10 m", "FR 7 m", "FR 8 m", "FR 10 m"};
    tableau(f, {{"B16:G16", "Bois"}, {"H16:U16", "Métal"}, {"V16:AA16", "Composite"}}, colonnes, 27,
            DerniereLigneRestitution);
    f.Range(QStringLiteral("B%1:AA%2").arg(PremiereLigne).arg(DerniereLigneRestitution))
        .HorizontalAlignment(classeur::xlCenter);

    page(f, classeur::xlLandscape, 0.4, 0.5, 0.2);
    impression(f, QStringLiteral("$A:$AA"));
}

void fabrique(const QString& chemin)
{
    classeur::Application xl;
    lectbd::OuvreExcel(xl);
    const auto wb = xl.Workbooks().Add();
    feuilleCommande(wb.Sheets(1));
    feuilleRestitution(wb.Sheets().Add(std::nullopt, wb.Sheets(1)));
    wb.Sheets(1).Activate();
    wb.SaveAs(chemin, classeur::xlOpenXMLWorkbook);
    wb.Close();
}

const bool inscrit =
    modeles::Inscrit("Annexe C7-Récapitulatif de commande et de restitutions poteaux.xlsx", &fabrique);

}
