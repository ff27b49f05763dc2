// zorcalc --db FILE STUDY.json: the results of a study as JSON on standard output,
// then the annex exports (Annexes.h) and the results reports (Resultats.h)
// asked for. A study workbook (.xlsx) is read by the program's own reader
// (EntreeClasseur.h).
#include "model/DernierRecours.h"
#include "EntreeClasseur.h"
#include "model/Globals.h"
#include "Zorcalc.h"
#include <QApplication>
#include <cstdio>
#include <memory>
#include "Annexes.h"
#include "ExportC6.h"
#include "Resultats.h"

int main(int argc, char** argv)
{
    return dernierrecours::execute("zorcalc", [&] {
    // The pole sheets draw the results display: a widget application, with no
    // display unless one is asked for; otherwise a plain one.
    std::unique_ptr<QCoreApplication> application;
    if (zorcalc::Annexes::dessineResultats(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication& app = *application;
    InitNomsNappes();
    QByteArray sortie;
    QString erreur;
    QStringList arguments = app.arguments().mid(1);
    zorcalc::Annexes annexes;
    arguments = annexes.extrait(arguments);
    zorcalc::Resultats resultats;
    arguments = resultats.extrait(arguments);
    zorcalc::ExportC6 exportC6;
    arguments = exportC6.extrait(arguments);
    if (const int refus = exportC6.verifie(arguments, erreur)) {
        std::fprintf(stderr, "zorcalc : %s\n", erreur.toUtf8().constData());
        return refus;
    }
    const int statut = zorcalc::estClasseur(arguments) ? zorcalc::principalClasseur(arguments, sortie, erreur)
                                                       : zorcalc::principal(arguments, sortie, erreur);
    if (statut != 0) {
        std::fprintf(stderr, "zorcalc : %s\n", erreur.toUtf8().constData());
        return statut;
    }
    std::fwrite(sortie.constData(), 1, size_t(sortie.size()), stdout);
    std::fflush(stdout);
    // Exports of a study read in part would pass it for the whole one.
    if (const QString raison = zorcalc::lectureIncomplete(); !raison.isEmpty()) {
        const bool exports = annexes.demandees() || exportC6.demande() || resultats.demandes();
        if (exports || !zorcalc::choixAnnule())
            std::fprintf(stderr, "zorcalc : %s\n", raison.toUtf8().constData());
        return zorcalc::choixAnnule() && !exports ? 0 : 1;
    }
    // A pole named for the exports that the study does not have: nothing is
    // exported, rather than the exports of the other poles passing for the
    // ones asked for.
    if (const QStringList inconnus = annexes.appuisInconnus(); !inconnus.isEmpty()) {
        const QString noms = inconnus.join(QStringLiteral(", "));
        const QString message = inconnus.size() == 1
                                  ? QStringLiteral("l'appui %1 n'est pas un appui de l'étude : rien n'est exporté").arg(noms)
                                  : QStringLiteral("les appuis %1 ne sont pas des appuis de l'étude : rien n'est exporté").arg(noms);
        std::fprintf(stderr, "zorcalc : %s\n", message.toUtf8().constData());
        return 1;
    }
    const int statutAnnexes = annexes.lance(arguments);
    const int statutExport = exportC6.lance(arguments);
    const int statutResultats = resultats.lance(arguments);
    return statutExport != 0 ? statutExport : statutAnnexes != 0 ? statutAnnexes : statutResultats;
    });
}
