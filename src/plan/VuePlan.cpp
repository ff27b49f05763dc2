/*
 * Shared behaviour of the plan windows and their rubber-band zoom. Show and close act on the
 * enclosing MDI subwindow when there is one. Escape closes the view, and focusing the angle field
 * selects its text. The zoom goes through a fixed order: arme sets mode 3, a left press moves it
 * to 4 and starts an inverse-drawn box, suit drags that box, and termine restores normal drawing.
 */
#include "VuePlan.h"
#include "controls/Canevas.h"
#include "model/Erreur.h"
#include "model/Ihm.h"
#include <QLineEdit>
#include <QTimer>
#include <cmath>
#include <QKeyEvent>

QWidget* VuePlan::exterieur()
{
    QWidget* p = parentWidget();
    // Acting on the subwindow frame makes closing or showing the view affect its MDI window as a
    // whole.
    return (p && p->inherits("QMdiSubWindow")) ? p : this;
}

void VuePlan::BtnFermer_Click() { exterieur()->close(); }

void VuePlan::affiche()
{
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    exterieur()->show();
    exterieur()->showNormal();
    ihm::ui().pointeur(ihm::Pointeur::Fleche);
}

void VuePlan::captureEchap()
{
    // Only children that already exist get the filter, so call this after the controls are built.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void VuePlan::echec(int& mode, Canevas& dessin, const std::exception& e)
{
    // Clearing the mode and leaving inverse drawing lets a failure in the middle of a zoom leave
    // the view usable.
    mode = 0;
    ElastiqueZoom::termine(dessin);
    dessin.unsetCursor();
    ihm::ui().message(QStringLiteral("Erreur : ") + descriptionErreur(e));
}

bool VuePlan::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_angle && m_angle && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_angle, [a = m_angle] { a->setSelection(0, int(a->text().size())); });
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        BtnFermer_Click();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void VuePlan::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        BtnFermer_Click();
    else
        QWidget::keyPressEvent(e);
}

void ElastiqueZoom::commence(Canevas& dessin, double x, double y)
{
    dessin.DrawMode = Canevas::ModeInverse;
    ZoomX1 = ZoomX2 = x;
    ZoomY1 = ZoomY2 = y;
}

void ElastiqueZoom::suit(Canevas& dessin, double x, double y)
{
    // In inverse mode, drawing the previous box again erases it before the new box is drawn.
    dessin.Boite(ZoomX1, ZoomY1, ZoomX2, ZoomY2, Couleur);
    dessin.Boite(ZoomX1, ZoomY1, x, y, Couleur);
    ZoomX2 = x;
    ZoomY2 = y;
}

void ElastiqueZoom::termine(Canevas& dessin) { dessin.DrawMode = Canevas::ModeCopie; }

void ElastiqueZoom::arme(int& mode, Canevas& dessin)
{
    mode = 3;
    ihm::ui().pointeur(ihm::Pointeur::Defaut);
    dessin.setCursor(Qt::CrossCursor);
}

void ElastiqueZoom::presse(int& mode, Canevas& dessin, int bouton, double x, double y)
{
    // A press starts a rectangle only when the zoom is armed and the left button (1) is used.
    if (mode != 3 || bouton != 1)
        return;
    mode = 4;
    commence(dessin, x, y);
}

double ElastiqueZoom::largeur() const { return std::fabs(ZoomX2 - ZoomX1); }
double ElastiqueZoom::hauteur() const { return std::fabs(ZoomY2 - ZoomY1); }
