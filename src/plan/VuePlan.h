#pragma once
// What the plan views share: Escape (whatever child has the focus) and the
// close button close the window, or the sub-window of the main window that
// holds it, and closing unloads it (its open flag goes down, Form_Unload).
#include <QWidget>

class VuePlan : public QWidget {
    Q_OBJECT
public:
    void BtnFermer_Click();
    // The window as the user sees it: the main window's sub-window holding
    // this one, or this one when it stands alone.
    QWidget* exterieur();

protected:
    VuePlan();
    virtual void Form_Unload() = 0;
    // Escape closes the window from any of its children; call once the
    // children are built.
    void captureEchap();
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
