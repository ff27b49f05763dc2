/*
 * Implements the controls declared in the header. A program assignment goes through poseEtSignale,
 * which sets the value with signals blocked and then runs the handler itself, so the handler runs
 * once, as after a user change. Option buttons keep their own exclusivity through a shared list
 * instead of Qt's.
 */
#include "controls/Controles.h"
#include "controls/Ecran.h"
#include <QPainter>
#include <QPushButton>

Etiquette::Etiquette(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setWordWrap(true);
}

void Etiquette::setBackColor(int bgr)
{
    m_fond = bgr;
    update();
}

void Etiquette::setForeColor(int bgr)
{
    m_encre = bgr;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ecran::couleur(bgr));
    setPalette(p);
}

void Etiquette::setBordure(bool oui)
{
    setFrameShape(oui ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
}

void Etiquette::paintEvent(QPaintEvent* e)
{
    // -1 paints no fill, so the container shows through; the label's text is then painted over it.
    if (m_fond >= 0) {
        QPainter p(this);
        p.fillRect(rect(), ecran::couleur(m_fond));
    }
    QLabel::paintEvent(e);
}

CaseVB::CaseVB(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (Click)
            Click();
    });
}

void CaseVB::setValue(int v)
{
    const bool coche = v != 0;
    poseEtSignale(*this, coche != isChecked(), [&] { setChecked(coche); }, [this] {
        if (Click)
            Click();
    });
}

OptionVB::OptionVB(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    // Exclusivity is kept through m_groupe, so a program can deselect an option.
    setAutoExclusive(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Click runs only when nextCheckState has just marked a user selection. Clicking an option
        // that is already selected leaves the flag false, so nothing runs.
        if (m_changeUtilisateur && Click) {
            m_changeUtilisateur = false;
            Click();
        }
    });
}

void OptionVB::grouper(const std::vector<OptionVB*>& options)
{
    // Each option gets the whole list, itself included; deselectionneAutres skips itself.
    for (OptionVB* o : options)
        o->m_groupe = options;
}

void OptionVB::deselectionneAutres()
{
    for (OptionVB* o : m_groupe)
        if (o != this && o->isChecked()) {
            const QSignalBlocker b(o);
            o->setChecked(false);
        }
}

void OptionVB::setValue(bool v)
{
    // Deselecting by program runs nothing.
    poseEtSignale(*this, v != isChecked(), [&] { setChecked(v); }, [&] {
        if (!v)
            return;
        deselectionneAutres();
        if (Click)
            Click();
    });
}

void OptionVB::nextCheckState()
{
    // A user click never unchecks a selected option; it only selects an unselected one.
    m_changeUtilisateur = !isChecked();
    if (m_changeUtilisateur) {
        setChecked(true);
        deselectionneAutres();
    }
}

TexteVB::TexteVB(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (Change)
            Change();
    });
}

void TexteVB::setTexte(const QString& t)
{
    poseEtSignale(*this, t != text(), [&] { setText(t); }, [this] {
        if (Change)
            Change();
    });
}

void boutonParDefaut(QWidget& fenetre, QPushButton* validation)
{
    for (QPushButton* b : fenetre.findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    if (validation)
        validation->setDefault(true);
}
