#include "plan/RapportsResultats.h"
#include "calc/Crochets.h"
#include "calc/Recherche.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "pdf/Entetes.h"
#include "pdf/Pdf.h"
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>

namespace rapports {

namespace {

const QString kLigne = QStringLiteral("_LIGNE");

void texte(const QString& t) { ggPdf().Imprime(t, -1, -1, 0, 0, 0); }
void finLigne() { ggPdf().Imprime(QString(), -1, -1, 0, 0, 0); }

QString dansEtude(const QString& suffixe)
{
    if (ggFichierListeAppuis.isEmpty())
        return QDir::current().absoluteFilePath(suffixe);
    return ggFichierListeAppuis + suffixe;
}

// Ends the document as far as it was written and opens it when it was
// written; the pointer goes back to the arrow.
bool cloture()
{
    Pdf& pdf = ggPdf();
    pdf.EndDoc();
    const bool ecrit = pdf.DocumentEcrit();
    if (ecrit)
        pdf.Afficher(false);
    ihm::ui().pointeur(ihm::Pointeur::Fleche);
    return ecrit;
}

// Working values of the table of the all-poles report, in single precision.
struct Tableau {
    std::array<float, 11> X{};
    std::array<QString, 11> Label0;
    std::array<QString, 11> Label1;
    float HLigne = 0;
    float Y0 = 0;
    float y1 = 0;
    // No row printed yet on the current page; no row fits on it any more.
    bool pageVide = true;
    bool pleine = false;
};

// Frame and column titles of the page being closed, from Y0 down to y1.
void cadreEtTitres(Tableau& t)
{
    Pdf& pdf = ggPdf();
    pdf.ligne(t.X[0] - 1, t.Y0, t.X[7] - 1, t.Y0, 0);
    pdf.ligne(t.X[0] - 1, t.Y0 + 3.5f * t.HLigne, t.X[7] - 1, t.Y0 + 3.5f * t.HLigne, 0);
    for (int k = 0; k <= 7; ++k) {
        pdf.ligne(t.X[size_t(k)] - 1, t.Y0, t.X[size_t(k)] - 1, t.y1, 0);
        // Both rows of titles of every column on the same two lines, the
        // first a line below the top rule's first line.
        for (int r = 0; r < 2 && k <= 6; ++r) {
            const QString& titre = (r == 0 ? t.Label0 : t.Label1)[size_t(k)];
            if (!titre.isEmpty())
                pdf.Imprime(titre + kLigne, t.X[size_t(k)], t.Y0 + float(r + 2) * t.HLigne, 0, 0, 0);
        }
    }
}

// The rows start at the rule under the titles: the first row's texts stand
// below it, as every row's stand below the rule above them.
void debutLignes(Tableau& t) { ggPdf().SetCurrentY(t.Y0 + 3.5f * t.HLigne); }

// After each row: a page whose last rule is not well inside it is full; it
// is closed with its frame and titles when a next row comes, so that the
// report never ends with a page of titles alone.
void TestFinPageResultats(Tableau& t)
{
    Pdf& pdf = ggPdf();
    t.pleine = !(pdf.CurrentY > 15 && pdf.CurrentY < 85);
}

// Closes the page with its frame and titles; the table goes on on a new page.
void fermePage(Tableau& t)
{
    Pdf& pdf = ggPdf();
    pdf.SetDrawWidth(2);
    t.y1 = float(pdf.CurrentY);
    cadreEtTitres(t);
    pdf.newPage();
    // Every page under the same heading.
    Utile::ImprimeEnteteSuiteResultats();
    pdf.SetFontBold(false);
    pdf.SetCurrentY(11);
    t.Y0 = float(pdf.CurrentY);
    t.pageVide = true;
    t.pleine = false;
    debutLignes(t);
}

// Lowest place of a row's rule: where a one-line row after a rule just above
// the page's limit puts it. A taller row that would go below it starts the
// next page.
float basMaxLigne(const Tableau& t) { return 85 + 2.5f * t.HLigne; }

// Numbers of the table: rounded to 2 decimals, point, no blank.
QString nombreTableau(double x) { return Texte::StrSansBlanc(ModMain::Arrondi(x, 2)); }
// Numbers of the one-pole report: rounded, in the user's regional form.
QString nombreRegional(double x) { return Texte::CStr(ModMain::Arrondi(x, 2)); }

// Smallest size a text of the table is shrunk to: below it a text goes on
// more lines instead.
constexpr float kTailleLisible = 7;

// A text laid out in its cell: the size it is printed at and its lines.
struct Cellule {
    float taille = 10;
    QStringList lignes;
};

// The whole text in a column largeur points wide: on one line at the largest
// size from `taille` down to the legible one, else on two lines, else on as
// many lines as it needs at the legible size. Nothing is cut: two rows never
// read alike because their ends were dropped.
Cellule dansColonne(const QString& t, double largeur, float taille)
{
    const auto lignes = [&](float s) {
        return Pdf::CoupeEnLignes(t, largeur, largeur,
                                  [s](const QString& x) { return Pdf::LargeurPoints(x, s, false); });
    };
    for (int nb = 1; nb <= 2; ++nb)
        for (float s = taille; s >= kTailleLisible; s -= 0.5f) {
            QStringList l = lignes(s);
            if (l.size() <= nb)
                return {s, l};
        }
    return {kTailleLisible, lignes(kTailleLisible)};
}

} // namespace

void ImprimeEnteteResultats(const QString& titre)
{
    Pdf& pdf = ggPdf();
    Utile::ImprimeEnteteResultats();
    pdf.SetFontSize(16);
    pdf.SetFontBold(true);
    pdf.SetFontUnderline(true);
    pdf.SetCurrentX((100 - pdf.LargeurAffichee(titre)) / 2);
    texte(titre);
    finLigne();
}

QString FichierResultats() { return dansEtude(QStringLiteral(".resultats.pdf")); }

QString FichierResultatsAppui(const QString& nomAppui)
{
    return dansEtude(QStringLiteral(".resultats") + nomAppui + QStringLiteral(".pdf"));
}

bool ResultatsTousSupports()
{
    calc::MessagesUniques commande; // each message once for the whole command
    // The report makes each network pole current in turn: the current pole
    // (the one the pole list names and the editors edit) is given back
    // afterwards, whatever the outcome.
    struct RendCourant {
        ZORPtr garde = ggZOR();
        ~RendCourant() { ggZOR() = garde; }
    } rendCourant;
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    Pdf& pdf = ggPdf();
    try {
        pdf.NomFichier = FichierResultats();
        pdf.CreeFichier();
        ImprimeEnteteResultats(QStringLiteral("Calcul des supports"));
        pdf.SetFontSize(10);
        pdf.SetFontBold(false);
        pdf.SetFontUnderline(false);

        Tableau t;
        const float a = float(pdf.CurrentY);
        finLigne();
        t.Y0 = float(pdf.CurrentY);
        t.HLigne = t.Y0 - a;
        const char* const titres0[7] = {"Appui", "Description", "Nom complet", "Eff th.", "Eff nom.",
                                        "   Conclusion", "      Distances de sécurité (m)"};
        const char* const titres1[7] = {"", "", "", " (kN)", "", "", "à Temp :  mini / réelle / conclusion"};
        const float gauches[8] = {500, 1200, 2700, 3900, 4500, 5200, 6400, 9000};
        for (int k = 0; k < 8; ++k)
            t.X[size_t(k)] = gauches[k] / 95.0f;
        for (int k = 0; k < 7; ++k) {
            t.Label0[size_t(k)] = QString::fromUtf8(titres0[k]);
            t.Label1[size_t(k)] = QString::fromUtf8(titres1[k]);
        }
        debutLignes(t);

        // The study may change while the search lets events run: go over a copy.
        std::vector<ZORPtr> poles(ggZORCol()->begin(), ggZORCol()->end());
        for (const ZORPtr& z : poles) {
            if (!z->Support->EstERDF() || z->Support->NomComplet == QStringLiteral("Façade"))
                continue;
            ggZOR() = z;
            Utile::ChercheSupportsProposes();
            const clsSupport& s = *z->Support;
            // Every text of the row starts on one baseline, a line below the
            // rule above it; the names go on more lines when they need them
            // and the row grows when they need more than two. The row is laid
            // out first: one that would not end on the page starts the next.
            const float taille = pdf.FontSize();
            const auto dansCellule = [&](int k, const QString& texteCellule, float tailleCellule) {
                // Each text ends a little before the rule of the next column.
                const double largeur = (double(t.X[size_t(k) + 1] - 1 - t.X[size_t(k)]) - 0.3) * Pdf::Width() /
                                       pdf.ScaleWidth;
                return dansColonne(texteCellule, largeur, tailleCellule);
            };
            const Cellule cellules[3] = {dansCellule(0, s.Nom, taille), dansCellule(1, s.Description, taille - 2),
                                         dansCellule(2, s.NomComplet, taille)};
            const auto interligne = [&](const Cellule& c) { return t.HLigne * 1.1f * c.taille / 10; };
            float hauteur = 1.5f * t.HLigne;
            for (const Cellule& c : cellules)
                hauteur = std::max(hauteur, float(c.lignes.size() - 1) * interligne(c) + 0.4f * t.HLigne);
            if (!t.pageVide && (t.pleine || float(pdf.CurrentY) + t.HLigne + hauteur > basMaxLigne(t)))
                fermePage(t);
            // (at the page point the writer puts it on).
            pdf.SetCurrentY(pdf.CurrentY + t.HLigne);
            const float base = float(pdf.ConversionCurrentYPdfEnUtilisateur());
            float bas = base + 1.5f * t.HLigne;
            const QString champs[3] = {QStringLiteral("Nom"), QStringLiteral("Description"),
                                       QStringLiteral("Nom complet")};
            for (int k = 0; k < 3; ++k) {
                const Cellule& c = cellules[k];
                const Pdf::Provenance provenance(Pdf::Appui(s.Nom), champs[k]);
                pdf.SetFontSize(c.taille);
                for (int i = 0; i < c.lignes.size(); ++i)
                    pdf.Imprime(c.lignes.at(i) + kLigne, t.X[size_t(k)], base + float(i) * interligne(c), 0, 0, 0);
                pdf.SetFontSize(taille);
                bas = std::max(bas, base + float(c.lignes.size() - 1) * interligne(c) + 0.4f * t.HLigne);
            }
            // A calculation that failed somewhere gives no verdict: its
            // figures cannot be trusted.
            const QString verdict = s.CalculIncomplet                          ? QStringLiteral("Incomplet")
                                    : s.EffortAComparer * 1000 < s.EffortMaxi ? QStringLiteral("INSUFFISANT")
                                                                              : QStringLiteral("Satisfaisant");
            const std::pair<int, QString> chiffres[3] = {
                {3, nombreTableau(s.EffortMaxi / 1000)}, {4, nombreTableau(s.EffortAComparer)}, {5, verdict}};
            for (const auto& [k, valeur] : chiffres)
                pdf.Imprime(valeur + kLigne, t.X[size_t(k)], base, 0, 0, 0);
            pdf.ligne(t.X[0] - 1, bas, t.X[7] - 1, bas, 0);
            t.pageVide = false;
            TestFinPageResultats(t);
        }

        pdf.SetDrawWidth(2);
        t.y1 = float(pdf.CurrentY);
        cadreEtTitres(t);
    } catch (const std::exception&) {
        // The document is closed as far as it was written (or the writer
        // says it could not be).
    }
    return cloture();
}

namespace {

// The figures of one pole as its last calculation left them: theoretical
// effort (marked when compared with the DP effort), nominal effort, work
// rate and conclusion, each followed by an empty line. A pole without a
// nominal effort has no work rate: its figures end after the nominal effort.
void chiffresAppui(const clsSupport& s)
{
    texte(QStringLiteral("     Effort théorique : ") + nombreRegional(s.EffortMaxi / 1000) + QStringLiteral(" kN") +
          kLigne);
    if (s.EffortAComparer == s.EffortDP)
        texte(QStringLiteral(" (en DP)"));
    else
        finLigne();
    finLigne();
    texte(QStringLiteral("     Effort nominal : ") + nombreRegional(s.EffortAComparer) + QStringLiteral(" kN"));
    finLigne();
    // A calculation that failed somewhere (a catalogue value it could not
    // use) gives neither a work rate nor a verdict.
    if (s.CalculIncomplet) {
        texte(QStringLiteral("     Conclusion : CALCUL INCOMPLET"));
        finLigne();
        return;
    }
    if (s.EffortAComparer == 0)
        return;
    texte(QStringLiteral("     Taux de travail : ") + nombreRegional(s.EffortMaxi / s.EffortAComparer / 10) +
          QStringLiteral(" %"));
    finLigne();
    if (s.EffortMaxi > 0) {
        texte(s.EffortAComparer * 1000 < s.EffortMaxi ? QStringLiteral("     Conclusion : INSUFFISANT")
                                                     : QStringLiteral("     Conclusion : SATISFAISANT"));
        finLigne();
    }
}

} // namespace

bool ResultatsSupportEnCours()
{
    Pdf& pdf = ggPdf();
    try {
        const clsZOR& zor = *ggZOR();
        const clsSupport& etudie = *zor.Support;
        // A name that cannot be part of a file name would write elsewhere, or
        // nowhere: no file is made, the closing reports it.
        if (Utile::NomFichierInterdit(etudie.Nom))
            pdf.Refuse(QStringLiteral("Le rapport de l'appui « %1 » n'est pas écrit : ce nom d'appui ne peut pas faire "
                                      "un nom de fichier (caractères \\ / : * ? \" < > | ou de commande). Renommez "
                                      "l'appui pour obtenir son rapport.")
                           .arg(etudie.Nom));
        pdf.NomFichier = FichierResultatsAppui(etudie.Nom);
        pdf.CreeFichier();
        ImprimeEnteteResultats(QStringLiteral("Calcul du support"));
        pdf.SetFontSize(12);
        pdf.SetFontBold(false);
        pdf.SetFontUnderline(false);
        finLigne();
        // The studied pole with its own figures; long values go on further
        // lines within the page.
        {
            const QString appui = Pdf::Appui(etudie.Nom);
            Pdf::Provenance provenance(appui, QStringLiteral("Nom"));
            pdf.ImprimeCoupe(QStringLiteral("     Appui : "), etudie.Nom);
            finLigne();
            pdf.SetProvenance(appui, QStringLiteral("Description"));
            pdf.ImprimeCoupe(QStringLiteral("     Description : "), etudie.Description);
            finLigne();
            pdf.SetProvenance(appui, QStringLiteral("Nom complet"));
            pdf.ImprimeCoupe(QStringLiteral("     Nom complet : "), etudie.NomComplet);
            finLigne();
        }
        chiffresAppui(etudie);
        // Then the pole chosen for it, by the option chosen with it.
        if (const SupportPtr choisi = zor.SupportRemplacement) {
            finLigne();
            const QString support = QStringLiteral("support choisi pour l'appui « %1 »").arg(etudie.Nom);
            Pdf::Provenance provenance(support, QStringLiteral("Réf. MIRALD et description"));
            pdf.SetFontBold(true);
            pdf.ImprimeCoupe(zor.OptionRemplacement == 1 ? QStringLiteral("     Renforcé par : ")
                                                         : QStringLiteral("     Remplacé par : "),
                             QStringList{choisi->RefMirald.trimmed(), choisi->Description.trimmed()}
                                 .filter(QRegularExpression(QStringLiteral("."))).join(QStringLiteral(" - ")));
            pdf.SetFontBold(false);
            finLigne();
            pdf.SetProvenance(support, QStringLiteral("Nom complet"));
            pdf.ImprimeCoupe(QStringLiteral("     Nom complet : "), choisi->NomComplet);
            finLigne();
            chiffresAppui(*choisi);
        }
    } catch (const std::exception&) {
        // The document is closed as far as it was written.
    }
    return cloture();
}

}
