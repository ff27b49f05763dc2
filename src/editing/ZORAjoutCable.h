#pragma once
// "Ajout d'un câble sur une artère": one cable or fibre type added along a
// chain of ticked poles of the study, with each pole's level and options; or,
// in the connections mode, the ticked poles' options alone.
#include "controls/Grille.h"
#include "editing/Outils.h"
#include <QLineEdit>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

class ZORAjoutCable : public edition::FenetreEdition {
    Q_OBJECT
public:
    explicit ZORAjoutCable(QWidget* parent = nullptr);

    // Grid columns.
    enum Colonne {
        ColSupport = 0, ColPresence, ColNappe, ColCuivre, ColOptique, ColRehausse, ColBoitier, ColLovage,
        ColTransition, ColImpasse, ColBoitiersExistants, NbColonnes
    };

    QLabel *Label3, *Label4, *Label2, *DescriptionCable;
    QLineEdit* MotCle;
    std::array<QPushButton*, 1> BtnRecherche{};
    QComboBox* cbFibre;
    std::array<OptionVB*, 2> OptionAjout{};
    QGroupBox* Frame2;
    edition::Paire optCuivre{}, optFTTxMutualise{}, optFTTxAmont{}, optFTTxBranchement{};
    CaseVB* optTousSupports;
    QPushButton *BtnCopierPassage, *BtnCopierCuivre, *BtnCopierOptique, *BtnCopierRehausse, *BtnCopierLovage,
        *BtnCopierTS;
    Etiquette *Label1, *lblNote;
    Grille* ListeSup;
    QPushButton *BtnValider, *BtnFermer;

    void BtnRecherche_Click(int Index);
    void cbFibre_Click();
    void optCuivre_Click(int Index);
    void optFTTxMutualise_Click(int Index);
    void optFTTxAmont_Click(int Index);
    void optFTTxBranchement_Click(int Index);
    void OptionAjout_Click(int Index);
    void optTousSupports_Click();
    void BtnCopierPassage_Click();
    void BtnCopierCuivre_Click();
    void BtnCopierOptique_Click();
    void BtnCopierRehausse_Click();
    void BtnCopierLovage_Click();
    void BtnCopierTS_Click();
    void BtnValider_Click();
    void BtnFermer_Click();

protected:
    void Form_Load() override;
    // Escape, wherever the focus is, closes the window as "&Fermer" does.
    void Form_KeyDown(int KeyCode, int Shift) override;

private:
    void copie(int col);
    void colonneOptique(const QString& valeur);
    // The checks made before anything is written: a level, a plan slot and
    // room for the new spans on every ticked pole. False after a message.
    bool controleAvantEcriture();
    QWidget* m_dessusNappe = nullptr;
};

// The window, created on its first reference and kept for the program.
ZORAjoutCable& zorAjoutCable();
bool zorAjoutCableCree();
