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

// A bold label at a cell, as the label lists of the templates give them.
struct Libelle {
    const char* cellule;
    const char* texte;
};

// Each label of the list, bold, in order.
inline void libelles(const classeur::Worksheet& f, std::initializer_list<Libelle> liste)
{
    for (const Libelle& l : liste)
        libelle(f, QString::fromUtf8(l.cellule), QString::fromUtf8(l.texte), true);
}

// A column heading over one cell or several: the text in the first cell,
// bold and centred (wrapped within a single cell), a frame around the range.
inline void entete(const classeur::Worksheet& f, const QString& adresse, const QString& texte)
{
    const auto r = f.Range(adresse);
    const auto premiere = r.Cells(1, 1);
    premiere.Value(texte);
    r.Font().Bold(true);
    r.VerticalAlignment(classeur::xlCenter);
    if (r.Count() == 1) {
        r.HorizontalAlignment(classeur::xlCenter);
        r.WrapText(true);
    }
    for (int bord : {classeur::xlEdgeLeft, classeur::xlEdgeTop, classeur::xlEdgeBottom, classeur::xlEdgeRight})
        r.Borders(bord).LineStyle(classeur::xlContinuous);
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

}
