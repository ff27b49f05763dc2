// The headless driver as a program: its input, output and exit status.
#include "Fixture.h"
#include "model/Texte.h"
#include <QFile>
#include "Programme.h"
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

using essai::Execution;

// Runs a built program with the given arguments; the driver and the system environment are the
// defaults, and the environment can be replaced to take away the display.
Execution lance(const QStringList& arguments, const QString& programme = QStringLiteral(ZORCALC),
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    return essai::lance(programme, arguments, 30000, env);
}

QString ecrit(const BaseDeTest& base, const QString& nom, const QByteArray& contenu)
{
    // The file is written in the test base's folder, next to the database the driver is pointed
    // at.
    const QString chemin = base.dossier() + QLatin1Char('/') + nom;
    // The QFile closes when the function returns, so the contents are flushed before the path is
    // handed to a child process.
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(contenu);
    return chemin;
}

} // namespace

TEST(Zorcalc, SortieEtStatut)
{
    Zorcalc z;
    BaseDeTest& base = z.base();
    // NbBoitiers is given here as a string and accepted, while the same key as a number is refused
    // among the cases below; the second direction's unknown cable must not stop the run.
    const QString etudeOk = ecrit(base, "ok.json", R"({"Hypotheses":["A0","","",""],"poles":[{"Nom":"P1",
        "RefMirald":"NX7-TEST","NbBoitiers":"2","DirTV":[
        {"level":1,"Angle":100,"Portee":40,"Cable":"TEST CU","Fleche":0.5},
        {"level":0,"Angle":0,"Portee":40,"Cable":"INCONNU","Fleche":0.5,"EstDirectionAjoutee":true}]}]})");
    // Exit status 0 even though one cable is unknown: only input that cannot be read counts as a
    // refusal.
    const Execution ok = lance({"--db", base.chemin(), etudeOk});
    ASSERT_EQ(ok.statut, 0) << ok.erreur.toStdString();
    // The calculation's own messages go to the error output; the run goes on.
    EXPECT_TRUE(ok.erreur.contains("Erreur : cable INCONNU non trouvé en BD"));
    const QJsonArray r = QJsonDocument::fromJson(ok.sortie).array();
    ASSERT_EQ(r.size(), 1);
    const QJsonObject p = r[0].toObject();
    for (const char* cle : {"Nom", "HSol", "NbHypo", "EffortMaxi", "EffortMaxiSansFibre", "EffortAComparer",
                            "EffortAComparerSansFibre", "EffortDispoMin", "EffortDispoMinSansFibre",
                            "EffortMaxiHypo", "EffortMaxiHypoSansFibre", "Effort", "NumHypoDim",
                            "EffortSupplementaire", "EffortSupplementaireFibre", "Couleur", "Incomplet",
                            "DirTV", "SupportsProposes"})
        EXPECT_TRUE(p.contains(cle)) << cle;
    // A cable the catalogue does not know leaves the calculation incomplete.
    EXPECT_EQ(p["Couleur"].toInt(), 0xFF);
    EXPECT_EQ(p["Incomplet"], QJsonValue(true));
    // Directions in input order, levels interleaved.
    const QJsonArray dirs = p["DirTV"].toArray();
    ASSERT_EQ(dirs.size(), 2);
    EXPECT_EQ(dirs[0].toObject()["level"].toInt(), 1);
    EXPECT_EQ(dirs[1].toObject()["level"].toInt(), 0);
    // Numbers are written so that they read back to the same double.
    const double eta = 1 / ((4.7 - 5.6) / 5.6 + 1);
    // The text must equal Texte::Exact's writing of the same double, and the next line checks that
    // it also parses back to that double.
    EXPECT_TRUE(ok.sortie.contains("\"Eta\":" + Texte::Exact(eta).toLatin1()));
    EXPECT_EQ(dirs[0].toObject()["Eta"].toDouble(), eta);

    // Each refused input must give status 2, nothing on the standard output and exactly one line
    // on the error output naming the reason.
    struct Refus {
        QStringList arguments;
        const char* raison;
    } refus[] = {
        {{"--db", base.chemin(), ecrit(base, "pasjson.json", "{poles:")}, "JSON"},
        {{"--db", base.chemin(), ecrit(base, "type.json", R"({"poles":[{"Hauteur":"7"}]})")}, "Hauteur"},
        {{"--db", base.chemin(), ecrit(base, "niveau.json", R"({"poles":[{"DirTV":[{"level":4}]}]})")}, "level"},
        {{"--db", base.chemin(), ecrit(base, "boitiers.json", R"({"poles":[{"NbBoitiers":2}]})")}, "NbBoitiers"},
        {{"--db", base.chemin(), ecrit(base, "cle.json", R"({"poles":[{"Hauteurs":7}]})")}, "Hauteurs"},
        {{"--db", base.dossier() + "/absente.db", etudeOk}, "base"},
        {{etudeOk}, "usage"},
    };
    for (const auto& c : refus) {
        // The cases cover unreadable JSON, a height typed as a string, level 4, NbBoitiers as a
        // number, the unknown key "Hauteurs", a missing database file and a call without --db.
        const Execution e = lance(c.arguments);
        EXPECT_EQ(e.statut, 2) << c.raison;
        EXPECT_TRUE(e.sortie.isEmpty()) << c.raison;
        EXPECT_EQ(e.erreur.count('\n'), 1) << e.erreur.toStdString();
        EXPECT_TRUE(e.erreur.contains(c.raison)) << e.erreur.toStdString();
    }
}

