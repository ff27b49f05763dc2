/*
 * Wraps a QTableWidget so that grid row 0 is its horizontal header and grid row r is table row r -
 * 1. Most accessors go through cellule(), which checks both indices, throws ErreurZor on a bad one
 * and creates a missing cell on demand. Per-column settings live in vectors indexed by column, and
 * DelegueGrille reads them each time a cell is painted or edited, so changing one needs only a
 * repaint. Colours and the row datum are stored on the items in private roles, so sorting moves
 * them with their rows.
 */
#include "controls/Grille.h"
#include "controls/Ecran.h"
#include "model/Erreur.h"
#include "model/Helpers.h"
#include <QFontMetrics>
#include <QStyle>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Private item roles. The colours are &HBBGGRR ints, and an unset role reads as 0, which the
// delegate treats as the style's own colour.
constexpr int RoleFond = Qt::UserRole + 1;
constexpr int RoleEncre = Qt::UserRole + 2;
// The row datum is stored on the row's column-0 cell, so it travels with the row when it is
// sorted.
constexpr int RoleDonnee = Qt::UserRole + 3;
// A header's text as set, when it is shown on more lines to fit its column.
constexpr int RoleTexteEnTete = Qt::UserRole + 4;

// Accepts a decimal comma as well as a point: " 1,5 " becomes "1.5", which gives 1.5. Blank text
// is never a number.
bool estNombre(const QString& t, double& v)
{
    QString s = t.trimmed();
    if (s.isEmpty())
        return false;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    v = s.toDouble(&ok);
    return ok;
}

// Paints the colours and the check boxes from the cells' own values, and asks
// the grid before any edit.
class DelegueGrille : public QStyledItemDelegate {
public:
    explicit DelegueGrille(Grille* g) : QStyledItemDelegate(g), m_grille(g) {}

protected:
    // Everything is read from the cell and the grid at paint time, so a change of colour,
    // alignment or check-box flag shows on the next repaint.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int fond = index.data(RoleFond).toInt();
        if (fond != 0)
            option->backgroundBrush = QBrush(ecran::couleur(fond));
        const int encre = index.data(RoleEncre).toInt();
        if (encre != 0) {
            option->palette.setColor(QPalette::Text, ecran::couleur(encre));
            option->palette.setColor(QPalette::HighlightedText, ecran::couleur(encre));
        }
        const int col = index.column();
        if (m_grille->ColCaseACocher(col)) {
            option->features |= QStyleOptionViewItem::HasCheckIndicator;
            // A check-box cell's text is replaced by the indicator: it is ticked when
            // ModMain::ValeurTexte of the text is non-zero, and the text itself is not drawn.
            option->checkState = ModMain::ValeurTexte(option->text) != 0 ? Qt::Checked : Qt::Unchecked;
            option->text.clear();
            option->displayAlignment = Qt::AlignCenter;
            return;
        }
        switch (m_grille->ColAlignment(col)) {
        case Grille::Alignement::Centre:
            option->displayAlignment = Qt::AlignCenter;
            break;
        case Grille::Alignement::Gauche:
            option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
            break;
        case Grille::Alignement::Droite:
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
            break;
        // General alignment decides per cell: "12,5" is drawn right-aligned, while "abc" and blank
        // cells are drawn left-aligned.
        case Grille::Alignement::General: {
            double v;
            option->displayAlignment =
                (estNombre(option->text, v) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            break;
        }
        }
    }

