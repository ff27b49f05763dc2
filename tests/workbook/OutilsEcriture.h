#pragma once
// What the workbook writer tests share: the calculation tests' catalogue with
// a few more pole types, a fresh shared state, a scripted user, an
// application folder holding the template, studies built in code, study
// workbooks made through the workbook layer and an outside reader (openpyxl)
// of what the writers save.
#include "Fixture.h"
#include "UiScriptee.h"
#include "model/clsZOR.h"
#include "model/Collections.h"
#include <QJsonObject>
#include <QString>
#include <vector>

struct Dir {
    int niveau;
    double angle;
    double portee;
    QString cable;
    double fleche = 0;
    QString adjacent = {};
    bool ajoutee = false;
};

class EnvEcriture {
public:
    EnvEcriture();
    ~EnvEcriture();
    UiScriptee& ui() { return m_ui.ui(); }
    // The application folder (ggRepInitial), holding the template.
    QString appli() const;
    // A folder of its own for the study files.
    QString etudes() const { return m_etudes; }
    // The lines of the log since the start.
    QStringList journal() const;

private:
    AvecUiScriptee m_ui;
    BaseCalcul m_base;
    QString m_etudes;
};

// A pole calculation with complete data (address, environment, coordinates,
// tests passed) on the given type, with the study's general data and
// hypotheses A1, B1, DP1.
ZORPtr poleEcrit(const QString& nom, const QString& ref, const std::vector<Dir>& directions);
// The study of these poles becomes ggZORCol, its first pole ggZOR.
ZORColPtr etudeDe(const std::vector<ZORPtr>& poles);

// An annex C6 study workbook: sheet "Etude" with titles in rows 1 to 8 and a
// column width, then "Bases" (stamp in S1) and "Photos", then the sheets
// named in plus (in order). Saved at chemin.
void fabriqueClasseurEtude(const QString& chemin, const QStringList& plus = {}, bool avecPhotos = true);

// A small JPEG picture file.
void fabriqueJpeg(const QString& chemin);

// The workbook as openpyxl sees it (decrit_classeur.py); fails the test on a
// warning or an error of the reader.
QJsonObject decrit(const QString& chemin);
// One cell of a description: {} when absent.
QJsonObject cell(const QJsonObject& description, const QString& feuille, const QString& ref);
// Fill of a cell: "FFRRGGBB" for a colour, "indexe:N" for a palette index, "" without.
QString fond(const QJsonObject& cellule);

// Colour 40 of the palette, as the workbook layer writes it (ARGB).
inline const QString Palette40 = QStringLiteral("FFFFCC99");

// Copies a file into the tests' output folder under a name.
void garde(const QString& chemin, const QString& nom);

// The entries of a zip file with their bytes.
std::map<QString, QByteArray> entrees(const QString& chemin);

// Makes a folder unwritable, even for root (immutable flag), for its life;
// ok() is false when the system does not allow it.
class DossierFige {
public:
    explicit DossierFige(const QString& dossier);
    ~DossierFige();
    bool ok() const { return m_ok; }

private:
    QString m_dossier;
    bool m_immuable = false;
    bool m_ok = false;
};

// A colour &HBBGGRR as the workbook reader shows it ("RRGGBB").
inline QString rgb(int bgr)
{
    return QStringLiteral("%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}
