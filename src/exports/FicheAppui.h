#pragma once
// The pole sheet: what goes into the first sheet of the workbook of one pole
// calculation, in the order the form is filled: identity and general data,
// field checks and options, remaining efforts with their verdict fills, one
// row per direction from row 26 with the added cables listed from row 15,
// the borders of the direction block, the photos and the pole's diagram.
#include "classeur/Classeur.h"
#include "workbook/EcritureEtude.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

class clsSupport;
class clsZOR;

namespace ficheAppui {

// Rows the form offers: directions 26 to 51, added cables 15 to 23.
constexpr int PremiereLigneDirection = 26;
constexpr int DerniereLigneDirection = 51;
constexpr int PremiereLigneCable = 15;
constexpr int DerniereLigneCable = 23;

// A studied pole whose remaining efforts and verdicts are written.
bool CompteCommeCalcule(const clsSupport& S);
// Remaining effort in daN, as the study workbooks write it.
using ecriture::EffortRestant;
// "0,35 m, 15°C", or "0,35 m, à 15°C" for a measured sag; the numbers in
// their shortest form with the system's decimal separator.
QString TexteFleche(double Fleche, double teta0, bool releve);

// What the sheet needs besides the study: the pole's photo files (empty when
// absent) and the two pictures of the results display (PNG bytes, placed
// together or not at all); and the causes of the photos left out.
struct Images {
    QString photos[4];
    QByteArray dessin;
    QByteArray legende;
    QStringList photosEcartees;
};

// The pictures of the current pole calculation: its photos present in the
// study's photo folder, and the results display's diagram and legend when
// the results window is loaded. A photo file that is no picture a workbook
// can carry (classeur::ControleImage) is left out, its cause noted.
Images ImagesDuPole(const QString& nom);

// Fills the sheet. False when the pole has more directions or added cables
// than the form holds: those beyond are not written.
bool Remplit(const classeur::Worksheet& feuille, const clsZOR& zor, const Images& images);

}
