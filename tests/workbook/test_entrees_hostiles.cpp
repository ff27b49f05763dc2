// Study workbooks and catalogues as they arrive from elsewhere: numbers no
// study holds, rows past the reader's limit, catalogue values that are no
// numbers. Nothing is read or calculated in silence.
#include "AideLecteur.h"
#include "Programme.h"
#include "calc/ZORCalc.h"
#include "model/Globals.h"
#include "workbook/LecteurEtude.h"
#include <QTemporaryDir>

namespace {

QStringList nomsPoles()
{
    QStringList noms;
    for (const ZORPtr& z : *ggZORCol())
        noms << z->Support->Nom;
    return noms;
}

// Runs Python with the study generator importable as c6; false when it fails.
bool python(const QString& script, const QStringList& arguments, QString* erreur = nullptr)
{
    const QString dossier = QFileInfo(QStringLiteral(ZOR_GENERATEUR_ETUDE)).absolutePath();
    const essai::Execution e =
        essai::lance(QStringLiteral(ZOR_PYTHON),
                     QStringList{QStringLiteral("-c"), QStringLiteral("import sys\nsys.path.insert(0, sys.argv[1])\n"
                                                                      "import etude_c6 as c6\n") + script, dossier} +
                         arguments);
    if (erreur)
        *erreur = QString::fromUtf8(e.erreur);
    return e.statut == 0;
}

}

// A number of a direction that no study holds is refused with the cell named,
// as a text where a number belongs; P1, read before, stays and is calculated.
// The numbers real studies hold still read (letters read 0, as always).
TEST_F(TestLecteur, NombresImpossiblesRefusesAvecLaCellule)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("etude.xlsx");
    // Row 10 is P2's pole row and its first direction; the value is a text
    // unless it is given as a number.
    const QString script = QStringLiteral(
        "f = c6.etude_simple('Etude', 2)\n"
        "v = sys.argv[4]\n"
        "f[sys.argv[3]] = float(v) if sys.argv[5] == 'nombre' else v\n"
        "c6.ecrit_classeur(sys.argv[2], c6.trois(f))\n");
    struct Cas {
        const char* cellule;
        const char* valeur;
        const char* forme;
        QString refus;   // empty: read
    };
    const QString portee = QStringLiteral("doit contenir une portée de 0 à 10000 m");
    const QString angle = QStringLiteral("doit contenir un angle de -4000 à 4000 grades");
    const Cas cas[] = {
        {"T10", "-30", "texte", portee + " : « -30 » ne convient pas."},
        {"T10", "-0,5", "texte", portee + " : « -0,5 » ne convient pas."},
        {"T10", "25000", "nombre", portee + " : « 25000 » ne convient pas."},
        {"T10", "1e400", "texte", portee + " : « 1e400 » ne convient pas."},
        {"U10", "1e300", "nombre", angle + " : « 1E+300 » ne convient pas."},
        {"U10", "-4000,5", "texte", angle + " : « -4000,5 » ne convient pas."},
        {"W10", "9e999", "texte", "doit contenir un nombre : « 9e999 » ne convient pas."},
        {"T10", "0", "texte", {}},
        {"T10", "lettres", "texte", {}},
        {"T10", "10000", "nombre", {}},
        {"U10", "-399,5", "texte", {}},
        {"U10", "4000", "texte", {}},
        {"W10", "1e-400", "texte", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.cellule) + " = " + c.valeur);
        QString erreur;
        ASSERT_TRUE(python(script, {chemin, QString::fromLatin1(c.cellule), QString::fromUtf8(c.valeur),
                                    QString::fromLatin1(c.forme)},
                           &erreur))
            << erreur.toStdString();
        ui().messages.clear();
        litFichier(chemin);
        if (c.refus.isEmpty()) {
            EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().toStdString();
            EXPECT_EQ(nomsPoles(), (QStringList{"P1", "P2"}));
            EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Complete);
            continue;
        }
        const QString message = QStringLiteral("Erreur import liste appuis : la cellule ") + c.cellule +
                                QStringLiteral(" de la feuille « Etude » ") + c.refus;
        EXPECT_EQ(ui().messages, std::vector<QString>{message});
        EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Echec);
        EXPECT_TRUE(journal().contains("import liste appuis, erreur " + message.mid(29)));
        EXPECT_EQ(nomsPoles(), QStringList{"P1"});
        EXPECT_GT(ggZORCol()->Item(0)->Support->EffortMaxi, 0);
    }
}

