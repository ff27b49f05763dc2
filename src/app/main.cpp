#include "Globals.h"
#include "InterfaceWidgets.h"
#include "MenuPrincipal.h"
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ggRepInitial = QCoreApplication::applicationDirPath();
    ihm::installer(std::make_unique<InterfaceWidgets>());
    InitNomsNappes();
    menuPrincipal().show();
    return app.exec();
}
