// The plan of the current pole calculation: on a drawing surface with its
// legends, and on a page of the PDF writer.
#include "controls/Canevas.h"
#include "pdf/Entetes.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "pdf/Pdf.h"
#include "model/Texte.h"
#include "pdf/VuesPlan.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {


// Direction colours (&HBBGGRR).
constexpr int kBrique = CouleursNappes::Nappe0Reseau;
constexpr int kOrange = CouleursNappes::Nappe0;
constexpr int kBleu = CouleursNappes::Nappe1;
constexpr int kVert = CouleursNappes::Nappe2;
constexpr int kRouge = CouleursNappes::Ajoutee;

// "<cable>/ <angle> gr." or "<cable> (<angle> gr)".
QString texteLegende(const clsDirTV& D, const char* avant, const char* apres)
{
    return D.Cable.trimmed() + QLatin1String(avant) + Texte::CStr(D.Angle) + QLatin1String(apres);
}

QString texteTravee(const clsDirTV& D) { return Texte::Str(D.Portee) + QStringLiteral(" m"); }

// The directions of level k in order, each numbered (NumDir) from the running
// number n, with its plan point n (0 when it cannot be read).
template <class F> void pourChaqueDirection(const ZORPtr& z, int k, int& n, F&& f)
{
    int nb = 0;
    saute([&] { nb = z->nbDirTV(k); });
    for (int d = 0; d < nb; ++d) {
        ++n;
        DirTVPtr D;
        saute([&] { D = z->DirTV(d, k); });
        if (!D)
            continue;
        D->NumDir = n;
        double X = 0, Y = 0;
        saute([&] {
            X = ggXAppuis.at(size_t(n));
            Y = ggYAppuis.at(size_t(n));
        });
        f(d, *D, X, Y);
    }
}

// Moves the top-left corner (x, y) of a text w wide and h high (y upwards,
// the text running down from y) just enough for the text to lie within the
// surface from x0 to x1 and y0 to y1 (in any order): a name or a span at the
// edge of the plan is shown whole rather than cut there.
void dansLaSurface(double& x, double& y, double w, double h, double x0, double x1, double y0, double y1)
{
    const double gauche = std::min(x0, x1), droite = std::max(x0, x1);
    const double bas = std::min(y0, y1), haut = std::max(y0, y1);
    x = std::max(gauche, std::min(x, droite - w));
    y = std::min(haut, std::max(y, bas + h));
}

// The same on a drawing surface, at its scale.
void placeTexte(Canevas& D, const QString& texte, double x, double y)
{
    const double w = std::fabs(D.TextWidth(texte)), h = std::fabs(D.TextHeight(texte));
    dansLaSurface(x, y, w, h, D.ScaleLeft(), D.ScaleLeft() + D.ScaleWidth(), D.ScaleTop(),
                  D.ScaleTop() + D.ScaleHeight());
    D.CurrentX = x;
    D.CurrentY = y;
    D.Print(texte);
}

} // namespace

