#pragma once
// The annex C4 pole record: what goes into the first sheet of the record of
// one pole calculation. The described pole (height, type, anchoring) is the
// chosen replacement or reinforcement pole when there is one, else the
// studied pole; the identity and field codes are always the studied pole's.
#include "classeur/Classeur.h"
#include <QString>

class clsSupport;
class clsZOR;

namespace ficheC4 {

// The pole the record describes.
const clsSupport& SupportDecrit(const clsZOR& zor);
// Fills the record. When the studied pole has an electrical-surroundings
// code, its name is appended to nomsVoisinageElec (no separator).
void Remplit(const classeur::Worksheet& feuille, const clsZOR& zor, QString& nomsVoisinageElec);

}
