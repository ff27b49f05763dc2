#include "pdf/Pdf.h"
#include "model/Enregistrement.h"
#include "model/Erreur.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "pdf/Polices.h"
#include <QDir>
#include <QScopeGuard>
#include <QTextBoundaryFinder>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fribidi/fribidi.h>
#include <harfbuzz/hb.h>
#include <zlib.h>

namespace {

constexpr double kLargeurPage = 610;
constexpr double kHauteurPage = 790;
constexpr double kMarge = 30; // left margin of a new line, page points
// What office printers leave blank about the sheet's edges, and the
// parts of a face's size above and below the baseline that a text's box
// takes, for telling a text that goes into it.
constexpr double kBordNonImprime = Pdf::BordNonImprime();
constexpr double kMontee = 0.9;
constexpr double kDescente = 0.25;

const char* const kFin = "\r\n";

// Stroke palette: red, green, blue on 0 to 255, index 0 to 15.
constexpr std::array<std::array<int, 3>, 16> kPalette = {{
    {0, 0, 0},       {0, 0, 255},     {0, 255, 0},     {0, 255, 255},
    {255, 0, 0},     {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
    {128, 128, 128}, {128, 128, 255}, {128, 255, 128}, {128, 255, 255},
    {255, 128, 128}, {255, 128, 255}, {255, 255, 128}, {255, 255, 255},
}};

// The integer nearest to v, halves to the even integer.
double plusProche(double v) { return std::nearbyint(v); }

// A text as it is printed: its accents composed (a letter typed or received
// as a base letter followed by a combining accent becomes the one accented
// letter, and counts as one character), a control character or a line or
// paragraph separator printed as a blank.
QString compose(const QString& t)
{
    bool normaliser = false, blancs = false;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (u >= 0x300)
            normaliser = true;
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029)
            blancs = true;
    }
    if (!normaliser && !blancs)
        return t;
    QString r = normaliser ? t.normalized(QString::NormalizationForm_C) : t;
    if (blancs)
        for (QChar& c : r) {
            const char16_t u = c.unicode();
            if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029)
                c = QLatin1Char(' ');
        }
    return r;
}

// One glyph of a text as it is printed: the face, the glyph, its advance in
// the face (chasse) and where it sets the next one (avance), its offset
// from its place (dx, dy: marks over or under their letter), in thousandths
// of the font size, and the text it shows: one character (caractere), or
// the longueur UTF-16 units from debut of the text (a cluster that shaping
// made one glyph or more; its later glyphs show nothing).
struct Piece {
    int face = -1;
    uint16_t gid = 0;
    uint16_t chasse = 0;
    char32_t caractere = 0;
    int avance = 0;
    int dx = 0, dy = 0;
    int debut = -1, longueur = 0;
};

// What prints for a character no face has: its code.
QString codeDe(char32_t c)
{
    return QStringLiteral("<U+%1>").arg(QString::number(uint(c), 16).toUpper(), 4, QLatin1Char('0'));
}

// Whether a text holds nothing from U+0300 up, where the combining marks
// and the scripts whose characters join start: each of its characters is
// printed by itself.
bool caractereParCaractere(const QString& texte)
{
    for (QChar c : texte)
        if (c.unicode() >= 0x300)
            return false;
    return true;
}

// The glyphs of the code of a character no face has, which manquants gets.
void imprimeCode(polices::Famille& famille, char32_t c, std::vector<Piece>& pieces, std::vector<char32_t>* manquants)
{
    if (manquants)
        manquants->push_back(c);
    for (QChar k : codeDe(c)) {
        const polices::Glyphe g = famille.glyphe(k.unicode());
        if (g.face >= 0)
            pieces.push_back({g.face, g.gid, g.chasse, k.unicode(), g.chasse});
    }
}

// The face that prints a cluster of characters: the face of the first
// unless it lacks the others, else the first face that has them all; -1
// when none has.
int faceDuGroupe(polices::Famille& famille, const char32_t* c, size_t n)
{
    size_t premier = 0;
    while (premier < n && polices::invisible(c[premier]))
        ++premier;
    if (premier == n)
        return -2; // prints nothing
    const polices::Glyphe g = famille.glyphe(c[premier]);
    bool memeFace = g.face >= 0 && polices::face(g.face).glyphe(c[premier]) != 0;
    for (size_t i = premier + 1; i < n && memeFace; ++i)
        memeFace = polices::invisible(c[i]) || polices::face(g.face).glyphe(c[i]) != 0;
    if (memeFace)
        return g.face;
    if (n == 1)
        return -1;
    return famille.faceCommune(std::vector<char32_t>(c, c + n));
}

// The embedding levels of a paragraph's characters (rules up to I2 of the
// bidi algorithm), and its own level.
std::vector<FriBidiLevel> niveauxBidi(const std::u32string& u, std::vector<FriBidiCharType>& types,
                                      FriBidiLevel& base)
{
    const int n = int(u.size());
    const auto* fu = reinterpret_cast<const FriBidiChar*>(u.data());
    types.assign(size_t(n), 0);
    std::vector<FriBidiBracketType> crochets(size_t(n), 0);
    std::vector<FriBidiLevel> niveaux(size_t(n), 0);
    fribidi_get_bidi_types(fu, n, types.data());
    fribidi_get_bracket_types(fu, n, types.data(), crochets.data());
    FriBidiParType sens = FRIBIDI_PAR_ON;
    if (n == 0 || !fribidi_get_par_embedding_levels_ex(types.data(), crochets.data(), n, &sens, niveaux.data())) {
        std::fill(niveaux.begin(), niveaux.end(), FriBidiLevel(0));
        sens = FRIBIDI_PAR_LTR;
    }
    base = FRIBIDI_DIR_TO_LEVEL(sens);
    return niveaux;
}

// The levels of the next text printed, when it is a line of a paragraph
// whose levels were resolved whole (a wrapped text), and that paragraph's
// level: the line is then reordered by them, as the same characters are in
// the paragraph printed on one line.
struct NiveauxDeLigne {
    std::vector<FriBidiLevel> niveaux;
    FriBidiLevel base = 0;
};
thread_local const NiveauxDeLigne* t_ligne = nullptr;

// A run of the text printed by one face, in one direction and one script.
struct Passage {
    int debut = 0, fin = 0; // characters (UTF-32) of the text
    int face = -1;          // -1: no face has them, their codes print
    FriBidiLevel niveau = 0;
    hb_script_t ecriture = HB_SCRIPT_COMMON;
};

