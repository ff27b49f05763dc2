/*
 * Provides the workbook layer's small tools: raising its errors, the read limits shared by every
 * package, XML element lookup and creation with pugixml that ignores namespace prefixes, the
 * _xHHHH_ text escapes in both directions, and A1-style cell and range references read and
 * written. The XML helpers keep a new element in its parent's namespace by copying the parent's
 * prefix. enfantOrdonne places a missing child by a schema order list so the part keeps its
 * required child order. renommerFeuilleDansFormule scans a formula once, character by character,
 * and leaves quoted strings alone, so only sheet names followed by '!' change.
 */
#include "classeur/Outils.h"
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <sstream>

namespace classeur::detail {

// Never returns: every failure of the layer leaves through this exception, carrying the number
// (ErreurClasseur unless one is given) and the message.
void echec(const QString& description, int numero)
{
    throw ErreurZor(numero, description);
}

QString cite(const QString& texte)
{
    return QStringLiteral("« ") + texte + QStringLiteral(" »");
}

// One instance for the whole program: the readers compare against it, and a caller may change its
// fields before opening a file.
Limites& limites()
{
    static Limites l;
    return l;
}

// Only A to Z are lowered, byte by byte, so UTF-8 multibyte names pass through unchanged and the
// result does not depend on the locale.
std::string minuscules(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// from_chars refuses a leading '+', so it is skipped here by hand: ' 12.5 ' gives 12.5 and '+3'
// gives 3. Only spaces are trimmed, not tabs. 'inf' or 'nan' parse but are then refused by the
// isfinite check.
bool lireDouble(const char* texte, double& x)
{
    while (*texte == ' ')
        ++texte;
    const char* fin = texte + std::strlen(texte);
    while (fin > texte && fin[-1] == ' ')
        --fin;
    // An empty or all-blank text is not a number.
    if (fin == texte)
        return false;
    const char* debut = *texte == '+' ? texte + 1 : texte;
    auto r = std::from_chars(debut, fin, x);
    // The whole trimmed text must be consumed: '12abc' stops at 'a' and is refused.
    return r.ec == std::errc() && r.ptr == fin && std::isfinite(x);
}

namespace xml {

// Compares local names only, so 'x:row' and 'row' both match 'row'; est skips text and comment
// nodes.
pugi::xml_node enfant(pugi::xml_node parent, const char* nomLocal)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (est(n, nomLocal))
            return n;
    return {};
}

// 'x:sheetData' gives 'x:'. An unprefixed name gives an empty string, so nomPour then builds an
// unprefixed name that stays in the default namespace.
std::string prefixe(pugi::xml_node n)
{
    const char* nom = n.name();
    const char* p = std::strrchr(nom, ':');
    return p ? std::string(nom, size_t(p - nom + 1)) : std::string();
}

std::string nomPour(pugi::xml_node parent, const char* nomLocal)
{
    return prefixe(parent) + nomLocal;
}

// The new child always goes last; use enfantOrdonne where the schema fixes the order of the
// children.
pugi::xml_node ajouter(pugi::xml_node parent, const char* nomLocal)
{
    return parent.append_child(nomPour(parent, nomLocal).c_str());
}

namespace {
// Place of a child in the order list; an alternate-content wrapper takes the
// place of what it wraps.
int rang(pugi::xml_node n, std::initializer_list<const char*> ordre)
{
    // For a wrapper, the first element child of any of its choices gives the name, so an
    // AlternateContent holding a drawing ranks as 'drawing'.
    const char* nom = local(n.name());
    if (std::strcmp(nom, "AlternateContent") == 0) {
        for (pugi::xml_node choix = n.first_child(); choix; choix = choix.next_sibling())
            for (pugi::xml_node e = choix.first_child(); e; e = e.next_sibling())
                if (e.type() == pugi::node_element) {
                    nom = local(e.name());
                    // Leaves both loops at once on the first element found. A wrapper with no
                    // element inside keeps its own name and so ranks -1.
                    goto trouve;
                }
    }
trouve:
    // The rank is the name's index in ordre, or -1 for a name not in the list.
    int i = 0;
    for (const char* o : ordre) {
        if (std::strcmp(o, nom) == 0)
            return i;
        ++i;
    }
    return -1;
}
}

// An existing child is returned wherever it stands. Otherwise the new element goes before the
// first element child whose rank is greater than the name's rank. With kOrdreFeuille, adding
// 'mergeCells' to a sheet holding sheetData and pageMargins inserts it before pageMargins.
// Children of rank -1 (unknown names) are never greater, so the new element may land after them.
pugi::xml_node enfantOrdonne(pugi::xml_node parent, const char* nomLocal, std::initializer_list<const char*> ordre)
{
    if (pugi::xml_node n = enfant(parent, nomLocal))
        return n;
    // cible stays -1 when nomLocal is not in ordre; then every listed child ranks higher, and the
    // new element goes before the first of them.
    int cible = -1, i = 0;
    for (const char* o : ordre) {
        if (std::strcmp(o, nomLocal) == 0)
            cible = i;
        ++i;
    }
    const std::string nom = nomPour(parent, nomLocal);
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        if (rang(n, ordre) > cible)
            return parent.insert_child_before(nom.c_str(), n);
    }
    return parent.append_child(nom.c_str());
}

// Only prefixed attributes count, and namespace declarations (xmlns:...) are skipped. So 'r:id' is
// found for 'id', while an unprefixed 'id' is not.
pugi::xml_attribute attributPrefixe(pugi::xml_node n, const char* nomLocal)
{
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const char* nom = a.name();
        const char* p = std::strchr(nom, ':');
        if (p && std::strcmp(p + 1, nomLocal) == 0 && std::strncmp(nom, "xmlns", 5) != 0)
            return a;
    }
    return {};
}

