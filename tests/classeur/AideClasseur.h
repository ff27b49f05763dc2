#pragma once
// What the workbook-layer tests share: the fixture workbooks (made once by an
// independent writer), the output folder, the outside reader's check.
#include "classeur/Classeur.h"
#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <ostream>

void PrintTo(const QString& s, std::ostream* os);

namespace aide {

// A test with the application object, numbers and dates shown the French way.
class TestClasseur : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    classeur::Application xl;
};

// Folder of the workbooks made by fabrique_classeurs.py (at build time).
QString fixtures();
QString fixture(const QString& nom);
// test-output/classeur/<nom>: the workbooks the tests leave for a person to look at.
QString sortie(const QString& nom);
QByteArray octets(const QString& chemin);
// The error an operation raises (a failure of the test when it raises none).
ErreurZor erreurDe(const std::function<void()>& operation);
// Reads the workbook with openpyxl against the expectations (see verifie_classeur.py).
void verifierAvecOpenpyxl(const QString& chemin, const QJsonObject& attentes);
// A cell expectation for the check.
QJsonObject cellule(const QString& feuille, const QString& ref, std::initializer_list<std::pair<QString, QJsonValue>> proprietes);
// A small picture in the given format ("JPG" or "PNG").
QByteArray image(const char* format, int largeur, int hauteur);

}
