#pragma once
// Reading back what a drawing surface painted: the pixel under a user point,
// a colour near it, and the colours the drawings use.
#include "controls/Canevas.h"
#include <QColor>
#include <QImage>
#include <cmath>

namespace pixels {

inline QColor pixel(Canevas& c, double x, double y)
{
    const QPointF p = c.VersPixels(x, y);
    return c.Image().pixelColor(int(std::floor(p.x())), int(std::floor(p.y())));
}

// The colour appears within one pixel of the user point.
inline bool couleurPres(Canevas& c, double x, double y, const QColor& attendue, int rayon = 1)
{
    const QPointF p = c.VersPixels(x, y);
    const QImage& im = c.Image();
    for (int dx = -rayon; dx <= rayon; ++dx)
        for (int dy = -rayon; dy <= rayon; ++dy) {
            const int px = int(std::floor(p.x())) + dx, py = int(std::floor(p.y())) + dy;
            if (im.rect().contains(px, py) && im.pixelColor(px, py) == attendue)
                return true;
        }
    return false;
}

inline const QColor kBlanc(255, 255, 255);
inline const QColor kNoir(0, 0, 0);
inline const QColor kJaune(255, 255, 128);
inline const QColor kGris(192, 192, 192);

}
