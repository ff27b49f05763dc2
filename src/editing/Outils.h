#pragma once
// What the editors share: the window life cycle of a single-instance editor
// (loaded, shown modeless or modal, unloaded without being destroyed), Yes/No
// pairs of check boxes, lists filled and selected the way the editors' logic
// expects, a multi-line text box that keeps the line breaks it was given, and
// the trap of a handler run by the user.
#include "controls/Controles.h"
#include "controls/FenetreUnique.h"
#include "model/Collections.h"
#include "model/clsZOR.h"
#include <QComboBox>
#include <QDialog>
#include <QPlainTextEdit>
#include <QStringList>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;

namespace edition {

// A window created once for the program and kept through its unloadings, on
// the windows' single-instance rule: showing it loads it when it is not
// loaded (Form_Load), unloading runs Form_Unload and hides it; the next
// showing loads it again. Escape reaches Form_KeyDown before the control that
// has the focus; the close box runs CaseFermeture, and the window stays open
// when CaseFermeture leaves it loaded.
class FenetreEdition : public QDialog {
    Q_OBJECT
public:
    explicit FenetreEdition(QWidget* parent = nullptr);
    ~FenetreEdition() override;

    bool Charge() const { return m_instance.siChargee() != nullptr; }
    // Loads the window when it is not loaded and shows it modeless.
    void Affiche();
    // Loads the window when it is not loaded and shows it modally; returns
    // once it has closed.
    void AfficheModal();
    // Unloads the window; nothing when it is not loaded.
    void Decharge();
    // Closes the window as its close box does; nothing when it is not loaded.
    void Ferme()
    {
        if (Charge())
            CaseFermeture();
    }

protected:
    virtual void Form_Load() = 0;
    virtual void Form_Unload() {}
    virtual void Form_KeyDown(int KeyCode, int Shift) {}
    // Close box: unloads by default.
    virtual void CaseFermeture() { Decharge(); }

    void closeEvent(QCloseEvent* e) override;
    // Enter presses no button of an editor: a text box's Enter never runs
    // the button that last had the focus.
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ecouteApplication();
    fenetres::Instance m_instance;
    bool m_filtre = false;
};

// The study and the pole calculation an editor was opened on: the editor
// reads and writes them, never the current ones, and stores nothing once
// they are no longer on display (another study opened, imported or closed,
// the pole taken out of its study).
class Attache {
public:
    // Takes the study and the pole calculation on display.
    void prend(const ZORPtr& zor);
    const ZORPtr& zor() const { return m_zor; }
    const ZORColPtr& etude() const { return m_etude; }
    // True while the study is the one on display and still holds the pole
    // (a pole that was in none, as a pole entered alone, stays the
    // window's).
    bool enPlace() const;
    // enPlace, else says that nothing of the window fenetre is stored.
    bool verifie(const QString& fenetre) const;

private:
    ZORPtr m_zor;
    ZORColPtr m_etude;
    bool m_dansEtude = false;
};

// Runs a handler the user started; a failure it does not trap itself is
// shown as "Erreur : " followed by its description.
void garde(const std::function<void()>& gestionnaire);

// A Yes/No pair: box 0 "Oui", box 1 "Non".
using Paire = std::array<CaseVB*, 2>;
// Makes the two boxes; each change of a box runs clic with its index.
Paire creePaire(QWidget* parent, const std::function<void(int)>& clic);
// The pair rule: the changed box ticked unticks the other, unticked ticks it.
void basculePaire(const Paire& p, int Index);
// Code 1 ticks "Oui" and unticks "Non", code 2 the reverse; any other code
// leaves both boxes as they are.
void chargePaire(const Paire& p, int code);
// 1 for "Oui" ticked, else 2 for "Non" ticked, else 0.
int codePaire(const Paire& p);

// The frame "Réseau à déployer :" with the study's four Yes/No pairs (copper,
// shared, upstream, drops), each label left of its pair; clic(k, Index) runs
// on each change of box Index of pair k.
QGroupBox* cadreReseau(QWidget* parent, const std::array<Paire*, 4>& paires,
                       const std::function<void(int, int)>& clic);

// A label aligned right, to stand left of the box it names.
QLabel* libelle(const QString& texte, QWidget* parent);

// Items of a list, in order.
QStringList items(const QComboBox* c);
// Clears a list and fills it, leaving it without a selection; no handler runs.
void remplit(QComboBox* c, const QStringList& items);
// Selects an entry (-1: none) without the list's signal, then runs the
// list's handler when an entry is selected, as a selection by the user does.
void choisit(QComboBox* c, int index, const std::function<void()>& clic);
// Connects the user's selections of a list to its handler (through garde).
void surChoix(QComboBox* c, const std::function<void()>& clic);

// A text box of several lines. The text keeps the line breaks it was given
// until the user edits it; lines typed by the user end with a carriage return
// and a line feed.
class TexteMultiligne : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TexteMultiligne(QWidget* parent = nullptr);
    QString Text() const;
    void setTexte(const QString& t);

private:
    QString m_texte;
    bool m_modifie = false;
};

}
