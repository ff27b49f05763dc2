#pragma once
// The single-pole plan view: the plan of the current pole calculation with
// its legend and one legend box per cable level, the reference angle that
// turns the plan, the whole view, zoom in with a rectangle, zoom out and the
// print to PDF. One instance, loaded on first reference and unloaded when
// closed; ggVisuOuverte tells the other windows that it is loaded.
#include "controls/FenetreUnique.h"
#include "pdf/Graphique.h"
#include "plan/VuePlan.h"
#include <array>
#include <functional>
#include <memory>

class Canevas;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class VisuZOR : public VuePlan {
    Q_OBJECT
public:
    // The window, loaded (Form_Load) on first reference, in the main window
    // once it hosts its children.
    static VisuZOR& Instance();
    // The window when it is loaded, else nothing.
    static VisuZOR* SiChargee();
    // How the main window opens the view: hourglass, shown modeless in its
    // normal state, arrow.
    static void Afficher();
    // Unloads the view when it is loaded.
    static void Decharge();

    // Whole view: the window of the directions, drawn, then one zoom-out step.
    void BtnVisuglobale_click();
    void BtnZoomMoins_Click();
    void BtnZoomPlus_Click();
    // A click on legend box k shows that level alone; a click on the plan
    // (also the one that ends a zoom rectangle) shows every level.
    void LegendeTV_Click(int index);
    void Dessin_Click();
    void Dessin_MouseDown(int bouton, int shift, double x, double y);
    void Dessin_MouseMove(int bouton, int shift, double x, double y);
    void Dessin_MouseUp(int bouton, int shift, double x, double y);
    // The plan in "<study file>.graphique.pdf"; failures are ignored.
    void BtnImprimer_Click();
    void Alpha_Change();

    Canevas* Dessin = nullptr;
    Canevas* DessinLegende = nullptr;
    std::array<Canevas*, 4> LegendeTV{};
    QLabel* Label1 = nullptr;
    QLineEdit* Alpha = nullptr;
    QLabel* UnitParamTens = nullptr;
    QFrame* ConteneurBtn = nullptr;
    QPushButton* BtnZoomPlus = nullptr;
    QPushButton* BtnZoomMoins = nullptr;
    QPushButton* BtnVisuGlobale = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnFermer = nullptr;

    // Level passed to the drawing: 0 to 3 highlights that level, 10 all.
    int NappeAffichee = 10;
    // 0 nothing armed, 3 zoom rectangle armed, 4 zoom rectangle being drawn.
    int ModeSouris = 0;
    // Corners of the zoom rectangle, plan metres.
    ElastiqueZoom zoom;
    // Smallest side of a zoom rectangle, metres.
    static constexpr double CoteMinimumZoom = 5;

private:
    friend class fenetres::Unique<VisuZOR>;
    VisuZOR();
    void Form_Load();
    void dessine();
    template <class F> void protege(F&& f);
    // Runs f on this view's own window and plan points, put back in the
    // shared table first; what f leaves there becomes the view's, and the
    // points the table held before are given back to it.
    template <class F> void surSonPlan(F&& f);
    std::unique_ptr<Graphique::EtatPlan> m_plan;
    int m_surPlan = 0;
};
