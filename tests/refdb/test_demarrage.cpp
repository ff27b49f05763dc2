// Start-up: the log, the order of the steps, the database and its settings,
// and a start without a database.
#include "BaseDeTest.h"
#include "model/Globals.h"
#include "refdb/Journal.h"
#include "model/Texte.h"
#include "UiScriptee.h"
#include "refdb/lectbd.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Expected log texts of one start, in order, without the time stamp. Entry "%1" is filled by
// attendues, and "APropos:Form_Load" is there only because the fixture's afficheAPropos hook
// writes it. That makes sixteen lines, the count the second start in DemarrageNormal checks again.
const QStringList kLignesDemarrage = {
    "ZORNX 2.13 : fichier de log créé", "ggRepInitial=%1", "APropos:Form_Load", "Après APropos", "Unload APropos",
    "ReDim PdfDocument", "OpenDatabase", "   TableCable", "   TableHypo", "   TableSup", "   LectureVersionBD",
    "   MajBD", "   LectureConfig", "   ChargeFleches", "MenuPrincipal", "MenuPrincipal OK"};

// The texts of the log lines, after checking each line's form.
QStringList lignesDuLog(const QString& dossier)
{
    QFile f(QDir(dossier).filePath(QStringLiteral("Zornx.log")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    // The file must end with CRLF, so the last piece that split yields is empty and is skipped in
    // the loop.
    EXPECT_TRUE(octets.endsWith("\r\n"));
    QStringList textes;
    // The stamp "dd/dd/dddd dd:dd:dd - " is 10 + 1 + 8 + 3 = 22 characters, which is why the text
    // is taken from position 22.
    static const QRegularExpression forme(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d - "));
    for (const QByteArray& ligne : octets.split('\n')) {
        if (ligne.isEmpty())
            continue;
        // Each line keeps its '\r' after splitting on '\n'; chopped(1) drops it before the bytes
        // are decoded from Windows-1252.
        EXPECT_TRUE(ligne.endsWith('\r'));
        const QString t = Texte::DeWindows1252(ligne.chopped(1));
        EXPECT_TRUE(forme.match(t).hasMatch()) << t.toStdString();
        textes << t.mid(22);
    }
    return textes;
}

// Each test drives lectbd::Demarre with scripted windows. The hooks installed in SetUp record the
// windows opened and closed in fenetres, and ui collects the messages and mouse pointers that
// would reach the user.
class Demarrage : public ::testing::Test {
protected:
    AvecUiScriptee ui;
    QStringList fenetres;

    void SetUp() override
    {
        // Shared state and the catalogue globals are zeroed first, so a value seen after Demarre
        // can only come from that start; for example, ggForfaitCuivre stays 0 when no database is
        // read.
        ReinitialiseEtatPartage();
        ggFichierCOMAC.clear();
        ggForfaitCuivre = ggForfaitFibre = ggForfaitCuivreDP = ggForfaitFibreDP = 0;
        ggPortees = ggFleches = ggFlechesERDF = {};
        auto& f = lectbd::fenetresDemarrage();
        // This hook writes the form's log line itself, so the expected lines hold
        // "APropos:Form_Load" between "ggRepInitial=" and "Après APropos".
        f.afficheAPropos = [this] {
            fenetres << QStringLiteral("APropos");
            Utile::EcritLog(QStringLiteral("APropos:Form_Load"));
        };
        f.dechargeAPropos = [this] { fenetres << QStringLiteral("Unload"); };
        f.afficheMenuPrincipal = [this] { fenetres << QStringLiteral("MenuPrincipal"); };
    }
    void TearDown() override
    {
        // Hooks are reset and the database closed so the next test sees neither this test's
        // windows nor its connection. Turning the log off keeps later writes out of this folder's
        // file.
        lectbd::fenetresDemarrage() = {};
        lectbd::FermeBase();
        ggLogActif = false;
    }
    QStringList attendues(const QString& dossier) const
    {
        QStringList l = kLignesDemarrage;
        l[1] = l[1].arg(dossier);
        return l;
    }
};

TEST_F(Demarrage, DemarrageNormal)
{
    // SansOuvrir builds the database file from catalogue.sql without opening it, leaving the
    // opening to Demarre.
    BaseDeTest base{BaseDeTest::SansOuvrir{}, BaseDeTest::fichierSql(QStringLiteral("catalogue.sql"))};
    lectbd::Demarre(base.dossier());
    EXPECT_EQ(lignesDuLog(base.dossier()), attendues(base.dossier()));
    EXPECT_EQ(fenetres, (QStringList{"APropos", "Unload", "MenuPrincipal"}));
    // The hourglass is set for the start and the arrow is put back once, in that order.
    EXPECT_EQ(ui->pointeurs, (std::vector<ihm::Pointeur>{ihm::Pointeur::Sablier, ihm::Pointeur::Fleche}));
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(ggRepInitial, base.dossier());
    EXPECT_EQ(ggNomsNappes[3], QStringLiteral("Armement ERDF"));
    EXPECT_TRUE(ggBaseOuverte());
    EXPECT_TRUE(TableCable().ouverte() && TableHypo().ouverte() && TableSup().ouverte());
    // This is the version after the upgrade step MajBD, which runs during the start.
    EXPECT_EQ(ggVersionBD, QStringLiteral("1.17"));
    EXPECT_EQ(ggForfaitCuivre, 20);
    EXPECT_EQ(ggPortees[0], 20);
    EXPECT_DOUBLE_EQ(ggFleches[0], 0.35);
    EXPECT_GT(ggFlechesERDF[5], 0);
    // The log bytes are Windows-1252: "créé" and "Après" take one byte per letter.
    QFile f(QDir(base.dossier()).filePath(QStringLiteral("Zornx.log")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    EXPECT_TRUE(octets.contains("cr\xE9\xE9\r\n"));
    EXPECT_TRUE(octets.contains("Apr\xE8s APropos"));

    // A second start replaces the log.
    lectbd::Demarre(base.dossier());
    // Still 16 lines, not 32: the second start begins a new log instead of appending to the first.
    EXPECT_EQ(lignesDuLog(base.dossier()).size(), 16);
}

TEST_F(Demarrage, SansBaseUnSeulMessageEtAucunFichierCree)
{
    // An empty folder, so there is no database file at all.
    QTemporaryDir dossier;
    lectbd::Demarre(dossier.path());
    EXPECT_EQ(lignesDuLog(dossier.path()), attendues(dossier.path()));
    EXPECT_EQ(fenetres.last(), QStringLiteral("MenuPrincipal"));
    // The start must not create the database file it did not find.
    EXPECT_FALSE(QFile::exists(lectbd::CheminBase(dossier.path())));
    EXPECT_FALSE(ggBaseOuverte());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].contains(lectbd::CheminBase(dossier.path()))) << ui->messages[0].toStdString();
    EXPECT_TRUE(ui->messages[0].contains(QStringLiteral("introuvable")));
    // With no database, the version keeps this value, and ggForfaitCuivre and ggPortees keep the
    // zeros set in SetUp.
    EXPECT_EQ(ggVersionBD, QStringLiteral("1.16"));
    EXPECT_EQ(ggForfaitCuivre, 0);
    EXPECT_EQ(ggPortees, (std::array<double, 6>{}));

    // A file that is not a database is left as it is.
    QFile faux(lectbd::CheminBase(dossier.path()));
    ASSERT_TRUE(faux.open(QIODevice::WriteOnly));
    faux.write("Standard Jet DB, pas du SQLite");
    faux.close();
    // Messages are cleared so the count below covers only the second start.
    ui->messages.clear();
    lectbd::Demarre(dossier.path());
    EXPECT_FALSE(ggBaseOuverte());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].contains(QStringLiteral("ZOR nx.db")));
    // The written text is 30 bytes long; the same size after Demarre shows the file was neither
    // rewritten nor replaced.
    EXPECT_EQ(QFileInfo(faux.fileName()).size(), 30);
}

TEST_F(Demarrage, BaseQuiNEnEstPasUne)
{
    // An empty file and an SQLite file without any catalogue table: the
    // message of a missing database, and the file is left as it is.
    struct Cas {
        const char* quoi;
        QString sql;
    } cas[] = {{"vide", QString()}, {"sans catalogue", QStringLiteral("CREATE TABLE Autre (x INTEGER);")}};
    // Each case gets its own temporary folder, so no file is shared between cases.
    for (const Cas& c : cas) {
        QTemporaryDir dossier;
        const QString chemin = lectbd::CheminBase(dossier.path());
        {
            // The scope closes the file at once, leaving an empty file at the database path.
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        if (!c.sql.isEmpty()) {
            // A separate connection named "brut" writes the SQL, leaving Demarre's own connection
            // untouched; it is closed before the name is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("brut"));
            db.setDatabaseName(chemin);
            ASSERT_TRUE(db.open());
            QSqlQuery(db).exec(c.sql);
            db.close();
        }
        // This runs in both cases. The connection object is already out of scope, so removing the
        // name leaves no handle open on the file.
        QSqlDatabase::removeDatabase(QStringLiteral("brut"));
        // The size is taken before the start so the last check can show that Demarre wrote nothing
        // to the file.
        const qint64 taille = QFileInfo(chemin).size();
        ui->messages.clear();
        lectbd::Demarre(dossier.path());
        EXPECT_FALSE(ggBaseOuverte()) << c.quoi;
        ASSERT_EQ(ui->messages.size(), 1u) << c.quoi;
        EXPECT_TRUE(ui->messages[0].contains(QStringLiteral("n'est pas une base de données de référence")))
            << ui->messages[0].toStdString();
        EXPECT_TRUE(ui->messages[0].contains(QStringLiteral("Placez la base de référence"))) << c.quoi;
        EXPECT_EQ(QFileInfo(chemin).size(), taille) << c.quoi;
    }
}

TEST_F(Demarrage, BaseIncompleteUnMessageEtLaBaseResteOuverte)
{
    const QString catalogue = BaseDeTest::fichierSql(QStringLiteral("catalogue.sql"));
    struct Cas {
        const char* quoi;
        QString sql;
        QStringList attendus;  // in the one message
    } cas[] = {
        {"sans Fleche", QStringLiteral("DROP TABLE Fleche;"), {"incomplète", "la table « Fleche »"}},
        {"sans FlecheERDF", QStringLiteral("DROP TABLE FlecheERDF;"), {"la table « FlecheERDF »"}},
        {"sans Support", QStringLiteral("DROP TABLE Support;"), {"la table « Support »"}},
        {"colonnes absentes",
         QStringLiteral("ALTER TABLE Support DROP COLUMN Tau; ALTER TABLE \"Câble\" DROP COLUMN Diamètre;"),
         {"la colonne « Diamètre » de la table « Câble »", "la colonne « Tau » de la table « Support »"}},
        {"Config vide", QStringLiteral("DELETE FROM Config;"), {"réglages", "Aucun enregistrement"}},
        {"sans Config", QStringLiteral("DROP TABLE Config;"), {"la table « Config »"}},
    };
    for (const Cas& c : cas) {
        // Each case appends its statement to the catalogue script, so the database is complete
        // except for what that statement drops or empties.
        BaseDeTest base{BaseDeTest::SansOuvrir{}, catalogue + c.sql};
        ui->messages.clear();
        lectbd::Demarre(base.dossier());
        // The database stays open for everything else.
        EXPECT_TRUE(ggBaseOuverte()) << c.quoi;
        EXPECT_EQ(fenetres.last(), QStringLiteral("MenuPrincipal"));
        ASSERT_EQ(ui->messages.size(), 1u) << c.quoi;
        const QString& m = ui->messages[0];
        // The path is named with the platform's separators, as the user sees it.
        EXPECT_TRUE(m.contains(QDir::toNativeSeparators(base.chemin()))) << m.toStdString();
        for (const QString& a : c.attendus)
            EXPECT_TRUE(m.contains(a)) << c.quoi << " : " << m.toStdString();
        // ...and the log says it too.
        EXPECT_TRUE(lignesDuLog(base.dossier()).contains(m)) << c.quoi;
    }
    // A database that lacks the pole table names that table, not a closed database.
    {
        BaseDeTest base{BaseDeTest::SansOuvrir{}, catalogue + QStringLiteral("DROP TABLE Support;")};
        lectbd::Demarre(base.dossier());
        // With the database open but the Support table gone, writing a pole must throw an
        // ErreurZor naming the table.
        clsSupport s;
        s.RefMirald = QStringLiteral("B37");
        try {
            lectbd::EcritSupport(s, 0, false);
            // Reached only if EcritSupport returned without throwing.
            ADD_FAILURE() << "no failure";
        } catch (const ErreurZor& e) {
            EXPECT_EQ(e.description(), QStringLiteral("La table « Support » est absente de la base de données de référence"));
        }
    }
}

// Bytes of the root page of an index, scrambled where its keys are: the file
// still opens, but the index no longer matches its table.
void abimeIndex(const QString& chemin, const QString& index)
{
    // The page size and the index's root page number are read through a separate connection,
    // "abime". That connection is closed and removed before the file is written raw.
    qint64 taillePage = 0, racine = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("abime"));
        db.setDatabaseName(chemin);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA page_size")) && q.next());
        taillePage = q.value(0).toLongLong();
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='%1'").arg(index)) && q.next());
        racine = q.value(0).toLongLong();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("abime"));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The cell content area fills the page from its end.
    const qint64 fin = racine * taillePage;
    ASSERT_TRUE(f.seek(fin - 200));
    QByteArray octets = f.read(180);
    // Only capital letters are mirrored ('A' to 'Z', 'B' to 'Y'), so the byte count stays the same
    // while the stored key text changes.
    for (char& c : octets)
        if (c >= 'A' && c <= 'Z')
            c = char('Z' - (c - 'A'));
    // Seeking back to the same offset makes the 180 altered bytes overwrite exactly the bytes that
    // were read.
    ASSERT_TRUE(f.seek(fin - 200));
    f.write(octets);
}

