#pragma once
// Controls that behave as the windows' logic expects: a program that sets a
// check box, an option button or a text box runs the control's handler just as
// the user's action does, and only when the value changes; labels keep their
// colours as &HBBGGRR integers that the logic reads back.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <functional>
#include <vector>

// What the program's assignment to a control does: when the value changes,
// the new value is set with the control's own signals blocked, then the
// handler runs (as it would after the user's change). False when the value was
// already that one: nothing is set and nothing runs.
template <class Controle, class Pose, class Gestionnaire>
bool poseEtSignale(Controle& controle, bool change, Pose&& pose, Gestionnaire&& gestionnaire)
{
    if (!change)
        return false;
    {
        const QSignalBlocker b(&controle);
        pose();
    }
    gestionnaire();
    return true;
}

// A label with a back colour and a text colour (&HBBGGRR; -1 for none: the
// label lets its container show through) and an optional border.
class Etiquette : public QLabel {
    Q_OBJECT
public:
    explicit Etiquette(const QString& caption = QString(), QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
    int BackColor() const { return m_fond; }
    void setBackColor(int bgr);
    int ForeColor() const { return m_encre; }
    void setForeColor(int bgr);
    void setBordure(bool oui);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_fond = -1;
    int m_encre = 0;
};

// A check box whose value is 0 (unchecked) or 1 (checked). Click runs after
// every change, whether the user or the program makes it.
class CaseVB : public QCheckBox {
    Q_OBJECT
public:
    explicit CaseVB(const QString& caption = QString(), QWidget* parent = nullptr);
    int Value() const { return isChecked() ? 1 : 0; }
    void setValue(int v);
    std::function<void()> Click;
};

// An option button of a group in which one at most is selected. Selecting one,
// by the user or by the program, deselects the others and runs its Click;
// deselecting by program runs nothing.
class OptionVB : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionVB(const QString& caption = QString(), QWidget* parent = nullptr);
    bool Value() const { return isChecked(); }
    void setValue(bool v);
    std::function<void()> Click;
    static void grouper(const std::vector<OptionVB*>& options);

protected:
    void nextCheckState() override;

private:
    void deselectionneAutres();
    std::vector<OptionVB*> m_groupe;
    bool m_changeUtilisateur = false;
};

// A text box whose Change runs after every change of its text, whether the user
// types or the program assigns a different text.
class TexteVB : public QLineEdit {
    Q_OBJECT
public:
    explicit TexteVB(QWidget* parent = nullptr);
    QString Text() const { return text(); }
    void setTexte(const QString& t);
    std::function<void()> Change;
};

class QPushButton;

// Enter in a window presses its validation button and no other: in a dialog
// every push button would otherwise take the Enter key once it has had the
// focus, and the first of them would from the showing. validation (may be
// nothing) becomes the default button.
void boutonParDefaut(QWidget& fenetre, QPushButton* validation);
