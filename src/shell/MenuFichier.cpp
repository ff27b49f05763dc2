// The main window's file commands: the save and quit logic lives with the
// study writers' commands.
#include "shell/CommandesFichier.h"
#include "shell/MenuPrincipal.h"
#include <QCloseEvent>

void MenuPrincipal::mnuFichierExport_Click() { commandesFichier::mnuFichierExport_Click(); }

void MenuPrincipal::ExportExcelfichierSeul() { commandesFichier::ExportExcelfichierSeul(); }

void MenuPrincipal::AfficheContinuer() { commandesFichier::AfficheContinuer(); }

void MenuPrincipal::FichierQuitter_Click()
{
    // Closing the window unloads it, which ends the program; the question
    // has been asked.
    if (!commandesFichier::QuitterAccepte())
        return;
    m_quitterAccepte = true;
    if (!close())
        m_quitterAccepte = false;
}

void MenuPrincipal::closeEvent(QCloseEvent* e)
{
    // The close box asks what "&Quitter" asks.
    if (!m_quitterAccepte && !m_decharge && !commandesFichier::QuitterAccepte()) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}
