/*
 * Checks the model's small helpers: rounding, three readers of numbers from text with different
 * rules, the angle constant, key filtering, tie rules of Mini and Maxi, lookups in lists and code
 * tables, file names and folders, and the last-resort handler that turns an escaped exception into
 * an exit status. Tests that use AvecUiScriptee count the messages, beeps and confirmations the
 * helpers send to the scripted interface. ggRepInitial is set once and stays set for the rest of
 * the run.
 */
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Texte.h"
#include "UiScriptee.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

TEST(Arrondi, Cas)
{
    // Ties go toward minus infinity: 2.5 gives 2, 1.5 gives 1, -0.5 gives -1. A negative count
    // rounds to tens and hundreds: 149.99 at -2 gives 100. 1.005 and 2.675 are stored just under
    // their halves, so they round down.
    const std::tuple<double, int, double> cas[] = {
        {2.5, 0, 2},      {2.51, 0, 3},   {-2.5, 0, -3},       {-2.4, 0, -2},  {0.125, 2, 0.12},
        {1234.5678, -2, 1200}, {0, 3, 0}, {1.005, 2, 1.0},     {2.675, 2, 2.67}, {0.5, 0, 0},
        {1.5, 0, 1},      {-0.5, 0, -1},  {12.3456, 1, 12.3},  {149.99, -2, 100}, {150.01, -2, 200},
    };
    for (auto [x, n, attendu] : cas)
        EXPECT_DOUBLE_EQ(ModMain::Arrondi(x, n), attendu) << x << " " << n;
    // The result is a multiplication by the power of ten, with its binary artefacts.
    EXPECT_EQ(ModMain::Arrondi(0.3, 1), 0.1 * 3);
    // A null or non-numeric QVariant gives 0, and so does NaN.
    EXPECT_EQ(ModMain::Arrondi(QVariant(), 2), 0);
    EXPECT_EQ(ModMain::Arrondi(QVariant(QStringLiteral("abc")), 2), 0);
    EXPECT_EQ(ModMain::Arrondi(QVariant(2.5), 0), 2);
    EXPECT_EQ(ModMain::Arrondi(std::nan(""), 0), 0);
    // A scaled value beyond the doubles overflows: 0, never an infinity.
    EXPECT_EQ(ModMain::Arrondi(1e300, 10), 0);
    EXPECT_EQ(ModMain::Arrondi(-1e300, 10), 0);
}

TEST(ValeurTexte, Cas)
{
    // ValeurTexte reads the number the text begins with. It takes a comma or a point as the
    // decimal separator and skips blanks inside: "1 2" gives 12. It stops at the first character
    // that cannot continue the number: "1.2.3" gives 1.2, and "1e" keeps 1 because its exponent
    // has no digits.
    const std::pair<const char*, double> cas[] = {
        {"12,5", 12.5}, {"1 2", 12}, {"3,5 m", 3.5}, {"abc", 0}, {"", 0},   {"-4.25", -4.25},
        {"  7", 7},     {"1.2.3", 1.2}, {"1e3", 1000}, {"2E-2x", 0.02}, {"-", 0}, {".5", 0.5},
        {"+3", 3},      {"12abc", 12},  {"1e", 1},     {"1,5e2", 150},
        // Blanks, tabs and line feeds are skipped; a carriage return ends the number.
        {"1\t2\n3", 123}, {"4\r5", 4}, {"- 2 , 5", -2.5},
    };
    for (auto [t, attendu] : cas)
        EXPECT_DOUBLE_EQ(ModMain::ValeurTexte(QString::fromUtf8(t)), attendu) << t;
}

