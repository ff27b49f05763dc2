#pragma once
// The results window of the current pole calculation: efforts per climatic
// hypothesis, available efforts, verdict, surroundings, efforts per cable,
// proposed poles, the pole's plan and orientation, photos and the study's
// network options. One instance, created on first reference.
#include "controls/Canevas.h"
#include "controls/Controles.h"
#include "controls/Grille.h"
#include "model/clsZOR.h"
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QGroupBox;
class QPushButton;
class QTabWidget;

class ZORSupportEnveloppe : public QWidget {
    Q_OBJECT
public:
    explicit ZORSupportEnveloppe(QWidget* parent = nullptr);

    // Set around the window's own changes of the orientation box and by the
    // study reader while it recalculates; nothing depends on it.
    bool gInitAngle = false;

    // Areas of the window.
    QFrame* framePrincipale;
    QFrame* FrameRosace;
    QFrame* CadreNonCalcule;
    Etiquette* Label4;
    QGroupBox* FramePhotos;
    std::array<QLabel*, 4> Photo{};
    QPushButton* BtnFermerPhotos;
    Etiquette* lblAvertPortees;
    Etiquette* lblBranchementReel;

    // Main frame.
    Etiquette* Label3;
    Grille* ListeRecap;
    Etiquette* Titre;
    Etiquette *Label10, *EffortDisponibleAvantFibre, *Label8, *TauxDisponibleAvantFibre, *Label6;
    Etiquette *Label2, *EffortDisponible, *Label5, *TauxDisponible, *EnDP;
    Etiquette *Label17, *EffortDisponibleRemplacement, *Label13, *TauxDisponibleRemplacement, *Label16;
    Etiquette* lblUtilisable;
    QGroupBox* Frame1;
    // Caption labels: indices 0 to 5, 9, 11 and 12 exist.
    std::array<Etiquette*, 13> Label1{};
    std::array<CaseVB*, 2> optCuivre{}, optFTTxMutualise{}, optFTTxAmont{}, optFTTxBranchement{};
    CaseVB* optRemplacement;
    std::array<OptionVB*, 2> OptionRemplacement{};
    Etiquette *lblMilieu, *lblVoisinageElectrique, *lblAppuiStrategique, *lblInaccessibleVehicule;
    CaseVB* optDemandeHauteur;
    TexteVB* CauseDemandeHauteur;
    QTabWidget* BoiteOnglets;
    Grille* ListeResultats;
    Etiquette *Label15, *Label9;
    Grille* ListeSupportsProposes;
    QFrame* gbPasdeSolution;
    Etiquette* lblPasdesolution;
    QFrame* gbErreurCalcul;
    Etiquette* Label14;
    QFrame* gbPasdeSolutionIN8;
    Etiquette* lblIN8;
    Etiquette* lblSurenfouissement;
    Etiquette* lblRemplacementRenforce;

    // Right-hand frame.
    Etiquette* NumSup;
    Etiquette* NomSupport;
    Etiquette* lblDescription;
    Etiquette* Adresse;
    QFrame* FrameOrientation;
    Etiquette* lblPortee;
    TexteVB* Orientation;
    Etiquette* Label11;
    QPushButton* BtnOrienterPlus;
    QPushButton* BtnOrienterMoins;
    QPushButton* BtnValiderOrientation;
    std::array<QPushButton*, 1> BtnPhoto1{};
    Canevas* Dessin;
    Canevas* DessinLegende;
    Etiquette* Label7;
    Etiquette* Label12;
    QPushButton* BtnValiderchoix;
    QPushButton* BtnFermer;
    QPushButton* BtnSupportInitial;

    // Loading, layout and closing.
    void Form_Load();
    void Form_Resize();
    void Form_KeyDown(int KeyCode, int Shift);
    void BtnFermer_Click();

    // Network options of the study.
    void AfficheFTTH();
    // The operator's rules applied to the proposals grid.
    void FiltreRemplacement();

    // Replacement and reinforcement choice.
    void ListeSupportsProposes_BeforeEdit(int Row, int Col, bool& Cancel);
    void ListeSupportsProposes_AfterEdit(int Row, int Col);
    void OptionRemplacement_Click(int Index);
    void optRemplacement_Click();
    void BtnValiderchoix_Click();
    void BtnSupportInitial_Click();
    void CopieDirection(int& iresSource, int& idirSource, int& iresDest, int& idirDest);
    // Moves the cables of a pole calculation down one level for a replacement
    // (once: each direction moved notes the place it had, clsDirTV::NappeAvant
    // and RangAvant), and puts them back on their levels, the cables added
    // since staying where they are (the user is told); false when nothing was
    // moved.
    void DecaleDirections(const ZORPtr& zor);
    bool RetablitDirections(const ZORPtr& zor);
    // Runs calcul with the cables of zor back on the levels they had before
    // they were moved down, then puts every direction back where it was
    // (the same directions at the same places, however calcul ends); false,
    // and calcul not run, when they were not moved.
    static bool SurNiveauxAvantDecalage(const ZORPtr& zor, const std::function<void()>& calcul);
    void AfficheResultatsSupportRemplacement();

    // Actions.
    void BtnPhoto1_Click(int Index);
    void BtnFermerPhotos_Click();
    void Photo_DblClick(int Index);
    void BtnOrienterPlus_Click();
    void BtnOrienterMoins_Click();
    void BtnValiderOrientation_Click();
    void optDemandeHauteur_Click();
    void CauseDemandeHauteur_Change();
    void optCuivre_Click(int Index);
    void optFTTxMutualise_Click(int Index);
    void optFTTxAmont_Click(int Index);
    void optFTTxBranchement_Click(int Index);

    // The layout rule for an outer window size in twips.
    struct Disposition {
        int largeur, hauteur;                  // outer size after the minimum
        int largeurPrincipale, hauteurPrincipale;
        int gaucheRosace;
        int W;                                 // width of the main frame, whole twips
        int largeurRecap, largeurOnglets, hauteurOnglets;
        int largeurGrilles, hauteurResultats, hauteurPropositions;
        std::array<int, 6> colonnesRecap;
        std::array<int, 7> colonnesResultats;
        std::array<int, 6> colonnesPropositions;
        int hautAvertissements;
        int hautSurenfouissement, hautRemplacementRenforce;
    };
    // W is the main frame's width as laid out, or (W >= 0) as measured once placed.
    // bordGrilles: what the frame and the vertical scroll bar of the two grids
    // of the tabs take from their width (twips); their columns share the rest.
    static Disposition calculeDisposition(int largeurTwips, int hauteurTwips, int largeurRosace = 5055, int W = -1,
                                          int bordGrilles = 0);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The two warnings under the main frame on their line, each as wide as its
    // text; when both show, the second follows the first instead of lying
    // over it.
    void placeAvertissements();

private:
    void construitPrincipale();
    void construitRosace();
    void construitOnglets();
    void construitCadres();
    void optPaire(std::array<CaseVB*, 2>& paire, int Index, int& drapeau, bool avertissement);
    void redessinePlan();
    void pasOrientation(int pas);
    QWidget* exterieur();
    bool m_dispositionEnCours = false;
};

// The window, a child of the main window, created and loaded on its first
// reference; ggEnveloppeOuverte rises once its loading has shown the results.
ZORSupportEnveloppe& zorSupportEnveloppe();
bool zorSupportEnveloppeChargee();
// Closes and destroys the window when it is loaded (the next reference loads it again).
void dechargeZORSupportEnveloppe();
