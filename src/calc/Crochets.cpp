/*
 * Holds the calculation's hooks, options and statistics as objects built at first use, along with
 * the message filter of MessagesUniques. The outermost MessagesUniques installs a wrapper around
 * the current interface that forwards every call and drops repeated messages. Its destructor puts
 * the wrapped interface back.
 */
#include "calc/Crochets.h"
#include "model/Ihm.h"
#include <QSet>

namespace calc {

Crochets& crochets()
{
    static Crochets c;
    return c;
}

Options& options()
{
    static Options o;
    return o;
}

Statistiques& statistiques()
{
    static Statistiques s;
    return s;
}

namespace {

// Passes everything to the interface it wraps, each distinct message once.
class InterfaceSansRepetition : public ihm::Interface {
public:
    void poser(std::unique_ptr<ihm::Interface> dessous) { m_dessous = std::move(dessous); }
    std::unique_ptr<ihm::Interface> rendre() { return std::move(m_dessous); }

    void message(const QString& texte) override
    {
        // Only messages are filtered; confirmations, file dialogs and the other calls always reach
        // the wrapped interface.
        if (m_vus.contains(texte))
            return;
        m_vus.insert(texte);
        m_dessous->message(texte);
    }
    bool confirmer(const QString& texte) override { return m_dessous->confirmer(texte); }
    QString fichierOuvrir(const QString& t, const QString& f, const QString& n) override
    {
        return m_dessous->fichierOuvrir(t, f, n);
    }
    QString fichierEnregistrer(const QString& t, const QString& f, const QString& n) override
    {
        return m_dessous->fichierEnregistrer(t, f, n);
    }
    int executer(QDialog& d) override { return m_dessous->executer(d); }
    void pointeur(ihm::Pointeur p) override { m_dessous->pointeur(p); }
    void evenementsEnAttente() override { m_dessous->evenementsEnAttente(); }
    void bip() override { m_dessous->bip(); }
    bool ouvrirDocument(const QString& c) override { return m_dessous->ouvrirDocument(c); }
    bool lancerProgramme(const QString& p, const QStringList& a) override { return m_dessous->lancerProgramme(p, a); }

private:
    std::unique_ptr<ihm::Interface> m_dessous;
    QSet<QString> m_vus;
};

// The wrapper installed by the outermost MessagesUniques; null when none lives.
InterfaceSansRepetition* g_active = nullptr;

}

MessagesUniques::MessagesUniques()
{
    // A nested object installs nothing and keeps m_installe false, so its destructor does nothing.
    if (g_active)
        return;
    // The installed interface goes inside the wrapper for the wrapper's life.
    auto enveloppe = std::make_unique<InterfaceSansRepetition>();
    // The pointer is taken before the move. The interface that ihm::installer returns, the one it
    // replaced, becomes the wrapped one.
    InterfaceSansRepetition* e = enveloppe.get();
    e->poser(ihm::installer(std::move(enveloppe)));
    g_active = e;
    m_installe = true;
}

MessagesUniques::~MessagesUniques()
{
    if (!m_installe)
        return;
    auto dessous = g_active->rendre();
    g_active = nullptr;
    ihm::installer(std::move(dessous));
}

}
