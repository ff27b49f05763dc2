// Settings row, version upgrade, sag tables, and the saves of the settings
// editors.
#include "BaseDeTest.h"
#include "DisquePlein.h"
#include <QDir>
#include "model/Globals.h"
#include "UiScriptee.h"
#include "refdb/lectbd.h"
#include <gtest/gtest.h>

namespace {

// Every global the settings readers fill goes back to an empty string or zero here. A later check
// against 0 or an empty string can then pass only if nothing was read since.
void remetReglages()
{
    ggVersionBD.clear();
    ggFichierCOMAC.clear();
    ggForfaitCuivre = ggForfaitFibre = ggForfaitCuivreDP = ggForfaitFibreDP = 0;
    // `= {}` sets all six elements of each array to zero. SansBaseRienNEstLu compares ggPortees
    // with exactly that.
    ggPortees = ggFleches = ggFlechesERDF = {};
}

// Values held after rounding, within the last bit.
void attendu(const std::array<double, 6>& obtenu, const std::array<double, 6>& voulu)
{
    // The index is streamed with each failure, so the failing slot is named. For example, "indice
    // 2" points at the 0.125 sag.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(obtenu[i], voulu[i]) << "indice " << i;
}

QVariant valeur(const QString& sql)
{
    QSqlQuery q = lectbd::Requete(sql);
    return q.next() ? q.value(0) : QVariant();
}

// The script drops Version and FichierCOMAC from Config and inserts only the four flat rates. The
// test below reads such a database as version "1.16".
const char* kConfig116 = R"sql(
ALTER TABLE Config DROP COLUMN Version;
ALTER TABLE Config DROP COLUMN FichierCOMAC;
INSERT INTO Config (ForfaitBranchementCuivreNX, ForfaitBranchementFibreNX, ForfaitBranchementCuivreNX_DP,
                    ForfaitBranchementFibreNX_DP) VALUES (20, 15, 10, 7.5);
)sql";

TEST(Reglages, MiseANiveauDUneBase116)
{
    remetReglages();
    BaseDeTest base{QString::fromLatin1(kConfig116)};
    // The version is read before MajBD, and LectureConfig runs after it. The upgrade writes
    // Version 1.17 and the COMAC path, and keeps the rates 20, 15, 10 and 7.5 from the script.
    lectbd::LectureVersionBD();
    EXPECT_EQ(ggVersionBD, QStringLiteral("1.16"));
    lectbd::MajBD();
    EXPECT_EQ(valeur(QStringLiteral("SELECT Version FROM Config")).toString(), QStringLiteral("1.17"));
    lectbd::LectureConfig();
    EXPECT_EQ(ggFichierCOMAC, QStringLiteral("C:\\COMAC\\COMAC.EXE"));
    EXPECT_EQ(ggForfaitCuivre, 20);
    EXPECT_EQ(ggForfaitFibre, 15);
    EXPECT_EQ(ggForfaitCuivreDP, 10);
    EXPECT_EQ(ggForfaitFibreDP, 7.5);
    // The version in memory stays the one read before the upgrade.
    EXPECT_EQ(ggVersionBD, QStringLiteral("1.16"));
}

TEST(Reglages, MiseANiveauSeulementPourLaVersion116)
{
    // A later version, a higher major and an empty string all leave FichierCOMAC at 'X' after
    // MajBD. So no upgrade statement runs for them.
    for (const char* version : {"1.17", "2.0", ""}) {
        remetReglages();
        // %1 takes the version text, so the empty case inserts Version ''.
        BaseDeTest base{QStringLiteral("INSERT INTO Config (Version, FichierCOMAC) VALUES ('%1', 'X')")
                            .arg(QLatin1String(version))};
        lectbd::LectureVersionBD();
        EXPECT_EQ(ggVersionBD, QLatin1String(version));
        lectbd::MajBD();
        EXPECT_EQ(valeur(QStringLiteral("SELECT FichierCOMAC FROM Config")).toString(), QStringLiteral("X"));
    }
    // A Version column that already says "1.16": the first statement fails, nothing changes.
    remetReglages();
    BaseDeTest base{QStringLiteral("INSERT INTO Config (Version, FichierCOMAC) VALUES ('1.16', 'X')")};
    lectbd::LectureVersionBD();
    EXPECT_THROW(lectbd::MajBD(), ErreurZor);
    // The two reads after the throw show the row as it was: no part of the upgrade was kept.
    EXPECT_EQ(valeur(QStringLiteral("SELECT Version FROM Config")).toString(), QStringLiteral("1.16"));
    EXPECT_EQ(valeur(QStringLiteral("SELECT FichierCOMAC FROM Config")).toString(), QStringLiteral("X"));
}

