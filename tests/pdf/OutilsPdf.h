#pragma once
// Outside readers of the PDF files the tests write: qpdf and poppler.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct ResultatOutil {
    int code = -1;
    QByteArray sortie;
    QByteArray erreurs;
};

ResultatOutil executeOutil(const QString& programme, const QStringList& arguments);

// Path of a file left in the test-output folder.
QString sortiePdf(const QString& nom);

// qpdf --check without any warning or error, pdfinfo's page count and page
// size, pdffonts listing exactly Times-Roman and Times-Bold. Returns an empty
// text when all is well, else what went wrong.
QString problemesPdf(const QString& chemin, int pages);

// Text of the document by pdftotext (UTF-8, layout kept).
QString texteExtrait(const QString& chemin);

// Raw data of one stream object, as qpdf reads it (CRLF kept).
QByteArray fluxObjet(const QString& chemin, int objet);
// The dictionary and data of one object, as qpdf shows it.
QByteArray objet(const QString& chemin, int numero);

// Splits a content stream into its CRLF-terminated lines.
QStringList lignesFlux(const QByteArray& flux);
