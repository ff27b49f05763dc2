// The plan of the current pole calculation: on a drawing surface with its
// legends, and on a page of the PDF writer.
#include "controls/Canevas.h"
#include "pdf/Entetes.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "pdf/PlanPole.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "pdf/Pdf.h"
#include "pdf/PlacementTextes.h"
#include "model/Texte.h"
#include "pdf/VuesPlan.h"
#include <QDir>
#include <QFileInfo>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {


// Direction colours (&HBBGGRR).
constexpr int kBrique = CouleursNappes::Nappe0Reseau;
constexpr int kOrange = CouleursNappes::Nappe0;
constexpr int kBleu = CouleursNappes::Nappe1;
constexpr int kVert = CouleursNappes::Nappe2;
constexpr int kRouge = CouleursNappes::Ajoutee;

// The colour of a direction's line and texts, as the screen draws them: the
// added cables red, level 0 by its network, levels 1 and 2 their own; level
// 3 keeps the colour of the direction drawn before it.
int couleurDirection(int niveau, bool erdf, bool ajoutee, int precedente)
{
    if (ajoutee && !erdf)
        return kRouge;
    switch (niveau) {
    case 0: return erdf ? kBrique : kOrange;
    case 1: return kBleu;
    case 2: return kVert;
    default: return precedente;
    }
}

// "<cable>/ <angle> gr." or "<cable> (<angle> gr)".
QString texteLegende(const clsDirTV& D, const char* avant, const char* apres)
{
    return D.Cable.trimmed() + QLatin1String(avant) + Texte::CStr(D.Angle) + QLatin1String(apres);
}

// The same line within largeur: a cable name too long loses its end, marked
// with an ellipsis, and the angle stays whole (it tells the cable's way).
QString legendeCoupee(const clsDirTV& D, const char* avant, const char* apres, double largeur,
                      const std::function<double(const QString&)>& mesure)
{
    const QString entiere = texteLegende(D, avant, apres);
    if (mesure(entiere) <= largeur)
        return entiere;
    const QString angle = QLatin1String(avant) + Texte::CStr(D.Angle) + QLatin1String(apres);
    // Too narrow for the angle itself: the line cut at the edge.
    if (mesure(angle) + mesure(QString(QChar(0x2026))) > largeur)
        return Texte::CoupeAvecPoints(entiere, largeur, mesure);
    return Texte::CoupeAvecPoints(D.Cable.trimmed(), largeur - mesure(angle), mesure) + angle;
}

QString texteTravee(const clsDirTV& D) { return Texte::LongueurPlan(D.Portee); }

using Points = std::array<double, kNbSlotsPlan>;

// The directions of level k in order, each numbered (NumDir) from the running
// number n, with its plan point n of (Xs, Ys) (0 when it cannot be read).
template <class F>
void pourChaqueDirection(const ZORPtr& z, int k, int& n, const Points& Xs, const Points& Ys, F&& f)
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
            X = Xs.at(size_t(n));
            Y = Ys.at(size_t(n));
        });
        f(d, *D, X, Y);
    }
}

// Half the side of the square, about the pole, that its symbol stands in on
// the screen (metres).
constexpr double kSymboleEcran = 3.2;

// The texts of the directions a drawing shows (level Niveau, 10 for all),
// in the order it draws them.
std::vector<Graphique::TextesDirection> textesDirections(const ZORPtr& z, int Niveau, const Points& Xs,
                                                        const Points& Ys)
{
    std::vector<Graphique::TextesDirection> r;
    int n = 0;
    for (int k = 0; k <= 3; ++k)
        pourChaqueDirection(z, k, n, Xs, Ys, [&](int, clsDirTV& D, double X, double Y) {
            if (Niveau == 10 || Niveau == k)
                r.push_back({D.SupportAdjacent.trimmed(), texteTravee(D), X, Y, double(1 - k)});
        });
    return r;
}

