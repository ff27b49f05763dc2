#pragma once
// "CABLES" / "CABLES ERDF": the cable catalogue as one editable grid, one row
// per cable of the mode (the electricity network's types "N" and "I", or all
// the others). Rows are added, saved all at once, or deleted one at a time.
#include "FenetreEditeur.h"

class Grille;
class QFrame;
class QPushButton;
class QToolButton;

class EditerCable : public editeurs::FenetreEditeur {
    Q_OBJECT
public:
    static EditerCable& Instance();
    static EditerCable* SiChargee();

    void InitListeCables();
    void BtnAjouter_Click();
    void BtnSauver_Click();
    void BtnSupprimer_Click();
    void Form_Resize();

    Grille* ListeCables;
    QFrame* gbBoutons;
    QToolButton *BtnAjouter, *BtnSupprimer;
    QPushButton *BtnSauver, *BtnFermer;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class fenetres::Unique<EditerCable>;
    EditerCable();
    void Form_Load();
};
