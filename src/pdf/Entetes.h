#pragma once
// Header blocks printed at the top of the first page of a PDF document
// through the shared writer, right after CreeFichier, in its default scale.
// Each leaves the writer at font size 10, not bold, with the running position
// on the header's last (empty) line: CurrentY tells where the body may start.
// Writer failures (no open document) go to the caller.

namespace ModMain {
// "ZOR-NX Version 2.13", the page number and the date (catalogue pole sheet).
void ImprimeEnteteVersion();
// Study header of a single pole: title, date, study file, commune and the
// hypotheses of the current pole calculation (pole plan).
void ImprimeEnteteEtude();
}

namespace Utile {
// Study header of a multi-pole study: title, date, study workbook and the
// parts of its name, hypotheses (artery plan).
void ImprimeEntetePlan();
// Study header of the results reports: title line, date, study workbook,
// commune and the hypotheses of the current pole calculation.
void ImprimeEnteteResultats();
// The title line and date that head every page of a results report, the
// first page going on with the study's lines.
void ImprimeEnteteSuiteResultats();
}
