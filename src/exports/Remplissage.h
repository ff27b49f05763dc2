#pragma once
// The steps of a form's filling that failed: a step that cannot be done
// leaves the form as it was there and the filling goes on, but what it left
// out is noted, on the thread that fills, to be told with the pole's name.
#include "model/Erreur.h"
#include <QString>
#include <QStringList>

namespace exports {

// Notes the failed steps of the fills run on this thread while it lives
// (one at a time a thread; an inner one notes for itself).
class Manques {
public:
    Manques();
    ~Manques();
    Manques(const Manques&) = delete;
    Manques& operator=(const Manques&) = delete;

    // "adresse (cause)", once each, in the order they failed.
    QStringList liste() const { return m_liste; }
    // Notes quoi on the thread's current Manques, if any.
    static void note(const QString& quoi, const QString& cause);

private:
    QStringList m_liste;
    Manques* m_englobant;
};

// Runs one step of a fill; when it fails, quoi is noted with its cause.
template <class F> void essaie(const QString& quoi, F&& f) noexcept
{
    try {
        f();
    } catch (const std::exception& e) {
        Manques::note(quoi, descriptionErreur(e));
    } catch (...) {
        Manques::note(quoi, QStringLiteral("Erreur inattendue"));
    }
}

}
