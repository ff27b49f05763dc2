#pragma once
// The PDF writer: every printed output of the program (pole plan, artery
// plan, results reports, catalogue pole sheet, user guide) is written
// through it.
//
// A small fixed dialect of PDF 1.4: pages of 610 by 790 points, one content
// stream per page, texts and straight strokes. Objects: 1 catalog, 2 page
// tree (with the fonts of every page), 3 and 4 the fonts /F1 and /F2, then
// page k is object 2k + 3 with its content stream 2k + 4; the other fonts and
// their parts follow the page tree. The pages come first in the file, then
// the catalog, the page tree and the fonts, then the cross-reference table
// and the trailer.
//
// Texts are printed in the system's "Times New Roman" (Liberation Serif on
// Debian), bold or not, embedded as a subset: only the glyphs the document
// prints, with their widths and their Unicode values, so that a viewer shows
// them as written and the text can be copied or searched. A character that
// face lacks is printed from the first installed face that has it (see
// Polices.h); /F1 and /F2 are the main faces, /F3 and on the others. One
// that no installed face has is printed as its code ("<U+5317>") and the
// document's ending tells which, naming what the text was (SetProvenance).
// Without any usable TrueType face the standard Times-Roman and Times-Bold
// print what Windows-1252 holds.
//
// The caller works in a user scale of its choice (SetScale) that the writer
// maps onto the page, and decides every page break. One document at a time:
// set NomFichier, CreeFichier, draw, newPage..., EndDoc, then Afficher.
//
// Failures (file that cannot be created, drawing while no document is open, a
// scale of zero extent) are raised as ErreurZor to the caller, except in
// EndDoc, which reports its own failure to the user.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace enregistrement {
class FichierAtomique;
}

class Pdf {
public:
    Pdf();
    ~Pdf();
    Pdf(const Pdf&) = delete;
    Pdf& operator=(const Pdf&) = delete;

    // Public fields. Callers write only NomFichier and read only NomFichier,
    // CurrentY and ScaleHeight.
    QString NomFichier;       // file to write, and the file Afficher opens
    short ggnumficpdf = 0;    // number of the open file (1 while a document is open)
    double CurrentX = 0;      // running position in user units
    double CurrentY = 0;
    double XMin = 0;          // user x of the left page edge
    double YMin = 0;          // user y of the top page edge
    double XMax = 0;          // user x of the right page edge
    double YMax = 0;          // user y of the bottom page edge
    double ScaleWidth = 0;    // |XMax - XMin|
    double ScaleHeight = 0;   // |YMax - YMin|
    short nbPages = 0;        // pages begun in the current document

    // Document and pages.
    void CreeFichier();
    void newPage();
    void EndDoc();
    // No document is made: the next EndDoc tells cause (which names the file
    // or what it would have shown) as a failure that retrying does not cure.
    // Raises ErreurZor, as a CreeFichier that fails does.
    [[noreturn]] void Refuse(const QString& cause);

    // Text at a point (user units) or, for a negative coordinate, at the
    // running position; colour components 0 to 255. A text ending in "_LIGNE"
    // keeps the line: the next running text follows it on the same line.
    void Imprime(const QString& Texte, double X, double Y, int Rouge, int Vert, int Bleu);
    // A number, in the user's regional form.
    void Imprime(double Nombre, double X, double Y, int Rouge, int Vert, int Bleu);

    void SetFontSize(float size);
    void SetFontBold(bool Valeur);
    void SetFontUnderline(bool Valeur);
    void SetCurrentX(double Valeur);
    void SetCurrentY(double Valeur);
    void SetDrawWidth(int Valeur);
    void SetFontName(const QString& name);
    // Straight stroke; Couleur is a palette index, 0 keeps the current colour.
    void ligne(double x1, double y1, double x2, double y2, int Couleur);
    // A circle drawn as the letter O, Rayon x 12 points high.
    void DessineCercle(double x1, double y1, double Rayon);
    void DessineRectangle(double x1, double y1, double x2, double y2, int Couleur);
    // User scale: (x1, y1) at the top left, (x2, y2) at the bottom right; the
    // bounds kept are x1 x 1.03, y1 x 1.03, x2 x 0.97 and y2 x 0.97.
    void SetScale(double x1, double y1, double x2, double y2);
    // Dash pattern: 0 solid, n dashes and gaps of n points.
    void SetStyle(int Style);
    // Stroke colour from the 16-colour palette; any other value is black.
    void SetColor(int Color);
    void SetFillStyle(int Valeur);
    void SetFillColor(int Valeur);
    // Opens NomFichier with the system's viewer (the document must be ended).
    void Afficher(bool Modal = false);

