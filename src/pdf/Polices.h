#pragma once
// The fonts the PDF writer prints with. The program's texts are set in
// "Times New Roman"; the system's fonts are found through fontconfig, in its
// order for that family (Liberation Serif first on Debian, then the other
// serif faces, then every other face): a character the first face lacks is
// printed from the first face that has it. Only TrueType faces with glyph
// outlines are used (they embed in a PDF as they are); each is read once per
// process, and a document embeds of it only the glyphs it printed.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace polices {

// One TrueType face, read from its file (a collection holds several).
class Face {
public:
    // The face, or nullptr when the file is not a TrueType face with glyph
    // outlines or cannot be read.
    static std::unique_ptr<Face> lit(const QString& chemin, int index);

    const QString& chemin() const { return m_chemin; }
    int index() const { return m_index; }
    // PostScript name, letters, digits and "-" only.
    const QByteArray& nomPostScript() const { return m_nomPostScript; }
    int nbGlyphes() const { return m_nbGlyphes; }
    // Glyph of a character, 0 when the face has none.
    uint16_t glyphe(char32_t c) const;
    // Advance of a glyph in thousandths of the font size, as the PDF states it.
    int chasse(uint16_t g) const;

    // Figures of the font descriptor, in thousandths of the font size.
    int ascendante = 0, descendante = 0, hauteurCapitales = 0;
    int boite[4] = {0, 0, 0, 0};
    double angleItalique = 0;
    bool chasseFixe = false;
    bool serif = false;

    // A TrueType program whose glyph k is the face's glyph glyphes[k] (glyph
    // 0 should be 0, the missing-glyph box), followed by the parts of the
    // composite ones; without hinting, which a PDF viewer does not need.
    QByteArray sousEnsemble(const std::vector<uint16_t>& glyphes) const;

private:
    Face() = default;
    bool analyse();
    uint32_t table(const char* etiquette, uint32_t* longueur = nullptr) const;
    QByteArray donneesGlyphe(uint16_t g) const;

    QString m_chemin;
    int m_index = 0;
    QByteArray m_donnees;
    uint32_t m_debut = 0;       // offset of the face's table directory
    QByteArray m_nomPostScript;
    int m_nbGlyphes = 0;
    int m_unitesParEm = 1000;
    int m_nbMetriques = 0;
    bool m_locaLongue = false;
    uint32_t m_glyf = 0, m_longueurGlyf = 0, m_loca = 0, m_hmtx = 0;
    std::vector<uint16_t> m_bmp;  // glyph of each character up to U+FFFF
    struct Groupe {
        char32_t debut, fin;
        uint32_t glyphe;
    };
    std::vector<Groupe> m_suite; // characters beyond U+FFFF, by range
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
