#pragma once
// The measure of a fibre laid by clicks on the artery view: a clicked picture
// point becomes a plan position in metres with the mapping of the last whole
// view, so that zooming, scrolling or resizing between the clicks and the
// finish changes no span and no angle.
#include "CalageRaster.h"
#include "GeometrieArtere.h"

namespace plan {

class RepereVue {
public:
    // The mapping of a whole view just drawn: its windows and reference angle,
    // and the calibration it applied.
    void Fixe(const GeometrieArtere& g, const CalageApplique& calage);
    // The plan position (metres, y upwards, reference angle taken off) of a
    // picture point; false when the mapping cannot be inverted (no whole view
    // yet, an empty window, a calibration of scale 0).
    bool VersPlan(double X, double Y, double& x, double& y) const;

private:
    bool m_fixe = false;
    GeometrieArtere m_g;
    CalageApplique m_calage;
};

// Angle in grades of the segment (dx, dy) of the plan, counter-clockwise from
// the x axis: 100 straight up, -100 straight down, 0 for no segment.
double AngleGradesSegment(double dx, double dy);

// The direction angle stored for a plan angle on a pole of orientation omega:
// rounded to a whole number of grades, then the remainder of its division by
// 400 with the sign of the dividend (450 gives 50, -450 gives -50).
double AngleDirection(double angleGrades, double omega);

}
