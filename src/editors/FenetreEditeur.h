#pragma once
// What the reference data editors share: a light grey child window of the
// main window that sees the keys before its controls (Escape closes it), is
// placed centred over the main window near its top, and runs the user's
// handlers so that an untrapped failure is shown, not lost.
#include "controls/FenetreUnique.h"
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;

namespace editeurs {

class FenetreEditeur : public QWidget {
    Q_OBJECT
public:
    explicit FenetreEditeur(QWidget* parent = nullptr);

    // The widget that frames the window: its sub-window in the main window's
    // MDI area, or the window itself.
    QWidget* exterieur();
    // A key the window sees before its controls (VB key codes: 27 Escape,
    // 114 F3, 120 F9); true when the window used it. Escape closes.
    virtual bool Form_KeyDown(int KeyCode);
    // "&Fermer": unloads the window, dropping what was not saved.
    void BtnFermer_Click();

protected:
    // Frame size in twips, then left at (main window width - own width) / 2
    // and top at the given height.
    void placeCentree(int largeur, int hauteur, int haut);
    // Sends the keys of every control of the window through Form_KeyDown
    // first (call once the controls are made).
    void ecouteTouches();
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// Width of the main window in twips; the screen's when there is none.
int largeurPrincipale();
// Code of a key as the windows' handlers know it (27 Escape, 114 F3, 120 F9,
// otherwise the Qt key).
int codeTouche(int cleQt);

// Runs a handler the user started; a failure it does not trap itself is
// shown as "Erreur : " followed by its description.
void garde(const std::function<void()>& gestionnaire);

// A label placed at left, top (twips) of its container, sized to its text.
QLabel* etiquette(QWidget* parent, const QString& texte, int gauche, int haut);
// A one-line text box placed at left, top (twips) of its container.
QLineEdit* boite(QWidget* parent, int gauche, int haut, int largeur = 855);

// What the editors call above their layer: set by the program (a hook not
// set does nothing).
struct Crochets {
    // The catalogue was written: what is shown from it is calculated again.
    std::function<void()> catalogueModifie;
};
Crochets& crochets();
// Runs the hook of a written catalogue; its failures are shown, not thrown.
void catalogueModifie();

// Shows a loaded window in front, with its frame.
void montre(FenetreEditeur& f);

// A number in the user's number format, as the editors show it.
QString nombreAffiche(double x);
// A number read back strictly: blanks around it allowed, a comma or a point
// as its decimal separator (the one shown or the other), nothing else;
// throws ErreurZor (type mismatch) otherwise.
double nombreStrict(const QString& texte);

}