    // Text metrics in user units: every character counts half the font size
    // (an estimate, and a unit: LargeurAffichee gives the width that prints).
    double TextWidth(const QString& Texte) const;
    // Width in user units of the text as it is printed in the current font
    // and size, glyph by glyph from the faces that print it: for laying texts
    // out beside each other.
    double LargeurAffichee(const QString& Texte) const;
    // The same in points for a size and weight.
    static double LargeurPoints(const QString& Texte, double taille, bool gras);
    // The text broken into lines, the first at most `premiere` wide, the
    // others at most `suivantes`, as `mesure` measures them: after a blank,
    // "/", "\\", "-" (not a non-breaking hyphen), "_" or a zero-width space
    // where one lets the line hold, else between two characters, never
    // inside one (a letter with its accents, a character written with two
    // UTF-16 units) unless it alone does not hold on a line (the codes of a
    // cluster no face has), then between its code points; blanks at a break
    // are dropped, no-break spaces never break. Nothing of the text is lost.
    static QStringList CoupeEnLignes(const QString& texte, double premiere, double suivantes,
                                     const std::function<double(const QString&)>& mesure);
    // Left margin of a running line, in points; the right one is the same.
    static constexpr double Marge() { return 30; }
    // What office printers leave blank about the sheet's edges (5 mm), in
    // points: a text that goes into it is reported; the plans keep their
    // texts a little further in (BordDesPlans).
    static constexpr double BordNonImprime() { return 5 / 25.4 * 72; }
    static constexpr double BordDesPlans() { return BordNonImprime() + 3; }
    // entete followed by valeur on a new running line, in the current font,
    // broken over as many lines as it needs to hold between the margins; the
    // following lines start under the beginning of valeur. A label wider
    // than half the line takes lines of its own, valeur starting under it.
    // A line that reaches the bottom margin goes on a new page.
    void ImprimeCoupe(const QString& entete, const QString& valeur);
    double TextHeight(const QString& Texte) const;
    static constexpr double Height() { return 790; }
    static constexpr double Width() { return 610; }
    double ConversionCurrentXPdfEnUtilisateur() const;
    double ConversionCurrentYPdfEnUtilisateur() const;
    float FontSize() const { return float(m_police.taille); }
    // "Page " and the page number at user x 80 of the running line.
    void ImprimeNoPage();

    // What the texts printed from now on show, for the message that names
    // the characters no installed font could print: objet names the pole
    // (or the catalogue pole, the study), champ its field. Empty: the message
    // quotes the text itself. Provenance sets it for a scope.
    void SetProvenance(const QString& objet, const QString& champ);
    // "appui « nom »", the objet of a pole's texts.
    static QString Appui(const QString& nom);
    class Provenance {
    public:
        Provenance(const QString& objet, const QString& champ);
        // source: the whole text a shortened one prints for, which the
        // message on texts printing alike names.
        Provenance(Pdf& pdf, const QString& objet, const QString& champ, const QString& source = {});
        ~Provenance();
        Provenance(const Provenance&) = delete;
        Provenance& operator=(const Provenance&) = delete;

