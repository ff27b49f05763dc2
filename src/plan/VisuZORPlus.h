#pragma once
// The artery plan view: the poles of one artery of a multi-pole study at
// their plan positions, with their spans per level. One instance, loaded on
// first reference and unloaded when closed; ggVisuPlusOuverte tells the other
// windows that it is loaded.
#include "FenetreUnique.h"
#include "VuePlan.h"
#include <array>

class Canevas;
class QComboBox;
class QLineEdit;
class QPushButton;

// Artery shown (0 to 150).
extern int ggArtereCourante;

class VisuZORPlus : public VuePlan {
    Q_OBJECT
public:
    static VisuZORPlus& Instance();
    static VisuZORPlus* SiChargee();

    // Whole view: rebuilds the arteries and the plan positions, then draws the
    // current artery whole. No trap of its own: failures go to the caller.
    void BtnVisuglobale_click();
    // Refills the artery list from the artery labels; nothing is selected.
    void InitcbArteres();
    void cbArteres_Click();
    // Draws the current artery: each pole calculation of the artery once,
    // its symbol at its plan position, its spans, its name.
    void DessineArtere();
    // Reloads the study's background raster; the view draws none yet.
    void AfficheRaster() {}

    Canevas* Dessin = nullptr;
    std::array<Canevas*, 4> LegendeTV{};
    QComboBox* cbArteres = nullptr;
    QLineEdit* Alpha = nullptr;
    int NappeAffichee = 10;
    int ModeSouris = 0;

private:
    friend class fenetres::Unique<VisuZORPlus>;
    VisuZORPlus();
    void Form_Load();

    bool m_enChargement = false;
    QPushButton* BtnVisuGlobale = nullptr;
    QPushButton* BtnFermer = nullptr;
};