// The layout of a level's legend box of the plan view: 8 lines at the box's
// own font (its title, a blank line, 6 directions); for more directions, as
// many lines as they need at a smaller font, down to 5/8 of it, then more
// columns side by side.
struct ColonnesLegende {
    int lignes = 8;          // lines of the box's scale
    int parColonne = 6;      // directions per column
    double largeur = 100;    // a column's width (the box is 100 wide)
    double numero = 15;      // the direction number's width before its text
    ColonnesLegende() = default;
    ColonnesLegende(Toile& L, int directions)
    {
        // The box's own font, kept aside the first time it is laid out.
        if (!L.TaillePoliceLegende)
            L.TaillePoliceLegende = L.FontSize();
        const double taille = *L.TaillePoliceLegende;
        constexpr int kMaxParColonne = 10;   // 12 lines: the font at 2/3 of its size
        const int colonnes = std::max(1, (directions + kMaxParColonne - 1) / kMaxParColonne);
        parColonne = std::max(6, (directions + colonnes - 1) / colonnes);
        lignes = parColonne + 2;
        largeur = 100.0 / colonnes;
        L.setFontSize(taille * 8 / lignes);
        if (colonnes > 1)
            numero = std::min(15.0, std::fabs(L.TextWidth(QStringLiteral(" 88 "))) * 100 / std::max(1e-9, std::fabs(L.ScaleWidth())));
    }
    double x(int d) const { return largeur * (d / parColonne); }
    double y(int d) const { return 2 + d % parColonne; }
};

// A text at its top-left corner on a drawing surface.
void imprimeA(Toile& D, const QString& texte, QPointF coin)
{
    D.CurrentX = coin.x();
    D.CurrentY = coin.y();
    D.Print(texte);
}

} // namespace

