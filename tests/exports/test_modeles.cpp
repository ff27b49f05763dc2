// The templates of the application folder: the same bytes at every build,
// readable by outside readers, and the cells the exports write left free.
#include "AideExports.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kC7 = QStringLiteral("Annexe C7-Récapitulatif de commande et de restitutions poteaux.xlsx");
const QString kC4 = QStringLiteral("Annexe C4-Fiche MIRALD.xlsx");
const QString kFiche = QStringLiteral("Fiche appui.xlsx");

QString chemin(const QString& nom) { return aide::dossierModeles() + QLatin1Char('/') + nom; }

QByteArray octets(const QString& c)
{
    QFile f(c);
    // The result of open is not checked: on failure readAll returns an empty array, and the test
    // below checks for that on the folder's copy.
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// "A1" from a column number and a row.
QString adresse(int colonne, int ligne)
{
    QString lettres;
    // Column numbers are read in base 26 with digits 1 to 26, so there is no zero letter. For
    // example, 28 gives 'B' from (27 % 26), then c becomes 1 and gives 'A', so the result is "AB".
    // Column 20 gives "T" in one pass.
    for (int c = colonne; c > 0; c = (c - 1) / 26)
        lettres.prepend(QChar('A' + (c - 1) % 26));
    return lettres + QString::number(ligne);
}

// Each listed cell must read as an empty string on the given sheet; quoi only labels the failure
// message.
void libres(const aide::Lu& lu, int feuille, const QStringList& cellules, const char* quoi)
{
    for (const QString& c : cellules)
        EXPECT_EQ(lu.valeur(feuille, c), "") << quoi << " " << c.toStdString();
}

TEST(Modeles, MemesOctetsAChaqueConstruction)
{
    QTemporaryDir d;
    QProcess p;
    // Runs the template generator into a fresh temporary folder so its output can be compared byte
    // for byte with the copies in the application folder. It waits at most 60 s.
    p.start(QStringLiteral(GENERE_MODELES), {d.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    for (const QString& nom : {kC7, kC4, kFiche}) {
        const QByteArray a = octets(chemin(nom));
        ASSERT_FALSE(a.isEmpty()) << nom.toStdString();
        // If any byte differs, the generator gives a different result from one build to the next,
        // or the folder copy is stale.
        EXPECT_EQ(a, octets(d.filePath(nom))) << nom.toStdString();
    }
}

TEST(Modeles, AnnexeC7)
{
    const aide::Lu lu = aide::lire(chemin(kC7));
    ASSERT_EQ(lu.feuilles.size(), 2);
    libres(lu, 0, {"D3", "H3", "B4", "K5", "K7"}, "en-tête");
    for (int f = 0; f < 2; ++f)
        for (const QString& c : lu.remplies(f)) {
            // Removing the letters leaves the row number, so "AA17" gives 17.
            const int ligne = QString(c).remove(QRegularExpression("[A-Z]")).toInt();
            // Every filled cell must sit above row 18 on both sheets, because the exports write
            // from row 18 on.
            EXPECT_LT(ligne, 18) << "feuille " << f << " " << c.toStdString();
        }
    // These two cells are checked separately to show the rows just above 18 are filled, so the
    // loop is not passing on an empty workbook.
    EXPECT_FALSE(lu.valeur(0, "E17").isEmpty());
    EXPECT_FALSE(lu.valeur(1, "AA17").isEmpty());
}

TEST(Modeles, AnnexeC4)
{
    const aide::Lu lu = aide::lire(chemin(kC4));
    ASSERT_GE(lu.feuilles.size(), 1);
    const QStringList cases = {"G5", "G6", "N5", "N6", "T18", "Q19", "T19", "Q20", "T20", "E18", "H18", "K18",
                               "N18", "E19", "H19", "K19", "N19", "E20", "H20", "K20", "N20", "J22", "T38"};
    QStringList toutes = cases;
    // Column 20 gives the cells T22 to T36.
    for (int l = 22; l <= 36; ++l)
        toutes << adresse(20, l);
    // Column 10 gives J29 to J33 and J37 to J41.
    for (int l : {29, 30, 31, 32, 33, 37, 38, 39, 40, 41})
        toutes << adresse(10, l);
    libres(lu, 0, toutes, "case");
    libres(lu, 0, {"I3", "I4", "R2", "D8", "J8", "D9", "K9", "S9", "C11", "M11"}, "saisie");
    // A tick box keeps its look whatever is written into it: the style is the cell's.
    for (const QString& c : toutes) {
        const QJsonObject o = lu.cellule(0, c);
        EXPECT_EQ(o.value("l").toString(), "thin") << c.toStdString();
        EXPECT_EQ(o.value("h").toString(), "center") << c.toStdString();
        EXPECT_TRUE(o.value("b").toBool()) << c.toStdString();
    }
    // The electrical distance box, filled in by hand.
    EXPECT_TRUE(lu.valeur(0, "A43").contains("Distance électrique"));
    EXPECT_EQ(lu.cellule(0, "E43").value("l").toString(), "thin");
}

TEST(Modeles, FicheAppui)
{
    const aide::Lu lu = aide::lire(chemin(kFiche));
    ASSERT_GE(lu.feuilles.size(), 1);
    EXPECT_EQ(lu.images[0], 0);
    // T1 is both a date cell and a free cell, so it must hold only the format and no value.
    EXPECT_EQ(lu.cellule(0, "T1").value("f").toString(), "dd/mm/yyyy");
    libres(lu, 0, {"T1", "J2", "D3", "J3", "T3", "D4", "P4", "V4", "D5", "P5", "P6", "E7", "Q7", "W7",
                   "J9", "J10", "J11", "J12", "U9", "U10", "U11", "U12", "W12", "F18", "N18", "W18", "H19",
                   "P19", "W19", "H24", "J24", "L24", "M52", "M53", "W52", "W53", "O54", "W54", "A55",
                   "R106", "R107", "R108"},
           "valeur");
    // The direction rows, the added-cable columns of rows 15 to 23 and the picture places.
    for (const QString& c : lu.remplies(0)) {
        const int ligne = QString(c).remove(QRegularExpression("[A-Z]")).toInt();
        const QString col = QString(c).remove(QRegularExpression("[0-9]"));
        EXPECT_FALSE(ligne >= 26 && ligne <= 51) << c.toStdString();
        EXPECT_FALSE(ligne >= 15 && ligne <= 23 && QStringList({"D", "J", "U", "X"}).contains(col)) << c.toStdString();
        EXPECT_FALSE(ligne >= 64 && ligne <= 101) << c.toStdString();
        // In rows 103 to 122, only cells named from N10, that is N103 to N109 in this range, may
        // hold something.
        EXPECT_FALSE(ligne >= 103 && ligne <= 122 && c != "N105" && !c.startsWith("N10")) << c.toStdString();
    }
}

TEST(Modeles, LibreOfficeUnFichierParFeuille)
{
    // Left beside the other workbooks for a person to look at.
    for (const QString& nom : {kC7, kC4, kFiche}) {
        // The old copy is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(aide::sortie("modele-" + nom));
        QFile::copy(chemin(nom), aide::sortie("modele-" + nom));
    }
    // One CSV text is expected per sheet, {2, 1, 1}, matching the sheet counts the tests above
    // assert. A blank text would mean an outside reader could not read that sheet.
    const auto csv = aide::enCsv({chemin(kC7), chemin(kC4), chemin(kFiche)}, {2, 1, 1});
    ASSERT_EQ(csv.size(), 3u);
    for (const QStringList& feuilles : csv)
        for (const QString& t : feuilles)
            EXPECT_FALSE(t.trimmed().isEmpty());
}

}
