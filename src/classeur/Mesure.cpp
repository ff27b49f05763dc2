#include "classeur/Mesure.h"
#include <QChar>
#include <QFile>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <hb-ot.h>
#include <map>
#include <mutex>
#include <unordered_map>

namespace classeur {

namespace {

// Advance widths of Calibri in thousandths of its size.
constexpr short kMinuscules[26] = {479, 525, 423, 525, 498, 305, 471, 525, 229, 239, 455, 229, 799,
                                   525, 527, 525, 525, 349, 391, 335, 525, 452, 715, 433, 453, 395};
constexpr short kCapitales[26] = {579, 544, 533, 615, 488, 459, 631, 623, 252, 319, 520, 420, 855,
                                  646, 662, 517, 673, 543, 459, 487, 642, 567, 890, 519, 487, 468};

// The height of a line of Calibri, in its size.
constexpr double kInterligneCalibri = 1.22;

// A character the workbook's font has no glyph for, as LibreOffice prints
// it: from the face fontconfig gives for Carlito with that character (the
// face of its own fallback), its advance and the height of a line of that
// face, both in the font's size.
struct Repli {
    double largeur = 0.6;
    double interligne = kInterligneCalibri;
};

Repli repliDe(FcPattern* police, char32_t c)
{
    Repli r;
    FcChar8* fichier = nullptr;
    int index = 0;
    FcCharSet* jeu = nullptr;
    if (FcPatternGetString(police, FC_FILE, 0, &fichier) != FcResultMatch ||
        FcPatternGetCharSet(police, FC_CHARSET, 0, &jeu) != FcResultMatch || !FcCharSetHasChar(jeu, c))
        return r;
    FcPatternGetInteger(police, FC_INDEX, 0, &index);
    // The faces read, kept for the process.
    static std::map<std::pair<QByteArray, int>, hb_font_t*> polices;
    const auto cle = std::make_pair(QByteArray(reinterpret_cast<const char*>(fichier)), index);
    auto it = polices.find(cle);
    if (it == polices.end()) {
        hb_blob_t* blob = hb_blob_create_from_file(cle.first.constData());
        hb_face_t* face = hb_face_create(blob, unsigned(index));
        hb_blob_destroy(blob);
        hb_font_t* p = hb_font_create(face);
        hb_face_destroy(face);
        it = polices.emplace(cle, p).first;
    }
    hb_font_t* p = it->second;
    const double em = hb_face_get_upem(hb_font_get_face(p));
    hb_codepoint_t g = 0;
    if (em <= 0 || !hb_font_get_nominal_glyph(p, c, &g))
        return r;
    r.largeur = hb_font_get_glyph_h_advance(p, g) / em;
    // The taller of the face's two line heights: its ascent, descent and gap,
    // and the room its glyphs may take (what LibreOffice may lay out).
    hb_font_extents_t e{};
    double interligne = 0;
    if (hb_font_get_h_extents(p, &e))
        interligne = (e.ascender - e.descender + e.line_gap) / em;
    hb_position_t haut = 0, bas = 0;
    if (hb_ot_metrics_get_position(p, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_ASCENT, &haut) &&
        hb_ot_metrics_get_position(p, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_DESCENT, &bas))
        interligne = std::max(interligne, (haut + bas) / em);
    r.interligne = std::max(kInterligneCalibri, interligne);
    return r;
}

const Repli& repli(char32_t c)
{
    // Looked up once per character, from any thread.
    static std::mutex verrou;
    static std::unordered_map<char32_t, Repli> connus;
    const std::lock_guard<std::mutex> garde(verrou);
    if (const auto it = connus.find(c); it != connus.end())
        return it->second;
    Repli r;
    if (FcPattern* motif = FcNameParse(reinterpret_cast<const FcChar8*>("Carlito"))) {
        FcCharSet* jeu = FcCharSetCreate();
        FcCharSetAddChar(jeu, c);
        FcPatternAddCharSet(motif, FC_CHARSET, jeu);
        FcCharSetDestroy(jeu);
        FcConfigSubstitute(nullptr, motif, FcMatchPattern);
        FcDefaultSubstitute(motif);
        FcResult resultat = FcResultNoMatch;
        if (FcPattern* police = FcFontMatch(nullptr, motif, &resultat)) {
            r = repliDe(police, c);
            FcPatternDestroy(police);
        }
        FcPatternDestroy(motif);
    }
    return connus.emplace(c, r).first->second;
}

// Characters the table below does not give: marks over or under another
// letter, format characters, and the scripts past the Latin ones, read from
// the face that prints them.
bool horsTable(ushort u) { return u >= 0x0250 && !(u >= 0x2000 && u <= 0x20CF); }

double largeurCaractere(QChar c)
{
    ushort u = c.unicode();
    const QChar::Category k = c.category();
    if (k == QChar::Mark_NonSpacing || k == QChar::Mark_Enclosing || k == QChar::Other_Format)
        return 0;
    if (horsTable(u) && !c.isSurrogate())
        return repli(u).largeur;
    if (u > 0x7f) {
        // An accented letter is as wide as its letter.
        const QString base = QString(c).normalized(QString::NormalizationForm_D);
        if (!base.isEmpty() && base[0].unicode() < 0x80)
            u = base[0].unicode();
    }
    if (u >= 'a' && u <= 'z')
        return kMinuscules[u - 'a'] / 1000.0;
    if (u >= 'A' && u <= 'Z')
        return kCapitales[u - 'A'] / 1000.0;
    if (u >= '0' && u <= '9')
        return 0.507;
    switch (u) {
    case ' ': return 0.226;
    case '-': return 0.306;
    case '.': case ',': case ':': case ';': case '\'': case 0x2019: return 0.252;
    case '/': return 0.386;
    case '(': case ')': return 0.303;
    case 0x0153: return 0.799;   // œ
    case 0x0152: return 0.873;   // Œ
    case 0x00e6: return 0.773;   // æ
    case 0x00c6: return 0.835;   // Æ
    case 0x2013: return 0.498;   // –
    case 0x2014: return 0.905;   // —
    case 0x00ab: case 0x00bb: return 0.498;
    case 0x20ac: return 0.507;   // €
    case 0x00b0: return 0.342;   // °
    default: return 0.6;
    }
}

// Room a cell leaves its text on each side, in points.
constexpr double kMarge = 2.25;
// Widths rounded up: a line is never taken for shorter than it prints.
constexpr double kPrudence = 1.05;
// LibreOffice, where the forms are printed, lays a column out 5.7 % wider
// than its width in pixels gives (a character of the column's width is the
// width of a digit of the workbook's font, 5.55 points), and leaves its text
// 0.9 point on each side.
constexpr double kLargeurLibreOffice = 1.057;
constexpr double kMargeLibreOffice = 0.9;

// A text of a script written without blanks between its words (Thai, Lao,
// Myanmar, Khmer).
bool sansBlancsEntreMots(const QString& texte)
{
    return std::any_of(texte.begin(), texte.end(), [](QChar c) {
        const ushort u = c.unicode();
        return (u >= 0x0E00 && u <= 0x0EFF) || (u >= 0x1000 && u <= 0x109F) || (u >= 0x1780 && u <= 0x17FF);
    });
}

}

double LargeurTexte(const QString& texte, double taille, bool gras)
{
    double em = 0;
    for (QChar c : texte)
        em += largeurCaractere(c);
    return em * taille * kPrudence * (gras ? 1.06 : 1.0);
}

QStringList LignesDuTexte(const QString& texte, double largeur, double taille, bool gras)
{
    const double utile = std::max(1.0, largeur - 2 * kMarge);
    QStringList lignes;
    for (const QString& paragraphe : texte.split(QLatin1Char('\n'))) {
        // Pieces that a line may end after: a blank, a hyphen or dash before
        // a letter, a slash.
        QStringList morceaux;
        QString courant;
        for (qsizetype i = 0; i < paragraphe.size(); ++i) {
            const QChar c = paragraphe[i];
            courant += c;
            const bool suiviLettre = i + 1 < paragraphe.size() && paragraphe[i + 1].isLetter();
            if (c == QLatin1Char(' ') || c == QLatin1Char('/')
                || ((c == QLatin1Char('-') || c == QChar(0x2013)) && suiviLettre)) {
                morceaux << courant;
                courant.clear();
            }
        }
        if (!courant.isEmpty())
            morceaux << courant;
        // Scripts written without blanks between words (Thai, Lao, Khmer,
        // Myanmar) break between their words, as the spreadsheet's
        // dictionary finds them.
        QStringList mots;
        for (const QString& m : std::as_const(morceaux)) {
            if (!sansBlancsEntreMots(m)) {
                mots << m;
                continue;
            }
            QTextBoundaryFinder coupures(QTextBoundaryFinder::Line, m);
            qsizetype debut = 0;
            for (qsizetype k = coupures.toNextBoundary(); k > 0; k = coupures.toNextBoundary()) {
                mots << m.mid(debut, k - debut);
                debut = k;
            }
            if (debut < m.size())
                mots << m.mid(debut);
        }
        morceaux = mots;
        QString ligne;
        double largeurLigne = 0;
        const auto termine = [&] {
            lignes << ligne;
            ligne.clear();
            largeurLigne = 0;
        };
        for (const QString& m : morceaux) {
            const double l = LargeurTexte(m.trimmed(), taille, gras);
            if (largeurLigne > 0 && largeurLigne + l <= utile) {
                ligne += m;
                largeurLigne += LargeurTexte(m, taille, gras);
                continue;
            }
            if (largeurLigne > 0)
                termine();
            // A piece wider than a line runs on over the next lines.
            for (QChar c : m) {
                const double lc = LargeurTexte(QString(c), taille, gras);
                if (largeurLigne > 0 && largeurLigne + lc > utile)
                    termine();
                ligne += c;
                largeurLigne += lc;
            }
        }
        termine();
    }
    return lignes;
}

int LignesRenvoyees(const QString& texte, double largeur, double taille, bool gras)
{
    return std::max<int>(1, int(LignesDuTexte(texte, largeur, taille, gras).size()));
}

double LargeurLibreOffice(double points) { return kLargeurLibreOffice * points; }

double HauteurLignes(int lignes, double taille, double interligne)
{
    // A line is `interligne` times the size (1.22 for Calibri); the cell adds
    // a little room.
    return std::ceil((lignes * interligne * taille + 3) * 4) / 4;
}

double Interligne(const QString& texte)
{
    double r = kInterligneCalibri;
    for (QChar c : texte)
        if (horsTable(c.unicode()) && !c.isSurrogate() && c.category() != QChar::Other_Format)
            r = std::max(r, repli(c.unicode()).interligne);
    return r;
}

double MontreEnEntier(const Range& champ, const QString& texte, double tailleMin)
{
    const Range premiere = champ.Cells(1, 1);
    double taille = premiere.Font().Size();
    bool gras = false;
    try {
        gras = premiere.Font().Bold();
    } catch (const ErreurZor&) {
        gras = true;
    }
    const double largeur = champ.Width();
    // The height of the field's rows one by one (a range's height sums every
    // row above it).
    double hauteur = 0;
    for (int l = 1; l <= champ.RowsCount(); ++l)
        hauteur += champ.Cells(l, 1).RowHeight();
    int lignes = LignesRenvoyees(texte, largeur, taille, gras);
    if (lignes <= 1)
        return 0;   // on one line, made smaller or not it is whole
    if (HauteurLignes(lignes, taille, Interligne(texte)) > hauteur && tailleMin > 0 && tailleMin < taille) {
        // Smaller, down to the least size given: on one line when it fits
        // there as LibreOffice prints it (the spreadsheet makes it just as
        // small as it needs; one that lays the column out narrower makes it
        // a little smaller still, never cuts it), otherwise over lines at
        // that size.
        const double uneLigne = LargeurTexte(texte, tailleMin, gras) / kPrudence * 1.01;
        if (uneLigne <= kLargeurLibreOffice * largeur - 2 * kMargeLibreOffice) {
            champ.WrapText(false);
            champ.ShrinkToFit(true);
            return 0;
        }
        taille = tailleMin;
        champ.Font().Size(taille);
        lignes = LignesRenvoyees(texte, largeur, taille, gras);
    }
    champ.ShrinkToFit(false);
    champ.WrapText(true);
    const double besoin = HauteurLignes(lignes, taille, Interligne(texte));
    if (besoin <= hauteur)
        return 0;
    const double ligne = premiere.RowHeight();
    premiere.EntireRow().RowHeight(std::min(409.0, ligne + besoin - hauteur));
    return premiere.RowHeight() - ligne;
}

}
