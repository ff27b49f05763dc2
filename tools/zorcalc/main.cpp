// zorcalc --db FILE STUDY.json: the results of a study as JSON on standard output,
// then the results reports (Resultats.h) and the annex exports asked for
// (Annexes.h).
#include "DernierRecours.h"
#include "Globals.h"
#include "Zorcalc.h"
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include "Annexes.h"
#include "Resultats.h"

int main(int argc, char** argv)
{
    return dernierrecours::execute("zorcalc", [&] {
    QCoreApplication app(argc, argv);
    InitNomsNappes();
    QByteArray sortie;
    QString erreur;
    QStringList arguments = app.arguments().mid(1);
    zorcalc::Annexes annexes;
    arguments = annexes.extrait(arguments);
    zorcalc::Resultats resultats;
    arguments = resultats.extrait(arguments);
    const int statut = zorcalc::principal(arguments, sortie, erreur);
    if (statut != 0) {
        std::fprintf(stderr, "zorcalc : %s\n", erreur.toUtf8().constData());
        return statut;
    }
    std::fwrite(sortie.constData(), 1, size_t(sortie.size()), stdout);
    std::fflush(stdout);
    const int statutResultats = resultats.lance(arguments);
    return std::max(statutResultats, annexes.lance(arguments));
    });
}
