/*
 * Walks the widget tree below a root and lists each visible layout fault as one line of text. For
 * every widget, it first checks whether its caption fits, using rules chosen by its type. Then,
 * unless the widget is a control that owns its inner widgets, it checks that each visible child
 * lies within the widget. It also checks that no two children overlap unless their pair is
 * allowed, then goes down into each child. Each fault line names the widget by its class, text and
 * geometry.
 */
#include "Disposition.h"
#include "Grille.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// The text shown is the first 40 characters of a label's text, a button's text or a group box's
// title. The geometry is in the parent's coordinates. An example line is `QLabel « Portée » (10,20
// 80x16)`.
QString nom(const QWidget* w)
{
    QString texte;
    if (auto l = qobject_cast<const QLabel*>(w))
        texte = l->text();
    else if (auto b = qobject_cast<const QAbstractButton*>(w))
        texte = b->text();
    else if (auto g = qobject_cast<const QGroupBox*>(w))
        texte = g->title();
    const QRect r = w->geometry();
    return QStringLiteral("%1 « %2 » (%3,%4 %5x%6)")
        .arg(QString::fromLatin1(w->metaObject()->className()), texte.left(40))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// The text a button shows: "&&" is an ampersand, a single "&" marks the mnemonic.
QString sansMnemonique(QString t)
{
    // "&&" is swapped for \x01 before single '&' signs are removed, so the literal ampersand
    // survives. "Tom && &Jerry" becomes "Tom \x01 Jerry", then "Tom & Jerry".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return t;
}

int largeurLignes(const QFontMetrics& fm, const QString& texte)
{
    // The widest line counts: "ab\nabcd" measures as "abcd", and an empty text measures 0.
    int l = 0;
    for (const QString& ligne : texte.split(QLatin1Char('\n')))
        l = std::max(l, fm.horizontalAdvance(ligne));
    return l;
}

void verifieLegende(const QWidget* w, QStringList& defauts)
{
    if (auto l = qobject_cast<const QLabel*>(w)) {
        // Rich text is skipped because its markup is not what is drawn, so measuring the raw
        // string would be wrong.
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText)
            return;
        // The area available for the text is the contents rectangle less the label's margin on
        // each of the four sides.
        const QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QFontMetrics fm(l->font());
        // A text on one line needs its capitals whole, and its descenders
        // when it has letters that go below the line.
        static const QString descendantes = QStringLiteral("gjpqyQ,;()");
        bool descend = false;
        for (QChar ch : l->text())
            descend = descend || descendantes.contains(ch);
        // The needed height is the cap height, plus the descent if the text has a descender and 1
        // px otherwise. "Portée" has a 'p', so it needs capHeight + descent.
        const int hauteurLigne = fm.capHeight() + (descend ? fm.descent() : 1);
        const bool uneLigne = !l->text().contains(QLatin1Char('\n')) && fm.horizontalAdvance(l->text()) <= cr.width();
        // Wrapped text that does not fit on one line is measured at the content width in a very
        // tall box, with 1 px of tolerance. Any other label compares its widest line with the
        // width.
        if (l->wordWrap() && !uneLigne) {
            const QRect besoin =
                fm.boundingRect(QRect(0, 0, cr.width(), 100000), int(l->alignment()) | Qt::TextWordWrap, l->text());
            if (besoin.height() > cr.height() + 1)
                defauts << QStringLiteral("texte coupé en hauteur (%1 px pour %2) : ").arg(besoin.height()).arg(cr.height()) +
                               nom(w);
        } else if (largeurLignes(fm, l->text()) > cr.width()) {
            defauts << QStringLiteral("texte plus large que son contrôle (%1 px pour %2) : ")
                               .arg(largeurLignes(fm, l->text()))
                               .arg(cr.width()) +
                           nom(w);
        }
        // Only text on one line is checked for height; wrapped text was checked above.
        if (uneLigne && hauteurLigne > cr.height())
            defauts << QStringLiteral("texte plus haut que son contrôle (%1 px pour %2) : ").arg(hauteurLigne).arg(cr.height()) +
                           nom(w);
        return;
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        // The style's size hint covers the indicator and the caption together.
        if (w->sizeHint().width() > w->width())
            defauts << QStringLiteral("légende coupée (%1 px pour %2) : ").arg(w->sizeHint().width()).arg(w->width()) +
                           nom(w);
        return;
    }
    if (auto b = qobject_cast<const QPushButton*>(w)) {
        const QString t = sansMnemonique(b->text());
        if (t.isEmpty())
            return;
        // A button needs its text without the mnemonic, plus the style's button margin on both
        // sides. An icon adds its width and 4 px more.
        int besoin = QFontMetrics(b->font()).horizontalAdvance(t) +
                     2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        if (!b->icon().isNull())
            besoin += b->iconSize().width() + 4;
        if (besoin > b->width())
            defauts << QStringLiteral("légende coupée (%1 px pour %2) : ").arg(besoin).arg(b->width()) + nom(w);
        return;
    }
    if (auto g = qobject_cast<const QGroupBox*>(w)) {
        // A group box title is allowed 16 px more than its width in the box's font.
        if (QFontMetrics(g->font()).horizontalAdvance(g->title()) + 16 > g->width())
            defauts << QStringLiteral("titre coupé : ") + nom(w);
        return;
    }
    if (auto g = qobject_cast<const Grille*>(w)) {
        const QTableWidget* t = g->table();
        int somme = 0;
        // Row 0 of the grid is the table's header.
        const QHeaderView* entete = t->horizontalHeader();
        const QFontMetrics fmEntete(entete->font());
        // Each header text needs its widest line plus the header margin on both sides.
        const int marge = 2 * entete->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, entete);
        for (int c = 0; c < g->Cols(); ++c) {
            if (t->isColumnHidden(c))
                continue;
            somme += t->columnWidth(c);
            const QTableWidgetItem* it = t->horizontalHeaderItem(c);
            // Without a header item, the header's own font is used and the text comes from row 0
            // of the grid.
            const QFontMetrics fm(it ? it->font() : entete->font());
            // The text as shown (the grid may show a header on more lines).
            const QString texte = it ? it->text() : g->TextMatrix(0, c);
            const int besoin = largeurLignes(fm, texte) + marge;
            if (besoin > t->columnWidth(c))
                defauts << QStringLiteral("en-tête « %1 » coupé (%2 px pour %3) dans ").arg(texte).arg(besoin).arg(
                               t->columnWidth(c)) +
                               nom(w);
            const int lignes = int(texte.count(QLatin1Char('\n'))) + 1;
            // A header of n lines needs (n - 1) line spacings plus one font height. This is
            // checked only while the header is visible.
            if (entete->isVisible() && (lignes - 1) * fm.lineSpacing() + fm.height() > entete->height())
                defauts << QStringLiteral("en-tête « %1 » coupé en hauteur dans ").arg(texte) + nom(w);
        }
        (void)fmEntete;
        // Only columns that are shown count toward the total. A visible horizontal scroll bar is
        // reported even when the total fits.
        if (somme > t->viewport()->width() || t->horizontalScrollBar()->isVisible())
            defauts << QStringLiteral("colonnes plus larges que la grille (%1 px pour %2) : ")
                               .arg(somme)
                               .arg(t->viewport()->width()) +
                           nom(w);
        return;
    }
    if (auto o = qobject_cast<const QTabWidget*>(w)) {
        const QTabBar* barre = o->tabBar();
        for (int i = 0; i < o->count(); ++i) {
            const int besoin = QFontMetrics(barre->font()).horizontalAdvance(sansMnemonique(o->tabText(i)));
            // A tab fails when its rectangle is narrower than its text without the mnemonic. The
            // whole bar fails when the last tab ends past the widget's width.
            if (barre->tabRect(i).width() < besoin)
                defauts << QStringLiteral("onglet « %1 » coupé").arg(o->tabText(i));
        }
        if (barre->tabRect(o->count() - 1).right() > o->width())
            defauts << QStringLiteral("onglets plus larges que leur boîte : ") + nom(w);
    }
}

