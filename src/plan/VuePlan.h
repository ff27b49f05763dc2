#pragma once
// What the plan views share: Escape (whatever child has the focus) and the
// close button close the window, or the sub-window of the main window that
// holds it; closing unloads it (its single instance's rule).
#include <QWidget>

#include <exception>

class Canevas;
class QLineEdit;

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
    // Zoom armed (mode 3): the default pointer, the cross over the drawing.
    static void arme(int& mode, Canevas& dessin);
    // A press while the zoom is armed, with the left button, starts the
    // rectangle (mode 4); anything else does nothing.
    void presse(int& mode, Canevas& dessin, int bouton, double x, double y);
    double largeur() const;
    double hauteur() const;
};

class VuePlan : public QWidget {
    Q_OBJECT
public:
    void BtnFermer_Click();
    // How the main window opens a plan view: hourglass, shown modeless in its
    // normal state, arrow.
    void affiche();
    // The window as the user sees it: the main window's sub-window holding
    // this one, or this one when it stands alone.
    QWidget* exterieur();

protected:
    VuePlan() = default;
    // Escape closes the window from any of its children; call once the
    // children are built.
    void captureEchap();
    // The reference angle's box: selected whole when it takes the focus.
    void angleSelectionneAuFocus(QLineEdit* angle) { m_angle = angle; }
    // Runs a handler: a failure shows "Erreur : " and its description and
    // leaves the view usable, its mouse mode back to none.
    template <class F> void protege(int& mode, Canevas& dessin, F&& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            echec(mode, dessin, e);
        }
    }
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void echec(int& mode, Canevas& dessin, const std::exception& e);
    QLineEdit* m_angle = nullptr;
};
