#pragma once
// The PDF writer: every printed output of the program (pole plan, artery
// plan, results reports, catalogue pole sheet) is written through it.
//
// A small fixed dialect of PDF 1.4: pages of 610 by 790 points, one content
// stream per page, the two standard fonts Times-Roman (/F1) and Times-Bold
// (/F2) in WinAnsiEncoding, texts and straight strokes. Objects: 1 catalog,
// 2 page tree, 3 and 4 the fonts, then page k is object 2k + 3 with its
// content stream 2k + 4. The pages come first in the file, then the catalog,
// the page tree and the fonts, then the cross-reference table and the trailer.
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

    // Text metrics in user units: every character counts half the font size.
    double TextWidth(const QString& Texte) const;
    // Width in user units of the text as a viewer draws it in the current
    // font (Times-Roman or Times-Bold at the current size): for laying texts
    // out beside each other. An accented letter counts as its letter, a
    // character beyond the printable ASCII range as a whole font size.
    double LargeurAffichee(const QString& Texte) const;
    // The same in points for a size and weight.
    static double LargeurPoints(const QString& Texte, double taille, bool gras);
    // The text broken into lines, the first at most `premiere` wide, the
    // others at most `suivantes`, as `mesure` measures them: after a blank,
    // "/", "\\", "-" or "_" where one lets the line hold, else between two
    // characters; blanks at a break are dropped. Nothing of the text is lost.
    static QStringList CoupeEnLignes(const QString& texte, double premiere, double suivantes,
                                     const std::function<double(const QString&)>& mesure);
    // Left margin of a running line, in points; the right one is the same.
    static constexpr double Marge() { return 30; }
    // entete followed by valeur on a new running line, in the current font,
    // broken over as many lines as it needs to hold between the margins; the
    // following lines start under the beginning of valeur.
    void ImprimeCoupe(const QString& entete, const QString& valeur);
    double TextHeight(const QString& Texte) const;
    static constexpr double Height() { return 790; }
    static constexpr double Width() { return 610; }
    double ConversionCurrentXPdfEnUtilisateur() const;
    double ConversionCurrentYPdfEnUtilisateur() const;
    float FontSize() const { return float(m_police.taille); }
    // "Page " and the page number at user x 80 of the running line.
    void ImprimeNoPage();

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
};

// The shared writer, created on first use and kept until the program ends.
Pdf& ggPdf();
