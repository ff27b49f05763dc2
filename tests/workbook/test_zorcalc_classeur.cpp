// zorcalc on study workbooks: the JSON of the study as read and calculated,
// and the generated studies of tools/etude_c6.
#include "AideLecteur.h"
#include "EtudeGeneree.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "workbook/LecteurEtude.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include "Programme.h"
#include <QTemporaryDir>

namespace {

struct Sortie {
    int statut = -1;
    QJsonObject json;
    QString erreurs;
};

Sortie zorcalc(const QStringList& arguments)
{
    const essai::Execution e = essai::lance(QStringLiteral(ZORCALC), arguments);
    return {e.statut, QJsonDocument::fromJson(e.sortie).object(), QString::fromUtf8(e.erreur)};
}

QStringList texte(const QJsonValue& v)
{
    QStringList t;
    for (const QJsonValue& x : v.toArray())
        t << x.toString();
    return t;
}

}

TEST_F(TestLecteur, ZorcalcSurUnClasseur)
{
    QTemporaryDir dossier;
    const QString journal = dossier.filePath("journal.log");
    const Sortie s = zorcalc({"--db", m_base->chemin(), fixtureEtude("calage"), "--feuille", "1", "--journal", journal});
    ASSERT_EQ(s.statut, 0) << s.erreurs.toStdString();
    EXPECT_EQ(s.erreurs, "");
    const QJsonArray poles = s.json["poles"].toArray();
    ASSERT_EQ(poles.size(), 2);
    const QJsonObject p2 = poles[1].toObject();
    EXPECT_EQ(p2["Nom"].toString(), "P2");
    EXPECT_GT(p2["EffortMaxi"].toDouble(), 0);
    EXPECT_EQ(p2["DirTV"].toArray().size(), 2);
    EXPECT_EQ(p2["clsSupport"]["RefMirald"].toString(), "NX8-0");
    // P1 -> P2 at 0 gr, P2 -> P1 at 200 gr: the span is straight as drawn.
    EXPECT_EQ(p2["clsSupport"]["Omega"].toDouble(), 0);
    EXPECT_EQ(texte(p2["clsZOR"]["Hypotheses"]), (QStringList{"A1", "B1", "DP1", "G1"}));
    EXPECT_EQ(p2["clsZOR"]["nbDirTV"].toArray(), (QJsonArray{0, 2, 0, 0}));
    const QJsonArray directions = p2["clsDirTV"].toArray();
    ASSERT_EQ(directions.size(), 2);
    EXPECT_EQ(directions[1]["SupportAdjacent"].toString(), "P1");
    EXPECT_EQ(directions[1]["Angle"].toDouble(), 200);
    EXPECT_TRUE(p2["SupportRemplacement"].isNull());

    const QJsonObject e = s.json["Etude"].toObject();
    EXPECT_EQ(e["Feuille"].toInt(), 1);
    EXPECT_EQ(e["FTTxMutualise"].toInt(), 1);
    EXPECT_EQ(e["FTTxBranchement"].toInt(), 2);
    EXPECT_EQ(e["ggFichierListeAppuis"].toString(), fixtureEtude("calage"));
    EXPECT_EQ(e["ggFichierRaster"].toString(), "/plans/fond.jpg");
    EXPECT_EQ(texte(e["ggNomsAppuis"]), (QStringList{"P1", "P2"}));
    EXPECT_EQ(e["ggNbNomsAppuis"].toInt(), 2);
    EXPECT_EQ(e["ggCalageAppui"].toArray(), (QJsonArray{1, -1, -1}));
    EXPECT_EQ(e["ggCalageX"].toArray(), (QJsonArray{120.5, 300, 0}));
    EXPECT_EQ(e["ggZOR"].toString(), "P1");
    QFile f(journal);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray lignes = f.readAll();
    EXPECT_TRUE(lignes.contains("import liste appuis, ifeuille=1"));
    EXPECT_TRUE(lignes.contains("import liste appuis, calculs OK"));

    // A calibration that cannot be read ends the reading: the poles read are
    // placed all the same, without a calibration.
    const Sortie arretee = zorcalc({"--db", m_base->chemin(), fixtureEtude("calage_texte"), "--feuille", "1"});
    EXPECT_EQ(arretee.statut, 1);
    const QJsonObject ea = arretee.json["Etude"].toObject();
    EXPECT_EQ(texte(ea["ggNomsAppuis"]), (QStringList{"P1", "P2"}));
    EXPECT_EQ(ea["ggCalageAppui"].toArray(), (QJsonArray{-1, -1, -1}));
    EXPECT_EQ(ea["ggFichierRaster"].toString(), "");
}