// Sets the value, and appends the attribute at the end when it is missing; an existing attribute
// keeps its place.
void definir(pugi::xml_node n, const char* attribut, const char* valeur)
{
    pugi::xml_attribute a = n.attribute(attribut);
    if (!a)
        a = n.append_attribute(attribut);
    a.set_value(valeur);
}

// A long long needs at most 20 characters, so the 32-byte buffer always leaves room for the
// terminating zero written at r.ptr.
void definir(pugi::xml_attribute a, long long valeur)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, valeur);
    *r.ptr = 0;
    a.set_value(buf);
}

void definir(pugi::xml_node n, const char* attribut, long long valeur)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, valeur);
    *r.ptr = 0;
    definir(n, attribut, buf);
}

// A NaN or infinite value is written as 0 so the attribute stays a number. to_chars without a
// format gives the shortest text that reads back to the same double, and one byte is kept for the
// terminator.
void definirNombre(pugi::xml_node n, const char* attribut, double valeur)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, std::isfinite(valeur) ? valeur : 0.0);
    *r.ptr = 0;
    definir(n, attribut, buf);
}

// An absent attribute gives parDefaut. A present one is true only for '1', 'true' or 'on', so '0',
// 'false', 'yes' or any other text is false.
bool vrai(pugi::xml_attribute a, bool parDefaut)
{
    if (!a)
        return parDefaut;
    const char* v = a.value();
    return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0 || std::strcmp(v, "on") == 0;
}

