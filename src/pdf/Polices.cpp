#include "pdf/Polices.h"
#include <QFile>
#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <unordered_map>

namespace polices {

namespace {

uint16_t u16(const QByteArray& d, uint32_t o)
{
    if (o + 2 > uint32_t(d.size()))
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + o;
    return uint16_t((p[0] << 8) | p[1]);
}
int16_t s16(const QByteArray& d, uint32_t o) { return int16_t(u16(d, o)); }
uint32_t u32(const QByteArray& d, uint32_t o)
{
    return (uint32_t(u16(d, o)) << 16) | u16(d, o + 2);
}

void ecrit16(QByteArray& d, uint16_t v)
{
    d.append(char(v >> 8));
    d.append(char(v & 0xFF));
}
void ecrit32(QByteArray& d, uint32_t v)
{
    ecrit16(d, uint16_t(v >> 16));
    ecrit16(d, uint16_t(v & 0xFFFF));
}
void remplace16(QByteArray& d, int o, uint16_t v)
{
    d[o] = char(v >> 8);
    d[o + 1] = char(v & 0xFF);
}
void remplace32(QByteArray& d, int o, uint32_t v)
{
    remplace16(d, o, uint16_t(v >> 16));
    remplace16(d, o + 2, uint16_t(v & 0xFFFF));
}

uint32_t sommeControle(const QByteArray& d)
{
    uint32_t s = 0;
    for (int i = 0; i < d.size(); i += 4) {
        uint32_t mot = 0;
        for (int k = 0; k < 4; ++k)
            mot = (mot << 8) | (i + k < d.size() ? static_cast<unsigned char>(d[i + k]) : 0u);
        s += mot;
    }
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// One face

std::unique_ptr<Face> Face::lit(const QString& chemin, int index)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    std::unique_ptr<Face> face(new Face);
    face->m_chemin = chemin;
    face->m_index = index;
    face->m_donnees = f.readAll();
    if (!face->analyse())
        return nullptr;
    return face;
}

uint32_t Face::table(const char* etiquette, uint32_t* longueur) const
{
    const uint32_t tag = (uint32_t(uint8_t(etiquette[0])) << 24) | (uint32_t(uint8_t(etiquette[1])) << 16) |
                         (uint32_t(uint8_t(etiquette[2])) << 8) | uint32_t(uint8_t(etiquette[3]));
    const uint16_t n = u16(m_donnees, m_debut + 4);
    for (uint16_t i = 0; i < n; ++i) {
        const uint32_t e = m_debut + 12 + 16u * i;
        if (u32(m_donnees, e) == tag) {
            const uint32_t o = u32(m_donnees, e + 8), l = u32(m_donnees, e + 12);
            if (uint64_t(o) + l > uint64_t(m_donnees.size()))
                return 0;
            if (longueur)
                *longueur = l;
            return o;
        }
    }
    return 0;
}

bool Face::analyse()
{
    const QByteArray& d = m_donnees;
    if (d.size() < 12)
        return false;
    m_debut = 0;
    if (d.startsWith("ttcf")) {
        if (m_index < 0 || uint32_t(m_index) >= u32(d, 8))
            return false;
        m_debut = u32(d, 12 + 4u * uint32_t(m_index));
    } else if (m_index != 0) {
        return false;
    }
    const uint32_t version = u32(d, m_debut);
    if (version != 0x00010000 && version != 0x74727565) // TrueType outlines only
        return false;
    uint32_t lHead = 0, lHhea = 0, lMaxp = 0, lHmtx = 0, lLoca = 0;
    const uint32_t head = table("head", &lHead), hhea = table("hhea", &lHhea), maxp = table("maxp", &lMaxp);
    m_hmtx = table("hmtx", &lHmtx);
    m_loca = table("loca", &lLoca);
    m_glyf = table("glyf", &m_longueurGlyf);
    if (!head || lHead < 54 || !hhea || lHhea < 36 || !maxp || lMaxp < 6 || !m_hmtx || !m_loca || !m_glyf)
        return false;
    m_unitesParEm = u16(d, head + 18);
    if (m_unitesParEm < 16)
        return false;
    m_locaLongue = s16(d, head + 50) == 1;
    m_nbGlyphes = u16(d, maxp + 4);
    m_nbMetriques = u16(d, hhea + 34);
    if (m_nbGlyphes == 0 || m_nbMetriques == 0 || lHmtx < 4u * uint32_t(m_nbMetriques) ||
        lLoca < uint32_t(m_nbGlyphes + 1) * (m_locaLongue ? 4u : 2u))
        return false;

    const auto milliemes = [this](int v) { return int(std::lround(v * 1000.0 / m_unitesParEm)); };
    for (int k = 0; k < 4; ++k)
        boite[k] = milliemes(s16(d, head + 36 + 2u * uint32_t(k)));
    ascendante = milliemes(s16(d, hhea + 4));
    descendante = milliemes(s16(d, hhea + 6));
    hauteurCapitales = ascendante;
    uint32_t lOs2 = 0;
    if (const uint32_t os2 = table("OS/2", &lOs2); os2 && lOs2 >= 78) {
        serif = u16(d, os2 + 30) >> 8 >= 1 && u16(d, os2 + 30) >> 8 <= 7; // serif family classes
        // The typographic heights: letters without their accents, as a PDF
        // states them, rather than the room of the tallest glyph.
        if (s16(d, os2 + 68) > 0 && s16(d, os2 + 70) < 0) {
            ascendante = milliemes(s16(d, os2 + 68));
            descendante = milliemes(s16(d, os2 + 70));
        }
        if (u16(d, os2) >= 2 && lOs2 >= 90 && s16(d, os2 + 88) > 0)
            hauteurCapitales = milliemes(s16(d, os2 + 88));
    }
    uint32_t lPost = 0;
    if (const uint32_t post = table("post", &lPost); post && lPost >= 16) {
        angleItalique = s16(d, post + 4) + u16(d, post + 6) / 65536.0;
        chasseFixe = u32(d, post + 12) != 0;
    }

    // PostScript name (name 6), in Unicode or in Mac Roman.
    uint32_t lName = 0;
    if (const uint32_t name = table("name", &lName); name && lName >= 6) {
        const uint16_t n = u16(d, name + 2), stockage = u16(d, name + 4);
        for (uint16_t i = 0; i < n && m_nomPostScript.isEmpty(); ++i) {
            const uint32_t e = name + 6 + 12u * i;
            if (u16(d, e + 6) != 6)
                continue;
            const uint16_t plateforme = u16(d, e), longueur = u16(d, e + 8);
            const uint32_t o = name + stockage + u16(d, e + 10);
            QByteArray nom;
            if (plateforme == 3 || plateforme == 0)
                for (uint32_t k = 0; k + 1 < longueur; k += 2)
                    nom.append(char(u16(d, o + k) & 0x7F));
            else
                nom = d.mid(int(o), longueur);
            for (char c : nom)
                if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
                    m_nomPostScript.append(c);
        }
    }
    if (m_nomPostScript.isEmpty())
        m_nomPostScript = "Police";

    // Character map: the Unicode table with the most reach.
    uint32_t lCmap = 0;
    const uint32_t cmap = table("cmap", &lCmap);
    if (!cmap)
        return false;
    uint32_t format4 = 0, format12 = 0;
    const uint16_t nTables = u16(d, cmap + 2);
    for (uint16_t i = 0; i < nTables; ++i) {
        const uint32_t e = cmap + 4 + 8u * i;
        const uint16_t p = u16(d, e), enc = u16(d, e + 2);
        const uint32_t o = cmap + u32(d, e + 4);
        const uint16_t format = u16(d, o);
        const bool unicode = p == 0 || (p == 3 && (enc == 1 || enc == 10));
        if (!unicode)
            continue;
        if (format == 12 && !format12)
            format12 = o;
        else if (format == 4 && !format4)
            format4 = o;
    }
    m_bmp.assign(0x10000, 0);
    if (format12) {
        const uint32_t n = u32(d, format12 + 12);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t g = format12 + 16 + 12 * i;
            const char32_t debut = u32(d, g), fin = u32(d, g + 4);
            const uint32_t glyphe = u32(d, g + 8);
            if (fin < debut || fin > 0x10FFFF)
                continue;
            for (char32_t c = debut; c <= std::min<char32_t>(fin, 0xFFFF); ++c)
                m_bmp[c] = uint16_t(glyphe + (c - debut));
            if (fin > 0xFFFF)
                m_suite.push_back({std::max<char32_t>(debut, 0x10000), fin, glyphe + (std::max<char32_t>(debut, 0x10000) - debut)});
        }
    } else if (format4) {
        const uint16_t segments = u16(d, format4 + 6) / 2;
        const uint32_t fins = format4 + 14, debuts = fins + 2u * segments + 2, deltas = debuts + 2u * segments,
                       decalages = deltas + 2u * segments;
        for (uint16_t s = 0; s < segments; ++s) {
            const uint16_t fin = u16(d, fins + 2u * s), debut = u16(d, debuts + 2u * s);
            const uint16_t delta = u16(d, deltas + 2u * s), decalage = u16(d, decalages + 2u * s);
            for (uint32_t c = debut; c <= fin && c < 0xFFFF; ++c) {
                uint16_t g = 0;
                if (decalage == 0) {
                    g = uint16_t(c + delta);
                } else {
                    const uint32_t o = decalages + 2u * s + decalage + 2u * (c - debut);
                    g = u16(d, o);
                    if (g != 0)
                        g = uint16_t(g + delta);
                }
                m_bmp[c] = g;
            }
        }
    } else {
        return false;
    }
    for (auto& g : m_bmp)
        if (g >= m_nbGlyphes)
            g = 0;
    std::sort(m_suite.begin(), m_suite.end(), [](const Groupe& a, const Groupe& b) { return a.debut < b.debut; });
    return true;
}

uint16_t Face::glyphe(char32_t c) const
{
    if (c < 0x10000)
        return m_bmp.empty() ? 0 : m_bmp[c];
    auto it = std::upper_bound(m_suite.begin(), m_suite.end(), c,
                               [](char32_t v, const Groupe& g) { return v < g.debut; });
    if (it == m_suite.begin())
        return 0;
    --it;
    if (c > it->fin)
        return 0;
    const uint32_t g = it->glyphe + (c - it->debut);
    return g < uint32_t(m_nbGlyphes) ? uint16_t(g) : 0;
}

int Face::chasse(uint16_t g) const
{
    const int i = std::min<int>(g, m_nbMetriques - 1);
    return int(std::lround(u16(m_donnees, m_hmtx + 4u * uint32_t(i)) * 1000.0 / m_unitesParEm));
}

QByteArray Face::donneesGlyphe(uint16_t g) const
{
    if (g >= m_nbGlyphes)
        return {};
    uint32_t debut = 0, fin = 0;
    if (m_locaLongue) {
        debut = u32(m_donnees, m_loca + 4u * g);
        fin = u32(m_donnees, m_loca + 4u * g + 4);
    } else {
        debut = 2u * u16(m_donnees, m_loca + 2u * g);
        fin = 2u * u16(m_donnees, m_loca + 2u * g + 2);
    }
    if (fin <= debut || fin > m_longueurGlyf)
        return {};
    return m_donnees.mid(int(m_glyf + debut), int(fin - debut));
}

QByteArray Face::sousEnsemble(const std::vector<uint16_t>& glyphes) const
{
    // The glyphs kept, then the parts of the composite ones, each once.
    std::vector<uint16_t> liste = glyphes;
    if (liste.empty())
        liste.push_back(0);
    std::unordered_map<uint16_t, uint16_t> nouveau;
    for (size_t k = 0; k < liste.size(); ++k)
        nouveau.emplace(liste[k], uint16_t(k));
    std::vector<QByteArray> donnees;
    for (size_t k = 0; k < liste.size() && liste.size() < 0xFFFF; ++k) {
        QByteArray g = donneesGlyphe(liste[k]);
        if (g.size() >= 10) {
            const int16_t contours = s16(g, 0);
            if (contours >= 0) {
                // The instructions are dropped.
                const uint32_t o = 10 + 2u * uint32_t(contours);
                const uint32_t n = u16(g, o);
                if (o + 2 + n <= uint32_t(g.size())) {
                    g = g.left(int(o)) + QByteArray(2, '\0') + g.mid(int(o + 2 + n));
                }
            } else {
                uint32_t o = 10;
                uint16_t drapeaux = 0;
                uint32_t dernier = 0;
                bool valide = true;
                do {
                    if (o + 4 > uint32_t(g.size())) {
                        valide = false;
                        break;
                    }
                    drapeaux = u16(g, o);
                    dernier = o;
                    const uint16_t partie = u16(g, o + 2);
                    auto it = nouveau.find(partie);
                    if (it == nouveau.end()) {
                        it = nouveau.emplace(partie, uint16_t(liste.size())).first;
                        liste.push_back(partie);
                    }
                    remplace16(g, int(o + 2), it->second);
                    o += 4 + ((drapeaux & 0x0001) ? 4 : 2);
                    if (drapeaux & 0x0008)
                        o += 2;
                    else if (drapeaux & 0x0040)
                        o += 4;
                    else if (drapeaux & 0x0080)
                        o += 8;
                } while (drapeaux & 0x0020);
                if (valide && o <= uint32_t(g.size())) {
                    g.truncate(int(o));
                    remplace16(g, int(dernier), uint16_t(drapeaux & ~0x0100));
                } else {
                    g.clear();
                }
            }
        } else {
            g.clear();
        }
        while (g.size() % 4)
            g.append('\0');
        donnees.push_back(g);
    }
    const uint16_t n = uint16_t(donnees.size());

    QByteArray glyf, loca;
    for (const QByteArray& g : donnees) {
        ecrit32(loca, uint32_t(glyf.size()));
        glyf.append(g);
    }
    ecrit32(loca, uint32_t(glyf.size()));

    QByteArray hmtx;
    for (uint16_t k = 0; k < n; ++k) {
        const int i = std::min<int>(liste[k], m_nbMetriques - 1);
        ecrit16(hmtx, u16(m_donnees, m_hmtx + 4u * uint32_t(i)));
        const uint32_t lsb = liste[k] < m_nbMetriques ? m_hmtx + 4u * liste[k] + 2
                                                      : m_hmtx + 4u * uint32_t(m_nbMetriques) +
                                                            2u * uint32_t(liste[k] - m_nbMetriques);
        ecrit16(hmtx, u16(m_donnees, lsb));
    }

    uint32_t l = 0;
    QByteArray head = m_donnees.mid(int(table("head", &l)), 54);
    remplace32(head, 8, 0); // checksum adjustment, set last
    remplace16(head, 50, 1); // long offsets
    QByteArray hhea = m_donnees.mid(int(table("hhea", &l)), 36);
    remplace16(hhea, 34, n);
    const uint32_t oMaxp = table("maxp", &l);
    QByteArray maxp = m_donnees.mid(int(oMaxp), int(std::min<uint32_t>(l, 32)));
    remplace16(maxp, 4, n);
    QByteArray post(32, '\0');
    if (const uint32_t o = table("post", &l); o && l >= 32)
        post = m_donnees.mid(int(o), 32);
    remplace32(post, 0, 0x00030000); // no glyph names
    // A character map that maps nothing: the document's glyph numbers are
    // the glyphs themselves.
    QByteArray cmap;
    ecrit16(cmap, 0);
    ecrit16(cmap, 1);
    ecrit16(cmap, 3);
    ecrit16(cmap, 1);
    ecrit32(cmap, 12);
    for (uint16_t v : {4, 24, 0, 2, 2, 0, 0, 0xFFFF, 0, 0xFFFF, 1, 0})
        ecrit16(cmap, v);

    const std::pair<const char*, QByteArray*> tables[] = {{"cmap", &cmap}, {"glyf", &glyf}, {"head", &head},
                                                          {"hhea", &hhea}, {"hmtx", &hmtx}, {"loca", &loca},
                                                          {"maxp", &maxp}, {"post", &post}};
    const uint16_t nb = 8;
    QByteArray sortie;
    ecrit32(sortie, 0x00010000);
    ecrit16(sortie, nb);
    ecrit16(sortie, 128); // search range: 8 x 16
    ecrit16(sortie, 3);
    ecrit16(sortie, 0);
    uint32_t position = 12 + 16u * nb;
    int positionHead = 0;
    for (const auto& [etiquette, donnee] : tables) {
        sortie.append(etiquette, 4);
        ecrit32(sortie, sommeControle(*donnee));
        ecrit32(sortie, position);
        ecrit32(sortie, uint32_t(donnee->size()));
        if (qstrcmp(etiquette, "head") == 0)
            positionHead = int(position);
        position += (uint32_t(donnee->size()) + 3) & ~3u;
    }
    for (const auto& t : tables) {
        sortie.append(*t.second);
        while (sortie.size() % 4)
            sortie.append('\0');
    }
    remplace32(sortie, positionHead + 8, 0xB1B0AFBAu - sommeControle(sortie));
    return sortie;
}

// ---------------------------------------------------------------------------
// The faces of the process and fontconfig

namespace {

struct Etat {
    std::vector<std::unique_ptr<Face>> faces;
    FcConfig* config = nullptr; // null: the system's
    bool propre = false;        // config is ours, to destroy
    std::unique_ptr<Famille> familles[2];
};

Etat& etat()
{
    static Etat e;
    return e;
}

FcConfig* configuration()
{
    Etat& e = etat();
    if (!e.config) {
        FcInit();
        return FcConfigGetCurrent();
    }
    return e.config;
}

void oublie()
{
    Etat& e = etat();
    e.familles[0].reset();
    e.familles[1].reset();
    e.faces.clear();
    if (e.config && e.propre)
        FcConfigDestroy(e.config);
    e.config = nullptr;
    e.propre = false;
}

} // namespace

bool invisible(char32_t c)
{
    return c == 0xAD || c == 0x34F || c == 0x61C || (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) ||
           (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
           c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) ||
           (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

std::vector<char32_t> equivalents(char32_t c)
{
    switch (c) {
    case 0x202F: // narrow no-break space
    case 0x2007: // figure space
        return {0x00A0, 0x0020};
    case 0x2000: case 0x2001: case 0x2002: case 0x2003: case 0x2004: case 0x2005:
    case 0x2006: case 0x2008: case 0x2009: case 0x200A: case 0x205F: case 0x3000:
        return {0x0020};
    case 0x2011: // non-breaking hyphen
        return {0x2010, 0x002D};
    case 0x2010:
    case 0x2212:
        return {0x002D};
    case 0x2012:
        return {0x2013, 0x002D};
    default:
        return {};
    }
}

const Face& face(int i) { return *etat().faces.at(size_t(i)); }

namespace {
FcCharSet* jeu(void* p) { return static_cast<FcCharSet*>(p); }
}

Famille::~Famille()
{
    for (Candidate& c : m_candidates)
        if (c.caracteres)
            FcCharSetDestroy(jeu(c.caracteres));
}

void Famille::charge()
{
    m_chargee = true;
    FcConfig* config = configuration();
    FcPattern* motif = FcPatternCreate();
    FcPatternAddString(motif, FC_FAMILY, reinterpret_cast<const FcChar8*>("Times New Roman"));
    FcPatternAddInteger(motif, FC_WEIGHT, m_gras ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(motif, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(motif, FC_WIDTH, FC_WIDTH_NORMAL);
    FcConfigSubstitute(config, motif, FcMatchPattern);
    FcDefaultSubstitute(motif);
    FcResult r = FcResultNoMatch;
    FcFontSet* liste = FcFontSort(config, motif, FcFalse, nullptr, &r);
    FcPatternDestroy(motif);
    if (!liste)
        return;
    for (int i = 0; i < liste->nfont; ++i) {
        FcPattern* p = liste->fonts[i];
        FcChar8* fichier = nullptr;
        FcChar8* format = nullptr;
        int index = 0;
        FcBool variable = FcFalse;
        FcCharSet* cs = nullptr;
        if (FcPatternGetString(p, FC_FILE, 0, &fichier) != FcResultMatch ||
            FcPatternGetString(p, FC_FONTFORMAT, 0, &format) != FcResultMatch ||
            qstrcmp(reinterpret_cast<const char*>(format), "TrueType") != 0 ||
            FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch)
            continue;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        FcPatternGetBool(p, FC_VARIABLE, 0, &variable);
        if (variable || index < 0 || index > 0xFFFF) // named instances of variable fonts
            continue;
        Candidate c;
        c.chemin = QString::fromUtf8(reinterpret_cast<const char*>(fichier));
        c.index = index;
        c.caracteres = FcCharSetCopy(cs);
        m_candidates.push_back(std::move(c));
    }
    FcFontSetDestroy(liste);
}

int Famille::faceDe(Candidate& c)
{
    if (c.face != -2)
        return c.face;
    Etat& e = etat();
    for (size_t i = 0; i < e.faces.size(); ++i)
        if (e.faces[i]->chemin() == c.chemin && e.faces[i]->index() == c.index)
            return c.face = int(i);
    std::unique_ptr<Face> f = Face::lit(c.chemin, c.index);
    if (!f)
        return c.face = -1;
    e.faces.push_back(std::move(f));
    return c.face = int(e.faces.size() - 1);
}

int Famille::principale()
{
    if (!m_chargee)
        charge();
    for (Candidate& c : m_candidates)
        if (faceDe(c) >= 0)
            return c.face;
    return -1;
}

Glyphe Famille::cherche(char32_t c)
{
    if (!m_chargee)
        charge();
    if (invisible(c))
        return {};
    for (Candidate& k : m_candidates) {
        if (!FcCharSetHasChar(jeu(k.caracteres), c))
            continue;
        const int f = faceDe(k);
        if (f < 0)
            continue;
        const Face& fa = face(f);
        if (const uint16_t g = fa.glyphe(c))
            return {f, g, uint16_t(std::clamp(fa.chasse(g), 0, 0xFFFF))};
    }
    for (char32_t e : equivalents(c)) {
        const Glyphe g = glyphe(e);
        if (g.face >= 0)
            return g;
    }
    return {};
}

Glyphe Famille::glyphe(char32_t c)
{
    if (c < 0x3000) {
        if (m_latin.empty())
            m_latin.assign(0x3000, Glyphe{-2, 0, 0});
        Glyphe& g = m_latin[c];
        if (g.face == -2)
            g = cherche(c);
        return g;
    }
    auto it = std::lower_bound(m_autres.begin(), m_autres.end(), c,
                               [](const std::pair<char32_t, Glyphe>& a, char32_t v) { return a.first < v; });
    if (it != m_autres.end() && it->first == c)
        return it->second;
    const Glyphe g = cherche(c);
    m_autres.insert(it, {c, g});
    return g;
}

int Famille::faceCommune(const std::vector<char32_t>& caracteres)
{
    if (!m_chargee)
        charge();
    for (Candidate& k : m_candidates) {
        bool toutes = true;
        for (char32_t c : caracteres)
            if (!invisible(c) && !FcCharSetHasChar(jeu(k.caracteres), c)) {
                toutes = false;
                break;
            }
        if (!toutes)
            continue;
        const int f = faceDe(k);
        if (f < 0)
            continue;
        bool dansLaFace = true;
        for (char32_t c : caracteres)
            if (!invisible(c) && !face(f).glyphe(c))
                dansLaFace = false;
        if (dansLaFace)
            return f;
    }
    return -1;
}

Famille& famille(bool gras)
{
    auto& f = etat().familles[gras ? 1 : 0];
    if (!f)
        f = std::make_unique<Famille>(gras);
    return *f;
}

void limiteAuxDossiers(const QStringList& dossiers)
{
    oublie();
    FcInit();
    FcConfig* config = FcConfigCreate();
    QByteArray xml = "<?xml version=\"1.0\"?><fontconfig>"
                     "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>"
                     "<cachedir prefix=\"xdg\">fontconfig</cachedir>";
    for (const QString& d : dossiers)
        xml += "<dir>" + d.toHtmlEscaped().toUtf8() + "</dir>";
    xml += "</fontconfig>";
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue);
    FcConfigBuildFonts(config);
    Etat& e = etat();
    e.config = config;
    e.propre = true;
}

void parDefaut() { oublie(); }

}
