#pragma once
#include <QString>
#include <functional>
// Connects the plan views to the layers below them.

namespace plan {
// The drawing fills the level legends of the single-pole plan view, and the
// lower layers ask the views for a whole view, through VuesPlan::crochets().
// Run once by the program (and by tests) before any drawing.
void Installe();

// What the artery view asks of the main window above it.
struct Crochets {
    // The main window's pole selection (recalculation, results window, views).
    std::function<void()> ListeSup_Click;
    // The main window's pole list, refilled after poles were added to the study.
    std::function<void()> listeAppuisModifiee;
    // The workbook the raster calibration is written into (the annex the
    // study was saved to, or the workbook it was read from), and what the
    // study remembers of a file it has just written. Unset: the workbook
    // read, and nothing remembered.
    std::function<QString()> classeurCalage;
    std::function<void(const QString&)> classeurEcrit;
    // Asked before the calibration is written into that workbook: the file
    // to write into, empty when nothing is to be written. Unset: the
    // workbook as it is.
    std::function<QString(const QString&, const QString& feuille)> ecriturePermise;
};
Crochets& crochets();
}
