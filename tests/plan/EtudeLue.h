#pragma once
// A generated study workbook (tools/etude_c6, on the benchmark catalogue) read
// by the study reader, which calculates every pole: for the tests that start
// from a study as the user opens it. The test holds the catalogue's database
// (BaseDeTest(bench::sqlCatalogue())).
#include "model/Globals.h"
#include "model/Collections.h"
#include "refdb/lectbd.h"
#include <QProcess>
#include <QString>

namespace essai {

// Writes the workbook of appuis poles with directions directions each and
// reads it as the current study; what went wrong, empty when all is well.
inline QString LitEtudeGeneree(const QString& classeur, int appuis, int directions)
{
    lectbd::LectureConfig();
    lectbd::ChargeFleches();
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral(ZOR_SOURCE_DIR "/tools/etude_c6/etude_c6.py"), QStringLiteral("etude"), classeur,
             QStringLiteral("--appuis"), QString::number(appuis), QStringLiteral("--directions"),
             QString::number(directions), QStringLiteral("--catalogue-banc")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("etude_c6.py : ") + QString::fromUtf8(p.readAllStandardError());
    ggZORCol() = std::make_shared<clsZORCol>();
    ggZORCol()->CreationCollection(classeur);
    ggFichierListeAppuis = classeur;
    return QString();
}

}
