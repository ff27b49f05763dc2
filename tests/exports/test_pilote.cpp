// The annex exports of the headless driver, on the application folder's
// database and templates.
#include "AideExports.h"
#include <QFile>
#include "Programme.h"
#include <QTemporaryDir>

#ifdef ZORCALC
namespace {

using essai::Execution;

Execution zorcalc(const QStringList& arguments) { return essai::lance(QStringLiteral(ZORCALC), arguments, 60000); }

TEST(PiloteAnnexes, AnnexeC7)
{
    QTemporaryDir d;
    const QString etude = d.filePath("etude.json");
    QFile f(etude);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"Hypotheses":["A0","","",""],"poles":[
        {"Nom":"P1","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8},
        {"Nom":"P2","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8,"SupportRemplacement":"FC7 MAX"}]})");
    f.close();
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
    const QString etude = d.filePath("etude.json");
    QFile f(etude);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"Hypotheses":["A0","","",""],"poles":[
        {"Nom":"P1","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8},
        {"Nom":"P2","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":8,"SupportRemplacement":"FC7 MAX"},
        {"Nom":"P3","RefMirald":"B3-8","Nature":"NX","Classe":"NX","Hauteur":7}]})");
    f.close();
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

}
#endif
