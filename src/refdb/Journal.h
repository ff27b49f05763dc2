#pragma once
// The program's log "Zornx.log" in the application folder: one line per call,
// "dd/mm/yyyy hh:nn:ss - text", Windows-1252, CRLF. The file is opened and
// closed at each call; a line that cannot be written is lost silently.
#include "model/Erreur.h"
#include <QString>

// Log switch: nothing is written while it is false (set by start-up).
extern bool ggLogActif;
// Full path of the log file.
extern QString ggFichierLog;
// ggDerniereErreur (Erreur.h): the last error reported, logged at shutdown.

namespace Utile {
// Creates or truncates the log file and writes its first line.
void CreeLog(const QString& texte);
// Appends one line (creating the file when absent).
void EcritLog(const QString& texte);

// While one lives, the log file stays open between the lines appended (each
// line still goes to the file at once): for the thousands of lines of a study
// reading. Nested ones share the outermost one's file.
class JournalOuvert {
public:
    JournalOuvert();
    ~JournalOuvert();
    JournalOuvert(const JournalOuvert&) = delete;
    JournalOuvert& operator=(const JournalOuvert&) = delete;
};
}