    private:
        Pdf& m_pdf;
        QString m_objet, m_champ, m_source;
    };
    // The lines of that message for the document being written (or the last
    // one ended), one per text: "appui « P1 », Nom : 北 (U+5317)"; empty when
    // every character printed.
    QStringList CaracteresNonImprimes() const;
    // Texts with a provenance that differ but print the same glyphs (names
    // that differ by a joiner, a format character, a no-break space, accents
    // typed apart), in pairs: "« a<U+200D>b » (appui « a‍b », Nom) et « ab »
    // (appui « ab », Nom)". Told when the document is ended, as the
    // characters no font could print are.
    QStringList TextesSemblables() const;
    // Texts printed shortened for want of room, each printed for the whole
    // text its provenance gives (its source): "« RUE-DU-… » pour
    // « RUE-DU-MOULIN » (appui « RUE-DU-MOULIN », Nom)". Told when the
    // document is ended.
    QStringList TextesRaccourcis() const;
    // The texts of fields (printed with a provenance) at the running
    // position that could not be placed at least 5 mm from the sheet's
    // edges, where printers print: told when the document is ended.
    QStringList TextesHorsZone() const;
    // The whole text of the provenance found no room at all: it is told
    // with the shortened ones.
    void NoteSansPlace();

    bool DocumentOuvert() const { return m_fichier != nullptr; }
    // The last EndDoc wrote its file completely.
    bool DocumentEcrit() const { return m_documentEcrit; }

private:
    struct Police {
        QString nom;
        double taille = 0; // kept to four decimals
        bool gras = false;
    };

    void NouvelObjet();
    void debutPage();
    void finPage();
    void ecrire(const QByteArray& octets);
    void contenu(const char* ligne);
    void contenu(const QByteArray& ligne);
    void exigeDocument() const;
    double versPageX(double x) const;
    double versPageY(double y) const;
    void ecrireCouleur(double rouge, double vert, double bleu, const char* operateur);
    // The font, the position and the glyph codes of a text in the current
    // weight, font by font, into l; its width in thousandths of the font
    // size.
    long ecrireTexte(QByteArray& l, const QString& brut, const QString& texte, const QByteArray& taille, double x,
                     double y);
    void noteSemblables(const QString& brut, const QByteArray& signature);
    struct PoliceDocument;
    PoliceDocument& policeDocument(int face);
    void ecrirePolices();
    void noteNonImprimes(const QString& texte, const std::vector<char32_t>& caracteres);

    Police m_police;
    short m_numPolice = 0;
    double m_xPage = 0;
    double m_yPage = 0;
    int m_numObjet = 0;
    bool m_retourLigne = false;
    int m_largeurTexte = 0;
    bool m_xImpose = false;

    std::unique_ptr<enregistrement::FichierAtomique> m_fichier;
    bool m_documentEcrit = false;
    QString m_echecCreation;              // why the last CreeFichier failed
    bool m_echecDefinitif = false;        // ... and retrying would not cure it
    qint64 m_position = 0;                // bytes written so far
    std::vector<qint64> m_positions;      // offset of object n (index n)
    QByteArray m_page;                    // content stream of the current page
    int m_objetContenu = 0;               // object number of that stream

    // Fonts of the document: embedded faces (none when no TrueType face
    // is installed: the standard fonts print then).
    bool m_policesIntegrees = false;
    std::vector<PoliceDocument> m_polices;
    std::vector<int> m_policeDeFace;      // index in m_polices of each face, -1 for none
    QString m_provenanceObjet, m_provenanceChamp, m_provenanceSource;
    struct NonImprime {
        QString objet, champ, texte;
        std::vector<char32_t> caracteres;
    };
    std::vector<NonImprime> m_nonImprimes;
    struct TexteImprime {
        QString brut, objet, champ;
    };
    std::unordered_map<QByteArray, TexteImprime> m_signatures;
    std::vector<std::pair<TexteImprime, TexteImprime>> m_semblables;
    // What printed (empty: nothing) for a whole text, in the order printed.
    std::vector<std::pair<QString, TexteImprime>> m_raccourcis;
    void noteRaccourci(const QString& imprime);
    // Running texts that went into the sheet's unprinted edge.
    std::vector<TexteImprime> m_horsZone;
    void noteHorsZone(const QString& texte);
};

// The shared writer, created on first use and kept until the program ends.
Pdf& ggPdf();
