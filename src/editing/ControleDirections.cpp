#include "editing/ControleDirections.h"
#include "model/Globals.h"
#include "model/Ihm.h"

namespace lecture {

bool ControleDirections(clsZOR& zor)
{
    for (int r = 0; r < clsZOR::NbNappes; ++r)
        for (int j = 0; j < std::min(zor.nbDirTV(r), clsZOR::NbDirMax); ++j) {
            const clsDirTV& d = *zor.DirTV(j, r);
            const QString ou = ggNomsNappes[size_t(r)] + QStringLiteral(", direction ") + QString::number(j + 1);
            QString faute;
            if (d.Cable.isEmpty())
                faute = QStringLiteral("Le nom du câble du réseau ") + ou + QStringLiteral(" n'est pas renseigné.");
            else if (!(d.Portee > 0))
                faute = QStringLiteral("La portée du réseau ") + ou +
                        QStringLiteral(" n'est pas strictement supérieure à zéro.");
            else if (!(d.Fleche > 0))
                faute = QStringLiteral("La flèche du réseau ") + ou + QStringLiteral(" n'est pas renseigné.");
            if (!faute.isEmpty()) {
                ihm::ui().message(faute + QStringLiteral(" Veuillez rectifier SVP."));
                return false;
            }
        }
    return true;
}

bool ControleDirections() { return ControleDirections(*ggZOR()); }

}
