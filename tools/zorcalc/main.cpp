// zorcalc --db FILE STUDY.json: the results of a study as JSON on standard output.
#include "DernierRecours.h"
#include "Globals.h"
#include "Zorcalc.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    return dernierrecours::execute("zorcalc", [&] {
    QCoreApplication app(argc, argv);
    InitNomsNappes();
    QByteArray sortie;
    QString erreur;
    const int statut = zorcalc::principal(app.arguments().mid(1), sortie, erreur);
    if (statut != 0) {
        std::fprintf(stderr, "zorcalc : %s\n", erreur.toUtf8().constData());
        return statut;
    }
    std::fwrite(sortie.constData(), 1, size_t(sortie.size()), stdout);
    return 0;
    });
}