TEST(Reglages, CheminCOMACNulNEmpechePasLesForfaits)
{
    remetReglages();
    BaseDeTest base{QStringLiteral("INSERT INTO Config (Version, FichierCOMAC, ForfaitBranchementCuivreNX, "
                                   "ForfaitBranchementFibreNX, ForfaitBranchementCuivreNX_DP, "
                                   "ForfaitBranchementFibreNX_DP) VALUES ('1.17', NULL, 20, 15, NULL, 7.5)")};
    // A NULL path reads as a null QString and a NULL rate as 0. The other rates are still read:
    // 20, 15, 0 and 7.5.
    lectbd::LectureConfig();
    EXPECT_EQ(ggFichierCOMAC, QString());
    EXPECT_EQ(ggForfaitCuivre, 20);
    EXPECT_EQ(ggForfaitFibre, 15);
    EXPECT_EQ(ggForfaitCuivreDP, 0);
    EXPECT_EQ(ggForfaitFibreDP, 7.5);
}

TEST(Reglages, SansBaseRienNEstLu)
{
    remetReglages();
    // With the base closed, the version still reads as "1.16". The upgrade, the settings and the
    // sags throw ErreurZor, and the globals keep their reset values.
    lectbd::FermeBase();
    lectbd::LectureVersionBD();
    EXPECT_EQ(ggVersionBD, QStringLiteral("1.16"));
    EXPECT_THROW(lectbd::MajBD(), ErreurZor);
    EXPECT_THROW(lectbd::LectureConfig(), ErreurZor);
    EXPECT_THROW(lectbd::ChargeFleches(), ErreurZor);
    EXPECT_EQ(ggFichierCOMAC, QString());
    EXPECT_EQ(ggForfaitCuivre, 0);
    EXPECT_EQ(ggPortees, (std::array<double, 6>{}));
}

TEST(Reglages, FlechesLesSixPlusCourtesPorteesArrondies)
{
    remetReglages();
    // Eight rows are in Fleche, but only the six shortest spans are kept, in span order: the 80 m
    // and 70 m rows are left out. Sags are rounded to two decimals: 1.2349 gives 1.23, 1.236 gives
    // 1.24, 0.125 gives 0.12, and a NULL sag gives 0.
    BaseDeTest base{QStringLiteral(
        "INSERT INTO Fleche VALUES (0, 80, 9), (1, 10, 1.2349), (2, 20, 1.236), (3, 30, 0.125), (4, 40, NULL), "
        "(5, 50.55, 2), (6, 60, 3), (7, 70, 4);"
        "INSERT INTO FlecheERDF VALUES (0, 10, 0.3), (1, 20, 0.5), (2, 30, 0.9), (3, 40, 1.3), (4, 50, 1.9), "
        "(5, 60, 2.554);")};
    lectbd::ChargeFleches();
    EXPECT_EQ(ggPortees, (std::array<double, 6>{10, 20, 30, 40, 50.55, 60}));
    attendu(ggFleches, {1.23, 1.24, 0.12, 0, 2, 3});
    // The ERDF table fills only its own sags; its 2.554 becomes 2.55. The spans stay the ones read
    // from Fleche, so slot 4 is still 50.55 and not 50.
    lectbd::ChargeFlechesERDF();
    attendu(ggFlechesERDF, {0.3, 0.5, 0.9, 1.3, 1.9, 2.55});
    EXPECT_EQ(ggPortees[4], 50.55);
}

