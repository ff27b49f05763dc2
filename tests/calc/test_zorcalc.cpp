// The headless driver as a program: its input, output and exit status.
#include "Fixture.h"
#include "Texte.h"
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Execution {
    int statut;
    QByteArray sortie, erreur;
};

Execution lance(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral(ZORCALC), arguments);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

QString ecrit(const BaseDeTest& base, const QString& nom, const QByteArray& contenu)
{
    const QString chemin = base.dossier() + QLatin1Char('/') + nom;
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
    const QString etudeOk = ecrit(base, "ok.json", R"({"Hypotheses":["A0","","",""],"poles":[{"Nom":"P1",
        "RefMirald":"NX7-TEST","NbBoitiers":"2","DirTV":[
        {"level":1,"Angle":100,"Portee":40,"Cable":"TEST CU","Fleche":0.5},
        {"level":0,"Angle":0,"Portee":40,"Cable":"INCONNU","Fleche":0.5,"EstDirectionAjoutee":true}]}]})");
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
    EXPECT_TRUE(ok.sortie.contains("\"Eta\":" + Texte::Exact(eta).toLatin1()));
    EXPECT_EQ(dirs[0].toObject()["Eta"].toDouble(), eta);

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
        const Execution e = lance(c.arguments);
        EXPECT_EQ(e.statut, 2) << c.raison;
        EXPECT_TRUE(e.sortie.isEmpty()) << c.raison;
        EXPECT_EQ(e.erreur.count('\n'), 1) << e.erreur.toStdString();
        EXPECT_TRUE(e.erreur.contains(c.raison)) << e.erreur.toStdString();
    }
}