TEST_F(Demarrage, BaseEndommageeOuVerrouilleeNommeeAvecCeQuIlFautFaire)
{
    const QString catalogue = BaseDeTest::fichierSql(QStringLiteral("catalogue.sql"));
    {
        BaseDeTest base{BaseDeTest::SansOuvrir{}, catalogue};
        // IndNom's root page is damaged before the start. The size is taken after that, so the
        // later check shows Demarre left the damaged file as it was.
        abimeIndex(base.chemin(), QStringLiteral("IndNom"));
        const qint64 taille = QFileInfo(base.chemin()).size();
        lectbd::Demarre(base.dossier());
        EXPECT_FALSE(ggBaseOuverte());
        ASSERT_EQ(ui->messages.size(), 1u);
        const QString& m = ui->messages[0];
        EXPECT_TRUE(m.startsWith(QStringLiteral("La base de données de référence \"%1\" est endommagée (")
                                     .arg(QDir::toNativeSeparators(base.chemin()))))
            << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("Restaurez-la"))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("aucun calcul n'est possible"))) << m.toStdString();
        EXPECT_EQ(QFileInfo(base.chemin()).size(), taille);
        // Closed here so the second block starts with no connection left on the damaged file.
        lectbd::FermeBase();
    }
    {
        // Another program holds the database locked for writing.
        BaseDeTest base{BaseDeTest::SansOuvrir{}, catalogue};
        QSqlDatabase autre = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("autre"));
        autre.setDatabaseName(base.chemin());
        ASSERT_TRUE(autre.open());
        // The exclusive transaction holds the lock on the other connection for the whole of
        // Demarre; it is rolled back only after Demarre returns.
        ASSERT_TRUE(QSqlQuery(autre).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ui->messages.clear();
        lectbd::Demarre(base.dossier());
        QSqlQuery(autre).exec(QStringLiteral("ROLLBACK"));
        autre.close();
        // The handle is dropped before removeDatabase, since Qt removes a connection cleanly only
        // when no QSqlDatabase still refers to it.
        autre = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("autre"));
        EXPECT_FALSE(ggBaseOuverte());
        ASSERT_EQ(ui->messages.size(), 1u);
        const QString& m = ui->messages[0];
        EXPECT_TRUE(m.startsWith(QStringLiteral("La base de données de référence \"%1\" est utilisée par un autre "
                                                "programme")
                                     .arg(QDir::toNativeSeparators(base.chemin()))))
            << m.toStdString();
        // The locked case must not use the wording about a readable file.
        EXPECT_FALSE(m.contains(QStringLiteral("lisible"))) << m.toStdString();
        // Once free, it opens.
        ui->messages.clear();
        // Messages were cleared above, so an empty list shows the second start opened the database
        // without any notice.
        lectbd::Demarre(base.dossier());
        EXPECT_TRUE(ggBaseOuverte());
        EXPECT_TRUE(ui->messages.empty());
    }
}