QString texte(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::string utf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

// Each _xHHHH_ with four hexadecimal digits becomes that UTF-16 code unit, so '_x000D_' becomes a
// carriage return. A '_x' that is not followed by four hex digits and a '_' is copied unchanged.
QString decoderEchappements(const char* utf8)
{
    QString s = QString::fromUtf8(utf8);
    // Quick path: without '_x' nothing can be an escape, so the decoded text is returned without
    // the character-by-character copy.
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('_') && i + 6 < s.size() && s[i + 1] == QLatin1Char('x') && s[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const uint code = s.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                // An escape is seven characters. This skips six of them, and the loop's ++i passes
                // the closing '_'.
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The inverse of decoderEchappements. Control characters other than tab, line feed and carriage
// return, and U+FFFE and U+FFFF, become _xHHHH_; for example, character 0x01 becomes '_x0001_'. A
// literal '_x0041_' becomes '_x005F_x0041_', so decoding gives back '_x0041_' and not 'A'.
std::string encoderTexte(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        const bool controle = c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D;
        const bool nonXml = c == 0xFFFE || c == 0xFFFF;
        // A text that already looks like an escape is protected by escaping its "_".
        const bool ressemble = c == u'_' && i + 6 < s.size() && s[i + 1] == QLatin1Char('x') &&
                               s[i + 6] == QLatin1Char('_') && [&] {
                                   bool ok = false;
                                   s.mid(i + 2, 4).toUInt(&ok, 16);
                                   return ok;
                               }();
        if (controle || nonXml || ressemble)
            out += QString::asprintf("_x%04X_", uint(c));
        else if (s[i].isSurrogate()) {
            // Lone halves of a surrogate pair cannot be written in UTF-8.
            if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
                out += s[i];
                out += s[++i];
            } else
                out += QChar(0xFFFD);
        } else
            out += s[i];
    }
    return out.toUtf8().toStdString();
}

// Only the declarations on racine itself are looked at. When souhaite 'r' is already bound to
// another uri, 'r1', 'r2' and so on are tried in turn, and the first free one is declared.
std::string prefixeDeclare(pugi::xml_node racine, const char* uri, const char* souhaite)
{
    for (pugi::xml_attribute a = racine.first_attribute(); a; a = a.next_attribute())
        if (std::strncmp(a.name(), "xmlns:", 6) == 0 && std::strcmp(a.value(), uri) == 0)
            return std::string(a.name() + 6) + ':';
    std::string p = souhaite;
    for (int n = 1; racine.attribute(("xmlns:" + p).c_str()); ++n)
        p = souhaite + std::to_string(n);
    racine.append_attribute(("xmlns:" + p).c_str()) = uri;
    return p + ':';
}

namespace {
// Appends pugixml's output to the string it points at; out must be set before printing.
struct Ecrivain : pugi::xml_writer {
    std::string* out;
    void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
};
}

std::string ecrire(const pugi::xml_node& n)
{
    std::string s;
    Ecrivain e;
    e.out = &s;
    // format_raw adds no indentation or line breaks, and no XML declaration is written, so the
    // text can be compared or embedded as it is.
    n.print(e, "", pugi::format_raw | pugi::format_no_declaration);
    return s;
}

}

// Bijective base 26: 1 gives A, 26 gives Z, 27 gives AA and 16384 gives XFD. The letters come out
// last first and are reversed into out. out is not zero-terminated, and a column of 0 or less
// writes nothing and returns 0.
int lettresColonne(int colonne, char* out)
{
    char tmp[8];
    int n = 0;
    while (colonne > 0 && n < 7) {
        // Subtracting 1 before the modulo makes Z follow Y instead of producing a zero digit: 26
        // gives reste 25 ('Z'), then colonne 0.
        const int reste = (colonne - 1) % 26;
        tmp[n++] = char('A' + reste);
        colonne = (colonne - 1) / 26;
    }
    for (int i = 0; i < n; ++i)
        out[i] = tmp[n - 1 - i];
    return n;
}

QString lettresColonne(int colonne)
{
    char buf[8];
    const int n = lettresColonne(colonne, buf);
    return QString::fromLatin1(buf, n);
}

