#pragma once
// Connects the main window and the About window to the layers below them.

class QTranslator;

namespace principal {
// Start-up shows the About window as a splash, unloads it and shows the main
// window (lectbd::fenetresDemarrage()); the proposal search shows the main
// window's wait frame with the pole's name (calc::crochets()); the child
// windows are hosted in the main window's MDI area and place themselves from
// its width (fenetres::crochets()); the editors reach its
// pole list, toolbar and commands (edition::crochets()). Run once by the
// program (and by tests) before start-up.
void Installe();

// A logout or a shutdown (SIGTERM, SIGHUP) ends the program as "&Quitter"
// does, in the window's own time: the save question when the study has
// unsaved changes (the program stays when it is cancelled), then the locks
// go with the program. Installed once by the program.
void InstalleFinDeSession();
// What such a signal does, once the window's events run.
void FinDeSession();

// Installs the French translation of Qt's own texts in the application;
// gives it (owned by the application), or nothing when it cannot be read.
QTranslator* InstalleTraductionsQt();
}
