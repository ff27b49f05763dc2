#pragma once
// Where a pole is counted in the annex C7 summary. The ordered pole (the one
// chosen for a studied pole) is counted on the order sheet in columns E to O;
// the returned pole (the studied pole, when it is replaced) on the restitution
// sheet in columns B to AA. Each rule compares in its own way: natures exactly
// as stored, classes without outer blanks, the two-character reference prefix
// untrimmed, heights by exact equality.
#include "model/Records.h"
#include <QString>
#include <vector>

class clsZOR;

namespace annexeC7 {

// One count cell of a row: column number (A = 1) and value (1 or 2).
struct Compte {
    int colonne;
    int valeur;
    bool operator==(const Compte&) const = default;
};

// The first two characters of a reference, as stored (shorter when it is).
QString Prefixe(const QString& RefMirald);
// Count of a metal pole: 2 for the twin classes NXMX, NXMY, NXMZ and JNXM.
int ValeurMetal(const QString& Classe);
// At most one cell of the order row.
std::vector<Compte> ComptesCommande(const clsSupport& commande);
// At most two cells of the restitution row (two for a twin wood pole of 7 or 8 m).
std::vector<Compte> ComptesRestitution(const clsSupport& rendu);
// A replacement (not a reinforcement) by a wood pole of class HNX or a metal
// pole of class HFM is left out of both sheets.
bool EstExclu(const clsZOR& zor);

}