// Accepts an optional '$' before the letters and before the digits, letters of either case, then
// digits to the end: 'ab12' gives row 12, column 28. The limits are checked at each character so a
// long text cannot overflow: 'XFE1' fails as column 16385, and row 0 is refused.
bool lireReference(std::string_view t, int& ligne, int& colonne)
{
    size_t i = 0;
    if (i < t.size() && t[i] == '$')
        ++i;
    long c = 0;
    size_t debut = i;
    while (i < t.size() && ((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= 'a' && t[i] <= 'z'))) {
        // & ~0x20 turns a lower-case ASCII letter into its capital.
        c = c * 26 + ((t[i] & ~0x20) - 'A' + 1);
        if (c > ColonnesMax)
            return false;
        ++i;
    }
    if (i == debut)
        return false;
    if (i < t.size() && t[i] == '$')
        ++i;
    long r = 0;
    debut = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        r = r * 10 + (t[i] - '0');
        if (r > LignesMax)
            return false;
        ++i;
    }
    // Nothing may follow the digits, so 'A1B' or 'A1:' fails.
    if (i == debut || i != t.size() || r < 1)
        return false;
    ligne = int(r);
    colonne = int(c);
    return true;
}

bool lireReference(const char* texte, int& ligne, int& colonne)
{
    return lireReference(std::string_view(texte), ligne, colonne);
}

namespace {
// Takes digits only after an optional '$'. The first-character test refuses what toInt would still
// accept, such as a leading sign.
bool lireLigne(const QString& t, int& ligne)
{
    QString s = t;
    if (s.startsWith(QLatin1Char('$')))
        s.remove(0, 1);
    bool ok = false;
    const int r = s.toInt(&ok);
    if (!ok || r < 1 || r > LignesMax || s.isEmpty() || !s[0].isDigit())
        return false;
    ligne = r;
    return true;
}
// Takes letters of either case only, after an optional '$': 'c' gives 3.
bool lireColonne(const QString& t, int& colonne)
{
    QString s = t;
    if (s.startsWith(QLatin1Char('$')))
        s.remove(0, 1);
    if (s.isEmpty())
        return false;
    long c = 0;
    for (QChar ch : s) {
        const char16_t u = ch.toUpper().unicode();
        if (u < 'A' || u > 'Z')
            return false;
        c = c * 26 + (u - 'A' + 1);
        if (c > ColonnesMax)
            return false;
    }
    colonne = int(c);
    return true;
}
}

