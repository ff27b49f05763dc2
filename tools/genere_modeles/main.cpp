// genere_modeles DOSSIER: writes every registered template into DOSSIER.
// The zip entries carry a fixed date, so every build gives the same bytes.
#include "Modeles.h"
#include "classeur/Classeur.h"
#include "model/DernierRecours.h"
#include "model/Erreur.h"
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <map>

namespace modeles {
namespace {
std::map<QString, Fabrique>& registre()
{
    static std::map<QString, Fabrique> r;
    return r;
}
}

bool Inscrit(const char* nomFichier, Fabrique fabrique)
{
    registre()[QString::fromUtf8(nomFichier)] = std::move(fabrique);
    return true;
}
}

int main(int argc, char** argv)
{
    dernierrecours::installe("genere_modeles");
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage : genere_modeles DOSSIER\n");
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dossier);
    // 1 January 2020, 00:00 UTC: any fixed date will do.
    classeur::FixeDateEntrees(time_t(1577836800));
    try {
        for (const auto& [nom, fabrique] : modeles::registre())
            fabrique(dossier + QLatin1Char('/') + nom);
    } catch (const ErreurZor& e) {
        std::fprintf(stderr, "genere_modeles : %s\n", e.description().toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "genere_modeles : %s\n", e.what());
        return 1;
    }
    return 0;
}
