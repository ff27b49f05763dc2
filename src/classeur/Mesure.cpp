#include "classeur/Mesure.h"
#include <QChar>
#include <algorithm>
#include <cmath>

namespace classeur {

namespace {

// Advance widths of Calibri in thousandths of its size.
constexpr short kMinuscules[26] = {479, 525, 423, 525, 498, 305, 471, 525, 229, 239, 455, 229, 799,
                                   525, 527, 525, 525, 349, 391, 335, 525, 452, 715, 433, 453, 395};
constexpr short kCapitales[26] = {579, 544, 533, 615, 488, 459, 631, 623, 252, 319, 520, 420, 855,
                                  646, 662, 517, 673, 543, 459, 487, 642, 567, 890, 519, 487, 468};

double largeurCaractere(QChar c)
{
    ushort u = c.unicode();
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

}

double LargeurTexte(const QString& texte, double taille, bool gras)
{
    double em = 0;
    for (QChar c : texte)
        em += largeurCaractere(c);
    return em * taille * kPrudence * (gras ? 1.06 : 1.0);
}

int LignesRenvoyees(const QString& texte, double largeur, double taille, bool gras)
{
    const double utile = std::max(1.0, largeur - 2 * kMarge);
    int lignes = 0;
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
        int n = 1;
        double ligne = 0;
        for (const QString& m : morceaux) {
            const double l = LargeurTexte(m.trimmed(), taille, gras);
            if (ligne > 0 && ligne + l <= utile) {
                ligne += LargeurTexte(m, taille, gras);
                continue;
            }
            if (ligne > 0) {
                ++n;
                ligne = 0;
            }
            // A piece wider than a line runs on over the next lines.
            for (QChar c : m) {
                const double lc = LargeurTexte(QString(c), taille, gras);
                if (ligne > 0 && ligne + lc > utile) {
                    ++n;
                    ligne = 0;
                }
                ligne += lc;
            }
        }
        lignes += n;
    }
    return std::max(1, lignes);
}

double HauteurLignes(int lignes, double taille)
{
    // A line of Calibri is 1.22 times its size; the cell adds a little room.
    return std::ceil((lignes * 1.22 * taille + 3) * 4) / 4;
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
    if (HauteurLignes(lignes, taille) > hauteur && tailleMin > 0 && tailleMin < taille) {
        // Smaller, down to the least size given: on one line when it fits
        // there (the spreadsheet makes it just as small as it needs),
        // otherwise over lines at that size.
        if (LargeurTexte(texte, tailleMin, gras) <= largeur - 2 * kMarge) {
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
    const double besoin = HauteurLignes(lignes, taille);
    if (besoin <= hauteur)
        return 0;
    const double ligne = premiere.RowHeight();
    premiere.EntireRow().RowHeight(std::min(409.0, ligne + besoin - hauteur));
    return premiere.RowHeight() - ligne;
}

}
