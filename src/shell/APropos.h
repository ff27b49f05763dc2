#pragma once
// The About window: program name, version and date, purpose, contacts. Shown
// modeless as the start-up splash and modal from the "&A propos..." menu.
#include <QDialog>

class QLabel;
class QPushButton;

class APropos : public QDialog {
    Q_OBJECT
public:
    explicit APropos(QWidget* parent = nullptr);

    QLabel* version = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* Etiquette3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* BtnFermer = nullptr;

    void Form_Load();
    void BtnFermer_Click();
};

// The single About window, separate, loaded on first reference; closing or
// unloading it destroys it.
APropos& aPropos();
bool aProposCharge();
void dechargeAPropos();
