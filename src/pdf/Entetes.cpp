/*
 * Prints the header blocks of the PDF reports through the shared writer returned by ggPdf(). Each
 * public function starts with policeTitre and ligneTitre and prints the date. It then drops to
 * size 10 before the study lines. The order matters because each print uses whatever font is
 * current. Text ending in kLigne stays on the current line, so pieces such as the title and page
 * number, or the four hypothesis names, build one line that the next plain print closes.
 */
#include "pdf/Entetes.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "pdf/Pdf.h"
#include "model/Texte.h"
#include <QDate>

namespace {

// Suffix that keeps the writer on the current line, so the next print continues it instead of
// starting a new one.
const QString kLigne = QStringLiteral("_LIGNE");

// The -1, -1 coordinates print at the writer's running position, not at a fixed point as
// ligneTitre does.
void texte(const QString& t) { ggPdf().Imprime(t, -1, -1, 0, 0, 0); }
// An empty print at the running position ends the line in progress.
void ligneVide() { ggPdf().Imprime(QString(), -1, -1, 0, 0, 0); }

// Title font: bold 12 points with no underline; the headers switch to size 10 only after the title
// and date lines.
void policeTitre()
{
    Pdf& p = ggPdf();
    p.SetFontName(QStringLiteral("Times New Roman"));
    p.SetFontSize(12);
    p.SetFontBold(true);
    p.SetFontUnderline(false);
}

// The title at user point (4, 4), the page number on the same line.
void ligneTitre(const QString& titre)
{
    ggPdf().Imprime(titre + kLigne, 4, 4, 0, 0, 0);
    ggPdf().ImprimeNoPage();
}

QString dateDuJour() { return Texte::DateRapport(QDate::currentDate()); }

QString etude() { return QStringLiteral("étude"); }

void ville()
{
    // The Provenance object lives until the end of the function, so it covers the commune line
    // printed after it.
    const Pdf::Provenance p(etude(), QStringLiteral("Ville, lieu-dit"));
    ggPdf().ImprimeCoupe(QStringLiteral("     Ville, lieu-dit : "), ggZOR()->Commune.trimmed());
}

// The heading and the four hypothesis names of the current pole calculation
// on one line, separated by commas.
void ligneHypotheses(const QString& entete)
{
    texte(entete + kLigne);
    // Example: the four names print as "N1,  N2,  N3,  N4"; the separator follows only the first
    // three, and the empty print after the fourth ends the line.
    for (int i = 0; i <= 3; ++i) {
        // The labels count from 1, while Hypotheses takes indexes 0 to 3.
        const Pdf::Provenance p(QStringLiteral("hypothèse climatique %1").arg(i + 1), QStringLiteral("nom"));
        texte(ggZOR()->Hypotheses(i)->Nom + kLigne);
        if (i < 3)
            texte(QStringLiteral(",  ") + kLigne);
        else
            ligneVide();
    }
}

} // namespace

namespace ModMain {

void ImprimeEnteteVersion()
{
    policeTitre();
    ligneTitre(QStringLiteral("ZOR-NX Version ") + QLatin1String(ggVersion));
    texte(QStringLiteral("Le ") + dateDuJour());
    ligneVide();
    // Size and bold change only after the date, so the date prints in the title font.
    ggPdf().SetFontSize(10);
    ggPdf().SetFontBold(false);
}

void ImprimeEnteteEtude()
{
    policeTitre();
    ligneTitre(QStringLiteral("ZOR-NX"));
    texte(QStringLiteral("Le ") + dateDuJour());
    ligneVide();
    ggPdf().SetFontSize(10);
    ggPdf().SetFontBold(false);
    {
        // The braces end this Provenance before the empty line and the pole line, which opens its
        // own.
        const Pdf::Provenance p(etude(), QStringLiteral("nom du fichier"));
        ggPdf().ImprimeCoupe(QStringLiteral("Etude "), ggFichierEtude + QStringLiteral(", "));
    }
    ligneVide();
    // The pole the page shows, when it has a name.
    const QString appui = ggZOR()->Support->Nom.trimmed();
    // A blank or whitespace-only pole name prints no Appui line at all.
    if (!appui.isEmpty()) {
        const Pdf::Provenance p(Pdf::Appui(appui), QStringLiteral("Nom"));
        ggPdf().ImprimeCoupe(QStringLiteral("     Appui : "), appui);
    }
    ville();
    ligneHypotheses(QStringLiteral("     Hypothèses de calcul : "));
    ligneVide();
}

}

namespace Utile {

void ImprimeEntetePlan()
{
    policeTitre();
    ligneTitre(QStringLiteral("ZOR-NX "));
    ligneVide();
    ggPdf().SetFontSize(10);
    texte(QStringLiteral("     Le ") + dateDuJour());

    // Example: a workbook named "A_B.XLSX" loses its extension whatever the case and gives the
    // parts "A" and "B", each on its own indented line; the break removes at most one extension.
    QString nom = NomFichierSeul(ggFichierListeAppuis);
    for (const char* ext : {".xlsx", ".xls"})
        if (nom.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) {
            nom.chop(int(qstrlen(ext)));
            break;
        }
    // An empty name gives no parts, where split would give one empty part and print an empty line.
    const QStringList parties = nom.isEmpty() ? QStringList() : nom.split(QLatin1Char('_'));

    {
        const Pdf::Provenance p(etude(), QStringLiteral("nom du fichier"));
        // The full workbook name is printed here; only the part lines use the stripped name.
        ggPdf().ImprimeCoupe(QStringLiteral("     Etude "), ggFichierListeAppuis + QStringLiteral(", "));
        ligneVide();
        for (const QString& partie : parties)
            ggPdf().ImprimeCoupe(QStringLiteral("     "), partie);
    }
    ligneVide();
    // Bold is turned off only here, so the study and part lines still print in the title's bold.
    ggPdf().SetFontBold(false);
    ligneHypotheses(QStringLiteral("Hypothèses de calcul : "));
    ligneVide();
}

void ImprimeEnteteSuiteResultats()
{
    policeTitre();
    ligneTitre(QStringLiteral("  ZOR-NX "));
    texte(QStringLiteral("Le ") + dateDuJour());
    ligneVide();
    ggPdf().SetFontSize(10);
}

void ImprimeEnteteResultats()
{
    // Reuses the per-page heading, then adds the study lines that only the first page carries.
    ImprimeEnteteSuiteResultats();
    {
        const Pdf::Provenance p(etude(), QStringLiteral("nom du fichier"));
        ggPdf().ImprimeCoupe(QStringLiteral("     Etude "), ggFichierListeAppuis);
    }
    ggPdf().SetFontBold(false);
    ligneVide();
    ville();
    ligneHypotheses(QStringLiteral("     Hypothèses de calcul : "));
    ligneVide();
}

}