namespace Graphique {

void DessinePlan(Canevas& Dessin, bool AvecLegendeTV, int Niveau, bool AvecListeDirections, Canevas& Legende)
{
    const ZORPtr z = ggZOR();

    // Plan surface: the window and 2 % around it, y upwards.
    saute([&] { Dessin.Scale(XMin * 1.02, YMax * 1.02, XMax * 1.02, YMin * 1.02); });
    saute([&] { Dessin.Cls(); });
    Dessin.setFontBold(false);

    // Legend box: 16 text lines.
    Legende.TailleTwips(2400, 3400);
    saute([&] { Legende.Scale(0, 0, 100, 16); });
    Legende.Cls();
    Legende.setFontName(QStringLiteral("Times New Roman"));
    Legende.setFontSize(10);

    // Graduated circle in grades, just inside the longest span.
    double p = 0;
    saute([&] { p = z->porteeMax(); });
    for (int g = 0; g <= 390; g += 10) {
        const double a = g * ModMain::Pi / 200;
        saute([&] { Dessin.Line(0.95 * p * std::cos(a), 0.95 * p * std::sin(a), 0.98 * p * std::cos(a),
                                0.98 * p * std::sin(a)); });
        if (g % 50 == 0) {
            const double w = Dessin.TextWidth(QStringLiteral("100"));
            Dessin.CurrentX = 0.98 * p * std::cos(a) - w / 2;
            Dessin.CurrentY = 0.98 * p * std::sin(a);
            Dessin.Print(double(g));
        }
    }

    int n = 0;       // running direction number
    int j = 1;       // next line of the legend box
    int couleur = 0; // carried from one drawn direction to the next
    const QString description = z->Support->Description;
    for (int k = 0; k <= 3; ++k) {
        QString nom = ggNomsNappes[size_t(k)];
        Canevas* L = nullptr;
        if (AvecLegendeTV) {
            saute([&] { L = VuesPlan::crochets().LegendeTV ? VuesPlan::crochets().LegendeTV(k) : nullptr; });
            if (L) {
                saute([&] { L->Scale(0, 0, 100, 8); });
                L->Cls();
            }
            if (k == 0 && (description == QLatin1String("Bois ERDF") || description == QStringLiteral("Béton ERDF")))
                nom = QStringLiteral("Câble ERDF");
            if (L) {
                L->ForeColor = 0;
                L->setFontBold(true);
                L->CurrentX = (100 - L->TextWidth(nom)) / 2;
                L->CurrentY = 0.5;
                L->Print(nom);
                L->setFontBold(false);
            }
        }
        if (k < 3) {
            Legende.ForeColor = 0;
            Legende.CurrentX = 10;
            Legende.CurrentY = j;
            Legende.Print(nom);
            ++j;
        }

        pourChaqueDirection(z, k, n, [&](int d, clsDirTV& D, double X, double Y) {
            if (Niveau != 10 && Niveau != k)
                return;

            const bool erdf = Utile::EstCableERDF(D.Cable);
            const bool ajoutee = D.EstDirectionAjoutee && !erdf;
            if (ajoutee)
                couleur = kRouge;
            else if (k == 0)
                couleur = erdf ? kBrique : kOrange;
            else if (k == 1)
                couleur = kBleu;
            else if (k == 2)
                couleur = kVert;
            Dessin.DrawWidth = ajoutee ? 2 : 1;
            Dessin.ForeColor = couleur;

            if (L) {
                L->ForeColor = couleur;
                L->CurrentX = 0;
                L->CurrentY = d + 2;
                L->Print(double(n));
            }
            if (AvecListeDirections) {
                Legende.ForeColor = couleur;
                Legende.CurrentX = 0;
                Legende.CurrentY = j;
                Legende.Print(double(n));
            }
            // Each level shifted by 1 - k metres so that the levels of one
            // angle stay apart; the end circle and labels are not shifted.
            Dessin.Line(0, 1 - k, ModMain::Arrondi(X, 1), Y + 1 - k, couleur);
            Dessin.Circle(X, Y, 0.2, 0);
            const QString adjacent = D.SupportAdjacent.trimmed();
            placeTexte(Dessin, adjacent, X - Dessin.TextWidth(adjacent) / 2, Y);
            placeTexte(Dessin, texteTravee(D), X / 2 - Dessin.TextWidth(QStringLiteral("12345")) / 2, Y / 2);
            if (L) {
                L->CurrentX = 15;
                L->CurrentY = d + 2;
                L->Print(texteLegende(D, "/ ", " gr."));
            }
            if (AvecListeDirections) {
                Legende.CurrentX = 15;
                Legende.CurrentY = j;
                Legende.Print(texteLegende(D, "/ ", " gr."));
                ++j;
            }
        });
    }

    saute([&] { DessineSymboleSupport(Dessin, 0, 0, XMin, YMin, XMax, YMax, 0); });
}

QString FichierPlanPdf()
{
    if (ggFichierEtude.isEmpty()) // no study file: in the current folder
        return QDir::current().absoluteFilePath(QStringLiteral(".graphique.pdf"));
    // Beside the study file whatever its path holds: only the file name gets
    // the suffix.
    const QFileInfo etude(ggFichierEtude);
    return QDir(etude.absolutePath()).filePath(etude.fileName() + QStringLiteral(".graphique.pdf"));
}

void DessinePlanPdf()
{
    Pdf& pdf = ggPdf();
    const ZORPtr z = ggZOR();

    saute([] { AjusteFenetrePdf(); });
    const double mx = std::fabs(XMax - XMin) * 0.05;
    const double my = std::fabs(YMax - YMin) * 0.05;
    ihm::ui().pointeur(ihm::Pointeur::Sablier);

    pdf.NomFichier = FichierPlanPdf();
    saute([&] { pdf.CreeFichier(); });
    saute([] { ModMain::ImprimeEnteteEtude(); });
    const double H = YMax - YMin;
    // The plan y just below the header.
    double top = YMax + my;
    if (pdf.ScaleHeight != 0)
        top = YMax + my - H * pdf.CurrentY / pdf.ScaleHeight;
    saute([&] { pdf.SetScale(XMin - mx, YMax + my, XMax + mx, YMin - my); });
    pdf.SetFontSize(10);
    pdf.SetFontBold(false);

    const bool erdf = z->Support->EstERDF();
    double p = 0;
    saute([&] { p = z->porteeMax(); });
    if (!erdf) {
        for (int g = 0; g <= 390; g += 10) {
            const double a = g * ModMain::Pi / 200;
            saute([&] { pdf.ligne(0.95 * p * std::cos(a), 0.95 * p * std::sin(a), 0.98 * p * std::cos(a),
                                  0.98 * p * std::sin(a), 0); });
            if (g % 50 == 0)
                saute([&] {
                    const double w = pdf.TextWidth(QStringLiteral("100"));
                    pdf.SetCurrentX(0.98 * p * std::cos(a) - w / 2);
                    pdf.SetCurrentY(0.98 * p * std::sin(a));
                    pdf.Imprime(double(g), -1, -1, 0, 0, 0);
                });
        }
    }

    // Palette colours of the levels; level 3 keeps the colour set for level 2.
    const int couleurs[3] = {5, 1, 2};
    int n = 0;
    for (int k = 0; k <= 3; ++k) {
        const double colonne = XMin - mx / 2 + k * (XMax - XMin) / 4;
        if (k < 3)
            saute([&] { pdf.SetColor(couleurs[k]); });
        saute([&] {
            pdf.SetCurrentX(colonne);
            pdf.SetCurrentY(top - H * 0.2 / 40);
            pdf.Imprime(k == 0 && erdf ? QStringLiteral("Directions BT") : ggNomsNappes[size_t(k)], -1, -1, 0, 0, 0);
        });
        saute([&] { pdf.ligne(colonne, top - my / 8, colonne + (XMax - XMin) / 8, top - my / 8, 0); });

        int listees = 0;
        pourChaqueDirection(z, k, n, [&](int, clsDirTV& D, double X, double Y) {
            pdf.SetDrawWidth(D.EstDirectionAjoutee ? 2 : 1);
            saute([&] { pdf.ligne(0, 1 - k, ModMain::Arrondi(X, 1), Y + 1 - k, 0); });
            saute([&] {
                pdf.SetCurrentX(X);
                pdf.SetCurrentY(Y);
                pdf.DessineCercle(X, Y, 0.2);
            });
            // Texts kept within the page (the plan and its margins). The
            // writer counts half a font size a character; capitals run to
            // nearly three quarters.
            const auto imprimeDansLaPage = [&](const QString& texte, double x, double y) {
                saute([&] {
                    dansLaSurface(x, y, 1.5 * pdf.TextWidth(texte), pdf.TextHeight(texte), XMin - mx, XMax + mx,
                                  YMin - my, YMax + my);
                    pdf.SetCurrentX(x);
                    pdf.SetCurrentY(y);
                    pdf.Imprime(texte, -1, -1, 0, 0, 0);
                });
            };
            const QString adjacent = D.SupportAdjacent.trimmed();
            imprimeDansLaPage(adjacent, X - pdf.TextWidth(adjacent) / 2, Y);
            imprimeDansLaPage(texteTravee(D), X / 2 - pdf.TextWidth(QStringLiteral("12345")) / 2, Y / 2);
            ++listees;
            pdf.SetFontSize(8);
            saute([&] {
                pdf.SetCurrentX(colonne);
                pdf.SetCurrentY(top - (0.8 * listees + 1.2) * H / 40);
                pdf.Imprime(texteLegende(D, " (", " gr)"), -1, -1, 0, 0, 0);
            });
            pdf.SetFontSize(10);
            pdf.SetDrawWidth(1);
        });
    }

    saute([&] { lectbd::DessineSupportPdf(0, 0, XMin, YMin, XMax, YMax, 3); });
    pdf.EndDoc();
    ihm::ui().pointeur(ihm::Pointeur::Fleche);
    // Opened only when it was written: never an older file of that name.
    if (pdf.DocumentEcrit())
        pdf.Afficher();
}

} // namespace Graphique
