#pragma once
// The editors' tests: the shipped catalogue with a pole type of its own that
// has a picture, a fresh shared state, a French user, a scripted seam and a
// stand-in main window behind the editors' hooks.
#include "BaseDeTest.h"
#include "UiScriptee.h"
#include "model/clsZOR.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// What the editors asked of the main window.
struct MenuFactice {
    QStringList liste;       // the pole list's entries
    int index = -1;          // its current entry
    int calculs = 0;         // ZORCalculer_Click
    int clicsListe = 0;      // ListeSup_Click
    int arteres = 0;         // the artery list refilled
    bool frameVisible = true;
    bool barreActive = true;
    QStringList journal;     // every call, in order
};

class Edition : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    UiScriptee& ui() { return m_ui->ui(); }
    QString dossier() const { return m_base->dossier(); }

    std::unique_ptr<AvecUiScriptee> m_ui;
    std::unique_ptr<BaseDeTest> m_base;
    MenuFactice menu;
    std::function<bool()> m_directions;
};

// A pole calculation with a named pole of the catalogue.
ZORPtr appui(const QString& nom, const QString& ref, const QString& nature, double hauteur);
class QComboBox;
// A selection made by the user in a list.
void choix(QComboBox* c, const QString& texte);