TEST(Reglages, FlechesIncompletesOuPorteeNulle)
{
    remetReglages();
    // With only four rows, the last two spans and sags stay 0.
    BaseDeTest base{QStringLiteral("INSERT INTO Fleche VALUES (0, 20, 0.35), (1, 30, 0.55), (2, 40, 0.8), (3, 50, 1.1)")};
    lectbd::ChargeFleches();
    EXPECT_EQ(ggPortees, (std::array<double, 6>{20, 30, 40, 50, 0, 0}));
    attendu(ggFleches, {0.35, 0.55, 0.8, 1.1, 0, 0});

    // A Null span sorts first and ends the loading at once.
    remetReglages();
    // The row is added to the base already filled above. The throw leaves the arrays as
    // remetReglages set them: all zeros.
    base.execute(QStringLiteral("INSERT INTO Fleche VALUES (4, NULL, 1)"));
    EXPECT_THROW(lectbd::ChargeFleches(), ErreurZor);
    EXPECT_EQ(ggPortees, (std::array<double, 6>{}));
}

TEST(Reglages, EnregistrementDesFleches)
{
    remetReglages();
    BaseDeTest base{BaseDeTest::AvecCatalogue{}};
    // Comma and dot both read as the decimal separator, and spaces around a number are ignored:
    // "12,5" gives 12.5 and " 0.5 " gives 0.5. The SQL concatenation shows the value stored as the
    // number 12.5.
    lectbd::EnregistreFleches(false, {"12,5", "25", "35.5", "45", "55", "75"}, {"0,35", " 0.5 ", "1", "1,2", "1.5", "2"});
    EXPECT_EQ(ggPortees, (std::array<double, 6>{12.5, 25, 35.5, 45, 55, 75}));
    EXPECT_EQ(ggFleches, (std::array<double, 6>{0.35, 0.5, 1, 1.2, 1.5, 2}));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Portee || '/' || Fleche FROM Fleche WHERE Numero=0")).toString(),
              QStringLiteral("12.5/0.35"));

    // A sag that is not a number, or a table the calculation could not use:
    // nothing of the table is written.
    const std::array<double, 6> erdfAvant = ggFlechesERDF;
    // The three refusals are a sag that is not a number, the span 30 given twice, and a negative
    // sag. None of them changes the ERDF sags, the spans in memory or any row.
    EXPECT_THROW(lectbd::EnregistreFleches(true, {"20", "30", "40", "50", "60", "80"}, {"0,4", "0.6", "abc", "1", "2", "3"}),
                 ErreurZor);
    EXPECT_THROW(lectbd::EnregistreFleches(true, {"20", "30", "30", "50", "60", "80"}, {"0,4", "0.6", "1", "1", "2", "3"}),
                 ErreurZor);
    EXPECT_THROW(lectbd::EnregistreFleches(true, {"20", "30", "40", "50", "60", "80"}, {"0,4", "-0.6", "1", "1", "2", "3"}),
                 ErreurZor);
    EXPECT_EQ(ggFlechesERDF, erdfAvant);
    EXPECT_EQ(ggPortees[1], 25);
    EXPECT_EQ(ggPortees[2], 35.5);
    EXPECT_EQ(valeur(QStringLiteral("SELECT Fleche FROM FlecheERDF WHERE Numero=2")).toDouble(), 0.9);
    EXPECT_EQ(valeur(QStringLiteral("SELECT Portee FROM Fleche WHERE Numero=1")).toDouble(), 25);
    // An empty text, a text with two commas, a number followed by a statement, and "inf" are each
    // refused. The row count staying 6 shows no row was added or dropped.
    for (const char* mauvais : {"", "1,2,3", "0.3; DELETE FROM Fleche", "inf"})
        EXPECT_THROW(lectbd::EnregistreLigneFleche(false, 0, QStringLiteral("20"), QString::fromLatin1(mauvais)),
                     ErreurZor)
            << mauvais;
    // A span is read whole, as a sag is: "75 m" is no number.
    EXPECT_THROW(lectbd::EnregistreLigneFleche(false, 0, QStringLiteral("75 m"), QStringLiteral("2")), ErreurZor);
    EXPECT_EQ(valeur(QStringLiteral("SELECT count(*) FROM Fleche")).toInt(), 6);
}

