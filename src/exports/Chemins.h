#pragma once
// Where the per-pole workbooks are written: beside the study workbook.
#include <QString>

namespace exports {

// The folder of the study workbook, "/" and nomFichier, every "//" made "/"
// unless the path begins with "//" (a network share). The path is not
// otherwise normalised: it holds a pole name.
QString CheminPresDeLEtude(const QString& nomFichier);

}
