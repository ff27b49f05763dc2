#pragma once
// What the plan views share: Escape (whatever child has the focus) and the
// close button close the window, or the sub-window of the main window that
// holds it; closing unloads it (its single instance's rule).
#include <QWidget>

class Canevas;

// The zoom rectangle both plan views draw with the mouse: its first corner
// and its moving corner in the drawing's units, drawn as an outline with the
// inverting pen so that drawing it again removes it.
struct ElastiqueZoom {
    static constexpr int Couleur = 0x7F7F;
    double ZoomX1 = 0, ZoomY1 = 0, ZoomX2 = 0, ZoomY2 = 0;

    // Inverting pen; both corners at the mouse.
    void commence(Canevas& dessin, double x, double y);
    // The outline of the previous move removed, the new one drawn.
    void suit(Canevas& dessin, double x, double y);
    // Copying pen again.
    static void termine(Canevas& dessin);
    double largeur() const;
    double hauteur() const;
};

class VuePlan : public QWidget {
    Q_OBJECT
public:
    void BtnFermer_Click();
    // The window as the user sees it: the main window's sub-window holding
    // this one, or this one when it stands alone.
    QWidget* exterieur();

protected:
    VuePlan() = default;
    // Escape closes the window from any of its children; call once the
    // children are built.
    void captureEchap();
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
