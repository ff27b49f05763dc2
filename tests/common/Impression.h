#pragma once
// Workbooks printed as users print them: LibreOffice headless turns them into
// PDF, poppler reads the pages back.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <vector>

namespace essai {

// LibreOffice headless converting the workbooks with the filter (such as
// "pdf" or a CSV filter with its options), in one run with a profile of its
// own (with the environment env, the machine's when empty): gives for each
// workbook the files made of it, in order of their names, moved into
// dossier and named after the workbook as LibreOffice names them ("<name>.pdf",
// "<name>-<sheet>.csv"). Each workbook is handed over under a name of plain
// letters: LibreOffice names the files it opens and writes in the character
// set of the C library's locale, which is ASCII where the machine lacks that
// locale's data (LC_ALL=fr_FR.UTF-8 without the French locale installed), so
// that an accented name could be neither opened nor written.
std::vector<QStringList> convertitParLibreOffice(const QStringList& classeurs, const QString& filtre,
                                                 const QString& dossier, const QProcessEnvironment& env = {});

// The workbooks printed to PDF by one LibreOffice (with the environment env,
// the machine's when empty), each PDF left in dossier with its pages as PNG
// pictures (<name>-<page>.png); gives the PDFs' paths in the order of the
// workbooks, empty when one is missing.
QStringList imprimeClasseurs(const QStringList& classeurs, const QString& dossier,
                             const QProcessEnvironment& env = {});
// pdfinfo's page count, -1 when unreadable.
int pagesPdf(const QString& pdf);
// The text of one page (0 for all) as pdftotext lays it out, its blanks and
// line breaks made single blanks.
QString textePdf(const QString& pdf, int page = 0);
// A word of a printed page and its printed size in points (the font's size
// times every scale of the page: zoom, fitting to the page, shrinking to the
// cell).
struct MotImprime {
    int page = 0;
    QString texte;
    double taille = 0;
};
QList<MotImprime> motsImprimes(const QString& pdf);
// The smallest printed size of the words that carry the text (its blanks left
// out, also when it is wrapped over lines) wherever it is printed; -1 when it
// is printed whole nowhere.
double tailleImprimee(const QList<MotImprime>& mots, const QString& texte);
// The text in the order it is drawn (a cell's lines one after the other),
// without any blank: a value wrapped over lines reads whole.
QString textePdfSansBlancs(const QString& pdf, int page = 0);

}
