#pragma once
// The drawing of the current artery on the screen: the background, then per
// pole of the artery its symbol, its spans in their colour class with their
// labels and the marks of poles outside the study, then the names of the
// poles in their verdict colour and the box markers; the four level legends
// list each cable once per level.
#include "model/Erreur.h"
#include "pdf/Graphique.h"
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
constexpr int Reseau = CouleursNappes::Nappe0Reseau;  // level 0 on an electricity-network cable, and level 3
constexpr int Haute = CouleursNappes::Nappe0;           // level 0
constexpr int Standard = CouleursNappes::Nappe1;
constexpr int Basse = CouleursNappes::Nappe2;
constexpr int Ajoutee = CouleursNappes::Ajoutee;        // span of the added cable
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

// The slots of the artery ggArtereCourante, first to last (none when there
// is no such artery).
struct BornesArtere {
    int premier = 0;
    int dernier = -1;
    BornesArtere();
    // A placed pole of the artery (slots 0 to 499).
    bool contient(int s) const;
};

// A failing statement of a drawing is left out (saute); the drawing goes on.
using ::saute;


// Draws the artery ggArtereCourante on Dessin, whose scale becomes the pixel
// window for the drawing and the drawing area's pixels afterwards. copieFond
// paints the background first. Failing statements are left out one by one;
// ggZOR is the same afterwards.
void DessineArtere(Canevas& Dessin, const std::array<Canevas*, 4>& LegendeTV, const GeometrieArtere& geometrie,
                   const std::function<void()>& copieFond);

}
