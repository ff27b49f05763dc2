#pragma once
// The drawing of the current artery on the screen: the background, then per
// pole of the artery its symbol, its spans in their colour class with their
// labels and the marks of poles outside the study, then the names of the
// poles in their verdict colour and the box markers; the four level legends
// list each cable once per level.
#include <QHash>
#include <QString>
#include <array>
#include <exception>
#include <functional>

class Canevas;
class clsSupport;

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

// Verdict colour of a pole chosen by ggChoixCouleur: 1 with the added fibre,
// 2 after replacement, otherwise before the added fibre.
int couleurVerdict(const clsSupport& s);

// Whether a cable is of the electricity network, read once per cable name
// and drawing: a cable missing from the catalogue is reported once, not at
// every span.
class CablesReseau {
public:
    bool operator()(const QString& cable);

private:
    QHash<QString, bool> m_connus;
};

// A failing statement of a drawing is left out; the drawing goes on.
template <class F> void saute(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}


// Draws the artery ggArtereCourante on Dessin, whose scale becomes the pixel
// window for the drawing and the drawing area's pixels afterwards. copieFond
// paints the background first. Failing statements are left out one by one;
// ggZOR is the same afterwards.
void DessineArtere(Canevas& Dessin, const std::array<Canevas*, 4>& LegendeTV, const GeometrieArtere& geometrie,
                   const std::function<void()>& copieFond);

}
