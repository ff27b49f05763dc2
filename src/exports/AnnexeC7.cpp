// The annex C7 summary: the poles ordered for the study on the first sheet,
// the poles returned after a replacement on the second, written into a copy
// of the template and saved once, at the end, under the name given.
#include "exports/CategoriesC7.h"
#include "workbook/EcritureEtude.h"
#include "model/Collections.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include "classeur/OuvreExcel.h"
#include "classeur/Mesure.h"

namespace {

const char* const NomModeleC7 = "Annexe C7-Récapitulatif de commande et de restitutions poteaux.xlsx";

// The columns of the template's two tables. The template lays out the rows
// that one page holds; a longer study's rows below them take the look of the
// row above (font, alignment, frame), the first row of each table being the
// template's, and every row the template's height, raised where the pole's
// name needs more lines than one to be shown whole at the table's size.
constexpr int PremiereLigne = 18;
// The last framed row of the order sheet's first page in the template, and
// the least height its empty rows may give up to a header raised for a long
// value, so that the order table keeps to its page.
constexpr int DerniereLigneCadre = 67;
constexpr double HauteurLigneVide = 4;

double hauteurEntete(const classeur::Worksheet& f)
{
    double h = 0;
    for (int l = 1; l < PremiereLigne; ++l)
        h += f.Rows(l).RowHeight();
    return h;
}
constexpr int ColonnesCommande = 15;
constexpr int ColonnesRestitution = 27;

void commeLaLigneAuDessus(const classeur::Worksheet& f, int ligne, int nbColonnes)
{
    if (ligne <= PremiereLigne)
        return;
    const auto dessus = f.Range(f.Cells(ligne - 1, 1), f.Cells(ligne - 1, nbColonnes));
    dessus.Copy();
    f.Range(f.Cells(ligne, 1), f.Cells(ligne, nbColonnes)).PasteSpecial(classeur::xlPasteFormats);
}

// The name of a row written whole: the row at the height of the table's
// first row in the template, raised when the name needs more lines.
void nomEnEntier(const classeur::Worksheet& f, int ligne, const QString& nom, double& hauteur)
{
    if (hauteur <= 0)
        hauteur = f.Rows(PremiereLigne).RowHeight();
    f.Rows(ligne).RowHeight(hauteur);
    classeur::MontreEnEntier(f.Cells(ligne, 1), nom);
}

void ecritComptes(const classeur::Worksheet& f, int ligne, const std::vector<annexeC7::Compte>& comptes)
{
    for (const auto& c : comptes)
        f.Cells(ligne, c.colonne).Value(c.valeur);
}

// A reference or a name shown whole at the table's size: wrapped over lines
// (never made smaller to fit), its row raised when it needs more.
void enEntier(const classeur::Range& champ, const QString& texte)
{
    champ.ShrinkToFit(false);
    champ.WrapText(true);
    classeur::MontreEnEntier(champ, texte);
}

void ecritEntete(const classeur::Worksheet& f, const clsZOR& zor)
{
    f.Cells(3, 4).Value(zor.RefCommande);
    ecriture::EcritDate(f.Cells(3, 8), zor.DateCommande);
    f.Cells(4, 2).Value(zor.Commune);
    f.Cells(5, 11).Value(zor.Operateur);
    f.Cells(7, 11).Value(zor.SousTraitant);
    // The order reference, commune, operator and subcontractor whole, their
    // rows raised when they need more lines than the template gives them.
    const std::pair<const char*, QString> champs[] = {{"D3:F3", zor.RefCommande},
                                                      {"B4:H4", zor.Commune},
                                                      {"K5:O5", zor.Operateur},
                                                      {"K7:O7", zor.SousTraitant}};
    for (const auto& [champ, texte] : champs)
        saute([&] { enEntier(f.Range(QString::fromLatin1(champ)), texte); });
}

// The template's height of each table's rows, read before the first is written.
struct Hauteurs {
    double commande = 0;
    double restitution = 0;
};

void ecritCommande(const classeur::Worksheet& f, int ligne, const clsZOR& zor, Hauteurs& h)
{
    const clsSupport& commande = *zor.SupportRemplacement;
    commeLaLigneAuDessus(f, ligne, ColonnesCommande);
    // The apostrophe keeps the name a text whatever it looks like.
    f.Cells(ligne, 1).Value(QStringLiteral("'") + zor.Support->Nom);
    saute([&] { nomEnEntier(f, ligne, zor.Support->Nom, h.commande); });
    f.Cells(ligne, 2).Value(zor.Support->RefMirald);
    f.Cells(ligne, 3).Value(clsSupport::OptionRemplacementStr(zor.OptionRemplacement));
    f.Cells(ligne, 4).Value(commande.RefMirald);
    for (const auto& [colonne, reference] : {std::pair{2, zor.Support->RefMirald}, std::pair{4, commande.RefMirald}})
        saute([&] { enEntier(f.Cells(ligne, colonne), reference); });
    ecritComptes(f, ligne, annexeC7::ComptesCommande(commande));
}

void ecritRestitution(const classeur::Worksheet& f, int ligne, const clsZOR& zor, Hauteurs& h)
{
    const clsSupport& rendu = *zor.Support;
    commeLaLigneAuDessus(f, ligne, ColonnesRestitution);
    f.Cells(ligne, 1).Value(QStringLiteral("'") + rendu.Nom + QLatin1Char('/') + rendu.RefMirald);
    saute([&] { nomEnEntier(f, ligne, rendu.Nom + QLatin1Char('/') + rendu.RefMirald, h.restitution); });
    ecritComptes(f, ligne, annexeC7::ComptesRestitution(rendu));
}

}

