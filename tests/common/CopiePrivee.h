#pragma once
// A workbook shared by the tests, given to one test process as a copy of its
// own: the program locks the workbook it reads while the study is open, and
// the tests run side by side would otherwise see each other's locks and be
// asked whether to open a workbook "open in ZOR NX".
#include <QString>

namespace essai {

// The copy of this process (made at the first call, the same name in a
// folder of this process), removed when the process ends.
QString CopiePrivee(const QString& chemin);

}
