#include "model/Texte.h"
#include <QTextBoundaryFinder>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Texte {

QString CoupeAvecPoints(const QString& texte, double largeur, const std::function<double(const QString&)>& mesure)
{
    if (mesure(texte) <= largeur)
        return texte;
    const QString points(QChar(0x2026));
    QString r = texte;
    while (!r.isEmpty() && mesure(r + points) > largeur)
        r = SansDernierCaractere(r);
    return r.trimmed() + points;
}

QString SansDernierCaractere(const QString& texte)
{
    if (texte.isEmpty())
        return texte;
    QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, texte);
    caracteres.toEnd();
    const qsizetype debut = caracteres.toPreviousBoundary();
    return texte.left(debut < 0 ? texte.size() - 1 : debut);
}

namespace {

// Digits of |x| rounded to 15 significant digits, and the decimal exponent of
// the first digit. Trailing zeros are removed from the digits.
struct Chiffres {
    std::string digits; // at least one digit
    int exp10 = 0;      // value = 0.d1d2d3... x 10^(exp10+1)
};

Chiffres chiffres15(double x)
{
    char buf[64];
    // %.14e gives d.dddddddddddddde±xx with the C library's own digits; the
    // decimal point of "e" formatting is taken from LC_NUMERIC, so use to_chars.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    const auto e = s.find('e');
    std::string mant = s.substr(0, e);
    int exp = std::stoi(s.substr(e + 1));
    Chiffres c;
    for (char ch : mant)
        if (ch >= '0' && ch <= '9')
            c.digits.push_back(ch);
    while (c.digits.size() > 1 && c.digits.back() == '0')
        c.digits.pop_back();
    c.exp10 = exp;
    return c;
}

// Formats like the language's own conversion ("%.15G"): fixed notation from
// 1E-4 to below 1E15, exponent notation outside ("1E+15", "1E-05", "1.5E-07"),
// the decision taken on the value rounded to 15 digits.
QString formate(double x, QChar sep, bool zeroDevant)
{
    if (x == 0 || !std::isfinite(x))
        return QStringLiteral("0");
    Chiffres c = chiffres15(x);
    QString out;
    if (x < 0)
        out += QLatin1Char('-');
    const int n = int(c.digits.size());
    if (c.exp10 >= 15 || c.exp10 < -4) {
        out += QLatin1Char(c.digits[0]);
        if (n > 1) {
            out += sep;
            out += QString::fromLatin1(c.digits.data() + 1, n - 1);
        }
        out += QLatin1Char('E');
        out += c.exp10 < 0 ? QLatin1Char('-') : QLatin1Char('+');
        out += QString::number(std::abs(c.exp10)).rightJustified(2, QLatin1Char('0'));
        return out;
    }
    if (c.exp10 < 0) {
        if (zeroDevant)
            out += QLatin1Char('0');
        out += sep;
        out += QString(-c.exp10 - 1, QLatin1Char('0'));
        out += QString::fromLatin1(c.digits.data(), n);
        return out;
    }
    const int entiers = c.exp10 + 1;
    for (int i = 0; i < entiers; ++i)
        out += QLatin1Char(i < n ? c.digits[size_t(i)] : '0');
    if (n > entiers) {
        out += sep;
        out += QString::fromLatin1(c.digits.data() + entiers, n - entiers);
    }
    return out;
}

} // namespace

QString Str(double x)
{
    QString s = formate(x, QLatin1Char('.'), false);
    return x >= 0 || std::isnan(x) ? QLatin1Char(' ') + s : s;
}

QString StrSansBlanc(double x) { return formate(x, QLatin1Char('.'), false); }

QString LongueurPlan(double x)
{
    // A span is shown to the centimetre: its label never spells out every
    // digit a calculated length has.
    const QString s = CStr(std::isfinite(x) ? std::round(x * 100) / 100 : x) + QStringLiteral(" m");
    return x >= 0 || std::isnan(x) ? QLatin1Char(' ') + s : s;
}

QChar SeparateurDecimal()
{
    const QString d = QLocale().decimalPoint();
    return d.isEmpty() ? QLatin1Char('.') : d.at(0);
}

QString CStr(double x) { return CStr(x, SeparateurDecimal()); }
QString CStr(double x, QChar separateur) { return formate(x, separateur, true); }

QString Lignes(const QStringList& lignes, int max)
{
    if (lignes.size() <= max)
        return lignes.join(QStringLiteral("\r\n"));
    return QStringList(lignes.mid(0, max)).join(QStringLiteral("\r\n"))
         + QStringLiteral("\r\n... et %1 autres.").arg(lignes.size() - max);
}

bool Nombre(const QString& texte, double* x)
{
    const QString t = texte.trimmed();
    std::string s;
    s.reserve(size_t(t.size()));
    for (QChar c : t) {
        if (c.unicode() > 127)
            return false;
        s.push_back(c == QLatin1Char(',') ? '.' : char(c.unicode()));
    }
    const char* debut = s.data();
    const char* fin = debut + s.size();
    // A sign, digits with one separator, an exponent: nothing else (no
    // second sign, no "inf" or "nan", no blank inside).
    if (debut != fin && (*debut == '+' || *debut == '-') && debut + 1 != fin && debut[1] != '+' && debut[1] != '-')
        debut += *debut == '+' ? 1 : 0;
    const char* chiffre = debut != fin && *debut == '-' ? debut + 1 : debut;
    if (chiffre == fin || !(std::isdigit(static_cast<unsigned char>(*chiffre)) || *chiffre == '.'))
        return false;
    double v = 0;
    const auto r = std::from_chars(debut, fin, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range && r.ptr == fin) {
        // Too close to 0 for a double, it is 0; too large, it is no number
        // the program can hold. Without an exponent, too large when a digit
        // other than 0 comes before the separator.
        const char* e = std::find_if(debut, fin, [](char c) { return c == 'e' || c == 'E'; });
        const bool petit = e != fin ? e + 1 != fin && e[1] == '-'
                                    : std::all_of(debut, std::find(debut, fin, '.'), [](char c) { return c < '1' || c > '9'; });
        if (!petit)
            return false;
        v = 0;
    } else if (r.ec != std::errc() || r.ptr != fin || !std::isfinite(v)) {
        return false;
    }
    if (x)
        *x = v;
    return true;
}

QString Exact(double x)
{
    if (!std::isfinite(x))
        return QStringLiteral("0");
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

namespace {
// Windows-1252 characters 0x80 to 0x9F (0 where the code page has none).
constexpr std::array<char16_t, 32> k80 = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};
}

QByteArray EnWindows1252(const QString& texte)
{
    QByteArray out;
    out.reserve(texte.size());
    for (int i = 0; i < texte.size(); ++i) {
        const char16_t c = texte.at(i).unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(char(c));
            continue;
        }
        char b = '?';
        for (int k = 0; k < 32; ++k)
            if (k80[size_t(k)] == c && c != 0) {
                b = char(0x80 + k);
                break;
            }
        if (QChar::isHighSurrogate(c) && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate())
            ++i; // one "?" for the whole character
        out.append(b);
    }
    return out;
}

QString DeWindows1252(const QByteArray& octets)
{
    QString out;
    out.reserve(octets.size());
    for (char ch : octets) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0)
            out.append(k80[b - 0x80] ? QChar(k80[b - 0x80]) : QChar(b));
        else
            out.append(QChar(b));
    }
    return out;
}

QString DateHeureLog(const QDateTime& t) { return t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

QString DateRapport(const QDate& d)
{
    return QStringLiteral("%1 / %2 / %3").arg(d.day()).arg(d.month()).arg(d.year());
}

}
