/*
 * Gives xl an application when unset, then turns confirmations off.
 */
#include "classeur/OuvreExcel.h"

namespace lectbd {

void OuvreExcel(classeur::Application& xl)
{
    if (!xl)
        xl = classeur::Application::Nouvelle();
    xl.DisplayAlerts(false);
}

}
