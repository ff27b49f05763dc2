/*
 * Turns texts and database values into numbers and rounds them, checks, splits and joins file
 * paths, builds folder trees, maps Yes/No and nature codes to captions, and supplies a few
 * trigonometric and hyperbolic formulas. Text reading runs through NombreEnTete, which ValeurTexte
 * and Val wrap with the comma rule on or off, and Arrondi on a QVariant falls back on ValeurTexte.
 * Pole-name keys chain NomFichierValide, trimming, NFC and case folding. Failures come out either
 * as a thrown ErreurZor or as a message through the current ihm interface.
 */
#include "model/Helpers.h"
#include "model/Erreur.h"
#include "model/EtatVectoriel.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include <QDir>
#include <QFileInfo>
#include <charconv>
#include <cmath>

namespace ModMain {

// Worked at n = 1: 1.26 scales to 12.6, floors to 12, and its remainder 0.6 lifts it to 13, giving
// 1.3; 1.25 gives 12.5, kept at 12, so 1.2; -1.25 floors to -13 with remainder 0.5, so -1.3. A
// negative n rounds to tens, hundreds and so on.
double Arrondi(double x, int n)
{
    if (x == 0 || !std::isfinite(x))
        return 0;
    vectoriel::nettoie();
    const double p = std::pow(10.0, n);
    const double a = x * p;
    if (!std::isfinite(a))
        return 0; // the scaling overflows: nothing is rounded
    double b = std::floor(a);
    if (a - b > 0.5)
        b = b + 1;
    return std::pow(10.0, -n) * b;
}

double Arrondi(const QVariant& x, int n)
{
    if (x.isNull() || !x.isValid())
        return 0;
    bool ok = false;
    double v = x.toDouble(&ok);
    if (!ok) {
        if (x.typeId() == QMetaType::QString)
            v = ValeurTexte(x.toString()), ok = true;
        else
            return 0;
    }
    return Arrondi(v, n);
}

// The number at the start of the text, blanks, tabs and line feeds skipped
// anywhere (a carriage return is no blank: it ends the number); with
// virguleEnPoint, every comma first reads as a point, otherwise a comma ends
// the number.
double NombreEnTete(const QString& texte, bool virguleEnPoint, bool* depasse)
{
    if (depasse)
        *depasse = false;
    std::string s;
    s.reserve(size_t(texte.size()));
    // The text is first reduced to plain ASCII: any character above 127 ends it, so "12€" reads
    // 12, wherever that character stands.
    for (QChar c : texte) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char(',') && virguleEnPoint)
            c = QLatin1Char('.');
        if (c.unicode() > 127)
            break;
        s.push_back(char(c.unicode()));
    }
    size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        num.push_back(s[i++]);
    bool chiffre = false, point = false;
    // Whether a digit other than 0 came before the point: without an
    // exponent, a number too large rather than one too close to 0 when the
    // reading is out of range.
    bool entier = false;
    // Digits with at most one point anywhere: ".5", "5." and "5" all count, while a second point
    // ends the number, so "1.2.3" reads 1.2.
    while (i < s.size()) {
        if (s[i] >= '0' && s[i] <= '9') {
            entier = entier || (!point && s[i] != '0');
            num.push_back(s[i++]);
            chiffre = true;
        } else if (s[i] == '.' && !point) {
            num.push_back(s[i++]);
            point = true;
        } else
            break;
    }
    // A text with only a sign, a point or nothing numeric gives 0; from here num holds at least
    // one digit, so num[0] below exists.
    if (!chiffre)
        return 0;
    // The exponent may be marked e, E, d or D, each written as "e"; it is kept only when digits
    // follow, so "3e" and "3e+" read 3 while "2d3" reads 2000.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string e = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            e.push_back(s[j++]);
        bool chiffresExp = false;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            e.push_back(s[j++]);
            chiffresExp = true;
        }
        if (chiffresExp)
            num += e;
    }
    // std::from_chars refuses a leading plus sign, so it is dropped; a minus stays.
    if (num[0] == '+')
        num.erase(0, 1);
    double v = 0;
    auto res = std::from_chars(num.data(), num.data() + num.size(), v);
    // On out_of_range the flag follows the exponent's sign when there is one ("1e400" too large,
    // "1e-400" not), otherwise whether a nonzero digit came before the point: 400 nines is too
    // large, "0." then 400 zeros and a 1 is not. Both read 0.
    if (res.ec != std::errc() || !std::isfinite(v)) {
        if (depasse && res.ec == std::errc::result_out_of_range) {
            const size_t e = num.find('e');
            *depasse = e == std::string::npos ? entier : num[e + 1] != '-';
        }
        return 0;
    }
    return v;
}

double ValeurTexte(const QString& texte) { return NombreEnTete(texte, true); }

double Val(const QString& texte) { return NombreEnTete(texte, false); }

bool NombreCase(const QString& texte, double* x) { return Texte::Nombre(texte, x); }

