#include "model/Regles.h"
#include "model/Records.h"
#include "model/clsZOR.h"
#include "model/Texte.h"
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
    return hauteur >= 0 && hauteur <= (hauteurAppui > 0 ? std::min(hauteurAppui, kHauteurMaxi) : kHauteurMaxi);
}

double HauteurBornante(const QString& nature, double hauteur)
{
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
    const double hauteurAppui = z.Support ? HauteurBornante(z.Support->Nature, z.Support->Hauteur) : 0;
    for (int k = 0; k < clsZOR::NbNappes; ++k)
        if (!HauteurAccrochageAdmise(z.HAccro(k), hauteurAppui)) {
            Faute f{Faute::Genre::Hauteur, QStringLiteral("hauteur d'accrochage"), BornesHauteurAccrochage(hauteurAppui),
                    z.HAccro(k)};
            f.niveau = k;
            return f;
        }
    return {};
}

}
