#include "VuePlan.h"
#include <QKeyEvent>

void VuePlan::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        BtnFermer_Click();
    else
        QWidget::keyPressEvent(e);
}
