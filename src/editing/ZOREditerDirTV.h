#pragma once
// "Données des portées": the directions that leave the current pole on each
// cable level (angle, span, cable, sag and its temperature, adjacent pole),
// shown one at a time in boxes, all together in a grid and a sketch, with
// the pole's two connection lump sums. One window for the program.
#include "controls/Canevas.h"
#include "controls/Grille.h"
#include "editing/ControleDirections.h"
#include "editing/Outils.h"
#include "model/clsZOR.h"
#include <QLineEdit>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

// Level and direction shown by the direction editor (-1: the level has none).
extern int ggNappeCourante;
extern int ggDirCourante;

class ZOREditerDirTV : public edition::FenetreEdition {
    Q_OBJECT
public:
    explicit ZOREditerDirTV(QWidget* parent = nullptr);

    // Shows the window modally; true when "&Valider" was pressed during this
    // showing, even if the check then kept the window open.
    bool AfficherFeuille();
    // Refills the grid from the stored directions.
    void InitListeDirections();

    // Level boxes: 0 to 2 for an ordinary pole, 3 to 6 for a network pole.
    QWidget *Frame1, *FrameERDF;
    std::array<Etiquette*, 7> NumAccro{};
    std::array<QLabel*, 7> lblNumHAccro{};
    QLabel* lblReseau;
    QComboBox* NumDir;
    QLabel* nbDirTV;
    QPushButton *BtnDirPrec, *BtnDirSuiv, *BtnAjouter, *BtnSupprimer;
    QGroupBox* FrameChamps;
    QLineEdit *Angle, *Portee, *Fleche, *Temperature, *ParamTens, *SupportAdjacent;
    QLabel* lblParamTens;
    QComboBox* Conducteur;
    QLabel* DescriptionCable;
    CaseVB *optBranchementsTV, *optBranchementsFO;
    QPushButton* BtnAideEDF;
    QGroupBox* FrameCablesERDF;
    Canevas* ImageAngle;
    Grille* ListeDirections;
    QPushButton *BtnValider, *BtnAnnuler;

    // Window-level state.
    ZORPtr mZORInitial;
    clsCable mCable;
    int mDecalageNappe = 0;
    bool mSauveAvant = false;
    bool mChargement = false;
    bool mMajFleche = false;
    bool mMajTension = false;
    bool mValide = false;

    // Handlers.
    void lblNumHAccro_Click(int Index);
    void NumDir_Click();
    void BtnDirPrec_Click();
    void BtnDirSuiv_Click();
    void BtnAjouter_Click();
    void BtnSupprimer_Click();
    void Conducteur_Click();
    void Fleche_Change();
    void ParamTens_Change();
    void Portee_Change();
    void Angle_Change();
    void SupportAdjacent_Change();
    void BtnAideEDF_Click();
    void BtnValider_Click();
    void BtnAnnuler_Click();

    // The sketch of the directions.
    void DessineDirections();

protected:
    void Form_Load() override;
    void Form_KeyDown(int KeyCode, int Shift) override;
    // The close box cancels as "&Annuler" does, the pole editor left closed.
    void CaseFermeture() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construit();
    void ChargeValeurs();
    void SauveValeurs();
    // Writes a box as the program does: its change handler runs when the
    // text differs.
    void ecrit(QLineEdit* boite, const QString& texte, void (ZOREditerDirTV::*change)());
    // The pole calculation the window opened on.
    clsZOR& zor() const;
    // The cable of the direction shown: the list's choice, else the stored
    // name that the list does not offer.
    QString cableAffiche() const;
    void registreAdjacents();
    // Shows the direction the check refused, its faulty box focused.
    void montreFaute(const lecture::FauteDirection& faute);
    // Gives the adjacent pole's spans back to this pole the sag stored here.
    void partageFleche(double fleche);
    // Puts back the sags this showing gave to the adjacent poles.
    void rendFlechesPartagees();
    QString mCableHorsListe;
    // The sag on display is the user's (typed, or given by a typed tension)
    // rather than the default sag the window wrote or the one loaded.
    bool mFlecheRelevee = false;
    // The texts the direction on display was loaded with: a box left as it
    // was loaded stores nothing new (its text is the stored value rounded).
    QString mTexteAngle, mTextePortee, mTexteFleche, mTexteTemperature;
    // Sags this showing gave to the adjacent poles, with what they held
    // before, for "&Annuler" to put back.
    struct FlecheAvant {
        DirTVPtr direction;
        double fleche;
        bool releve;
    };
    std::vector<FlecheAvant> mFlechesPartagees;
};

// The window, created on its first reference and kept for the program.
ZOREditerDirTV& zorEditerDirTV();
bool zorEditerDirTVCree();