// The text shaped by HarfBuzz in the faces of one weight, in the order it
// prints from left to right: right-to-left scripts turned by the bidi
// algorithm (FriBiDi), letters joined, clusters set whole, marks placed by
// the faces' own tables. Each cluster comes from the first face that has
// all of its characters; the code of a character no face has, which
// manquants gets.
void faconne(const QString& texte, bool gras, std::vector<Piece>& pieces, std::vector<char32_t>* manquants)
{
    polices::Famille& famille = polices::famille(gras);
    const std::u32string u = texte.toStdU32String();
    const int n = int(u.size());
    if (n == 0)
        return;
    std::vector<int> position16(size_t(n) + 1, 0); // UTF-16 index of each character
    for (int i = 0; i < n; ++i)
        position16[size_t(i) + 1] = position16[size_t(i)] + (u[size_t(i)] >= 0x10000 ? 2 : 1);
    std::vector<FriBidiCharType> types;
    FriBidiLevel base = 0;
    std::vector<FriBidiLevel> niveaux = niveauxBidi(u, types, base);
    if (t_ligne && int(t_ligne->niveaux.size()) == n) {
        // A line of a paragraph: its levels, and rule L1, the blanks that
        // end it at the paragraph's level.
        niveaux = t_ligne->niveaux;
        for (int k = n - 1; k >= 0 && (types[size_t(k)] == FRIBIDI_TYPE_WS || types[size_t(k)] == FRIBIDI_TYPE_BN);
             --k)
            niveaux[size_t(k)] = t_ligne->base;
    }

    // The script of each character, a common one taking its neighbour's.
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> ecritures(static_cast<size_t>(n));
    hb_script_t courante = HB_SCRIPT_INVALID;
    for (int i = 0; i < n; ++i) {
        const hb_script_t e = hb_unicode_script(unicode, u[size_t(i)]);
        if (e != HB_SCRIPT_COMMON && e != HB_SCRIPT_INHERITED && e != HB_SCRIPT_UNKNOWN)
            courante = e;
        ecritures[size_t(i)] = e == HB_SCRIPT_INHERITED || e == HB_SCRIPT_COMMON || e == HB_SCRIPT_UNKNOWN ? courante : e;
    }
    hb_script_t suivante = HB_SCRIPT_COMMON;
    for (int i = n - 1; i >= 0; --i) {
        if (ecritures[size_t(i)] == HB_SCRIPT_INVALID)
            ecritures[size_t(i)] = suivante;
        else
            suivante = ecritures[size_t(i)];
    }

    // The runs, cut at grapheme clusters.
    std::vector<Passage> passages;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, texte);
    int i = 0, faceAvant = famille.principale();
    while (i < n) {
        graphemes.setPosition(position16[size_t(i)]);
        const qsizetype b16 = graphemes.toNextBoundary();
        int j = i + 1;
        while (j < n && position16[size_t(j)] < b16)
            ++j;
        // A cluster no face has whole: each character from its own face.
        if (j - i > 1 && faceDuGroupe(famille, u.data() + i, size_t(j - i)) == -1)
            j = i + 1;
        int f = faceDuGroupe(famille, u.data() + i, size_t(j - i));
        if (f == -2)
            f = faceAvant;
        faceAvant = f >= 0 ? f : faceAvant;
        const FriBidiLevel niveau = niveaux[size_t(i)];
        const hb_script_t e = ecritures[size_t(i)];
        if (!passages.empty() && passages.back().face == f && passages.back().niveau == niveau &&
            (passages.back().ecriture == e || f < 0))
            passages.back().fin = j;
        else
            passages.push_back({i, j, f, niveau, e});
        i = j;
    }
    // Rule L2: from the highest level down to the lowest odd one, every
    // sequence of runs at that level or above turned round.
    FriBidiLevel haut = 0, basImpair = 255;
    for (const Passage& p : passages) {
        haut = std::max(haut, p.niveau);
        if (p.niveau % 2)
            basImpair = std::min(basImpair, p.niveau);
    }
    for (int niveau = haut; niveau >= int(basImpair) && niveau > 0; --niveau)
        for (size_t a = 0; a < passages.size();) {
            if (passages[a].niveau < niveau) {
                ++a;
                continue;
            }
            size_t b = a;
            while (b < passages.size() && passages[b].niveau >= niveau)
                ++b;
            std::reverse(passages.begin() + std::ptrdiff_t(a), passages.begin() + std::ptrdiff_t(b));
            a = b;
        }

    static thread_local hb_buffer_t* tampon = hb_buffer_create();
    for (const Passage& p : passages) {
        if (p.face < 0) {
            for (int k = p.debut; k < p.fin; ++k)
                if (!polices::invisible(u[size_t(k)]))
                    imprimeCode(famille, u[size_t(k)], pieces, manquants);
            continue;
        }
        const polices::Face& fa = polices::face(p.face);
        hb_buffer_clear_contents(tampon);
        hb_buffer_set_flags(tampon, hb_buffer_flags_t(HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES));
        hb_buffer_add_utf32(tampon, reinterpret_cast<const uint32_t*>(u.data()), n, unsigned(p.debut),
                            p.fin - p.debut);
        hb_buffer_set_direction(tampon, p.niveau % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(tampon, p.ecriture);
        hb_buffer_guess_segment_properties(tampon);
        hb_shape(fa.police(), tampon, nullptr, 0);
        unsigned nb = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(tampon, &nb);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(tampon, nullptr);
        // The clusters in the order of the text: each ends where the next begins.
        std::vector<int> debuts;
        for (unsigned k = 0; k < nb; ++k)
            debuts.push_back(int(infos[k].cluster));
        std::sort(debuts.begin(), debuts.end());
        debuts.erase(std::unique(debuts.begin(), debuts.end()), debuts.end());
        // The characters of a cluster shared out among its glyphs in the
        // order they are read (right to left in a right-to-left run), the
        // last glyph taking what remains: the text read back is the text
        // typed. Glyphs beyond its characters show nothing.
        std::vector<std::vector<unsigned>> glyphesDuGroupe(debuts.size());
        const auto groupeDe = [&](unsigned k) {
            return size_t(std::lower_bound(debuts.begin(), debuts.end(), int(infos[k].cluster)) - debuts.begin());
        };
        for (unsigned k = 0; k < nb; ++k)
            glyphesDuGroupe[groupeDe(k)].push_back(k);
        std::vector<std::pair<int, int>> textes(nb, {-1, 0}); // debut and longueur in UTF-16
        for (size_t c = 0; c < debuts.size(); ++c) {
            std::vector<unsigned>& gs = glyphesDuGroupe[c];
            if (p.niveau % 2)
                std::reverse(gs.begin(), gs.end());
            const int fin = c + 1 < debuts.size() ? debuts[c + 1] : p.fin;
            int car = debuts[c];
            for (size_t r = 0; r < gs.size() && car < fin; ++r) {
                const int jusqua = r + 1 == gs.size() ? fin : car + 1;
                textes[gs[r]] = {position16[size_t(car)], position16[size_t(jusqua)] - position16[size_t(car)]};
                car = jusqua;
            }
        }
        const double echelle = 1000.0 / fa.unitesParEm();
        for (unsigned k = 0; k < nb; ++k) {
            const uint16_t g = uint16_t(std::min<hb_codepoint_t>(infos[k].codepoint, 0xFFFF));
            Piece piece{p.face, g, uint16_t(std::clamp(fa.chasse(g), 0, 0xFFFF)), 0,
                        int(std::lround(positions[k].x_advance * echelle)),
                        int(std::lround(positions[k].x_offset * echelle)),
                        int(std::lround(positions[k].y_offset * echelle))};
            piece.debut = std::max(textes[k].first, 0);
            piece.longueur = textes[k].second;
            pieces.push_back(piece);
        }
    }
}

// The glyphs of a composed text in the faces of one weight, in the order
// they print from left to right; nothing for an invisible character; the
// code of a character no face has, which manquants gets.
void metEnForme(const QString& texte, bool gras, std::vector<Piece>& pieces, std::vector<char32_t>* manquants)
{
    const bool dansParagraphe =
        t_ligne && std::any_of(t_ligne->niveaux.begin(), t_ligne->niveaux.end(), [](FriBidiLevel n) { return n > 0; });
    if (dansParagraphe || !caractereParCaractere(texte)) {
        faconne(texte, gras, pieces, manquants);
        return;
    }
    // Latin letters without combining marks: each character by itself.
    polices::Famille& famille = polices::famille(gras);
    for (QChar q : texte) {
        const char32_t c = q.unicode();
        if (polices::invisible(c))
            continue;
        const polices::Glyphe g = famille.glyphe(c);
        if (g.face >= 0) {
            pieces.push_back({g.face, g.gid, g.chasse, c, g.chasse});
            continue;
        }
        imprimeCode(famille, c, pieces, manquants);
    }
}

// The text as the standard fonts print it: what Windows-1252 holds, the code
// of any other character, nothing for an invisible one.
QString imprimableStandard(const QString& texte, std::vector<char32_t>* manquants)
{
    QString r;
    r.reserve(texte.size());
    for (char32_t c : texte.toUcs4()) {
        if (polices::invisible(c))
            continue;
        const QString s = c < 0x10000 ? QString(QChar(char16_t(c))) : QString::fromUcs4(&c, 1);
        if (c < 0x10000 && Texte::EnWindows1252(s) != "?") {
            r += s;
            continue;
        }
        if (c == U'?') {
            r += s;
            continue;
        }
        bool remplace = false;
        for (char32_t e : polices::equivalents(c))
            if (e < 0x10000 && Texte::EnWindows1252(QString(QChar(char16_t(e)))) != "?") {
                r += QChar(char16_t(e));
                remplace = true;
                break;
            }
        if (remplace)
            continue;
        if (manquants)
            manquants->push_back(c);
        r += codeDe(c);
    }
    return r;
}

bool policesIntegrees() { return polices::famille(false).principale() >= 0; }

// A page coordinate as the file writes it: a decimal integer.
void ajouteEntier(QByteArray& out, double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 2e9)
        throw ErreurZor(ErreurZor::DepassementCapacite);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
    out.append(buf, int(r.ptr - buf));
}

void ajouteEntier(QByteArray& out, long long v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, int(r.ptr - buf));
}