namespace Graphique {

void DessinePlan(Toile& Dessin, bool AvecLegendeTV, int Niveau, bool AvecListeDirections, Toile& Legende)
{
    DessinePlan(Dessin, AvecLegendeTV, Niveau, AvecListeDirections, Legende, PlanCourant());
}

void DessinePlan(Toile& Dessin, bool AvecLegendeTV, int Niveau, bool AvecListeDirections, Toile& Legende,
                 const PlanPole& plan)
{
    const ZORPtr& z = plan.zor;
    const double XMin = plan.XMin, XMax = plan.XMax, YMin = plan.YMin, YMax = plan.YMax;

    // Plan surface: the window and 2 % around it, y upwards.
    saute([&] { Dessin.Scale(XMin * 1.02, YMax * 1.02, XMax * 1.02, YMin * 1.02); });
    saute([&] { Dessin.Cls(); });
    Dessin.setFontBold(false);

    // Legend box: 16 text lines at 10 points; more lines, smaller, when the
    // list of the directions needs them, so that every one has its line.
    int lignesLegende = 16;
    if (AvecListeDirections) {
        int listees = 0;
        for (int k = 0; k <= 3; ++k)
            if (Niveau == 10 || Niveau == k)
                saute([&] { listees += std::max(0, z->nbDirTV(k)); });
        // The three level headings from line 1, then a line per direction.
        lignesLegende = std::max(lignesLegende, 1 + 3 + listees);
    }
    Legende.TailleTwips(2400, 3400);
    saute([&] { Legende.Scale(0, 0, 100, lignesLegende); });
    Legende.Cls();
    Legende.setFontName(QStringLiteral("Times New Roman"));
    Legende.setFontSize(10.0 * 16 / lignesLegende);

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

    // Names and spans placed clear of the ring's values and of each other.
    const auto textes = textesDirections(z, Niveau, plan.X, plan.Y);
    Graphique::PlacesPlan places;
    saute([&] {
        places = Graphique::PlaceTextesPlan(
            textes, p, true, kSymboleEcran, [](int g) { return QStringLiteral(" %1 ").arg(g); },
            [&](const QString& t) { return std::fabs(Dessin.TextWidth(t)); }, Dessin.TextHeight(QStringLiteral("X")),
            Dessin.ScaleLeft(), Dessin.ScaleLeft() + Dessin.ScaleWidth(), Dessin.ScaleTop(),
            Dessin.ScaleTop() + Dessin.ScaleHeight());
    });
    size_t dessinee = 0; // drawn directions so far

    int n = 0;       // running direction number
    int j = 1;       // next line of the legend box
    int couleur = 0; // carried from one drawn direction to the next
    const QString description = z->Support->Description;
    for (int k = 0; k <= 3; ++k) {
        QString nom = ggNomsNappes[size_t(k)];
        Toile* L = nullptr;
        // The level's box: its title, then a line per direction, in as many
        // columns as it takes for every direction to have its line.
        ColonnesLegende colonnes;
        if (AvecLegendeTV) {
            saute([&] { L = VuesPlan::crochets().LegendeTV ? VuesPlan::crochets().LegendeTV(k) : nullptr; });
            if (L) {
                int nb = 0;
                saute([&] { nb = z->nbDirTV(k); });
                colonnes = ColonnesLegende(*L, Niveau == 10 || Niveau == k ? nb : 0);
                saute([&] { L->Scale(0, 0, 100, colonnes.lignes); });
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

        pourChaqueDirection(z, k, n, plan.X, plan.Y, [&](int d, clsDirTV& D, double X, double Y) {
            if (Niveau != 10 && Niveau != k)
                return;

            const bool erdf = plan.estCableERDF(D.Cable);
            const bool ajoutee = D.EstDirectionAjoutee && !erdf;
            couleur = couleurDirection(k, erdf, D.EstDirectionAjoutee, couleur);
            Dessin.DrawWidth = ajoutee ? 2 : 1;
            Dessin.ForeColor = couleur;

            if (L) {
                L->ForeColor = couleur;
                L->CurrentX = colonnes.x(d);
                L->CurrentY = colonnes.y(d);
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
            if (dessinee < places.noms.size()) {
                imprimeA(Dessin, places.textesNoms[dessinee], places.noms[dessinee]);
                imprimeA(Dessin, texteTravee(D), places.travees[dessinee]);
            }
            ++dessinee;
            if (L) {
                // Cut at its column's edge, its end marked.
                L->CurrentX = colonnes.x(d) + colonnes.numero;
                L->CurrentY = colonnes.y(d);
                L->Print(legendeCoupee(D, "/ ", " gr.", colonnes.largeur - colonnes.numero,
                                       [&](const QString& t) { return L->TextWidth(t); }));
            }
            if (AvecListeDirections) {
                Legende.CurrentX = 15;
                Legende.CurrentY = j;
                Legende.Print(
                    legendeCoupee(D, "/ ", " gr.", 100 - 15, [&](const QString& t) { return Legende.TextWidth(t); }));
                ++j;
            }
        });
    }

    saute([&] {
        QString classe;
        if (!plan.avecRemplacement)
            classe = z->Support->Classe.trimmed();
        else if (z->SupportRemplacement)
            classe = z->SupportRemplacement->Classe.trimmed();
        DessineSymboleClasse(Dessin, 0, 0, 0, classe);
    });
}

// A name set away from its direction's end is joined to it by a thin grey
// line, routed by the placement round the other names; the lines after it
// are drawn in `retour`, their level's colour.
static void traitDeRappel(Pdf& pdf, const std::vector<QPointF>& trait, int retour)
{
    if (trait.size() < 2)
        return;
    pdf.SetColor(8);
    for (size_t s = 0; s + 1 < trait.size(); ++s)
        pdf.ligne(trait[s].x(), trait[s].y(), trait[s + 1].x(), trait[s + 1].y(), 0);
    pdf.SetColor(retour);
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
    // The page shows the window fitted to it, raised when the legend needs
    // room above the plan (the window itself stays as fitted).
    double xmin = XMin, xmax = XMax, ymin = YMin, ymax = YMax;
    ihm::ui().pointeur(ihm::Pointeur::Sablier);

    pdf.NomFichier = FichierPlanPdf();
    saute([&] { pdf.CreeFichier(); });
    saute([] { ModMain::ImprimeEnteteEtude(); });
    // Where the header ends, as a share of the page's height.
    const double finEntete = pdf.ScaleHeight != 0 ? pdf.CurrentY / pdf.ScaleHeight : 0;

    const bool erdf = z->Support->EstERDF();
    double p = 0;
    saute([&] { p = z->porteeMax(); });
    int lignesLegende = 0;
    for (int k = 0; k <= 3; ++k)
        saute([&] { lignesLegende = std::max(lignesLegende, z->nbDirTV(k)); });
    const auto textes = textesDirections(z, 10, ggXAppuis, ggYAppuis);

    double mx = 0, my = 0, H = 0, top = 0;
    PlacesPlan places;
    // Lays the page out for the current window: scale, legend rows, texts;
    // gives how far the plan reaches above the legend's foot and how much
    // room is left below it.
    const auto miseEnPage = [&](double& recouvrement, double& reste) {
        mx = std::fabs(xmax - xmin) * 0.05;
        my = std::fabs(ymax - ymin) * 0.05;
        H = ymax - ymin;
        top = ymax + my - H * finEntete; // the plan y just below the header
        pdf.SetScale(xmin - mx, ymax + my, xmax + mx, ymin - my);
        pdf.SetFontSize(8);
        const double basLegende = top - (0.8 * lignesLegende + 1.2) * H / 40 - pdf.TextHeight(QStringLiteral("X"));
        pdf.SetFontSize(10);
        pdf.SetFontBold(false);
        const double h = pdf.TextHeight(QStringLiteral("X"));
        // The symbol: its widest part, or its circle drawn as a letter.
        const double symbole = std::max(4.2, 25.2 * pdf.ScaleWidth / Pdf::Width());
        // The texts kept where printers print: 5 mm and a little more from
        // the sheet's edges.
        constexpr double kBord = Pdf::BordDesPlans();
        const double bx = kBord * (pdf.XMax - pdf.XMin) / Pdf::Width();
        const double by = kBord * (pdf.YMin - pdf.YMax) / Pdf::Height();
        places = PlaceTextesPlan(
            textes, p, !erdf, symbole, [](int g) { return QString::number(g); },
            [&](const QString& t) { return pdf.LargeurAffichee(t); }, h, pdf.XMin + bx, pdf.XMax - bx, pdf.YMax + by,
            basLegende);
        // The plan's extent: ring, lines, texts.
        double haut = erdf ? symbole : 0.98 * p + h, bas = erdf ? -symbole : -0.98 * p - h;
        for (size_t i = 0; i < textes.size(); ++i) {
            haut = std::max({haut, textes[i].Y + 1, places.noms[i].y(), places.travees[i].y()});
            bas = std::min({bas, textes[i].Y - 2, places.noms[i].y() - h, places.travees[i].y() - h});
        }
        recouvrement = haut - basLegende;
        reste = bas - (ymin - my / 2);
    };
    saute([&] {
        // The legend stands clear above the plan: the plan goes down into the
        // room left under it, then the window grows upwards, the page's
        // proportions kept by widening it.
        for (int essai = 0;; ++essai) {
            double recouvrement = 0, reste = 0;
            miseEnPage(recouvrement, reste);
            if (recouvrement <= 0 || essai == 8)
                break;
            const double marge = (ymax - ymin) * 0.01;
            if (reste > marge) {
                const double d = std::min(reste - marge, recouvrement + marge);
                ymin += d;
                ymax += d;
                continue;
            }
            const double part = std::max(0.1, 1.05 - finEntete - (0.8 * lignesLegende + 1.2) / 40 - 0.05);
            ymax += recouvrement / part + marge;
            const double largeur = (ymax - ymin) / RapportHauteurLargeur;
            const double milieu = (xmin + xmax) / 2;
            if (largeur > xmax - xmin) {
                xmin = milieu - largeur / 2;
                xmax = milieu + largeur / 2;
            }
        }
    });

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
    const double largeurColonne = (xmax - xmin) / 4;
    int couleurTextes = 0; // the names' and labels' colour, as on the screen
    int n = 0;
    size_t i = 0; // directions drawn so far
    for (int k = 0; k <= 3; ++k) {
        const double colonne = xmin - mx / 2 + k * largeurColonne;
        if (k < 3)
            saute([&] { pdf.SetColor(couleurs[k]); });
        saute([&] {
            pdf.SetCurrentX(colonne);
            pdf.SetCurrentY(top - H * 0.2 / 40);
            pdf.Imprime(k == 0 && erdf ? QStringLiteral("Directions BT") : ggNomsNappes[size_t(k)], -1, -1, 0, 0, 0);
        });
        saute([&] { pdf.ligne(colonne, top - my / 8, colonne + (xmax - xmin) / 8, top - my / 8, 0); });

        int listees = 0;
        pourChaqueDirection(z, k, n, ggXAppuis, ggYAppuis, [&](int, clsDirTV& D, double X, double Y) {
            couleurTextes = couleurDirection(k, Utile::EstCableERDF(D.Cable), D.EstDirectionAjoutee, couleurTextes);
            pdf.SetDrawWidth(D.EstDirectionAjoutee ? 2 : 1);
            saute([&] { pdf.ligne(0, 1 - k, ModMain::Arrondi(X, 1), Y + 1 - k, 0); });
            saute([&] {
                pdf.SetCurrentX(X);
                pdf.SetCurrentY(Y);
                pdf.DessineCercle(X, Y, 0.2);
            });
            // &HBBGGRR
            const int rouge = couleurTextes & 0xFF, vert = (couleurTextes >> 8) & 0xFF,
                      bleu = (couleurTextes >> 16) & 0xFF;
            const auto imprimeA = [&](const QString& texte, QPointF coin) {
                saute([&] {
                    pdf.SetCurrentX(coin.x());
                    pdf.SetCurrentY(coin.y());
                    pdf.Imprime(texte, -1, -1, rouge, vert, bleu);
                });
            };
            if (i < places.noms.size()) {
                {
                    const Pdf::Provenance provenance(pdf, Pdf::Appui(z->Support->Nom),
                                                     QStringLiteral("appui adjacent de la direction %1").arg(n),
                                                     textes[i].nom);
                    imprimeA(places.textesNoms[i], places.noms[i]);
                }
                imprimeA(texteTravee(D), places.travees[i]);
                saute([&] { traitDeRappel(pdf, places.rappels[i], couleurs[std::min(k, 2)]); });
            }
            ++i;
            ++listees;
            pdf.SetFontSize(8);
            saute([&] {
                // Cut at its column, its end marked.
                const QString texte = legendeCoupee(D, " (", " gr)", largeurColonne * 0.95,
                                                    [&](const QString& t) { return pdf.LargeurAffichee(t); });
                pdf.SetCurrentX(colonne);
                pdf.SetCurrentY(top - (0.8 * listees + 1.2) * H / 40);
                const Pdf::Provenance provenance(Pdf::Appui(z->Support->Nom),
                                                 QStringLiteral("câble de la direction %1").arg(n));
                pdf.Imprime(texte, -1, -1, 0, 0, 0);
            });
            pdf.SetFontSize(10);
            pdf.SetDrawWidth(1);
        });
    }

    saute([&] { lectbd::DessineSupportPdf(0, 0, xmin, ymin, xmax, ymax, 3); });
    pdf.EndDoc();
    ihm::ui().pointeur(ihm::Pointeur::Fleche);
    // Opened only when it was written: never an older file of that name.
    if (pdf.DocumentEcrit())
        pdf.Afficher();
}

} // namespace Graphique
