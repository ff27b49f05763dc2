#pragma once
// A generated catalogue and study for the benchmarks: every pole searched,
// about forty candidate pole types of its height in the catalogue.
#include <QByteArray>
#include <QString>

namespace bench {

// Rows of the cable, hypothesis, settings, sag and pole tables.
QString sqlCatalogue();
// A study of nbAppuis poles with nbDirections directions each and the four
// hypotheses A1, B1, DP1, G1, in zorcalc's JSON.
QByteArray etudeJson(int nbAppuis, int nbDirections);
// Creates the reference database file (schema, then the catalogue); false
// with a reason.
bool creeBase(const QString& chemin, QString& raison);
// Creates it in a temporary file and opens it as the shared database with
// its settings loaded; false with a reason.
bool ouvreBaseTemporaire(QString& raison);

}
