#include "model/Texte.h"
#include <gtest/gtest.h>

TEST(FormeGenerale, Cas)
{
    const std::pair<double, const char*> cas[] = {
        {0.5, " .5"},   {-0.5, "-.5"},   {10.1, " 10.1"}, {0, " 0"},      {12, " 12"},
        {-3, "-3"},     {1234.5678, " 1234.5678"},        {12 * 0.9 - 0.7, " 10.1"},
        {0.1 * 3, " .3"}, {1e15, " 1E+15"}, {123456789012345.0, " 123456789012345"},
        {0.001, " .001"}, {1.5e-7, " 1.5E-07"}, {-2.25, "-2.25"},
        // Exponent form below 1E-4 (as "%.15G"): 0.0001 stays fixed, 0.00001 does not.
        {0.0001, " .0001"}, {0.00012345, " .00012345"}, {0.00001, " 1E-05"}, {-0.000015, "-1.5E-05"},
        {0.00009999999999999999, " .0001"}, {0.0000999999999999999, " 9.99999999999999E-05"}, {999999999999999.0, " 999999999999999"},
    };
    for (auto [x, attendu] : cas)
        EXPECT_EQ(Texte::Str(x), QString::fromLatin1(attendu)) << x;
    EXPECT_EQ(Texte::StrSansBlanc(0.5), ".5");
}

TEST(FormeRegionale, Cas)
{
    const std::pair<double, const char*> cas[] = {
        {0.5, "0,5"}, {-0.5, "-0,5"}, {1234.5, "1234,5"}, {7, "7"}, {10.100000000000001, "10,1"}, {-1234567, "-1234567"},
    };
    for (auto [x, attendu] : cas)
        EXPECT_EQ(Texte::CStr(x, QLatin1Char(',')), QString::fromLatin1(attendu)) << x;
    EXPECT_EQ(Texte::CStr(7.5, QLatin1Char('.')), "7.5");
    EXPECT_EQ(Texte::CStr(0.0001, QLatin1Char(',')), "0,0001");
    EXPECT_EQ(Texte::CStr(0.000015, QLatin1Char(',')), "1,5E-05");
    EXPECT_EQ(Texte::CStr(2e15, QLatin1Char(',')), "2E+15");
}

TEST(Exact, RelitLeMemeDouble)
{
    for (double x : {0.1, 1.0 / 3, 279.912345678901, -2.5, 1e-300, 392.4})
        EXPECT_EQ(Texte::Exact(x).toDouble(), x);
    EXPECT_EQ(Texte::Exact(3), "3");
}

TEST(Windows1252, Octets)
{
    EXPECT_EQ(Texte::EnWindows1252(QStringLiteral("é€")), QByteArray("\xE9\x80"));
    EXPECT_EQ(Texte::EnWindows1252(QStringLiteral("aΩb")), QByteArray("a?b"));
    EXPECT_EQ(Texte::EnWindows1252(QString::fromUtf8("\xF0\x9F\x98\x80")), QByteArray("?"));
    EXPECT_EQ(Texte::EnWindows1252(QStringLiteral("œŒ’…")), QByteArray("\x9C\x8C\x92\x85"));
    EXPECT_EQ(Texte::DeWindows1252(QByteArray("\xE9\x80\x9C")), QStringLiteral("é€œ"));
}

TEST(Dates, Formats)
{
    const QDateTime t(QDate(2026, 3, 5), QTime(9, 7, 2));
    EXPECT_EQ(Texte::DateHeureLog(t), "05/03/2026 09:07:02");
    EXPECT_EQ(Texte::DateRapport(QDate(2026, 3, 5)), "5 / 3 / 2026");
}

// A text cut to hold in a width loses whole characters only: never half of a
// character written with two UTF-16 units, never a letter's accent alone.
TEST(CoupeAvecPoints, EntreDeuxCaracteresEntiers)
{
    const auto unites = [](const QString& t) { return 10.0 * double(t.size()); };
    const QString points(QChar(0x2026));
    struct Cas {
        QString texte;
        double largeur;
        QString attendu;
    };
    const Cas cas[] = {
        {QStringLiteral("\U0001D400\U0001D401\U0001D402"), 40, QStringLiteral("\U0001D400") + points},
        {QStringLiteral("q\u0303q\u0303q\u0303"), 40, QStringLiteral("q\u0303") + points},
        {QStringLiteral("北京-01 Nord"), 60, QStringLiteral("北京-01") + points},
        {QStringLiteral("court"), 60, QStringLiteral("court")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Texte::CoupeAvecPoints(c.texte, c.largeur, unites), c.attendu) << c.texte.toStdString();
    EXPECT_EQ(Texte::SansDernierCaractere(QStringLiteral("ab\U0001D400")), "ab");
    EXPECT_EQ(Texte::SansDernierCaractere(QStringLiteral("ae\u0301")), "a");
    EXPECT_EQ(Texte::SansDernierCaractere(QString()), QString());
}
