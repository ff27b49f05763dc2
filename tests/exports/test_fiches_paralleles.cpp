// The pole sheets and C4 records made on several workers are the files a
// single worker makes, byte for byte, with the same messages in the same
// order: on the awkward study (26 directions on one pole, long names) and on
// a study of 500 poles, each with an earlier sheet and record that cannot be
// read, which only their pole's report names.
#include "AideExports.h"
#include "BaseDeTest.h"
#include "Programme.h"
#include "UiScriptee.h"
#include "classeur/Classeur.h"
#include "exports/Atelier.h"
#include "exports/ChoixPlusieursSupport.h"
#include "model/Globals.h"
#include "refdb/lectbd.h"
#include "results/ZORSupportEnveloppe.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <functional>

namespace {

struct Export {
    std::vector<QString> messages;
    std::map<QString, QByteArray> fichiers; // name -> SHA-256 of its bytes
    bool fiches = false;
    bool c4 = false;
    QString affiche; // the pole the results window shows after the export
    QString dernier; // the study's last pole
};

// Exports every pole's sheet and record of the study read from classeur,
// copied into dossier, on this many workers.
Export exporte(const QString& classeur, const QString& dossier, int travailleurs, const QString& illisible,
               const std::function<void()>& avant = {})
{
    AvecUiScriptee ui;
    QDir(dossier).removeRecursively();
    QDir().mkpath(dossier);
    const QString etude = QDir(dossier).filePath(QFileInfo(classeur).fileName());
    QFile::copy(classeur, etude);
    // The earlier sheet and record of one pole, damaged.
    for (const QString& prefixe : {QStringLiteral("FicheAppui_"), QStringLiteral("MIRALD_")}) {
        QFile f(QDir(dossier).filePath(prefixe + illisible + QStringLiteral(".xlsx")));
        f.open(QIODevice::WriteOnly);
        f.write("PK\x03\x04 pas un classeur");
    }
    ggZORCol() = std::make_shared<clsZORCol>();
    ggZORCol()->CreationCollection(etude);
    ggFichierListeAppuis = etude;
    QStringList noms;
    for (const ZORPtr& z : *ggZORCol())
        noms << z->Support->Nom;
    RetientAppuisChoisis(noms);
    if (avant)
        avant();
    ui->messages.clear();
    exports::FixeTravailleurs(travailleurs);
    Export r;
    r.fiches = ggZORCol()->ExportFicheAppui();
    r.affiche = zorSupportEnveloppe().NumSup->Caption();
    r.dernier = ggZORCol()->Item(ggZORCol()->Count() - 1)->Support->Nom;
    r.c4 = ggZORCol()->GenereFichesMIRALDC4();
    exports::FixeTravailleurs(0);
    // The messages name the files: their folder set aside.
    for (QString m : ui->messages)
        r.messages.push_back(m.replace(dossier, QStringLiteral("<dossier>")));
    for (const QFileInfo& fi : QDir(dossier).entryInfoList(QDir::Files)) {
        QFile f(fi.filePath());
        f.open(QIODevice::ReadOnly);
        r.fichiers[fi.fileName()] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    }
    dechargeZORSupportEnveloppe();
    return r;
}

// The generator's study etude, with its options, written in racine.
QString genere(const QString& racine, const char* etude, const QStringList& options)
{
    QDir(racine).removeRecursively();
    QDir().mkpath(racine);
    const QString classeur = QDir(racine).filePath(QStringLiteral("etude.xlsx"));
    const essai::Execution gen = essai::lance(
        QStringLiteral("python3"),
        QStringList{QStringLiteral(ZOR_SOURCE_DIR "/tools/etude_c6/etude_c6.py"), QString::fromLatin1(etude), classeur}
            + options);
    EXPECT_EQ(gen.statut, 0) << gen.erreur.toStdString();
    return classeur;
}

}

class FichesParalleles : public aide::TestExports {};