TEST(Reglages, EnregistrementSurUnDisquePleinNommeLaBase)
{
    remetReglages();
    BaseDeTest base{BaseDeTest::AvecCatalogue{}};
    lectbd::ChargeFleches();
    const std::array<double, 6> avant = ggFleches;
    QString message;
    {
        // The save runs only while the DisquePlein object lives. The scope ends before the checks,
        // so the save at the end of the test runs without it.
        essai::DisquePlein plein(0);
        try {
            lectbd::EnregistreLigneFleche(false, 0, QStringLiteral("20"), QStringLiteral("0.77"));
            ADD_FAILURE() << "saved on a full disk";
        } catch (const ErreurZor& e) {
            message = e.description();
        }
    }
    // The message counts the row from 1, so index 0 is "portée n° 1". It names the base file with
    // the platform's separators.
    EXPECT_TRUE(message.startsWith(QStringLiteral("portée n° 1 : Base de données : le fichier \"%1\" ne peut pas être")
                                       .arg(QDir::toNativeSeparators(base.chemin()))))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("disque plein"))) << message.toStdString();
    // Nothing changed, in the file or in memory, and the next save goes through.
    EXPECT_EQ(ggFleches, avant);
    EXPECT_DOUBLE_EQ(valeur(QStringLiteral("SELECT Fleche FROM Fleche WHERE Numero=0")).toDouble(), avant[0]);
    lectbd::EnregistreLigneFleche(false, 0, QStringLiteral("20"), QStringLiteral("0.77"));
    EXPECT_EQ(valeur(QStringLiteral("SELECT Fleche FROM Fleche WHERE Numero=0")).toDouble(), 0.77);
}

TEST(Reglages, EnregistrementDesForfaits)
{
    remetReglages();
    BaseDeTest base{BaseDeTest::AvecCatalogue{}};
    // The column is set to 0 first. The 30 read after the save can then only come from
    // EnregistreForfaits, although none of its four texts is 30.
    base.execute(QStringLiteral("UPDATE Config SET ForfaitBranchementFibreERDF = 0"));
    lectbd::EnregistreForfaits(QStringLiteral("2,5"), QStringLiteral("3"), QStringLiteral("1.5"), QStringLiteral("1"));
    EXPECT_EQ(ggForfaitCuivre, 2.5);
    EXPECT_EQ(ggForfaitFibre, 3);
    EXPECT_EQ(ggForfaitCuivreDP, 1.5);
    EXPECT_EQ(ggForfaitFibreDP, 1);
    EXPECT_EQ(valeur(QStringLiteral("SELECT ForfaitBranchementFibreERDF FROM Config")).toDouble(), 30);
    // Saved where start-up reads them.
    remetReglages();
    lectbd::LectureConfig();
    EXPECT_EQ(ggForfaitCuivre, 2.5);
    EXPECT_EQ(ggForfaitCuivreDP, 1.5);

    // An empty box: nothing is written, memory matches the database; the box
    // is named.
    try {
        // The third text is empty. The error names that box, and neither the 4 and 5 before it nor
        // the 6 after it reach memory or the database.
        lectbd::EnregistreForfaits(QStringLiteral("4"), QStringLiteral("5"), QString(), QStringLiteral("6"));
        ADD_FAILURE();
    } catch (const ErreurZor& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("branchements monopaires en cuivre (en DP)")))
            << e.description().toStdString();
    }
    EXPECT_EQ(ggForfaitCuivre, 2.5);
    EXPECT_EQ(ggForfaitFibre, 3);
    EXPECT_EQ(ggForfaitCuivreDP, 1.5);
    EXPECT_EQ(valeur(QStringLiteral("SELECT ForfaitBranchementFibreNX FROM Config")).toDouble(), 3);
    EXPECT_EQ(valeur(QStringLiteral("SELECT ForfaitBranchementCuivreNX_DP FROM Config")).toDouble(), 1.5);
}

}
