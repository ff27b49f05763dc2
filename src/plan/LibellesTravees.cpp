/*
 * Keeps, per unordered pair of slots, a stack of distinct labels in adding order, and places each
 * label of a stack beside its span.
 */
#include "plan/LibellesTravees.h"
#include <cmath>

namespace plan {

void LibellesTravees::ajoute(int s, int t, const QString& texte, long couleur)
{
    // A repeat of the same text and colour is dropped, so its rank stays its first place.
    if (rang(s, t, texte, couleur) < 0)
        m_piles[cle(s, t)].push_back({texte, couleur});
}

const std::vector<LibellesTravees::Libelle>& LibellesTravees::pile(int s, int t) const
{
    static const std::vector<Libelle> vide;
    const auto it = m_piles.find(cle(s, t));
    return it == m_piles.end() ? vide : it->second;
}

int LibellesTravees::rang(int s, int t, const QString& texte, long couleur) const
{
    const auto& p = pile(s, t);
    for (size_t k = 0; k < p.size(); ++k)
        if (p[k].texte == texte && p[k].couleur == couleur)
            return int(k);
    return -1;
}

QPointF placeLibelle(QPointF a, QPointF b, int k, int n, double w, double wmax, double h, double ecart)
{
    const QPointF milieu = (a + b) / 2;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double l = std::hypot(dx, dy);
    // The upper normal; for a span of no length, straight up.
    QPointF normale(0, -1);
    if (l > 0) {
        normale = QPointF(dy / l, -dx / l);
        // The normal pointing up the picture is kept; for a vertical span, the one pointing right.
        if (normale.y() > 0 || (normale.y() == 0 && normale.x() < 0))
            normale = -normale;
    }
    // The stack's half-extent across the line, then the gap.
    const double hauteur = n * h;
    // Horizontal span, n 2, h 4, ecart 1: d = 4 + 1 = 5, label k's top at centre y - 4 + 4k.
    const double d = std::fabs(normale.x()) * wmax / 2 + std::fabs(normale.y()) * hauteur / 2 + ecart;
    const QPointF centre = milieu + normale * d;
    return {centre.x() - w / 2, centre.y() - hauteur / 2 + k * h};
}

}