TEST_F(FichesParalleles, MemesFichiersQueSurUnCoeur)
{
    AvecUiScriptee ui;
    BaseDeTest base{BaseDeTest::AvecCatalogue{}};
    lectbd::LectureConfig();
    lectbd::ChargeFleches();
    // Every entry of the workbooks dated alike, so that two exports compare byte for byte.
    classeur::FixeDateEntrees(time_t(1700000000));
    const auto remet = qScopeGuard([] { classeur::FixeDateEntrees(std::nullopt); });

    // The generator's study, its options, its poles.
    struct Cas {
        const char* etude;
        QStringList options;
        int poles;
    };
    const Cas cas[] = {
        {"etude-difficile", {}, 8},
        {"etude", {QStringLiteral("--appuis"), QStringLiteral("500")}, 500},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.etude);
        const QString racine = aide::sortie(QStringLiteral("paralleles-") + QString::fromLatin1(c.etude));
        const QString classeur = genere(racine, c.etude, c.options);
        // The pole whose earlier sheet and record are damaged: the third.
        ggZORCol() = std::make_shared<clsZORCol>();
        ggZORCol()->CreationCollection(classeur);
        ASSERT_EQ(ggZORCol()->Count(), c.poles);
        const QString illisible = ggZORCol()->Item(2)->Support->Nom;

        const Export un = exporte(classeur, QDir(racine).filePath(QStringLiteral("un")), 1, illisible);
        const Export huit = exporte(classeur, QDir(racine).filePath(QStringLiteral("huit")), 8, illisible);
        // Every pole's sheet and record written but the damaged pole's, which the reports name.
        EXPECT_FALSE(un.fiches);
        EXPECT_FALSE(un.c4);
        EXPECT_EQ(un.fichiers.size(), size_t(2 * c.poles + 1));
        ASSERT_FALSE(un.messages.empty());
        int nomment = 0;
        for (const QString& m : un.messages)
            if (m.contains(QStringLiteral("non écrites")) && m.contains(illisible))
                ++nomment;
        EXPECT_EQ(nomment, 2);
        // The results window shows the last pole, as after a display of each in turn.
        EXPECT_EQ(un.affiche, un.dernier);
        EXPECT_EQ(huit.affiche, un.dernier);
        // The same on eight workers.
        EXPECT_EQ(huit.fiches, un.fiches);
        EXPECT_EQ(huit.c4, un.c4);
        EXPECT_EQ(huit.messages, un.messages);
        EXPECT_EQ(huit.fichiers, un.fichiers);
    }
}

// Workers the system cannot start are told, and the files are the same: the
// other workers, or the main thread when none started, make them. A step of
// a sheet or record that fails is told with its pole, and the export is not
// reported as whole.
TEST_F(FichesParalleles, TravailleursNonDemarresEtChampsNonRemplis)
{
    AvecUiScriptee ui;
    BaseDeTest base{BaseDeTest::AvecCatalogue{}};
    lectbd::LectureConfig();
    lectbd::ChargeFleches();
    classeur::FixeDateEntrees(time_t(1700000000));
    const auto remet = qScopeGuard([] {
        classeur::FixeDateEntrees(std::nullopt);
        exports::FixeEchecsDemarrage(0);
    });
    const QString racine = aide::sortie(QStringLiteral("paralleles-demarrage"));
    const QString classeur = genere(racine, "etude-difficile", {});
    ggZORCol() = std::make_shared<clsZORCol>();
    ggZORCol()->CreationCollection(classeur);
    ASSERT_EQ(ggZORCol()->Count(), 8);
    const QString illisible = ggZORCol()->Item(2)->Support->Nom;
    const Export un = exporte(classeur, QDir(racine).filePath(QStringLiteral("un")), 1, illisible);

    const int echecs[] = {2, 1000};
    for (int n : echecs) {
        SCOPED_TRACE(n);
        exports::FixeEchecsDemarrage(n);
        const Export e = exporte(classeur, QDir(racine).filePath(QStringLiteral("quatre")), 4, illisible);
        exports::FixeEchecsDemarrage(0);
        EXPECT_EQ(e.fichiers, un.fichiers);
        std::vector<QString> autres;
        int dits = 0;
        for (const QString& m : e.messages) {
            if (m.contains(QStringLiteral("n'ont pu démarrer")))
                ++dits;
            else
                autres.push_back(m);
        }
        EXPECT_GE(dits, 1);
        EXPECT_EQ(autres, un.messages);
    }

    // The fourth pole's address longer than a cell holds.
    const QString nom = ggZORCol()->Item(3)->Support->Nom;
    const Export e = exporte(classeur, QDir(racine).filePath(QStringLiteral("adresse")), 4, illisible, [] {
        ggZORCol()->Item(3)->Support->Adresse = QString(40000, QLatin1Char('a'));
    });
    EXPECT_FALSE(e.fiches);
    EXPECT_FALSE(e.c4);
    int nomment = 0;
    for (const QString& m : e.messages)
        if (m.contains(QStringLiteral("incomplètes, non remplis")) && m.contains(nom + QStringLiteral(" : adresse (")))
            ++nomment;
    EXPECT_EQ(nomment, 2);
}