TEST(Nombre, LeTexteEntierEstUnNombre)
{
    // A number whole, blanks at its ends apart, with a comma or a point.
    const std::pair<const char*, double> nombres[] = {
        {"12,5", 12.5}, {" 12.5 ", 12.5}, {"-3", -3}, {"+4,25", 4.25}, {"1e3", 1000}, {".5", 0.5}, {"-,5", -0.5},
        {"\t7\n", 7},   {"\u00a02,5\u00a0", 2.5}, {"0", 0}, {"45", 45}, {"2E-2", 0.02}, {"5.", 5},
        // Too close to 0 for a double: 0.
        {"1e-400", 0}, {"-2,5E-999", 0},
    };
    for (auto [t, attendu] : nombres) {
        // Preset so the expected value can only come from the call.
        double x = -99;
        EXPECT_TRUE(Texte::Nombre(QString::fromUtf8(t), &x)) << t;
        EXPECT_DOUBLE_EQ(x, attendu) << t;
    }
    // A text that only begins with a number, or holds none, is no number.
    for (const char* t : {"4O", "12d1", "0x10", "12 m", "1 2", "abc", "", "  ", "-", ".", "1,2.3", "1.234,5", "+-5",
                          "inf", "nan", "-inf", "1e400", "-9e999", "12,5,", "1e", "\u22125", "１２"}) {
        // On refusal Nombre must leave x untouched. Overflow such as "1e400" is refused, while
        // underflow reads as 0. Fullwidth digits and the Unicode minus are not accepted.
        double x = -99;
        EXPECT_FALSE(Texte::Nombre(QString::fromUtf8(t), &x)) << t;
        EXPECT_EQ(x, -99) << t;
    }
}

// Every number box reads by one rule: the whole text is a number, or the box
// refuses it naming itself; thousands are never read, whatever their
// separator, and no box reads the number a text begins with.
TEST(NombreCase, LeTexteEntierOuUnRefusQuiNommeLaCase)
{
    // Thousands separators are refused: ordinary, no-break, narrow no-break and thin spaces alike.
    // So is a second comma.
    for (const char* t : {"1 234,5", "1\u00a0234,5", "1\u202f234,5", "1\u2009234", "7,5,5", "6,8,5", "abc", "12 m", ""}) {
        double x = -99;
        EXPECT_FALSE(ModMain::NombreCase(QString::fromUtf8(t), &x)) << t;
        EXPECT_EQ(x, -99) << t;
        // The overload given a box name throws TypeIncompatible with a text that quotes both the
        // box and the refused input. The pointer overload only returns false.
        try {
            ModMain::NombreCase(QString::fromUtf8(t), QStringLiteral("Longueur de la portée"));
            ADD_FAILURE() << t;
        } catch (const ErreurZor& e) {
            EXPECT_EQ(e.numero(), ErreurZor::TypeIncompatible);
            EXPECT_EQ(e.description(), QStringLiteral("La case « Longueur de la portée » doit contenir un nombre : « ") +
                                           QString::fromUtf8(t) + QStringLiteral(" » n'en est pas un."));
        }
    }
    // No-break and narrow no-break spaces at the ends are trimmed before reading.
    for (auto [t, attendu] : {std::pair{"12,5", 12.5}, {" 4000.01 ", 4000.01}, {"\u00a0-0,5\u202f", -0.5}})
        EXPECT_DOUBLE_EQ(ModMain::NombreCase(QString::fromUtf8(t), QStringLiteral("Angle")), attendu) << t;
}

TEST(Val, UneVirguleTermineLeNombre)
{
    // Val takes only the point as a decimal separator, so a comma ends the number: "-3,9" gives
    // -3, ",5" gives 0. An exponent before the comma is still read: "1e2,5" gives 100.
    const std::pair<const char*, double> cas[] = {
        {"12,5", 12}, {"12.5", 12.5}, {"1 2,7", 12}, {",5", 0}, {"-3,9", -3}, {"abc", 0}, {"1e2,5", 100},
    };
    for (auto [t, attendu] : cas)
        EXPECT_DOUBLE_EQ(ModMain::Val(QString::fromUtf8(t)), attendu) << t;
}

