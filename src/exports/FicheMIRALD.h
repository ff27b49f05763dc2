#pragma once
// The annex C4 pole record: what goes into the first sheet of the record of
// one pole calculation. The described pole (height, type, anchoring) is the
// chosen replacement or reinforcement pole when there is one, else the
// studied pole; the identity and field codes are always the studied pole's.
#include "classeur/Classeur.h"
#include <QString>
#include <QStringList>

class clsSupport;
class clsZOR;

namespace ficheC4 {

// The pole the record describes.
const clsSupport& SupportDecrit(const clsZOR& zor);
// Fills the record. When the studied pole has an electrical-surroundings
// code, its name is appended to nomsVoisinageElec (no separator). Gives the
// fields a failed step left empty, with its cause: "adresse (...)".
QStringList Remplit(const classeur::Worksheet& feuille, const clsZOR& zor, QString& nomsVoisinageElec);

}
