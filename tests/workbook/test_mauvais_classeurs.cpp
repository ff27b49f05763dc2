// Workbooks the reader refuses or stops on: each gives its message and
// nothing else, keeps what it must, and the file stays as it was.
#include "AideLecteur.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "workbook/LecteurEtude.h"
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kFormat = QStringLiteral(
    "Attention : le format de cette annexe C6 ne respecte pas le format ZOR NX 2.13.\r\n\r\n"
    "Il faut que la deuxième feuille s'appelle 'Bases' au format 2.13 et que la troisième feuille s'appelle 'Photos'. "
    "Veuillez vous conformer au modèle annexe C6 fourni");
const QString kVersion = QStringLiteral(
    "Attention : le format de cette annexe C6 ne respecte pas les règles ZORNX 2.13.\r\n"
    "Veuillez utiliser le modèle fourni : Annexe C6-Fichier des appuis avec câbles aériens.xlsx");

bool calcule(const ZORPtr& z) { return z->NbHypo > 0; }

}

// Refused formats and data stops: the Part's messages exactly, the poles kept.
TEST_F(TestLecteur, FormatsEtArretsSurDonnees)
{
    struct Cas {
        const char* fichier;
        std::vector<QString> messages;
        QStringList poles;
    };
    const QString arret = QStringLiteral(" non reconnu, veuillez revoir vos données SVP");
    const Cas cas[] = {
        {"format_inverse", {kFormat}, {}},
        {"format_casse", {kFormat}, {}},
        {"deux_feuilles", {kFormat}, {}},
        {"tampon_blancs", {}, {"P1", "P2"}},
        {"tampon_minuscules", {kVersion}, {"P1", "P2"}},
        {"type_appui_inconnu", {"Attention ligne 12 : type d'appui INCONNU-9" + arret}, {"P1", "P2"}},
        {"nappe_inconnue",
         {"Attention ligne 11 : type de nappe Haute  non reconnue, veuillez revoir vos données SVP"},
         {"P1", "P2"}},
        {"cable_inconnu_appui",
         {"Erreur : cable CU 99 non trouvé en BD", "Attention ligne 10 : type de câble CU 99" + arret},
         {"P1"}},
        // The pole keeps the unknown cable: its calculation meets it again.
        {"cable_inconnu_direction",
         {"Erreur : cable CU 99 non trouvé en BD", "Attention ligne 11 : type de câble CU 99" + arret,
          "Erreur : cable CU 99 non trouvé en BD"},
         {"P1", "P2"}},
        {"hbt", {"Attention, appui P1 : le voisinage électrique HTB ne doit plus être utilisé, merci de préciser"},
         {"P1", "P2"}},
        // Row 9 ends the data: the poles below are said not to be read.
        {"fin_donnees",
         {"Attention : la ligne 9 de la feuille « Etude » n'a ni câble ni forfait de branchement : ZOR NX y voit la fin "
          "des données et la lecture s'arrête à la ligne 8. L'appui P1 (ligne 9) et les appuis qui le suivent ne sont "
          "pas lus : veuillez supprimer ou compléter cette ligne SVP."},
         {}},
        {"sans_adresse",
         {"Attention : la ligne 11 de la feuille « Etude » n'a ni câble ni forfait de branchement : ZOR NX y voit la "
          "fin des données et la lecture s'arrête à la ligne 10. L'appui P3 (ligne 11) et les appuis qui le suivent ne "
          "sont pas lus : veuillez supprimer ou compléter cette ligne SVP.",
          "Attention, vous ne pourrez pas exporter l'annexe C6 car il y a des adresses manquantes : P1, P2, "},
         {"P1", "P2"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        const QByteArray avant = octetsFichier(fixtureEtude(c.fichier));
        ui().messages.clear();
        lit(c.fichier);
        EXPECT_EQ(ui().messages, c.messages);
        EXPECT_EQ(nomsPoles(), c.poles);
        for (const ZORPtr& z : *ggZORCol())
            EXPECT_TRUE(calcule(z));
        EXPECT_EQ(octetsFichier(fixtureEtude(c.fichier)), avant);
    }
}

TEST_F(TestLecteur, CeQueGardeUnArret)
{
    lit("nappe_inconnue");
    EXPECT_EQ(ggZORCol()->Item(1)->nbDirTV(1), 1);   // the direction before the stop
    lit("cable_inconnu_direction");
    const ZORPtr p2 = ggZORCol()->Item(1);
    ASSERT_EQ(p2->nbDirTV(1), 2);
    EXPECT_EQ(p2->DirTV(1, 1)->Cable, "CU 99");       // as the row stored it
    EXPECT_DOUBLE_EQ(p2->DirTV(1, 1)->Angle, 200);
    lit("hbt");
    EXPECT_EQ(ggZORCol()->Item(0)->Support->VoisinageElec, "BTC");
    EXPECT_EQ(ggZORCol()->Item(1)->Support->VoisinageElec, "HTB");
    lit("sans_adresse");
    EXPECT_EQ(ggZORCol()->Item(0)->Support->ForfaitBranchementsFO, 1);
    EXPECT_EQ(ggZORCol()->Item(0)->nbDirTV(1), 0);
}

// Failures: one message "Erreur import liste appuis : " and its log line; the
// poles appended so far stay, placed in the plan table, and are calculated as
// at the end of a whole reading (none shows a verdict it was not calculated
// for, the first one is current); nothing of the study before stays in the
// plan table or the calibration (none of these workbooks has a readable
// one); the study file path as it was when the file could not be opened.
TEST_F(TestLecteur, EchecsDeLecture)
{
    struct Cas {
        const char* fichier;
        QString feuille;           // answer to the sheet choice
        QStringList poles;
        QString dansDescription;   // a part of the description
    };
    const Cas cas[] = {
        {"direction_orpheline", "1", {}, "ligne 9"},
        {"quarante_deux", "1", {"P1", "P2"}, "ligne 51"},
        {"plan_plein", "1",
         {"Q0", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7", "Q8", "Q9", "Q10", "Q11", "Q12"},
         "Q12-7"},
        {"valeur_erreur", "1", {"P1"}, "#N/A"},
        {"gras_mixte", "1", {"P1"}, "S10"},
        {"feuille_graphique", "2", {}, "Graphique"},
        {"calage_texte", "1", {"P1", "P2"}, "C7 de la feuille « Calage Raster »"},
        {"ancien_xls", "1", {}, ".xlsx"},
        {"protege", "1", {}, "mot de passe"},
        {"pas_un_classeur", "1", {}, "classeur"},
        {"tronque", "1", {}, "classeur"},
        {"binaire_xlsb", "1", {}, "xlsb"},
        {"profond", "1", {}, "trop profonde"},
        {"absent", "1", {}, "absent"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        ui().messages.clear();
        lecteur::choixFeuille() = [&](const QStringList&) { return c.feuille; };
        Graphique::VideTablePlan();
        ggNomsAppuis[0] = QStringLiteral("AVANT");
        ggNbNomsAppuis = 1;
        ggCalageAppui = {0, -1, -1};
        ggCalageX = {1, 2, 3};
        ggFichierRaster = QStringLiteral("avant.jpg");
        ggFichierListeAppuis = QStringLiteral("avant.xlsx");
        const ZORPtr courant = ggZOR();
        const QByteArray avant = octetsFichier(fixtureEtude(c.fichier));
        QFile::remove(m_log);

        lit(c.fichier);

        ASSERT_EQ(ui().messages.size(), 1u);
        const QString& m = ui().messages[0];
        EXPECT_TRUE(m.startsWith("Erreur import liste appuis : ")) << m.toStdString();
        const QString description = m.mid(29);
        EXPECT_TRUE(description.contains(c.dansDescription)) << m.toStdString();
        ASSERT_FALSE(journal().isEmpty());
        EXPECT_TRUE(journal().contains("import liste appuis, erreur " + description));
        EXPECT_EQ(nomsPoles(), c.poles);
        for (const ZORPtr& z : *ggZORCol()) {
            EXPECT_TRUE(calcule(z)) << z->Support->Nom.toStdString();
            EXPECT_GT(z->Support->EffortMaxi, 0) << z->Support->Nom.toStdString();
        }
        EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Echec);
        EXPECT_EQ(lecteur::dernierBilan().message, m);
        EXPECT_EQ(Graphique::IndiceSupport("AVANT"), -1);
        for (const QString& p : c.poles)
            EXPECT_GE(Graphique::IndiceSupport(p), 0) << p.toStdString();
        if (c.poles.isEmpty()) {
            EXPECT_EQ(ggNomsAppuis[0], "");
            EXPECT_EQ(ggNbNomsAppuis, 0);
        }
        EXPECT_EQ(ggFichierRaster, "");
        EXPECT_EQ(ggCalageAppui, (std::array<int, 3>{-1, -1, -1}));
        EXPECT_EQ(ggCalageX, (std::array<double, 3>{kCalageNonDefini, kCalageNonDefini, kCalageNonDefini}));
        EXPECT_EQ(ggZOR(), c.poles.isEmpty() ? courant : ggZORCol()->Item(0));
        EXPECT_EQ(ui().pointeurs.back(), ihm::Pointeur::Fleche);
        EXPECT_EQ(octetsFichier(fixtureEtude(c.fichier)), avant);
        // The path is set once the workbook is made: not for a file refused
        // when it is opened.
        const bool refuse = QStringList{"ancien_xls", "protege", "pas_un_classeur", "tronque", "binaire_xlsb", "absent"}
                                .contains(c.fichier);
        EXPECT_EQ(ggFichierListeAppuis, refuse ? QStringLiteral("avant.xlsx") : fixtureEtude(c.fichier));
    }
}

// A reading stopped on a row or ended by a failure, after another study was
// read: the poles kept have their places in the plan table, the calibration
// sheet (when it can be read) is read for them, and nothing of the study
// before is left in the plan table or the calibration.
TEST_F(TestLecteur, LectureInterrompueGardeSesAppuisPlaces)
{
    struct Cas {
        const char* fichier;
        lecteur::Issue issue;
        bool calage;   // the calibration sheet read
        std::vector<QString> plan;
    };
    // On three poles, P2's direction names P3, whose row was not read.
    const Cas cas[] = {
        {"calage_apres_arret", lecteur::Issue::Arret, true, {"P1", "P2", "P3", ""}},
        {"calage_apres_erreur", lecteur::Issue::Echec, true, {"P1", "P2", "P3", ""}},
        {"calage_texte", lecteur::Issue::Echec, false, {"P1", "P2", "", ""}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        // The study before: E1 and E2, calibrated on E2.
        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("2"); };
        lit("cinq_feuilles");
        ASSERT_EQ(nomsPoles(), (QStringList{"E1", "E2"}));
        ggFichierRaster = QStringLiteral("avant.jpg");
        ggCalageAppui = {Graphique::IndiceSupport("E2"), -1, -1};
        ggCalageX = {1, 2, 3};
        ggCalageY = {4, 5, 6};

        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("1"); };
        ui().messages.clear();
        lit(c.fichier);
        EXPECT_EQ(lecteur::dernierBilan().issue, c.issue);
        EXPECT_EQ(ui().messages.size(), 1u);
        ASSERT_EQ(nomsPoles(), (QStringList{"P1", "P2"}));
        for (const ZORPtr& z : *ggZORCol())
            EXPECT_TRUE(calcule(z));
        EXPECT_EQ(std::vector<QString>(ggNomsAppuis.begin(), ggNomsAppuis.begin() + 4), c.plan);
        EXPECT_EQ(ggNbNomsAppuis, int(c.plan.size() - std::count(c.plan.begin(), c.plan.end(), QString())));
        if (c.calage) {
            EXPECT_EQ(ggFichierRaster, "/plans/fond.jpg");
            EXPECT_EQ(ggCalageAppui, (std::array<int, 3>{1, -1, -1}));
            EXPECT_EQ(ggCalageX, (std::array<double, 3>{120.5, 300, 0}));
        } else {
            EXPECT_EQ(ggFichierRaster, "");
            EXPECT_EQ(ggCalageAppui, (std::array<int, 3>{-1, -1, -1}));
            EXPECT_EQ(ggCalageX, (std::array<double, 3>{kCalageNonDefini, kCalageNonDefini, kCalageNonDefini}));
            EXPECT_EQ(ggCalageY, (std::array<double, 3>{kCalageNonDefini, kCalageNonDefini, kCalageNonDefini}));
        }
    }
    // Refused, or no sheet chosen: no pole, an empty plan table, no calibration.
    for (const char* fichier : {"format_inverse", "calage"}) {
        SCOPED_TRACE(fichier);
        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("1"); };
        lit("calage");
        ASSERT_EQ(ggCalageAppui[0], 1);
        lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("-1"); };
        lit(fichier);
        EXPECT_EQ(ggZORCol()->Count(), 0);
        EXPECT_EQ(ggNomsAppuis[0], "");
        EXPECT_EQ(ggNbNomsAppuis, 0);
        EXPECT_EQ(ggFichierRaster, "");
        EXPECT_EQ(ggCalageAppui, (std::array<int, 3>{-1, -1, -1}));
    }
}

