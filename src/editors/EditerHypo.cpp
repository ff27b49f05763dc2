/*
 * Shows the climatic hypotheses in a grid the user cannot edit. The constructor builds a
 * six-column grid with column 0 hidden. Form_Load centres the window, sets headings and widths and
 * calls InitListeHypos, which fills one row per record of TableHypo.
 */
#include "EditerHypo.h"
#include "Ecran.h"
#include "Grille.h"
#include "Ihm.h"
#include "lectbd.h"
#include <QPushButton>

using namespace editeurs;

namespace {
fenetres::Unique<EditerHypo> g_instance{fenetres::Place::Enfant};
}

EditerHypo& EditerHypo::Instance() { return g_instance(); }
EditerHypo* EditerHypo::SiChargee() { return g_instance.siChargee(); }

EditerHypo::EditerHypo()
{
    setWindowTitle(QStringLiteral("HYPOTHESES CLIMATIQUES"));
    ecran::placer(this, 0, 0, 8895, 6885);
    ListeHypos = new Grille(this);
    ecran::placer(ListeHypos, 30, 120, 8595, 5805);
    ListeHypos->setCols(6);
    // Column 0 holds each row's number and stays hidden.
    ListeHypos->setColHidden(0, true);
    ListeHypos->setEditable(false);
    BtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    ecran::placer(BtnFermer, 7470, 6090, 1065, 645);
    connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermer_Click(); });
    ecouteTouches();
}

void EditerHypo::Form_Load()
{
    const QRect r = ecran::rectangle(exterieur());
    placeCentree(r.width(), r.height(), 10);
    ListeHypos->setEnTete({QString(), QStringLiteral("Nom"), QStringLiteral("Description"),
                           QStringLiteral("Température\n(°C)"), QStringLiteral("Pression de\n vent (Pa)"),
                           QStringLiteral("Coef Travail")});
    // The last column is wider than at design: "Lim. élastique" is not cut with this font.
    const int largeurs[] = {1200, 3000, 1200, 1200, 1300};
    // Widths for columns 1 to 5 come from largeurs[c - 1]; hidden column 0 keeps its own.
    for (int c = 1; c <= 5; ++c)
        ListeHypos->setColWidth(c, largeurs[c - 1]);
    InitListeHypos();
}

void EditerHypo::InitListeHypos()
{
    // Keeps only row 0, the headings, before the refill; with no record the grid shows the
    // headings alone.
    ListeHypos->setRows(1);
    // Redraw stays off while rows are added and is turned back on at both exits.
    ListeHypos->setRedraw(false);
    try {
        int m = 0;
        for (const QSqlRecord& r : TableHypo().lignes()) {
            // m counts records from 1, so record m lands on grid row m; three records end with
            // setRows(4).
            ++m;
            ListeHypos->setRows(m + 1);
            ListeHypos->setTextMatrix(m, 0, nombreAffiche(m));
            ListeHypos->setTextMatrix(m, 3, nombreAffiche(lectbd::NombreNonNul(r.value(QStringLiteral("Température")))));
            ListeHypos->setTextMatrix(m, 1, lectbd::TexteNonNul(r.value(QStringLiteral("Nom"))));
            ListeHypos->setTextMatrix(
                m, 4, nombreAffiche(lectbd::NombreNonNul(r.value(QStringLiteral("Pression de Vent conducteurs")))));
            const QVariant description = r.value(QStringLiteral("Description"));
            // A Null description or Complementaire leaves its cell empty rather than writing any
            // text.
            if (!description.isNull())
                ListeHypos->setTextMatrix(m, 2, description.toString());
            const QVariant complementaire = r.value(QStringLiteral("Complementaire"));
            // Any non-zero Complementaire shows as the elastic-limit label, and zero shows as
            // nominal.
            if (!complementaire.isNull())
                ListeHypos->setTextMatrix(m, 5, complementaire.toDouble() == 0 ? QStringLiteral("Nominal")
                                                                               : QStringLiteral("Lim. élastique"));
        }
    } catch (const std::exception& e) {
        ListeHypos->setRedraw(true);
        ihm::ui().message(QStringLiteral("Erreur InitListeHypos: ") + descriptionErreur(e));
        return;
    }
    ListeHypos->setRedraw(true);
}