TEST_F(Demarrage, MiseANiveauAuDemarrage)
{
    // Only this SQL is given, without catalogue.sql. The Config table lacks Version and
    // FichierCOMAC and holds one row whose fibre forfeit is 12.
    BaseDeTest base{BaseDeTest::SansOuvrir{},
                    QStringLiteral("ALTER TABLE Config DROP COLUMN Version; ALTER TABLE Config DROP COLUMN FichierCOMAC;"
                                   "INSERT INTO Config (ForfaitBranchementFibreNX) VALUES (12);")};
    lectbd::Demarre(base.dossier());
    // LectureVersionBD runs before MajBD in the start order, so it reads the version before the
    // upgrade adds the column.
    EXPECT_EQ(ggVersionBD, QStringLiteral("1.16"));
    // This is the value LectureConfig reads once the upgrade has added the column.
    EXPECT_EQ(ggFichierCOMAC, QStringLiteral("C:\\COMAC\\COMAC.EXE"));
    EXPECT_EQ(ggForfaitFibre, 12);
    // The columns the upgrade adds are not reported missing.
    EXPECT_TRUE(ui->messages.empty());
    lectbd::LectureVersionBD();
    // Read again after the upgrade, the version is the upgraded one.
    EXPECT_EQ(ggVersionBD, QStringLiteral("1.17"));
}

