/*
 * Reads the cell formats of a workbook's styles part, held by a Paquet, and makes new formats that
 * differ from an existing one by a single property. The constructor gathers the items of numFmts,
 * fonts, fills, borders and cellXfs into m_listes. The read methods follow an xf's numFmtId,
 * fontId, fillId or borderId into those lists, and some keep a per-format answer. Each avec method
 * copies an xf into the scratch document m_brouillon, applies one change and hands the result to
 * interner. interner reuses an equal element or appends a new one and marks the part changed, and
 * modifier remembers each pair of format and change.
 */
#include "classeur/Styles.h"
#include "classeur/Outils.h"
#include "classeur/Paquet.h"
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace classeur::detail {

namespace {

// The indexed colours of the workbook format (0 to 63), as 0xRRGGBB.
constexpr std::array<unsigned, 64> kIndexees = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF, 0xFF0000,
    0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080,
    0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080,
    0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99,
    0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699,
    0x969696, 0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// Colours of the default theme (background 1, text 1, background 2, text 2, accents 1 to 6).
constexpr std::array<unsigned, 10> kTheme = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A, 0x4472C4,
                                             0xED7D31, 0xA5A5A5, 0xFFC000, 0x5B9BD5, 0x70AD47};

long versBgr(unsigned rgb)
{
    // Swaps the red and blue bytes, so 0x112233 becomes 0x332211; the top byte of the input is
    // dropped.
    return long(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

// Built once, on the first call. formatNombre shows any built-in id missing from this map as
// "General".
const std::map<int, const char*>& formatsIntegres()
{
    static const std::map<int, const char*> f = {
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/?\?"},
        {14, "m/d/yyyy"},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, "m/d/yyyy h:mm"},
        {37, "#,##0 ;(#,##0)"},
        {38, "#,##0 ;[Red](#,##0)"},
        {39, "#,##0.00;(#,##0.00)"},
        {40, "#,##0.00;[Red](#,##0.00)"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mmss.0"},
        {48, "##0.0E+0"},
        {49, "@"},
    };
    return f;
}

bool idEstDate(int id)
{
    // Built-in ids that show dates or times: 14 gives true and 23 gives false.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A format code shows a date or a time when, outside quoted texts, escaped
// characters and bracketed colours or conditions, it uses d, m, y, h or s.
bool codeEstDate(const QString& code)
{
    // The literal "General", in any case, returns false without a scan.
    if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        // A quoted literal is skipped whole. A quote that is never closed ends the scan with
        // false.
        if (c == QLatin1Char('"')) {
            const int fin = code.indexOf(QLatin1Char('"'), i + 1);
            if (fin < 0)
                return false;
            i = fin;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The character after a backslash, underscore or asterisk is literal text, so it is
            // skipped. For example, the 's' in "_s" is not counted.
            ++i;
        } else if (c == QLatin1Char('[')) {
            // A bracket that is never closed ends the scan with false.
            const int fin = code.indexOf(QLatin1Char(']'), i + 1);
            if (fin < 0)
                return false;
            const QString dedans = code.mid(i + 1, fin - i - 1).toLower();
            // An elapsed-time part such as [h], [mm] or [ss] (one letter repeated) shows a time.
            // [Red] gives "red", whose first letter occurs once in three letters, so the whole
            // bracket is skipped even though it contains a 'd'.
            if (!dedans.isEmpty() && (dedans.count(dedans[0]) == dedans.size()) &&
                (dedans[0] == QLatin1Char('h') || dedans[0] == QLatin1Char('m') || dedans[0] == QLatin1Char('s')))
                return true;
            i = fin;
        } else {
            const char16_t u = c.toLower().unicode();
            // Any remaining d, m, y, h or s settles it: "m/d/yyyy" is true at its first character,
            // while "0.00E+00" never is.
            if (u == 'd' || u == 'm' || u == 'y' || u == 'h' || u == 's')
                return true;
        }
    }
    return false;
}

std::optional<long> couleurDe(pugi::xml_node couleur)
{
    if (!couleur)
        return std::nullopt;
    // rgb has first priority, then indexed, then theme. Only the last six hex digits are read, so
    // "FF112233" gives "112233" and then 0x332211. A value with a non-hex digit, or an empty
    // value, gives nullopt.
    if (pugi::xml_attribute rgb = couleur.attribute("rgb")) {
        const std::string v = rgb.value();
        const std::string hex = v.size() >= 6 ? v.substr(v.size() - 6) : v;
        char* fin = nullptr;
        const unsigned long x = std::strtoul(hex.c_str(), &fin, 16);
        if (fin && *fin == 0 && !hex.empty())
            return versBgr(unsigned(x));
        return std::nullopt;
    }
    if (pugi::xml_attribute ind = couleur.attribute("indexed")) {
        const int i = ind.as_int(-1);
        if (i >= 0 && i < 64)
            return versBgr(kIndexees[size_t(i)]);
        // An index outside the table gives white for 65 and black for any other value.
        return i == 65 ? versBgr(0xFFFFFF) : versBgr(0x000000);
    }
    if (pugi::xml_attribute th = couleur.attribute("theme")) {
        const int i = th.as_int(-1);
        // A theme index outside 0 to 9 falls through to nullopt.
        if (i >= 0 && i < 10)
            return versBgr(kTheme[size_t(i)]);
    }
    return std::nullopt;
}

const char* nomCote(Cote c)
{
    switch (c) {
    case Cote::Gauche: return "left";
    case Cote::Droite: return "right";
    case Cote::Haut: return "top";
    case Cote::Bas: return "bottom";
    // Both diagonal sides share the one "diagonal" element.
    default: return "diagonal";
    }
}

pugi::xml_node elementCote(pugi::xml_node bordure, Cote c)
{
    pugi::xml_node n = xml::enfant(bordure, nomCote(c));
    // When left or right is missing, the start or end element is used in its place.
    if (!n && c == Cote::Gauche)
        n = xml::enfant(bordure, "start");
    if (!n && c == Cote::Droite)
        n = xml::enfant(bordure, "end");
    return n;
}

}

long couleurPalette(int index)
{
    // Palette index 1 to 56 reads table entries 8 to 63, so index 1 reads entry 8. Any other index
    // gives 0.
    if (index < 1 || index > 56)
        return 0;
    return versBgr(kIndexees[size_t(index + 7)]);
}

const char* Styles::contenuParDefaut()
{
    // One font, two fills, one border and one xf, so every id of 0 refers to an existing item.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "<dxfs count=\"0\"/></styleSheet>";
}

namespace {
// The order of the children of styleSheet, passed to xml::enfantOrdonne when a list container has
// to be found or placed.
constexpr std::initializer_list<const char*> kOrdreStyles = {"numFmts", "fonts", "fills", "borders", "cellStyleXfs",
                                                               "cellXfs", "cellStyles", "dxfs", "tableStyles",
                                                               "colors", "extLst"};
const char* elementDe(const std::string& liste)
{
    if (liste == "numFmts")
        return "numFmt";
    if (liste == "fonts")
        return "font";
    if (liste == "fills")
        return "fill";
    if (liste == "borders")
        return "border";
    // cellXfs, and any other list name, holds xf items.
    return "xf";
}
}

Styles::Styles(Paquet& paquet, std::string partie) : m_paquet(paquet), m_partie(std::move(partie))
{
    // Only five lists are read. The items of each list are kept in document order, and children
    // with any other name are skipped.
    m_racine = m_paquet.xml(m_partie).document_element();
    for (const char* liste : {"numFmts", "fonts", "fills", "borders", "cellXfs"}) {
        auto& v = m_listes[liste];
        if (pugi::xml_node conteneur = xml::enfant(m_racine, liste))
            for (pugi::xml_node n = conteneur.first_child(); n; n = n.next_sibling())
                if (xml::est(n, elementDe(liste)))
                    v.push_back(n);
    }
    // m_xfs is a separate copy of the cellXfs list. interner appends new xfs to both, so the two
    // stay in step.
    m_xfs = m_listes["cellXfs"];
    // Per-format caches: -1 means not yet worked out, 0 means false and 1 means true.
    m_date.assign(m_xfs.size(), -1);
    m_gras.assign(m_xfs.size(), -1);
    m_texte.assign(m_xfs.size(), -1);
}

int Styles::nombre() const
{
    return int(m_xfs.size());
}

pugi::xml_node Styles::xf(int index)
{
    // An index out of range gives a null node. pugixml then gives empty attributes, so indexAttr
    // reads 0 from it.
    if (index >= 0 && size_t(index) < m_xfs.size())
        return m_xfs[size_t(index)];
    return {};
}

pugi::xml_node Styles::element(const char* liste, int index)
{
    const auto& v = m_listes[liste];
    if (index >= 0 && size_t(index) < v.size())
        return v[size_t(index)];
    return {};
}

int Styles::indexAttr(pugi::xml_node n, const char* attr)
{
    return n.attribute(attr).as_int(0);
}

QString Styles::formatNombre(int x)
{
    const int id = indexAttr(xf(x), "numFmtId");
    // Codes are cached by numFmtId, not by format index, so formats that share an id share the
    // entry.
    if (auto it = m_formats.find(id); it != m_formats.end())
        return it->second;
    QString code;
    // A custom numFmt wins over a built-in one with the same id. A custom entry with an empty
    // formatCode falls back to the built-in code.
    for (pugi::xml_node n : m_listes["numFmts"])
        if (n.attribute("numFmtId").as_int(-1) == id) {
            code = xml::texte(n.attribute("formatCode").value());
            break;
        }
    if (code.isEmpty()) {
        const auto& integres = formatsIntegres();
        auto it = integres.find(id);
        code = QString::fromLatin1(it != integres.end() ? it->second : "General");
    }
    m_formats[id] = code;
    return code;
}

bool Styles::estDate(int x)
{
    // An index out of range is read as format 0. An empty cellXfs list gives false.
    if (x < 0 || size_t(x) >= m_date.size())
        x = 0;
    if (m_date.empty())
        return false;
    signed char& c = m_date[size_t(x)];
    if (c < 0) {
        const int id = indexAttr(xf(x), "numFmtId");
        bool personnalise = false;
        for (pugi::xml_node n : m_listes["numFmts"])
            if (n.attribute("numFmtId").as_int(-1) == id)
                personnalise = true;
        // A custom id is decided by scanning its code, for example 164 "yyyy-mm-dd" gives true. A
        // built-in id is decided only by its number.
        c = (personnalise ? codeEstDate(formatNombre(x)) : idEstDate(id)) ? 1 : 0;
    }
    return c == 1;
}

bool Styles::estTexte(int x)
{
    // Unlike estDate, an index out of range gives false here instead of reading format 0.
    if (x < 0 || size_t(x) >= m_texte.size())
        return false;
    signed char& c = m_texte[size_t(x)];
    if (c < 0)
        c = formatNombre(x) == QLatin1String("@") ? 1 : 0;
    return c == 1;
}

bool Styles::gras(int x)
{
    if (x < 0 || size_t(x) >= m_gras.size())
        x = 0;
    if (m_gras.empty())
        return false;
    signed char& c = m_gras[size_t(x)];
    if (c < 0) {
        const pugi::xml_node b = xml::enfant(element("fonts", indexAttr(xf(x), "fontId")), "b");
        // A b element with no val counts as bold, because the default passed to xml::vrai is true.
        c = b && xml::vrai(b.attribute("val"), true) ? 1 : 0;
    }
    return c == 1;
}

bool Styles::italique(int x)
{
    // This works like gras, but the answer is not cached.
    if (x < 0 || size_t(x) >= m_xfs.size())
        x = 0;
    if (m_xfs.empty())
        return false;
    const pugi::xml_node i = xml::enfant(element("fonts", indexAttr(xf(x), "fontId")), "i");
    return i && xml::vrai(i.attribute("val"), true);
}

bool Styles::prefixeTexte(int x)
{
    // An xf that does not exist has no quotePrefix, so the result is false.
    return xml::vrai(xf(x).attribute("quotePrefix"), false);
}

std::optional<long> Styles::couleurFond(int x)
{
    // Only patternFill and its fgColor are read. A missing, empty or "none" patternType means no
    // fill.
    const pugi::xml_node motif = xml::enfant(element("fills", indexAttr(xf(x), "fillId")), "patternFill");
    if (!motif)
        return std::nullopt;
    const std::string type = motif.attribute("patternType").value();
    if (type.empty() || type == "none")
        return std::nullopt;
    return couleurDe(xml::enfant(motif, "fgColor"));
}

std::string Styles::bordure(int x, Cote cote)
{
    const pugi::xml_node b = element("borders", indexAttr(xf(x), "borderId"));
    // A diagonal side counts only when its border has the matching diagonalDown or diagonalUp
    // flag, since both diagonals share one element.
    if (cote == Cote::DiagonaleBas && !xml::vrai(b.attribute("diagonalDown"), false))
        return {};
    if (cote == Cote::DiagonaleHaut && !xml::vrai(b.attribute("diagonalUp"), false))
        return {};
    const std::string style = elementCote(b, cote).attribute("style").value();
    // "none" and a missing style both give an empty string.
    return style == "none" ? std::string() : style;
}

std::string Styles::alignement(int x, const char* attribut)
{
    return xml::enfant(xf(x), "alignment").attribute(attribut).value();
}

void Styles::marquer()
{
    m_modifie = true;
    m_paquet.modifiee(m_partie);
}

int Styles::interner(const char* liste, pugi::xml_node n, std::unordered_map<std::string, int>& cache)
{
    auto& v = m_listes[liste];
    // The cache is filled from the existing items on first use. Items are compared by their
    // serialized XML text, so two elements are equal only when their text is identical.
    if (cache.empty())
        for (size_t i = 0; i < v.size(); ++i)
            cache.emplace(xml::ecrire(v[i]), int(i));
    const std::string cle = xml::ecrire(n);
    if (auto it = cache.find(cle); it != cache.end())
        return it->second;
    // The new item is a copy appended to the list's container, which xml::enfantOrdonne gets
    // according to kOrdreStyles.
    pugi::xml_node conteneur = xml::enfantOrdonne(m_racine, liste, kOrdreStyles);
    pugi::xml_node copie = conteneur.append_copy(n);
    copie.set_name(xml::nomPour(conteneur, elementDe(liste)).c_str());
    // Elements made here have no prefix: they take the one of the part.
    if (const std::string p = xml::prefixe(conteneur); !p.empty())
        xml::parcourir(copie, [&](pugi::xml_node e) {
            if (!std::strchr(e.name(), ':'))
                e.set_name((p + e.name()).c_str());
        });
    v.push_back(copie);
    // count is kept equal to the number of items after each append.
    xml::definir(conteneur, "count", (long long)v.size());
    const int index = int(v.size() - 1);
    // The new item is cached under the text of n as given, so the same request later matches it
    // even after prefixes are added.
    cache.emplace(cle, index);
    // A new xf also extends m_xfs and the three tri-state caches, so estDate, gras and estTexte
    // accept the new index.
    if (std::string(liste) == "cellXfs") {
        m_xfs.push_back(copie);
        m_date.push_back(-1);
        m_gras.push_back(-1);
        m_texte.push_back(-1);
    }
    marquer();
    return index;
}

int Styles::modifier(int x, const std::string& cle, const std::function<void(pugi::xml_node)>& changement)
{
    // An index out of range is changed as if it were format 0.
    if (x < 0 || size_t(x) >= m_xfs.size())
        x = 0;
    // The memo key joins the format and the change, for example "3|gras:1". A repeat request
    // returns the stored index without running the change again.
    const std::string complete = std::to_string(x) + '|' + cle;
    if (auto it = m_changements.find(complete); it != m_changements.end())
        return it->second;
    pugi::xml_node copie;
    if (pugi::xml_node source = xf(x))
        copie = m_brouillon.append_copy(source);
    else {
        // With no xf to copy, the change starts from an xf whose five ids are all 0.
        copie = m_brouillon.append_child("xf");
        for (const char* a : {"numFmtId", "fontId", "fillId", "borderId", "xfId"})
            copie.append_attribute(a) = 0;
    }
    changement(copie);
    const int index = interner("cellXfs", copie, m_caches["cellXfs"]);
    // The draft is removed only after interner has appended its own copy.
    m_brouillon.remove_child(copie);
    m_changements[complete] = index;
    return index;
}

int Styles::avecFormat(int x, const QString& code)
{
    return modifier(x, "format:" + xml::utf8(code), [&](pugi::xml_node n) {
        int id = -1;
        // The id is found in a fixed order: 0 for General or an empty code, then an exact built-in
        // code, then an existing custom code, and otherwise a new numFmt is added.
        if (code.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || code.isEmpty())
            id = 0;
        for (const auto& [i, c] : formatsIntegres())
            if (id < 0 && code == QLatin1String(c))
                id = i;
        // New custom ids start at 164. With custom ids 164 and 170 already present, the new one is
        // 171.
        int maxi = 163;
        for (pugi::xml_node f : m_listes["numFmts"]) {
            const int i = f.attribute("numFmtId").as_int(0);
            maxi = std::max(maxi, i);
            if (id < 0 && xml::texte(f.attribute("formatCode").value()) == code)
                id = i;
        }
        if (id < 0) {
            pugi::xml_document d;
            pugi::xml_node f = d.append_child("numFmt");
            f.append_attribute("numFmtId") = maxi + 1;
            f.append_attribute("formatCode") = xml::utf8(code).c_str();
            interner("numFmts", f, m_caches["numFmts"]);
            id = maxi + 1;
            // Any code cached earlier under the new id is dropped, so formatNombre reads the new
            // numFmt.
            m_formats.erase(id);
        }
        xml::definir(n, "numFmtId", (long long)id);
        xml::definir(n, "applyNumberFormat", "1");
    });
}

int Styles::avecPolice(int x, const std::string& cle, const std::function<void(pugi::xml_node)>& changement)
{
    return modifier(x, cle, [&](pugi::xml_node n) {
        pugi::xml_document d;
        pugi::xml_node police;
        // The change is made to a copy of the xf's current font, or to an empty font when fontId
        // points nowhere. The result is interned, so equal fonts share one index.
        if (pugi::xml_node source = element("fonts", indexAttr(n, "fontId")))
            police = d.append_copy(source);
        else
            police = d.append_child("font");
        changement(police);
        const int id = interner("fonts", police, m_caches["fonts"]);
        xml::definir(n, "fontId", (long long)id);
        xml::definir(n, "applyFont", "1");
    });
}

int Styles::avecGras(int x, bool gras)
{
    return avecPolice(x, gras ? "gras:1" : "gras:0", [&](pugi::xml_node police) {
        pugi::xml_node b = xml::enfant(police, "b");
        if (gras) {
            // Bold is written as a bare b element at the front, which gras reads as true.
            if (!b)
                b = police.prepend_child(xml::nomPour(police, "b").c_str());
            b.remove_attribute("val");
        } else if (b)
            police.remove_child(b);
    });
}

int Styles::avecItalique(int x, bool italique)
{
    return avecPolice(x, italique ? "italique:1" : "italique:0", [&](pugi::xml_node police) {
        // i comes after b and before the other marks.
        static constexpr std::initializer_list<const char*> ordre = {
            "b", "i", "strike", "condense", "extend", "outline", "shadow", "u", "vertAlign",
            "sz", "color", "name", "family", "charset", "scheme", "extLst"};
        pugi::xml_node i = xml::enfant(police, "i");
        if (italique) {
            // The new i element is placed according to the order list so that it follows b.
            if (!i)
                i = xml::enfantOrdonne(police, "i", ordre);
            i.remove_attribute("val");
        } else if (i)
            police.remove_child(i);
    });
}

double Styles::taille(int x)
{
    if (x < 0 || size_t(x) >= m_xfs.size())
        x = 0;
    const pugi::xml_node sz = xml::enfant(element("fonts", indexAttr(xf(x), "fontId")), "sz");
    // A font with no sz, or an index with no font, gives 11 points.
    return sz.attribute("val").as_double(11);
}

int Styles::avecTaille(int x, double points)
{
    // std::to_string writes six decimals, so 10.5 gives the key "taille:10.500000".
    return avecPolice(x, "taille:" + std::to_string(points), [&](pugi::xml_node police) {
        // sz comes after the style marks and before the colour and the name.
        static constexpr std::initializer_list<const char*> ordre = {
            "b", "i", "strike", "condense", "extend", "outline", "shadow", "u", "vertAlign",
            "sz", "color", "name", "family", "charset", "scheme", "extLst"};
        xml::definirNombre(xml::enfantOrdonne(police, "sz", ordre), "val", points);
    });
}

int Styles::avecFond(int x, std::optional<long> couleur)
{
    const std::string cle = couleur ? "fond:" + std::to_string(*couleur) : std::string("fond:aucun");
    return modifier(x, cle, [&](pugi::xml_node n) {
        pugi::xml_document d;
        // The fill is built fresh, not copied, so any pattern the old fill had is replaced.
        pugi::xml_node motif = d.append_child("fill").append_child("patternFill");
        if (couleur) {
            const long c = *couleur;
            char rgb[16];
            // The BBGGRR value is written back as opaque ARGB hex: 0x332211 gives "FF112233".
            std::snprintf(rgb, sizeof rgb, "FF%02X%02X%02X", unsigned(c & 0xFF), unsigned((c >> 8) & 0xFF),
                          unsigned((c >> 16) & 0xFF));
            motif.append_attribute("patternType") = "solid";
            motif.append_child("fgColor").append_attribute("rgb") = rgb;
            motif.append_child("bgColor").append_attribute("indexed") = 64;
        } else
            motif.append_attribute("patternType") = "none";
        const int id = interner("fills", d.first_child(), m_caches["fills"]);
        xml::definir(n, "fillId", (long long)id);
        xml::definir(n, "applyFill", "1");
    });
}

int Styles::avecBordure(int x, Cote cote, const std::string& style)
{
    return modifier(x, "bord:" + std::to_string(int(cote)) + ':' + style, [&](pugi::xml_node n) {
        pugi::xml_document d;
        pugi::xml_node bordure;
        // The border is built from a copy of the xf's current border, so the other sides keep
        // their styles.
        if (pugi::xml_node source = element("borders", indexAttr(n, "borderId")))
            bordure = d.append_copy(source);
        else
            bordure = d.append_child("border");
        static constexpr std::initializer_list<const char*> ordre = {"start", "left", "end", "right", "top",
                                                                      "bottom", "diagonal", "vertical", "horizontal"};
        // Every side present, in the schema's order.
        if (!xml::enfant(bordure, "start"))
            xml::enfantOrdonne(bordure, "left", ordre);
        if (!xml::enfant(bordure, "end"))
            xml::enfantOrdonne(bordure, "right", ordre);
        xml::enfantOrdonne(bordure, "top", ordre);
        xml::enfantOrdonne(bordure, "bottom", ordre);
        xml::enfantOrdonne(bordure, "diagonal", ordre);
        pugi::xml_node c = elementCote(bordure, cote);
        // An empty style clears the side: its style attribute and its child elements, such as a
        // colour, are removed.
        if (style.empty()) {
            c.remove_attribute("style");
            while (c.first_child())
                c.remove_child(c.first_child());
        } else
            xml::definir(c, "style", style.c_str());
        // Diagonal sides also set or clear the flag that bordure checks.
        if (cote == Cote::DiagonaleBas || cote == Cote::DiagonaleHaut) {
            const char* drapeau = cote == Cote::DiagonaleBas ? "diagonalDown" : "diagonalUp";
            if (style.empty())
                bordure.remove_attribute(drapeau);
            else
                xml::definir(bordure, drapeau, "1");
        }
        const int id = interner("borders", bordure, m_caches["borders"]);
        xml::definir(n, "borderId", (long long)id);
        xml::definir(n, "applyBorder", "1");
    });
}

int Styles::avecAlignement(int x, const char* attribut, const char* valeur)
{
    return modifier(x, std::string("align:") + attribut + ':' + (valeur ? valeur : ""), [&](pugi::xml_node n) {
        // The alignment element is got in the order the xf's children need.
        pugi::xml_node a = xml::enfantOrdonne(n, "alignment", {"alignment", "protection", "extLst"});
        // A null valeur removes the attribute, and its memo key ends in an empty value.
        if (valeur)
            xml::definir(a, attribut, valeur);
        else
            a.remove_attribute(attribut);
        xml::definir(n, "applyAlignment", "1");
    });
}

int Styles::avecPrefixe(int x, bool prefixe)
{
    // When nothing would change, the index is returned as is, with an out-of-range index read as 0
    // just as modifier would read it.
    if (prefixeTexte(x) == prefixe)
        return x < 0 || size_t(x) >= m_xfs.size() ? 0 : x;
    return modifier(x, prefixe ? "prefixe:1" : "prefixe:0", [&](pugi::xml_node n) {
        if (prefixe)
            xml::definir(n, "quotePrefix", "1");
        else
            n.remove_attribute("quotePrefix");
    });
}

}
