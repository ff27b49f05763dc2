#pragma once
// The fonts the PDF writer prints with. The program's texts are set in
// "Times New Roman"; the system's fonts are found through fontconfig, in its
// order for that family (Liberation Serif first on Debian, then the other
// serif faces, then every other face): a character the first face lacks is
// printed from the first face that has it. Faces with glyph outlines are
// used, TrueType or CFF, read by HarfBuzz (which checks every table it
// reads); each is read once per process, and a document embeds of it only
// the glyphs it printed, cut down by hb-subset.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace polices {

// One face, read through HarfBuzz from its file (a collection holds several):
// TrueType outlines or OpenType with CFF outlines.
class Face {
public:
    // The face, or nullptr when the file holds no usable face: not one with
    // glyph outlines, damaged (a table HarfBuzz cannot read, a character map
    // whose sub-tables lie beyond it) or whose licence forbids embedding it;
    // the last two are written to the log.
    static std::unique_ptr<Face> lit(const QString& chemin, int index);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    const QString& chemin() const { return m_chemin; }
    int index() const { return m_index; }
    // PostScript name, letters, digits and "-" only.
    const QByteArray& nomPostScript() const { return m_nomPostScript; }
    int nbGlyphes() const { return m_nbGlyphes; }
    int unitesParEm() const { return m_unitesParEm; }
    // CFF outlines (embedded as OpenType), else TrueType ones.
    bool cff() const { return m_cff; }
    // Glyph of a character, 0 when the face has none.
    uint16_t glyphe(char32_t c) const;
    // Advance of a glyph in thousandths of the font size, as the PDF states it.
    int chasse(uint16_t g) const;
    // The face for HarfBuzz's shaping, at a scale of its units per em.
    hb_font_t* police() const { return m_police; }

    // Figures of the font descriptor, in thousandths of the font size.
    int ascendante = 0, descendante = 0, hauteurCapitales = 0;
    int boite[4] = {0, 0, 0, 0};
    double angleItalique = 0;
    bool chasseFixe = false;
    bool serif = false;

    // The face cut down by hb-subset to glyph 0 and the glyphs given (with
    // the parts of composite ones), without hinting nor layout tables;
    // nouveaux[k] is then the number of glyphes[k] in it. A CFF face keeps
    // its glyph numbers. Empty when HarfBuzz could not make it.
    QByteArray sousEnsemble(const std::vector<uint16_t>& glyphes, std::vector<uint16_t>& nouveaux) const;

private:
    Face() = default;
    bool analyse();

    QString m_chemin;
    int m_index = 0;
    hb_blob_t* m_fichier = nullptr;
    hb_face_t* m_face = nullptr;
    hb_font_t* m_police = nullptr;
    mutable hb_face_t* m_pretraitee = nullptr; // prepared by hb-subset for the later subsets
    mutable int m_sousEnsembles = 0;
    QByteArray m_nomPostScript;
    int m_nbGlyphes = 0;
    int m_unitesParEm = 1000;
    bool m_cff = false;
};

// Where a character is printed from: a face (index in face()) and a glyph.
struct Glyphe {
    int face = -1; // -1: no face has it
    uint16_t gid = 0;
    uint16_t chasse = 0; // thousandths of the font size
};

// The face loaded in i-th place by this process.
const Face& face(int i);

// The faces for one weight, in fontconfig's order for the program's family.
class Famille {
public:
    explicit Famille(bool gras) : m_gras(gras) {}
    ~Famille();
    // The first face that has the character, else the first that has one
    // standing for it (a no-break space for a narrow one, a hyphen for a
    // non-breaking one); none when no face has either.
    Glyphe glyphe(char32_t c);
    // The first face that has every one of the characters, -1 when none.
    int faceCommune(const std::vector<char32_t>& caracteres);
    // The face that prints the program's texts, -1 when fontconfig found no
    // usable face at all.
    int principale();

private:
    // A face of fontconfig's list, with the characters fontconfig says it has.
    struct Candidate {
        QString chemin;
        int index = 0;
        void* caracteres = nullptr; // FcCharSet
        int face = -2;              // -2: not read yet, -1: unusable
    };
    void charge();
    int faceDe(Candidate& c);
    Glyphe cherche(char32_t c);

    bool m_gras;
    bool m_chargee = false;
    std::vector<Candidate> m_candidates;
    std::vector<Glyphe> m_latin;                 // characters below 0x3000, filled on use
    std::vector<std::pair<char32_t, Glyphe>> m_autres; // the others met, sorted
};

Famille& famille(bool gras);

// A character that prints nothing and takes no room: joiners, marks of
// direction and other format characters, variation selectors, soft hyphen.
bool invisible(char32_t c);
// What may stand for a character no face has, best first: a no-break space
// for a narrow one, a hyphen for a non-breaking one...
std::vector<char32_t> equivalents(char32_t c);

// For tests: only the fonts of these folders (none at all when the list is
// empty), with the system's aliases; every face and character looked up so
// far is forgotten. ParDefaut goes back to the system's fonts.
void limiteAuxDossiers(const QStringList& dossiers);
void parDefaut();

}