// A colour component c on the 0-to-1 scale: "0", "1", or up to three decimals.
void ajouteComposante(QByteArray& out, double c)
{
    const double v = c / 255;
    if (v == 0) {
        out.append('0');
        return;
    }
    if (v == 1) {
        out.append('1');
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
    int n = int(r.ptr - buf);
    while (n > 1 && buf[n - 1] == '0')
        --n;
    if (n > 1 && buf[n - 1] == '.')
        --n;
    out.append(buf, n);
}

double quatreDecimales(double v) { return std::nearbyint(v * 10000) / 10000; }

// Four hexadecimal digits.
void ajouteHex4(QByteArray& out, uint32_t v)
{
    static const char chiffres[] = "0123456789ABCDEF";
    out.append(chiffres[(v >> 12) & 15]);
    out.append(chiffres[(v >> 8) & 15]);
    out.append(chiffres[(v >> 4) & 15]);
    out.append(chiffres[v & 15]);
}

// Compression of the pages' content: zlib's quickest level takes text
// lines to a fifth of their size at a few times the speed of its default.
constexpr int kNiveauPages = 1;

// Data compressed for the /FlateDecode filter at a level, by one compressor
// per level that the process keeps (making one for each stream costs more
// than compressing it).
QByteArray comprime(const QByteArray& d, int niveau)
{
    struct Compresseur {
        z_stream z{};
        bool pret = false;
        ~Compresseur()
        {
            if (pret)
                deflateEnd(&z);
        }
    };
    niveau = std::clamp(niveau, 0, 9);
    static thread_local Compresseur compresseurs[10];
    Compresseur& c = compresseurs[niveau];
    if (!c.pret)
        c.pret = deflateInit(&c.z, niveau) == Z_OK;
    if (!c.pret)
        return qCompress(d, niveau).mid(4); // qCompress puts the length first
    deflateReset(&c.z);
    QByteArray sortie;
    sortie.resize(qsizetype(deflateBound(&c.z, uLong(d.size()))));
    c.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(d.constData()));
    c.z.avail_in = uInt(d.size());
    c.z.next_out = reinterpret_cast<Bytef*>(sortie.data());
    c.z.avail_out = uInt(sortie.size());
    if (deflate(&c.z, Z_FINISH) != Z_STREAM_END)
        return qCompress(d, niveau).mid(4);
    sortie.resize(qsizetype(c.z.total_out));
    return sortie;
}

// Font programs and their maps: written once per document, compressed at
// zlib's default level.
constexpr int kNiveauPolices = 6;

} // namespace

// A face as the document embeds it: glyph codes (CIDs) given in the order
// the texts met them, code 0 being the missing-glyph box; each code is a
// glyph with the text it shows (a glyph may show different texts), the map
// from codes to glyphs written with the subset. In a CFF face the codes are
// the glyphs themselves, each showing the first text met.
struct Pdf::PoliceDocument {
    int face = -1;
    int numero = 0; // resource name /F<numero>
    int objet = 0;  // number of its font object
    bool cff = false;
    std::vector<uint16_t> glyphes{0};
    std::vector<uint16_t> chasses{0};
    std::vector<QString> textes{QString()};
    std::unordered_map<uint64_t, uint16_t> codes;   // glyph and character
    std::unordered_map<QString, uint16_t> groupes;  // glyph and cluster
    bool utilisee = false;

    uint16_t nouveau(uint16_t gid, uint16_t chasse, const QString& texte)
    {
        if (glyphes.size() >= 0xFFFF)
            return 0;
        const uint16_t n = uint16_t(glyphes.size());
        glyphes.push_back(gid);
        chasses.push_back(chasse);
        textes.push_back(texte);
        return n;
    }
    uint16_t code(uint16_t gid, uint16_t chasse, char32_t c, QStringView groupe)
    {
        if (cff) {
            const auto it = codes.find(gid);
            if (it == codes.end()) {
                codes.emplace(gid, gid);
                nouveau(gid, chasse, c ? QString::fromUcs4(&c, 1) : groupe.toString());
            }
            return gid;
        }
        if (c) {
            const uint64_t cle = (uint64_t(gid) << 32) | c;
            const auto it = codes.find(cle);
            if (it != codes.end())
                return it->second;
            const uint16_t n = nouveau(gid, chasse, QString::fromUcs4(&c, 1));
            codes.emplace(cle, n);
            return n;
        }
        // What prints nothing shows nothing either.
        QString cle = QString(QChar(char16_t(gid)));
        for (char32_t c : groupe.toUcs4())
            if (!polices::invisible(c))
                cle.append(QString::fromUcs4(&c, 1));
        const QString texte = cle.mid(1);
        const auto it = groupes.find(cle);
        if (it != groupes.end())
            return it->second;
        const uint16_t n = nouveau(gid, chasse, texte);
        groupes.emplace(std::move(cle), n);
        return n;
    }
};

Pdf::Pdf() = default;
Pdf::~Pdf()
{
    if (m_fichier)
        m_fichier->abandonne();
}

// ---------------------------------------------------------------------------
// Document and pages

void Pdf::CreeFichier()
{
    m_fichier.reset(); // a previous document left open is abandoned
    ggnumficpdf = 1;
    m_police.taille = 12;
    m_police.nom = QStringLiteral("Times New Roman");
    m_police.gras = false;
    m_numPolice = 1;
    SetScale(0, 0, 100, 100);
    nbPages = 1;
    m_numObjet = 5;

    auto fichier = std::make_unique<enregistrement::FichierAtomique>(NomFichier, enregistrement::Liens::Refuses);
    // Takes the place of the previous file only when the document is ended
    // and every byte reached the disk: an interrupted or failed document
    // never leaves a damaged file in place of the previous one.
    m_echecCreation.clear();
    m_echecDefinitif = false;
    // Every document is named after the study (and the pole it shows): a
    // link planted under that name is never written through, wherever it
    // leads.
    const QString lien = enregistrement::LienRefuse(NomFichier);
    if (!lien.isEmpty())
        Refuse(lien);
    if (NomFichier.isEmpty() || !fichier->ouvre()) {
        // Told by EndDoc, which the caller runs whatever happened.
        m_echecCreation = fichier->message();
        m_echecDefinitif = !fichier->refus().isEmpty() || fichier->erreurSysteme() == ENAMETOOLONG;
        throw ErreurZor(ErreurZor::AccesChemin);
    }
    m_fichier = std::move(fichier);
    m_position = 0;
    m_positions.assign(5, 0);

    // /F1 and /F2 are the faces that print the program's texts.
    m_polices.clear();
    m_policeDeFace.clear();
    m_nonImprimes.clear();
    m_signatures.clear();
    m_semblables.clear();
    m_raccourcis.clear();
    m_horsZone.clear();
    m_provenanceObjet.clear();
    m_provenanceChamp.clear();
    m_provenanceSource.clear();
    m_policesIntegrees = policesIntegrees();
    if (m_policesIntegrees) {
        PoliceDocument& romain = policeDocument(polices::famille(false).principale());
        romain.numero = 1;
        romain.objet = 3;
        const int gras = polices::famille(true).principale();
        if (gras >= 0 && gras != romain.face) {
            PoliceDocument& p = policeDocument(gras);
            p.numero = 2;
            p.objet = 4;
        }
    }

    // The binary marker: the embedded fonts are binary data.
    ecrire(QByteArrayLiteral("%PDF-1.4\r\n%\xE2\xE3\xCF\xD3\r\n"));
    debutPage();
}

Pdf::PoliceDocument& Pdf::policeDocument(int face)
{
    if (face >= int(m_policeDeFace.size()))
        m_policeDeFace.resize(size_t(face) + 1, -1);
    int& i = m_policeDeFace[size_t(face)];
    if (i < 0) {
        i = int(m_polices.size());
        PoliceDocument p;
        p.face = face;
        p.cff = polices::face(face).cff();
        // /F1 and /F2 are the main faces; the others follow from /F3 on.
        int numero = 2;
        for (const PoliceDocument& q : m_polices)
            numero = std::max(numero, q.numero);
        p.numero = numero + 1;
        m_polices.push_back(std::move(p));
    }
    return m_polices[size_t(i)];
}

void Pdf::Refuse(const QString& cause)
{
    m_fichier.reset();
    m_echecCreation = cause;
    m_echecDefinitif = true;
    throw ErreurZor(ErreurZor::AccesChemin);
}

void Pdf::debutPage()
{
    const int numeroPage = m_numObjet;
    NouvelObjet();
    m_objetContenu = m_numObjet++;
    QByteArray l;
    l.reserve(200);
    l.append("<< /Type /Page\r\n/Parent 2 0 R\r\n/MediaBox [ 0 0 610 790]\r\n/Contents ");
    ajouteEntier(l, static_cast<long long>(numeroPage + 1));
    // The fonts are the page tree's, which every page takes.
    l.append(" 0 R\r\n>>\r\nendobj\r\n");
    ecrire(l);
    m_page.clear();
}

