#pragma once
// "Données générales de l'étude": the study's identification, its four
// network options and the climatic hypotheses of every pole.
#include "editing/Outils.h"
#include <QLineEdit>
#include <array>

class QGroupBox;
class QPushButton;
class QLabel;

class ZORDonneesGenerales : public edition::FenetreEdition {
    Q_OBJECT
public:
    explicit ZORDonneesGenerales(QWidget* parent = nullptr);

    QLineEdit *Commune{}, *Insee{}, *Operateur{}, *Centre{}, *SousTraitant{}, *RefCommande{}, *DateCommande{};
    edition::Paire optCuivre{}, optFTTxMutualise{}, optFTTxAmont{}, optFTTxBranchement{};
    // 0 wind, 1 cold, 2 complementary.
    std::array<QComboBox*, 3> Hypo{};
    Etiquette *HypoDP{};
    QGroupBox *Frame2{}, *CadreListeHypo{}, *Options{}, *Frame1{};
    QPushButton *BtnValider{}, *BtnAnnuler{};

    void Hypo_Click(int Index);
    void Hypo_KeyDown(int Index, int KeyCode, int Shift);
    void optCuivre_Click(int Index);
    void optFTTxMutualise_Click(int Index);
    void optFTTxAmont_Click(int Index);
    void optFTTxBranchement_Click(int Index);
    void BtnValider_Click();
    void BtnAnnuler_Click();

protected:
    void Form_Load() override;
    void Form_KeyDown(int KeyCode, int Shift) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AfficheDonnees();
    // Stores the boxes; true when a value of the study changed.
    bool SauveDonnees();
    // The study and its pole on display when the window was opened.
    edition::Attache mAttache;
};

// The window, created on its first reference.
ZORDonneesGenerales& zorDonneesGenerales();
bool zorDonneesGeneralesCreee();
