#pragma once
// zorcalc on a study workbook: the workbook read by the program's own reader,
// then one JSON object on standard output:
//
//   zorcalc --db BASE ETUDE.xlsx [--feuille N] [--journal FICHIER] [--temps]
//
// {"poles": the results array of a JSON study, each pole also carrying what
//  the reader set ("clsZOR": general data, hypothesis names, attachment
//  heights, direction counts, replacement option; "clsSupport": the pole;
//  "clsDirTV": the directions by level; "SupportRemplacement": the
//  replacement pole or null),
//  "Etude": the four network options, "Feuille" (the answer given to the
//  sheet choice, null when it was not asked), ggFichierListeAppuis,
//  ggFichierRaster, ggCalageAppui, ggCalageX, ggCalageY, ggNomsAppuis (up to
//  the last filled slot), ggNbNomsAppuis and "ggZOR" (the current pole's name)}
//
// --feuille answers the sheet choice (the line chosen, from 1, or -1 to
// cancel; cancelled without it); --journal writes the reader's log lines into
// FICHIER; --temps prints the reading and recalculation times on standard
// error. The reader's messages go to standard error; the exit status is 0,
// or 2 for bad arguments, or 1 when the workbook could not be read at all
// (nothing on standard output).
//
// A reading that stopped on a row or ended on a failure keeps the poles read
// so far, calculated: their JSON is written, but no export (lectureIncomplete).
#include "model/clsZOR.h"
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace zorcalc {

// What the reader set on one pole calculation ("clsZOR", "clsSupport",
// "clsDirTV", "SupportRemplacement"), as in the output above.
QJsonObject lecturePole(clsZOR& z);

// The study argument: the first that is neither an option nor the value of
// --db, --feuille or --journal; empty when there is none.
QString etudeDesArguments(const QStringList& arguments);
// True when the study argument names a workbook (.xlsx, .xlsm, .xls, .xlsb).
bool estClasseur(const QStringList& arguments);
// The driver for a workbook; arguments without the program name.
int principalClasseur(const QStringList& arguments, QByteArray& sortie, QString& erreur);
// Empty when the last workbook read by principalClasseur was read whole (or
// none was read); otherwise why the exports are not made.
QString lectureIncomplete();
// Whether a workbook read with its sheet choice cancelled: an empty study that
// is no failure.
bool choixAnnule();

}
