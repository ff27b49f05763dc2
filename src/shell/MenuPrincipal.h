#pragma once
// The main window: an MDI frame hosting the study's windows, with the wait
// frame shown during long operations.
#include <QMainWindow>

class QMdiArea;
class QFrame;
class QLabel;

class MenuPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit MenuPrincipal(QWidget* parent = nullptr);

    QMdiArea* zoneMdi() const { return m_mdi; }
    QFrame* FrameAttente = nullptr;
    QLabel* Label2 = nullptr;

    void MDIForm_Load();
    // Unloading (closing it, by the quit command or the close box): logs the
    // closing, closes the reference database and ends the program.
    void MDIForm_Unload();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QMdiArea* m_mdi = nullptr;
    bool m_decharge = false;
};

// The single main window, loaded on first reference.
MenuPrincipal& menuPrincipal();
bool menuPrincipalCharge();
