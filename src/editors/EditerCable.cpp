/*
 * Editor for the cable catalogue in an 11-column grid: column 0 is the id, 1 the name, 2 the
 * description, 3 the type, 4 to 9 the numeric properties and 10 the base, with columns 0 and 10
 * hidden. Row 0 is the header, so cables occupy rows 1 and up. Form_Load sets the title and the
 * type choices from ggModeERDF and fills the grid from TableCable, keeping only the cables of the
 * current mode. Saving first parses and checks every row, then writes each one with EcritCable
 * mode 2. Deleting writes with mode 1 and reloads the grid. Each resize spreads the column widths
 * by fixed percentages.
 */
#include "editors/EditerCable.h"
#include "controls/Ecran.h"
#include "model/Globals.h"
#include "controls/Grille.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Regles.h"
#include <vector>
#include "refdb/lectbd.h"
#include <QFrame>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>

using namespace editeurs;

namespace {

fenetres::Unique<EditerCable> g_instance{fenetres::Place::Enfant};

// The database columns of the grid's columns 4 to 9, in the table's units.
const char* const kColonnesNombres[] = {"Section réelle",  "Diamètre",           "Masse linéique",
                                        "Module d'Young",  "Coef de dilatation", "Charge de rupture nominale"};
// Labels for error messages only, in the same order as kColonnesNombres.
const char* const kNomsColonnes[] = {"Section", "Diamètre", "Masse linéique", "Module Young", "Coef dilatation",
                                     "Charge rupture"};

bool typeERDF(const QString& type) { return type == QLatin1String("N") || type == QLatin1String("I"); }

}

EditerCable& EditerCable::Instance() { return g_instance(); }
EditerCable* EditerCable::SiChargee() { return g_instance.siChargee(); }

EditerCable::EditerCable()
{
    ecran::placer(this, 0, 0, 15765, 6990);
    ListeCables = new Grille(this);
    ecran::placer(ListeCables, 60, 120, 15555, 5835);
    ListeCables->setCols(11);
    ListeCables->setEnTete({QStringLiteral("id"), QStringLiteral("\nNom"), QStringLiteral("Description"),
                            QStringLiteral("\nType"), QStringLiteral("Section\nmm²"), QStringLiteral("Diamètre \nmm"),
                            QStringLiteral("Masse linéique\nkg/m"), QStringLiteral("Module Young\ndaN/mm²"),
                            QStringLiteral("Coef dilatation\n1/°C"), QStringLiteral("Charge rupture\ndaN"),
                            QStringLiteral("Base")});
    for (int c = 0; c < 11; ++c)
        ListeCables->setColAlignment(c, c == 2 ? Grille::Alignement::Gauche : Grille::Alignement::Centre);
    // The hidden columns still carry values that BtnSauver_Click reads back: the id from column 0
    // and the base from column 10.
    ListeCables->setColHidden(0, true);
    ListeCables->setColHidden(10, true);
    ListeCables->setEditable(true);

    gbBoutons = new QFrame(this);
    gbBoutons->setFrameShape(QFrame::StyledPanel);
    ecran::placer(gbBoutons, 30, 6000, 15705, 945);
    BtnAjouter = new QToolButton(gbBoutons);
    BtnAjouter->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    BtnAjouter->setText(QStringLiteral("+"));
    BtnAjouter->setToolTip(QStringLiteral("Ajoute un câble"));
    ecran::placer(BtnAjouter, 180, 360, 345, 315);
    BtnSupprimer = new QToolButton(gbBoutons);
    BtnSupprimer->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    BtnSupprimer->setText(QStringLiteral("-"));
    BtnSupprimer->setToolTip(QStringLiteral("Supprime le câble sélectionné"));
    ecran::placer(BtnSupprimer, 735, 360, 345, 315);
    BtnSauver = new QPushButton(QStringLiteral("&Enregistrer"), gbBoutons);
    ecran::placer(BtnSauver, 2040, 210, 1215, 645);
    BtnFermer = new QPushButton(QStringLiteral("&Fermer"), gbBoutons);
    ecran::placer(BtnFermer, 14520, 240, 1065, 645);
    // The action buttons stay hidden until Form_Load shows them.
    BtnAjouter->hide();
    BtnSupprimer->hide();
    BtnSauver->hide();

    connect(BtnAjouter, &QToolButton::clicked, this, [this] { garde([this] { BtnAjouter_Click(); }); });
    connect(BtnSupprimer, &QToolButton::clicked, this, [this] { garde([this] { BtnSupprimer_Click(); }); });
    connect(BtnSauver, &QPushButton::clicked, this, [this] { garde([this] { BtnSauver_Click(); }); });
    connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermer_Click(); });
    ecouteTouches();
}

