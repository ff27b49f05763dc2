#pragma once
// zorcalc: calculates a study given as JSON against a reference database and
// writes the results as JSON (a test and benchmark driver, not part of the
// program). Keys are the field names of the study records.
#include "model/Collections.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace zorcalc {

struct Etude {
    ZORColPtr poles = std::make_shared<clsZORCol>();
    // Per pole, the level and slot of each direction in input order.
    std::vector<std::vector<std::pair<int, int>>> directions;
};

// A study read from JSON: false with a one-line reason.
bool litEtude(const QByteArray& json, Etude& etude, QString& raison);
// What the study recalculation runs for every pole, the display excepted.
void calculeEtude(const Etude& etude);
// The results of every pole, in study order.
QByteArray ecritResultats(const Etude& etude);

// The whole driver: arguments without the program name; the results go to
// sortie, a reason for a refusal to erreur. Exit status 0, or 2 for bad
// input. The messages of the calculation go through the message seam.
int principal(const QStringList& arguments, QByteArray& sortie, QString& erreur);

}
