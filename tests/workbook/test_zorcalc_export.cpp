// zorcalc --export: the annex C6 export of a study workbook read by the
// driver, its refusals and their exit statuses.
#include "AideLecteur.h"
#include "model/Globals.h"
#include "workbook/LecteurEtude.h"
#include "OutilsEcriture.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include "Programme.h"
#include <QTemporaryDir>
#include <QRegularExpression>
#include <functional>
#include <set>
#include <thread>
#include <zip.h>

namespace {

struct Execution {
    int statut = -1;
    QByteArray sortie;
    QString erreurs;
};

Execution zorcalc(const QStringList& arguments)
{
    const essai::Execution e = essai::lance(QStringLiteral(ZORCALC), arguments);
    return {e.statut, e.sortie, QString::fromUtf8(e.erreur)};
}


// The fixture "normal", copied into dossier, read through lit, completed and
// saved as its annex C6 beside it ("complete_C6.xlsx"); false when the save fails.
bool exporteEtudeNormale(const QTemporaryDir& dossier, const std::function<void(const QString&)>& lit)
{
    const QString source = dossier.filePath("etude.xlsx");
    QFile::copy(fixtureEtude("normal"), source);
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("-1"); };
    lit(source);
    completePourLAnnexe("complete");
    ggFichierListeAppuis = source;
    return ggZORCol()->ExportResultatsC6(source);
}

}

TEST_F(TestLecteur, ZorcalcExporteLEtudeLue)
{
    // A complete study: the fixture read, completed, exported once here.
    QTemporaryDir dossier;
    const QString source = dossier.filePath("etude.xlsx");
    QFile::copy(fixtureEtude("normal"), source);
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("-1"); };
    litFichier(source);
    ASSERT_EQ(ggZORCol()->Count(), 3);
    completePourLAnnexe("complete");
    ggFichierListeAppuis = source;
    ASSERT_TRUE(ggZORCol()->ExportResultatsC6(source));
    const QString etude = dossier.filePath("complete_C6.xlsx");
    ASSERT_TRUE(QFile::exists(etude));
    fabriqueJpeg(dossier.filePath("COMPLETE_C6_Photos/P1_2.jpg"));
    const QByteArray avant = octetsFichier(etude);

    const QStringList lecture = {"--db", m_base->chemin(), etude, "--feuille", "2"};
    const Execution seule = zorcalc(lecture);
    ASSERT_EQ(seule.statut, 0) << seule.erreurs.toStdString();
    const QString sortie = dossier.filePath("sortie.xlsx");
    const Execution e = zorcalc(lecture + QStringList{"--export", sortie});
    ASSERT_EQ(e.statut, 0) << e.erreurs.toStdString();
    EXPECT_EQ(e.sortie, seule.sortie) << "the same JSON";
    EXPECT_TRUE(e.erreurs.contains("Export terminé"));
    EXPECT_EQ(octetsFichier(etude), avant) << "the study is only read";
    const QJsonObject d = decrit(sortie);
    EXPECT_EQ(d["feuilles"].toArray(), QJsonArray({"Etude", "Bases", "Photos", "Export 1", "Export 2"}));
    EXPECT_EQ(cell(d, "Export 2", "A9")["valeur"].toString(), "P1");
    const QJsonArray images = d["contenu"]["Photos"][QStringLiteral("images")].toArray();
    ASSERT_EQ(images.size(), 1) << "the photo beside the study is embedded";
    EXPECT_EQ(images[0].toObject()["col"].toInt(), 1);
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files),
              (QStringList{"complete_C6.xlsx", "etude.xlsx", "sortie.xlsx"}));

    // Refused by the pre-export check: status 1, nothing written.
    const Execution refus =
        zorcalc({"--db", m_base->chemin(), source, "--export", dossier.filePath("refus.xlsx")});
    EXPECT_EQ(refus.statut, 1);
    EXPECT_TRUE(refus.erreurs.contains("L'export de l'annexe C6 ne peut pas se faire")) << refus.erreurs.toStdString();
    EXPECT_FALSE(QFile::exists(dossier.filePath("refus.xlsx")));

    // A save that fails: status 1 and the writer's message.
    const Execution echec = zorcalc(lecture + QStringList{"--export", dossier.filePath("absent/sortie.xlsx")});
    EXPECT_EQ(echec.statut, 1);
    EXPECT_TRUE(echec.erreurs.contains("Erreur export liste appuis : ")) << echec.erreurs.toStdString();
    EXPECT_FALSE(echec.erreurs.contains("Export terminé"));

    // A JSON study: status 2, nothing read.
    const Execution json = zorcalc({"--db", m_base->chemin(), dossier.filePath("etude.json"), "--export", sortie});
    EXPECT_EQ(json.statut, 2);
    EXPECT_TRUE(json.sortie.isEmpty());
}

