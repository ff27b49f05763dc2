#pragma once
// Handlers run by the user's actions in the plan views: a failure is shown
// and the window stays usable.
#include "Erreur.h"
#include "Ihm.h"

template <class F> void signaleEchec(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        ihm::ui().message(QStringLiteral("Erreur : ") + descriptionErreur(e));
    }
}
