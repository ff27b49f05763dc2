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
#include <vector>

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
    QWidget *Frame1{}, *FrameERDF{};
    std::array<Etiquette*, 7> NumAccro{};
    std::array<QLabel*, 7> lblNumHAccro{};
    QLabel *lblReseau{};
    QComboBox *NumDir{};
    QLabel *nbDirTV{};
    QPushButton *BtnDirPrec{}, *BtnDirSuiv{}, *BtnAjouter{}, *BtnSupprimer{};
    QGroupBox *FrameChamps{};
    QLineEdit *Angle{}, *Portee{}, *Fleche{}, *Temperature{}, *ParamTens{}, *SupportAdjacent{};
    QLabel *lblParamTens{};
    QComboBox *Conducteur{};
    QLabel *DescriptionCable{};
    CaseVB *optBranchementsTV{}, *optBranchementsFO{};
    QPushButton *BtnAideEDF{};
    QGroupBox *FrameCablesERDF{};
    Canevas *ImageAngle{};
    Grille *ListeDirections{};
    QPushButton *BtnValider{}, *BtnAnnuler{};

    // Window-level state.
    ZORPtr mZORInitial;
    // The study and the pole the window was opened on.
    edition::Attache mAttache;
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
    // Stores the direction shown; false, nothing stored, when one of its
    // boxes holds no number (said, the box focused).
    bool SauveValeurs();
    // Writes a box as the program does: its change handler runs when the
    // text differs.
    void ecrit(QLineEdit* boite, const QString& texte, void (ZOREditerDirTV::*change)());
    // The pole calculation the window opened on.
    clsZOR& zor() const;
    // The study the window opened on.
    const clsZORCol& etude() const;
    // The cable of the direction shown: the list's choice, else the stored
    // name that the list does not offer.
    QString cableAffiche() const;
    void registreAdjacents();
    // Shows the direction the check refused, its faulty box focused.
    void montreFaute(const lecture::FauteDirection& faute);
    // Gives the adjacent pole's spans back to this pole the sag stored here.
    void partageFleche(double fleche);
    // The number a box holds (ModMain::NombreCase), an empty box reading 0
    // (a value not given); false, with the message naming the box and the
    // box focused, when it holds no number.
    bool litCase(QLineEdit* boite, double& x);
    // The same without a word, for what the window works out as the user
    // types (default sag, tension, sketch): 0 when the box holds no number.
    static double valeurCase(const QLineEdit* boite);
    // The adjacent poles' spans back to this pole that break the rule once
    // they take its sags: false, with a message naming the adjacent pole,
    // at the first; the faulty direction of this pole in *ou.
    bool controleRetours(lecture::FauteDirection* ou);
    QString mCableHorsListe;
    // The sag on display is the user's (typed, or given by a typed tension)
    // rather than the default sag the window wrote or the one loaded.
    bool mFlecheRelevee = false;

public:
    // What the window may change of the study: the pole's directions (each
    // place of each level, and what each direction holds), its connection
    // lump sums, the adjacent poles' spans back to it and the study's mark.
    // Taken on opening for "&Annuler", and before each "&Valider" to take
    // back a refused one.
    struct Etat {
        std::array<int, clsZOR::NbNappes> nb{};
        std::vector<DirTVPtr> places; // level by level, NbDirMax places each
        std::vector<std::pair<DirTVPtr, clsDirTV>> valeurs;
        int forfaitTV = 0, forfaitFO = 0;
        int etatEtude = 0;
    };

private:
    Etat capture();
    void restitue(const Etat& e);
    // True when the study holds what e held (the study's mark apart).
    bool memeEtude(const Etat& e);
    Etat mOuverture;
};

// The window, created on its first reference and kept for the program.
ZOREditerDirTV& zorEditerDirTV();
bool zorEditerDirTVCree();
