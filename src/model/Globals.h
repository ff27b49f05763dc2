#pragma once
// The program's shared state: the current pole calculation and study, the
// study files, the shared flags, the level names, the settings read from the
// reference database and the chosen poles of an export.
#include "model/Collections.h"
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

constexpr const char* ggVersion = "2.13";
constexpr const char* ggNomProgramme = "ZOR NX";

// Application folder: the program file's folder.
extern QString ggRepInitial;

// Current pole calculation and current study, created on first use.
ZORPtr& ggZOR();
ZORColPtr& ggZORCol();

extern QString ggFichierEtude;
extern QString ggFichierListeAppuis;
// Save state of the study on display: 1 once it was changed since it was read
// or last saved, 0 otherwise. The save questions are asked only at 1.
extern int ggEtatEtude;
// Every change to the study on display goes through here.
void MarqueEtudeModifiee();
// Entry stage: 0 from start-up, 1 once directions entered by hand passed
// their check, 2 once a study was read from a workbook or exported to it.
extern int ggEtapeSaisie;
// -1 when the user cancelled a save question, 0 before one is shown.
extern int ggAnnulation;
extern bool ggAvecRemplacement;
extern std::array<QString, 4> ggNomsNappes;

// True while the program shows a study in the windows: a control it sets then
// runs none of what the user's change of that control does to the study.
extern bool ggAffichageEnCours;
// Sets ggAffichageEnCours for its lifetime and gives it back its value
// after, so that a display run inside another one (a window loaded by the
// display that refers to it) does not end the outer one's.
class AffichageEnCours {
public:
    AffichageEnCours() : m_avant(ggAffichageEnCours) { ggAffichageEnCours = true; }
    ~AffichageEnCours() { ggAffichageEnCours = m_avant; }
    AffichageEnCours(const AffichageEnCours&) = delete;
    AffichageEnCours& operator=(const AffichageEnCours&) = delete;

private:
    bool m_avant;
};
extern bool ggChargementEnCours;
extern bool ggEnveloppeOuverte;
extern bool ggVisuPlusOuverte;
extern bool ggModeERDF;

// Settings of the reference database (Config row).
extern QString ggFichierCOMAC;
extern double ggForfaitCuivre;
extern double ggForfaitFibre;
extern double ggForfaitCuivreDP;
extern double ggForfaitFibreDP;

// Standard sag tables: six rows by increasing span.
extern std::array<double, 6> ggPortees;
extern std::array<double, 6> ggFleches;
extern std::array<double, 6> ggFlechesERDF;

// Raster background and its three calibration points: the plan-table slot of
// each point's pole (-1 for none) and its position on the raster in pixels.
// Unset at start: slot -1 and coordinates 999999, so that a raster chosen
// without points never puts a pole on the raster's corner.
constexpr double kCalageNonDefini = 999999;
extern QString ggFichierRaster;
extern std::array<double, 3> ggCalageX;
extern std::array<double, 3> ggCalageY;
extern std::array<int, 3> ggCalageAppui;
// The pole name each row of the study workbook's calibration sheet gives
// (set by the reading of that sheet and by its writing), following the renames
// of those poles since: the study's next save writes them back into the sheet,
// so that a renamed calibration pole keeps its point. Empty for a row that
// names no pole.
extern std::array<QString, 3> ggCalageNoms;

// Poles chosen for an export.
extern int ggNbAppuisChoisis;
extern std::vector<QString> ggAppuisChoisis;

// The cable chosen in the direction editor, created on first use.
CablePtr& ggCable();

// Fills the four level names.
void InitNomsNappes();
// Puts the shared state back as at start (tests).
void ReinitialiseEtatPartage();