void Pdf::finPage()
{
    m_positions.resize(size_t(std::max<int>(m_objetContenu + 1, int(m_positions.size()))));
    m_positions[size_t(m_objetContenu)] = m_position;
    QByteArray l;
    ajouteEntier(l, static_cast<long long>(m_objetContenu));
    l.append(" 0 obj\r\n<< /Length ");
    if (m_page.isEmpty()) {
        l.append("0 >>\r\nstream\r\nendstream\r\nendobj\r\n");
        ecrire(l);
        return;
    }
    // The lines of the page, compressed: the glyph codes of the texts take
    // four digits each.
    const QByteArray donnees = comprime(m_page, kNiveauPages);
    ajouteEntier(l, static_cast<long long>(donnees.size()));
    l.append(" /Filter /FlateDecode >>\r\nstream\r\n");
    ecrire(l);
    ecrire(donnees);
    ecrire(QByteArrayLiteral("\r\nendstream\r\nendobj\r\n"));
    m_page.clear();
}

void Pdf::newPage()
{
    exigeDocument();
    finPage();
    debutPage();
    nbPages = short(nbPages + 1);
}

void Pdf::EndDoc()
{
    m_documentEcrit = false;
    try {
        exigeDocument();
        finPage();
        const auto objet = [this](int n, const char* corps) {
            m_positions[size_t(n)] = m_position;
            QByteArray l;
            ajouteEntier(l, static_cast<long long>(n));
            l.append(" 0 obj\r\n");
            l.append(corps);
            ecrire(l);
        };
        // A face with CFF outlines is embedded as OpenType, which needs 1.6.
        bool opentype = false;
        for (const PoliceDocument& p : m_polices)
            opentype = opentype || (p.utilisee && p.cff);
        objet(1, opentype ? "<< /Type /Catalog\r\n/Version /1.6\r\n/Pages 2 0 R\r\n>>\r\nendobj\r\n"
                          : "<< /Type /Catalog\r\n/Pages 2 0 R\r\n>>\r\nendobj\r\n");
        // Object numbers of the fonts printed with, after the pages.
        for (PoliceDocument& p : m_polices) {
            if (p.utilisee && p.objet == 0)
                p.objet = m_numObjet++;
        }
        QByteArray kids = "<< /Type /Pages\r\n/Kids [ \r\n";
        for (int k = 1; k <= nbPages; ++k) {
            ajouteEntier(kids, static_cast<long long>(2 * k + 3));
            kids.append(" 0 R\r\n");
        }
        kids.append("]\r\n/Count ");
        ajouteEntier(kids, static_cast<long long>(nbPages));
        kids.append("\r\n/Resources << /Font << ");
        if (m_policesIntegrees) {
            for (const PoliceDocument& p : m_polices)
                if (p.utilisee) {
                    kids.append("/F");
                    ajouteEntier(kids, static_cast<long long>(p.numero));
                    kids.append(' ');
                    ajouteEntier(kids, static_cast<long long>(p.objet));
                    kids.append(" 0 R ");
                }
        } else {
            kids.append("/F1 3 0 R /F2 4 0 R ");
        }
        kids.append(">> >>\r\n>>\r\nendobj\r\n");
        objet(2, kids.constData());
        if (m_policesIntegrees) {
            ecrirePolices();
        } else {
            objet(3, "<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F1\r\n/BaseFont /Times-Roman\r\n"
                     "/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n");
            objet(4, "<< /Type /Font\r\n/Subtype /Type1\r\n/Name /F2\r\n/BaseFont /Times-Bold\r\n"
                     "/Encoding /WinAnsiEncoding\r\n>>\r\nendobj\r\n");
        }

        // Cross-reference table: one 20-byte entry per object 0 to NumObjet - 1.
        const qint64 debutXref = m_position;
        QByteArray x;
        x.reserve(40 + 20 * m_numObjet);
        x.append("xref\r\n0 ");
        ajouteEntier(x, static_cast<long long>(m_numObjet));
        x.append("\r\n0000000000 65535 f\r\n");
        for (int n = 1; n < m_numObjet; ++n) {
            char buf[24];
            std::snprintf(buf, sizeof buf, "%010lld 00000 n\r\n", static_cast<long long>(m_positions[size_t(n)]));
            x.append(buf, 20);
        }
        x.append("trailer\r\n<< /Size ");
        ajouteEntier(x, static_cast<long long>(m_numObjet));
        x.append("\r\n/Root 1 0 R\r\n>>\r\nstartxref\r\n");
        ajouteEntier(x, static_cast<long long>(debutXref));
        x.append("\r\n%%EOF\r\n");
        ecrire(x);
        if (!m_fichier->valide())
            throw ErreurZor(ErreurZor::ErreurEntreeSortie);
        m_fichier.reset();
        m_documentEcrit = true;
        // Written whole: what it could not print is told now, in one message.
        QStringList avis;
        const auto avise = [&](const QStringList& lignes, const QString& quoi) {
            if (!lignes.isEmpty())
                avis << QStringLiteral("Le fichier PDF « %1 » est écrit, mais ").arg(QDir::toNativeSeparators(NomFichier)) +
                            quoi + QStringLiteral("\n\n") + Texte::Lignes(lignes);
        };
        avise(CaracteresNonImprimes(), QStringLiteral("aucune police installée ne contient certains caractères : ils "
                                                      "y sont imprimés sous la forme <U+code>."));
        avise(TextesSemblables(), QStringLiteral("ces textes, différents, s'y impriment de la même façon :"));
        avise(TextesRaccourcis(), QStringLiteral("ces textes n'y ont pas la place d'être imprimés en entier : ils y "
                                                 "sont raccourcis, leur fin marquée de « … »."));
        avise(TextesHorsZone(), QStringLiteral("ces textes n'ont pu être placés dans la partie de la page que les "
                                               "imprimantes impriment (à 5 mm au moins des bords) : ils n'y sont pas "
                                               "imprimés en entier."));
        if (!avis.isEmpty())
            ihm::ui().message(avis.join(QStringLiteral("\n\n")));
    } catch (const std::exception&) {
        // Which file failed and why, when the failure is the file's.
        QString detail;
        bool definitif = false;
        if (m_fichier && m_fichier->enEchec()) {
            detail = QStringLiteral("\n\n") + m_fichier->message();
            definitif = !m_fichier->refus().isEmpty() || m_fichier->erreurSysteme() == ENAMETOOLONG;
        } else if (!m_fichier && !m_echecCreation.isEmpty()) {
            detail = QStringLiteral("\n\n") + m_echecCreation;
            definitif = m_echecDefinitif;
        }
        m_echecCreation.clear();
        m_echecDefinitif = false;
        // A retry is suggested only where it may succeed.
        ihm::ui().message(definitif ? QStringLiteral("Le fichier .pdf n'est pas écrit.") + detail
                                    : QStringLiteral("Erreur à la fermeture du fichier .pdf, veuillez réessayer SVP ou "
                                                     "contacter l'assistance") + detail);
        m_fichier.reset();
    }
    m_page.clear();
}

