// The grid's scrolling and its repaint switch.
#include "Grille.h"
#include "Erreur.h"
#include <QTableWidget>

void Grille::ShowCell(int row, int col)
{
    verifieLigne(row);
    verifieColonne(col);
    // Grid rows count from 1 while the view's model counts from 0, so row 3 scrolls to model row
    // 2; row 0 scrolls nothing.
    if (row > 0)
        m_table->scrollTo(m_table->model()->index(row - 1, col));
}

int Grille::TopRow() const
{
    const int r = m_table->rowAt(0);
    // rowAt(0) is -1 when no row lies at the top edge, as in an empty grid, which reads as row 1.
    return r < 0 ? 1 : r + 1;
}

void Grille::setTopRow(int row)
{
    verifieLigne(row);
    if (row > 0)
        m_table->scrollTo(m_table->model()->index(row - 1, 0), QAbstractItemView::PositionAtTop);
}

bool Grille::Redraw() const { return m_table->updatesEnabled(); }

void Grille::setRedraw(bool oui)
{
    m_table->setUpdatesEnabled(oui);
    // Turning updates back on repaints the viewport at once, so that changes made while they were
    // off show.
    if (oui)
        m_table->viewport()->update();
}
