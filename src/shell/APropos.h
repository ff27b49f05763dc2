#pragma once
// The About window: program name, version and date, purpose, access
// conditions, contacts and logos. Shown modeless as the start-up splash and
// modal from the "&A propos..." menu; "&FERMER" and Escape unload it.
#include <QDialog>

class QLabel;
class QLineEdit;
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
    QLabel* Label10 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text1 = nullptr;   // web address
    QLineEdit* Text2 = nullptr;   // e-mail address
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPushButton* BtnFermer = nullptr;

    void Form_Load();
    void BtnFermer_Click();
    void Form_KeyDown(int KeyCode, int Shift);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The single About window, separate, loaded on first reference; closing or
// unloading it destroys it.
APropos& aPropos();
bool aProposCharge();
void dechargeAPropos();
