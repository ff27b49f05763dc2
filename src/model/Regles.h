#pragma once
// What the numbers of a direction may be: one rule for the direction editor
// (refused at Valider, the box named), the annex writer (a study that breaks
// it is not written) and the annex reader (a cell that breaks it is refused,
// named). A span from 0 to 10 km (0 being a span not given, which the
// direction editor refuses as well); an angle within ten turns either way; a
// measured sag above 0 up to its span; the temperature of a measured sag from
// -100 to 100 °C, which no climate leaves. A default sag is no value of the
// user's: it is never refused, it follows the sag table.
#include <QString>

class clsDirTV;

namespace regles {

constexpr double kPorteeMaxi = 10000;
constexpr double kAngleMaxi = 4000;
constexpr double kTemperatureMaxi = 100;

bool PorteeAdmise(double portee);
bool AngleAdmis(double angle);
bool FlecheAdmise(double fleche, double portee);
bool TemperatureAdmise(double temperature);

// What each must be, as a sentence ends: "de 0 à 10000 m",
// "de -4000 à 4000 grades", "de 0 à 45 m (la portée)", "de -100 à 100 °C".
QString BornesPortee();
QString BornesAngle();
QString BornesFleche(double portee);
QString BornesTemperature();

// The first number of the direction that breaks the rule: its kind
// ("portée", "angle", "flèche", "température") and the bounds it breaks;
// empty when every number of the direction is admitted. The sag and its
// temperature are looked at for a measured sag only.
struct Faute {
    enum class Genre { Aucune, Portee, Angle, Fleche, Temperature } genre = Genre::Aucune;
    QString quoi;
    QString bornes;
    double valeur = 0;
    bool estFaute() const { return genre != Genre::Aucune; }
};
Faute FauteDirection(const clsDirTV& d);

}