    // Only check-box columns of an editable grid are handled here; any other cell gets the default
    // behaviour.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (!m_grille->ColCaseACocher(index.column()) || !m_grille->Editable())
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const bool clic = event->type() == QEvent::MouseButtonRelease &&
                          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        const bool touche = event->type() == QEvent::KeyPress &&
                            (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Select);
        if (clic || touche) {
            // The edit may refill the grid: it runs once the view has finished
            // with the event.
            const int row = index.row() + 1, col = index.column();
            QPointer<Grille> g(m_grille);
            QMetaObject::invokeMethod(
                m_grille, [g, row, col] {
                    if (g && row < g->Rows())
                        g->BasculeCase(row, col);
                },
                Qt::QueuedConnection);
            return true;
        }
        // Press and double-click are consumed so that only the release toggles the box; any other
        // event is reported as unhandled.
        return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    }

    // No editor opens on a read-only grid or on a check-box column. BeforeEdit gets the grid row
    // (model row + 1) and can cancel the edit. A column that has choices gets a combo box.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_grille->Editable() || m_grille->ColCaseACocher(index.column()))
            return nullptr;
        bool annule = false;
        if (m_grille->BeforeEdit)
            m_grille->BeforeEdit(index.row() + 1, index.column(), annule);
        if (annule)
            return nullptr;
        const QStringList choix = m_grille->ColListe(index.column());
        if (!choix.isEmpty()) {
            auto* liste = new QComboBox(parent);
            liste->addItems(choix);
            return liste;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* liste = qobject_cast<QComboBox*>(editor)) {
            // findText gives -1 for a text that is not among the choices, so the combo box then
            // opens with no current item.
            liste->setCurrentIndex(liste->findText(index.data().toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // The edit is stored first and AfterEdit runs afterwards, so the handler reads the new text.
    // This path does not go through EditeCellule.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* liste = qobject_cast<QComboBox*>(editor))
            model->setData(index, liste->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
        if (m_grille->AfterEdit)
            m_grille->AfterEdit(index.row() + 1, index.column());
    }

private:
    Grille* m_grille;
};

}

Grille::Grille(QWidget* parent) : QWidget(parent), m_table(new QTableWidget(this))
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_table);
    m_table->setItemDelegate(new DelegueGrille(this));
    m_table->verticalHeader()->hide();
    // Row heights are converted from twips: a minimum of 180 twips (12 px) and a default of 240
    // twips (16 px).
    m_table->verticalHeader()->setMinimumSectionSize(ecran::px(180));
    m_table->verticalHeader()->setDefaultSectionSize(ecran::px(240));
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSortingEnabled(false);
    m_table->setWordWrap(false);
    // The grid starts read-only with no edit triggers. Header clicks stay off until
    // setTriParEnTete(true), and the lambda below checks the same flag again.
    setEditable(false);
    m_table->horizontalHeader()->setSectionsClickable(false);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (m_triParEnTete)
            TrieColonne(col);
    });
}

int Grille::Rows() const { return m_table->rowCount() + 1; }

// n counts the header row, so setRows(3) keeps two table rows. New rows are filled with cells that
// carry their column's flags, while shrinking drops the last rows. n below 1 throws.
void Grille::setRows(int n)
{
    if (n < 1)
        throw ErreurZor(ErreurZor::IndiceHorsLimites);
    const int avant = m_table->rowCount();
    m_table->setRowCount(n - 1);
    for (int r = avant; r < n - 1; ++r)
        for (int c = 0; c < Cols(); ++c)
            m_table->setItem(r, c, nouvelleCellule(c));
}

int Grille::Cols() const { return m_table->columnCount(); }

// Every per-column vector is resized with the column count. A new column gets 960 twips, General
// alignment, no sort key, no check box, an empty header item (which header reflow and
// TextMatrix(0, c) need) and one cell per existing row.
void Grille::setCols(int n)
{
    if (n < 0)
        throw ErreurZor(ErreurZor::IndiceHorsLimites);
    const int avant = Cols();
    m_table->setColumnCount(n);
    m_largeurs.resize(n, 960);
    m_alignements.resize(n, Alignement::General);
    m_tris.resize(n, Tri::Aucun);
    m_cases.resize(n, false);
    for (int c = avant; c < n; ++c) {
        if (!m_table->horizontalHeaderItem(c))
            m_table->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
        for (int r = 0; r < m_table->rowCount(); ++r)
            m_table->setItem(r, c, nouvelleCellule(c));
        appliqueLargeur(c);
    }
}

void Grille::setEnTete(const QStringList& textes)
{
    // The grid only grows here: extra columns beyond the texts keep their columns and their
    // headers.
    if (Cols() < textes.size())
        setCols(int(textes.size()));
    for (int c = 0; c < textes.size(); ++c)
        setTextMatrix(0, c, textes.at(c));
}

