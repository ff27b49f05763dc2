#include "Principal.h"
#include "APropos.h"
#include "Crochets.h"
#include "MenuPrincipal.h"
#include "lectbd.h"
#include <QFrame>
#include <QLabel>

void principal::Installe()
{
    auto& demarrage = lectbd::fenetresDemarrage();
    demarrage.afficheAPropos = [] { aPropos().show(); };
    demarrage.dechargeAPropos = [] { dechargeAPropos(); };
    demarrage.afficheMenuPrincipal = [] { menuPrincipal().show(); };

    // The wait frame of the main window when it is loaded; nothing otherwise.
    auto& calcul = calc::crochets();
    calcul.attenteVisible = [](bool v) {
        if (!menuPrincipalCharge())
            return;
        QFrame* f = menuPrincipal().FrameAttente;
        f->setVisible(v);
        f->raise();
        f->repaint();
    };
    calcul.attenteTexte = [](const QString& t) {
        if (!menuPrincipalCharge())
            return;
        QLabel* l = menuPrincipal().Label2;
        l->setText(t);
        l->repaint();
    };
}
