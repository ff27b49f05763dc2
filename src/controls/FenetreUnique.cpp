#include "controls/FenetreUnique.h"
#include "controls/Ecran.h"
#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QPointer>

namespace fenetres {

Crochets& crochets()
{
    static Crochets c;
    return c;
}

int largeurPrincipale()
{
    if (crochets().largeurPrincipale)
        return crochets().largeurPrincipale();
    const QScreen* ecr = QApplication::primaryScreen();
    return ecr ? ecran::twips(ecr->availableGeometry().width()) : 0;
}

namespace {

// Lets the window answer its close event first (a window may refuse it), then
// unloads it when it accepted.
class FiltreFermeture : public QObject {
public:
    FiltreFermeture(Instance& instance, QWidget* fenetre) : QObject(fenetre), m_instance(instance) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Close || o != parent())
            return false;
        const QPointer<QObject> garde(this);
        o->event(e);
        if (garde && e->isAccepted())
            m_instance.dechargement();
        return true;
    }

private:
    Instance& m_instance;
};

}

Instance::~Instance()
{
    // A window that holds its own instance outlives it by its base classes'
    // destructors: it must not reach it any more.
    QObject::disconnect(m_oubli);
}

QWidget& Instance::reference()
{
    if (m_chargee)
        return *m_fenetre;
    if (!m_fenetre) {
        QWidget* f = m_regles.cree();
        m_fenetre = m_exterieur = f;
        if (m_regles.place == Place::Enfant && crochets().accueilleEnfant)
            if (QWidget* e = crochets().accueilleEnfant(*f))
                m_exterieur = e;
        f->installEventFilter(new FiltreFermeture(*this, f));
        // A window destroyed by other means than unloading is forgotten.
        m_oubli = QObject::connect(f, &QObject::destroyed, [this, f] {
            if (m_fenetre != f)
                return;
            if (m_chargee && m_regles.ouverte)
                *m_regles.ouverte = false;
            oublie();
        });
    }
    // Loaded from before its load procedure runs: what the loading starts
    // (a display that writes into the window) finds this instance.
    m_chargee = true;
    m_regles.charge(*m_fenetre);
    return *m_fenetre;
}

void Instance::dechargement()
{
    if (!m_chargee)
        return;
    m_chargee = false;
    if (m_regles.decharge)
        m_regles.decharge(*m_fenetre);
    if (m_regles.ouverte)
        *m_regles.ouverte = false;
    if (m_regles.objet == Objet::Detruit) {
        QWidget* e = m_exterieur;
        oublie();
        e->deleteLater();
    } else {
        m_exterieur->hide();
    }
}

void Instance::decharge()
{
    if (!m_chargee)
        return;
    QWidget* f = m_fenetre;
    f->close();
    // A window that was never shown may get no close event: unload it the same way.
    if (m_chargee && m_fenetre == f)
        dechargement();
}

void Instance::oublie()
{
    m_fenetre = m_exterieur = nullptr;
    m_chargee = false;
}

}
