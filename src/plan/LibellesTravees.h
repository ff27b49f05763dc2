#pragma once
// The span labels of an artery drawing, shared by the screen and the file:
// the labels of the spans joining the same two poles are stacked one under
// the other, each in its own colour, and the stack stands beside the span,
// clear of its line.
#include <QPointF>
#include <QString>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace plan {

class LibellesTravees {
public:
    struct Libelle {
        QString texte;
        long couleur = 0;
    };
    // A label of the span between the poles of slots s and t (either way);
    // the same text in the same colour is one label (a span drawn from both
    // its poles prints it twice at the same place).
    void ajoute(int s, int t, const QString& texte, long couleur);
    // The stack of the pair, in the order its labels were added.
    const std::vector<Libelle>& pile(int s, int t) const;
    // The label's rank in its stack (-1 when it was not added).
    int rang(int s, int t, const QString& texte, long couleur) const;
    // Top-left corner of an added label, by placeLibelle between the poles'
    // points a and b: its stack as wide as its widest label, lines of h with
    // h / 4 between the stack and the span; mesure gives the width of a text
    // in the units of a and b.
    template <class Mesure>
    QPointF coin(int s, int t, const QString& texte, long couleur, QPointF a, QPointF b, Mesure&& mesure,
                 double h) const;

private:
    static std::pair<int, int> cle(int s, int t) { return s < t ? std::make_pair(s, t) : std::make_pair(t, s); }
    std::map<std::pair<int, int>, std::vector<Libelle>> m_piles;
};

// Top-left corner of label k of a stack of n beside the span from a to b
// (units of the same length on both axes, y downwards): the stack, wmax wide
// and n lines of h high, stands off the middle of the span on the side of
// its upper normal (the right of a vertical span) by ecart more than it needs
// to clear the line; each label of width w is centred in it.
QPointF placeLibelle(QPointF a, QPointF b, int k, int n, double w, double wmax, double h, double ecart);

template <class Mesure>
QPointF LibellesTravees::coin(int s, int t, const QString& texte, long couleur, QPointF a, QPointF b, Mesure&& mesure,
                              double h) const
{
    const auto& p = pile(s, t);
    double wmax = 0;
    for (const Libelle& l : p)
        wmax = std::max(wmax, double(mesure(l.texte)));
    return placeLibelle(a, b, rang(s, t, texte, couleur), int(p.size()), mesure(texte), wmax, h, h / 4);
}

}
