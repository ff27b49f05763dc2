#include "pdf/PlacementTextes.h"
#include "model/Texte.h"
#include "model/Helpers.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace Graphique {

bool BoiteTexte::chevauche(const BoiteTexte& b) const
{
    return x < b.x + b.w && b.x < x + w && y - h < b.y && b.y - b.h < y;
}

PlacementTextes::PlacementTextes(double x0, double x1, double y0, double y1)
    : m_gauche(std::min(x0, x1)), m_droite(std::max(x0, x1)), m_bas(std::min(y0, y1)), m_haut(std::max(y0, y1))
{
}

void PlacementTextes::occupe(const BoiteTexte& b) { m_occupees.push_back(b); }

void PlacementTextes::occupeSegment(double x1, double y1, double x2, double y2)
{
    m_segments.push_back({x1, y1, x2, y2});
}

bool PartieDansLeCadre(double x1, double y1, double x2, double y2, double gauche, double droite, double bas,
                       double haut, bool bordsCompris, double& t0, double& t1)
{
    // The part of the stroke within the box's x, then within its y
    // (Liang and Barsky's clipping).
    t0 = 0;
    t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const auto borne = [&](double p, double q) {
        if (p == 0)
            return bordsCompris ? q >= 0 : q > 0;   // parallel to this edge: inside it or not at all
        const double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    return borne(-dx, x1 - gauche) && borne(dx, droite - x1) && borne(-dy, y1 - bas) && borne(dy, haut - y1);
}

bool SegmentTraverse(const BoiteTexte& b, double x1, double y1, double x2, double y2)
{
    // The stroke crosses the box when a part of it is left within.
    double t0, t1;
    return PartieDansLeCadre(x1, y1, x2, y2, b.x, b.x + b.w, b.y - b.h, b.y, false, t0, t1) && t0 < t1;
}

bool PlacementTextes::dansLaSurface(const BoiteTexte& b) const
{
    // A box of no place (NaN) lies nowhere.
    return b.x >= m_gauche && b.x + b.w <= m_droite && b.y <= m_haut && b.y - b.h >= m_bas;
}

int PlacementTextes::recouvrements(const BoiteTexte& b, bool traits) const
{
    int n = 0;
    for (const BoiteTexte& o : m_occupees)
        n += o.chevauche(b) ? 1 : 0;
    if (traits)
        for (const Segment& s : m_segments)
            n += SegmentTraverse(b, s.x1, s.y1, s.x2, s.y2) ? 1 : 0;
    return n;
}

BoiteTexte PlacementTextes::rentree(BoiteTexte b) const
{
    // Moved across into the surface: a text at its edge is shown whole
    // beside its place rather than cut.
    b.x = std::max(m_gauche, std::min(b.x, m_droite - b.w));
    return b;
}

bool PlacementTextes::placeLibre(int n, const std::function<BoiteTexte(int)>& candidat, BoiteTexte& trouvee,
                                 bool traits)
{
    for (int i = 0; i < n; ++i) {
        const BoiteTexte b = rentree(candidat(i));
        if (dansLaSurface(b) && recouvrements(b, traits) == 0) {
            m_occupees.push_back(b);
            trouvee = b;
            return true;
        }
    }
    return false;
}

BoiteTexte PlacementTextes::placeAuMieux(int n, const std::function<BoiteTexte(int)>& candidat)
{
    BoiteTexte meilleure;
    int moins = -1;
    for (int i = 0; i < n; ++i) {
        const BoiteTexte b = rentree(candidat(i));
        if (!dansLaSurface(b))
            continue;
        const int r = recouvrements(b);
        if (moins < 0 || r < moins) {
            moins = r;
            meilleure = b;
            if (r == 0)
                break;
        }
    }
    if (moins < 0) {
        meilleure = rentree(candidat(0));
        meilleure.y = std::min(m_haut, std::max(meilleure.y, m_bas + meilleure.h));
    }
    m_occupees.push_back(meilleure);
    return meilleure;
}

BoiteTexte PlacementTextes::place(int n, const std::function<BoiteTexte(int)>& candidat)
{
    BoiteTexte b;
    if (placeLibre(n, candidat, b))
        return b;
    b = candidat(0);
    b.x = std::max(m_gauche, std::min(b.x, m_droite - b.w));
    b.y = std::min(m_haut, std::max(b.y, m_bas + b.h));
    m_occupees.push_back(b);
    return b;
}

namespace {

// Whether the strokes ab and cd cross each other (touching is not crossing).
bool traitsSeCroisent(QPointF a, QPointF b, QPointF c, QPointF d)
{
    const auto cote = [](QPointF p, QPointF q, QPointF r) {
        const double v = (q.x() - p.x()) * (r.y() - p.y()) - (q.y() - p.y()) * (r.x() - p.x());
        return v > 0 ? 1 : v < 0 ? -1 : 0;
    };
    return cote(c, d, a) * cote(c, d, b) < 0 && cote(a, b, c) * cote(a, b, d) < 0;
}

// The leaders of the names standing more than a line and a half from their
// direction's end. Each runs from the end to a point of its own name's box
// (the nearest, or the middle of a side), straight or with an elbow beside
// another box or two into the gap off its side, the way that crosses the fewest other names, then the fewest
// span labels and leaders already drawn, then the shortest.
void traceRappels(const std::vector<TextesDirection>& directions, const std::vector<BoiteTexte>& noms,
                  const std::vector<BoiteTexte>& travees, double h, const PlacementTextes& surface,
                  std::vector<std::vector<QPointF>>& rappels)
{
    // The other boxes are kept clear by a little more than their own height
    // and width (a printed word reaches a little beyond its box), the elbows
    // a little further.
    const double g = 0.15 * h, m = 0.35 * h;
    std::vector<std::pair<QPointF, QPointF>> traces;
    rappels.assign(directions.size(), {});
    for (size_t i = 0; i < directions.size(); ++i) {
        const BoiteTexte& b = noms[i];
        if (b.w <= 0 || !std::isfinite(b.x) || !std::isfinite(b.y))
            continue;
        const QPointF fin(directions[i].X, directions[i].Y);
        const QPointF proche(std::clamp(fin.x(), b.x, b.x + b.w), std::clamp(fin.y(), b.y - b.h, b.y));
        if (std::hypot(proche.x() - fin.x(), proche.y() - fin.y()) <= 1.5 * h)
            continue;
        const double milieuY = b.y - b.h / 2, milieuX = b.x + b.w / 2;
        // The points the leader may end at, each with the way out of its side.
        const std::pair<QPointF, QPointF> attaches[] = {{proche, {0, 0}},
                                                        {{b.x, milieuY}, {-1, 0}},
                                                        {{b.x + b.w, milieuY}, {1, 0}},
                                                        {{milieuX, b.y}, {0, 1}},
                                                        {{milieuX, b.y - b.h}, {0, -1}}};
        // The elbows tried: square to the end, and round the corners of the
        // other boxes (the gap beside a stack).
        std::vector<QPointF> coudes;
        for (size_t j = 0; j < noms.size(); ++j) {
            const BoiteTexte& o = noms[j];
            if (o.w <= 0 || !std::isfinite(o.x))
                continue;
            for (const double x : {o.x - m, o.x + o.w + m})
                for (const double y : {o.y + m, o.y - o.h - m})
                    if (x >= surface.gauche() && x <= surface.droite() && y >= surface.bas() && y <= surface.haut())
                        coudes.emplace_back(x, y);
        }
        const auto traverse = [&](const BoiteTexte& o, QPointF a, QPointF z) {
            return o.w > 0 && std::isfinite(o.x) && !(o.x == b.x && o.y == b.y && o.w == b.w) &&
                   SegmentTraverse({o.x - g, o.y + g, o.w + 2 * g, o.h + 2 * g}, a.x(), a.y(), z.x(), z.y());
        };
        const auto prix = [&](const std::vector<QPointF>& l) {
            int traverses = 0, autres = 0;
            double longueur = 0;
            for (size_t s = 0; s + 1 < l.size(); ++s) {
                const QPointF a = l[s], z = l[s + 1];
                longueur += std::hypot(z.x() - a.x(), z.y() - a.y());
                if (SegmentTraverse(b, a.x(), a.y(), z.x(), z.y()))
                    ++traverses;   // through its own name
                for (const BoiteTexte& o : noms)
                    traverses += traverse(o, a, z) ? 1 : 0;
                for (const BoiteTexte& o : travees)
                    autres += traverse(o, a, z) ? 1 : 0;
                for (const auto& [c, d] : traces)
                    autres += traitsSeCroisent(a, z, c, d) ? 1 : 0;
            }
            // Each elbow costs a line's height of length.
            return std::make_tuple(traverses, autres, longueur + double(l.size() - 2) * h);
        };
        std::vector<QPointF> meilleur;
        std::tuple<int, int, double> moindre{std::numeric_limits<int>::max(), 0, 0};
        const auto essaie = [&](std::vector<QPointF> l) {
            const auto c = prix(l);
            if (c < moindre) {
                moindre = c;
                meilleur = std::move(l);
            }
        };
        for (const auto& [a, sortie] : attaches) {
            essaie({fin, a});
            essaie({fin, QPointF(fin.x(), a.y()), a});
            essaie({fin, QPointF(a.x(), fin.y()), a});
            for (const QPointF& c : coudes)
                essaie({fin, c, a});
            // Square into the gap just off the name's side, then in.
            if (sortie.isNull())
                continue;
            const QPointF e = a + sortie * m;
            essaie({fin, e, a});
            essaie({fin, QPointF(e.x(), fin.y()), e, a});
            essaie({fin, QPointF(fin.x(), e.y()), e, a});
        }
        for (size_t s = 0; s + 1 < meilleur.size(); ++s)
            traces.emplace_back(meilleur[s], meilleur[s + 1]);
        rappels[i] = std::move(meilleur);
    }
}

} // namespace

PlacesPlan PlaceTextesPlan(const std::vector<TextesDirection>& directions, double p, bool anneau, double symbole,
                           const std::function<QString(int)>& texteGrade,
                           const std::function<double(const QString&)>& largeur, double hauteur, double x0, double x1,
                           double y0, double y1)
{
    PlacementTextes places(x0, x1, y0, y1);
    const double h = std::fabs(hauteur);
    places.occupe({-symbole, symbole, 2 * symbole, 2 * symbole});
    if (anneau) {
        const double w100 = largeur(QStringLiteral("100"));
        for (int g = 0; g <= 390; g += 10) {
            const double a = g * ModMain::Pi / 200;
            const double c = std::cos(a), s = std::sin(a);
            // The tick, then the value every 50 grades.
            places.occupe({std::min(0.95 * c, 0.98 * c) * p, std::max(0.95 * s, 0.98 * s) * p,
                           std::fabs(0.03 * c * p), std::fabs(0.03 * s * p)});
            if (g % 50 == 0)
                places.occupe({0.98 * p * c - w100 / 2, 0.98 * p * s, largeur(texteGrade(g)), h});
        }
    }

    // Candidates of a text moved from its own place along a direction, in
    // steps of half a line: outward all the steps one way first, then the
    // other; stacked (alterne) one step each way in turn, nearest first.
    constexpr int kPas = 120;
    bool alterne = false;
    const auto glisse = [&](const BoiteTexte& b, double ux, double uy, int i) {
        BoiteTexte c = b;
        const int pas = alterne ? (i % 2 ? (i + 1) / 2 : -(i / 2)) : (i <= kPas ? i : -(i - kPas));
        const double d = pas * h / 2;
        c.x += ux * d;
        c.y += uy * d;
        return c;
    };
    // A name's candidates: slid along its direction as above, keeping to its
    // pole's side (never across the pole to another direction's side); then
    // the same in the bands beside its line, one step more each way in turn
    // (over and under a line across the page, left and right of a line up
    // it).
    constexpr int kBandes = 12;
    const auto bandes = [&](const BoiteTexte& b, double ux, double uy, int i) {
        const int glissement = i % (2 * kPas + 1), bande = i / (2 * kPas + 1);
        const int cote = bande % 2 ? (bande + 1) / 2 : -(bande / 2);
        BoiteTexte c = glisse(b, ux, uy, glissement);
        c.x += -uy * cote * h / 2;
        c.y += ux * cote * h / 2;
        const double cx = c.x + c.w / 2, cy = c.y - c.h / 2;
        if (cx * ux + cy * uy <= 0)
            c.x = c.y = std::numeric_limits<double>::quiet_NaN();   // across the pole: no place
        return c;
    };
    // A text repeated at the same place (a pole reached on two levels, two
    // spans alike on one angle) is one text.
    std::map<std::tuple<QString, qint64, qint64>, std::pair<QPointF, QString>> dejaPlaces;
    const auto cle = [](const QString& t, const BoiteTexte& b) {
        return std::make_tuple(t, qint64(std::llround(b.x * 1000)), qint64(std::llround(b.y * 1000)));
    };
    // Each text keeps a blank's width clear on either side, so that two
    // texts on one line never read as one.
    const double e = 0.25 * h;
    // The place of a text and the text printed there: with raccourcir, a
    // text that finds no free place whole is cut, its end marked, to the
    // longest start of it that finds one (still centred on its own place).
    const auto placeTexte = [&](const QString& texte, const BoiteTexte& propre, double ux, double uy,
                                bool raccourcir) -> std::pair<QPointF, QString> {
        if (texte.trimmed().isEmpty())
            return {QPointF(propre.x, propre.y), texte};
        const auto k = cle(texte, propre);
        const auto it = dejaPlaces.find(k);
        if (it != dejaPlaces.end())
            return it->second;
        // Names keep to their pole's side and try the bands beside their
        // line; span labels are stacked on their own place.
        const int n = raccourcir ? (2 * kPas + 1) * (2 * kBandes + 1) : 2 * kPas + 1;
        const auto candidats = [&](const BoiteTexte& b) {
            const BoiteTexte large{b.x - e, b.y, b.w + 2 * e, b.h};
            return [&, large](int i) { return raccourcir ? bandes(large, ux, uy, i) : glisse(large, ux, uy, i); };
        };
        BoiteTexte b;
        // Names off the lines first, then over them rather than cut; span
        // labels stand on their lines.
        for (const bool traits : {raccourcir, false})
            if (places.placeLibre(n, candidats(propre), b, traits))
                return dejaPlaces[k] = {QPointF(b.x + e, b.y), texte};
        if (raccourcir) {
            const QString points(QChar(0x2026));
            const double milieu = propre.x + propre.w / 2;
            for (QString debut = Texte::SansDernierCaractere(texte.trimmed()); !debut.trimmed().isEmpty();
                 debut = Texte::SansDernierCaractere(debut)) {
                const QString court = debut.trimmed() + points;
                const double w = largeur(court);
                if (places.placeLibre(n, candidats({milieu - w / 2, propre.y, w, propre.h}), b, false))
                    return dejaPlaces[k] = {QPointF(b.x + e, b.y), court};
            }
        }
        b = places.place(1, candidats(propre));
        return dejaPlaces[k] = {QPointF(b.x + e, b.y), texte};
    };

    for (const TextesDirection& d : directions)
        places.occupeSegment(0, d.decalage, d.X, d.Y + d.decalage);

    PlacesPlan r;
    std::vector<BoiteTexte> boitesNoms, boitesTravees;
    // Names first, moved outward from the pole along their direction.
    for (const TextesDirection& d : directions) {
        const double w = largeur(d.nom);
        const double l = std::hypot(d.X, d.Y);
        const double ux = l > 0 ? d.X / l : 0, uy = l > 0 ? d.Y / l : -1;
        const auto [coin, texte] = placeTexte(d.nom, {d.X - w / 2, d.Y, w, h}, ux, uy, true);
        r.noms.push_back(coin);
        r.textesNoms.push_back(texte);
        boitesNoms.push_back({coin.x(), coin.y(), texte.trimmed().isEmpty() ? 0 : largeur(texte), h});
    }
    // Then the spans, stacked under (or over) their own place.
    alterne = true;
    const double w5 = largeur(QStringLiteral("12345"));
    for (const TextesDirection& d : directions) {
        r.travees.push_back(
            placeTexte(d.travee, {d.X / 2 - w5 / 2, d.Y / 2, largeur(d.travee), h}, 0, -2, false).first);
        boitesTravees.push_back(
            {r.travees.back().x(), r.travees.back().y(), d.travee.trimmed().isEmpty() ? 0 : largeur(d.travee), h});
    }
    traceRappels(directions, boitesNoms, boitesTravees, h, places, r.rappels);
    return r;
}

}
