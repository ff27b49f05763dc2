/*
 * Provides the shared machinery of the editor windows. FenetreEdition ties a QDialog to a
 * fenetres::Instance, whose load and unload callbacks run Form_Load and Form_Unload. It also
 * filters the application's key presses so Escape reaches Form_KeyDown first. Attache remembers
 * the study and the pole an editor was opened on, so later writes can be refused once they are
 * gone. The remaining functions build and read Yes/No pairs, fill and select combo boxes without
 * running their handlers, and keep a text box's original line breaks.
 */
#include "editing/Outils.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace edition {

// The instance's widget callback returns this dialog. Its load and unload callbacks call the
// virtual Form_Load and Form_Unload of the derived editor.
FenetreEdition::FenetreEdition(QWidget* parent)
    : QDialog(parent), m_instance({fenetres::Place::Separee, fenetres::Objet::Garde, nullptr,
                                   [this] { return static_cast<QWidget*>(this); }, [this](QWidget&) { Form_Load(); },
                                   [this](QWidget&) { Form_Unload(); }})
{
}

FenetreEdition::~FenetreEdition()
{
    // The filter is removed only while the application object still exists, since qApp can already
    // be gone when the program ends.
    if (qApp)
        qApp->removeEventFilter(this);
}

void FenetreEdition::Affiche()
{
    ecouteApplication();
    // The filter is installed before the window is loaded and shown, so Escape works from the
    // first key press.
    m_instance.reference();
    show();
    raise();
    activateWindow();
}

void FenetreEdition::AfficheModal()
{
    ecouteApplication();
    m_instance.reference();
    setModal(true);
    ihm::ui().executer(*this);
    // Modality is cleared on return, so a later Affiche shows the same window modeless.
    setModal(false);
}

void FenetreEdition::Decharge()
{
    m_instance.dechargement();
}

void FenetreEdition::closeEvent(QCloseEvent* e)
{
    // An unloaded window closes as usual. Only a loaded one runs its close box.
    e->accept();
    if (!Charge())
        return;
    // Runs under garde so a failure becomes a message. Charge is then read again because
    // CaseFermeture may unload the window or keep it.
    garde([this] { CaseFermeture(); });
    // A close box that leaves the window loaded keeps it open.
    if (Charge())
        e->ignore();
}

void FenetreEdition::ecouteApplication()
{
    // The window sees the keys before its controls (Escape cancels wherever
    // the focus is). Listened to once the window is made, never while its
    // controls are being made: its filter reads them.
    if (m_filtre)
        return;
    m_filtre = true;
    qApp->installEventFilter(this);
}

void FenetreEdition::showEvent(QShowEvent* e)
{
    ecouteApplication();
    boutonParDefaut(*this, nullptr);
    QDialog::showEvent(e);
}

// Escape is Form_KeyDown's: the dialog's own cancel does nothing.
void FenetreEdition::reject() {}

