#include "VuePlan.h"
#include <QCloseEvent>
#include <QKeyEvent>

VuePlan::VuePlan() { setAttribute(Qt::WA_DeleteOnClose); }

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