// Each face printed with: its font object (the number /F1 and /F2 keep even
// when unused, then an empty object), the CID font with the widths of its
// codes, the descriptor, the subset of the face and the Unicode values of the
// codes.
void Pdf::ecrirePolices()
{
    const auto debutObjet = [this](int n) {
        if (int(m_positions.size()) <= n)
            m_positions.resize(size_t(n) + 1);
        m_positions[size_t(n)] = m_position;
        QByteArray l;
        ajouteEntier(l, static_cast<long long>(n));
        l.append(" 0 obj\r\n");
        ecrire(l);
    };
    for (int n : {3, 4}) {
        bool prise = false;
        for (const PoliceDocument& p : m_polices)
            prise = prise || (p.utilisee && p.objet == n);
        if (!prise) {
            debutObjet(n);
            ecrire(QByteArrayLiteral("null\r\nendobj\r\n"));
        }
    }
    for (const PoliceDocument& p : m_polices) {
        if (!p.utilisee)
            continue;
        const polices::Face& face = polices::face(p.face);
        std::vector<uint16_t> nouveaux;
        const QByteArray sousEnsemble = face.sousEnsemble(p.glyphes, nouveaux);
        const int cid = m_numObjet++, descripteur = m_numObjet++, programme = m_numObjet++,
                  unicode = m_numObjet++, versGlyphes = p.cff ? 0 : m_numObjet++;
        // The subset's tag: six letters drawn from the glyphs it holds.
        uint32_t h = 2166136261u;
        for (uint16_t g : p.glyphes)
            h = (h ^ g) * 16777619u;
        for (char c : face.nomPostScript())
            h = (h ^ uint8_t(c)) * 16777619u;
        QByteArray nom;
        for (int k = 0; k < 6; ++k) {
            nom.append(char('A' + h % 26));
            h /= 26;
        }
        nom += '+' + face.nomPostScript();
        // The code of entry k of the face's lists.
        const auto codeDeRang = [&p](size_t k) { return p.cff ? uint32_t(p.glyphes[k]) : uint32_t(k); };

        QByteArray l;
        debutObjet(p.objet);
        l = "<< /Type /Font\r\n/Subtype /Type0\r\n/BaseFont /" + nom + "\r\n/Encoding /Identity-H\r\n/DescendantFonts [ ";
        ajouteEntier(l, static_cast<long long>(cid));
        l.append(" 0 R ]\r\n/ToUnicode ");
        ajouteEntier(l, static_cast<long long>(unicode));
        l.append(" 0 R\r\n>>\r\nendobj\r\n");
        ecrire(l);

        debutObjet(cid);
        l = "<< /Type /Font\r\n/Subtype /" + QByteArray(p.cff ? "CIDFontType0" : "CIDFontType2") + "\r\n/BaseFont /" +
            nom + "\r\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>\r\n/FontDescriptor ";
        ajouteEntier(l, static_cast<long long>(descripteur));
        if (p.cff) {
            l.append(" 0 R\r\n/DW 1000\r\n/W [");
            for (size_t k = 1; k < p.chasses.size(); ++k) {
                l.append(k % 8 == 0 ? "\r\n" : " ");
                ajouteEntier(l, static_cast<long long>(codeDeRang(k)));
                l.append(" [");
                ajouteEntier(l, static_cast<long long>(p.chasses[k]));
                l.append(']');
            }
            l.append(" ]\r\n>>\r\nendobj\r\n");
        } else {
            l.append(" 0 R\r\n/CIDToGIDMap ");
            ajouteEntier(l, static_cast<long long>(versGlyphes));
            l.append(" 0 R\r\n/DW 1000\r\n/W [ 1 [");
            for (size_t k = 1; k < p.chasses.size(); ++k) {
                l.append(k % 16 == 0 ? "\r\n" : " ");
                ajouteEntier(l, static_cast<long long>(p.chasses[k]));
            }
            l.append(" ] ]\r\n>>\r\nendobj\r\n");
        }
        ecrire(l);

        debutObjet(descripteur);
        int drapeaux = 4; // symbolic: the glyphs are reached by their numbers
        if (face.chasseFixe)
            drapeaux |= 1;
        if (face.serif)
            drapeaux |= 2;
        if (face.angleItalique != 0)
            drapeaux |= 64;
        l = "<< /Type /FontDescriptor\r\n/FontName /" + nom + "\r\n/Flags ";
        ajouteEntier(l, static_cast<long long>(drapeaux));
        l.append("\r\n/FontBBox [");
        for (int v : face.boite) {
            l.append(' ');
            ajouteEntier(l, static_cast<long long>(v));
        }
        l.append(" ]\r\n/ItalicAngle ");
        ajouteEntier(l, static_cast<long long>(std::lround(face.angleItalique)));
        l.append("\r\n/Ascent ");
        ajouteEntier(l, static_cast<long long>(face.ascendante));
        l.append("\r\n/Descent ");
        ajouteEntier(l, static_cast<long long>(face.descendante));
        l.append("\r\n/CapHeight ");
        ajouteEntier(l, static_cast<long long>(face.hauteurCapitales));
        l.append(p.cff ? "\r\n/StemV 80\r\n/FontFile3 " : "\r\n/StemV 80\r\n/FontFile2 ");
        ajouteEntier(l, static_cast<long long>(programme));
        l.append(" 0 R\r\n>>\r\nendobj\r\n");
        ecrire(l);

        const auto flux = [&](int n, const QByteArray& donnees, const QByteArray& cles) {
            const QByteArray comprimees = comprime(donnees, kNiveauPolices);
            debutObjet(n);
            QByteArray e = "<< /Length ";
            ajouteEntier(e, static_cast<long long>(comprimees.size()));
            e.append(cles);
            e.append(" /Filter /FlateDecode >>\r\nstream\r\n");
            ecrire(e);
            ecrire(comprimees);
            ecrire(QByteArrayLiteral("\r\nendstream\r\nendobj\r\n"));
        };
        QByteArray cles;
        if (p.cff) {
            cles = " /Subtype /OpenType";
        } else {
            cles = " /Length1 ";
            ajouteEntier(cles, static_cast<long long>(sousEnsemble.size()));
        }
        flux(programme, sousEnsemble, cles);

        QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<size_t> rangs; // the codes that show a text
        for (size_t k = 1; k < p.textes.size(); ++k)
            if (!p.textes[k].isEmpty())
                rangs.push_back(k);
        for (size_t a = 0; a < rangs.size(); a += 100) {
            const size_t n = std::min<size_t>(100, rangs.size() - a);
            ajouteEntier(cmap, static_cast<long long>(n));
            cmap.append(" beginbfchar\n");
            for (size_t i = a; i < a + n; ++i) {
                cmap.append('<');
                ajouteHex4(cmap, codeDeRang(rangs[i]));
                cmap.append("> <");
                for (QChar c : p.textes[rangs[i]].left(200))
                    ajouteHex4(cmap, c.unicode());
                cmap.append(">\n");
            }
            cmap.append("endbfchar\n");
        }
        cmap.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
        flux(unicode, cmap, {});

        if (!p.cff) {
            // Code k prints glyph nouveaux[k] of the subset.
            QByteArray carte;
            carte.reserve(qsizetype(2 * nouveaux.size()));
            for (uint16_t g : nouveaux) {
                carte.append(char(g >> 8));
                carte.append(char(g & 0xFF));
            }
            flux(versGlyphes, carte, {});
        }
    }
}

void Pdf::Afficher(bool)
{
    // The file is written whatever happens here: the user is told where.
    if (!ihm::ui().ouvrirDocument(NomFichier))
        ihm::ui().message(QStringLiteral("Le fichier PDF a été écrit :\n") + QDir::toNativeSeparators(NomFichier) +
                          QStringLiteral("\nAucun lecteur de PDF n'a pu l'ouvrir : ouvrez-le avec le lecteur de "
                                         "PDF de votre choix."));
}

void Pdf::NouvelObjet()
{
    if (int(m_positions.size()) <= m_numObjet)
        m_positions.resize(size_t(m_numObjet + 1));
    m_positions[size_t(m_numObjet)] = m_position;
    QByteArray l;
    ajouteEntier(l, static_cast<long long>(m_numObjet));
    l.append(" 0 obj\r\n");
    ecrire(l);
    ++m_numObjet;
}

void Pdf::ecrire(const QByteArray& octets)
{
    if (!m_fichier)
        throw ErreurZor(ErreurZor::NomFichierIncorrect);
    m_fichier->ecrit(octets);
    m_position += octets.size();
}

void Pdf::exigeDocument() const
{
    if (!m_fichier)
        throw ErreurZor(ErreurZor::NomFichierIncorrect);
}

void Pdf::contenu(const char* ligne)
{
    exigeDocument();
    m_page.append(ligne);
    m_page.append(kFin);
}

void Pdf::contenu(const QByteArray& ligne)
{
    exigeDocument();
    m_page.append(ligne);
    m_page.append(kFin);
}

// ---------------------------------------------------------------------------
// Scale and running position

void Pdf::SetScale(double x1, double y1, double x2, double y2)
{
    XMin = x1 * 1.03;
    YMin = y1 * 1.03;
    XMax = x2 * 0.97;
    YMax = y2 * 0.97;
    ScaleWidth = std::fabs(XMax - XMin);
    ScaleHeight = std::fabs(YMax - YMin);
}

double Pdf::versPageX(double x) const
{
    if (XMax == XMin)
        throw ErreurZor(ErreurZor::DivisionParZero);
    return std::floor((x - XMin) * kLargeurPage / (XMax - XMin));
}

double Pdf::versPageY(double y) const
{
    if (YMax == YMin)
        throw ErreurZor(ErreurZor::DivisionParZero);
    return std::floor((YMax - y) * kHauteurPage / (YMax - YMin));
}

void Pdf::SetCurrentX(double Valeur)
{
    const double x = versPageX(Valeur);
    CurrentX = Valeur;
    m_xPage = x;
    m_xImpose = true;
}

void Pdf::SetCurrentY(double Valeur)
{
    const double y = versPageY(Valeur);
    CurrentY = Valeur;
    m_yPage = y;
}

double Pdf::ConversionCurrentXPdfEnUtilisateur() const { return XMin + (XMax - XMin) * m_xPage / kLargeurPage; }
double Pdf::ConversionCurrentYPdfEnUtilisateur() const { return YMax - (YMax - YMin) * m_yPage / kHauteurPage; }

// ---------------------------------------------------------------------------
// Texts

