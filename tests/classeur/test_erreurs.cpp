// Bad input gets its own French message and nothing else; a failed save
// leaves the previous file byte for byte.
#include "AideClasseur.h"
#include "DisquePlein.h"
#include "classeur/OuvreExcel.h"
#include "classeur/Outils.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/time.h>

using namespace classeur;

namespace {

TEST(Erreurs, ChaqueFichierRefuseASonMessage)
{
    Application xl;
    lectbd::OuvreExcel(xl);
    struct Cas {
        const char* fichier;
        const char* message;
    } cas[] = {
        {"ancien.xls", "est un classeur Excel 97-2003 (.xls), format que ZOR NX ne lit pas : ouvrez-le dans le tableur et enregistrez-le au format Classeur Excel (.xlsx)."},
        {"protege.xlsx", "est protégé par un mot de passe"},
        {"zipchiffre.xlsx", "est protégé par un mot de passe"},
        {"texte.xlsx", "n'est pas un classeur Excel (.xlsx)."},
        {"vide.xlsx", "est vide : ce n'est pas un classeur Excel (.xlsx)."},
        {"tronque.xlsx", "est endommagé ou incomplet"},
        {"document.xlsx", "n'est pas un classeur Excel (.xlsx)."},
        {"binaire.xlsb", "au format binaire Excel (.xlsb)"},
        {"xmlcasse.xlsx", "n'est pas un XML valide"},
        {"absent.xlsx", "est introuvable."},
    };
    for (const Cas& c : cas) {
        const QString chemin = aide::fixture(QString::fromUtf8(c.fichier));
        const ErreurZor e = aide::erreurDe([&] { xl.Workbooks().Add(chemin); });
        EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.message))) << c.fichier << " : " << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(chemin)) << c.fichier;
        // The same bytes handed over in memory get the same answer.
        if (QFile::exists(chemin)) {
            const ErreurZor m = aide::erreurDe([&] { xl.Workbooks().AjouterDepuisOctets(aide::octets(chemin), "en mémoire"); });
            EXPECT_TRUE(m.description().contains(QString::fromUtf8(c.message))) << c.fichier << " : " << m.description().toStdString();
        }
    }
    EXPECT_EQ(xl.Workbooks().Count(), 0);
    EXPECT_FALSE(xl.ActiveWorkbook());
}

TEST(Erreurs, FichiersPiegesRefusesSansExplosionDeMemoireNiDeTemps)
{
    Application xl;
    lectbd::OuvreExcel(xl);
    QElapsedTimer chrono;
    chrono.start();
    // A sheet part that inflates to a gigabyte: refused once the limit is reached.
    Workbook bombe = xl.Workbooks().Add(aide::fixture("bombe.xlsx"));
    EXPECT_EQ(bombe.Sheets(2).Cells(1, 19).Text().trimmed(), "ZORNX 2.13");   // the other sheets read
    const ErreurZor e = aide::erreurDe([&] { bombe.Sheets(1).Cells(1, 1).Text(); });
    EXPECT_TRUE(e.description().contains("trop volumineuse")) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains("xl/worksheets/sheet1.xml"));
    // Elements nested a hundred thousand deep.
    Workbook profond = xl.Workbooks().Add(aide::fixture("profond.xlsx"));
    const ErreurZor p = aide::erreurDe([&] { profond.Sheets(2).Cells(1, 1).Text(); });
    EXPECT_TRUE(p.description().contains("trop profonde")) << p.description().toStdString();
    // Bounded: the part is given up at its limit, long before its gigabyte.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 600L * 1024) << "pic de mémoire (Ko)";
    EXPECT_LT(chrono.elapsed(), 30000);
    // The same cell twice.
    Workbook doublon = xl.Workbooks().Add(aide::fixture("doublon.xlsx"));
    EXPECT_TRUE(aide::erreurDe([&] { doublon.Sheets(2).Cells(1, 1).Text(); }).description().contains("deux fois la cellule A1"));
}

