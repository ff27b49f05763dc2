#pragma once
// The last resort of every program of the project: an exception that nothing
// caught ends the program with its description on the error output and a
// non-zero status (3), never with an abort.
#include "model/Erreur.h"
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>

namespace dernierrecours {

constexpr int StatutErreurInattendue = 3;

struct Etat {
    const char* programme = "zornx";
    // Also told to the user and the log by the program that sets it.
    std::function<void(const QString&)> signaleAussi;
};
inline Etat& etat()
{
    static Etat e;
    return e;
}

inline void signale(const QString& description)
{
    const QString texte = QStringLiteral("Erreur inattendue : ") + description;
    std::fprintf(stderr, "%s : %s\n", etat().programme, texte.toLocal8Bit().constData());
    std::fflush(stderr);
    if (etat().signaleAussi) {
        try {
            etat().signaleAussi(texte);
        } catch (...) {
        }
    }
}

inline QString descriptionCourante()
{
    if (const std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            return descriptionErreur(x);
        } catch (...) {
        }
        return QStringLiteral("exception inconnue");
    }
    return QStringLiteral("arrêt anormal du programme");
}

// Names the program and catches what escapes where no try can reach it (an
// exception thrown through the event loop).
inline void installe(const char* programme)
{
    etat().programme = programme;
    std::set_terminate([] {
        signale(descriptionCourante());
        std::_Exit(StatutErreurInattendue);
    });
}

// Runs the body of main under the last resort.
template <class F> int execute(const char* programme, F&& corps)
{
    installe(programme);
    try {
        return corps();
    } catch (...) {
        signale(descriptionCourante());
        return StatutErreurInattendue;
    }
}

}
