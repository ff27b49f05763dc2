#pragma once
// What the numbers of a direction may be: one rule for the direction editor
// (refused at Valider, the box named), the annex writer (a study that breaks
// it is not written) and the annex reader (a cell that breaks it is refused,
// named). A span from 0 to 10 km (0 being a span not given, which the
// direction editor refuses as well); an angle within ten turns either way; a
// measured sag above 0 up to its span; the temperature of a measured sag from
// -100 to 100 °C, which no climate leaves. A default sag is no value of the
// user's: it is never refused, it follows the sag table. An attachment
// height from 0 (a level whose height was never given) up to the pole's total
// height when the pole has one, else up to 100 m: the pole editor (refused at
// Valider), the annex writer and the annex reader hold the same.
#include <QString>

class clsDirTV;
class clsZOR;

namespace regles {

constexpr double kPorteeMaxi = 10000;
constexpr double kAngleMaxi = 4000;
constexpr double kTemperatureMaxi = 100;
constexpr double kHauteurMaxi = 100;

bool PorteeAdmise(double portee);
bool AngleAdmis(double angle);
bool FlecheAdmise(double fleche, double portee);
bool TemperatureAdmise(double temperature);
// hauteurAppui: the height that bounds the attachment heights (0 or less:
// none but 100 m), HauteurBornante's.
bool HauteurAccrochageAdmise(double hauteur, double hauteurAppui);
// The total height of a pole standing on the ground (of the nature code
// given: wood, concrete, composite, metal, lorrain mast); 0 for a wall or
// roof bracket ("PO") or another support ("AU", unknown), whose cables hang
// above its own height.
double HauteurBornante(const QString& nature, double hauteur);

// What each must be, as a sentence ends: "de 0 à 10000 m",
// "de -4000 à 4000 grades", "de 0 à 45 m (la portée)", "de -100 à 100 °C".
QString BornesPortee();
QString BornesAngle();
QString BornesFleche(double portee);
QString BornesTemperature();
// "de 0 à 8 m (la hauteur de l'appui)", or "de 0 à 100 m".
QString BornesHauteurAccrochage(double hauteurAppui);

// The first number of the direction that breaks the rule: its kind
// ("portée", "angle", "flèche", "température") and the bounds it breaks;
// empty when every number of the direction is admitted. The sag and its
// temperature are looked at for a measured sag only.
struct Faute {
    enum class Genre { Aucune, Portee, Angle, Fleche, Temperature, Hauteur } genre = Genre::Aucune;
    QString quoi;
    QString bornes;
    double valeur = 0;
    int niveau = -1; // the level of a height
    bool estFaute() const { return genre != Genre::Aucune; }
};
Faute FauteDirection(const clsDirTV& d);
// The first attachment height of the pole that breaks the rule ("hauteur
// d'accrochage", its level in niveau).
Faute FauteHauteurs(const clsZOR& z);

}
