#pragma once
// What the reader's tests share: the benchmark catalogue opened as the
// reference database with its settings, a fresh shared state, a scripted user,
// the log written into a temporary file, and the fixture workbooks.
#include "BaseDeTest.h"
#include "UiScriptee.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os);

class TestLecteur : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads the fixture workbook nom (without ".xlsx") into a new current study.
    void lit(const QString& nom);
    // The same for any file.
    void litFichier(const QString& chemin);
    // The log lines written so far, without their date.
    QStringList journal() const;

    UiScriptee& ui() { return m_ui.ui(); }

    std::unique_ptr<BaseDeTest> m_base;
    AvecUiScriptee m_ui;
    QString m_log;
};

// Gives every pole of the current study what the annex C6 export needs and
// the fixtures leave empty (environment, coordinates), and the order
// reference that names the annex.
void completePourLAnnexe(const QString& refCommande);

// Path of a fixture workbook made by tools/etude_c6.
QString fixtureEtude(const QString& nom);
QByteArray octetsFichier(const QString& chemin);
// Runs the generator with these arguments; false when it fails.
bool generateur(const QStringList& arguments);
// Runs the Python script with the study generator importable as c6 (its
// arguments from sys.argv[2]); false when it fails, Python's errors in
// *erreur.
bool python(const QString& script, const QStringList& arguments, QString* erreur = nullptr);
// The names of the current study's poles, in order.
QStringList nomsPoles();