TEST(Zorcalc, BasesInutilisablesEtFenetreSansEcran)
{
    Zorcalc z;
    BaseDeTest& base = z.base();
    const QString etudeOk = ecrit(base, "ok.json", R"({"Hypotheses":["A1","B1","DP1",""],"poles":[{"Nom":"P1",
        "RefMirald":"NX7-TEST","DirTV":[{"level":1,"Angle":100,"Portee":40,"Cable":"TEST CU","Fleche":0.5}]}]})");
    const QString catalogue = BaseDeTest::fichierSql(QStringLiteral("catalogue.sql"));
    struct Cas {
        const char* quoi;
        QString sql;  // null: a file of 0 bytes
        const char* raison;
    } cas[] = {
        {"vide", QString(), "n'est pas une base de données de référence"},
        {"sans tables", QStringLiteral("DROP TABLE \"Câble\"; DROP TABLE Support; DROP TABLE \"Hypothèse\";"),
         "n'est pas une base de données de référence"},
        {"sans Fleche", QStringLiteral("DROP TABLE Fleche;"), "la table « Fleche »"},
        {"Config vide", QStringLiteral("DELETE FROM Config;"), "réglages"},
    };
    // Each damaged database is refused by every launch in the list, whatever kind of study it is
    // given.
    for (const Cas& c : cas) {
        // A null sql builds the base from an empty script; the file is then cut to 0 bytes just
        // below.
        BaseDeTest mauvaise{BaseDeTest::SansOuvrir{}, c.sql.isNull() ? QString() : catalogue + c.sql};
        if (c.sql.isNull()) {
            QFile f(mauvaise.chemin());
            // Opening with Truncate creates or empties the file, which is closed again at the end
            // of this block.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        // zorcalc on a JSON study and on a study workbook, and voir_resultats.
        const std::vector<std::pair<QString, QStringList>> lancements = {
            {QStringLiteral(ZORCALC), {"--db", mauvaise.chemin(), etudeOk}},
            {QStringLiteral(ZORCALC), {"--db", mauvaise.chemin(), base.dossier() + "/etude.xlsx"}},
#ifdef VOIR_RESULTATS
            {QStringLiteral(VOIR_RESULTATS), {"--db", mauvaise.chemin(), etudeOk, "--png", base.dossier() + "/x.png"}},
#endif
        };
        for (const auto& [programme, arguments] : lancements) {
            const Execution e = lance(arguments, programme);
            EXPECT_EQ(e.statut, 2) << c.quoi << " " << programme.toStdString() << e.erreur.toStdString();
            EXPECT_TRUE(e.sortie.isEmpty()) << c.quoi;
            // One line of ours (Qt may add its own warnings about the session).
            int lignes = 0;
            // Only lines carrying a program's own prefix are counted, so any Qt warnings about the
            // session do not change the count.
            for (const QByteArray& l : e.erreur.split('\n'))
                lignes += l.startsWith("zorcalc : ") || l.startsWith("voir_resultats : ");
            EXPECT_EQ(lignes, 1) << e.erreur.toStdString();
            EXPECT_TRUE(QString::fromUtf8(e.erreur).contains(QString::fromUtf8(c.raison))) << e.erreur.toStdString();
        }
    }
#ifdef VOIR_RESULTATS
    // The window's picture without any display.
    QProcessEnvironment sansEcran = QProcessEnvironment::systemEnvironment();
    // With these variables removed, the picture must be produced without any display.
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        sansEcran.remove(QString::fromLatin1(v));
    const QString png = base.dossier() + "/fenetre.png";
    // Built from the whole catalogue, with none of the damage applied above.
    BaseDeTest complete{BaseDeTest::SansOuvrir{}, catalogue};
    const QString etude = ecrit(base, "b37.json", R"({"Hypotheses":["A1","B1","DP1",""],"poles":[{"Nom":"P1",
        "RefMirald":"B37","DirTV":[{"level":1,"Angle":100,"Portee":40,"Cable":"CU 112P 4/10"}]}]})");
    const Execution e = lance({"--db", complete.chemin(), etude, "--png", png}, QStringLiteral(VOIR_RESULTATS), sansEcran);
    EXPECT_EQ(e.statut, 0) << e.erreur.toStdString();
    QFile image(png);
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    // The first four bytes must be the start of the PNG signature.
    EXPECT_TRUE(image.read(4) == "\x89PNG");
#endif
}
