/*
 * Tells a cable's kind from its catalogue record, read by name; a cable the catalogue cannot read
 * counts as neither kind.
 */
#include "pdf/Graphique.h"
#include "refdb/lectbd.h"

namespace Utile {

bool EstCableERDF(const QString& nomCable)
{
    clsCable cable;
    cable.Nom = nomCable;
    if (!lectbd::LitCable(cable))
        return false;
    // Compared case-sensitively, unlike the fibre test below.
    return cable.TypeCable == QLatin1String("I") || cable.TypeCable == QLatin1String("N");
}

bool EstFibre(const QString& nomCable)
{
    clsCable cable;
    cable.Nom = nomCable;
    if (!lectbd::LitCable(cable))
        return false;
    return cable.TypeCable.toUpper() == QLatin1String("FIBRE");
}

}
