// The results reports written by the headless driver.
#include "OutilsPdf.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "Programme.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef ZORCALC
namespace {

using essai::Execution;

Execution zorcalc(const QStringList& arguments) { return essai::lance(QStringLiteral(ZORCALC), arguments, 60000); }

} // namespace

TEST(PiloteResultats, TousLesAppuisEtUnAppui)
{
    QTemporaryDir d;
    const QString etude = d.filePath("etude.json");
    QFile f(etude);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"Hypotheses":["A0","","",""],"poles":[
        {"Nom":"P1","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8},
        {"Nom":"E1","RefMirald":"EDF BT","Nature":"BE","Classe":"NX","Hauteur":10},
        {"Nom":"E2","RefMirald":"EDF EP","Nature":"BE","Classe":"NX","Hauteur":10}]})");
    f.close();
    const QString base = QStringLiteral(ZOR_APPDIR "/ZOR nx.db");

    const Execution ok = zorcalc({"--db", base, etude, "--resultats", "--resultats-appui", "P1"});
    ASSERT_EQ(ok.statut, 0) << ok.erreur.toStdString();
    const QString tous = d.filePath("etude.json.resultats.pdf");
    const QString un = d.filePath("etude.json.resultatsP1.pdf");
    EXPECT_EQ(problemesPdf(tous, 1), QString());
    EXPECT_EQ(problemesPdf(un, 1), QString());
    const QString t = texteExtrait(tous);
    EXPECT_TRUE(t.contains("Calcul des supports"));
    EXPECT_TRUE(t.contains("E1") && t.contains("E2"));
    EXPECT_FALSE(t.contains("P1"));
    EXPECT_TRUE(texteExtrait(un).contains("Appui : P1"));
    for (const QString& p : {tous, un}) {
        const QString copie = sortiePdf(QStringLiteral("zorcalc-") + QFileInfo(p).fileName());
        QFile::remove(copie);
        QFile::copy(p, copie);
    }

    // A name that is no pole of the study: a French message, no file, status 2.
    const Execution ko = zorcalc({"--db", base, etude, "--resultats-appui", "X9"});
    EXPECT_EQ(ko.statut, 2);
    EXPECT_TRUE(ko.erreur.contains("X9 n'est pas un appui de l'étude")) << ko.erreur.toStdString();
    EXPECT_FALSE(QFileInfo::exists(d.filePath("etude.json.resultatsX9.pdf")));
}

// The options that take a value (the log file here) are not the study: the
// reports are named after the workbook read.
TEST(PiloteResultats, LOptionJournalNEstPasLEtude)
{
    QTemporaryDir d;
    const Execution demo = essai::lance(QStringLiteral("python3"),
                                        {QStringLiteral(ZOR_SOURCE_DIR "/tools/etude_demo/etude_demo.py"), d.path()}, 60000);
    ASSERT_EQ(demo.statut, 0) << demo.erreur.toStdString();
    const QString etude = d.filePath("Un appui.xlsx");
    const QString journal = d.filePath("journal.log");
    const Execution ok = zorcalc({"--db", QStringLiteral(ZOR_APPDIR "/ZOR nx.db"), "--journal", journal, etude, "--feuille",
                                  "1", "--resultats"});
    ASSERT_EQ(ok.statut, 0) << ok.erreur.toStdString();
    EXPECT_EQ(problemesPdf(d.filePath("Un appui.xlsx.resultats.pdf"), 1), QString());
    EXPECT_FALSE(QFileInfo::exists(journal + ".resultats.pdf"));
}

// A report that cannot be written whatever the user tries again (its name is a
// link, to the study itself; the pole's name cannot make a file name or makes
// one too long) says why and names the pole or the link, without asking to
// try again; the study file is left as it was.
TEST(PiloteResultats, UnRapportImpossibleDitPourquoiSansInviterAReessayer)
{
    QTemporaryDir d;
    const QString etude = d.filePath("etude.json");
    const QString longNom = QStringLiteral("T") + QString(250, QLatin1Char('a'));
    {
        QFile f(etude);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(R"({"Hypotheses":["A0","","",""],"poles":[
            {"Nom":"T02","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8},
            {"Nom":"T:02","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8},
            {"Nom":")") + longNom.toUtf8() + R"(","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8}]})");
    }
    QFile lu(etude);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    const QByteArray avant = lu.readAll();
    lu.close();
    const QString lien = d.filePath("etude.json.resultatsT02.pdf");
    ASSERT_TRUE(QFile::link("etude.json", lien));
    struct Cas {
        QString appui;
        QString dit;
    };
    const Cas cas[] = {
        {"T02", "Le fichier « " + lien + " » est un lien vers « " + QFileInfo(etude).canonicalFilePath() +
                    " » : il n'est pas remplacé."},
        {"T:02", "Le rapport de l'appui « T:02 » n'est pas écrit : ce nom d'appui ne peut pas faire un nom de fichier"},
        {longNom, "resultats" + longNom + ".pdf » n'a pas pu être enregistré : nom de fichier trop long."},
    };
    const QString base = QStringLiteral(ZOR_APPDIR "/ZOR nx.db");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.appui.left(10).toStdString());
        const Execution e = zorcalc({"--db", base, etude, "--resultats-appui", c.appui});
        const QString erreur = QString::fromUtf8(e.erreur);
        EXPECT_EQ(e.statut, 1) << e.erreur.toStdString();
        EXPECT_TRUE(erreur.contains(c.dit)) << e.erreur.toStdString();
        EXPECT_TRUE(erreur.contains("Le fichier .pdf n'est pas écrit.")) << e.erreur.toStdString();
        EXPECT_FALSE(erreur.contains("réessayer")) << e.erreur.toStdString();
    }
    EXPECT_TRUE(QFileInfo(lien).isSymLink());
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    EXPECT_EQ(lu.readAll(), avant);
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"etude.json", "etude.json.resultatsT02.pdf"}));
}
#endif