TEST(Angles, GradesEnRadiansAvecLaConstanteDuProgramme)
{
    // 200 grades equal the program's constant exactly, not M_PI, so equality is tested with
    // EXPECT_EQ.
    EXPECT_EQ(ModMain::GradesEnRadians(200), 3.1415926);
    EXPECT_EQ(ModMain::GradesEnRadians(100), 100 * 3.1415926 / 200);
    EXPECT_EQ(calcom::ArcCos(1), 0);
    EXPECT_DOUBLE_EQ(calcom::ArcCos(0), 1.5707963);
    // ArcCos throws ErreurZor at -1 as well as above 1. ArgCh throws below 1, and ArgCh undoes Ch.
    EXPECT_THROW(calcom::ArcCos(-1), ErreurZor);
    EXPECT_THROW(calcom::ArcCos(1.5), ErreurZor);
    EXPECT_THROW(calcom::ArgCh(0.5), ErreurZor);
    EXPECT_DOUBLE_EQ(calcom::ArgCh(calcom::Ch(0.7)), 0.7);
    EXPECT_DOUBLE_EQ(calcom::HauteurHorsSol(10), 8.3);
    EXPECT_DOUBLE_EQ(calcom::HauteurHorsSol(7), 5.6);
}

TEST(FiltreTouches, Cas)
{
    AvecUiScriptee ui;
    // Backspace (8) and Enter (13) pass unchanged. Any refused key returns 0.
    EXPECT_EQ(ModMain::FiltreTouchesNumeriques(8), 8);
    EXPECT_EQ(ModMain::FiltreTouchesNumeriques(13), 13);
    // The comma of a French keyboard (and of its numeric keypad) is a
    // decimal separator, as the point is.
    EXPECT_EQ(ModMain::FiltreTouchesNumeriques(','), ',');
    EXPECT_EQ(ModMain::FiltreTouchesNumeriques('a'), 0);
    EXPECT_EQ(ModMain::FiltreTouchesNumeriques(' '), 0);
    EXPECT_EQ(ModMain::FiltreTouchesNumeriques('-'), '-');
    EXPECT_EQ(ModMain::FiltreTouchesNumeriques('.'), '.');
    EXPECT_EQ(ModMain::FiltreTouchesNumeriques('7'), '7');
    // One beep for each refused key (the letter and the blank), none otherwise.
    EXPECT_EQ(ui->bips, 2);
}

TEST(MiniMaxi, EgalitesDonnentLeBonArgument)
{
    // V orders on v alone, so two equal values are told apart only by id. That shows which
    // argument each helper returns.
    struct V {
        double v;
        int id;
        bool operator<(const V& o) const { return v < o.v; }
    };
    // On a tie Maxi returns its second argument and Mini its first.
    EXPECT_EQ(Utile::Maxi(V{1, 1}, V{1, 2}).id, 2);
    EXPECT_EQ(Utile::Mini(V{1, 1}, V{1, 2}).id, 1);
    EXPECT_EQ(Utile::Maxi(3.0, 2.0), 3.0);
    EXPECT_EQ(Utile::Mini(3.0, 2.0), 2.0);
}

TEST(Listes, IndexDansListe)
{
    const QStringList l = {"Bois", " BETON ", "Composite", "NXX"};
    // The lookup ignores case and blanks around both the text and the entries. It gives -1 when
    // nothing matches.
    EXPECT_EQ(Utile::IndexDansListe("beton", l), 1);
    EXPECT_EQ(Utile::IndexDansListe(" nxx ", l), 3);
    EXPECT_EQ(Utile::IndexDansListe("Métal", l), -1);
    // By prefix, "Co" and " b" find nothing. "com" finds Composite, and "BETONNE" still finds "
    // BETON ".
    EXPECT_EQ(Utile::IndexDansListeDebut("Co", l), -1);
    EXPECT_EQ(Utile::IndexDansListeDebut("com", l), 2);
    EXPECT_EQ(Utile::IndexDansListeDebut("BETONNE", l), 1);
    EXPECT_EQ(Utile::IndexDansListeDebut(" b", l), -1);
}

