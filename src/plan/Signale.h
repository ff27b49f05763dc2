#pragma once
// Handlers run by the user's actions in the plan views: a failure is shown
// ("Erreur : " and its description) and the window stays usable.
#include "Erreur.h"
