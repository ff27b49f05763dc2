#pragma once
// The artery plan view: the poles of one artery of a multi-pole study at
// their plan positions, with their spans per level, names and verdict
// colours, over an optional raster background; the artery list, the verdict
// choice, the reference angle, whole view, zoom, scrolling and printing.
// One instance, loaded on first reference and unloaded when closed;
// ggVisuPlusOuverte tells the other windows that it is loaded.
#include "controls/FenetreUnique.h"
#include "plan/GeometrieArtere.h"
#include "plan/MesureFibre.h"
#include "plan/VuePlan.h"
#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class Canevas;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class VisuZORPlus : public VuePlan {
    Q_OBJECT
public:
    // The window, loaded on first reference, in the main window once it
    // hosts its children.
    static VisuZORPlus& Instance();
    static VisuZORPlus* SiChargee();
    // How the main window opens the view: hourglass, shown modeless in its
    // normal state, arrow.
    static void Afficher();
    // Unloads the view when it is loaded.
    static void Decharge();

    // The loading steps; run again when a fibre adding finishes.
    void Form_Load();
    void Form_Resize();

    // --- Procedures the other windows call ---------------------------------
    // Whole view: rebuilds the arteries, resets the view to the whole current
    // artery and draws it. No trap of its own: failures go to the caller.
    void BtnVisuglobale_click();
    // Refills the artery list; nothing is selected.
    void InitcbArteres();
    // Metre window of the current artery with its margins, fitted; scroll
    // bars centred. Reports its own failure ("Erreur graphique : ").
    void InitEchelleArtere();
    void RechercheMinMaxArtere();
    void EchellesOrthogonalesArtere();
    // Loads the raster picture (or none) and sets the whole picture.
    void AfficheRaster();
    // Paints the shown part of the raster into the drawing area.
    void EffectueCopie();
    void ConvertirEnPixels();
    void ConvertirEnMetres(double xPix, double yPix, double& x, double& y) const;
    void DessineLigne(double x1res, double y1res, double x2res, double y2res, int couleur);
    // Applies the raster calibration to the picture positions.
    void TransformationCoordonnees();

    // --- Handlers ---------------------------------------------------------
    void cbArteres_Click();
    void OptVisu_Click();
    void Alpha_Change();
    void BtnZoomPlus_Click();
    void BtnZoomMoins_Click();
    void HScroll_Change();
    void VScroll_Change();
    void BtnImprimer_Click();
    void Dessin_MouseDown(int bouton, int shift, double x, double y);
    void Dessin_MouseMove(int bouton, int shift, double x, double y);
    void Dessin_MouseUp(int bouton, int shift, double x, double y);
    void Dessin_DblClick();
    // Raster calibration and fibre adding.
    void BtnCaler_Click();
    void BtnPlacer_Click(int k);
    void BtnValider_Click();
    // Records the calibration point being placed at this drawing-area pixel.
    void EnregistrePointCalage(double x, double y);
    void BtnAjoutFibre_Click();
    void BtnUndo_Click();
    void BtnAnnulerAjout_Click();

    // Fibre adding: the pole under the mouse, one clicked point, the finish.
    void CaptureSupport(double x, double y);
    void CollectePoint(double x, double y);
    void TermineAjoutFibre();
    // Back to idle after an adding: buttons, caption, options, mouse mode.
    void FinAjoutFibre();
    // Shows the artery that holds the pole of that name (the first when none does).
    void MontreArtereDe(const QString& nom);
    // True when (x, y) lies strictly inside the square of side cote centred
    // on (xc, yc), compared in single precision: the edge is outside.
    static bool PointDansCarre(float x, float y, double xc, double yc, double cote);

    // Draws the current artery (background, spans, names, legends).
    void DessineArtere();
    // Writes the plan of the artery to PDF and opens it.
    void DessineArterePdf();

    // --- Controls -----------------------------------------------------------
    QLabel* Label2 = nullptr;
    QComboBox* cbArteres = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QRadioButton*, 3> OptVisu{};
    QLabel* lblAngleRef = nullptr;
    QLineEdit* Alpha = nullptr;
    QLabel* UnitGrades = nullptr;
    Canevas* Dessin = nullptr;
    QScrollBar* HScroll = nullptr;
    QScrollBar* VScroll = nullptr;
    std::array<Canevas*, 4> LegendeTV{};
    QFrame* ConteneurBtn = nullptr;
    QPushButton* BtnVisuGlobale = nullptr;
    QPushButton* BtnZoomPlus = nullptr;
    QPushButton* BtnZoomMoins = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnCaler = nullptr;
    QFrame* FrameCalage = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QComboBox*, 3> ListeSupports{};
    std::array<QPushButton*, 3> BtnPlacer{};
    std::array<QLabel*, 3> posx{};
    std::array<QLabel*, 3> posy{};
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAjoutFibre = nullptr;
    QLabel* lblAjoutFibre = nullptr;
    QComboBox* cbFibre = nullptr;
    QComboBox* cbNappe = nullptr;
    QPushButton* BtnUndo = nullptr;
    QPushButton* BtnAnnulerAjout = nullptr;
    QLabel* lblCreation = nullptr;
    QPushButton* BtnFermer = nullptr;
    QLabel* lblRedimensionner = nullptr;

    // --- State --------------------------------------------------------------
    plan::GeometrieArtere geometrie;
    // Raster picture at its own size (none without a raster).
    QImage Zoom_Ori;
    bool EnChargement = false;
    // 0 none, 3 zoom armed, 4 zoom rectangle being drawn, 6 fibre being
    // added, 7 calibration point being placed.
    int ModeSouris = 0;
    ElastiqueZoom zoom;
    int PointCalageEnCours = 0;
    int NappeAffichee = 10;
    bool AjoutFibreEnCours = false;
    double DernierClicX = 999999, DernierClicY = 999999;
    // One clicked point of the fibre: its picture position (for the marks),
    // the drawing-area position of the click, the level and cable chosen at
    // the click, the pole's name, and its plan position in metres taken when
    // clicked (none when the view's mapping could not be inverted).
    struct PointFibre {
        double X = 0, Y = 0;
        double clicX = 0, clicY = 0;
        int nappe = 0;
        QString cable;
        QString nom;
        bool mesure = false;
        double xm = 0, ym = 0;
    };
    std::vector<PointFibre> PointsFibre;
    // Gives back the plan names of the adding's new poles that none of the
    // points kept names: an abandoned adding, or the points undone, leave no
    // name taken.
    void LibereNomsCrees(const std::vector<PointFibre>& gardes);
    // At most 501 points.
    static constexpr int kNbPointsFibreMax = 501;
    int NumeroCompo = 0;
    // The plan slots given to the new poles of the adding in progress.
    std::vector<int> SlotsCrees;
    int SupportSurvole = 0;
    bool SurvolSupport = false, SurvolPrecedent = false;
    // The mapping of the last whole view and the calibration it applied.
    plan::RepereVue repere;
    plan::CalageApplique calageApplique;

    // Smallest side of a zoom rectangle, drawing-area pixels.
    static constexpr double CoteMinimumZoom = 2;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class fenetres::Unique<VisuZORPlus>;
    VisuZORPlus();
    // Runs a handler: a failure shows "Erreur : " with its description and
    // leaves the view usable, its mouse mode back to none.
    template <class F> void protege(F&& f);
    void construit();
    void fixeBarres();
};
