#pragma once
// What the plan views share: Escape and the close button close the window,
// and closing unloads it (its open flag goes down, Form_Unload).
#include <QWidget>

class VuePlan : public QWidget {
    Q_OBJECT
public:
    void BtnFermer_Click() { close(); }

protected:
    VuePlan();
    virtual void Form_Unload() = 0;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};
