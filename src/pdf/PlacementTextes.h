#pragma once
// Where the texts of a pole's plan go, the same for the screen and the file:
// the grade values of the ring stay where they are, the adjacent poles' names
// move outward clear of the ring and of each other, and span labels that
// would print over another text are stacked under it. Each drawing measures
// its texts in its own units; the rules are the same.
#include <QPointF>
#include <QString>
#include <functional>
#include <vector>

namespace Graphique {

// A text's box on a plan surface, y upwards: top-left corner (x, y), w wide
// and h high, the text running down to y - h.
struct BoiteTexte {
    double x = 0, y = 0, w = 0, h = 0;
    bool chevauche(const BoiteTexte& b) const;
};

// The texts already placed on a surface, and the place of the next one.
class PlacementTextes {
public:
    // The surface from x0 to x1 and y0 to y1, in any order.
    PlacementTextes(double x0, double x1, double y0, double y1);
    // A box nothing may be printed over.
    void occupe(const BoiteTexte& b);
    // A stroke from (x1, y1) to (x2, y2) no text may be printed across.
    void occupeSegment(double x1, double y1, double x2, double y2);
    // The first of the candidate boxes 0 to n - 1, each moved across just
    // enough to lie within the surface's width, that lies within the surface
    // and over no box occupied; when none does, the first one moved just
    // enough to lie within the surface. The box is occupied then.
    BoiteTexte place(int n, const std::function<BoiteTexte(int)>& candidat);
    // The first such box that lies within the surface and over no box
    // occupied, occupied then; nothing when none does.
    // With traits false, the strokes occupied are not minded.
    bool placeLibre(int n, const std::function<BoiteTexte(int)>& candidat, BoiteTexte& b, bool traits = true);
    // The first such box that lies within the surface and over no box or
    // stroke occupied; when none does, the one within the surface over the
    // fewest. The box is occupied then.
    BoiteTexte placeAuMieux(int n, const std::function<BoiteTexte(int)>& candidat);
    // The surface's bounds.
    double gauche() const { return m_gauche; }
    double droite() const { return m_droite; }
    double bas() const { return m_bas; }
    double haut() const { return m_haut; }

private:
    // The boxes and strokes occupied that b lies over.
    int recouvrements(const BoiteTexte& b, bool traits = true) const;
    bool dansLaSurface(const BoiteTexte& b) const;
    BoiteTexte rentree(BoiteTexte b) const;

    struct Segment {
        double x1, y1, x2, y2;
    };
    double m_gauche, m_droite, m_bas, m_haut;
    std::vector<BoiteTexte> m_occupees;
    std::vector<Segment> m_segments;
};

// Whether the stroke from (x1, y1) to (x2, y2) crosses the box (y upwards).
bool SegmentTraverse(const BoiteTexte& b, double x1, double y1, double x2, double y2);

// The part of the stroke from (x1, y1) to (x2, y2) within the box [gauche,
// droite] x [bas, haut], as the stroke's parameters t0 <= t1 (0 at its start,
// 1 at its end); false when the stroke misses the box. A stroke parallel to
// an edge and lying on it is within the box when bordsCompris.
bool PartieDansLeCadre(double x1, double y1, double x2, double y2, double gauche, double droite, double bas,
                       double haut, bool bordsCompris, double& t0, double& t1);

// The texts of one direction drawn on a pole's plan: the adjacent pole's name
// under the end point (X, Y) and the span label at half the direction.
struct TextesDirection {
    QString nom;
    QString travee;
    double X = 0, Y = 0;
    // The line's shift up from the pole (its level's): the line runs from
    // (0, decalage) to (X, Y + decalage).
    double decalage = 0;
};

// Top-left corners of the names and span labels, direction by direction,
// and the names as they are printed: a name that finds no free place whole
// is shortened, its end marked with an ellipsis, to the longest start of it
// that finds one.
struct PlacesPlan {
    std::vector<QPointF> noms;
    std::vector<QPointF> travees;
    std::vector<QString> textesNoms;
    // The leader joining a name set away from its direction's end to that
    // end, as the points of its line from the end to the name's box (one or
    // two strokes); none when the name stands near its end.
    std::vector<std::vector<QPointF>> rappels;
};

// The places of the plan's texts on a surface (x0 to x1, y0 to y1). p is the
// longest span (radius of the ring), anneau whether the ring is drawn;
// largeur gives a text's width and hauteur the height of a line in the
// surface's units; the ring's values are printed as the drawings print them
// (the text of the grade, its left edge at its point less half the width of
// "100"); the pole's symbol stands within `symbole` of the pole each way. A
// name or a span repeated at the same place is one text. The texts keep off
// the directions' lines where they can.
PlacesPlan PlaceTextesPlan(const std::vector<TextesDirection>& directions, double p, bool anneau, double symbole,
                           const std::function<QString(int)>& texteGrade,
                           const std::function<double(const QString&)>& largeur, double hauteur, double x0, double x1,
                           double y0, double y1);

}