bool FenetreEdition::eventFilter(QObject* o, QEvent* e)
{
    // A hidden window ignores keys even though its filter stays installed on the application.
    if (e->type() == QEvent::KeyPress && o->isWidgetType() && isVisible()) {
        auto* w = static_cast<QWidget*>(o);
        auto* k = static_cast<QKeyEvent*>(e);
        // Only keys sent to widgets inside this window count. Returning true keeps Escape from the
        // focused control.
        if (w->window() == this && k->key() == Qt::Key_Escape) {
            // Shifting right by 25 moves Qt's Shift, Control and Alt modifier bits to the values
            // 1, 2 and 4; 27 is the Escape key code.
            garde([this, k] { Form_KeyDown(27, int(k->modifiers() >> 25)); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Attache::prend(const ZORPtr& zor)
{
    m_zor = zor;
    m_etude = ggZORCol();
    // Membership is recorded when the pole is taken, so a pole that belonged to no study is never
    // later judged as removed.
    m_dansEtude = m_etude && m_etude->IndexOf(zor.get()) >= 0;
}

bool Attache::enPlace() const
{
    // Fails with no pole, or when another study, or none, is now on display.
    if (!m_zor || ggZORCol() != m_etude)
        return false;
    return !m_dansEtude || m_etude->IndexOf(m_zor.get()) >= 0;
}

bool Attache::verifie(const QString& fenetre) const
{
    if (enPlace())
        return true;
    const QString nom = m_zor && m_zor->Support ? m_zor->Support->Nom.trimmed() : QString();
    // The message names the study change when the study differs, and the missing pole otherwise.
    ihm::ui().message(
        (ggZORCol() != m_etude ? QStringLiteral("L'étude sur laquelle la fenêtre « %1 » a été ouverte n'est plus l'étude "
                                                "ouverte")
                               : QStringLiteral("L'appui %2 n'est plus dans l'étude sur laquelle la fenêtre « %1 » a été "
                                                "ouverte"))
            .arg(fenetre, nom) +
        QStringLiteral(" : rien de ce qui y est saisi n'est enregistré."));
    return false;
}

QGroupBox* cadreReseau(QWidget* parent, const std::array<Paire*, 4>& paires, const std::function<void(int, int)>& clic)
{
    auto* cadre = new QGroupBox(QStringLiteral("Réseau à déployer :"), parent);
    auto* g = new QGridLayout(cadre);
    const std::array<const char*, 4> libelles{"Cuivre", "Déploiement massif",
                                              "Déploiements ponctuels, NRA-SR, liaison de Collecte",
                                              "Branchement optique"};
    for (int k = 0; k < 4; ++k) {
        *paires[size_t(k)] = creePaire(cadre, [clic, k](int i) { clic(k, i); });
        g->addWidget(new QLabel(QString::fromUtf8(libelles[size_t(k)]), cadre), k, 0);
        g->addWidget((*paires[size_t(k)])[0], k, 1);
        g->addWidget((*paires[size_t(k)])[1], k, 2);
    }
    // The label column takes the spare width, so the boxes stay narrow at the right.
    g->setColumnStretch(0, 1);
    return cadre;
}

void garde(const std::function<void()>& gestionnaire)
{
    signaleEchec(gestionnaire);
}

Paire creePaire(QWidget* parent, const std::function<void(int)>& clic)
{
    Paire p{new CaseVB(QStringLiteral("Oui"), parent), new CaseVB(QStringLiteral("Non"), parent)};
    for (int i = 0; i < 2; ++i)
        p[size_t(i)]->Click = [clic, i] { clic(i); };
    return p;
}

void basculePaire(const Paire& p, int Index)
{
    // Sets the other box to the opposite of the changed one. For example, ticking box 0 sets box 1
    // to 0, and unticking box 0 sets box 1 to 1.
    CaseVB* autre = p[size_t(1 - Index)];
    autre->setValue(p[size_t(Index)]->Value() ? 0 : 1);
}

void chargePaire(const Paire& p, int code)
{
    if (code == 1) {
        p[0]->setValue(1);
        p[1]->setValue(0);
    } else if (code == 2) {
        p[1]->setValue(1);
        p[0]->setValue(0);
    }
}

int codePaire(const Paire& p)
{
    // When both boxes are ticked, "Oui" wins and the code is 1.
    if (p[0]->Value())
        return 1;
    return p[1]->Value() ? 2 : 0;
}

QLabel* libelle(const QString& texte, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QStringList items(const QComboBox* c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

void remplit(QComboBox* c, const QStringList& items)
{
    // Signals are blocked, so no index-change handler sees the clear or the fill.
    const QSignalBlocker b(c);
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(-1);
}

void choisit(QComboBox* c, int index, const std::function<void()>& clic)
{
    {
        const QSignalBlocker b(c);
        c->setCurrentIndex(index);
    }
    // The handler runs only when the list ends up on an entry. Index -1, or an index that selects
    // nothing, runs nothing.
    if (c->currentIndex() >= 0 && clic)
        clic();
}

void surChoix(QComboBox* c, const std::function<void()>& clic)
{
    // activated is emitted only for the user's choices, so selections made by choisit or remplit
    // never reach this handler.
    QObject::connect(c, &QComboBox::activated, c, [clic](int) { garde(clic); });
}

TexteMultiligne::TexteMultiligne(QWidget* parent) : QPlainTextEdit(parent)
{
    // Every text change marks the box edited. setTexte blocks this signal, so loading text does
    // not count.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { m_modifie = true; });
}

QString TexteMultiligne::Text() const
{
    // Unedited text comes back exactly as it was given, for example "a\r\nb". Once edited, the
    // "\n" breaks of the plain text become "\r\n".
    if (!m_modifie)
        return m_texte;
    return toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TexteMultiligne::setTexte(const QString& t)
{
    {
        const QSignalBlocker b(this);
        setPlainText(t);
    }
    m_texte = t;
    // The flag is cleared after the text is set, so the freshly loaded text reads back as given.
    m_modifie = false;
}

}