TEST_F(Demarrage, JournalImpossibleAEcrire)
{
    QTemporaryDir dossier;
    // A folder where the log file should be: every line is lost, start-up goes on.
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("Zornx.log")));
    lectbd::Demarre(dossier.path());
    // The windows still open in the usual order even though no log line could be written.
    EXPECT_EQ(fenetres, (QStringList{"APropos", "Unload", "MenuPrincipal"}));
    EXPECT_EQ(ui->messages.size(), 1u);  // only the missing database
}

TEST(Journal, LigneVideEtAjout)
{
    QTemporaryDir dossier;
    // The log path is set directly, because this test does not go through Demarre.
    ggFichierLog = QDir(dossier.path()).filePath(QStringLiteral("Zornx.log"));
    ggLogActif = false;
    // With the log off, nothing is written and no file is created.
    Utile::EcritLog(QStringLiteral("rien"));
    EXPECT_FALSE(QFile::exists(ggFichierLog));
    ggLogActif = true;
    // This empty line is written before CreeLog, which then starts the file afresh, so the line
    // does not appear among those read below.
    Utile::EcritLog(QString());
    Utile::CreeLog(QStringLiteral("premier"));
    Utile::EcritLog(QString());
    // "œ" and "€" are written as the single Windows-1252 bytes 0x9C and 0x80.
    Utile::EcritLog(QStringLiteral("œ €"));
    ggLogActif = false;
    QFile f(ggFichierLog);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lignes = f.readAll().split('\n');
    // Three lines plus the empty piece after the final '\n' make four.
    ASSERT_EQ(lignes.size(), 4);
    EXPECT_TRUE(lignes[0].endsWith(" - premier\r"));
    EXPECT_TRUE(lignes[1].endsWith(" - \r"));
    EXPECT_TRUE(lignes[2].endsWith(" - \x9C \x80\r"));
}

}
