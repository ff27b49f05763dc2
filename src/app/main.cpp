#include "model/DernierRecours.h"
#include "refdb/Journal.h"
#include "refdb/Base.h"
#include "controls/InterfaceWidgets.h"
#include "plan/Plan.h"
#include "shell/Principal.h"
#include "results/Resultats.h"
#include "refdb/lectbd.h"
#include <QApplication>

namespace {

int lance(int& argc, char** argv)
{
    QApplication app(argc, argv);
    principal::InstalleTraductionsQt();
    ihm::installer(std::make_unique<InterfaceWidgets>());
    // An error nothing caught is told to the user and written to the log
    // before the program ends.
    // (a message box only while the application object lives).
    dernierrecours::etat().signaleAussi = [](const QString& texte) {
        Utile::EcritLog(texte);
        if (QApplication::instance())
            ihm::ui().message(texte);
    };
    // Each window library connects itself to the layers below it.
    resultats::Installe();
    plan::Installe();
    principal::Installe();
    principal::InstalleFinDeSession();
    lectbd::Main();
    const int rc = app.exec();
    lectbd::FermeBase();
    return rc;
}

}

int main(int argc, char** argv)
{
    return dernierrecours::execute("zornx", [&] { return lance(argc, argv); });
}