void Pdf::Imprime(double Nombre, double X, double Y, int Rouge, int Vert, int Bleu)
{
    Imprime(Texte::CStr(Nombre), X, Y, Rouge, Vert, Bleu);
}

void Pdf::Imprime(const QString& Texte, double X, double Y, int Rouge, int Vert, int Bleu)
{
    const double taille = m_police.taille;
    double x = 0;
    double y = 0;
    if (Texte.isEmpty()) {
        // A line feed: nothing is written.
        y = plusProche(m_yPage - taille);
        m_retourLigne = true;
    } else {
        exigeDocument();
        static const QString kSuffixe = QStringLiteral("_LIGNE");
        const bool suffixe = Texte.size() >= 6 && Texte.right(6).toUpper() == kSuffixe;
        const QString texte = compose(suffixe ? Texte.left(Texte.size() - 6) : Texte);

        if (X >= 0 || Y >= 0) {
            if (XMax == XMin)
                SetScale(0, 0, 100, 100);
            x = X >= 0 ? versPageX(X) : (m_retourLigne ? kMarge : plusProche(m_xPage));
            y = Y >= 0 ? versPageY(Y) : (m_retourLigne ? plusProche(m_yPage - taille) : plusProche(m_yPage));
        } else if (m_retourLigne) {
            x = plusProche(m_xPage);
            y = plusProche(m_yPage - taille);
        } else {
            x = m_xImpose ? plusProche(m_xPage) : plusProche(m_xPage + m_largeurTexte);
            y = plusProche(m_yPage);
        }

        QByteArray l;
        l.reserve(96 + 6 * texte.size());
        ajouteComposante(l, Rouge);
        l.append(' ');
        ajouteComposante(l, Vert);
        l.append(' ');
        ajouteComposante(l, Bleu);
        l.append(" rg\r\nBT\r\n");
        const QByteArray tailleEcrite = Texte::Str(taille).toLatin1();
        const long chasse = ecrireTexte(l, suffixe ? Texte.left(Texte.size() - 6) : Texte, texte, tailleEcrite, x, y);
        l.append("ET");
        contenu(l);
        // A field's text (one with a provenance) at the running position:
        // one that goes into the sheet's unprinted edge is told when the
        // document is ended.
        if (X < 0 && Y < 0 && !m_provenanceObjet.isEmpty()) {
            const double droite = x + double(chasse) * taille / 1000;
            if (x < kBordNonImprime || droite > kLargeurPage - kBordNonImprime
                || y - kDescente * taille < kBordNonImprime || y + kMontee * taille > kHauteurPage - kBordNonImprime)
                noteHorsZone(suffixe ? Texte.left(Texte.size() - 6) : Texte);
        }

        if (Texte.endsWith(kSuffixe)) {
            m_retourLigne = false;
            // The next text of the line follows this one, blanks included.
            m_largeurTexte = int(plusProche(double(chasse) * taille / 1000));
            m_xImpose = false;
        } else {
            m_retourLigne = true;
        }
    }
    m_xPage = m_retourLigne ? kMarge : x;
    m_yPage = y;
    CurrentX = ConversionCurrentXPdfEnUtilisateur();
    CurrentY = ConversionCurrentYPdfEnUtilisateur();
}

long Pdf::ecrireTexte(QByteArray& l, const QString& brut, const QString& texte, const QByteArray& taille, double x,
                      double y)
{
    const bool gras = m_police.gras;
    const auto police = [&](int numero) {
        if (m_policesIntegrees)
            for (PoliceDocument& p : m_polices)
                if (p.numero == numero)
                    p.utilisee = true;
        l.append("/F");
        ajouteEntier(l, static_cast<long long>(numero));
        l.append(' ');
        l.append(taille);
        l.append(" Tf\r\n");
    };
    const auto position = [&] {
        ajouteEntier(l, x);
        l.append(' ');
        ajouteEntier(l, y);
        l.append(" Td\r\n");
    };
    std::vector<char32_t> manquants;
    long chasse = 0;
    QByteArray signature; // what prints: the glyphs, face by face
    if (!m_policesIntegrees) {
        const QString imprimable = imprimableStandard(texte, &manquants);
        signature = imprimable.toUtf8();
        police(m_numPolice);
        position();
        QString echappe = imprimable;
        echappe.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        echappe.replace(QLatin1Char('('), QStringLiteral("\\("));
        echappe.replace(QLatin1Char(')'), QStringLiteral("\\)"));
        l.append('(');
        l.append(Texte::EnWindows1252(echappe));
        l.append(") Tj\r\n");
        chasse = std::lround(LargeurPoints(texte, 1000, gras));
    } else {
        std::vector<Piece> pieces;
        metEnForme(texte, gras, pieces, &manquants);
        // One run per face and height, each in its font: "<codes> Tj", or
        // "[<codes> n <codes>] TJ" where shaping moves a glyph from where its
        // width would set it (n in thousandths of the font size).
        int face = pieces.empty() ? polices::famille(gras).principale() : pieces.front().face;
        int hauteur = 0;
        police(policeDocument(face).numero);
        position();
        QByteArray passage;
        bool decale = false;
        long ecart = 0; // to move before the next glyph
        const auto ferme = [&] {
            if (decale)
                l.append('[' + passage + "] TJ\r\n");
            else
                l.append(passage + " Tj\r\n");
            passage.clear();
            decale = false;
        };
        passage.append('<');
        for (const Piece& p : pieces) {
            if (p.face != face || p.dy != hauteur) {
                passage.append('>');
                ferme();
                if (p.face != face) {
                    face = p.face;
                    police(policeDocument(face).numero);
                }
                if (p.dy != hauteur) {
                    hauteur = p.dy;
                    l.append(Texte::Str(quatreDecimales(hauteur * m_police.taille / 1000)).toLatin1());
                    l.append(" Ts\r\n");
                }
                passage.append('<');
            }
            ecart -= p.dx;
            if (ecart != 0) {
                passage.append("> ");
                ajouteEntier(passage, static_cast<long long>(ecart));
                passage.append(" <");
                decale = true;
            }
            const QStringView groupe = p.debut >= 0 ? QStringView(texte).mid(p.debut, p.longueur) : QStringView();
            ajouteHex4(passage, policeDocument(face).code(p.gid, p.chasse, p.caractere, groupe));
            ecart = long(p.chasse) - p.avance + p.dx;
            chasse += p.avance;
            if (!m_provenanceObjet.isEmpty()) {
                // Blanks print nothing but their width, whatever their glyph.
                const bool blanc = p.caractere && QChar::category(p.caractere) == QChar::Separator_Space;
                const int face = blanc ? 0xFFFF : p.face, glyphe = blanc ? p.avance : p.gid;
                signature.append(char(face & 0xFF));
                signature.append(char(face >> 8));
                signature.append(char(glyphe & 0xFF));
                signature.append(char(glyphe >> 8));
            }
        }
        passage.append('>');
        ferme();
        if (hauteur != 0)
            l.append("0 Ts\r\n");
    }
    if (!manquants.empty())
        noteNonImprimes(texte, manquants);
    if (!m_provenanceObjet.isEmpty() && !signature.isEmpty())
        noteSemblables(m_provenanceSource.isEmpty() ? brut : m_provenanceSource, signature);
    if (!m_provenanceSource.isEmpty() && brut != m_provenanceSource)
        noteRaccourci(brut);
    return chasse;
}

// Texts of the study that differ but print the same glyphs (a joiner, a
// format character, a no-break space for a space, accents typed apart):
// noted, to be told when the document is ended.
void Pdf::noteSemblables(const QString& brut, const QByteArray& signature)
{
    const auto it = m_signatures.find(signature);
    if (it == m_signatures.end()) {
        m_signatures.emplace(signature, TexteImprime{brut, m_provenanceObjet, m_provenanceChamp});
        return;
    }
    if (it->second.brut == brut)
        return;
    for (const auto& [a, b] : m_semblables)
        if ((a.brut == brut && b.brut == it->second.brut) || (b.brut == brut && a.brut == it->second.brut))
            return;
    m_semblables.emplace_back(it->second, TexteImprime{brut, m_provenanceObjet, m_provenanceChamp});
}

namespace {

// A text as a message shows it, every character that prints nothing or
// prints like another spelled out: « a<U+200D>b ».
QString enClair(const QString& texte)
{
    QString r;
    for (char32_t c : texte.toUcs4()) {
        const QChar::Category k = QChar::category(c);
        if (polices::invisible(c) || (c > 0x7F && (k == QChar::Separator_Space || k == QChar::Mark_NonSpacing)))
            r += codeDe(c);
        else
            r += QString::fromUcs4(&c, 1);
    }
    return QStringLiteral("« ") + r + QStringLiteral(" »");
}

// « text » (its pole, its field).
QString avecProvenance(const QString& texte, const QString& objet, const QString& champ)
{
    return enClair(texte) + QStringLiteral(" (") + objet + (champ.isEmpty() ? QString() : QStringLiteral(", ") + champ) +
           QLatin1Char(')');
}

} // namespace

