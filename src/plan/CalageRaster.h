#pragma once
// The raster calibration of the artery plan view, without any widget: the
// similarity that lays the drawn plan over the raster picture, and its export
// into the study workbook's sheet "Calage Raster".
#include <QString>
#include <array>
#include <optional>

namespace plan {

// The similarity a whole view applied: the picture point p0 (pole of point 0
// before it) went to c0, offsets from c0 turned by angle (radians) and
// multiplied by echelle.
struct CalageApplique {
    bool applique = false;
    double p0x = 0, p0y = 0, c0x = 0, c0y = 0, angle = 0, echelle = 1;
};

// Nothing is done unless calibration points 0 and 1 are both set (raster X
// and Y) and both their poles have placed plan-table slots. Otherwise moves,
// turns and scales the picture positions of every slot so that the pole of
// point 0 lands on its raster point and the pole of point 1 on its own; a
// zero distance on either side gives a zero scale (every pole on point 0).
// ggAngleCalage receives the turn.
CalageApplique TransformationCoordonnees();

// Writes the raster path and the three points (pole names noms) into the
// sheet "Calage Raster" of the study's workbook (the annex the study was
// saved to, else the workbook read: crochets().classeurCalage), found from
// the last sheet or added after it, and saves the workbook over itself
// (written beside, then renamed), after any other save of its folder; the
// study then knows the file for what it holds now. Raises ErreurZor on any
// failure, the study file untouched; a sheet whose name differs only by
// letter case is refused. True when the sheet was added, false when it was
// there and is rewritten, nothing when the user chose not to write it (asked
// as the save asks: the workbook changed since, or open in another program);
// *chemin receives the workbook written.
std::optional<bool> ExporteCalage(const std::array<QString, 3>& noms, QString* chemin = nullptr);
// What the user is told once the calibration is written into the workbook
// at chemin: the sheet added to it, or rewritten in it.
QString MessageCalageEnregistre(const QString& chemin, bool ajoutee);

}
