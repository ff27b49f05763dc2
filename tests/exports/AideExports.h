#pragma once
// What the export tests share: studies built in code, the templates of the
// build's application folder, and the outside readers (openpyxl, LibreOffice).
#include "model/Collections.h"
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

void PrintTo(const QString& s, std::ostream* os);

namespace aide {

// A pole calculation whose studied pole has these identity fields.
ZORPtr pole(const QString& nom, const QString& ref = QStringLiteral("B3-7"), const QString& nature = QStringLiteral("NX"),
            const QString& classe = QStringLiteral("NX"), double hauteur = 7);
// A chosen pole (option 0 replacement, 1 reinforcement).
SupportPtr choisit(clsZOR& zor, int option, const QString& ref, const QString& nature, const QString& classe,
                   double hauteur);
clsSupport support(const QString& ref, const QString& nature, const QString& classe, double hauteur);

// A workbook as openpyxl reads it; the test fails when openpyxl warns or fails.
struct Lu {
    QStringList feuilles;
    std::vector<int> images;
    std::vector<QJsonObject> cellules;   // per sheet: address -> {v, t, p, f, b, l, tb, bb, rb, h, fond}
    std::vector<int> zooms;
    std::vector<std::vector<double>> marges;   // inches: left, right, top, bottom, header, footer
    std::vector<QStringList> fusions;          // per sheet: merged ranges, "A1:B2"
    // per sheet: orientation, ajuste (fitted to pages), large, haut (pages),
    // zone (print area), titres (rows printed on every page)
    std::vector<QJsonObject> pages;
    // per sheet: each picture's width and height in points
    std::vector<std::vector<std::pair<double, double>>> tailles;
    QJsonObject cellule(int feuille, const QString& adresse) const;
    // The value as a text ("" for an empty cell, numbers in their shortest form).
    QString valeur(int feuille, const QString& adresse) const;
    // The addresses of the cells holding a value.
    QStringList remplies(int feuille) const;
};
Lu lire(const QString& chemin);

// Converts the workbooks with LibreOffice headless, one CSV file per sheet, and
// checks that every sheet gave its file; gives the text of each file, in
// sheet order, per workbook.
std::vector<QStringList> enCsv(const QStringList& classeurs, const std::vector<int>& nbFeuilles);

// test-output/exports/<nom>, the folder made.
QString sortie(const QString& nom);
// The application folder of the build, where the templates are.
QString dossierModeles();

// The shared state as at start, templates read from the build's application folder.
class TestExports : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}