void EditerCable::Form_Load()
{
    placeCentree(16000, 7600, 10);
    setWindowTitle(ggModeERDF ? QStringLiteral("CABLES ERDF") : QStringLiteral("CABLES"));
    ListeCables->setColListe(3, ggModeERDF ? QStringLiteral("N|I") : QStringLiteral("Cuivre|Coaxial|Fibre"));
    ListeCables->setColWidth(1, 1800);
    ListeCables->setColWidth(2, 5000);
    // Form_Resize then sets columns 1 to 9 again from the window width, replacing the two widths
    // set just above.
    InitListeCables();
    Form_Resize();
    BtnSauver->show();
    BtnAjouter->show();
    BtnSupprimer->show();
}

void EditerCable::InitListeCables()
{
    // Keeping one row leaves only the header. Cable rows are then appended one by one.
    ListeCables->setRows(1);
    // Redraw is switched back on both on the error path and after the loop.
    ListeCables->setRedraw(false);
    try {
        // Rows in the order of the name index (blind to letter case); the type
        // chooses the mode exactly, letter case included.
        for (const QSqlRecord& r : TableCable().lignes()) {
            const QString type = lectbd::TexteNonNul(r.value(QStringLiteral("Type")));
            if (typeERDF(type) != ggModeERDF)
                continue;
            ListeCables->setRows(ListeCables->Rows() + 1);
            const int ligne = ListeCables->Rows() - 1;
            ListeCables->setTextMatrix(ligne, 0, nombreAffiche(lectbd::NombreNonNul(r.value(QStringLiteral("Id")))));
            ListeCables->setTextMatrix(ligne, 3, type);
            ListeCables->setTextMatrix(ligne, 1, lectbd::TexteNonNul(r.value(QStringLiteral("Nom"))));
            for (int k = 0; k < 6; ++k)
                ListeCables->setTextMatrix(
                    ligne, 4 + k, nombreAffiche(lectbd::NombreNonNul(r.value(QString::fromUtf8(kColonnesNombres[k])))));
            const QVariant description = r.value(QStringLiteral("Description"));
            // A null description leaves the cell empty. The other cells go through TexteNonNul and
            // NombreNonNul.
            if (!description.isNull())
                ListeCables->setTextMatrix(ligne, 2, description.toString());
        }
    } catch (const std::exception& e) {
        ListeCables->setRedraw(true);
        signaleErreur(QStringLiteral("Erreur InitListeCables: "), e);
        return;
    }
    ListeCables->setRedraw(true);
}

void EditerCable::BtnAjouter_Click()
{
    // The new row is selected and scrolled into view on its name column so the user can type
    // straight away.
    ListeCables->AddItem(QString());
    const int ligne = ListeCables->Rows() - 1;
    ListeCables->setRow(ligne);
    ListeCables->ShowCell(ligne, 1);
}

