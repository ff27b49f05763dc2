// "Annexe C7-Récapitulatif de commande et de restitutions poteaux.xlsx": the
// order sheet (poles to order, A4 portrait) and the restitution sheet (poles
// returned, A4 landscape), each a table that prints on one page with its
// heading. The program writes the header values D3, H3, B4, K5, K7 of the
// first sheet and one row per pole from row 18 on each sheet; every other
// cell is ours. The header fields are ranges made one cell, the written cell
// their top-left.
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
}

void feuilleCommande(const classeur::Worksheet& f)
{
    f.Name(QStringLiteral("Commande"));
    // 894 pixels, 671 points: 496 at 74 % between the 537 of the margins of a
    // portrait page, with room for a spreadsheet whose font makes the columns a
    // few hundredths wider.
    largeursPixels(f, 1, {103, 89, 96, 89, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47, 47});
    gabarit(f, QStringLiteral("A1:O%1").arg(DerniereLigneCommande), DerniereLigneCommande);
    hauteurs(f, 12, 15, 4);

    etiquette(f, "A1:O1", QStringLiteral("ANNEXE C7 - RÉCAPITULATIF DE COMMANDE ET DE RESTITUTIONS POTEAUX"));
    f.Range("A1").Font().Size(12);
    etiquettes(f, {{"A3:C3", "Réf. commande :"}, {"G3", "Date :"}, {"A4", "Commune :"},
                   {"I5:J5", "Opérateur :"}, {"I7:J7", "Sous-traitant :"}});
    champs(f, {"D3:F3", "H3:J3", "B4:H4", "K5:O5", "K7:O7"});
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
    f.PageSetup().Zoom(74);
}

void feuilleRestitution(const classeur::Worksheet& f)
{
    f.Name(QStringLiteral("Restitution"));
    // 1 367 pixels, 1 025 points: 738 at 72 % between the 784 of the margins of
    // a landscape page (the same room as above).
    largeursPixels(f, 1, {145});
    for (int c = 2; c <= 27; ++c)
        largeursPixels(f, c, {47});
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
    f.PageSetup().Zoom(72);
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