void Grille::AddItem(const QString& texte)
{
    const int r = m_table->rowCount();
    m_table->setRowCount(r + 1);
    // One piece per column: with 3 columns, "a\tb" gives "a", "b" and an empty cell. Pieces beyond
    // Cols() are dropped.
    const QStringList morceaux = texte.split(QLatin1Char('\t'));
    for (int c = 0; c < Cols(); ++c) {
        QTableWidgetItem* it = nouvelleCellule(c);
        if (c < morceaux.size())
            it->setText(morceaux.at(c));
        m_table->setItem(r, c, it);
    }
}

void Grille::verifieLigne(int row) const
{
    if (row < 0 || row >= Rows())
        throw ErreurZor(ErreurZor::IndiceHorsLimites);
}

void Grille::verifieColonne(int col) const
{
    if (col < 0 || col >= Cols())
        throw ErreurZor(ErreurZor::IndiceHorsLimites);
}

Qt::ItemFlags Grille::drapeaux(int col) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable && !ColCaseACocher(col))
        f |= Qt::ItemIsEditable;
    return f;
}

QTableWidgetItem* Grille::nouvelleCellule(int col) const
{
    auto* it = new QTableWidgetItem(QString());
    it->setFlags(drapeaux(col));
    return it;
}

// Because of the lazy creation below, even const readers such as TextMatrix or CellBackColor may
// add an item to the table.
QTableWidgetItem* Grille::cellule(int row, int col) const
{
    verifieLigne(row);
    verifieColonne(col);
    if (row == 0)
        return m_table->horizontalHeaderItem(col);
    QTableWidgetItem* it = m_table->item(row - 1, col);
    if (!it) {
        it = nouvelleCellule(col);
        m_table->setItem(row - 1, col, it);
    }
    return it;
}

QString Grille::TextMatrix(int row, int col) const
{
    const QTableWidgetItem* it = cellule(row, col);
    // A header that was reflowed to fit its column returns the text as it was set, not its
    // line-broken display.
    const QVariant enTete = row == 0 ? it->data(RoleTexteEnTete) : QVariant();
    return enTete.isValid() ? enTete.toString() : it->text();
}

void Grille::setTextMatrix(int row, int col, const QString& texte)
{
    QTableWidgetItem* it = cellule(row, col);
    it->setText(texte);
    // The new header text replaces any stored original, and the header is reflowed for the current
    // width.
    if (row == 0) {
        it->setData(RoleTexteEnTete, QVariant());
        ajusteEnTete(col);
    }
}

QVariant Grille::RowData(int row) const
{
    verifieLigne(row);
    // The header row, and every row of a grid with no columns, share m_donneeEnTete, because there
    // is then no column-0 cell to hold a datum.
    if (row == 0 || Cols() == 0)
        return m_donneeEnTete;
    return cellule(row, 0)->data(RoleDonnee);
}

void Grille::setRowData(int row, const QVariant& donnee)
{
    verifieLigne(row);
    if (row == 0 || Cols() == 0) {
        m_donneeEnTete = donnee;
        return;
    }
    cellule(row, 0)->setData(RoleDonnee, donnee);
}

SupportPtr Grille::RowSupport(int row) const
{
    const QVariant v = RowData(row);
    // A row with no datum, or with a datum of another type, gives an empty SupportPtr.
    return v.canConvert<SupportPtr>() ? v.value<SupportPtr>() : SupportPtr();
}

bool Grille::RowHidden(int row) const
{
    verifieLigne(row);
    // The header row is never hidden, and setRowHidden ignores it.
    return row > 0 && m_table->isRowHidden(row - 1);
}

void Grille::setRowHidden(int row, bool cache)
{
    verifieLigne(row);
    if (row > 0)
        m_table->setRowHidden(row - 1, cache);
}

int Grille::CellBackColor(int row, int col) const { return cellule(row, col)->data(RoleFond).toInt(); }

void Grille::setCellBackColor(int row, int col, int couleur) { setCellBackColor(row, col, row, col, couleur); }

void Grille::setCellBackColor(int row1, int col1, int row2, int col2, int couleur)
{
    colorePlage(RoleFond, row1, col1, row2, col2, couleur);
}