// Parts that each stay under their own limit still add up: the whole reading
// is bounded, and the message says the file is too large, not that its XML is
// invalid.
TEST(Erreurs, LaLectureEntiereEstBornee)
{
    Application xl;
    lectbd::OuvreExcel(xl);
    Workbook wb = xl.Workbooks().Add();
    while (wb.Sheets().Count() < 3)
        wb.Sheets().Add(std::nullopt, wb.Sheets(wb.Sheets().Count()));
    for (int f = 1; f <= 3; ++f)
        for (int i = 1; i <= 200; ++i)
            wb.Sheets(f).Cells(i, 1).Value(i);
    const QByteArray octets = wb.EnregistrerEnOctets();
    using detail::Limites;
    using detail::limites;
    const Limites avant = limites();
    struct Retour {
        Limites l;
        ~Retour() { limites() = l; }
    } retour{avant};
    limites().elementsMax = 2000;          // each sheet: about 1000 tags
    limites().elementsTotalMax = 2500;
    Workbook lu = xl.Workbooks().AjouterDepuisOctets(octets, "en mémoire");
    const ErreurZor e = aide::erreurDe([&] {
        for (int f = 1; f <= 3; ++f)
            lu.Sheets(f).Cells(200, 1).Text();
    });
    EXPECT_TRUE(e.description().contains("est trop volumineux pour être lu")) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains("plus de 2500 balises")) << e.description().toStdString();
    // The same file within the bound reads whole.
    limites().elementsTotalMax = 100000;
    Workbook entier = xl.Workbooks().AjouterDepuisOctets(octets, "en mémoire");
    for (int f = 1; f <= 3; ++f)
        EXPECT_EQ(entier.Sheets(f).Cells(200, 1).Text(), "200");
}

// The file beside the target exceeds what the process may write: the save
// fails, the previous file stays as it was and nothing is left behind.
TEST(Erreurs, UnEnregistrementQuiEchoueLaisseLeFichierPrecedentIntact)
{
    Application xl;
    lectbd::OuvreExcel(xl);
    const QString dossier = aide::sortie("enregistrement_atomique");
    QDir(dossier).removeRecursively();
    QDir().mkpath(dossier);
    const QString cible = dossier + "/etude.xlsx";
    ASSERT_TRUE(QFile::copy(aide::fixture("modele.xlsx"), cible));
    const QByteArray avant = aide::octets(cible);

    Workbook wb = xl.Workbooks().Add(cible);
    Worksheet ws = wb.Sheets(1);
    for (int r = 1; r <= 400; ++r)
        for (int c = 1; c <= 20; ++c)
            ws.Cells(r, c).Value(QStringLiteral("texte %1-%2 à écrire").arg(r).arg(c));

    struct rlimit ancienne;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &ancienne), 0);
    auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit petite = ancienne;
    petite.rlim_cur = 8192;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &petite), 0);
    const ErreurZor e = aide::erreurDe([&] { wb.SaveAs(cible); });
    setrlimit(RLIMIT_FSIZE, &ancienne);
    std::signal(SIGXFSZ, ancienSignal);

    EXPECT_TRUE(e.description().startsWith(QString::fromUtf8("Impossible d'enregistrer le classeur « ") + cible)) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains(" : disque plein")) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains("Le fichier précédent est conservé."));
    EXPECT_EQ(aide::octets(cible), avant);
    EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList{"etude.xlsx"});

    // A new file: no earlier one to speak of, and none left half-written.
    const QString neuf = dossier + "/neuf.xlsx";
    {
        essai::DisquePlein plein(8192);
        const ErreurZor n = aide::erreurDe([&] { wb.SaveAs(neuf); });
        EXPECT_TRUE(n.description().contains(" : disque plein")) << n.description().toStdString();
        EXPECT_FALSE(n.description().contains("précédent")) << n.description().toStdString();
    }
    EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList{"etude.xlsx"});
    // Once there is room again, the same workbook saves over it, and clears
    // the temporaries a killed save of that file left (only those).
    for (const char* reste : {"/.etude.xlsx.0badc0de.tmp", "/.etude.xlsx.1234abcd.tmp.Xy12Zt", "/.autre.xlsx.0badc0de.tmp"}) {
        QFile f(dossier + reste);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\3\4 interrompu");
    }
    wb.SaveAs(cible);
    EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden), (QStringList{".autre.xlsx.0badc0de.tmp", "etude.xlsx"}));
    EXPECT_NE(aide::octets(cible), avant);
    EXPECT_EQ(xl.Workbooks().Add(cible).Sheets(1).Cells(400, 20).Text(), QString::fromUtf8("texte 400-20 à écrire"));
}

TEST(Erreurs, EnregistrementsImpossibles)
{
    Application xl;
    lectbd::OuvreExcel(xl);
    Workbook wb = xl.Workbooks().Add();
    EXPECT_TRUE(aide::erreurDe([&] { wb.SaveAs(aide::sortie("dossier_absent/x.xlsx")); }).description().contains("n'existe pas"));
    EXPECT_TRUE(aide::erreurDe([&] { wb.SaveAs(aide::sortie("")); }).description().contains("dossier"));
    EXPECT_TRUE(aide::erreurDe([&] { wb.SaveAs(aide::sortie("x.xls"), 56); }).description().contains("format"));
    EXPECT_TRUE(aide::erreurDe([&] { wb.Save(); }).description().contains("SaveAs"));
    wb.Close();
    EXPECT_TRUE(aide::erreurDe([&] { wb.SaveAs(aide::sortie("ferme.xlsx")); }).description().contains("fermé"));
}

}
