#pragma once
// The pole sheet: what goes into the first sheet of the workbook of one pole
// calculation, in the order the form is filled: identity and general data,
// field checks and options, remaining efforts with their verdict fills, one
// row per direction from row 26 with the added cables listed from row 15,
// the borders of the direction block, the photos and the pole's diagram.
#include "classeur/Classeur.h"
#include "model/Records.h"
#include "pdf/PlanPole.h"
#include "workbook/EcritureEtude.h"
#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

class Toile;
class clsSupport;
class clsZOR;
class clsZORCol;

namespace ficheAppui {

// Rows the form offers: directions 26 to 51; added cables 15 to 17, then 20
// to 23 (rows 18 and 19 hold the options).
constexpr int PremiereLigneDirection = 26;
constexpr int DerniereLigneDirection = 51;
constexpr int LignesCables[] = {15, 16, 17, 20, 21, 22, 23};

// A studied pole whose remaining efforts and verdicts are written.
bool CompteCommeCalcule(const clsSupport& S);
// Remaining effort in daN, as the study workbooks write it.
using ecriture::EffortRestant;
// "0,35 m, 15°C", or "0,35 m, à 15°C" for a measured sag; the numbers in
// their shortest form with the system's decimal separator.
QString TexteFleche(double Fleche, double teta0, bool releve);

// A copy of the pole calculation of its own for a file made on another
// thread: the pole, its replacement and its directions copied, so that
// nothing the study goes on changing is read there.
std::shared_ptr<clsZOR> CopiePourFiche(const clsZOR& zor);

// What one pole's sheet reads of the open study, gathered on the main thread
// so that the sheet can be made on another: a copy of the pole calculation,
// the study's FTTx options and hypothesis names, the catalogue rows of the
// added cables it lists and, when the results window is loaded, the plan of
// its diagram (the size of the display's diagram, the catalogue's answer for
// each of its cables).
struct Donnees {
    std::shared_ptr<clsZOR> zor;
    int FTTxMutualise = 0;
    int FTTxAmont = 0;
    int FTTxBranchement = 0;
    QString hypotheses[4];
    QHash<QString, clsCable> cables;
    bool avecDessin = false;
    QSize taille;
    Graphique::PlanPole plan;
};
// Gathers them for zor of the study etude (the catalogue read as the sheet
// would, in the same order); the plan only when avecPlan.
Donnees Rassemble(const clsZOR& zor, const clsZORCol& etude, bool avecPlan = true);

// What the sheet needs besides the study: the pole's photo files (empty when
// absent) and the two pictures of the results display (PNG bytes, placed
// together or not at all); and the causes of the photos left out.
struct Images {
    QString photos[4];
    QByteArray dessin;
    QByteArray legende;
    QStringList photosEcartees;
    QString echecDessin; // why the diagram could not be drawn, when it could not
};

// Pixels of the sheet's diagram and legend a pixel of the results display:
// about 220 dots an inch in their boxes.
constexpr double ResolutionImpression = 3;

// The size in points of a picture of these pixels made as large as the box
// allows without changing its shape.
QSizeF TailleDansLaBoite(const QSize& pixels, double largeur, double hauteur);

// The results display's diagram and legend of the current pole calculation
// drawn again for print: the layout of a surface of the screen's size,
// ResolutionImpression pixels a pixel of it.
void DessinPourImpression(Toile& dessin, Toile& legende, const QSize& taille);
// The same in two steps: the surfaces sized, then the plan drawn on their
// images; plain surfaces (not windows) may be made and drawn on any thread,
// one plan a pair.
void PrepareSurfaces(Toile& dessin, Toile& legende, const QSize& taille);
void DessinePourImpression(Toile& dessin, Toile& legende, Graphique::PlanPole plan, const QSize& taille);

// The pictures of the current pole calculation zor: the photos it holds
// (saved or not), and the results display's diagram and legend when the
// results window is loaded. A photo file that is no picture a workbook can
// carry (classeur::ControleImage) is left out, its cause noted.
Images ImagesDuPole(const clsZOR& zor);
// The same from what was gathered, the diagram drawn on the two surfaces
// (prepared by PrepareSurfaces to donnees.taille).
Images ImagesDuPole(const Donnees& donnees, Toile& dessin, Toile& legende);

// What a sheet has no room for, and what it could not be given: the directions beyond its rows ("n° 27 :
// CU 7/10 vers X26") and the added cables beyond its rows, by name.
struct NonImprime {
    QStringList directions;
    QStringList cables;
    // The fields a failed step left empty, with its cause: "adresse (...)".
    QStringList nonRemplis;
    bool vide() const { return directions.isEmpty() && cables.isEmpty(); }
    // "P3 : directions non imprimées n° 27 : ..., ... ; câbles ajoutés non listés : ..."
    QString texte(const QString& nom) const;
    // "P3 : adresse (...), photo 2 (...)"
    QString texteNonRemplis(const QString& nom) const;
};

// Fills the sheet; what does not fit is left out and told.
NonImprime Remplit(const classeur::Worksheet& feuille, const clsZOR& zor, const Images& images);
NonImprime Remplit(const classeur::Worksheet& feuille, const Donnees& donnees, const Images& images);

}
