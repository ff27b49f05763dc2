#pragma once
// One sheet of a workbook: its cells indexed by row and column over the XML
// of the sheet part, which is edited in place so that everything the layer
// does not know about stays as it was.
#include "classeur/Classeur.h"
#include "classeur/Chaines.h"
#include "classeur/Styles.h"
#include <pugixml.hpp>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace classeur::detail {

class ClasseurDonnees;
class Dessin;

class Feuille {
public:
    Feuille(ClasseurDonnees& classeur, pugi::xml_node noeud, std::string partie, int type);
    ~Feuille();
    Feuille(const Feuille&) = delete;
    Feuille& operator=(const Feuille&) = delete;

    ClasseurDonnees& classeur;
    pugi::xml_node noeud;        // its <sheet> element in the workbook part
    std::string partie;          // the sheet part
    int type;                    // xlWorksheet, xlChart, or 0 for another kind
    bool nouvelle = false;       // added since the workbook was made
    Rect selection;

    QString nom() const;
    // Raises ErreurZor when the sheet holds no cells (a chart sheet).
    void verifierCellules() const;

    // Cells.
    Valeur valeur(int r, int c);
    // A formula whose result the file does not hold (written by a program
    // that does not calculate): its value is unknown, not empty.
    bool formuleSansValeur(int r, int c);
    static bool formuleSansValeur(pugi::xml_node cellule);
    int style(int r, int c);
    GrasRuns runs(int r, int c);
    void ecrireNombre(int r, int c, double x, bool prefixe = false);
    void ecrireTexte(int r, int c, const QString& texte, bool prefixe);
    void ecrireValeur(int r, int c, const Valeur& v);
    // A date (its day count from 30/12/1899) written into a cell: the day
    // count the workbook's date system gives it (1462 fewer in the 1904
    // system of workbooks made on a Mac).
    double serieDuClasseur(double serie) const;
    void vider(int r, int c);
    // Gives every cell of the rectangle the format f(its format); whole rows
    // also get it as their row format.
    void appliquer(const Rect& rect, const std::function<int(int)>& f);
    // Refuses (ErreurZor) a rectangle that appliquer refuses; true for whole rows.
    bool verifierZoneFormat(const Rect& rect);
    // Format changes made one after the other, as appliquer would make them
    // one by one (same cells, same formats created in the same order), with
    // each cell of the rectangles written once at the end. Not for whole rows.
    struct Changement {
        Rect rect;
        const std::function<int(int)>* f;
    };
    void appliquerSuite(const std::vector<Changement>& suite);
    std::vector<std::pair<int, int>> cellules();
    std::vector<std::pair<int, int>> cellules(const Rect& dans);
    Rect etendue();

    // Rows and columns, in points.
    double hauteurLigne(int r);
    void hauteurLigne(int r, double points);
    double largeurColonne(int c);           // in characters, as shown
    void largeurColonne(int c1, int c2, double caracteres);
    double gauche(int c);
    double haut(int r);
    double largeurPoints(int c);
    // Column or row holding a position, and the offset into it (points).
    std::pair<int, double> colonneA(double points);
    std::pair<int, double> ligneA(double points);

    // Copies the cells of source (same workbook) to the rectangle starting at
    // (rDest, cDest), as PasteSpecial's paste type says.
    void coller(Feuille& source, const Rect& depuis, int rDest, int cDest, int typeCollage);
    // The sheet as a copy of its rows up to derniereLigne reads it: while the
    // sheet is not loaded, an extract of its part without the rows below
    // (the heading of a long sheet is copied without reading all of it);
    // the sheet itself otherwise.
    Feuille& pourCopie(int derniereLigne);

    // Page setup: zoom in percent (0 when fitted to pages), margins in points.
    int zoom();
    void zoom(int pourcent);
    double marge(const char* cote);
    void marge(const char* cote, double points);
    // An attribute of pageSetup (orientation, paperSize), empty when unset.
    std::string miseEnPage(const char* attribut);
    void miseEnPage(const char* attribut, const char* valeur);
    // Fitted to pages: the attribute fitToWidth or fitToHeight of pageSetup.
    void ajusterAuxPages(const char* attribut, int pages);
    // Manual page breaks above rows.
    std::vector<int> sautsDePage();
    void sautDePage(int ligne);
    // Merged ranges.
    std::vector<Rect> fusions();
    void fusionner(const Rect& zone);
    // The merged ranges that overlap the zone made single cells again.
    void defusionner(const Rect& zone);

    // References to the sheet name in formulas, after the sheet is renamed.
    void renommerReferences(const QString& ancien, const QString& nouveau);

    Dessin& dessin();
    // Before the workbook is written.
    void finaliser();
    pugi::xml_node racine();
    void modifier();

private:
    struct Cellule {
        int col;
        pugi::xml_node n;
    };
    struct Ligne {
        int r;
        pugi::xml_node n;
        std::vector<Cellule> cellules;
    };
    void charger();
    Ligne* ligne(int r);
    Ligne& ligneCreee(int r);
    pugi::xml_node cellule(int r, int c);
    pugi::xml_node celluleCreee(int r, int c);
    // Inserts cell (r, c) at position k of row l, with style s (none when 0).
    pugi::xml_node insererCellule(Ligne& l, size_t k, int r, int c, int s);
    // A new cell element (r, c) with style s (none when 0), before avant, or
    // after apres, or at the end of the row's cells when both are null.
    pugi::xml_node nouvelleCellule(Ligne& l, pugi::xml_node avant, pugi::xml_node apres, int r, int c, int s);
    void supprimerLigne(int r);
    void supprimerCellule(int r, int c);
    void preparer(pugi::xml_node c);
    void definirStyle(pugi::xml_node c, int s);
    // A value was written: the text mark as asked, the sheet changed.
    void terminerEcriture(pugi::xml_node c, bool prefixe);
    int styleHerite(const Ligne* l, int c);
    Valeur valeurDe(pugi::xml_node c);
    double largeurPx(int c);
    double pxParDefaut();
    pugi::xml_node colonne(int c);
    struct DefinitionColonne {
        int min, max;
        pugi::xml_node n;
    };
    void changerColonnes(int c1, int c2, const std::function<void(pugi::xml_node)>& f);
    pugi::xml_node donnees();
    // The page margins, with their default values when the sheet has none.
    pugi::xml_node marges();
    [[noreturn]] void endommagee(const QString& detail);

    bool m_charge = false;
    bool m_modifiee = false;
    pugi::xml_node m_racine;
    pugi::xml_node m_donnees;
    std::vector<Ligne> m_lignes;
    std::string m_nomLigne, m_nomCellule, m_nomValeur;
    std::pair<double, std::string> m_hauteurEcrite;
    std::unique_ptr<pugi::xml_document> m_docPropre;   // an extract's own document
    std::unique_ptr<Feuille> m_extrait;                // see pourCopie
    int m_extraitLignes = 0;
    std::unique_ptr<Dessin> m_dessin;
    std::vector<DefinitionColonne> m_colonnes;   // <col> elements, sorted
    bool m_colonnesLues = false;
};

}
