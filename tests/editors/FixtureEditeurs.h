#pragma once
// The reference data editors' tests: a small catalogue of their own (poles,
// cables, hypotheses, settings, sag tables) opened as the shared database,
// a picture in the application folder's "BMP" folder, a French user and a
// scripted seam.
#include "BaseDeTest.h"
#include "UiScriptee.h"
#include "model/Records.h"
#include <QLocale>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

class Editeurs : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    UiScriptee& ui() { return m_ui->ui(); }
    BaseDeTest& base() { return *m_base; }
    // First value of a query on the shared database.
    static QVariant valeur(const QString& sql);
    // Closes the shared database and opens it again with its settings, as a
    // new start of the program does.
    void rouvre();

    std::unique_ptr<AvecUiScriptee> m_ui;
    std::unique_ptr<BaseDeTest> m_base;
    QLocale m_locale;
};

// The calculated pole of a pole calculation of that reference carrying one
// span of 40 m of that cable with its default sag, and two copper connections.
clsSupport poleCalcule(const QString& reference, const QString& cable = QStringLiteral("TEST CU"));