void Pdf::noteRaccourci(const QString& imprime)
{
    const TexteImprime source{m_provenanceSource, m_provenanceObjet, m_provenanceChamp};
    for (const auto& [t, s] : m_raccourcis)
        if (t == imprime && s.brut == source.brut && s.objet == source.objet && s.champ == source.champ)
            return;
    m_raccourcis.emplace_back(imprime, source);
}

void Pdf::noteHorsZone(const QString& texte)
{
    const TexteImprime t{m_provenanceSource.isEmpty() ? texte : m_provenanceSource, m_provenanceObjet,
                         m_provenanceChamp};
    for (const TexteImprime& h : m_horsZone)
        if (h.brut == t.brut && h.objet == t.objet && h.champ == t.champ)
            return;
    m_horsZone.push_back(t);
}

QStringList Pdf::TextesHorsZone() const
{
    QStringList lignes;
    for (const TexteImprime& t : m_horsZone)
        lignes << avecProvenance(t.brut, t.objet, t.champ);
    return lignes;
}

void Pdf::NoteSansPlace()
{
    if (!m_provenanceSource.isEmpty())
        noteRaccourci(QString());
}

QStringList Pdf::TextesRaccourcis() const
{
    QStringList lignes;
    for (const auto& [imprime, s] : m_raccourcis) {
        const QString source = avecProvenance(s.brut, s.objet, s.champ);
        lignes << (imprime.isEmpty() ? source + QStringLiteral(" : sans place, non imprimé")
                                     : enClair(imprime) + QStringLiteral(" pour ") + source);
    }
    return lignes;
}

QStringList Pdf::TextesSemblables() const
{
    QStringList lignes;
    const auto quoi = [](const TexteImprime& t) { return avecProvenance(t.brut, t.objet, t.champ); };
    for (const auto& [a, b] : m_semblables)
        lignes << quoi(a) + QStringLiteral(" et ") + quoi(b);
    return lignes;
}

void Pdf::noteNonImprimes(const QString& texte, const std::vector<char32_t>& caracteres)
{
    for (NonImprime& n : m_nonImprimes)
        if (n.objet == m_provenanceObjet && n.champ == m_provenanceChamp &&
            (!m_provenanceObjet.isEmpty() || n.texte == texte)) {
            for (char32_t c : caracteres)
                if (std::find(n.caracteres.begin(), n.caracteres.end(), c) == n.caracteres.end())
                    n.caracteres.push_back(c);
            return;
        }
    NonImprime n{m_provenanceObjet, m_provenanceChamp, texte, {}};
    for (char32_t c : caracteres)
        if (std::find(n.caracteres.begin(), n.caracteres.end(), c) == n.caracteres.end())
            n.caracteres.push_back(c);
    m_nonImprimes.push_back(std::move(n));
}

QStringList Pdf::CaracteresNonImprimes() const
{
    QStringList lignes;
    for (const NonImprime& n : m_nonImprimes) {
        // A long name of such characters is not a message of thousands of
        // lines: the first ones, and how many there are.
        constexpr size_t kCites = 10;
        QStringList codes;
        for (size_t k = 0; k < std::min(kCites, n.caracteres.size()); ++k) {
            const char32_t c = n.caracteres[k];
            codes << QString::fromUcs4(&c, 1) + QStringLiteral(" (U+%1)").arg(QString::number(uint(c), 16).toUpper(), 4,
                                                                                QLatin1Char('0'));
        }
        if (n.caracteres.size() > kCites)
            codes << QStringLiteral("… (%1 caractères en tout)").arg(n.caracteres.size());
        const QString quoi = n.objet.isEmpty() ? QStringLiteral("texte « %1 »").arg(n.texte)
                             : n.champ.isEmpty() ? n.objet
                                                 : n.objet + QStringLiteral(", ") + n.champ;
        lignes << quoi + QStringLiteral(" : ") + codes.join(QStringLiteral(", "));
    }
    return lignes;
}

QString Pdf::Appui(const QString& nom) { return QStringLiteral("appui « %1 »").arg(nom); }

void Pdf::SetProvenance(const QString& objet, const QString& champ)
{
    m_provenanceObjet = objet;
    m_provenanceChamp = champ;
}

Pdf::Provenance::Provenance(const QString& objet, const QString& champ) : Provenance(ggPdf(), objet, champ) {}

Pdf::Provenance::Provenance(Pdf& pdf, const QString& objet, const QString& champ, const QString& source)
    : m_pdf(pdf), m_objet(pdf.m_provenanceObjet), m_champ(pdf.m_provenanceChamp), m_source(pdf.m_provenanceSource)
{
    pdf.SetProvenance(objet, champ);
    pdf.m_provenanceSource = source;
}

Pdf::Provenance::~Provenance()
{
    m_pdf.SetProvenance(m_objet, m_champ);
    m_pdf.m_provenanceSource = m_source;
}

void Pdf::ImprimeNoPage()
{
    SetCurrentX(80);
    Imprime(QStringLiteral("Page ") + QString::number(nbPages), -1, -1, 0, 0, 0);
}

// ---------------------------------------------------------------------------
// Font

void Pdf::SetFontSize(float size)
{
    const double t = quatreDecimales(double(size));
    if (t != m_police.taille)
        m_police.taille = t;
}

void Pdf::SetFontBold(bool Valeur)
{
    if (Valeur != m_police.gras) {
        m_police.gras = Valeur;
        m_numPolice = Valeur ? 2 : 1;
    }
}

void Pdf::SetFontUnderline(bool) {}

void Pdf::SetFontName(const QString& name)
{
    if (name != m_police.nom) {
        m_police.nom = name;
        if (name.toUpper() == QLatin1String("TIMES NEW ROMAN"))
            m_numPolice = m_police.gras ? 2 : 1;
    }
}

double Pdf::TextWidth(const QString& Texte) const
{
    return compose(Texte).size() * m_police.taille / 2 * ScaleWidth / kLargeurPage;
}

namespace {

// Advance widths of the two standard faces in thousandths of the font size,
// characters 32 to 126.
constexpr short kChasseRomain[95] = {
    250, 333, 408, 500, 500, 833, 778, 333, 333, 333, 500, 564, 250, 333, 250, 278, 500, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444, 921, 722, 667, 667, 722, 611, 556, 722,
    722, 333, 389, 722, 611, 889, 722, 722, 556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333,
    278, 333, 469, 500, 333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,
    500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541};
constexpr short kChasseGras[95] = {
    250, 333, 555, 500, 500, 1000, 833, 333, 333, 333, 500, 570, 250, 333, 250, 278, 500, 500, 500, 500,
    500, 500, 500, 500, 500, 500, 333, 333, 570, 570, 570, 500, 930, 722, 667, 722, 722, 667, 611, 778,
    778, 389, 500, 778, 667, 944, 722, 778, 611, 778, 722, 556, 667, 722, 722, 1000, 722, 722, 667, 333,
    278, 333, 581, 500, 333, 500, 556, 444, 556, 444, 333, 500, 556, 278, 333, 556, 278, 833, 556, 500,
    556, 556, 444, 389, 333, 556, 500, 722, 500, 500, 444, 394, 220, 394, 520};

int chasse(QChar c, bool gras)
{
    ushort u = c.unicode();
    if (u > 126) {
        const QString base = QString(c).normalized(QString::NormalizationForm_D);
        u = base.isEmpty() ? 0 : base.at(0).unicode();
    }
    if (u >= 32 && u <= 126)
        return (gras ? kChasseGras : kChasseRomain)[u - 32];
    return 1000;
}

} // namespace

double Pdf::LargeurPoints(const QString& Texte, double taille, bool gras)
{
    const QString texte = compose(Texte);
    long somme = 0;
    if (!policesIntegrees()) {
        for (QChar c : imprimableStandard(texte, nullptr))
            somme += chasse(c, gras);
        return double(somme) * taille / 1000;
    }
    if (caractereParCaractere(texte)) {
        polices::Famille& famille = polices::famille(gras);
        for (QChar c : texte) {
            const polices::Glyphe g = famille.glyphe(c.unicode());
            if (g.face >= 0 || polices::invisible(c.unicode()))
                somme += g.chasse;
            else
                for (QChar k : codeDe(c.unicode()))
                    somme += famille.glyphe(k.unicode()).chasse;
        }
    } else {
        std::vector<Piece> pieces;
        metEnForme(texte, gras, pieces, nullptr);
        for (const Piece& p : pieces)
            somme += p.avance;
    }
    return double(somme) * taille / 1000;
}