// The corners may be given in any order and both ends are included. Each cell is checked as it is
// reached, so an out-of-range corner throws after the earlier cells have been coloured.
void Grille::colorePlage(int role, int row1, int col1, int row2, int col2, int couleur)
{
    for (int r = std::min(row1, row2); r <= std::max(row1, row2); ++r)
        for (int c = std::min(col1, col2); c <= std::max(col1, col2); ++c)
            cellule(r, c)->setData(role, couleur);
}

int Grille::CellForeColor(int row, int col) const { return cellule(row, col)->data(RoleEncre).toInt(); }

void Grille::setCellForeColor(int row, int col, int couleur) { setCellForeColor(row, col, row, col, couleur); }

void Grille::setCellForeColor(int row1, int col1, int row2, int col2, int couleur)
{
    colorePlage(RoleEncre, row1, col1, row2, col2, couleur);
}

int Grille::ColWidth(int col) const
{
    verifieColonne(col);
    // The width is returned exactly as it was set: 1000 twips is shown as 67 px, yet still reads
    // back as 1000.
    return m_largeurs[col];
}

void Grille::setColWidth(int col, int twips)
{
    verifieColonne(col);
    m_largeurs[col] = twips;
    appliqueLargeur(col);
}

void Grille::appliqueLargeur(int col)
{
    m_table->setColumnWidth(col, ecran::px(m_largeurs[col]));
    // Each width change reflows the header again, starting from its original text.
    ajusteEnTete(col);
}

void Grille::ajusteEnTete(int col)
{
    QTableWidgetItem* it = m_table->horizontalHeaderItem(col);
    if (!it)
        return;
    // A header wider than its column is written a little smaller, then on one
    // line per word, rather than cut.
    const QVariant original = it->data(RoleTexteEnTete);
    const QString texte = original.isValid() ? original.toString() : it->text();
    const QHeaderView* entete = m_table->horizontalHeader();
    // The width available for text is the column's pixel width less the style's header margin on
    // both sides.
    const int dispo =
        m_table->columnWidth(col) - 2 * entete->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, entete);
    auto largeur = [](const QFont& police, const QStringList& lignes) {
        const QFontMetrics fm(police);
        int l = 0;
        for (const QString& ligne : lignes)
            l = std::max(l, fm.horizontalAdvance(ligne));
        return l;
    };
    // The largest size from the grid's own down to plancher at which the lines fit.
    auto ajuste = [&](const QStringList& lignes, double plancher, QFont& f) {
        f = entete->font();
        while (largeur(f, lignes) > dispo && f.pointSizeF() > plancher)
            f.setPointSizeF(std::max(plancher, f.pointSizeF() - 0.25));
        return largeur(f, lignes) <= dispo;
    };
    QStringList lignes = texte.split(QLatin1Char('\n'));
    QFont f = entete->font();
    // The lines as set are tried first, down to 7 pt. If they do not fit, each word goes on its
    // own line when that gives more lines, and the text is tried down to 6 pt. For example,
    // "Effort Calculé\ndaN" becomes "Effort", "Calculé" and "daN". A column with no room skips all
    // of this and keeps the header's font.
    if (dispo > 0 && !ajuste(lignes, 7, f)) {
        QStringList mots;
        for (const QString& ligne : lignes)
            mots += ligne.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (mots.size() > lignes.size()) {
            lignes = mots;
            ajuste(lignes, 6, f);
        } else {
            ajuste(lignes, 6, f);
        }
    }
    const QString affiche = lignes.join(QLatin1Char('\n'));
    // The original is kept only while the display differs from it. A header that fits again gets
    // its original text back and the stored copy is cleared.
    if (affiche != texte) {
        it->setData(RoleTexteEnTete, texte);
        it->setText(affiche);
    } else if (original.isValid()) {
        it->setData(RoleTexteEnTete, QVariant());
        it->setText(texte);
    }
    it->setFont(f);
}

void Grille::setColAlignment(int col, Alignement a)
{
    verifieColonne(col);
    m_alignements[col] = a;
    m_table->viewport()->update();
}

