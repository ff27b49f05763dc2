// The annex exports of the headless driver, on the application folder's
// database and templates.
#include "AideExports.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "Programme.h"
#include <QTemporaryDir>

#ifdef ZORCALC
namespace {

using essai::Execution;

Execution zorcalc(const QStringList& arguments) { return essai::lance(QStringLiteral(ZORCALC), arguments, 60000); }

// The study etude.json of the folder, its poles given as JSON objects.
QString etudeJson(const QTemporaryDir& d, const char* poles)
{
    const QString etude = d.filePath("etude.json");
    QFile f(etude);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(R"({"Hypotheses":["A0","","",""],"poles":[)") + poles + "]}");
    return etude;
}

TEST(PiloteAnnexes, AnnexeC7)
{
    QTemporaryDir d;
    const QString etude = etudeJson(d, R"(
        {"Nom":"P1","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8},
        {"Nom":"P2","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8,"SupportRemplacement":"FC7 MAX"})");
    const QString base = aide::dossierModeles() + QStringLiteral("/ZOR nx.db");
    const QString sortie = aide::sortie(QStringLiteral("zorcalc-c7.xlsx"));
    QFile::remove(sortie);

    const Execution ok = zorcalc({"--db", base, etude, "--annexe-c7", sortie});
    ASSERT_EQ(ok.statut, 0) << ok.erreur.toStdString();
    EXPECT_TRUE(ok.erreur.contains("Export terminé")) << ok.erreur.toStdString();
    const aide::Lu lu = aide::lire(sortie);
    EXPECT_EQ(lu.valeur(0, "A18"), "P2");
    EXPECT_EQ(lu.valeur(0, "D18"), "FC7 MAX");
    EXPECT_EQ(lu.valeur(0, "J18"), "2");
    EXPECT_EQ(lu.valeur(1, "A18"), "P2/B3-8");
    EXPECT_EQ(lu.valeur(1, "D18"), "1");
    EXPECT_EQ(lu.valeur(0, "A19"), "");
    aide::enCsv({sortie}, {2});

    // Templates missing from the folder named: the message, status 1, no file.
    const QString autre = d.filePath("c7.xlsx");
    const Execution ko = zorcalc({"--db", base, etude, "--modeles", d.path(), "--annexe-c7", autre});
    EXPECT_EQ(ko.statut, 1);
    EXPECT_TRUE(ko.erreur.contains("Erreur export annexe C7 : ")) << ko.erreur.toStdString();
    EXPECT_FALSE(QFile::exists(autre));
}

TEST(PiloteAnnexes, FichesC4)
{
    QTemporaryDir d;
    const QString etude = etudeJson(d, R"(
        {"Nom":"P1","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8},
        {"Nom":"P2","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8,"SupportRemplacement":"FC7 MAX"},
        {"Nom":"P3","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":7})");
    const QString base = aide::dossierModeles() + QStringLiteral("/ZOR nx.db");
    // By default the poles with a chosen pole.
    Execution e = zorcalc({"--db", base, etude, "--fiches-c4"});
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
    EXPECT_TRUE(QFile::exists(d.filePath("MIRALD_P2.xlsx")));
    EXPECT_FALSE(QFile::exists(d.filePath("MIRALD_P1.xlsx")));
    const aide::Lu lu = aide::lire(d.filePath("MIRALD_P2.xlsx"));
    EXPECT_EQ(lu.valeur(0, "G6"), "X");
    EXPECT_EQ(lu.valeur(0, "Q19"), "X");   // the 7 m composite chosen

    // Named poles.
    e = zorcalc({"--db", base, etude, "--fiches-c4", "--appui", "P3", "--appui", "P1"});
    ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
    EXPECT_TRUE(QFile::exists(d.filePath("MIRALD_P1.xlsx")));
    EXPECT_TRUE(QFile::exists(d.filePath("MIRALD_P3.xlsx")));

    // A name the study does not have: named, status 1, nothing written
    // (nor the other exports asked for).
    const QString c7 = d.filePath("c7.xlsx");
    QFile::remove(d.filePath("MIRALD_P1.xlsx"));
    for (const QStringList& noms : {QStringList{"P9"}, QStringList{"P9", "P1", "p1", "P9"}}) {
        QStringList arguments{"--db", base, etude, "--fiches-c4", "--fiches-appuis", "--annexe-c7", c7};
        for (const QString& n : noms)
            arguments << "--appui" << n;
        e = zorcalc(arguments);
        EXPECT_EQ(e.statut, 1) << noms.join(' ').toStdString();
        const QString message = noms.size() == 1
                                    ? "zorcalc : l'appui P9 n'est pas un appui de l'étude : rien n'est exporté"
                                    : "zorcalc : les appuis P9, p1 ne sont pas des appuis de l'étude : rien n'est exporté";
        EXPECT_TRUE(QString::fromUtf8(e.erreur).split('\n').contains(message)) << e.erreur.toStdString();
        EXPECT_FALSE(QFile::exists(d.filePath("MIRALD_P1.xlsx")));
        EXPECT_FALSE(QFile::exists(d.filePath("FicheAppui_P1.xlsx")));
        EXPECT_FALSE(QFile::exists(c7));
    }

    // Without the template: the message and status 1.
    e = zorcalc({"--db", base, etude, "--fiches-c4", "--appui", "P1", "--modeles", d.path()});
    EXPECT_EQ(e.statut, 1);
    EXPECT_TRUE(e.erreur.contains("Erreur : vérifier la présence du fichier modèle")) << e.erreur.toStdString();
}

TEST(PiloteAnnexes, FichesAppuisDesNomsQuiNeFontPasDeNomDeFichier)
{
    // Pole names as received: every character a file name refuses, a line
    // break, then an ordinary pole after them.
    QTemporaryDir d;
    const QString etude = etudeJson(d, R"(
        {"Nom":"P1","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8},
        {"Nom":"T/02:*?\"<>|\\","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8},
        {"Nom":"T03\nbis","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8},
        {"Nom":"P4","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8})");
    const QString base = aide::dossierModeles() + QStringLiteral("/ZOR nx.db");
    const Execution e = zorcalc({"--db", base, etude, "--fiches-appuis"});
    EXPECT_EQ(e.statut, 0) << e.erreur.toStdString();
    EXPECT_EQ(QDir(d.path()).entryList({"FicheAppui_*"}, QDir::Files, QDir::Name),
              (QStringList{"FicheAppui_P1.xlsx", "FicheAppui_P4.xlsx", "FicheAppui_T02.xlsx", "FicheAppui_T03bis.xlsx"}));
    EXPECT_EQ(aide::lire(d.filePath("FicheAppui_T02.xlsx")).valeur(0, "D3"), "T/02:*?\"<>|\\");
    EXPECT_EQ(aide::lire(d.filePath("FicheAppui_P4.xlsx")).valeur(0, "D3"), "P4");

    // A link of the received folder under a record's name, to a workbook of
    // another folder: not written through, named, status 1, the others written.
    QTemporaryDir autre;
    const QString budget = autre.filePath("Budget 2024.xlsx");
    ASSERT_TRUE(QFile::copy(d.filePath("FicheAppui_P1.xlsx"), budget));
    QFile lu(budget);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    const QByteArray avant = lu.readAll();
    lu.close();
    ASSERT_TRUE(QFile::link(QDir(d.path()).relativeFilePath(budget), d.filePath("MIRALD_T02.xlsx")));
    const Execution c4 = zorcalc({"--db", base, etude, "--fiches-c4", "--appui", "P1", "--appui", "T/02:*?\"<>|\\",
                                  "--appui", "P4"});
    EXPECT_EQ(c4.statut, 1) << c4.erreur.toStdString();
    EXPECT_TRUE(QString::fromUtf8(c4.erreur).contains("est un lien vers « " + QFileInfo(budget).canonicalFilePath() + " »"))
        << c4.erreur.toStdString();
    EXPECT_FALSE(c4.erreur.contains("Export terminé")) << c4.erreur.toStdString();
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    EXPECT_EQ(lu.readAll(), avant);
    EXPECT_TRUE(QFile::exists(d.filePath("MIRALD_P1.xlsx")));
    EXPECT_TRUE(QFile::exists(d.filePath("MIRALD_P4.xlsx")));
}

// A received study folder holds links under the names of the records, to
// the study file itself or to another pole's record: none is written
// through, the link is named, status 1, and every file a link leads to is
// left as it was.
TEST(PiloteAnnexes, AucuneFicheEcriteAuTraversDUnLien)
{
    struct Cas {
        const char* lien;
        const char* cible;
        QStringList arguments;
    };
    const Cas cas[] = {
        {"FicheAppui_T02.xlsx", "etude.json", {"--fiches-appuis", "--appui", "T02"}},
        {"MIRALD_T03.xlsx", "etude.json", {"--fiches-c4", "--appui", "T03"}},
        {"FicheAppui_T02.xlsx", "FicheAppui_T01.xlsx", {"--fiches-appuis"}},
        {"MIRALD_T03.xlsx", "MIRALD_T01.xlsx", {"--fiches-c4", "--appui", "T01", "--appui", "T03"}},
    };
    const QString base = aide::dossierModeles() + QStringLiteral("/ZOR nx.db");
    auto lit = [](const QString& chemin) {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.lien);
        QTemporaryDir d;
        const QString etude = etudeJson(d, R"(
            {"Nom":"T01","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8,"SupportRemplacement":"FC7 MAX"},
            {"Nom":"T02","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8,"SupportRemplacement":"FC7 MAX"},
            {"Nom":"T03","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8,"SupportRemplacement":"FC7 MAX"})");
        // The records of T01 as an earlier export left them.
        ASSERT_EQ(zorcalc({"--db", base, etude, "--fiches-appuis", "--fiches-c4", "--appui", "T01"}).statut, 0);
        const QString lien = d.filePath(c.lien), cible = d.filePath(c.cible);
        ASSERT_TRUE(QFile::link(c.cible, lien));
        const QByteArray avant = lit(cible);
        const Execution e = zorcalc(QStringList{"--db", base, etude} + c.arguments);
        EXPECT_EQ(e.statut, 1) << e.erreur.toStdString();
        EXPECT_TRUE(QString::fromUtf8(e.erreur).contains("Le fichier « " + lien + " » est un lien vers « " +
                                                         QFileInfo(cible).canonicalFilePath() + " » : il n'est pas remplacé."))
            << e.erreur.toStdString();
        EXPECT_FALSE(e.erreur.contains("Export terminé")) << e.erreur.toStdString();
        EXPECT_TRUE(QFileInfo(lien).isSymLink());
        if (c.cible == QLatin1String("etude.json"))
            EXPECT_EQ(lit(cible), avant);
        else   // the record of T01 rewritten for T01 only
            EXPECT_EQ(aide::lire(cible).valeur(0, c.lien[0] == 'F' ? "D3" : "D8"), "T01");
    }
}

TEST(PiloteAnnexes, AnnexeSousUnNomLongCoupeDansUnCaractere)
{
    // 211 bytes, the 200th inside "é": saved, read back, no temporary left.
    QTemporaryDir d;
    const QString etude = etudeJson(d, R"(
        {"Nom":"P2","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8,"SupportRemplacement":"FC7 MAX"})");
    const QString nom = QString(199, QLatin1Char('a')) + QStringLiteral("équipe.xlsx");
    const QString sortie = d.filePath(nom);
    const QString base = aide::dossierModeles() + QStringLiteral("/ZOR nx.db");
    for (int fois = 0; fois < 2; ++fois) {   // created, then replaced
        const Execution e = zorcalc({"--db", base, etude, "--annexe-c7", sortie});
        ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
        EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{nom, "etude.json"}));
        EXPECT_EQ(aide::lire(sortie).valeur(0, "A18"), "P2");
    }
}

}
#endif