QString RefusNombreCase(const QString& texte, const QString& nomCase)
{
    return QStringLiteral("La case « %1 » doit contenir un nombre : « %2 » n'en est pas un.").arg(nomCase, texte);
}

double NombreCase(const QString& texte, const QString& nomCase)
{
    double x = 0;
    if (!NombreCase(texte, &x))
        throw ErreurZor(ErreurZor::TypeIncompatible, RefusNombreCase(texte, nomCase));
    return x;
}

double GradesEnRadians(double angle) { return angle * Pi / 200; }

int FiltreTouchesNumeriques(int KeyAscii)
{
    if (KeyAscii < 32)
        return KeyAscii;
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '.' || KeyAscii == ',' || KeyAscii == '-')
        return KeyAscii;
    ihm::ui().bip();
    return 0;
}

} // namespace ModMain

namespace Utile {

int IndexDansListe(const QString& texte, const QStringList& liste)
{
    const QString t = texte.trimmed().toUpper();
    for (int i = 0; i < liste.size(); ++i)
        if (liste[i].trimmed().toUpper() == t)
            return i;
    return -1;
}

int IndexDansListeDebut(const QString& texte, const QStringList& liste)
{
    if (texte.size() <= 2)
        return -1;
    const QString t = texte.trimmed().toUpper().left(3);
    for (int i = 0; i < liste.size(); ++i)
        if (liste[i].trimmed().toUpper().left(3) == t)
            return i;
    return -1;
}

bool FichierExiste(const QString& chemin)
{
    if (chemin.isEmpty())
        return false;
    QFileInfo fi(chemin);
    return fi.exists() && fi.isFile();
}

namespace {
int dernierSeparateur(const QString& chemin)
{
    return std::max(chemin.lastIndexOf(QLatin1Char('/')), chemin.lastIndexOf(QLatin1Char('\\')));
}
}

QString NomFichierSeul(const QString& chemin)
{
    const int p = dernierSeparateur(chemin);
    return p < 0 ? chemin : chemin.mid(p + 1);
}

QString RepertoireFichier(const QString& chemin)
{
    const int p = dernierSeparateur(chemin);
    return p < 0 ? ggRepInitial + QLatin1Char('/') : chemin.left(p + 1);
}

double ZeroIfNull(const QVariant& valeur)
{
    if (valeur.isNull() || !valeur.isValid())
        return 0;
    bool ok = false;
    const double v = valeur.toDouble(&ok);
    // A value that does not convert, or converts to an infinity or NaN, raises a message box
    // reading just "ZeroIfNull" through the ihm interface, then reads as 0.
    if (!ok || !std::isfinite(v)) {
        ihm::ui().message(QStringLiteral("ZeroIfNull"));
        return 0;
    }
    return v;
}

QString ZLSIfNull(const QVariant& valeur)
{
    return valeur.isNull() ? QString() : valeur.toString();
}

void CreeArborescence(const QString& chemin)
{
    if (chemin.size() < 3)
        return;
    QString c = chemin;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parties = c.split(QLatin1Char('/'));
    QString base;
    int debut;
    // Backslashes are now slashes, so "//srv/share/a" splits into "", "", "srv", "share", "a";
    // fewer than four parts means no share is named, and creation starts at index 4.
    if (c.startsWith(QLatin1String("//"))) {
        // Network path: the server and the share are never created.
        if (parties.size() - 1 < 3)
            return;
        base = QStringLiteral("//") + parties[2] + QLatin1Char('/') + parties[3];
        debut = 4;
    } else {
        // A local path starts from its first part: "C:/x/y" builds "C:/x" then "C:/x/y"; "/x/y"
        // starts from an empty part and builds "/x", then "/x/y".
        base = parties[0];
        debut = 1;
    }
    // Each level is made after its parent; empty parts from doubled or trailing separators still
    // add a "/" to base but create nothing, and a failing mkdir is not reported.
    for (int i = debut; i < parties.size(); ++i) {
        base += QLatin1Char('/') + parties[i];
        if (parties[i].isEmpty())
            continue;
        if (!RepertoireExiste(base))
            QDir().mkdir(base);
    }
}

bool RepertoireExiste(const QString& chemin)
{
    if (chemin.isEmpty())
        return false;
    QFileInfo fi(chemin);
    return fi.exists() && fi.isDir();
}

bool FichierPresent(const QString& chemin)
{
    if (chemin.isEmpty())
        return false;
    // The folder comes from RepertoireFichier, so a bare name is looked for in ggRepInitial; the
    // name acts as a wildcard pattern and only files, not folders, count.
    const QString dossier = RepertoireFichier(chemin);
    const QString motif = NomFichierSeul(chemin);
    QDir d(dossier);
    return !d.entryList({motif}, QDir::Files).isEmpty();
}

QString OuiNon(int valeur) { return valeur == 1 ? QStringLiteral("Oui") : QStringLiteral("Non"); }

// Any case of "oui" gives 1; every other text, the empty one included, gives 2, the Non code.
int CodeOuiNon(const QString& texte) { return texte.toUpper() == QLatin1String("OUI") ? 1 : 2; }

bool EstClasseFiltree(const QString& classe)
{
    static const QStringList filtrees = {"FX", "FY", "NXZ", "NXMZ", "NXX", "NXY", "NXMX", "NXMY", "MLX"};
    return filtrees.contains(classe.trimmed());
}

QString NomFichierValide(const QString& texte)
{
    QString t = texte;
    for (QChar c : {QChar('/'), QChar('\\'), QChar(':'), QChar('*'), QChar('?'), QChar('"'), QChar('<'), QChar('>'), QChar('|')})
        t.remove(c);
    // Control characters too (a line break typed in a cell): no file of the
    // operator's systems may carry them.
    t.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u < 32 || u == 0x7f || u == 0x061c || u == 0x200e || u == 0x200f || (u >= 0x202a && u <= 0x202e) ||
               (u >= 0x2066 && u <= 0x2069);
    });
    return t;
}

