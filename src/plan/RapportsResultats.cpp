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
#include <array>

namespace rapports {

namespace {

const QString kLigne = QStringLiteral("_LIGNE");
// Characters of a 12-point line of the one-pole report that fit the page.
constexpr int kLargeurLigneRapport = 108;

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
};

// Frame and column titles of the page being closed, from Y0 down to y1.
void cadreEtTitres(Tableau& t)
{
    Pdf& pdf = ggPdf();
    pdf.ligne(t.X[0] - 1, t.Y0, t.X[7] - 1, t.Y0, 0);
    pdf.ligne(t.X[0] - 1, t.Y0 + 3.5f * t.HLigne, t.X[7] - 1, t.Y0 + 3.5f * t.HLigne, 0);
    for (int k = 0; k <= 7; ++k) {
        pdf.ligne(t.X[size_t(k)] - 1, t.Y0, t.X[size_t(k)] - 1, t.y1, 0);
        if (k <= 6) {
            pdf.SetCurrentX(t.X[size_t(k)]);
            pdf.SetCurrentY(t.Y0 + t.HLigne);
            texte(t.Label0[size_t(k)]);
            pdf.SetCurrentX(t.X[size_t(k)]);
            pdf.SetCurrentY(t.Y0 + 2 * t.HLigne);
            texte(t.Label1[size_t(k)]);
        }
    }
}

// After each row: a page whose last rule is not well inside it is closed
// with its frame and titles, and a new page begins under the version header.
void TestFinPageResultats(Tableau& t)
{
    Pdf& pdf = ggPdf();
    if (pdf.CurrentY > 15 && pdf.CurrentY < 85)
        return;
    pdf.SetDrawWidth(2);
    t.y1 = float(pdf.CurrentY);
    cadreEtTitres(t);
    pdf.newPage();
    ModMain::ImprimeEnteteVersion();
    pdf.SetCurrentY(11);
    t.Y0 = float(pdf.CurrentY);
    finLigne();
    finLigne();
    finLigne();
}

// Numbers of the table: rounded to 2 decimals, point, no blank.
QString nombreTableau(double x) { return Texte::StrSansBlanc(ModMain::Arrondi(x, 2)); }
// Numbers of the one-pole report: rounded, in the user's regional form.
QString nombreRegional(double x) { return Texte::CStr(ModMain::Arrondi(x, 2)); }

} // namespace

void ImprimeEnteteResultats(const QString& titre)
{
    Pdf& pdf = ggPdf();
    Utile::ImprimeEnteteResultats();
    pdf.SetFontSize(16);
    pdf.SetFontBold(true);
    pdf.SetFontUnderline(true);
    pdf.SetCurrentX((100 - pdf.TextWidth(titre)) / 2);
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
        pdf.SetCurrentY(t.Y0 + 2 * t.HLigne);
        finLigne();

        // The study may change while the search lets events run: go over a copy.
        std::vector<ZORPtr> poles(ggZORCol()->begin(), ggZORCol()->end());
        for (const ZORPtr& z : poles) {
            if (!z->Support->EstERDF() || z->Support->NomComplet == QStringLiteral("Façade"))
                continue;
            ggZOR() = z;
            Utile::ChercheSupportsProposes();
            const clsSupport& s = *z->Support;
            pdf.SetCurrentY(pdf.CurrentY + t.HLigne);
            pdf.SetCurrentX(t.X[0]);
            texte(s.Nom + kLigne);
            pdf.SetCurrentX(t.X[1]);
            pdf.SetFontSize(pdf.FontSize() - 2);
            texte(s.Description + kLigne);
            pdf.SetFontSize(pdf.FontSize() + 2);
            pdf.SetCurrentX(t.X[2]);
            texte(s.NomComplet + kLigne);
            pdf.SetCurrentX(t.X[3]);
            texte(nombreTableau(s.EffortMaxi / 1000) + kLigne);
            const QString verdict = s.EffortAComparer * 1000 < s.EffortMaxi ? QStringLiteral("INSUFFISANT")
                                                                             : QStringLiteral("Satisfaisant");
            pdf.SetCurrentX(t.X[4]);
            texte(nombreTableau(s.EffortAComparer) + kLigne);
            pdf.SetCurrentX(t.X[5]);
            texte(verdict + kLigne);
            const double yR = pdf.CurrentY + 1.5 * t.HLigne;
            pdf.ligne(t.X[0] - 1, yR, t.X[7] - 1, yR, 0);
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

bool ResultatsSupportEnCours()
{
    Pdf& pdf = ggPdf();
    try {
        const clsZOR& zor = *ggZOR();
        const clsSupport& etudie = *zor.Support;
        // Every figure belongs to one pole: the replacement once confirmed
        // (its calculation is the one the results window shows), otherwise
        // the studied pole.
        const SupportPtr remplacement = zor.SupportRemplacement;
        const clsSupport& s = remplacement ? *remplacement : etudie;
        // A name that cannot be part of a file name would write elsewhere, or
        // nowhere: no file is made, the closing reports it.
        if (Utile::NomFichierInterdit(etudie.Nom))
            throw ErreurZor(ErreurZor::NomFichierIncorrect);
        pdf.NomFichier = FichierResultatsAppui(etudie.Nom);
        pdf.CreeFichier();
        ImprimeEnteteResultats(QStringLiteral("Calcul du support"));
        pdf.SetFontSize(12);
        pdf.SetFontBold(false);
        pdf.SetFontUnderline(false);
        finLigne();
        texte(QStringLiteral("     Appui : ") + etudie.Nom);
        finLigne();
        if (remplacement) {
            // The studied pole by its type and description; a description
            // too long for the rest of the line goes on the next one.
            const QString remplace = QStringLiteral("     Remplace l'appui étudié : ") + etudie.RefMirald.trimmed();
            const QString suite = QStringLiteral(" - ") + etudie.Description;
            if (remplace.size() + suite.size() <= kLargeurLigneRapport) {
                texte(remplace + suite);
            } else {
                texte(remplace);
                texte(QStringLiteral("          ") + etudie.Description);
            }
            finLigne();
        }
        texte(QStringLiteral("     Description : ") + s.Description);
        finLigne();
        texte(QStringLiteral("     Nom complet : ") + s.NomComplet);
        finLigne();
        texte(QStringLiteral("     Effort théorique : ") + nombreRegional(s.EffortMaxi / 1000) + QStringLiteral(" kN")
              + kLigne);
        if (s.EffortAComparer == s.EffortDP)
            texte(QStringLiteral(" (en DP)"));
        else
            finLigne();
        finLigne();
        texte(QStringLiteral("     Effort nominal : ") + nombreRegional(s.EffortAComparer) + QStringLiteral(" kN"));
        finLigne();
        // The work rate of a pole without a nominal effort cannot be formed:
        // the report ends here.
        if (s.EffortAComparer == 0)
            throw ErreurZor(ErreurZor::DivisionParZero);
        texte(QStringLiteral("     Taux de travail : ") + nombreRegional(s.EffortMaxi / s.EffortAComparer / 10)
              + QStringLiteral(" %"));
        finLigne();
        if (s.EffortMaxi > 0)
            texte(s.EffortAComparer * 1000 < s.EffortMaxi ? QStringLiteral("     Conclusion : INSUFFISANT")
                                                         : QStringLiteral("     Conclusion : SATISFAISANT"));
    } catch (const std::exception&) {
        // The document is closed as far as it was written.
    }
    return cloture();
}

}
