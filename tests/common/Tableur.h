#pragma once
// Workbooks edited as a user edits them in a spreadsheet program: LibreOffice,
// headless, makes the edits through its own engine (a value typed keeps the
// cell's formats, an inserted row takes the formats of the row above, a sort
// moves whole rows) and saves each result as .xlsx (tests/common/tableur.py).
#include <QJsonArray>
#include <QMap>
#include <QString>

namespace essai {

// Each destination gets the source with its edits made (see tableur.py for
// the edits); false, with LibreOffice's or Python's words in *erreur, when
// one could not be made.
bool EditeAvecTableur(const QString& source, const QMap<QString, QJsonArray>& cas, QString* erreur = nullptr);

}
