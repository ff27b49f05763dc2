#pragma once
// "Efforts dus aux Branchements": the four flat-rate efforts of a pole's
// subscriber connections (copper and fibre, normal and under the DP
// hypothesis), saved into the settings and used by the next calculation.
#include "FenetreEditeur.h"

class QLineEdit;
class QPushButton;

class EditerBranchements : public editeurs::FenetreEditeur {
    Q_OBJECT
public:
    static EditerBranchements& Instance();
    static EditerBranchements* SiChargee();

    void BtnSauver_Click();

    QLineEdit *ForfaitBranchement, *ForfaitBranchementFibre, *ForfaitBranchement_DP, *ForfaitBranchementFibre_DP;
    QPushButton *BtnSauver, *BtnFermer;

private:
    friend class fenetres::Unique<EditerBranchements>;
    EditerBranchements();
    void Form_Load();
};