TEST_F(TestLecteur, ZorcalcChoixAnnuleMessagesEtArguments)
{
    // Without --feuille the choice is cancelled: nothing read.
    Sortie s = zorcalc({"--db", m_base->chemin(), fixtureEtude("calage")});
    ASSERT_EQ(s.statut, 0);
    EXPECT_TRUE(s.json["poles"].toArray().isEmpty());
    EXPECT_EQ(s.json["Etude"].toObject()["Feuille"].toInt(), -1);
    EXPECT_EQ(s.json["Etude"].toObject()["ggCalageX"].toArray(), (QJsonArray{999999, 999999, 999999}));

    // Three sheets: no choice asked.
    s = zorcalc({"--db", m_base->chemin(), fixtureEtude("un_appui"), "--temps"});
    ASSERT_EQ(s.statut, 0);
    EXPECT_TRUE(s.json["Etude"].toObject()["Feuille"].isNull());
    EXPECT_EQ(s.json["Etude"].toObject()["ggZOR"].toString(), "P1");
    EXPECT_TRUE(s.erreurs.contains("1 appuis lus en")) << s.erreurs.toStdString();

    // The reader's messages on the error output, status 0.
    s = zorcalc({"--db", m_base->chemin(), fixtureEtude("hbt")});
    ASSERT_EQ(s.statut, 0);
    EXPECT_TRUE(s.erreurs.contains("le voisinage électrique HTB ne doit plus être utilisé")) << s.erreurs.toStdString();
    EXPECT_EQ(s.json["poles"].toArray().size(), 2);

    for (const QStringList& mauvais : {QStringList{"--db", m_base->chemin(), fixtureEtude("un_appui"), "--feuille", "x"},
                                       QStringList{fixtureEtude("un_appui")},
                                       QStringList{"--db", m_base->chemin(), fixtureEtude("un_appui"), "--inconnu"}})
        EXPECT_EQ(zorcalc(mauvais).statut, 2) << mauvais.join(' ').toStdString();
}

TEST_F(TestLecteur, ZorcalcSurUneEtudeGeneree)
{
    QTemporaryDir dossier;
    const QString classeur = dossier.filePath("etude.xlsx");
    ASSERT_TRUE(generateur({"etude", classeur, "--appuis", "12", "--calage", "--catalogue-banc"}));
    const Sortie s = zorcalc({"--db", m_base->chemin(), classeur, "--feuille", "1"});
    ASSERT_EQ(s.statut, 0) << s.erreurs.toStdString();
    const QJsonArray poles = s.json["poles"].toArray();
    ASSERT_EQ(poles.size(), 12);
    for (const QJsonValue& p : poles) {
        EXPECT_EQ(p["DirTV"].toArray().size(), 8);
        EXPECT_EQ(p["clsSupport"]["optUtilisable"].toInt(), 2);   // every pole searched
        EXPECT_GT(p["EffortMaxi"].toDouble(), 0);
    }
    const QJsonObject e = s.json["Etude"].toObject();
    EXPECT_EQ(e["ggNomsAppuis"].toArray().size(), 12);   // adjacent poles are poles of the study
    EXPECT_EQ(e["ggFichierRaster"].toString(), "fond.jpg");
    EXPECT_EQ(e["ggCalageAppui"].toArray()[0].toInt(), 0);
}

// The 500-pole study fills the plan table to its last slot.
TEST_F(TestLecteur, EtudeDeCinqCentsAppuis)
{
    QTemporaryDir dossier;
    const QString classeur = dossier.filePath("etude500.xlsx");
    ASSERT_TRUE(generateur({"etude", classeur, "--catalogue-banc"}));
    litFichier(classeur);
    EXPECT_EQ(ui().messages, std::vector<QString>{});
    ASSERT_EQ(ggZORCol()->Count(), 500);
    EXPECT_EQ(ggNbNomsAppuis, -1);
    EXPECT_EQ(ggNomsAppuis[499].isEmpty(), false);
    EXPECT_EQ(ggNomsAppuis[500], "");
    int directions = 0, ajoutees = 0;
    for (const ZORPtr& z : *ggZORCol())
        for (int k = 0; k < 4; ++k) {
            directions += z->nbDirTV(k);
            for (int d = 0; d < z->nbDirTV(k); ++d)
                ajoutees += z->DirTV(d, k)->EstDirectionAjoutee;
        }
    EXPECT_EQ(directions, 4000);
    EXPECT_GT(ajoutees, 0);
    EXPECT_GE(ui().evenements, 500 * 8);   // one per row, then one per candidate of the searches
    EXPECT_EQ(journal().size(), 2 + 1 + 500 + 4000 * 2 + 2);
}

// Choosing the calibration sheet reads no study, and says why: the study
// stays empty, and nothing of the study read before remains (no calibration). zorcalc, which answers the choice
// without the window, says it on its error output and writes nothing.
TEST_F(TestLecteur, LaFeuilleDeCalageChoisieNEstPasLue)
{
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
    ggCalageX = {1, 2, 3};
    lit("calage");
    EXPECT_EQ(ggZORCol()->Count(), 0);
    EXPECT_EQ(ui().messages, std::vector<QString>{lecteur::MessageFeuilleCalage()});
    EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Refus);
    EXPECT_EQ(ggCalageX, (std::array<double, 3>{kCalageNonDefini, kCalageNonDefini, kCalageNonDefini}));
    EXPECT_EQ(ui().pointeurs.back(), ihm::Pointeur::Fleche);

    const essai::Execution e =
        essai::lance(QStringLiteral(ZORCALC), {"--db", m_base->chemin(), fixtureEtude("calage"), "--feuille", "2"});
    EXPECT_EQ(e.statut, 1);
    EXPECT_TRUE(QString::fromUtf8(e.erreur).contains(lecteur::MessageFeuilleCalage())) << e.erreur.toStdString();
    EXPECT_TRUE(e.sortie.isEmpty());
}
