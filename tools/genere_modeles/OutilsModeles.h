#pragma once
// Small authoring helpers shared by the annex templates: labels, headings and
// the framed cells that receive the program's values.
#include "classeur/Classeur.h"

namespace modeles {

// A label: plain text, optionally bold.
inline void libelle(const classeur::Worksheet& f, const QString& adresse, const QString& texte, bool gras = false)
{
    const auto r = f.Range(adresse);
    r.Value(texte);
    if (gras)
        r.Font().Bold(true);
}

// A text at a cell or a range, as the label and field lists of the templates
// give them.
struct Zone {
    const char* plage;
    const char* texte;
};

// Each label of the list, bold, in order.
inline void libelles(const classeur::Worksheet& f, std::initializer_list<Zone> liste)
{
    for (const Zone& l : liste)
        libelle(f, QString::fromUtf8(l.plage), QString::fromUtf8(l.texte), true);
}

// Framed cells that stay empty until the program writes them.
inline void cadre(const classeur::Worksheet& f, const QString& adresse, bool centre = false, bool gras = false)
{
    const auto r = f.Range(adresse);
    r.Borders().LineStyle(classeur::xlContinuous);
    if (centre)
        r.HorizontalAlignment(classeur::xlCenter);
    if (gras)
        r.Font().Bold(true);
}

// Column widths in characters, from a first column number.
inline void largeurs(const classeur::Worksheet& f, int premiere, std::initializer_list<double> l)
{
    int c = premiere;
    for (double w : l)
        f.Columns(c++).ColumnWidth(w);
}

// Column widths in pixels at the default font, from a first column number:
// a column of w characters is 7w + 5 pixels wide (3 pixels make 2 points).
inline void largeursPixels(const classeur::Worksheet& f, int premiere, std::initializer_list<int> pixels)
{
    int c = premiere;
    for (int px : pixels)
        f.Columns(c++).ColumnWidth((px - 5) / 7.0);
}

// The height of each row from premiere to derniere, in points.
inline void hauteurs(const classeur::Worksheet& f, int premiere, int derniere, double points)
{
    for (int l = premiere; l <= derniere; ++l)
        f.Rows(l).RowHeight(points);
}

// A line around a range (not through it).
inline void contour(const classeur::Range& r)
{
    for (int bord : {classeur::xlEdgeLeft, classeur::xlEdgeTop, classeur::xlEdgeBottom, classeur::xlEdgeRight})
        r.Borders(bord).LineStyle(classeur::xlContinuous);
}

// A label over a range of cells made one: bold, vertically centred.
inline void etiquette(const classeur::Worksheet& f, const QString& adresse, const QString& texte,
                      int alignement = classeur::xlLeft)
{
    const auto r = f.Range(adresse);
    r.Merge();
    r.Cells(1, 1).Value(texte);
    r.Font().Bold(true);
    r.HorizontalAlignment(alignement);
    r.VerticalAlignment(classeur::xlCenter);
}

// A field the program fills: the range made one cell (the written cell its
// top-left), framed around, vertically centred; a value longer than the
// field is made smaller to be shown whole.
inline void champ(const classeur::Worksheet& f, const QString& adresse, int alignement = classeur::xlLeft)
{
    const auto r = f.Range(adresse);
    r.Merge();
    r.HorizontalAlignment(alignement);
    r.VerticalAlignment(classeur::xlCenter);
    r.ShrinkToFit(true);
    contour(r);
}

// A field for long texts (names, addresses): its value runs on over the
// lines the field's rows give it.
inline void champLong(const classeur::Worksheet& f, const QString& adresse, double taille = 0)
{
    champ(f, adresse);
    const auto r = f.Range(adresse);
    r.ShrinkToFit(false);
    r.WrapText(true);
    if (taille > 0)
        r.Font().Size(taille);
}

// Each label of the list over its range, and each field of the list.
inline void etiquettes(const classeur::Worksheet& f, std::initializer_list<Zone> liste, int alignement = classeur::xlLeft)
{
    for (const Zone& z : liste)
        etiquette(f, QString::fromUtf8(z.plage), QString::fromUtf8(z.texte), alignement);
}

inline void champs(const classeur::Worksheet& f, std::initializer_list<const char*> plages,
                   int alignement = classeur::xlLeft)
{
    for (const char* p : plages)
        champ(f, QString::fromUtf8(p), alignement);
}

// The height of rows premiere to derniere, in points.
inline double hauteurTotale(const classeur::Worksheet& f, int premiere, int derniere)
{
    double h = 0;
    for (int l = premiere; l <= derniere; ++l)
        h += f.Rows(l).RowHeight();
    return h;
}

// A4 paper, the orientation and the margins in inches (left and right, top
// and bottom, header and footer).
inline void page(const classeur::Worksheet& f, int orientation, double cotes, double hautBas, double entetes)
{
    const auto p = f.PageSetup();
    p.PaperSize(classeur::xlPaperA4);
    p.Orientation(orientation);
    p.LeftMargin(cotes * 72);
    p.RightMargin(cotes * 72);
    p.TopMargin(hautBas * 72);
    p.BottomMargin(hautBas * 72);
    p.HeaderMargin(entetes * 72);
    p.FooterMargin(entetes * 72);
}

}

