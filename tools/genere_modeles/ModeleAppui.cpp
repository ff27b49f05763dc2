// The single-pole study template "Appui-ZORNX.xlsx": one sheet whose rows 1
// to 5 carry the titles; the program writes the hypothesis names in C2:F2 and
// the pole with its directions from row 6 down.
#include "classeur/Classeur.h"
#include "Modeles.h"

namespace {

// Builds the sheet in a new application instance and saves it under chemin in the call's default
// format, with no Close.
void FabriqueAppui(const QString& chemin)
{
    classeur::Application xl = classeur::Application::Nouvelle();
    classeur::Workbook wb = xl.Workbooks().Add();
    classeur::Worksheet f = wb.Sheets(1);
    f.Name(QStringLiteral("Appui"));

    f.Cells(1, 1).Value(QStringLiteral("ZOR NX - étude d'un appui"));
    f.Cells(1, 1).Font().Bold(true);
    f.Cells(2, 1).Value(QStringLiteral("Hypothèses climatiques :"));
    f.Cells(3, 1).Value(QStringLiteral("Efforts en daN ; portées en m ; angles en grades."));

    // titres and largeurs each hold 21 entries, one per column A to U, read by the loop at index c
    // - 1; adding a column means extending both arrays and the loop bound.
    const char* titres[] = {"Appui",
                            "Nom complet",
                            "Câble",
                            "Portée (m)",
                            "Angle (gr)",
                            "Appui adjacent",
                            "Nappe",
                            "Forfait branchements cuivre",
                            "Forfait branchements optique",
                            "Effort restant sans fibre (daN)",
                            "Effort restant avec fibre (daN)",
                            "Effort maxi hypothèse 1 (daN)",
                            "Effort maxi hypothèse 2 (daN)",
                            "Effort maxi hypothèse 3 (daN)",
                            "Effort maxi hypothèse 4 (daN)",
                            "",
                            "",
                            "Pose réhausse",
                            "Type de boîtier",
                            "Transition aéro-souterraine",
                            "Dispositif de lovage"};
    const double largeurs[] = {14, 22, 16, 10, 10, 16, 12, 14, 14, 16, 16, 14, 14, 14, 14, 4, 4, 12, 16, 18, 14};
    for (int c = 1; c <= 21; ++c) {
        f.Columns(c).ColumnWidth(largeurs[c - 1]);
        // The two empty titles (columns P and Q, width 4) are skipped, so those cells stay blank
        // and only their width is set.
        if (titres[c - 1][0] != 0)
            f.Cells(5, c).Value(QString::fromUtf8(titres[c - 1]));
    }
    // A5:U5 spans the same 21 columns the loop filled.
    const classeur::Range ligneTitres = f.Range(QStringLiteral("A5:U5"));
    ligneTitres.Font().Bold(true);
    ligneTitres.WrapText(true);
    ligneTitres.VerticalAlignment(classeur::xlTop);
    // The fixed height leaves room for titles that wrap onto several lines at the top of their
    // cells.
    f.Rows(5).RowHeight(45);
    wb.SaveAs(chemin);
}

// Runs during static initialisation; main then builds the file under this name in its output
// folder.
const bool inscrit = modeles::Inscrit("Appui-ZORNX.xlsx", &FabriqueAppui);

}
