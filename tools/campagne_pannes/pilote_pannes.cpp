// pilote_pannes: the writes of the program that zorcalc does not make, one per
// run, for the fault campaign (campagne.py).
//
//   pilote_pannes photo SOURCE CIBLE   copies a pole photo over CIBLE
//   pilote_pannes base FICHIER.db      opens the reference database as the
//                                      program does and changes the first
//                                      row of the sag table
//
// Exit status: 0 done, 1 the write failed, 2 the database cannot be used,
// 3 wrong arguments. Messages on the error output.
#include "model/Erreur.h"
#include "model/Globals.h"
#include "refdb/lectbd.h"
#include "results/Photos.h"
#include <QCoreApplication>
#include <cstdio>

namespace {

int echec(int statut, const QString& message)
{
    std::fprintf(stderr, "pilote_pannes : %s\n", message.toUtf8().constData());
    return statut;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    try {
        if (a.size() == 3 && a[0] == QLatin1String("photo")) {
            photos::CopiePhoto(a[1], a[2]);
            return 0;
        }
        if (a.size() == 2 && a[0] == QLatin1String("base")) {
            const QString probleme = lectbd::OuvreReference(a[1]);
            if (!probleme.isEmpty())
                return echec(2, probleme);
            // A new value each run, so that the row really changes.
            const double fleche = ggFleches[0] >= 0.9 ? 0.1 : ggFleches[0] + 0.05;
            lectbd::EnregistreLigneFleche(false, 0, QString::number(ggPortees[0]), QString::number(fleche, 'f', 2));
            lectbd::FermeBase();
            return 0;
        }
    } catch (const std::exception& e) {
        return echec(1, descriptionErreur(e));
    }
    return echec(3, QStringLiteral("usage : pilote_pannes photo SOURCE CIBLE | base FICHIER.db"));
}
