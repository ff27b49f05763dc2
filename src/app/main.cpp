#include "APropos.h"
#include "Base.h"
#include "InterfaceWidgets.h"
#include "MenuPrincipal.h"
#include "Resultats.h"
#include "lectbd.h"
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ihm::installer(std::make_unique<InterfaceWidgets>());
    resultats::Installe();
    shell::Installe();
    // Start-up shows these windows; they live above the database layer.
    auto& fenetres = lectbd::fenetresDemarrage();
    fenetres.afficheAPropos = [] { aPropos().show(); };
    fenetres.dechargeAPropos = [] { dechargeAPropos(); };
    fenetres.afficheMenuPrincipal = [] { menuPrincipal().Affiche(); };
    lectbd::Main();
    const int rc = app.exec();
    lectbd::FermeBase();
    return rc;
}
