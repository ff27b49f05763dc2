#pragma once
// Outside readers of the PDF files the tests write: qpdf and poppler; and
// the writing of a test document.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Pdf;

struct ResultatOutil {
    int code = -1;
    QByteArray sortie;
    QByteArray erreurs;
};

ResultatOutil executeOutil(const QString& programme, const QStringList& arguments);

// Path of a file left in the test-output folder.
QString sortiePdf(const QString& nom);

// The folders of the Latin faces (Liberation, DejaVu): limited to them
// (polices::limiteAuxDossiers), the writer has no face for Chinese characters.
QStringList dossiersPolicesLatines();
// The first of the folders that does not exist; empty when all do.
QString dossierAbsent(const QStringList& dossiers);
// The machine's faces again at the end of its life, whatever faces a test
// limited the writer to.
struct PolicesDuSysteme {
    ~PolicesDuSysteme();
};

// A document written by the writer p, from the new file to its end, its
// pages made by corps; left in the test-output folder under nom. Its path.
QString ecritPdf(Pdf& p, const QString& nom, const std::function<void(Pdf&)>& corps);

// qpdf --check without any warning or error, pdfinfo's page count and page
// size, pdffonts listing only fonts embedded as subsets with their Unicode
// maps. Returns an empty text when all is well, else what went wrong.
QString problemesPdf(const QString& chemin, int pages);

// Text of the document by pdftotext (UTF-8, layout kept).
QString texteExtrait(const QString& chemin);

// Every character the fonts' Unicode maps (ToUnicode) give a glyph code.
QString caracteresDesPolices(const QString& chemin);

// Data of one stream object, as qpdf reads and uncompresses it (CRLF kept).
QByteArray fluxObjet(const QString& chemin, int objet);
// The dictionary and data of one object, as qpdf shows it.
QByteArray objet(const QString& chemin, int numero);

// The texts of page k (from 1), one per text object: its text, read through
// the Unicode maps of the fonts it is printed in (or as Windows-1252 in the
// standard fonts), the font line ("/F1  10 Tf") and the position line
// ("30 723 Td") it starts with.
struct TexteFlux {
    QString texte, police, position;
};
std::vector<TexteFlux> textesFlux(const QString& chemin, int k = 1);

// Splits a content stream into its CRLF-terminated lines.
QStringList lignesFlux(const QByteArray& flux);

// The words of the document by pdftotext's boxes: page (from 1) and box in
// points, y downwards from the top of the page.
struct MotPdf {
    int page = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    QString texte;
};
std::vector<MotPdf> motsPdf(const QString& chemin);
// Two words printed over each other (boxes overlapping by more than a point
// both ways).
bool chevauchent(const MotPdf& a, const MotPdf& b);

// Pictures of the pages at 100 dpi left in the test-output folder, named
// after nom ("nom-1.png", ...; "nom.png" for a one-page document).
void imagesPdf(const QString& chemin, const QString& nom);
