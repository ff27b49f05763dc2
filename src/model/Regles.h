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

// What the pole editor admits for a height typed in a level's box: from 0 up
// to the pole's height above ground plus 0.1 m (the top level the program
// itself proposes), for a pole standing on the ground (hauteurAppui as
// HauteurBornante gives it); up to 100 m otherwise.
double HauteurAccrochageSaisieMaxi(double hauteurAppui);
bool HauteurAccrochageSaisieAdmise(double hauteur, double hauteurAppui);
// "de 0 à 6,6 m (la hauteur hors sol de l'appui, 6,5 m, et 0,1 m)", or
// "de 0 à 100 m".
QString BornesHauteurAccrochageSaisie(double hauteurAppui);

// A latitude from -90 to 90 degrees, a longitude from -180 to 180; a
// distance (of a transition) from 0 to 10 km.
bool LatitudeAdmise(double x);
bool LongitudeAdmise(double y);
bool DistanceAdmise(double d);
QString BornesLatitude();
QString BornesLongitude();
QString BornesDistance();
// An angle brought back within the rule by whole turns (400 grades), the
// same direction; an angle within it is returned as it is.
double AngleRamene(double angle);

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

// What a catalogue value may be: one rule for the catalogue editors (a value
// refused at "Enregistrer", its box named, nothing written) and for the
// calculation reading the catalogue (a row that breaks it is not calculated
// with). A value above its column's plausible largest is a slip of the
// keyboard, not a pole, a cable, a sag or a lump sum.
struct ColonneCatalogue {
    const char* table;
    const char* colonne;
    double maxi;
    const char* unite; // "" for a plain ratio
    bool positif; // above 0 (else from 0)
};
// The column of a catalogue table; nullptr for one without a number rule.
const ColonneCatalogue* ColonneDuCatalogue(const QString& table, const QString& colonne);
// positif: the value must be above 0 (a pole of no height apart, the
// column's own rule otherwise).
bool ValeurCatalogueAdmise(const ColonneCatalogue& c, double x, bool positif);
// "de 0 à 100 kN", "plus grande que 0 et au plus 40 m".
QString BornesCatalogue(const ColonneCatalogue& c, bool positif);
// A sag table: each span above the one before it (the first above 0), each
// sag above 0 and at most its span. The first fault described ("portée
// n° 3 : ..."), with the row (0 to 5) and whether the span or the sag;
// empty when the table is sound.
struct FauteFleches {
    QString description;
    int ligne = -1;
    bool portee = false;
};
FauteFleches FauteTableFleches(const double* portees, const double* fleches, int n);

}