// Tried in turn: a cell or range of cells; two row numbers, meaning whole rows ('1:8' gives rows 1
// to 8, columns 1 to 16384); two column letters, meaning whole columns over all rows. The corners
// are put in order, so 'B5:A1' gives A1:B5. Three parts, or a lone row or column, fails.
bool lireZone(const QString& adresse, Rect& rect)
{
    const QString a = adresse.trimmed();
    const QStringList parts = a.split(QLatin1Char(':'));
    if (parts.size() < 1 || parts.size() > 2)
        return false;
    int r1, c1, r2, c2;
    const QByteArray p1 = parts[0].toLatin1();
    if (lireReference(std::string_view(p1.constData(), size_t(p1.size())), r1, c1)) {
        if (parts.size() == 1) {
            rect = {r1, c1, r1, c1};
            return true;
        }
        const QByteArray p2 = parts[1].toLatin1();
        if (!lireReference(std::string_view(p2.constData(), size_t(p2.size())), r2, c2))
            return false;
        rect = {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
        return true;
    }
    if (parts.size() == 2 && lireLigne(parts[0], r1) && lireLigne(parts[1], r2)) {
        rect = {std::min(r1, r2), 1, std::max(r1, r2), ColonnesMax};
        return true;
    }
    if (parts.size() == 2 && lireColonne(parts[0], c1) && lireColonne(parts[1], c2)) {
        rect = {1, std::min(c1, c2), LignesMax, std::max(c1, c2)};
        return true;
    }
    return false;
}

// Writes whole rows as '1:8' and whole columns as 'A:C', as lireZone reads them back. A one-cell
// rectangle is 'B3'; any other is 'A1:B2'. With absolue each part gets '$', as in '$A$1:$B$2'. A
// rectangle covering every row and column is written as rows.
QString ecrireZone(const Rect& rect, bool absolue)
{
    const QString d = absolue ? QStringLiteral("$") : QString();
    if (rect.c1 == 1 && rect.c2 == ColonnesMax)
        return d + QString::number(rect.r1) + QLatin1Char(':') + d + QString::number(rect.r2);
    if (rect.r1 == 1 && rect.r2 == LignesMax)
        return d + lettresColonne(rect.c1) + QLatin1Char(':') + d + lettresColonne(rect.c2);
    QString s = d + lettresColonne(rect.c1) + d + QString::number(rect.r1);
    if (rect.r1 != rect.r2 || rect.c1 != rect.c2)
        s += QLatin1Char(':') + d + lettresColonne(rect.c2) + d + QString::number(rect.r2);
    return s;
}

// Row 12, column 28 gives 'AB12'. The 24-byte buffer holds the letters and any int's digits.
std::string referenceCellule(int ligne, int colonne)
{
    char buf[24];
    int n = lettresColonne(colonne, buf);
    auto r = std::to_chars(buf + n, buf + sizeof buf, ligne);
    return std::string(buf, r.ptr);
}

namespace {
// The characters this scan treats as part of an unquoted sheet name or identifier.
bool caractereNom(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.');
}
// Doubles each apostrophe and adds quotes, so L'an becomes 'L''an'. The new name is always written
// quoted, even where it could stand bare.
QString nomCite(QString nom)
{
    nom.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + nom + QLatin1Char('\'');
}
}

// One pass with three cases. A double-quoted string is copied whole, doubled quotes included. A
// single-quoted name followed by '!' is replaced when it equals ancien, ignoring case. A bare
// token followed by '!' is treated the same, unless ']' precedes it. With ancien 'Data' and
// nouveau 'Feuil 2', =data!A1&"data!" becomes ='Feuil 2'!A1&"data!".
QString renommerFeuilleDansFormule(const QString& f, const QString& ancien, const QString& nouveau)
{
    QString out;
    out.reserve(f.size());
    const int n = int(f.size());
    int i = 0;
    while (i < n) {
        const QChar ch = f[i];
        if (ch == QLatin1Char('"')) {
            // An unterminated string runs to the end: j reaches n and mid copies the rest.
            int j = i + 1;
            while (j < n) {
                if (f[j] == QLatin1Char('"')) {
                    if (j + 1 < n && f[j + 1] == QLatin1Char('"')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += f.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (ch == QLatin1Char('\'')) {
            int j = i + 1;
            QString nom;
            while (j < n) {
                if (f[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && f[j + 1] == QLatin1Char('\'')) {
                        nom += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                nom += f[j];
                ++j;
            }
            // j is at the closing quote. Only a name followed by '!' is a sheet reference. i moves
            // past the quote, so the next pass copies the '!'.
            if (j + 1 < n && f[j + 1] == QLatin1Char('!') && nom.compare(ancien, Qt::CaseInsensitive) == 0) {
                out += nomCite(nouveau);
                i = j + 1;
                continue;
            }
            out += f.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        // A token starts only where the previous character cannot belong to a name, so the scan
        // never begins inside a word.
        if (caractereNom(ch) && (i == 0 || !caractereNom(f[i - 1]))) {
            int j = i;
            while (j < n && caractereNom(f[j]))
                ++j;
            const QString jeton = f.mid(i, j - i);
            // A token preceded by ']', as in [1]Data!A1, names another workbook's sheet and is
            // left unchanged.
            const bool externe = i > 0 && f[i - 1] == QLatin1Char(']');
            if (!externe && j < n && f[j] == QLatin1Char('!') && jeton.compare(ancien, Qt::CaseInsensitive) == 0)
                out += nomCite(nouveau);
            else
                out += jeton;
            i = j;
            continue;
        }
        // Any other character (operators, '!', ']', blanks) is copied as it is.
        out += ch;
        ++i;
    }
    return out;
}

}