bool clsZORCol::ExportAnnexeC7(const QString& NomFichier, enregistrement::Liens liens) const
{
    classeur::Application xl;
    classeur::Workbook wb;
    try {
        lectbd::OuvreExcel(xl);
        wb = xl.Workbooks().Add(ggRepInitial + QLatin1Char('/') + QString::fromUtf8(NomModeleC7));
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur export annexe C7 : "), e);
        return false;
    }

    // The order counter is raised before each order row, the restitution
    // counter after each restitution row: both sheets start at row 18.
    // A write that fails is passed over, as the template may lack what it
    // needs (a second sheet, for instance).
    int ligneCommande = 17;
    int ligneRestitution = 18;
    Hauteurs hauteurs;
    // The header names the study even when no pole is listed: the general
    // data of its first pole calculation (the current one for a single-pole
    // study), the first listed one's when there is one.
    const ZORPtr generalites = Count() > 0 ? Item(0) : ggZOR();
    bool entete = false;
    double enteteModele = 0;
    saute([&] { enteteModele = hauteurEntete(wb.Sheets(1)); });
    for (const ZORPtr& zor : *this) {
        if (!zor->SupportRemplacement || annexeC7::EstExclu(*zor))
            continue;
        if (ligneCommande == 17) {
            saute([&] { ecritEntete(wb.Sheets(1), *zor); });
            entete = true;
        }
        ++ligneCommande;
        saute([&] { ecritCommande(wb.Sheets(1), ligneCommande, *zor, hauteurs); });
        if (zor->OptionRemplacement != 0)
            continue;
        saute([&] { ecritRestitution(wb.Sheets(2), ligneRestitution, *zor, hauteurs); });
        ++ligneRestitution;
    }

    if (!entete && generalites)
        saute([&] { ecritEntete(wb.Sheets(1), *generalites); });
    // What the header's long values raised is given back by the empty framed
    // rows below the last order, as far as they can.
    saute([&] {
        const classeur::Worksheet f = wb.Sheets(1);
        const double gain = hauteurEntete(f) - enteteModele;
        const int vides = DerniereLigneCadre - std::max(ligneCommande, PremiereLigne - 1);
        if (gain <= 0 || vides <= 0)
            return;
        const double hauteur = f.Rows(DerniereLigneCadre).RowHeight();
        const double rendu = std::min(gain / vides, hauteur - HauteurLigneVide);
        if (rendu > 0)
            f.Range(f.Cells(DerniereLigneCadre - vides + 1, 1), f.Cells(DerniereLigneCadre, 1))
                .EntireRow()
                .RowHeight(hauteur - rendu);
    });

    ecriture::GardeEcriture garde(NomFichier, QStringLiteral("l'export de l'annexe C7 le remplacerait, sans ces changements"));
    if (!garde.permis())
        return false;
    // The file asked for, or the one the user chose instead.
    const QString& ecrit = garde.chemin();
    try {
        wb.SaveAs(ecrit, classeur::xlOpenXMLWorkbook, liens);
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur export annexe C7 : "), e);
        return false;
    }
    garde.ecrit();
    // Shown to the user as the spreadsheet application would have shown it;
    // a machine without a viewer still has the file.
    ihm::ui().ouvrirDocument(ecrit);
    ihm::ui().message(ecriture::MessageExportTermine(QStringLiteral("Annexe C7"), ecrit));
    return true;
}