// Two poles of one name: read, with one warning naming the name. A formula
// without its calculated value: the message says so, not that the pole type
// is unknown.
TEST_F(TestLecteur, NomsEnDoubleEtFormuleSansValeur)
{
    lit("noms_doubles");
    EXPECT_EQ(nomsPoles(), (QStringList{"P1", "P2", "P1"}));
    EXPECT_EQ(ui().messages, std::vector<QString>{"Attention, plusieurs appuis portent le même nom : P1 ; le plan et les "
                                                  "exports par appui ne les distinguent pas, veuillez revoir vos données SVP"});
    for (const ZORPtr& z : *ggZORCol())
        EXPECT_TRUE(calcule(z));
    EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Complete);

    ui().messages.clear();
    lit("formule_sans_valeur");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], "Erreur import liste appuis : la cellule B10 de la feuille « Etude » contient une formule "
                                "sans valeur calculée : ouvrez le classeur dans un tableur (Excel, LibreOffice) et "
                                "enregistrez-le pour que ses formules soient calculées.");
    EXPECT_EQ(nomsPoles(), QStringList{"P1"});
    EXPECT_TRUE(calcule(ggZORCol()->Item(0)));
}

// A pipe named .xlsx is refused at once with the unreadable-file message
// (opened, it would wait for a writer for ever: a writer comes after 30
// seconds so that a failing reader does not hang the tests).
TEST_F(TestLecteur, TubeNommeRefuse)
{
    QTemporaryDir dossier;
    const QString tube = dossier.filePath("tube.xlsx");
    ASSERT_EQ(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    // A reader that waits on the pipe is let go after 30 s by the writer,
    // which tells it: the pipe was refused only if the writer never had to
    // open it.
    std::atomic<bool> fini = false, debloque = false;
    std::thread ecrivain([&] {
        for (int i = 0; i < 300 && !fini; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!fini) {
            debloque = true;
            const int fd = ::open(QFile::encodeName(tube).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    litFichier(tube);
    fini = true;
    ecrivain.join();
    EXPECT_FALSE(debloque) << "the reader waited on the pipe";
    EXPECT_EQ(ui().messages, std::vector<QString>{"Erreur import liste appuis : Le fichier « " + tube +
                                                  " » ne peut pas être lu : ce n'est pas un fichier ordinaire."});
    EXPECT_EQ(ggZORCol()->Count(), 0);
}
