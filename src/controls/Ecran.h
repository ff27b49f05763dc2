#pragma once
// Screen measures and colours of the windows. Positions and sizes are given in
// twips (1/1440 inch) everywhere in the windows' logic and turned into
// device-independent pixels only here; colours are &HBBGGRR integers (red in
// the low byte) and become QColor only when something is painted.
#include <QColor>
#include <QRect>

class QWidget;

namespace ecran {

// 1440 twips per inch on a 96 dpi logical screen.
constexpr int TwipsParPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
int px(double twips);
// Pixels to twips.
int twips(int pixels);

// Places a widget at a design rectangle (left, top, width, height) in twips of
// its container.
void placer(QWidget* w, int gauche, int haut, int largeur, int hauteur);
// Moves a widget, keeping its size.
void deplacer(QWidget* w, int gauche, int haut);
// Current rectangle of a widget in twips.
QRect rectangle(const QWidget* w);

// &HBBGGRR to a colour to paint with.
QColor couleur(int bgr);

// Colours of the windows' labels and grid rows, &HBBGGRR.
namespace couleurs {
constexpr int GrisFenetre = 0xC0C0C0;
constexpr int JaunePale = 0xC0FFFF;
constexpr int JauneClair = 0x80FFFF;
constexpr int VertClair = 0xC0FFC0;
constexpr int RougeClair = 0xC0C0FF;
constexpr int BleuClair = 0xFFC0C0;
constexpr int BleuFonce = 0x800000;
constexpr int Bleu = 0xFF0000;
constexpr int Rouge = 0xFF;
constexpr int Saumon = 0xC0E0FF;
}

// Rounds half a twip to the even twip (column widths of the layouts).
int arrondiPair(double twips);

}
