#include "ClicsPlan.h"
#include "controls/Canevas.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "plan/VisuZORPlus.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QLineF>
#include <QPushButton>

QPointF pixelDuPlan(VisuZORPlus& v, int s)
{
    const auto& g = v.geometrie;
    return {(ggXPixels[size_t(s)] - g.XMinPixels) * v.Dessin->width() / (g.XMaxPixels - g.XMinPixels),
            (ggYPixels[size_t(s)] - g.YMinPixels) * v.Dessin->height() / (g.YMaxPixels - g.YMinPixels)};
}

void vueReglee(VisuZORPlus& v)
{
    // The layout and resizes still pending are done (a loaded machine
    // delivers them late), then the view is drawn whole at the size it has.
    QSize avant;
    for (int i = 0; i < 20 && v.Dessin->size() != avant; ++i) {
        avant = v.Dessin->size();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    v.BtnVisuGlobale->click();
}

void clicFibre(VisuZORPlus& v, QPointF p)
{
    // As the drawing area sends the mouse: through the view's handlers, as
    // the user's clicks go.
    emit v.Dessin->sourisDeplacee(0, 0, p.x(), p.y());
    emit v.Dessin->sourisRelachee(1, 0, p.x(), p.y());
}

QPointF espaceLibre(VisuZORPlus& v, QPointF depuis)
{
    for (int dy = 0; dy < v.Dessin->height(); dy += 7)
        for (int dx = 0; dx < v.Dessin->width(); dx += 7) {
            const QPointF p = depuis + QPointF(dx, dy);
            if (p.x() >= v.Dessin->width() - 5 || p.y() >= v.Dessin->height() - 5)
                continue;
            bool libre = true;
            for (int s = 0; s < Graphique::PremierIndiceLibre(); ++s)
                libre = libre && QLineF(p, pixelDuPlan(v, s)).length() > 20;
            if (libre)
                return p;
        }
    return depuis;
}

void fibreDeT01VersUnPointLibre(VisuZORPlus& v)
{
    vueReglee(v);
    v.cbFibre->setCurrentIndex(v.cbFibre->findText("FO 12 ADSS"));
    v.BtnAjoutFibre->click();
    clicFibre(v, pixelDuPlan(v, Graphique::IndiceSupport("T01")));
    clicFibre(v, espaceLibre(v, QPointF(10, 10)));
    v.BtnAjoutFibre->click();
}
