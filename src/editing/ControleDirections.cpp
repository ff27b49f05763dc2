/*
 * Checks each direction of a pole calculation, level by level and in index order, and stops at the
 * first one at fault. It shows the user a message naming the level, the direction and what is
 * wrong, and returns false. The caller can receive the level, index and editor box of that fault
 * so the editor can point at it. The first checks catch values that are missing. After them, the
 * rule from model/Regles.h gives the allowed bounds in the message.
 */
#include "editing/ControleDirections.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include "model/Regles.h"
#include "model/Texte.h"

namespace lecture {

bool ControleDirections(clsZOR& zor, FauteDirection* ou)
{
    using Case = FauteDirection::Case;
    // Only the first NbDirMax directions of a level are read, whatever count the level reports.
    for (int r = 0; r < clsZOR::NbNappes; ++r)
        for (int j = 0; j < std::min(zor.nbDirTV(r), clsZOR::NbDirMax); ++j) {
            const clsDirTV& d = *zor.DirTV(j, r);
            const QString place = ggNomsNappes[size_t(r)] + QStringLiteral(", direction ") + QString::number(j + 1);
            QString faute;
            // An empty cable name is reported on the cable box; every later branch moves the box
            // to the value it refuses.
            Case boite = Case::Cable;
            if (d.Cable.isEmpty()) {
                faute = QStringLiteral("Le nom du câble du réseau ") + place + QStringLiteral(" n'est pas renseigné.");
            } else if (!(d.Portee > 0)) {
                faute = QStringLiteral("La portée du réseau ") + place +
                        QStringLiteral(" n'est pas strictement supérieure à zéro.");
                boite = Case::Portee;
            } else if (!(d.Fleche > 0)) {
                faute = QStringLiteral("La flèche du réseau ") + place + QStringLiteral(" n'est pas renseigné.");
                boite = Case::Fleche;
            } else if (const regles::Faute f = regles::FauteDirection(d); f.estFaute()) {
                // What the annex could not read back, refused here already.
                struct Libelle {
                    QString article, boite;
                    Case c;
                };
                using G = regles::Faute::Genre;
                const Libelle l =
                    f.genre == G::Portee  ? Libelle{QStringLiteral("La portée"), QStringLiteral("Longueur de la portée"), Case::Portee}
                    : f.genre == G::Angle ? Libelle{QStringLiteral("L'angle"), QStringLiteral("Angle / direction réf."), Case::Angle}
                    : f.genre == G::Fleche
                        ? Libelle{QStringLiteral("La flèche"), QStringLiteral("Flèche"), Case::Fleche}
                        : Libelle{QStringLiteral("La température de la flèche"), QStringLiteral("° C"), Case::Temperature};
                // %4 receives the allowed range held in f.bornes and %5 the refused value as
                // Texte::CStr writes it.
                faute = QStringLiteral("%1 du réseau %2 (case « %3 ») doit être %4 : %5 ne convient pas.")
                            .arg(l.article, place, l.boite, f.bornes, Texte::CStr(f.valeur));
                boite = l.c;
            }
            if (!faute.isEmpty()) {
                // The place is stored before the message box opens, so the caller has it as soon
                // as false is returned.
                if (ou)
                    *ou = {r, j, boite};
                ihm::ui().message(faute + QStringLiteral(" Veuillez rectifier SVP."));
                return false;
            }
        }
    return true;
}

// Checks the current pole calculation without reporting where the fault is.
bool ControleDirections() { return ControleDirections(*ggZOR()); }

}
