#pragma once
// Fixture poles of the results tests, on the shipped catalogue, calculated by
// the real calculation and shown in the results window.
#include "BaseDeTest.h"
#include "UiScriptee.h"
#include "model/clsZOR.h"
#include <QString>
#include <vector>

struct DirectionTest {
    int niveau;
    double angle;
    double portee;
    QString cable;
    double fleche = 0;
    QString adjacent = {};
};

// The shipped catalogue opened as the reference database with its settings,
// a fresh shared state and a scripted user; the results window is closed and
// destroyed at the end.
class EtudeTest {
public:
    EtudeTest();
    ~EtudeTest();
    UiScriptee& ui() { return m_ui.ui(); }
    BaseDeTest& base() { return m_base; }

private:
    AvecUiScriptee m_ui;
    BaseDeTest m_base;
};

// A pole calculation of the study: usable pole, no yellow label, no vehicle
// access, not strategic, no electricity line, open ground; hypotheses A1, B1,
// DP1.
ZORPtr appuiTest(const QString& nom, const QString& ref, const std::vector<DirectionTest>& directions);
// Makes it current, searches its proposals, calculates it and shows it, as the
// main window does for a selected pole.
void calculeEtAffiche(const ZORPtr& zor);
// Runs deferred deletions of closed windows.
void detruitFenetresFermees();
