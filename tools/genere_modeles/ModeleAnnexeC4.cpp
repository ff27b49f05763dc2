// "Annexe C4-Fiche MIRALD.xlsx": the pole record, one A4 landscape page. Every
// tick box is a framed, centred, bold cell, so that writing "" into it keeps
// its look; every entry box is a range made one framed cell beside its label,
// the written cell its top-left, as wide as the values it takes (addresses,
// communes, subcontractors; a longer name, address, commune, centre or
// subcontractor runs over lines, any other value is made smaller to be shown
// whole). The electrical distance box is filled in by
// hand: the program never writes it.
#include "Modeles.h"
#include "OutilsModeles.h"
#include "classeur/OuvreExcel.h"

namespace {

// A tick box and its label (label cell, box cell).
struct Case {
    const char* libelle;
    const char* texte;
    const char* cellule;
};

void fabrique(const QString& chemin)
{
    using namespace modeles;
    classeur::Application xl;
    lectbd::OuvreExcel(xl);
    const auto wb = xl.Workbooks().Add();
    const auto f = wb.Sheets(1);
    f.Name(QStringLiteral("Fiche MIRALD"));
    largeurs(f, 1, {5, 5, 11, 11, 5, 2, 16, 5, 12, 5, 5, 2, 20, 5, 9, 7, 5, 12, 7, 5, 10});
    f.Range("A1:U45").Font().Size(10);
    hauteurs(f, 1, 45, 13.5);

    libelle(f, "A1", QStringLiteral("ANNEXE C4 - FICHE MIRALD"), true);
    libelles(f, {{"A3", "Sous-traitant :"}, {"A4", "N° de commande :"}, {"A8", "Appui :"}, {"A9", "Commune :"},
                 {"A11", "X :"}});
    // The labels between two boxes stand against the box they name.
    etiquettes(f, {{"Q2", "Date :"}, {"I8", "Adresse :"}, {"I9:J9", "INSEE :"}, {"N9:R9", "Centre :"},
                   {"K11:L11", "Y :"}},
               classeur::xlRight);
    champs(f, {"R2:U2", "I4:P4", "K9:M9", "C11:J11", "M11:T11"});
    // Names and addresses run over lines (the program raises the row).
    for (const char* c : {"I3:P3", "D8:H8", "J8:U8", "D9:H9", "S9:U9"})
        champLong(f, QString::fromLatin1(c));

    libelle(f, "A15", QStringLiteral("Type et hauteur de l'appui posé (appui de remplacement, sinon appui existant)"),
            true);
    libelle(f, "P17", QStringLiteral("Hauteur"), true);
    libelle(f, "A28", QStringLiteral("Appui stratégique"), true);
    libelle(f, "O21", QStringLiteral("Milieu"), true);
    libelle(f, "O26", QStringLiteral("Voisinage électrique"), true);
    libelle(f, "O34", QStringLiteral("Accès véhicule"), true);
    libelle(f, "O38", QStringLiteral("Stratégique"), true);

    const Case cases[] = {
        {"A5", "Appui conservé", "G5"}, {"A6", "Appui remplacé", "G6"},
        {"H5", "Appui renforcé", "N5"}, {"H6", "Appui conservé à recaler", "N6"},
        {"C18", "Bois", "E18"}, {"C19", "Métal", "E19"}, {"C20", "Composite", "E20"},
        {"G18", "MS / FS", "H18"}, {"G19", "MI", "H19"}, {"G20", "M2 / M0 / ME / FL", "H20"},
        {"I18", "-", "K18"}, {"I19", "Jumelé", "K19"}, {"I20", "MF / M4 / FR", "K20"},
        {"M18", "B3 / M3 / classe Z", "N18"}, {"M19", "Classe H / MH / FH", "N19"},
        {"M20", "Renforcé / MC / ME / FC", "N20"},
        {"S18", "6 m", "T18"}, {"P19", "7 m", "Q19"}, {"S19", "8 m", "T19"},
        {"P20", "10 m", "Q20"}, {"S20", "12 m", "T20"},
        {"I22", "Ancrage", "J22"},
        {"S22", "BMP", "T22"}, {"S23", "TER", "T23"}, {"S24", "ROC", "T24"}, {"S25", "SOC", "T25"},
        {"S26", "BNC", "T26"}, {"S27", "BNP", "T27"}, {"S28", "BGC", "T28"}, {"S29", "BGP", "T29"},
        {"S30", "HAC", "T30"}, {"S31", "HAP", "T31"}, {"S32", "HBC", "T32"}, {"S33", "HBP", "T33"},
        {"S34", "INV", "T34"}, {"S35", "IN8", "T35"}, {"S36", "IN9", "T36"},
        {"I29", "SPB", "J29"}, {"I30", "SPC", "J30"}, {"I31", "PCG", "J31"}, {"I32", "PCP", "J32"},
        {"I33", "PCH", "J33"}, {"I37", "TCR", "J37"}, {"I38", "TDL", "J38"}, {"I39", "TRM", "J39"},
        {"I40", "TRN", "J40"}, {"I41", "VID", "J41"}, {"S38", "PCE", "T38"},
    };
    for (const auto& c : cases) {
        libelle(f, QString::fromUtf8(c.libelle), QString::fromUtf8(c.texte));
        cadre(f, QString::fromUtf8(c.cellule), true, true);
    }

    libelle(f, "A43", QStringLiteral("Distance électrique (m) :"), true);
    cadre(f, "E43:F43", true, true);
    libelle(f, "A45", QStringLiteral("À compléter sur le terrain pour tout appui en voisinage électrique."));
    // 1 281 pixels, 961 points: 711 at 74 % between the 784 of the margins of
    // a landscape page (room for a spreadsheet whose font makes the columns a
    // few hundredths wider), and the 45 rows 450 of its 523.
    page(f, classeur::xlLandscape, 0.4, 0.5, 0.2);
    f.PageSetup().Zoom(74);
    f.PageSetup().PrintArea(QStringLiteral("$A$1:$U$45"));
    wb.SaveAs(chemin, classeur::xlOpenXMLWorkbook);
    wb.Close();
}

const bool inscrit = modeles::Inscrit("Annexe C4-Fiche MIRALD.xlsx", &fabrique);

}
