#pragma once
// The one way the program obtains the spreadsheet application: the workbook
// readers and writers call it first and work on the object it gives.
#include "classeur/Classeur.h"

namespace lectbd {

// Binds xl to an application object when it is unset (an object already set
// is kept, with its open workbooks), and turns its own confirmations off.
// Nothing is started: workbooks are read and written directly.
void OuvreExcel(classeur::Application& xl);

}
