/*
 * Checks entered values and catalogue values against fixed bounds, and writes those bounds as
 * French phrases for messages. Each test has a matching Bornes text, so a refusal can quote the
 * admitted range. FauteDirection, FauteHauteurs and FauteTableFleches run the tests over a whole
 * record or table and return only the first failure, with its field, range and value. Attachment
 * heights are bounded by the pole's height when its nature stands on the ground, and entered
 * heights by its height above ground plus 0.1 m.
 */
#include "model/Regles.h"
#include "model/Records.h"
#include "model/clsZOR.h"
#include "model/Texte.h"
#include "model/Helpers.h"
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace regles {

bool PorteeAdmise(double portee) { return portee >= 0 && portee <= kPorteeMaxi; }

bool AngleAdmis(double angle) { return angle >= -kAngleMaxi && angle <= kAngleMaxi; }

bool FlecheAdmise(double fleche, double portee) { return fleche > 0 && fleche <= portee; }

bool TemperatureAdmise(double temperature)
{
    return temperature >= -kTemperatureMaxi && temperature <= kTemperatureMaxi;
}

bool HauteurAccrochageAdmise(double hauteur, double hauteurAppui)
{
    // The pole's height lowers the bound only when positive: a 0 from HauteurBornante leaves
    // kHauteurMaxi alone.
    return hauteur >= 0 && hauteur <= (hauteurAppui > 0 ? std::min(hauteurAppui, kHauteurMaxi) : kHauteurMaxi);
}

double HauteurBornante(const QString& nature, double hauteur)
{
    // The code is trimmed and upper-cased first; natures outside this list, such as "PO" or "AU",
    // and unknown codes give 0, so no pole bound.
    static const QStringList surLeSol{QStringLiteral("BO"), QStringLiteral("NX"), QStringLiteral("BE"),
                                      QStringLiteral("F"),  QStringLiteral("FM"), QStringLiteral("ML")};
    return surLeSol.contains(nature.trimmed().toUpper()) ? hauteur : 0;
}

QString BornesHauteurAccrochage(double hauteurAppui)
{
    if (hauteurAppui > 0 && hauteurAppui < kHauteurMaxi)
        return QStringLiteral("de 0 à %1 m (la hauteur de l'appui)").arg(Texte::CStr(hauteurAppui));
    return QStringLiteral("de 0 à %1 m").arg(kHauteurMaxi);
}

double HauteurAccrochageSaisieMaxi(double hauteurAppui)
{
    if (hauteurAppui <= 0)
        return kHauteurMaxi;
    // Worked: a 10 m pole is 8.3 m above ground, plus 0.1 gives 8.4; a 0.5 m pole gives -0.25 +
    // 0.1 = -0.15, clamped to 0. The test and its message both use this same rounded figure.
    return std::clamp(ModMain::Arrondi(calcom::HauteurHorsSol(hauteurAppui) + 0.1, 2), 0.0, kHauteurMaxi);
}

bool HauteurAccrochageSaisieAdmise(double hauteur, double hauteurAppui)
{
    return hauteur >= 0 && hauteur <= HauteurAccrochageSaisieMaxi(hauteurAppui);
}

QString BornesHauteurAccrochageSaisie(double hauteurAppui)
{
    const double maxi = HauteurAccrochageSaisieMaxi(hauteurAppui);
    // When there is no pole height, or the clamp reached kHauteurMaxi, the plain range is quoted
    // without the pole's figures.
    if (hauteurAppui <= 0 || maxi >= kHauteurMaxi)
        return QStringLiteral("de 0 à %1 m").arg(kHauteurMaxi);
    return QStringLiteral("de 0 à %1 m (la hauteur hors sol de l'appui, %2 m, et 0,1 m)")
        .arg(Texte::CStr(maxi), Texte::CStr(ModMain::Arrondi(calcom::HauteurHorsSol(hauteurAppui), 2)));
}

bool LatitudeAdmise(double x) { return x >= -90 && x <= 90; }
bool LongitudeAdmise(double y) { return y >= -180 && y <= 180; }
bool DistanceAdmise(double d) { return d >= 0 && d <= kPorteeMaxi; }
QString BornesLatitude() { return QStringLiteral("de -90 à 90 degrés"); }
QString BornesLongitude() { return QStringLiteral("de -180 à 180 degrés"); }
QString BornesDistance() { return QStringLiteral("de 0 à %1 m").arg(kPorteeMaxi); }

double AngleRamene(double angle)
{
    // An angle outside the admitted range keeps its remainder by 400 grades, sign included: 450
    // gives 50 and -450 gives -50, when 450 lies outside the range.
    return AngleAdmis(angle) ? angle : std::fmod(angle, 400.0);
}

QString BornesPortee() { return QStringLiteral("de 0 à %1 m").arg(kPorteeMaxi); }

QString BornesAngle() { return QStringLiteral("de %1 à %2 grades").arg(-kAngleMaxi).arg(kAngleMaxi); }

QString BornesFleche(double portee)
{
    return QStringLiteral("de 0 à %1 m (la portée)").arg(Texte::CStr(portee));
}

QString BornesTemperature()
{
    return QStringLiteral("de %1 à %2 °C").arg(-kTemperatureMaxi).arg(kTemperatureMaxi);
}

Faute FauteDirection(const clsDirTV& d)
{
    // The checks run in a fixed order and the first failure wins; sag and temperature are checked
    // only for a direction whose sag was surveyed.
    if (!PorteeAdmise(d.Portee))
        return {Faute::Genre::Portee, QStringLiteral("portée"), BornesPortee(), d.Portee};
    if (!AngleAdmis(d.Angle))
        return {Faute::Genre::Angle, QStringLiteral("angle"), BornesAngle(), d.Angle};
    if (d.ReleveFleche && !FlecheAdmise(d.Fleche, d.Portee))
        return {Faute::Genre::Fleche, QStringLiteral("flèche"), BornesFleche(d.Portee), d.Fleche};
    if (d.ReleveFleche && !TemperatureAdmise(d.teta0))
        return {Faute::Genre::Temperature, QStringLiteral("température"), BornesTemperature(), d.teta0};
    return {};
}

Faute FauteHauteurs(const clsZOR& z)
{
    // Without a support, or with a nature that does not bound, the pole height is 0 and only
    // kHauteurMaxi limits each level.
    const double hauteurAppui = z.Support ? HauteurBornante(z.Support->Nature, z.Support->Hauteur) : 0;
    for (int k = 0; k < clsZOR::NbNappes; ++k)
        if (!HauteurAccrochageAdmise(z.HAccro(k), hauteurAppui)) {
            Faute f{Faute::Genre::Hauteur, QStringLiteral("hauteur d'accrochage"), BornesHauteurAccrochage(hauteurAppui),
                    z.HAccro(k)};
            // The index of the failing level, from 0 to NbNappes - 1, goes with the fault.
            f.niveau = k;
            return f;
        }
    return {};
}

namespace {
// Each row gives a table, a column, an upper bound, a unit and a flag; lookups compare table and
// column names exactly.
const ColonneCatalogue kColonnes[] = {
    {"Support", "Hauteur totale", 40, "m", true},
    {"Support", "Effort nominal", 100, "kN", false},
    {"Support", "Tau", 10, "", false},
    {"Support", "Effort transversal en DP", 100, "kN", false},
    {"Support", "Tau en DP", 10, "", false},
    {"Câble", "Section réelle", 10000, "mm²", true},
    {"Câble", "Diamètre", 200, "mm", true},
    {"Câble", "Masse linéique", 100, "kg/m", true},
    {"Câble", "Module d'Young", 100000, "hbar", true},
    {"Câble", "Coef de dilatation", 0.001, "", false},
    {"Câble", "Charge de rupture nominale", 1000000, "daN", false},
    {"Config", "ForfaitBranchementCuivreNX", 1000, "daN", false},
    {"Config", "ForfaitBranchementFibreNX", 1000, "daN", false},
    {"Config", "ForfaitBranchementCuivreNX_DP", 1000, "daN", false},
    {"Config", "ForfaitBranchementFibreNX_DP", 1000, "daN", false},
};
}

const ColonneCatalogue* ColonneDuCatalogue(const QString& table, const QString& colonne)
{
    for (const ColonneCatalogue& c : kColonnes)
        if (table == QString::fromUtf8(c.table) && colonne == QString::fromUtf8(c.colonne))
            return &c;
    return nullptr;
}

bool ValeurCatalogueAdmise(const ColonneCatalogue& c, double x, bool positif)
{
    // Worked with a bound of 40: when positif is set, 0 is refused and 40 accepted; without it, 0
    // is accepted too. NaN and infinities are refused either way.
    return std::isfinite(x) && (positif ? x > 0 : x >= 0) && x <= c.maxi;
}

QString BornesCatalogue(const ColonneCatalogue& c, bool positif)
{
    // An empty unit adds nothing, so no trailing blank follows the number.
    const QString unite = *c.unite ? QLatin1Char(' ') + QString::fromUtf8(c.unite) : QString();
    return positif ? QStringLiteral("plus grande que 0 et au plus %1%2").arg(Texte::CStr(c.maxi), unite)
                   : QStringLiteral("de 0 à %1%2").arg(Texte::CStr(c.maxi), unite);
}

FauteFleches FauteTableFleches(const double* portees, const double* fleches, int n)
{
    for (int k = 0; k < n; ++k) {
        const double p = portees[k], f = fleches[k];
        const double avant = k > 0 ? portees[k - 1] : 0;
        // Spans must rise strictly, the first above 0, none past kPorteeMaxi; each sag must be
        // above 0 and at most its span. Worked: spans 30 then 30 fail at index 1, quoting span n°
        // 1 (30 m). The flag is true for a span fault, false for a sag fault, and n = 0 checks
        // nothing.
        if (!std::isfinite(p) || !(p > avant) || p > kPorteeMaxi)
            return {k > 0 ? QStringLiteral("portée n° %1 : la portée doit être plus grande que celle de la portée n° %2 (%3 m) "
                                           "et au plus %4 m : %5 ne convient pas")
                                .arg(k + 1)
                                .arg(k)
                                .arg(Texte::CStr(avant), Texte::CStr(kPorteeMaxi), Texte::CStr(p))
                          : QStringLiteral("portée n° 1 : la portée doit être plus grande que 0 et au plus %1 m : %2 ne "
                                           "convient pas")
                                .arg(Texte::CStr(kPorteeMaxi), Texte::CStr(p)),
                    k, true};
        if (!std::isfinite(f) || !(f > 0) || f > p)
            return {QStringLiteral("portée n° %1 : la flèche doit être plus grande que 0 et au plus la portée (%2 m) : %3 "
                                   "ne convient pas")
                        .arg(k + 1)
                        .arg(Texte::CStr(p), Texte::CStr(f)),
                    k, false};
    }
    return {};
}

}