TEST(Codes, OuiNonNaturesClasses)
{
    // Only 1 is "Oui". CodeOuiNon ignores case but not blanks, and gives 2 for anything other than
    // "oui".
    EXPECT_EQ(Utile::OuiNon(0), "Non");
    EXPECT_EQ(Utile::OuiNon(2), "Non");
    EXPECT_EQ(Utile::OuiNon(1), "Oui");
    EXPECT_EQ(Utile::CodeOuiNon("Oui"), 1);
    EXPECT_EQ(Utile::CodeOuiNon("oui"), 1);
    EXPECT_EQ(Utile::CodeOuiNon(" oui"), 2);
    EXPECT_EQ(Utile::CodeOuiNon(""), 2);
    // EstClasseFiltree trims blanks but is case-sensitive.
    EXPECT_TRUE(Utile::EstClasseFiltree(" NXX "));
    EXPECT_FALSE(Utile::EstClasseFiltree("nxx"));
    EXPECT_FALSE(Utile::EstClasseFiltree("NX"));
    const std::pair<const char*, const char*> natures[] = {
        {"BO", "BOIS"}, {"BE", "Béton"}, {"NX", "Bois"}, {"F", "Composite"}, {"FM", "Métal"},
        {"PO", "Potelet"}, {"ML", "Mât Lorrain"}, {"AU", "Autre"}};
    // Each code and label map both ways. CodeNature is case-sensitive ("bois" finds nothing), yet
    // it also accepts "BETON" without its accent.
    for (auto [code, libelle] : natures) {
        EXPECT_EQ(Utile::LibelleNature(code), QString::fromUtf8(libelle));
        EXPECT_EQ(Utile::CodeNature(QString::fromUtf8(libelle)), QString::fromUtf8(code));
    }
    EXPECT_EQ(Utile::CodeNature("BETON"), "BE");
    EXPECT_EQ(Utile::CodeNature("bois"), "");
    EXPECT_EQ(Utile::LibelleNature("XX"), "");
}

TEST(Fichiers, NomsEtChemins)
{
    EXPECT_EQ(Utile::NomFichierValide("a/b\\c:d*e?f\"g<h>i|j"), "abcdefghij");
    // Control characters too (a line break typed in a cell); other characters stay.
    EXPECT_EQ(Utile::NomFichierValide(QStringLiteral("T03\nbis\t\x01\x1f é.~")), "T03bis é.~");
    // Bidirectional controls would show "FicheAppui_T<RLO>gpj.exe" reversed in a file list.
    EXPECT_EQ(Utile::NomFichierValide(QStringLiteral("T\u202Egpj.exe\u2066x\u200F")), "Tgpj.exex");
    // Both slash and backslash count as separators, whatever the platform.
    EXPECT_EQ(Utile::NomFichierSeul("/tmp/etude/x.xlsx"), "x.xlsx");
    EXPECT_EQ(Utile::NomFichierSeul("C:\\etudes\\x.xls"), "x.xls");
    EXPECT_EQ(Utile::NomFichierSeul("x.xls"), "x.xls");
    // RepertoireFichier falls back to ggRepInitial plus a slash when the path has no separator.
    // This global is not reset afterwards.
    ggRepInitial = "/opt/zornx";
    EXPECT_EQ(Utile::RepertoireFichier("x.xls"), "/opt/zornx/");
    EXPECT_EQ(Utile::RepertoireFichier("/tmp/etude/x.xlsx"), "/tmp/etude/");
    EXPECT_EQ(Utile::RepertoireFichier("C:\\etudes\\x.xls"), "C:\\etudes\\");
    EXPECT_EQ(Utile::ZLSIfNull(QVariant()), "");
    EXPECT_EQ(Utile::ZLSIfNull(QVariant("t")), "t");
}

