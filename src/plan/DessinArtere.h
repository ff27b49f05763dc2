#pragma once
// The drawing of the current artery on the screen: the background, then per
// pole of the artery its symbol, its spans in their colour class with their
// labels and the marks of poles outside the study, then the names of the
// poles in their verdict colour and the box markers; the four level legends
// list each cable once per level.
#include <array>
#include <functional>

class Canevas;

namespace plan {

class GeometrieArtere;

// Span colours (&HBBGGRR).
namespace couleursTravee {
constexpr int Reseau = 0x40C0;  // level 0 on an electricity-network cable, and level 3
constexpr int Haute = 0x80FF;   // level 0
constexpr int Standard = 0xFF0000;
constexpr int Basse = 0xC000;
constexpr int Ajoutee = 0xFF;   // span of the added cable
}

// Colour class of a span of level niveau: its colour and line width.
struct ClasseTravee {
    int couleur;
    int largeur;
};
ClasseTravee classeTravee(int niveau, bool cableReseau, bool ajoutee);


// Draws the artery ggArtereCourante on Dessin, whose scale becomes the pixel
// window for the drawing and the drawing area's pixels afterwards. copieFond
// paints the background first. Failing statements are left out one by one;
// ggZOR is the same afterwards.
void DessineArtere(Canevas& Dessin, const std::array<Canevas*, 4>& LegendeTV, const GeometrieArtere& geometrie,
                   const std::function<void()>& copieFond);

}