Grille::Alignement Grille::ColAlignment(int col) const
{
    // Out-of-range columns read as General, so the delegate can ask about any column without an
    // exception.
    return col >= 0 && col < int(m_alignements.size()) ? m_alignements[col] : Alignement::General;
}

void Grille::setColSort(int col, Tri tri)
{
    verifieColonne(col);
    m_tris[col] = tri;
}

// The sort keys are the columns with a sort, from left to right, with the leftmost one deciding
// first. If no column has a sort, trie does nothing.
void Grille::TrieParColonnes()
{
    std::vector<std::pair<int, Tri>> cles;
    for (int c = 0; c < Cols(); ++c)
        if (m_tris[c] != Tri::Aucun)
            cles.emplace_back(c, m_tris[c]);
    trie(cles);
}

void Grille::setTriParEnTete(bool oui)
{
    m_triParEnTete = oui;
    m_table->horizontalHeader()->setSectionsClickable(oui);
}

void Grille::TrieColonne(int col)
{
    verifieColonne(col);
    // A click on the same column reverses the order, and a click on another column starts
    // ascending. For example, clicking column 2 twice gives descending, and then clicking column 3
    // gives ascending.
    m_triCroissant = (col == m_colTriee) ? !m_triCroissant : true;
    m_colTriee = col;
    trie({{col, m_triCroissant ? Tri::GeneriqueCroissant : Tri::GeneriqueDecroissant}});
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setSortIndicator(col, m_triCroissant ? Qt::AscendingOrder : Qt::DescendingOrder);
}

namespace {
int compare(const QString& a, const QString& b, Grille::Tri tri)
{
    double va = 0, vb = 0;
    switch (tri) {
    case Grille::Tri::NumeriqueCroissant:
    case Grille::Tri::NumeriqueDecroissant:
        va = ModMain::ValeurTexte(a);
        vb = ModMain::ValeurTexte(b);
        return va < vb ? -1 : (va > vb ? 1 : 0);
    case Grille::Tri::GeneriqueCroissant:
    case Grille::Tri::GeneriqueDecroissant:
        // Generic order compares numbers only when both texts parse: "9" comes before "10", but
        // "10" against "abc" falls back to a case-insensitive text compare.
        if (estNombre(a, va) && estNombre(b, vb))
            return va < vb ? -1 : (va > vb ? 1 : 0);
        return a.compare(b, Qt::CaseInsensitive);
    case Grille::Tri::TexteCroissant:
    case Grille::Tri::TexteDecroissant:
        return a.compare(b, Qt::CaseInsensitive);
    case Grille::Tri::Aucun:
        break;
    }
    return 0;
}
bool decroissant(Grille::Tri t)
{
    return t == Grille::Tri::GeneriqueDecroissant || t == Grille::Tri::NumeriqueDecroissant ||
           t == Grille::Tri::TexteDecroissant;
}
}

void Grille::trie(const std::vector<std::pair<int, Tri>>& cles)
{
    // Only data rows take part; the header items are never moved. With fewer than two data rows
    // there is nothing to reorder.
    if (cles.empty() || m_table->rowCount() < 2)
        return;
    struct Ligne {
        std::vector<QTableWidgetItem*> cellules;
        bool cachee;
    };
    std::vector<Ligne> lignes;
    const int n = m_table->rowCount();
    lignes.reserve(n);
    for (int r = 0; r < n; ++r) {
        Ligne l;
        l.cachee = m_table->isRowHidden(r);
        for (int c = 0; c < Cols(); ++c) {
            // The items are taken out rather than copied, so colours and the row datum move with
            // their row. A missing cell is replaced by a fresh one so that every row has Cols()
            // entries.
            QTableWidgetItem* it = m_table->takeItem(r, c);
            l.cellules.push_back(it ? it : nouvelleCellule(c));
        }
        lignes.push_back(std::move(l));
    }
    // The first key that differs decides, with descending keys negated. stable_sort keeps rows
    // that are equal on all keys in their order, and each row's hidden state is put back with it.
    std::stable_sort(lignes.begin(), lignes.end(), [&](const Ligne& a, const Ligne& b) {
        for (const auto& [col, tri] : cles) {
            int k = compare(a.cellules[col]->text(), b.cellules[col]->text(), tri);
            if (decroissant(tri))
                k = -k;
            if (k != 0)
                return k < 0;
        }
        return false;
    });
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < Cols(); ++c)
            m_table->setItem(r, c, lignes[r].cellules[c]);
        m_table->setRowHidden(r, lignes[r].cachee);
    }
}

