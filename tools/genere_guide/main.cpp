// Makes the user guide "Mode opératoire ZORNX V2.pdf" of the application
// folder from its committed text, through the program's own PDF writer.
//
//   genere_guide TEXT.txt OUT.pdf
//
// The text: "# " a title, "## " a heading, "- " a bullet, any other line a
// paragraph; lines are wrapped to the page width.
#include "model/DernierRecours.h"
#include "pdf/Pdf.h"
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

// Page frame: text runs from x 60 to x 550, a width of 490. Lines go down the page from y 60 and
// stop before y 740. The footer sits 25 below that, at y 765.
constexpr double kGauche = 60;
constexpr double kDroite = 550;
constexpr double kHaut = 60;
constexpr double kBas = 740;

// Lays out titles, headings, bullets and paragraphs in reading order, keeping the current line
// position m_y and the page count; fin must come last so the final page gets its footer and the
// document is closed.
class Mise {
public:
    explicit Mise(Pdf& pdf) : m_pdf(pdf) {}

    void titre(const QString& t)
    {
        bloc(t, 18, true, 0, 10);
        // The rule is drawn after the title's 10 of spacing, so it lies 6 below the last line's
        // advance, and another 10 is left before the next text.
        m_pdf.ligne(kGauche, m_y - 4, kDroite, m_y - 4, 0);
        m_y += 10;
    }
    void rubrique(const QString& t)
    {
        m_y += 6;
        bloc(t, 13, true, 0, 4);
    }
    void puce(const QString& t) { bloc(t, 10.5, false, 14, 3, QStringLiteral("-")); }
    void paragraphe(const QString& t) { bloc(t, 10.5, false, 0, 6); }
    void fin()
    {
        piedDePage();
        m_pdf.EndDoc();
    }

private:
    // Lines of at most the page width, cut between words.
    QStringList coupe(const QString& texte, double largeur) const
    {
        QStringList lignes;
        QString courante;
        for (const QString& mot : texte.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString essai = courante.isEmpty() ? mot : courante + QLatin1Char(' ') + mot;
            // A line is only closed when it already holds a word, so a word wider than the width
            // still gets a line of its own: "a verylongword" gives "a", then "verylongword".
            if (!courante.isEmpty() && m_pdf.LargeurAffichee(essai) > largeur) {
                lignes << courante;
                courante = mot;
            } else {
                courante = essai;
            }
        }
        if (!courante.isEmpty())
            lignes << courante;
        return lignes;
    }

    void bloc(const QString& texte, float taille, bool gras, double retrait, double apres,
              const QString& marque = QString())
    {
        m_pdf.SetFontSize(taille);
        m_pdf.SetFontBold(gras);
        // Line spacing is 1.3 times the size: a 10.5 paragraph advances 13.65 per line.
        const double interligne = taille * 1.3;
        const QStringList lignes = coupe(texte, kDroite - kGauche - retrait);
        for (int i = 0; i < lignes.size(); ++i) {
            // The break is checked for each line, so a block can be split across pages;
            // pageSuivante restores the block's font after the footer has changed it.
            if (m_y + interligne > kBas)
                pageSuivante(taille, gras);
            // The bullet mark goes only on the first line, 10 left of the indented text: with
            // puce's indent of 14, the mark is at x 64 and the text at x 74.
            if (i == 0 && !marque.isEmpty())
                m_pdf.Imprime(marque, kGauche + retrait - 10, m_y, 0, 0, 0);
            // Bold text is dark blue (0, 60, 120); other text is dark grey (20, 20, 20).
            m_pdf.Imprime(lignes[i], kGauche + retrait, m_y, gras ? 0 : 20, gras ? 60 : 20, gras ? 120 : 20);
            m_y += interligne;
        }
        m_y += apres;
    }

    void pageSuivante(float taille, bool gras)
    {
        piedDePage();
        m_pdf.newPage();
        m_pdf.SetFontSize(taille);
        m_pdf.SetFontBold(gras);
        m_y = kHaut;
    }

    void piedDePage()
    {
        m_pdf.SetFontSize(9);
        m_pdf.SetFontBold(false);
        // The number is incremented as each footer is printed, so pages count from 1.
        m_pdf.Imprime(QStringLiteral("ZOR NX 2.13 - Mode opératoire - page ") + QString::number(++m_page), kGauche,
                      kBas + 25, 90, 90, 90);
    }

    Pdf& m_pdf;
    double m_y = kHaut;
    int m_page = 0;
};

}

int main(int argc, char** argv)
{
    dernierrecours::installe("genere_guide");
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: genere_guide TEXT.txt OUT.pdf\n");
        return 2;
    }
    QFile f(args[1]);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "genere_guide: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QStringList lignes = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    try {
        Pdf& pdf = ggPdf();
        pdf.NomFichier = args[2];
        pdf.CreeFichier();
        pdf.SetScale(0, 0, Pdf::Width(), Pdf::Height());
        Mise mise(pdf);
        for (const QString& brute : lignes) {
            const QString l = brute.trimmed();
            if (l.isEmpty())
                continue;
            if (l.startsWith(QLatin1String("## ")))
                mise.rubrique(l.mid(3));
            else if (l.startsWith(QLatin1String("# ")))
                mise.titre(l.mid(2));
            else if (l.startsWith(QLatin1String("- ")))
                mise.puce(l.mid(2));
            else
                mise.paragraphe(l);
        }
        mise.fin();
        // Status 1 when the writer reports the document unwritten or an exception is thrown, 2 for
        // wrong arguments.
        return pdf.DocumentEcrit() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "genere_guide: %s\n", e.what());
        return 1;
    }
}
