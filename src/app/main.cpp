#include "Base.h"
#include "InterfaceWidgets.h"
#include "Plan.h"
#include "Principal.h"
#include "Resultats.h"
#include "lectbd.h"
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ihm::installer(std::make_unique<InterfaceWidgets>());
    // Each window library connects itself to the layers below it.
    resultats::Installe();
    plan::Installe();
    principal::Installe();
    lectbd::Main();
    const int rc = app.exec();
    lectbd::FermeBase();
    return rc;
}
