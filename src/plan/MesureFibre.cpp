#include "MesureFibre.h"
#include "model/Helpers.h"
#include "pdf/Graphique.h"
#include <cmath>

namespace plan {

namespace {
constexpr double kPi = 3.1415926;
}

void RepereVue::Fixe(const GeometrieArtere& g, const CalageApplique& calage)
{
    m_g = g;
    m_calage = calage;
    m_fixe = true;
}

bool RepereVue::VersPlan(double X, double Y, double& x, double& y) const
{
    if (!m_fixe || m_g.XMaxPixels == m_g.XMinPixels || m_g.YMaxPixels == m_g.YMinPixels)
        return false;
    if (m_calage.applique) {
        // Back through the calibration: off the scale and the turn about C0,
        // then onto pole 0's place before it.
        if (m_calage.echelle == 0 || !std::isfinite(m_calage.echelle))
            return false;
        double dx = (X - m_calage.c0x) / m_calage.echelle, dy = (Y - m_calage.c0y) / m_calage.echelle;
        if (m_calage.angle != 0)
            Graphique::TourneVecteur(dx, dy, -m_calage.angle, dx, dy);
        X = m_calage.p0x + dx;
        Y = m_calage.p0y + dy;
    }
    m_g.ConvertirEnMetres(X, Y, x, y);
    // The drawn plan is turned by the reference angle: turn it back.
    if (m_g.AngleGrades != 0)
        Graphique::TourneVecteur(x, y, -ModMain::GradesEnRadians(m_g.AngleGrades), x, y);
    return std::isfinite(x) && std::isfinite(y);
}

double AngleGradesSegment(double dx, double dy)
{
    if (dx != 0) {
        double a = std::atan(dy / dx) * 200 / kPi;
        if (dx < 0)
            a += 200;
        return a;
    }
    return dy > 0 ? 100 : dy < 0 ? -100 : 0;
}

double AngleDirection(double angleGrades, double omega)
{
    const double r = std::fmod(ModMain::Arrondi(angleGrades - omega, 0), 400.0);
    return r == 0 ? 0.0 : r; // never a negative zero
}

}
