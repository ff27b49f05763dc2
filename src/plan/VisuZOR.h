#pragma once
// The single-pole plan view: the plan of the current pole calculation with
// its legend and one legend box per cable level, the reference angle that
// turns the plan, the whole view, zoom out and the print to PDF.
// One instance, loaded on first reference and unloaded when closed.
#include "FenetreUnique.h"
#include "VuePlan.h"
#include <array>

class Canevas;
class QLineEdit;
class QPushButton;

class VisuZOR : public VuePlan {
    Q_OBJECT
public:
    // The window, loaded (Form_Load) on first reference.
    static VisuZOR& Instance();
    // The window when it is loaded, else nothing.
    static VisuZOR* SiChargee();

    // Whole view: the window of the directions, drawn, then one zoom-out step.
    void BtnVisuglobale_click();
    void BtnZoomMoins_Click();
    // A click on legend box k shows that level alone; a click on the plan
    // shows every level.
    void LegendeTV_Click(int index);
    void Dessin_Click();
    // The plan in "<study file>.graphique.pdf"; failures are ignored.
    void BtnImprimer_Click();
    void Alpha_Change();

    Canevas* Dessin = nullptr;
    Canevas* DessinLegende = nullptr;
    std::array<Canevas*, 4> LegendeTV{};
    QLineEdit* Alpha = nullptr;

    // Level passed to the drawing: 0 to 3 highlights that level, 10 all.
    int NappeAffichee = 10;
    int ModeSouris = 0;

private:
    friend class fenetres::Unique<VisuZOR>;
    VisuZOR();
    void Form_Load();
    void dessine();

    QPushButton* BtnZoomMoins = nullptr;
    QPushButton* BtnVisuGlobale = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnFermer = nullptr;
};
