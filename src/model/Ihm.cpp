/*
 * Keeps one process-wide interface behind ui(), a console one made on first use; installer swaps
 * in another (null puts back a console one) and returns the previous. The console one prints
 * messages to stderr and answers confirmations false.
 */
#include "model/Ihm.h"
#include <cstdio>

namespace ihm {

namespace {
std::unique_ptr<Interface>& courante()
{
    static std::unique_ptr<Interface> i = std::make_unique<InterfaceConsole>();
    return i;
}
}

Interface& ui() { return *courante(); }

std::unique_ptr<Interface> installer(std::unique_ptr<Interface> nouvelle)
{
    auto ancienne = std::move(courante());
    courante() = nouvelle ? std::move(nouvelle) : std::make_unique<InterfaceConsole>();
    return ancienne;
}

void InterfaceConsole::message(const QString& texte)
{
    std::fprintf(stderr, "%s\n", texte.toUtf8().constData());
}

bool InterfaceConsole::confirmer(const QString& texte)
{
    message(texte);
    return false;
}

}