// zorcalc writes its annex as the window does: two at once on one annex go
// one after the other, and the second, finding there a file it did not
// read, refuses (status 3) rather than replace the first one's sheets and
// photos; a colleague's LibreOffice lock beside the annex refuses it too.
TEST_F(TestLecteur, ZorcalcEcritCommeLaFenetre)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(exporteEtudeNormale(dossier, [this](const QString& c) { litFichier(c); }));
    const QString etude = dossier.filePath("complete_C6.xlsx");
    fabriqueJpeg(dossier.filePath("COMPLETE_C6_Photos/P1_2.jpg"));
    const QStringList lecture = {"--db", m_base->chemin(), etude, "--feuille", "2"};

    const QString sortie = dossier.filePath("sortie.xlsx");
    Execution deux[2];
    {
        std::thread a([&] { deux[0] = zorcalc(lecture + QStringList{"--export", sortie}); });
        std::thread b([&] { deux[1] = zorcalc(lecture + QStringList{"--export", sortie}); });
        a.join();
        b.join();
    }
    const std::multiset<int> statuts{deux[0].statut, deux[1].statut};
    EXPECT_EQ(statuts, (std::multiset<int>{0, 3})) << deux[0].erreurs.toStdString() << deux[1].erreurs.toStdString();
    const QString refus = deux[0].statut == 3 ? deux[0].erreurs : deux[1].erreurs;
    EXPECT_TRUE(refus.contains("existe déjà et n'est pas le classeur de l'étude lue")) << refus.toStdString();
    const QJsonObject d = decrit(sortie);
    EXPECT_EQ(d["feuilles"].toArray(), QJsonArray({"Etude", "Bases", "Photos", "Export 1", "Export 2"}));
    EXPECT_EQ(d["contenu"]["Photos"][QStringLiteral("images")].toArray().size(), 1);

    const QString autre = dossier.filePath("chez Jean.xlsx");
    QFile verrou(dossier.filePath(".~lock.chez Jean.xlsx#"));
    ASSERT_TRUE(verrou.open(QIODevice::WriteOnly));
    verrou.write("Jean Dupont,jdupont,pc-jean,13.12.2026 15:20,file:///home/jdupont/.config/libreoffice/4;");
    verrou.close();
    const Execution e = zorcalc(lecture + QStringList{"--export", autre});
    EXPECT_EQ(e.statut, 3);
    EXPECT_TRUE(e.erreurs.contains("ouvert dans LibreOffice par Jean Dupont")) << e.erreurs.toStdString();
    EXPECT_FALSE(QFile::exists(autre));
}

// The large study that the generator writes by default is a study of the
// shipped catalogue: the program as shipped reads it without a message and
// exports it (every pole has its coordinates, every type and cable is known).
TEST_F(TestLecteur, EtudeGenereeParDefautLueEtExporteeAvecLaBaseLivree)
{
    QTemporaryDir dossier;
    const QString etude = dossier.filePath("etude.xlsx");
    ASSERT_TRUE(generateur({"etude", etude}));
    const QString sortie = dossier.filePath("sortie.xlsx");
    const Execution e = zorcalc({"--db", QStringLiteral(ZOR_APPDIR "/ZOR nx.db"), etude, "--export", sortie});
    ASSERT_EQ(e.statut, 0) << e.erreurs.toStdString();
    EXPECT_EQ(e.erreurs.trimmed(), "Export terminé\r\nAnnexe C6 enregistrée : " + sortie);
    const QJsonArray poles = QJsonDocument::fromJson(e.sortie)["poles"].toArray();
    ASSERT_EQ(poles.size(), 500);
    std::set<int> couleurs;
    for (const QJsonValue& p : poles) {
        EXPECT_FALSE(p["Incomplet"].toBool()) << p["Nom"].toString().toStdString();
        couleurs.insert(p["Couleur"].toInt());
    }
    EXPECT_EQ(couleurs, (std::set<int>{0xC000, 0x80FF, 0xFF}));   // green, amber and red poles
    EXPECT_TRUE(QFile::exists(sortie));
}

// A received workbook whose archive holds entries named to leave the folder
// it is unpacked in: the exported annex holds none of them, only names that
// stay inside; the study reads and exports as before.
TEST_F(TestLecteur, LesEntreesQuiSortentDuClasseurNeSontPasReprises)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(exporteEtudeNormale(dossier, [this](const QString& c) { litFichier(c); }));
    const QString recu = dossier.filePath("complete_C6.xlsx");
    const char* hostiles[] = {"../../x", "/abs", "xl/../../../y", "xl/./../z", "C:/w", "xl\\..\\..\\v"};
    {
        int erreur = 0;
        zip_t* z = zip_open(QFile::encodeName(recu).constData(), 0, &erreur);
        ASSERT_NE(z, nullptr);
        for (const char* nom : hostiles) {
            static const char contenu[] = "hors du classeur";
            zip_source_t* s = zip_source_buffer(z, contenu, sizeof contenu - 1, 0);
            ASSERT_GE(zip_file_add(z, nom, s, ZIP_FL_ENC_UTF_8), 0) << nom;
        }
        ASSERT_EQ(zip_close(z), 0);
    }
    const QString sortie = dossier.filePath("sortie.xlsx");
    const Execution e = zorcalc({"--db", m_base->chemin(), recu, "--feuille", "2", "--export", sortie});
    ASSERT_EQ(e.statut, 0) << e.erreurs.toStdString();
    // "/abs" is read as the part "abs", inside the package.
    for (const auto& [nom, octets] : entrees(sortie)) {
        EXPECT_FALSE(nom.startsWith('/') || nom.startsWith('\\') || nom.contains(':')) << nom.toStdString();
        const QStringList parties = nom.split(QRegularExpression("[/\\\\]"));
        EXPECT_FALSE(parties.contains("..") || parties.contains(".")) << nom.toStdString();
    }
    EXPECT_EQ(cell(decrit(sortie), "Export 2", "A9")["valeur"].toString(), "P1");
}
