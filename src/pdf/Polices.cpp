/*
 * Reads font faces with HarfBuzz, rejects those whose tables cannot be used or whose licence
 * forbids embedding glyph outlines, and cuts subsets of the glyphs a document prints. A family
 * asks fontconfig for every face sorted by closeness to Times New Roman, regular or bold, and
 * keeps one candidate per face. Candidates read their face only when first needed, into a
 * process-wide list that both families share, and each family caches the glyph it found for each
 * character. Glyphs name their face by its index in that list, so limiteAuxDossiers and parDefaut,
 * which forget every face and family, end the use of every index given before.
 */
#include "pdf/Polices.h"
#include "refdb/Journal.h"
#include <QFile>
#include <harfbuzz/hb-ot.h>
#include <harfbuzz/hb-subset.h>
#include <harfbuzz/hb.h>
#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <unordered_map>

namespace polices {

namespace {

// One table of a face, read with bounds: a value past its end reads as 0.
class Table {
public:
    // The blob stays referenced until destruction; a face without this table gives a length of 0,
    // so every read returns 0.
    Table(hb_face_t* face, const char* etiquette)
        : m_blob(hb_face_reference_table(face, HB_TAG(etiquette[0], etiquette[1], etiquette[2], etiquette[3])))
    {
        unsigned n = 0;
        m_octets = reinterpret_cast<const uint8_t*>(hb_blob_get_data(m_blob, &n));
        m_longueur = n;
    }
    ~Table() { hb_blob_destroy(m_blob); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    uint64_t longueur() const { return m_longueur; }
    // Big-endian, as OpenType stores it: bytes 0x01 0x02 read as 0x0102. A u32 whose second half
    // lies past the end reads that half as 0.
    uint16_t u16(uint64_t o) const { return o + 2 <= m_longueur ? uint16_t((m_octets[o] << 8) | m_octets[o + 1]) : 0; }
    int16_t s16(uint64_t o) const { return int16_t(u16(o)); }
    uint32_t u32(uint64_t o) const { return (uint32_t(u16(o)) << 16) | u16(o + 2); }

private:
    hb_blob_t* m_blob;
    const uint8_t* m_octets = nullptr;
    uint64_t m_longueur = 0;
};

// Why the character map of a face cannot be trusted, empty when it can: a
// sub-table that starts or ends beyond the table.
QString cmapEndommagee(hb_face_t* face)
{
    const Table cmap(face, "cmap");
    if (cmap.longueur() < 4)
        return QStringLiteral("pas de table cmap");
    // The count of sub-table records, each 8 bytes from offset 4 with its offset at +4: three
    // records need 4 + 24 = 28 bytes.
    const uint16_t n = cmap.u16(2);
    if (4 + 8ull * n > cmap.longueur())
        return QStringLiteral("table cmap tronquée");
    for (uint16_t i = 0; i < n; ++i) {
        const uint64_t o = cmap.u32(4 + 8ull * i + 4);
        const uint16_t format = cmap.u16(o);
        uint64_t longueur = 0;
        if (o + 8 <= cmap.longueur())
            longueur = format >= 8 && format != 14 ? cmap.u32(o + 4) : format == 14 ? cmap.u32(o + 2) : cmap.u16(o + 2);
        // Every sub-table must have 8 bytes at its offset, even one whose format is shorter, and a
        // zero length counts as damage.
        if (o + 8 > cmap.longueur() || longueur == 0 || o + longueur > cmap.longueur())
            return QStringLiteral("sous-table %1 de la table cmap hors de la table").arg(i);
    }
    return {};
}

// Why the glyph outlines of a TrueType face cannot be drawn, empty when they
// can: an index of their places (loca) that is not one of its two forms,
// that goes back or past the outlines, or outlines that are all empty.
QString glyfEndommagee(hb_face_t* face, int nbGlyphes)
{
    const Table head(face, "head"), loca(face, "loca"), glyf(face, "glyf");
    // The index form is 0 for 16-bit entries and 1 for 32-bit ones.
    const uint16_t forme = head.u16(50);
    if (head.longueur() < 54 || forme > 1)
        return QStringLiteral("index des glyphes de forme inconnue");
    const uint64_t taille = forme == 0 ? 2 : 4;
    // The index holds nbGlyphes + 1 entries: 100 glyphs in the 16-bit form need 202 bytes.
    if (loca.longueur() < taille * (uint64_t(nbGlyphes) + 1))
        return QStringLiteral("index des glyphes tronqué");
    // A 16-bit entry stores half the offset, hence the doubling.
    const auto place = [&](uint64_t i) -> uint64_t { return forme == 0 ? 2ull * loca.u16(2 * i) : loca.u32(4 * i); };
    bool dessinee = false;
    uint64_t debut = place(0);
    // Glyph g spans place(g) to place(g + 1); the loop stops at the first entry that goes back or
    // past the outlines. A glyph is counted as drawn only if it has room for the 10-byte glyph
    // header.
    for (int g = 0; g < nbGlyphes; ++g) {
        const uint64_t fin = place(uint64_t(g) + 1);
        if (fin < debut || fin > glyf.longueur())
            return QStringLiteral("index des glyphes hors de la table glyf");
        // A glyph of contours (or made of others) has a count other than 0.
        if (!dessinee && fin - debut >= 10 && glyf.u16(debut) != 0)
            dessinee = true;
        debut = fin;
    }
    if (!dessinee)
        return QStringLiteral("contours des glyphes vides");
    return {};
}

// The log line names the file and the reason it is skipped.
void signale(const QString& chemin, const QString& pourquoi)
{
    Utile::EcritLog(QStringLiteral("Police ignorée pour les PDF : %1 (%2)").arg(chemin, pourquoi));
}

} // namespace

// ---------------------------------------------------------------------------
// One face

std::unique_ptr<Face> Face::lit(const QString& chemin, int index)
{
    // On any failure the unique_ptr destroys the partly built face, so the caller only ever gets a
    // face that passed analyse.
    std::unique_ptr<Face> face(new Face);
    face->m_chemin = chemin;
    face->m_index = index;
    face->m_fichier = hb_blob_create_from_file_or_fail(QFile::encodeName(chemin).constData());
    if (!face->m_fichier || index < 0)
        return nullptr;
    face->m_face = hb_face_create(face->m_fichier, unsigned(index));
    if (!face->analyse())
        return nullptr;
    return face;
}

// Releases the HarfBuzz objects this face holds; m_pretraitee exists only after a second subset,
// and m_police only once analyse got that far.
Face::~Face()
{
    hb_face_destroy(m_pretraitee);
    hb_font_destroy(m_police);
    hb_face_destroy(m_face);
    hb_blob_destroy(m_fichier);
}

// The checks run from the outline kind to the tables' bounds, then the licence, and only then the
// font and its metrics are set. A face with neither glyf nor CFF outlines is dropped without a log
// line; every later rejection is logged.
bool Face::analyse()
{
    hb_face_t* f = m_face;
    const bool glyf = Table(f, "glyf").longueur() > 0;
    // A face with both kinds of outlines is taken as TrueType.
    m_cff = !glyf && Table(f, "CFF ").longueur() > 0;
    if (!glyf && !m_cff) // no outlines we can embed (bitmaps, CFF2, not a font)
        return false;
    m_nbGlyphes = int(hb_face_get_glyph_count(f));
    m_unitesParEm = int(hb_face_get_upem(f));
    if (m_nbGlyphes <= 0 || m_unitesParEm < 16) {
        signale(m_chemin, QStringLiteral("tables illisibles"));
        return false;
    }
    if (const QString pourquoi = cmapEndommagee(f); !pourquoi.isEmpty()) {
        signale(m_chemin, pourquoi);
        return false;
    }
    if (glyf) {
        if (const QString pourquoi = glyfEndommagee(f, m_nbGlyphes); !pourquoi.isEmpty()) {
            signale(m_chemin, pourquoi);
            return false;
        }
    }
    const Table os2(f, "OS/2");
    // fsType: "restricted licence embedding", the face may not be embedded;
    // "no subsetting" and "bitmap embedding only": a document embeds only
    // the outlines of the glyphs it prints.
    const uint16_t fsType = os2.longueur() >= 10 ? os2.u16(8) : 0;
    if ((fsType & 0x000F) == 0x0002) {
        signale(m_chemin, QStringLiteral("licence interdisant son intégration"));
        return false;
    }
    if (fsType & 0x0100) {
        signale(m_chemin, QStringLiteral("licence interdisant d'en intégrer une partie"));
        return false;
    }
    if (fsType & 0x0200) {
        signale(m_chemin, QStringLiteral("licence n'autorisant que l'intégration d'images des glyphes"));
        return false;
    }
    m_police = hb_font_create(f);
    // With the scale at units per em, HarfBuzz returns advances in font units, which chasse turns
    // into thousandths.
    hb_font_set_scale(m_police, m_unitesParEm, m_unitesParEm);

    // Font units to thousandths of an em: 1434 at 2048 units per em gives 700.
    const auto milliemes = [this](int v) { return int(std::lround(v * 1000.0 / m_unitesParEm)); };
    const Table head(f, "head"), hhea(f, "hhea");
    // The face's box, xMin, yMin, xMax, yMax, from offset 36 of head.
    for (int k = 0; k < 4; ++k)
        boite[k] = milliemes(head.s16(36 + 2u * uint32_t(k)));
    // The ascender and descender of hhea; the capitals' height is the ascent unless OS/2 gives
    // one.
    ascendante = milliemes(hhea.s16(4));
    descendante = milliemes(hhea.s16(6));
    hauteurCapitales = ascendante;
    if (os2.longueur() >= 78) {
        // The class of the family is the high byte of sFamilyClass.
        serif = os2.u16(30) >> 8 >= 1 && os2.u16(30) >> 8 <= 7; // serif family classes
        // The typographic heights: letters without their accents, as a PDF
        // states them, rather than the room of the tallest glyph.
        if (os2.s16(68) > 0 && os2.s16(70) < 0) {
            ascendante = milliemes(os2.s16(68));
            descendante = milliemes(os2.s16(70));
        }
        // The capital height field exists only from OS/2 version 2.
        if (os2.u16(0) >= 2 && os2.longueur() >= 90 && os2.s16(88) > 0)
            hauteurCapitales = milliemes(os2.s16(88));
    }
    if (const Table post(f, "post"); post.longueur() >= 16) {
        // The italic angle is a 16.16 fixed value: an integer part of -12 and a fraction of 0x8000
        // give -11.5.
        angleItalique = post.s16(4) + post.u16(6) / 65536.0;
        chasseFixe = post.u32(12) != 0;
    }
    char nom[128];
    unsigned taille = sizeof nom;
    // Only letters, digits and hyphens of the PostScript name are kept; a name with none of them
    // becomes "Police".
    if (hb_ot_name_get_utf8(f, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &taille, nom) > 0)
        for (unsigned k = 0; k < taille && nom[k]; ++k) {
            const char c = nom[k];
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
                m_nomPostScript.append(c);
        }
    if (m_nomPostScript.isEmpty())
        m_nomPostScript = "Police";
    return true;
}

// Returns 0, the missing glyph, for a character the face does not map or a glyph number outside
// the face; callers take 0 as not found.
uint16_t Face::glyphe(char32_t c) const
{
    hb_codepoint_t g = 0;
    if (!hb_font_get_nominal_glyph(m_police, c, &g) || g >= hb_codepoint_t(m_nbGlyphes) || g > 0xFFFF)
        return 0;
    return uint16_t(g);
}

int Face::chasse(uint16_t g) const
{
    // The advance in thousandths of an em: 1229 units at 2048 units per em give 600.
    return int(std::lround(hb_font_get_glyph_h_advance(m_police, g) * 1000.0 / m_unitesParEm));
}

// nouveaux holds, for each glyph asked, its number in the subset, 0 when it is missing or the
// subset fails; the result is then empty too. Glyph 0 is always kept, and CFF faces keep their
// glyph numbers.
QByteArray Face::sousEnsemble(const std::vector<uint16_t>& glyphes, std::vector<uint16_t>& nouveaux) const
{
    nouveaux.assign(glyphes.size(), 0);
    hb_subset_input_t* entree = hb_subset_input_create_or_fail();
    if (!entree)
        return {};
    hb_set_t* jeu = hb_subset_input_glyph_set(entree);
    hb_set_add(jeu, 0);
    for (uint16_t g : glyphes)
        hb_set_add(jeu, g);
    // A PDF viewer draws the glyphs it is given: no hinting, no layout.
    hb_subset_input_set_flags(entree, HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE |
                                          (m_cff ? HB_SUBSET_FLAGS_RETAIN_GIDS : 0));
    // Layout, kerning, vertical metrics and hinting tables are dropped from the subset.
    hb_set_t* retirees = hb_subset_input_set(entree, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* t : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "morx", "kerx", "DSIG", "vhea",
                          "vmtx", "VORG", "hdmx", "LTSH", "VDMX", "gasp"})
        hb_set_add(retirees, HB_TAG(t[0], t[1], t[2], t[3]));
    // The first document cuts the face as read: preparing a face of tens of
    // thousands of glyphs for hb-subset costs far more than the few glyphs a
    // document prints. A face cut a second time is prepared once for all the
    // later ones (what each would otherwise read and check again); the
    // subsets are the same either way.
    if (!m_pretraitee && ++m_sousEnsembles > 1)
        m_pretraitee = hb_subset_preprocess(m_face);
    hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(m_pretraitee ? m_pretraitee : m_face, entree);
    hb_subset_input_destroy(entree);
    if (!plan)
        return {};
    // The mapping belongs to the plan, so it is read before the plan is destroyed.
    const hb_map_t* correspondance = hb_subset_plan_old_to_new_glyph_mapping(plan);
    for (size_t k = 0; k < glyphes.size(); ++k) {
        const hb_codepoint_t n = hb_map_get(correspondance, glyphes[k]);
        nouveaux[k] = n == HB_MAP_VALUE_INVALID || n > 0xFFFF ? 0 : uint16_t(n);
    }
    hb_face_t* sous = hb_subset_plan_execute_or_fail(plan);
    hb_subset_plan_destroy(plan);
    if (!sous)
        return {};
    hb_blob_t* octets = hb_face_reference_blob(sous);
    unsigned n = 0;
    const char* d = hb_blob_get_data(octets, &n);
    // The subset's bytes are copied before the blob and the subset face are released.
    QByteArray r(d, qsizetype(n));
    hb_blob_destroy(octets);
    hb_face_destroy(sous);
    return r;
}

// ---------------------------------------------------------------------------
// The faces of the process and fontconfig

namespace {

// The state of the process: the faces read, indexed by Glyphe::face, the fontconfig configuration
// in use, and the regular [0] and bold [1] families.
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

// With no configuration of ours, fontconfig is initialised and its current configuration is used.
FcConfig* configuration()
{
    Etat& e = etat();
    if (!e.config) {
        FcInit();
        return FcConfigGetCurrent();
    }
    return e.config;
}

// The families go before the faces because their candidates hold indices into the list of faces.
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

// Characters taken as printing nothing, such as the soft hyphen, zero-width spaces and joiners,
// direction marks, variation selectors and tags: no glyph is looked up for them, and faceCommune
// does not require them.
bool invisible(char32_t c)
{
    return c == 0xAD || c == 0x34F || c == 0x61C || (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) ||
           (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
           c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) ||
           (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}

// Characters tried in order when no face has the character itself: a narrow no-break space tries
// the no-break space, then the space.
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

// at throws on an index outside the list.
const Face& face(int i) { return *etat().faces.at(size_t(i)); }

namespace {
FcCharSet* jeu(void* p) { return static_cast<FcCharSet*>(p); }
}

Famille::~Famille()
{
    // Each candidate holds its own copy of the character set.
    for (Candidate& c : m_candidates)
        if (c.caracteres)
            FcCharSetDestroy(jeu(c.caracteres));
}

void Famille::charge()
{
    // Marked loaded first, so a sort that fails is not retried and the family stays without
    // candidates.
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
    // Sorted with no trimming, so every font fontconfig knows is a candidate, closest to the
    // pattern first.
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
            (qstrcmp(reinterpret_cast<const char*>(format), "TrueType") != 0 &&
             qstrcmp(reinterpret_cast<const char*>(format), "CFF") != 0) ||
            FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch)
            continue;
        FcPatternGetInteger(p, FC_INDEX, 0, &index);
        FcPatternGetBool(p, FC_VARIABLE, 0, &variable);
        // Variable fonts and out-of-range indices are skipped.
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

// c.face is -2 before the face is read, -1 when it cannot be, and its index otherwise. A face
// already read, by either family, is found by path and index rather than read again.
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

// The first candidate whose face reads; -1 when none does.
int Famille::principale()
{
    if (!m_chargee)
        charge();
    for (Candidate& c : m_candidates)
        if (faceDe(c) >= 0)
            return c.face;
    return -1;
}

// fontconfig's character set is tested first so that faces lacking the character are never read;
// the face must then map it to a glyph other than 0. The advance is held within 0 to 65535, and
// equivalents are looked up through glyphe, so they are cached too.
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

// Characters below 0x3000 live in a table filled on first use with face -2, meaning not looked up;
// the others sit in a vector kept sorted by insertion at the binary search's place. Results that
// found no glyph are cached as well.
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

// The first candidate whose character set and face both hold every character that prints; -1 when
// none does. An empty list gives the first candidate whose face reads.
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

// Each family is made on first use and lives until the state is forgotten.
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
    // The configuration keeps the system's rules and font cache but lists as font folders only
    // those given, escaped for XML.
    QByteArray xml = "<?xml version=\"1.0\"?><fontconfig>"
                     "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>"
                     "<cachedir prefix=\"xdg\">fontconfig</cachedir>";
    for (const QString& d : dossiers)
        xml += "<dir>" + d.toHtmlEscaped().toUtf8() + "</dir>";
    xml += "</fontconfig>";
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue);
    FcConfigBuildFonts(config);
    Etat& e = etat();
    // The configuration is ours, so oublie destroys it; families made from now on search these
    // folders.
    e.config = config;
    e.propre = true;
}

// Forgetting the configuration makes configuration() fall back on the system's.
void parDefaut() { oublie(); }

}
