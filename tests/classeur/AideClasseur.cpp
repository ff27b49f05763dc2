/*
 * Shared helpers for the workbook tests. TestClasseur sets a French locale, then opens the
 * workbook layer into its application, and TearDown puts back the C locale. The path helpers point
 * at fixture and output workbooks, and sortie creates the output folder on demand. erreurDe
 * captures the ErreurZor an operation throws. The openpyxl check writes the expectations as JSON
 * beside the workbook, runs a Python script on both files, and fails the test if the script exits
 * non-zero or takes more than sixty seconds.
 */
#include "AideClasseur.h"
#include "classeur/OuvreExcel.h"
#include "UiScriptee.h"
#include <QLocale>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

// Lets gtest print QString values in failure messages as quoted UTF-8 text.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace aide {

namespace {
QString python()
{
    return QStringLiteral("/usr/bin/python3");
}
QString script(const char* nom)
{
    return QStringLiteral(ZOR_SOURCE_DIR "/tests/classeur/") + QLatin1String(nom);
}
}

void TestClasseur::SetUp()
{
    // The locale is set before the layer is opened, so displayed texts follow French rules, such
    // as "12,5" and "15/03/2024".
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    lectbd::OuvreExcel(xl);
}

void TestClasseur::TearDown()
{
    QLocale::setDefault(QLocale::c());
}

QString fixtures()
{
    return QStringLiteral(ZOR_FIXTURES_CLASSEUR);
}

QString fixture(const QString& nom)
{
    return fixtures() + QLatin1Char('/') + nom;
}

QString sortie(const QString& nom)
{
    const QString d = dossierSortieTests() + QStringLiteral("/classeur");
    // mkpath also succeeds when the folder already exists, so every call can repeat it.
    QDir().mkpath(d);
    return d + QLatin1Char('/') + nom;
}

QByteArray octets(const QString& chemin)
{
    QFile f(chemin);
    // A missing or unreadable file gives an empty array, not an error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

ErreurZor erreurDe(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const ErreurZor& e) {
        return e;
    }
    // When nothing is thrown, the test is marked failed but keeps running, and the caller receives
    // an error numbered 0 with an empty description.
    ADD_FAILURE() << "aucune erreur";
    return ErreurZor(0, QString());
}

void verifierAvecOpenpyxl(const QString& chemin, const QJsonObject& attentes)
{
    // The script receives the path of this file, named after the workbook plus ".attentes.json",
    // as its second argument.
    const QString json = chemin + QStringLiteral(".attentes.json");
    QFile f(json);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(attentes).toJson());
    f.close();
    QProcess p;
    p.start(python(), {script("verifie_classeur.py"), chemin, json});
    // An ASSERT inside a void helper only returns from the helper, so the calling test keeps
    // running.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << "openpyxl sur " << chemin.toStdString() << " :\n"
                               << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
}

QJsonObject cellule(const QString& feuille, const QString& ref, std::initializer_list<std::pair<QString, QJsonValue>> proprietes)
{
    QJsonObject o{{QStringLiteral("feuille"), feuille}, {QStringLiteral("ref"), ref}};
    for (const auto& [cle, valeur] : proprietes)
        o.insert(cle, valeur);
    return o;
}

QByteArray image(const char* format, int largeur, int hauteur)
{
    QImage im(largeur, hauteur, QImage::Format_RGB32);
    im.fill(QColor(40, 120, 200));
    for (int x = 0; x < largeur; ++x)
        im.setPixel(x, x * hauteur / std::max(1, largeur), qRgb(250, 170, 70));
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    im.save(&b, format);
    return out;
}

}
