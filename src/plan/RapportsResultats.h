#pragma once
// The printed results in the form handed to COMAC: the report of the
// study's electricity-network poles ("<study>.resultats.pdf") and the report
// of the current pole ("<study>.resultats<pole>.pdf"), written through the
// shared PDF writer and opened in the system's viewer once written.
#include <QString>

namespace rapports {

// Heading of both reports: title line with the page number, date, study,
// town, hypotheses of the current pole calculation, then the centred title.
void ImprimeEnteteResultats(const QString& titre);

// Paths of the two reports; beside the study workbook, in the current folder
// when there is none.
QString FichierResultats();
QString FichierResultatsAppui(const QString& nomAppui);

// All network poles, each searched again before its row; ggZOR is the last
// listed pole afterwards. True when the file was written.
bool ResultatsTousSupports();
// The current pole, as last calculated. True when the file was written.
bool ResultatsSupportEnCours();

}