// Rows past the reader's last row: the reading says where it stopped and
// which pole is the first left out. A pole whose rows go on past the limit is
// left out with the others rather than calculated without its last spans; the
// headless driver exports nothing. Cut between two poles, the poles above are
// all read.
TEST_F(TestLecteur, LignesAuDelaDeLaLimiteDites)
{
    QTemporaryDir dossier;
    // 400 poles of 25 directions: A0399's rows are 9984 to 10008.
    const QString coupe = dossier.filePath("coupe.xlsx");
    ASSERT_TRUE(generateur({"etude", coupe, "--appuis", "400", "--directions", "25", "--catalogue-banc"}));
    // 392 poles of 25 rows and 8 of 24 fill rows 9 to 10000; Q400 is on 10001.
    const QString entre = dossier.filePath("entre.xlsx");
    QString erreur;
    ASSERT_TRUE(python(QStringLiteral("f = c6.entete(c6.Feuille('Etude'))\n"
                                      "r = 9\n"
                                      "for i in range(401):\n"
                                      "    c6.appui(f, r, 'Q%d' % i)\n"
                                      "    for d in range(25 if i < 392 else 24 if i < 400 else 1):\n"
                                      "        c6.direction(f, r, 'CU 7/10', '30', str(d * 10))\n"
                                      "        r += 1\n"
                                      "c6.ecrit_classeur(sys.argv[2], c6.trois(f))\n"),
                       {entre}, &erreur))
        << erreur.toStdString();

    struct Cas {
        QString chemin;
        int poles;
        QString dernier;
        QString message;
    };
    const Cas cas[] = {
        {coupe, 399, "A0398",
         "Attention : la feuille « Etude » a des données au-delà de la ligne 10000, la dernière que ZOR NX lit : la "
         "lecture s'arrête à la ligne 9983. L'appui A0399 (ligne 9984), coupé par cette limite, et les appuis qui le "
         "suivent ne sont pas lus : veuillez partager l'étude en plusieurs classeurs SVP."},
        {entre, 400, "Q399",
         "Attention : la feuille « Etude » a des données au-delà de la ligne 10000, la dernière que ZOR NX lit : la "
         "lecture s'arrête à la ligne 10000. L'appui Q400 (ligne 10001) et les appuis qui le suivent ne sont pas "
         "lus : veuillez partager l'étude en plusieurs classeurs SVP."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.chemin.toStdString());
        ui().messages.clear();
        litFichier(c.chemin);
        EXPECT_EQ(ui().messages, std::vector<QString>{c.message});
        EXPECT_EQ(lecteur::dernierBilan().issue, lecteur::Issue::Arret);
        EXPECT_EQ(lecteur::dernierBilan().message, c.message);
        ASSERT_EQ(ggZORCol()->Count(), c.poles);
        const clsZOR& dernier = *ggZORCol()->Item(c.poles - 1);
        EXPECT_EQ(dernier.Support->Nom, c.dernier);
        int directions = 0;
        for (int n = 0; n < clsZOR::NbNappes; ++n)
            directions += dernier.nbDirTV(n);
        EXPECT_EQ(directions, c.dernier == "Q399" ? 24 : 25);
        for (const ZORPtr& z : *ggZORCol())
            ASSERT_GT(z->NbHypo, 0) << z->Support->Nom.toStdString();
    }

    const QString sortie = dossier.filePath("sortie.xlsx");
    const essai::Execution e =
        essai::lance(QStringLiteral(ZORCALC), {"--db", m_base->chemin(), coupe, "--export", sortie});
    EXPECT_EQ(e.statut, 1) << e.erreur.toStdString();
    EXPECT_TRUE(QString::fromUtf8(e.erreur).contains("A0399")) << e.erreur.toStdString();
    EXPECT_TRUE(QString::fromUtf8(e.erreur).contains("rien n'est exporté")) << e.erreur.toStdString();
    EXPECT_FALSE(QFileInfo::exists(sortie));
}

