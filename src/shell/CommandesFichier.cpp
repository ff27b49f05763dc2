#include "CommandesFichier.h"
#include "EcritureEtude.h"
#include "Globals.h"
#include "Helpers.h"
#include "Ihm.h"
#include "QuestionsEnregistrement.h"

namespace commandesFichier {

void mnuFichierExport_Click()
{
    if (!ggFichierListeAppuis.isEmpty()) {
        if (ggZORCol()->ExportResultatsC6OK() && ggZORCol()->ExportResultatsC6(ggFichierListeAppuis))
            ggEtapeSaisie = 2;
    } else if (ggZOR()->Support && !ggZOR()->Support->Nom.isEmpty()) {
        ExportExcelfichierSeul();
    }
}

void ExportExcelfichierSeul()
{
    const QString nom = Utile::RepertoireFichier(ggFichierListeAppuis) + ggZOR()->Support->Nom + QStringLiteral(".xls");
    ggZOR()->ExportResultatsC6(nom);
}

void AfficheContinuer()
{
    if (ggEtatEtude != 1)
        return;
    Continuer fenetre;
    fenetre.Form_Load();
    ihm::ui().executer(fenetre);
}

bool QuitterAccepte()
{
    ggAnnulation = 0;
    if (ggZORCol()->Count() == 0 && ggEtatEtude > 0) {
        Quitter fenetre;
        fenetre.Form_Load();
        ihm::ui().executer(fenetre);
    }
    return ggAnnulation != -1;
}

}