// Controls whose inner widgets are theirs, not the window's.
bool feuille(const QWidget* w)
{
    // The walk stops at these types, so their scroll bars, viewports and inner parts are never
    // checked as part of the window's layout.
    return qobject_cast<const Grille*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTabBar*>(w);
}

void parcourt(const QWidget* racine, const QWidget* w, const Superpositions& permises, QStringList& defauts)
{
    verifieLegende(w, defauts);
    if (feuille(w))
        return;
    std::vector<const QWidget*> enfants;
    for (const QObject* o : w->children()) {
        auto e = qobject_cast<const QWidget*>(o);
        // Top-level windows and children hidden relative to the root are left out. That applies
        // both to the checks here and to the walk below.
        if (!e || e->isWindow() || !e->isVisibleTo(racine))
            continue;
        enfants.push_back(e);
    }
    // A control that reaches beyond its container is cut by it.
    for (const QWidget* e : enfants)
        if (!w->rect().contains(e->geometry()))
            defauts << QStringLiteral("coupé par son conteneur %1x%2 : ").arg(w->width()).arg(w->height()) + nom(e);
    // The tab bar and the pages of a tab control are its own business.
    if (!qobject_cast<const QTabWidget*>(w) && !qobject_cast<const QStackedWidget*>(w)) {
        // Each unordered pair is tested once, j > i. An allowed pair is found in either order.
        for (size_t i = 0; i < enfants.size(); ++i)
            for (size_t j = i + 1; j < enfants.size(); ++j) {
                const QWidget* a = enfants[i];
                const QWidget* b = enfants[j];
                if (!a->geometry().intersects(b->geometry()))
                    continue;
                if (permises.count({a, b}) || permises.count({b, a}))
                    continue;
                defauts << QStringLiteral("l'un sur l'autre : ") + nom(a) + QStringLiteral(" et ") + nom(b);
            }
    }
    // The recursion comes after this level's checks, so a container's faults are listed before its
    // children's.
    for (const QWidget* e : enfants)
        parcourt(racine, e, permises, defauts);
}

}

QStringList defautsDisposition(const QWidget* racine, const Superpositions& permises)
{
    QStringList defauts;
    // The root is passed as both ends of the walk, so its own caption is checked. Its place in its
    // own parent is not checked.
    parcourt(racine, racine, permises, defauts);
    return defauts;
}
