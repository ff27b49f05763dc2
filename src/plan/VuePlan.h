#pragma once
// What the plan views share: Escape and the close button close the window,
// and closing unloads it (its open flag goes down).
#include <QWidget>

class VuePlan : public QWidget {
    Q_OBJECT
public:
    void BtnFermer_Click() { close(); }

protected:
    VuePlan() = default;
    void keyPressEvent(QKeyEvent* e) override;
};