QString CleNomAppui(const QString& nom)
{
    // The order matters: forbidden characters go first, so "A ?" and "A" share a key once trimmed;
    // NFC then makes a precomposed "é" match an "e" with a combining accent, and case folding
    // comes last.
    return NomFichierValide(nom).trimmed().normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool MemeFichierAppui(const QString& nom1, const QString& nom2)
{
    return CleNomAppui(nom1) == CleNomAppui(nom2);
}

bool NomFichierInterdit(const QString& nom)
{
    return NomFichierValide(nom) != nom;
}

namespace {
struct Nature {
    const char* code;
    QString libelle;
};
const QList<Nature>& natures()
{
    static const QList<Nature> n = {
        {"BO", QStringLiteral("BOIS")},      {"BE", QStringLiteral("Béton")},   {"NX", QStringLiteral("Bois")},
        {"F", QStringLiteral("Composite")},  {"FM", QStringLiteral("Métal")},   {"PO", QStringLiteral("Potelet")},
        {"ML", QStringLiteral("Mât Lorrain")}, {"AU", QStringLiteral("Autre")},
    };
    return n;
}
}

QString LibelleNature(const QString& code)
{
    for (const auto& n : natures())
        if (code == QLatin1String(n.code))
            return n.libelle;
    return QString();
}

const QStringList& LibellesNatures()
{
    static const QStringList l{QStringLiteral("Bois"),        QStringLiteral("Métal"), QStringLiteral("Potelet"),
                               QStringLiteral("Mât Lorrain"), QStringLiteral("Béton"), QStringLiteral("Composite"),
                               QStringLiteral("Autre")};
    return l;
}

QString CodeNature(const QString& libelle)
{
    // The upper-case "BETON" is accepted for BE besides the table's "Béton"; otherwise the first
    // caption matching exactly gives the code, so "Bois" yields NX and "BOIS" yields BO, and an
    // unknown caption an empty string.
    if (libelle == QLatin1String("BETON"))
        return QStringLiteral("BE");
    for (const auto& n : natures())
        if (libelle == n.libelle)
            return QString::fromLatin1(n.code);
    return QString();
}

bool MemeFichier(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    // Cleaned absolute paths are compared first, which also works for missing files;
    // canonicalFilePath resolves links but is empty for a missing file, so the second test only
    // matches existing ones.
    if (QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath()))
        return true;
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

QString Chemin(const QString& dossier, const QString& nom)
{
    if (dossier.isEmpty())
        return nom;
    if (dossier.endsWith(QLatin1Char('/')) || dossier.endsWith(QLatin1Char('\\')))
        return dossier + nom;
    return dossier + QLatin1Char('/') + nom;
}

} // namespace Utile

namespace calcom {

double ArcCos(double x)
{
    if (x == 1)
        return 0;
    if (x == -1)
        throw ErreurZor(ErreurZor::DivisionParZero);
    if (x < -1 || x > 1)
        throw ErreurZor(ErreurZor::AppelIncorrect);
    // The formula is π/2 minus arcsin x, hence arccos x, with π/2 written as 1.5707963; at ±1 its
    // denominator would be 0, which is why those two values are handled above.
    return 1.5707963 - std::atan(x / std::sqrt(1 - x * x));
}

double ArgCh(double x)
{
    if (x < 1)
        throw ErreurZor(ErreurZor::AppelIncorrect);
    return std::log(x + std::sqrt(x * x - 1));
}

double Ch(double x) { return (std::exp(x) + std::exp(-x)) / 2; }

// Worked: a 10 m pole gives 10 × 0.9 - 0.7 = 8.3 m; heights under about 0.78 m give a negative
// value.
double HauteurHorsSol(double Hauteur) { return Hauteur * 0.9 - 0.7; }

}
