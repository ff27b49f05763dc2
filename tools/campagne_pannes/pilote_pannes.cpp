// pilote_pannes: the writes of the program that zorcalc does not make, one per
// run, for the fault campaign (campagne.py).
//
//   pilote_pannes photo SOURCE ETUDE   saves SOURCE as photo 1 of the pole P1
//                                      of the study workbook ETUDE, as the
//                                      program does: the photo folder read,
//                                      the photo chosen (a copy kept aside),
//                                      the folder saved
//   pilote_pannes base FICHIER.db      opens the reference database as the
//                                      program does and changes the first
//                                      row of the sag table
//
// Exit status: 0 done, 1 the write failed, 2 the database cannot be used,
// 3 wrong arguments. Messages on the error output.
#include "model/Erreur.h"
#include "model/Globals.h"
#include "refdb/lectbd.h"
#include "model/Collections.h"
#include "model/Records.h"
#include "model/clsZOR.h"
#include "results/Photos.h"
#include "workbook/DossierPhotos.h"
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
            clsZORCol etude;
            auto z = std::make_shared<clsZOR>();
            z->Support = std::make_shared<clsSupport>();
            z->Support->Nom = QStringLiteral("P1");
            etude.AddObj(z);
            const QString photo = photos::NomPhoto(z->Support->Nom, 1) + QStringLiteral(" : ");
            photos::LitDossier(etude, a[2], QStringLiteral("Export 1"));
            try {
                z->Photos[0] = photos::GardeDeCote(a[1]);
            } catch (const std::exception& e) {
                return echec(1, photo + descriptionErreur(e));
            }
            const QString message = photos::Enregistre({z}, a[2], QStringLiteral("Export 1"), false);
            return message.isEmpty() ? 0 : echec(1, photo + message);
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
    return echec(3, QStringLiteral("usage : pilote_pannes photo SOURCE ETUDE | base FICHIER.db"));
}