void Grille::setColCaseACocher(int col, bool oui)
{
    verifieColonne(col);
    m_cases[col] = oui;
    // Existing cells of a check-box column lose ItemIsEditable, so no text editor opens on them.
    // Only toggling changes them.
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (QTableWidgetItem* it = m_table->item(r, col))
            it->setFlags(drapeaux(col));
    m_table->viewport()->update();
}

void Grille::setColListe(int col, const QString& choix)
{
    verifieColonne(col);
    if (choix.isEmpty())
        m_listes.erase(col);
    else
        m_listes[col] = choix.split(QLatin1Char('|'));
}

QStringList Grille::ColListe(int col) const
{
    const auto it = m_listes.find(col);
    return it == m_listes.end() ? QStringList() : it->second;
}

void Grille::setColHidden(int col, bool cache)
{
    verifieColonne(col);
    m_table->setColumnHidden(col, cache);
}

bool Grille::ColHidden(int col) const { return m_table->isColumnHidden(col); }

int Grille::Row() const { return m_table->currentRow() >= 0 ? m_table->currentRow() + 1 : 0; }

void Grille::setRow(int row)
{
    verifieLigne(row);
    // Grid row 0 clears the cell cursor. A data row keeps the current column, or goes to column 0
    // when there is none.
    if (row == 0)
        m_table->setCurrentCell(-1, -1);
    else
        m_table->setCurrentCell(row - 1, std::max(m_table->currentColumn(), 0));
}

bool Grille::ColCaseACocher(int col) const { return col >= 0 && col < int(m_cases.size()) && m_cases[col]; }

void Grille::setEditable(bool oui)
{
    m_editable = oui;
    // The edit triggers and every existing cell's flags follow the switch. Check-box cells stay
    // without ItemIsEditable in both states.
    m_table->setEditTriggers(oui ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < m_table->rowCount(); ++r)
        for (int c = 0; c < Cols(); ++c)
            if (QTableWidgetItem* it = m_table->item(r, c))
                it->setFlags(drapeaux(c));
}

bool Grille::EditeCellule(int row, int col, const QString& texte)
{
    verifieLigne(row);
    verifieColonne(col);
    // The header row and a read-only grid refuse the edit before BeforeEdit is called.
    if (!m_editable || row == 0)
        return false;
    bool annule = false;
    if (BeforeEdit)
        BeforeEdit(row, col, annule);
    if (annule)
        return false;
    setTextMatrix(row, col, texte);
    if (AfterEdit)
        AfterEdit(row, col);
    return true;
}

bool Grille::BasculeCase(int row, int col)
{
    if (!ColCaseACocher(col))
        return false;
    const bool coche = ModMain::ValeurTexte(TextMatrix(row, col)) != 0;
    // A ticked cell becomes "0" and any other becomes "1". Going through EditeCellule means
    // BeforeEdit can refuse the toggle.
    return EditeCellule(row, col, coche ? QStringLiteral("0") : QStringLiteral("1"));
}

void Grille::preparerRecap()
{
    // setCols(6) also drops any columns beyond six. The headers are reflowed first at the default
    // width, then again by each setColWidth from the stored original text.
    setCols(6);
    setEnTete({QStringLiteral("Hypothèse\nClimatique"), QStringLiteral("Effort Calculé\ndaN"),
               QStringLiteral("Effort nominal\ndaN"), QStringLiteral("Taux\n%"), QStringLiteral("Reste disponible\ndaN"),
               QStringLiteral("Taux disponible\n%")});
    const int largeurs[] = {2130, 1800, 1800, 1200, 1800, 780};
    for (int c = 0; c < 6; ++c) {
        setColWidth(c, largeurs[c]);
        setColAlignment(c, Alignement::Centre);
    }
}
