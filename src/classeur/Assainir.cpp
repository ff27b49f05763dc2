#include "classeur/Assainir.h"
#include "classeur/Outils.h"
#include "classeur/Paquet.h"
#include <QString>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace classeur::detail {

namespace {

bool caractereXml(char32_t c)
{
    return (c >= 0x20 && c <= 0xD7FF) || c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Length of the well-formed UTF-8 sequence at p (end excluded), its code in c;
// 0 when the bytes there are not one.
int sequenceUtf8(const unsigned char* p, const unsigned char* fin, char32_t& c)
{
    const unsigned char b = p[0];
    if (b < 0x80) {
        c = b;
        return 1;
    }
    int n;
    char32_t min;
    if ((b & 0xE0) == 0xC0) {
        n = 2;
        c = b & 0x1F;
        min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
        c = b & 0x0F;
        min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        c = b & 0x07;
        min = 0x10000;
    } else
        return 0;
    if (fin - p < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return n;
}

// Whether the bytes are UTF-8 made only of characters XML allows.
bool octetsSains(const unsigned char* p, const unsigned char* fin)
{
    while (p < fin) {
        if (*p >= 0x20 && *p < 0x80) {
            ++p;
            continue;
        }
        char32_t c = 0;
        const int n = sequenceUtf8(p, fin, c);
        if (n == 0 || !caractereXml(c))
            return false;
        p += n;
    }
    return true;
}

bool texteSain(const char* t)
{
    const auto* p = reinterpret_cast<const unsigned char*>(t);
    // Plain ASCII, the common case, in one pass.
    while (*p >= 0x20 && *p < 0x80)
        ++p;
    return !*p || octetsSains(p, p + std::strlen(reinterpret_cast<const char*>(p)));
}

// The text mended: bytes that are no UTF-8 become U+FFFD; a character XML
// forbids becomes the spreadsheet's escape _xHHHH_ in a text (the readers of
// cell texts give the character back), U+FFFD in an attribute.
std::string texteAssaini(const char* t, bool attribut)
{
    const auto* p = reinterpret_cast<const unsigned char*>(t);
    const auto* fin = p + std::strlen(t);
    std::string out;
    out.reserve(size_t(fin - p) + 8);
    while (p < fin) {
        char32_t c = 0;
        const int n = sequenceUtf8(p, fin, c);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++p;
            continue;
        }
        if (!caractereXml(c)) {
            if (attribut || c > 0xFFFF) {
                out += "\xEF\xBF\xBD";
            } else {
                char e[8];
                std::snprintf(e, sizeof e, "_x%04X_", unsigned(c));
                out += e;
            }
        } else {
            out.append(reinterpret_cast<const char*>(p), size_t(n));
        }
        p += n;
    }
    return out;
}

bool encodageUtf8(std::string_view nom)
{
    const std::string n = minuscules(std::string(nom));
    return n == "utf-8" || n == "utf8";
}

// An index that designates nothing among n: not a whole number from 0 to n - 1.
bool indexHors(std::string_view v, int n)
{
    if (v.empty())
        return true;
    long long x = 0;
    for (const char ch : v) {
        if (ch < '0' || ch > '9' || x > n)
            return true;
        x = x * 10 + (ch - '0');
    }
    return x >= n;
}
bool indexHors(pugi::xml_attribute a, int n) { return indexHors(a.value(), n); }

// The bytes from debut to the first fin character (or to the end).
std::string_view jusqua(const QByteArray& octets, qsizetype debut, char fin)
{
    const qsizetype f = octets.indexOf(fin, debut);
    return {octets.constData() + debut, size_t((f < 0 ? octets.size() : f) - debut)};
}

// What the reader takes for a number in a cell value.
bool nombreLisible(const char* v)
{
    // Plain decimals, the common case, without a conversion.
    {
        const char* p = v;
        if (*p == '-')
            ++p;
        const char* chiffres = p;
        int points = 0;
        while ((*p >= '0' && *p <= '9') || (*p == '.' && ++points == 1))
            ++p;
        if (*p == 0 && p > chiffres && p - chiffres < 300 && !(p - chiffres == 1 && *chiffres == '.'))
            return true;
    }
    double x = 0;
    return lireDouble(v, x);
}

// A cell whose value the layer's readers and a strict reader see alike.
bool assainirCellule(pugi::xml_node c, const ReglesParties& regles)
{
    bool change = false;
    pugi::xml_attribute s, t;
    for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        if (n[0] == 's' && n[1] == 0)
            s = a;
        else if (n[0] == 't' && n[1] == 0)
            t = a;
    }
    if (s && indexHors(s, regles.nombreStyles)) {
        c.remove_attribute(s);
        change = true;
    }
    const pugi::xml_node v = xml::enfant(c, "v");
    if (!v)
        return change;
    const char* type = t ? t.value() : "";
    const char* valeur = v.child_value();
    if (type[0] == 0 || std::strcmp(type, "n") == 0) {
        if (nombreLisible(valeur))
            return change;
        // Not a number: the text the reader showed, as a text of the cell.
        const std::string texte = valeur;
        if (!t)
            t = c.append_attribute("t");
        if (xml::enfant(c, "f")) {
            t.set_value("str");
        } else {
            t.set_value("inlineStr");
            c.remove_child(v);
            pugi::xml_node is = c.append_child(xml::nomPour(c, "is").c_str());
            pugi::xml_node tt = is.append_child(xml::nomPour(c, "t").c_str());
            if (!texte.empty() && (texte.front() == ' ' || texte.back() == ' '))
                tt.append_attribute("xml:space") = "preserve";
            tt.text().set(texte.c_str());
        }
        return true;
    }
    if (type[0] == 's' && type[1] == 0) {
        // An index beyond the shared texts reads as an empty cell: written as one.
        if (indexHors(valeur, regles.nombreChaines)) {
            c.remove_child(v);
            c.remove_attribute(t);
            return true;
        }
    }
    return change;
}

bool assainirFeuille(pugi::xml_node racine, const ReglesParties& regles)
{
    bool change = false;
    for (pugi::xml_node n = racine.first_child(); n; n = n.next_sibling()) {
        if (xml::est(n, "cols")) {
            for (pugi::xml_node col = n.first_child(); col; col = col.next_sibling())
                if (pugi::xml_attribute st = col.attribute("style"); st && indexHors(st, regles.nombreStyles)) {
                    col.remove_attribute(st);
                    change = true;
                }
        } else if (xml::est(n, "sheetData")) {
            for (pugi::xml_node ligne = n.first_child(); ligne; ligne = ligne.next_sibling()) {
                if (pugi::xml_attribute st = ligne.attribute("s"); st && indexHors(st, regles.nombreStyles)) {
                    ligne.remove_attribute(st);
                    ligne.remove_attribute("customFormat");
                    change = true;
                }
                for (pugi::xml_node c = ligne.first_child(); c; c = c.next_sibling())
                    if (xml::est(c, "c"))
                        change |= assainirCellule(c, regles);
            }
        }
    }
    return change;
}

}

