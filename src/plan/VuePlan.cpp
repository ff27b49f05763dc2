#include "VuePlan.h"
#include <QCloseEvent>
#include <QKeyEvent>

VuePlan::VuePlan() { setAttribute(Qt::WA_DeleteOnClose); }

void VuePlan::closeEvent(QCloseEvent* e)
{
    Form_Unload();
    QWidget::closeEvent(e);
}

void VuePlan::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        BtnFermer_Click();
    else
        QWidget::keyPressEvent(e);
}
