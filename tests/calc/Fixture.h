#pragma once
// The catalogue of the calculation tests and a way to run the headless driver
// on a small study.
#include "BaseDeTest.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// Cables, hypotheses, settings and sag table of the calculation tests, plus
// the pole types used by the search tests.
//
// Cables: "TEST CU" copper (50 mm², 10 mm, 0.1 kg/m, 10000 daN/mm², 1.7e-5:
// ES = 5e6 N), "TEST FO" fibre (20 mm², 8 mm, 0.06 kg/m, 5000 daN/mm², 1e-5),
// "TEST N" electricity network (as TEST CU). Hypotheses "BT ": A1 15 °C 480
// Pa, B1 -10 °C 180 Pa, DP1 -10 °C 180 Pa, G1 15 °C 0 Pa complementary, A0
// 15 °C 0 Pa, C40 40 °C 0 Pa, F5 -5 °C 0 Pa, DPA as A1. Rates (daN): copper
// 5, fibre 3, copper DP 4, fibre DP 2. Sag table 10/0.10 20/0.20 30/0.35
// 40/0.50 50/0.70 60/0.90.
QString sqlCatalogueCalcul();

// The settings of the open database, as the program's start-up reads them.
void chargeReglages();

// The test catalogue (and more SQL) opened as the shared database, with its settings.
class BaseCalcul : public BaseDeTest {
public:
    explicit BaseCalcul(const QString& sqlEnPlus = {});
};

// Runs zorcalc's recalculation on a study against a database; the parsed
// output (one object per pole).
class Zorcalc {
public:
    explicit Zorcalc(const QString& sqlEnPlus = {});
    BaseDeTest& base() { return m_base; }
    QJsonArray calcule(const QJsonObject& etude, bool litteral = false);
    QByteArray calculeBrut(const QJsonObject& etude, bool litteral = false);

private:
    BaseDeTest m_base;
};

// A study of one or more poles with the given hypotheses.
QJsonObject etude(const QJsonArray& poles, const QStringList& hypotheses = {"A1", "B1", "DP1", ""});
QJsonObject direction(int niveau, double angle, double portee, const QString& cable, double fleche = 0);
