/*
 * Menu handlers for the editors. Each sets the global ERDF mode where it matters, then opens its
 * window's single instance through ouvre.
 */
#include "OuvertureEditeurs.h"
#include "EditerBranchements.h"
#include "EditerCable.h"
#include "EditerFleches.h"
#include "EditerHypo.h"
#include "EditerSupport.h"
#include "Globals.h"
#include "Ihm.h"

namespace editeurs {

namespace {

template <class F> void ouvre()
{
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    // A failure while loading or showing the window is reported by garde, so the arrow pointer is
    // still restored afterwards.
    garde([] { montre(F::Instance()); });
    ihm::ui().pointeur(ihm::Pointeur::Fleche);
}

}

void FichierEditerSupport_Click()
{
    // The mode is set before the instance is fetched and shown.
    ggModeERDF = false;
    ouvre<EditerSupport>();
}

void FichierEditerSupportERDF_Click()
{
    ggModeERDF = true;
    ouvre<EditerSupport>();
}

void FichierEditerCable_Click()
{
    ggModeERDF = false;
    ouvre<EditerCable>();
}

void FichierEditerCablesERDF_Click()
{
    ggModeERDF = true;
    ouvre<EditerCable>();
}

void FichierEditerFleches_Click() { ouvre<EditerFleches>(); }
void FichierEditerFlechesERDF_Click() { ouvre<EditerFlechesERDF>(); }
void FichierEditerHypos_Click() { ouvre<EditerHypo>(); }
void FichierEditerBranchements_Click() { ouvre<EditerBranchements>(); }

}
