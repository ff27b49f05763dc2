/*
 * Converts design measures in twips to pixels and back at 15 twips per pixel, places widgets by
 * twips, and turns &HBBGGRR integers into QColor.
 */
#include "controls/Ecran.h"
#include <QWidget>
#include <cmath>

namespace ecran {

// std::lround rounds halves away from zero: 112.5 twips gives 7.5, so 8 pixels.
int px(double twips) { return int(std::lround(twips / TwipsParPixel)); }

int twips(int pixels) { return pixels * TwipsParPixel; }

void placer(QWidget* w, int gauche, int haut, int largeur, int hauteur)
{
    w->setGeometry(px(gauche), px(haut), px(largeur), px(hauteur));
}

void deplacer(QWidget* w, int gauche, int haut) { w->move(px(gauche), px(haut)); }

QRect rectangle(const QWidget* w)
{
    const QRect g = w->geometry();
    return QRect(twips(g.x()), twips(g.y()), twips(g.width()), twips(g.height()));
}

QColor couleur(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// std::nearbyint uses the default round-to-nearest-even mode, so 2.5 gives 2 and 3.5 gives 4.
int arrondiPair(double twips) { return int(std::nearbyint(twips)); }

}