bool assainirDocument(pugi::xml_document& doc, bool feuille, const ReglesParties& regles)
{
    bool change = false;
    pugi::xml_node n = doc.first_child();
    while (n) {
        switch (n.type()) {
        case pugi::node_declaration:
            if (pugi::xml_attribute e = n.attribute("encoding"); e && !encodageUtf8(e.value())) {
                e.set_value("UTF-8");
                change = true;
            }
            break;
        case pugi::node_element:
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                if (!texteSain(a.value())) {
                    a.set_value(texteAssaini(a.value(), true).c_str());
                    change = true;
                }
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
        case pugi::node_comment:
        case pugi::node_pi:
            if (!texteSain(n.value())) {
                const bool texte = n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
                n.set_value(texteAssaini(n.value(), !texte).c_str());
                change = true;
            }
            break;
        default: break;
        }
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling())
            n = n.parent();
        if (n)
            n = n.next_sibling();
    }
    if (feuille)
        change |= assainirFeuille(doc.document_element(), regles);
    return change;
}

Examen examinerOctets(const QByteArray& octets, bool feuille, const ReglesParties& regles)
{
    const auto* p = reinterpret_cast<const unsigned char*>(octets.constData());
    const auto* fin = p + octets.size();
    if (octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF") || octets.contains('\0'))
        return Examen::Encodage;
    // The encoding the declaration names.
    qsizetype debut = octets.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (octets.mid(debut, 5) == "<?xml") {
        const qsizetype finDecl = octets.indexOf("?>", debut);
        const qsizetype enc = octets.indexOf("encoding", debut);
        if (enc >= 0 && finDecl >= 0 && enc < finDecl) {
            qsizetype i = enc + 8;
            while (i < finDecl && (octets[i] == ' ' || octets[i] == '='))
                ++i;
            const char guillemet = i < finDecl ? octets[i] : 0;
            const qsizetype j = octets.indexOf(guillemet, i + 1);
            if ((guillemet == '"' || guillemet == '\'') && j > i && j < finDecl &&
                !encodageUtf8(std::string_view(octets.constData() + i + 1, size_t(j - i - 1))))
                return Examen::Encodage;
        }
    }
    // Bytes: UTF-8 of characters XML allows.
    if (!octetsSains(p, fin))
        return Examen::AVerifier;
    // A character reference may name a character XML forbids.
    if (octets.contains("&#"))
        return Examen::AVerifier;
    if (!feuille)
        return Examen::Sain;
    // Format indexes of cells, rows and columns.
    for (const char* motif : {" s=\"", " style=\""}) {
        const qsizetype l = qsizetype(std::strlen(motif));
        for (qsizetype i = octets.indexOf(motif); i >= 0; i = octets.indexOf(motif, i + l))
            if (indexHors(jusqua(octets, i + l, '"'), regles.nombreStyles))
                return Examen::AVerifier;
    }
    // Values: numbers and text indexes; any other value (a formula's text
    // result, a boolean, an error) is looked at.
    for (qsizetype i = octets.indexOf("<v>"); i >= 0; i = octets.indexOf("<v>", i + 3)) {
        for (qsizetype k = i + 3; k < octets.size() && octets[k] != '<'; ++k) {
            const char c = octets[k];
            if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e' || c == ' '))
                return Examen::AVerifier;
        }
    }
    // Shared text indexes: the value that follows each text cell's type.
    for (qsizetype i = octets.indexOf("t=\"s\""); i >= 0; i = octets.indexOf("t=\"s\"", i + 5)) {
        const qsizetype v = octets.indexOf("<v>", i);
        if (v < 0)
            break;
        // An empty value stands for index 0.
        const std::string_view index = jusqua(octets, v + 3, '<');
        if (index.empty() ? regles.nombreChaines == 0 : indexHors(index, regles.nombreChaines))
            return Examen::AVerifier;
    }
    return Examen::Sain;
}

void assainirParties(Paquet& paquet, const ReglesParties& regles)
{
    for (const Paquet::PartieXml& partie : paquet.partiesXml()) {
        const bool feuille = regles.feuilles.count(minuscules(partie.nom)) > 0;
        if (!partie.copiee) {
            assainirDocument(paquet.xml(partie.nom), feuille, regles);
            continue;
        }
        try {
            const Examen examen = examinerOctets(paquet.relire(partie.nom), feuille, regles);
            if (examen == Examen::Sain)
                continue;
            // Parsed with the encoding found, written back in UTF-8.
            const bool change = assainirDocument(paquet.xml(partie.nom), feuille, regles);
            if (change || examen == Examen::Encodage)
                paquet.modifiee(partie.nom);
        } catch (const std::exception&) {
            // A part the reading limits refuse, or that does not parse, is
            // copied as it came: the writer never made it.
        }
    }
}

}
