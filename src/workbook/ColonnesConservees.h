#pragma once
// The columns of an annex's export sheet past its printed part (A to AO) in
// which the study writer keeps what the annex's own columns cannot say, so
// that the study read again is the study saved:
//   AP  on each row of a cable moved down one level for a replacement pole,
//       the level and rank it had before ("Standard 2"), which "Retour appui
//       initial" gives back;
//   AQ  on each row of a default sag, the sag written in W: a W that holds
//       another value was typed by someone and is a measured sag;
//   AR to AU  on a pole's first row, the attachment heights of its levels
//       "Haute", "Standard", "Basse" and "Armement ERDF" that are not the
//       defaults of its type (typed in the pole editor);
//   AV  on each row of a pole, its first and its directions' rows, the name
//       the pole had when the export wrote them: a direction row that a sort
//       or a deletion took from under its pole row says whose it is.
// Each column is read only on a sheet whose row 7 holds its title, as the
// writer leaves it: a sheet filled by hand has none, whatever its columns
// past the model's hold. AV came after the others: a sheet written before
// it has the others' titles and not its own.
#include <QString>
#include <array>

namespace colonnes {

constexpr int NappeAvant = 42;          // AP
constexpr int FlecheParDefaut = 43;     // AQ
constexpr int PremiereHauteur = 44;     // AR, then AS, AT, AU
constexpr int AppuiDeLaLigne = 48;     // AV
constexpr int LigneTitres = 7;

inline QString TitreNappeAvant() { return QStringLiteral("Nappe avant remplacement"); }
inline QString TitreFlecheParDefaut() { return QStringLiteral("Flèche par défaut écrite en W (m)"); }
inline QString TitreAppuiDeLaLigne() { return QStringLiteral("Appui de la ligne"); }
inline QString TitreHauteur(int niveau)
{
    static const std::array<const char*, 4> noms{"Haute", "Standard", "Basse", "Armement ERDF"};
    return QStringLiteral("Hauteur d'accrochage %1 (m)").arg(QString::fromUtf8(noms[size_t(niveau & 3)]));
}

}