// A catalogue value the calculation needs that is no number (edited with
// sqlite3: Null, letters, a decimal comma) makes the calculation of every
// pole that uses it incomplete, red, with one message naming the table, the
// row and the column. A column the calculation does not use changes nothing.
TEST_F(TestLecteur, ValeurDuCatalogueQuiNEstPasUnNombre)
{
    // P2 and P3 are green, P1 (pulled one way only) amber.
    lit(QStringLiteral("trois_appuis"));
    ASSERT_EQ(ggZORCol()->Count(), 3);
    std::vector<int> verdicts;
    for (const ZORPtr& z : *ggZORCol())
        verdicts.push_back(ZORCalc::Verdict(*z->Support, true));
    ASSERT_EQ(verdicts, (std::vector<int>{CouleursVerdict::Orange, CouleursVerdict::Vert, CouleursVerdict::Vert}));
    ASSERT_TRUE(ui().messages.empty());

    struct Cas {
        const char* table;
        const char* cle;
        const char* ligne;
        const char* colonne;
        const char* valeur;   // SQL
        QString raison;       // empty: the column changes nothing
    };
    const Cas cas[] = {
        {"Câble", "Nom", "CU 7/10", "Masse linéique", "NULL", "la valeur est vide"},
        {"Câble", "Nom", "CU 7/10", "Diamètre", "'abc'", "« abc » n'est pas un nombre"},
        {"Câble", "Nom", "CU 7/10", "Module d'Young", "'2,0'", "« 2,0 » n'est pas un nombre"},
        {"Support", "RefMirald", "NX8-0", "Effort nominal", "'2,0'", "« 2,0 » n'est pas un nombre"},
        {"Support", "RefMirald", "NX8-0", "Tau en DP", "NULL", "la valeur est vide"},
        {"Hypothèse", "Nom", "A1", "Pression de Vent conducteurs", "'abc'", "« abc » n'est pas un nombre"},
        {"Hypothèse", "Nom", "B1", "Température", "NULL", "la valeur est vide"},
        {"Câble", "Nom", "CU 7/10", "Charge de rupture nominale", "NULL", {}},
        {"Support", "RefMirald", "NX8-0", "Nom", "NULL", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.table) + " " + c.colonne + " = " + c.valeur);
        // Edited while the program is not running, as the catalogue is.
        auto sqlite = [&](const QString& sql) {
            m_base->ferme();
            const essai::Execution e = essai::lance(QStringLiteral("sqlite3"), {m_base->chemin(), sql});
            m_base->ouvre();
            ASSERT_EQ(e.statut, 0) << e.erreur.toStdString();
        };
        const QString ou = QStringLiteral(" WHERE \"%1\" = '%2'").arg(QString::fromUtf8(c.cle), QString::fromUtf8(c.ligne));
        const QString table = QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.table));
        const QString colonne = QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.colonne));
        sqlite(QStringLiteral("CREATE TABLE sauve AS SELECT rowid AS r, %1 AS v FROM %2%3; UPDATE %2 SET %1 = %4%3;")
                   .arg(colonne, table, ou, QString::fromUtf8(c.valeur)));
        ui().messages.clear();
        lit(QStringLiteral("trois_appuis"));
        ASSERT_EQ(ggZORCol()->Count(), 3);
        for (int i = 0; i < 3; ++i) {
            const clsSupport& s = *ggZORCol()->Item(i)->Support;
            EXPECT_EQ(s.CalculIncomplet, !c.raison.isEmpty()) << s.Nom.toStdString();
            EXPECT_EQ(ZORCalc::Verdict(s, true), c.raison.isEmpty() ? verdicts[size_t(i)] : CouleursVerdict::Rouge)
                << s.Nom.toStdString();
        }
        if (c.raison.isEmpty())
            EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().toStdString();
        else
            EXPECT_EQ(ui().messages, std::vector<QString>{QStringLiteral("Erreur : catalogue, table « %1 », ligne « %2 », "
                                                                         "colonne « %3 » : %4 ; le calcul des appuis qui "
                                                                         "l'utilisent est incomplet")
                                                              .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.ligne),
                                                                   QString::fromUtf8(c.colonne), c.raison)});
        sqlite(QStringLiteral("UPDATE %2 SET %1 = (SELECT v FROM sauve WHERE r = %2.rowid)%3; DROP TABLE sauve;")
                   .arg(colonne, table, ou));
    }
}
