// The grid's editing features: drop-down lists of a column, hidden columns,
// the current row, scrolling and the repaint switch.
#include "Grille.h"
#include "Erreur.h"
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

void Grille::setColComboList(int col, const QStringList& items)
{
    verifieColonne(col);
    if (int(m_listes.size()) <= col)
        m_listes.resize(size_t(col + 1));
    m_listes[size_t(col)] = items;
}

QStringList Grille::ColComboList(int col) const
{
    return col >= 0 && col < int(m_listes.size()) ? m_listes[size_t(col)] : QStringList();
}

void Grille::setColHidden(int col, bool cache)
{
    verifieColonne(col);
    m_table->setColumnHidden(col, cache);
}

bool Grille::ColHidden(int col) const
{
    verifieColonne(col);
    return m_table->isColumnHidden(col);
}

int Grille::Row() const { return m_table->currentRow() < 0 ? 0 : m_table->currentRow() + 1; }

void Grille::setRow(int row)
{
    verifieLigne(row);
    if (row == 0) {
        m_table->setCurrentCell(-1, -1);
        return;
    }
    int col = m_table->currentColumn();
    for (int c = 0; col < 0 && c < Cols(); ++c)
        if (!m_table->isColumnHidden(c))
            col = c;
    m_table->setCurrentCell(row - 1, col < 0 ? 0 : col);
}

void Grille::ShowCell(int row, int col)
{
    verifieLigne(row);
    verifieColonne(col);
    if (row > 0)
        m_table->scrollTo(m_table->model()->index(row - 1, col));
}

int Grille::TopRow() const
{
    const int r = m_table->rowAt(0);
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
    if (oui)
        m_table->viewport()->update();
}
