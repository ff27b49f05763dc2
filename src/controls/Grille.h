#pragma once
// The grid control of the windows: a table whose row 0 is the header row and
// rows 1 to Rows - 1 the data rows, filled by appending tab-separated texts,
// with a datum per row, hidden rows, cell colours (&HBBGGRR, 0 for the grid's
// default), column widths in twips, column alignments, sorting by column keys
// or by a click on a header where the grid allows it, and a check-box column
// edited by the user.
#include "model/Records.h"
#include <QVariant>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class QTableWidget;
class QTableWidgetItem;

Q_DECLARE_METATYPE(SupportPtr)

class Grille : public QWidget {
    Q_OBJECT
public:
    enum class Alignement { General, Gauche, Centre, Droite };
    enum class Tri { Aucun, GeneriqueCroissant, GeneriqueDecroissant, NumeriqueCroissant, NumeriqueDecroissant,
                     TexteCroissant, TexteDecroissant };

    explicit Grille(QWidget* parent = nullptr);

    // Row count, header row included (at least 1).
    int Rows() const;
    void setRows(int n);
    int Cols() const;
    void setCols(int n);
    // Header texts (row 0); a text may hold "\n" for a two-line header.
    void setEnTete(const QStringList& textes);

    // Appends a data row; its cells are the tab-separated pieces of texte.
    void AddItem(const QString& texte);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& texte);

    QVariant RowData(int row) const;
    void setRowData(int row, const QVariant& donnee);
    // The pole carried by a row, or nothing.
    SupportPtr RowSupport(int row) const;

    bool RowHidden(int row) const;
    void setRowHidden(int row, bool cache);

    // Cell colours, &HBBGGRR; 0 gives back the grid's default.
    int CellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, int couleur);
    void setCellBackColor(int row1, int col1, int row2, int col2, int couleur);
    int CellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, int couleur);
    void setCellForeColor(int row1, int col1, int row2, int col2, int couleur);

    // Column widths in twips.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    void setColAlignment(int col, Alignement a);
    Alignement ColAlignment(int col) const;

    // Sort keys of the columns, then a sort of every data row on them (the
    // columns from left to right); equal rows keep their order.
    void setColSort(int col, Tri tri);
    void TrieParColonnes();
    // The sort of a click on the header of a column: generic order, reversed
    // on a second click of the same column, shown on the header.
    void TrieColonne(int col);
    // Whether a click on a header sorts the rows (off by default: most grids
    // show their rows in an order the window relies on).
    void setTriParEnTete(bool oui);
    bool TriParEnTete() const { return m_triParEnTete; }

    // A column whose cells show a check box; the cell text is "1" or "0" once
    // the user has ticked or unticked it, and any non-zero number shows ticked.
    void setColCaseACocher(int col, bool oui);
    bool ColCaseACocher(int col) const;

    // Cells editable by keyboard and mouse; BeforeEdit may cancel an edit,
    // AfterEdit runs once the new text is in the cell.
    void setEditable(bool oui);
    bool Editable() const { return m_editable; }
    std::function<void(int row, int col, bool& cancel)> BeforeEdit;
    std::function<void(int row, int col)> AfterEdit;

    // An edit by the user: BeforeEdit, the new text, AfterEdit. False when the
    // edit was refused. Check-box cells are toggled through here as well.
    bool EditeCellule(int row, int col, const QString& texte);
    // A click of the user on a check-box cell.
    bool BasculeCase(int row, int col);

    // The choices a cell of the column offers while edited, joined by "|"
    // (a single blank is a choice of its own); empty: free text.
    void setColListe(int col, const QString& choix);
    QStringList ColListe(int col) const;
    // Hidden columns keep their cells.
    void setColHidden(int col, bool cache);
    bool ColHidden(int col) const;
    // The row of the cell cursor; 0 when it stands on no data row.
    int Row() const;
    void setRow(int row);
    // Scrolls the grid so that the cell is visible; TopRow is the first data
    // row shown (1 for an empty grid).
    void ShowCell(int row, int col);
    int TopRow() const;
    void setTopRow(int row);
    // The repaint switch: false stops the repainting until set true again.
    bool Redraw() const;
    void setRedraw(bool oui);

    QTableWidget* table() const { return m_table; }

    // The recap of efforts per climatic hypothesis (results window, tension
    // table): six centred columns with their two-line headers and widths.
    void preparerRecap();

private:
    QTableWidgetItem* cellule(int row, int col) const;
    Qt::ItemFlags drapeaux(int col) const;
    QTableWidgetItem* nouvelleCellule(int col) const;
    void verifieLigne(int row) const;
    void verifieColonne(int col) const;
    void appliqueLargeur(int col);
    void ajusteEnTete(int col);
    void trie(const std::vector<std::pair<int, Tri>>& cles);
    void colorePlage(int role, int row1, int col1, int row2, int col2, int couleur);

    QTableWidget* m_table;
    std::vector<int> m_largeurs;
    std::vector<Alignement> m_alignements;
    std::vector<Tri> m_tris;
    std::vector<bool> m_cases;
    std::map<int, QStringList> m_listes;
    QVariant m_donneeEnTete;
    bool m_editable = false;
    bool m_triParEnTete = false;
    int m_colTriee = -1;
    bool m_triCroissant = true;
};
