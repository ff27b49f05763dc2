// "Fiche appui.xlsx": the pole sheet. 24 narrow columns A to X (twelve of them
// hold a 270-point photo); the program writes the values, the direction rows
// 26 to 51, the added cables from row 15 in columns D, J, U and X (so no label
// stands in those columns from row 15 to 23), and the pictures at A64, M64,
// A84, M84, A103 and N109, where the sheet is left empty. The form has no
// shapes: the program deletes them all before placing its pictures.
#include "Modeles.h"
#include "OutilsModeles.h"
#include "classeur/OuvreExcel.h"

namespace {

void fabrique(const QString& chemin)
{
    using namespace modeles;
    classeur::Application xl;
    lectbd::OuvreExcel(xl);
    const auto wb = xl.Workbooks().Add();
    const auto f = wb.Sheets(1);
    f.Name(QStringLiteral("Fiche appui"));
    for (int c = 1; c <= 24; ++c)
        f.Columns(c).ColumnWidth(4);   // 33 pixels: 24 columns fit an A4 page at 93 %

    libelle(f, "A1", QStringLiteral("FICHE APPUI"), true);
    libelle(f, "Q1", QStringLiteral("Date :"), true);
    f.Range("T1").NumberFormat(QStringLiteral("dd/mm/yyyy"));
    f.Range("T1").HorizontalAlignment(classeur::xlLeft);

    libelles(f, {
        {"F2", "Réf. MIRALD :"}, {"A3", "Appui :"}, {"H3", "Opérateur :"}, {"Q3", "Sous-traitant :"},
        {"A4", "Commune :"}, {"N4", "Centre :"}, {"T4", "INSEE :"}, {"A5", "Adresse :"}, {"N5", "X :"},
        {"N6", "Y :"}, {"A7", "FTTx mutualisé :"}, {"L7", "FTTx amont :"}, {"S7", "Branch. FTTx :"},
        {"A9", "Contrôle visuel :"}, {"A10", "Contrôle de verticalité :"}, {"A11", "Contrôle de flambement :"},
        {"A12", "Voisinage ERDF :"}, {"L9", "Pointe carrée :"}, {"L10", "Secousses :"}, {"L11", "Percussion :"},
        {"L12", "Étiquette jaune :"}, {"W11", "Utilisable"},
        {"A14", "Câbles ajoutés"}, {"D14", "Câble"}, {"J14", "Description"}, {"U14", "Ø (mm)"}, {"X14", "g/m"},
        {"A18", "Réhausse :"}, {"K18", "Boîtier :"}, {"S18", "Lovage :"}, {"E19", "Nb boît. :"},
        {"K19", "Transition A/S :"}, {"S19", "Dist. (m) :"}, {"A24", "Hypothèses :"},
        {"J52", "Remplaçant :"}, {"S52", "Milieu :"}, {"J53", "Opération :"}, {"S53", "Voisin. élec. :"},
        {"A54", "Commentaire :"}, {"J54", "Stratégique :"}, {"S54", "Véhicule :"},
        {"N105", "Hauteurs d'accrochage"}, {"N106", "Haute (m) :"}, {"N107", "Standard (m) :"},
        {"N108", "Basse (m) :"},
    });
    libelle(f, "A8", QStringLiteral("Contrôles terrain"), true);
    libelle(f, "A63", QStringLiteral("Photos"), true);
    libelle(f, "A102", QStringLiteral("Schéma de l'appui"), true);

    // Direction table headings, two columns each.
    const char* titres[] = {"Appui", "Réf.", "Câble", "Portée", "Angle gr", "Flèche",
                            "Adjacent", "Forf. TV", "Forf. FO", "Reste s/f", "Reste a/f", "Reste rpl."};
    for (int i = 0; i < 12; ++i)
        entete(f, f.Range(f.Cells(25, 2 * i + 1), f.Cells(25, 2 * i + 2)).Address(), QString::fromUtf8(titres[i]));
    libelle(f, "A23", QStringLiteral("Restes en daN : sans fibre (s/f), avec fibre (a/f), appui remplaçant (rpl.)."));
    f.Range("Q26:X26").Borders().LineStyle(classeur::xlContinuous);
    f.Range("A55").VerticalAlignment(classeur::xlTop);
    f.Range("A55").WrapText(true);
    wb.SaveAs(chemin, classeur::xlOpenXMLWorkbook);
    wb.Close();
}

const bool inscrit = modeles::Inscrit("Fiche appui.xlsx", &fabrique);

}
