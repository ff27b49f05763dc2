/*
 * Keeps each thread's innermost live Manques in t_courant: the constructor pushes, the destructor
 * restores. note appends there, skipping duplicates.
 */
#include "exports/Remplissage.h"

namespace exports {

namespace {
thread_local Manques* t_courant = nullptr;
}

Manques::Manques() : m_englobant(t_courant) { t_courant = this; }

Manques::~Manques() { t_courant = m_englobant; }

void Manques::note(const QString& quoi, const QString& cause)
{
    if (!t_courant)
        return;
    const QString texte = cause.isEmpty() ? quoi : quoi + QStringLiteral(" (") + cause.simplified() + QLatin1Char(')');
    if (!t_courant->m_liste.contains(texte))
        t_courant->m_liste << texte;
}

}