void EditerCable::BtnSauver_Click()
{
    // Every row read and checked before any is written: a refused value
    // leaves the catalogue as it was.
    std::vector<clsCable> cables;
    for (int i = 1; i < ListeCables->Rows(); ++i) {
        const QString nom = ListeCables->TextMatrix(i, 1);
        try {
            clsCable cable;
            // The id is rounded from the hidden column's text, so "12.6" is stored as 13.
            cable.Id = int(std::lround(ModMain::Val(ListeCables->TextMatrix(i, 0))));
            cable.TypeCable = ListeCables->TextMatrix(i, 3);
            cable.Nom = nom;
            cable.Description = ListeCables->TextMatrix(i, 2);
            double* champs[] = {&cable.Sec, &cable.Diac, &cable.MCond, &cable.E, &cable.Alpha, &cable.Rupt};
            for (int k = 0; k < 6; ++k) {
                const QString colonne = QString::fromUtf8(kNomsColonnes[k]);
                try {
                    *champs[k] = nombreStrict(ListeCables->TextMatrix(i, 4 + k));
                } catch (const ErreurZor& e) {
                    throw ErreurZor(e.numero(), QStringLiteral("colonne « %1 » : %2").arg(colonne, e.description()));
                }
                // The rule is looked up by the database column name, while the message uses the
                // short label. A column without a rule is not range-checked.
                const regles::ColonneCatalogue* regle =
                    regles::ColonneDuCatalogue(QStringLiteral("Câble"), QString::fromUtf8(kColonnesNombres[k]));
                if (regle && !regles::ValeurCatalogueAdmise(*regle, *champs[k], regle->positif))
                    throw ErreurZor(ErreurZor::ValeurProprieteIncorrecte,
                                    QStringLiteral("colonne « %1 » : la valeur doit être %2 : %3 ne convient pas")
                                        .arg(colonne, regles::BornesCatalogue(*regle, regle->positif),
                                             ListeCables->TextMatrix(i, 4 + k).trimmed()));
            }
            cable.ElementBase = int(std::lround(ModMain::Val(ListeCables->TextMatrix(i, 10))));
            cables.push_back(cable);
        } catch (const std::exception& e) {
            // The row number is the grid row, counted from 1 below the header.
            signaleErreur(QStringLiteral("Erreur ") + QStringLiteral("ligne %1 (« %2 »), ").arg(i).arg(nom.trimmed()), e);
            return;
        }
    }
    // Since any bad row returns earlier, cables[k] came from grid row k+1. That is why the message
    // prints k+1.
    for (size_t k = 0; k < cables.size(); ++k) {
        try {
            lectbd::EcritCable(cables[k], 2);
        } catch (const std::exception& e) {
            signaleErreur(QStringLiteral("Erreur ") +
                              QStringLiteral("ligne %1 (« %2 »), ").arg(k + 1).arg(cables[k].Nom.trimmed()),
                          e);
            // The rows above the faulty one are written.
            if (k > 0)
                catalogueModifie();
            return;
        }
    }
    ihm::ui().message(QStringLiteral("Enregistrement terminé"));
    catalogueModifie();
}

void EditerCable::BtnSupprimer_Click()
{
    // Row 0 is the header, and a value of 0 or less removes nothing.
    const int ligne = ListeCables->Row();
    if (ligne <= 0)
        return;
    // Only Nom is set on the record handed to EcritCable with mode 1.
    clsCable cable;
    cable.Nom = ListeCables->TextMatrix(ligne, 1);
    if (!ihm::ui().confirmerArret(QStringLiteral("Confirmer la suppression du câble ") + cable.Nom.trimmed() +
                                  QStringLiteral(" ?")))
        return;
    try {
        lectbd::EcritCable(cable, 1);
        catalogueModifie();
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur "), e);
    }
    // The grid is reloaded even after a failed delete, so it shows what the table now holds.
    InitListeCables();
}

void EditerCable::Form_Resize()
{
    const QRect fenetre = ecran::rectangle(this);
    const QRect cadre = ecran::rectangle(gbBoutons);
    const QRect grille = ecran::rectangle(ListeCables);
    // The grid width is the window width less 300, clamped at 0 for a tiny window.
    const int w = std::max(0, fenetre.width() - 300);
    ecran::placer(ListeCables, grille.left(), grille.top(), w, std::max(0, fenetre.height() - cadre.height() - 900));
    // These shares total 97%. For w = 15000, column 1 gets 2250 and column 2 gets 4200.
    static const int pourcents[] = {15, 28, 5, 5, 7, 9, 9, 9, 10};
    for (int c = 1; c <= 9; ++c)
        ListeCables->setColWidth(c, int(std::floor(double(w) * pourcents[c - 1] / 100)));
    // Column 10 stays hidden at zero width.
    ListeCables->setColWidth(10, 0);
    // The button frame sits 700 above the window's bottom edge and keeps its own height.
    ecran::placer(gbBoutons, cadre.left(), std::max(0, fenetre.height() - cadre.height() - 700), w, cadre.height());
    const QRect fermer = ecran::rectangle(BtnFermer);
    // The close button is kept 400 in from the frame's right edge.
    ecran::placer(BtnFermer, std::max(0, w - fermer.width() - 400), fermer.top(), fermer.width(), fermer.height());
}

void EditerCable::resizeEvent(QResizeEvent* e)
{
    // The base handler runs first, then the grid and buttons are laid out again for the new size.
    FenetreEditeur::resizeEvent(e);
    Form_Resize();
}
