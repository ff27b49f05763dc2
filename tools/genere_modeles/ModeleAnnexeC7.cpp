// "Annexe C7-Récapitulatif de commande et de restitutions poteaux.xlsx": the
// order sheet (poles to order) and the restitution sheet (poles returned).
// The program writes the header values D3, H3, B4, K5, K7 of the first sheet
// and one row per pole from row 18 on each sheet; every other cell is ours.
#include "Modeles.h"
#include "OutilsModeles.h"
#include "classeur/OuvreExcel.h"

namespace {

constexpr int PremiereLigne = 18;
constexpr int DerniereLigne = 117;

void feuilleCommande(const classeur::Worksheet& f)
{
    using namespace modeles;
    f.Name(QStringLiteral("Commande"));
    libelle(f, "A1", QStringLiteral("ANNEXE C7 - RÉCAPITULATIF DE COMMANDE ET DE RESTITUTIONS POTEAUX"), true);
    libelle(f, "A3", QStringLiteral("Réf. commande :"), true);
    cadre(f, "D3");
    libelle(f, "G3", QStringLiteral("Date :"), true);
    cadre(f, "H3");
    libelle(f, "A4", QStringLiteral("Commune :"), true);
    cadre(f, "B4");
    libelle(f, "I5", QStringLiteral("Opérateur :"), true);
    cadre(f, "K5");
    libelle(f, "I7", QStringLiteral("Sous-traitant :"), true);
    cadre(f, "K7");
    libelle(f, "A10", QStringLiteral("Poteaux à commander : une ligne par appui renforcé ou remplacé."));
    libelle(f, "A11", QStringLiteral("1 ou 2 : nombre de poteaux commandés dans la catégorie."));

    entete(f, "E16", QStringLiteral("Poteaux métal"));
    entete(f, "J16", QStringLiteral("Poteaux composite"));
    const char* colonnes[] = {"Appui", "Réf. appui existant", "Opération", "Réf. appui commandé",
                              "M2/ME 7 m", "M2/ME 8 m", "M2 10 m", "M4 7 m", "M4 8 m",
                              "FL/FC 7 m", "FL/FC 8 m", "FL/FC 10 m", "FR 7 m", "FR 8 m", "FR 10 m"};
    for (int c = 1; c <= 15; ++c)
        entete(f, f.Cells(17, c).Address(), QString::fromUtf8(colonnes[c - 1]));
    f.Rows(17).RowHeight(30);
    modeles::cadre(f, QStringLiteral("A%1:D%2").arg(PremiereLigne).arg(DerniereLigne));
    modeles::cadre(f, QStringLiteral("E%1:O%2").arg(PremiereLigne).arg(DerniereLigne), true);
    largeurs(f, 1, {18, 16, 14, 16, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8});
    f.PageSetup().Zoom(55);   // every column on the width of a page
}

void feuilleRestitution(const classeur::Worksheet& f)
{
    using namespace modeles;
    f.Name(QStringLiteral("Restitution"));
    libelle(f, "A1", QStringLiteral("RESTITUTIONS POTEAUX"), true);
    libelle(f, "A3", QStringLiteral("Poteaux restitués : une ligne par appui remplacé."));
    libelle(f, "A4", QStringLiteral("1 ou 2 : nombre de poteaux restitués dans la catégorie."));

    entete(f, "B16", QStringLiteral("Bois"));
    entete(f, "H16", QStringLiteral("Métal"));
    entete(f, "V16", QStringLiteral("Composite"));
    const char* colonnes[] = {"Appui / Réf.", "Bois 6,25 m", "Bois 7 m", "Bois 8 m", "Bois BO 7 m",
                              "Bois BO 8 m", "Bois 10 m", "Métal 6 m", "Métal 7 m", "Métal 8 m",
                              "MX 6 m", "MX 7 m", "MX 8 m", "MT 6 m", "MT 7 m", "MT 8 m",
                              "M2/ME 7 m", "M2/ME 8 m", "M2 10 m", "M4 7 m", "M4 8 m",
                              "FL/FC 7 m", "FL/FC 8 m", "FL/FC 10 m", "FR 7 m", "FR 8 m", "FR 10 m"};
    for (int c = 1; c <= 27; ++c)
        entete(f, f.Cells(17, c).Address(), QString::fromUtf8(colonnes[c - 1]));
    f.Rows(17).RowHeight(30);
    modeles::cadre(f, QStringLiteral("A%1:A%2").arg(PremiereLigne).arg(DerniereLigne));
    modeles::cadre(f, QStringLiteral("B%1:AA%2").arg(PremiereLigne).arg(DerniereLigne), true);
    f.Columns(1).ColumnWidth(24);
    for (int c = 2; c <= 27; ++c)
        f.Columns(c).ColumnWidth(7);
    f.PageSetup().Zoom(45);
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
