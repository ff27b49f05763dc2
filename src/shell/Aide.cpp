// The two commands of the "&Fichier" menu that do not touch the study: the
// About window and the user guide.
#include "APropos.h"
#include "Globals.h"
#include "Ihm.h"
#include "MenuPrincipal.h"
#include <QDir>
#include <QFileInfo>

void MenuPrincipal::FichierAPropos_Click() { ihm::ui().executer(aPropos()); }

void MenuPrincipal::FichierModeOperatoire_Click()
{
    // The guide lies in the application folder, whatever the current folder.
    const QString nom = QStringLiteral("Mode opératoire ZORNX V2.pdf");
    const QString chemin = QDir(ggRepInitial).filePath(nom);
    // The system's opener may say yes for a file that is not there: look first.
    if (QFileInfo(chemin).isFile() && ihm::ui().ouvrirDocument(chemin))
        return;
    ihm::ui().message(QStringLiteral("Fichier ") + nom + QStringLiteral(" ou Reader Acrobat non trouvé.") +
                      QLatin1Char('\n') +
                      QStringLiteral("La visualisation de fichiers pdf n'a pas été possible, veuillez installer "
                                     "Acrobat Reader en vous connectant sur le site https://get.adobe.com/fr/reader/."));
}
