// pilote_pannes: the writes of the program that zorcalc does not make, one per
// run, for the fault campaign (campagne.py).
//
//   pilote_pannes photo SOURCE ETUDE   saves SOURCE as photo 1 of the pole P1
//                                      of the study workbook ETUDE, as the
//                                      program does: the photo folder read,
//                                      the photo chosen (a copy kept aside),
//                                      the folder saved
//   pilote_pannes dossier SOURCE ETUDE [--partage] [--arret N]
//                 [--croissance NOM] [--lecture-en-echec NOM]
//                                      saves the photo folder of ETUDE, which
//                                      holds P1_1, P2_1, P3_1 and P4_1.jpg,
//                                      for a study whose user saw them all,
//                                      then replaced P1's photo by SOURCE,
//                                      renamed P2 into Q2 and removed the
//                                      photos of P3 and P4, while a copy
//                                      rewrites P4_1.jpg. --partage: the disk
//                                      refuses links and flagged renames;
//                                      --arret N: the program dies before the
//                                      n-th change of the disk (status 9, the
//                                      change named on the error output);
//                                      --croissance: the file NOM grows while
//                                      it is read; --lecture-en-echec: its
//                                      first read fails
//   pilote_pannes base FICHIER.db      opens the reference database as the
//                                      program does and changes the first
//                                      row of the sag table
//
// Exit status: 0 done, 1 the write failed (or not all of it was done), 9
// stopped dead, 2 the database cannot be used,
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
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

int echec(int statut, const QString& message)
{
    std::fprintf(stderr, "pilote_pannes : %s\n", message.toUtf8().constData());
    return statut;
}

const ZORPtr& poleN(const clsZORCol& etude, int i) { return etude.Item(i); }

int dossier(const QStringList& a)
{
    clsZORCol etude;
    for (const char* nom : {"P1", "P2", "P3", "P4"}) {
        auto z = std::make_shared<clsZOR>();
        z->Support = std::make_shared<clsSupport>();
        z->Support->Nom = QString::fromLatin1(nom);
        etude.AddObj(z);
    }
    photos::essai::Disque& d = photos::essai::disque();
    QString croissance, lectureEnEchec;
    for (qsizetype i = 3; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--partage"))
            d.sansEchange = d.sansLiens = true;
        else if (a[i] == QLatin1String("--arret") && i + 1 < a.size())
            d.arretAvant = a[++i].toInt();
        else if (a[i] == QLatin1String("--croissance") && i + 1 < a.size())
            croissance = a[++i];
        else if (a[i] == QLatin1String("--lecture-en-echec") && i + 1 < a.size())
            lectureEnEchec = a[++i];
        else
            return echec(3, QStringLiteral("option inconnue : ") + a[i]);
    }
    photos::LitDossier(etude, a[2], QStringLiteral("Export 1"));
    const QString dossierPhotos = photos::DossierPhotos(a[2]);
    // The user saw every photo (the editor reads what it shows).
    for (const ZORPtr& z : etude)
        photos::LitPhoto(photos::Photo(*z, 1));
    poleN(etude, 0)->Photos[0] = photos::GardeDeCote(a[1]);
    poleN(etude, 1)->Support->Nom = QStringLiteral("Q2");
    poleN(etude, 2)->Photos[0].clear();
    poleN(etude, 3)->Photos[0].clear();
    // A technician copies another photo over P4_1.jpg meanwhile.
    {
        QFile f(dossierPhotos + QStringLiteral("/P4_1.jpg"));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray("\xFF\xD8\xFF\xE0" "copie en cours", 18) + QByteArray::number(qint64(::getpid())));
    }
    d.pendantLecture = [&](const QString& chemin) {
        if (!croissance.isEmpty() && QFileInfo(chemin).fileName() == croissance) {
            QFile f(chemin);
            if (f.open(QIODevice::Append))
                f.write(QByteArray(4096, 'x'));
        }
    };
    int lectures = 0;
    d.echecLecture = [&](const QString& chemin) {
        return QFileInfo(chemin).fileName() == lectureEnEchec && ++lectures == 1 ? EIO : 0;
    };
    const std::vector<ZORPtr> poles(etude.begin(), etude.end());
    try {
        const QString message = photos::Enregistre(poles, a[2], QStringLiteral("Export 2"), false);
        return message.isEmpty() ? 0 : echec(1, message);
    } catch (const photos::essai::Arret&) {
        std::fprintf(stderr, "%s\n", d.changement.toUtf8().constData());
        std::fflush(stderr);
        std::_Exit(9);
    }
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
        if (a.size() >= 3 && a[0] == QLatin1String("dossier"))
            return dossier(a);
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
    return echec(3, QStringLiteral("usage : pilote_pannes photo SOURCE ETUDE | dossier SOURCE ETUDE [options] | base "
                                   "FICHIER.db"));
}