namespace {

// A blank where a line may break: not a no-break space.
bool blancSecable(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == 0x1680 || (u >= 0x2000 && u <= 0x200A && u != 0x2007) || u == 0x205F || u == 0x3000;
}

// A character after which a line may break.
bool coupure(QChar c)
{
    const char16_t u = c.unicode();
    return blancSecable(c) || u == '/' || u == '\\' || u == '-' || u == '_' || u == 0x2010 || u == 0x200B;
}

} // namespace

QStringList Pdf::CoupeEnLignes(const QString& texte, double premiere, double suivantes,
                               const std::function<double(const QString&)>& mesure)
{
    QStringList lignes;
    QString reste = compose(texte);
    std::vector<int> bornes; // where each character of the rest begins, then its end
    while (!reste.isEmpty()) {
        const double largeur = lignes.isEmpty() ? premiere : suivantes;
        if (mesure(reste) <= largeur) {
            lignes << reste;
            break;
        }
        bornes.clear();
        QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, reste);
        for (qsizetype b = 0; b >= 0 && b < reste.size(); b = caracteres.toNextBoundary())
            bornes.push_back(int(b));
        bornes.push_back(int(reste.size()));
        // A character that alone does not hold on the line (the codes of a
        // cluster no face has) is broken between its code points.
        if (bornes[1] > 1 && mesure(reste.left(bornes[1])) > largeur) {
            const int fin = bornes[1];
            bornes.erase(bornes.begin() + 1);
            std::vector<int> points;
            for (int k = 0; k < fin; k += reste.at(k).isHighSurrogate() && k + 1 < fin ? 2 : 1)
                if (k > 0)
                    points.push_back(k);
            bornes.insert(bornes.begin() + 1, points.begin(), points.end());
            bornes.insert(bornes.begin() + 1 + std::ptrdiff_t(points.size()), fin);
        }
        // The longest beginning that holds, at least one character.
        size_t n = 1;
        while (n + 1 < bornes.size() && mesure(reste.left(bornes[n + 1])) <= largeur)
            ++n;
        int coupe = bornes[n];
        if (coupe >= reste.size()) {
            lignes << reste;
            break;
        }
        if (!blancSecable(reste.at(coupe)))
            for (size_t i = n; i > 1; --i)
                if (coupure(reste.at(bornes[i] - 1))) {
                    coupe = bornes[i];
                    break;
                }
        QString ligne = reste.left(coupe);
        while (ligne.size() > 1 && blancSecable(ligne.back()))
            ligne.chop(1);
        lignes << ligne;
        reste = reste.mid(coupe);
        while (!reste.isEmpty() && blancSecable(reste.front()))
            reste.remove(0, 1);
    }
    return lignes;
}

void Pdf::ImprimeCoupe(const QString& entete, const QString& valeur)
{
    const bool gras = m_police.gras;
    const double taille = m_police.taille;
    const auto mesure = [&](const QString& t) { return LargeurPoints(t, taille, gras); };
    const double ligne = kLargeurPage - 2 * Marge();
    // A line of the running text, on the next page when this one has no
    // room left for it above its bottom margin.
    const auto imprimeLigne = [&](const QString& texte, double x) {
        if (m_retourLigne && plusProche(m_yPage - taille) - kDescente * taille < Marge()) {
            newPage();
            m_yPage = kHauteurPage - Marge();
        }
        if (x > Marge())
            SetCurrentX(XMin + x * (XMax - XMin) / kLargeurPage);
        Imprime(texte, -1, -1, 0, 0, 0);
    };
    // The directions of the label and its value resolved over the whole
    // paragraph, each line then reordered by them.
    const std::u32string paragraphe = compose(entete + valeur).toStdU32String();
    std::vector<FriBidiCharType> types;
    NiveauxDeLigne niveauxLigne;
    const std::vector<FriBidiLevel> niveaux = niveauxBidi(paragraphe, types, niveauxLigne.base);
    size_t suite = 0;
    const auto imprimeLigneBidi = [&](const QString& texte, double x) {
        const std::u32string u = compose(texte).toStdU32String();
        const size_t debut = u.empty() ? std::u32string::npos : paragraphe.find(u, suite);
        niveauxLigne.niveaux.clear();
        if (debut != std::u32string::npos) {
            niveauxLigne.niveaux.assign(niveaux.begin() + std::ptrdiff_t(debut),
                                        niveaux.begin() + std::ptrdiff_t(debut + u.size()));
            suite = debut + u.size();
        }
        t_ligne = &niveauxLigne;
        const auto remet = qScopeGuard([] { t_ligne = nullptr; });
        imprimeLigne(texte, x);
    };
    // A label that leaves less than half the line to its value takes lines
    // of its own, its value starting on the next one.
    double debut = Marge() + mesure(entete);
    QStringList lignes;
    if (debut - Marge() > ligne / 2) {
        const QStringList libelle = CoupeEnLignes(entete, ligne, ligne, mesure);
        for (const QString& l : libelle)
            imprimeLigneBidi(l, Marge());
        debut = Marge();
        lignes = CoupeEnLignes(valeur, ligne, ligne, mesure);
    } else {
        lignes = CoupeEnLignes(valeur, kLargeurPage - Marge() - debut, kLargeurPage - Marge() - debut, mesure);
        if (lignes.isEmpty())
            lignes << QString();
        imprimeLigneBidi(entete + lignes.takeFirst(), Marge());
    }
    for (const QString& l : lignes)
        imprimeLigneBidi(l, debut);
}

double Pdf::LargeurAffichee(const QString& Texte) const
{
    return LargeurPoints(Texte, m_police.taille, m_police.gras) * ScaleWidth / kLargeurPage;
}

double Pdf::TextHeight(const QString&) const { return m_police.taille * ScaleHeight / kHauteurPage; }

// ---------------------------------------------------------------------------
// Strokes

void Pdf::ligne(double x1, double y1, double x2, double y2, int Couleur)
{
    const double px1 = versPageX(x1), py1 = versPageY(y1);
    const double px2 = versPageX(x2), py2 = versPageY(y2);
    SetCurrentX(x2);
    SetCurrentY(y2);
    if (Couleur != 0)
        SetColor(Couleur);
    QByteArray l;
    l.reserve(48);
    ajouteEntier(l, px1);
    l.append(' ');
    ajouteEntier(l, py1);
    l.append(" m\r\n");
    ajouteEntier(l, px2);
    l.append(' ');
    ajouteEntier(l, py2);
    l.append(" l\r\nS");
    contenu(l);
}

void Pdf::DessineRectangle(double x1, double y1, double x2, double y2, int Couleur)
{
    ligne(x1, y1, x2, y1, Couleur);
    ligne(x2, y1, x2, y2, Couleur);
    ligne(x2, y2, x1, y2, Couleur);
    ligne(x1, y2, x1, y1, Couleur);
}

void Pdf::DessineCercle(double x1, double y1, double Rayon)
{
    const float taille = FontSize();
    SetFontSize(float(Rayon * 12));
    try {
        SetCurrentX(x1 - Rayon / 2);
        SetCurrentY(y1 + Rayon);
        Imprime(QStringLiteral("O"), -1, -1, 0, 0, 0);
    } catch (...) {
        SetFontSize(taille);
        throw;
    }
    SetFontSize(taille);
}

void Pdf::SetStyle(int Style)
{
    if (Style == 0) {
        contenu("[] 0 d");
        return;
    }
    QByteArray l("[");
    ajouteEntier(l, static_cast<long long>(Style));
    l.append("] 0 d");
    contenu(l);
}

void Pdf::ecrireCouleur(double rouge, double vert, double bleu, const char* operateur)
{
    QByteArray l;
    ajouteComposante(l, rouge);
    l.append(' ');
    ajouteComposante(l, vert);
    l.append(' ');
    ajouteComposante(l, bleu);
    l.append(operateur);
    contenu(l);
}

void Pdf::SetColor(int Color)
{
    contenu("/DeviceRGB CS");
    const auto& c = (Color >= 0 && Color <= 15) ? kPalette[size_t(Color)] : kPalette[0];
    ecrireCouleur(c[0], c[1], c[2], " SC");
}

void Pdf::SetDrawWidth(int) {}
void Pdf::SetFillStyle(int) {}
void Pdf::SetFillColor(int) {}

Pdf& ggPdf()
{
    static Pdf pdf;
    return pdf;
}
