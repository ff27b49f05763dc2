#include "VuePlan.h"
#include "controls/Canevas.h"
#include <cmath>
#include <QKeyEvent>

QWidget* VuePlan::exterieur()
{
    QWidget* p = parentWidget();
    return (p && p->inherits("QMdiSubWindow")) ? p : this;
}

void VuePlan::BtnFermer_Click() { exterieur()->close(); }

void VuePlan::captureEchap()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool VuePlan::eventFilter(QObject* o, QEvent* e)
{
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
    dessin.Boite(ZoomX1, ZoomY1, ZoomX2, ZoomY2, Couleur);
    dessin.Boite(ZoomX1, ZoomY1, x, y, Couleur);
    ZoomX2 = x;
    ZoomY2 = y;
}

void ElastiqueZoom::termine(Canevas& dessin) { dessin.DrawMode = Canevas::ModeCopie; }

double ElastiqueZoom::largeur() const { return std::fabs(ZoomX2 - ZoomX1); }
double ElastiqueZoom::hauteur() const { return std::fabs(ZoomY2 - ZoomY1); }