TEST(Fichiers, UneSeuleRegleDuNomDAppui)
{
    struct Cas {
        QString a, b;
        bool meme;
    };
    // MemeFichierAppui ignores case, colons, blanks and no-break spaces at the ends, bidirectional
    // controls, and the composed or decomposed form of accents. A blank inside the name still
    // counts: "T 01" is not "T01".
    const Cas cas[] = {
        {"P1", "p1", true},
        {"T:02", "T02", true},
        {QStringLiteral("T01\u00A0"), "T01", true},
        {" T01 ", "T01", true},
        {QStringLiteral("Pe\u0301rigord"), QStringLiteral("Périgord"), true},
        {QStringLiteral("T\u202E01"), "T01", true},
        {"T01", "T01bis", false},
        {"T 01", "T01", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Utile::MemeFichierAppui(c.a, c.b), c.meme) << c.a.toStdString() << " / " << c.b.toStdString();
}

TEST(Fichiers, ArborescenceEtPresence)
{
    QTemporaryDir tmp;
    const QString base = tmp.path();
    const QString profond = base + "/a/b/c";
    EXPECT_FALSE(Utile::RepertoireExiste(profond));
    // The trailing slash marks the last component as a folder. All three levels are made in one
    // call.
    Utile::CreeArborescence(profond + "/");
    EXPECT_TRUE(Utile::RepertoireExiste(profond));
    EXPECT_FALSE(Utile::RepertoireExiste(""));
    QFile f(profond + "/P1_1.jpg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(Utile::FichierExiste(profond + "/P1_1.jpg"));
    // FichierExiste is false for a folder. FichierPresent accepts a wildcard pattern.
    EXPECT_FALSE(Utile::FichierExiste(profond));
    EXPECT_TRUE(Utile::FichierPresent(profond + "/P1_*.jpg"));
    EXPECT_FALSE(Utile::FichierPresent(profond + "/P2_*.jpg"));
    Utile::CreeArborescence("ab"); // too short: nothing
}

TEST(ZeroIfNull, MessagePourUneValeurNonNumerique)
{
    AvecUiScriptee ui;
    EXPECT_EQ(Utile::ZeroIfNull(QVariant()), 0);
    EXPECT_EQ(Utile::ZeroIfNull(QVariant(3.5)), 3.5);
    EXPECT_TRUE(ui->messages.empty());
    // A non-numeric value gives 0 and sends one message carrying the helper's name. Null and
    // numeric values send none.
    EXPECT_EQ(Utile::ZeroIfNull(QVariant("xx")), 0);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0], "ZeroIfNull");
}

// ---- Last resort of the programs ------------------------------------------------

#include "model/DernierRecours.h"

TEST(DernierRecours, ExceptionNonAttrapeeDonneUnStatutEtSaDescription)
{
    QStringList signales;
    // The hook captures the local list by reference, so it must be cleared before the test ends.
    dernierrecours::etat().signaleAussi = [&](const QString& t) { signales << t; };
    // execute returns the callable's result, or StatutErreurInattendue for any exception,
    // including one that is not ErreurZor.
    EXPECT_EQ(dernierrecours::execute("test", [] { return 0; }), 0);
    EXPECT_EQ(dernierrecours::execute("test",
                                      []() -> int { throw ErreurZor(ErreurZor::DivisionParZero); }),
              dernierrecours::StatutErreurInattendue);
    EXPECT_EQ(dernierrecours::execute("test", []() -> int { throw 42; }), dernierrecours::StatutErreurInattendue);
    // Clearing the state drops the hook and its dangling reference. Resetting the terminate
    // handler leaves the process-wide state as it was.
    dernierrecours::etat() = {};
    std::set_terminate(nullptr);
    // Only the two failures are reported; a successful run reports nothing. An ErreurZor brings
    // its own description, and any other thrown value brings "exception inconnue".
    ASSERT_EQ(signales.size(), 2);
    EXPECT_EQ(signales[0], QStringLiteral("Erreur inattendue : Division par zéro"));
    EXPECT_EQ(signales[1], QStringLiteral("Erreur inattendue : exception inconnue"));
}
