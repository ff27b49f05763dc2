#include "plan/DessinArterePdf.h"
#include "plan/DessinArtere.h"
#include "plan/GeometrieArtere.h"
#include "plan/LibellesTravees.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "pdf/Entetes.h"
#include "pdf/Graphique.h"
#include "pdf/Pdf.h"
#include "pdf/PlacementTextes.h"
#include <QHash>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace plan {

namespace {

// Palette indices of the writer.
constexpr int kCyan = 3, kMagenta = 5, kBleu = 1, kVert = 2, kRougePalette = 4;

// Palette colour of a span class: the same classes as on the screen. Level 3
// takes the colour of its screen class (the network cables' one).
int couleurPalette(int niveau, bool cableReseau, bool ajoutee)
{
    if (ajoutee && !cableReseau)
        return kRougePalette;
    switch (niveau) {
    case 0: return cableReseau ? kCyan : kMagenta;
    case 1: return kBleu;
    case 2: return kVert;
    default: return kCyan;
    }
}

} // namespace

void DessineArterePdf(const GeometrieArtere& g)
{
    Pdf& pdf = ggPdf();
    const ZORPtr courant = ggZOR();
    const double Xmin = g.XMinMetres, Xmax = g.XMaxMetres, Ymin = g.YMinMetres, Ymax = g.YMaxMetres;
    const double W = Xmax - Xmin, H = Ymax - Ymin;
    const double dx = std::fabs(W) * 0.05, dy = std::fabs(H) * 0.3;
    ihm::ui().pointeur(ihm::Pointeur::Sablier);

    pdf.NomFichier = ggFichierListeAppuis + QStringLiteral(".Graphique.pdf");
    saute([&] { pdf.CreeFichier(); });
    saute([] { Utile::ImprimeEntetePlan(); });
    double y0 = Ymax + 2 * dy / 3;
    double finEntete = -1; // share of the page's height the header takes
    saute([&] {
        if (pdf.ScaleHeight != 0) {
            finEntete = pdf.CurrentY / pdf.ScaleHeight;
            y0 = Ymax + 2 * dy / 3 - H * finEntete;
        }
    });
    saute([&] { pdf.SetScale(Xmin - dx, Ymax + dy, Xmax + dx, Ymin - dy); });
    // Never above the header's last line as printed (a long study path
    // takes more lines): the titles' line then comes right under it.
    saute([&] {
        if (finEntete >= 0)
            y0 = std::min(y0, pdf.YMin + (pdf.YMax - pdf.YMin) * finEntete + 0.2 * H / 40);
    });
    saute([&] { pdf.SetFontSize(10); });
    saute([&] { pdf.SetFontBold(false); });

    // Notes at the foot of the plan.
    saute([&] {
        pdf.SetCurrentX(Xmin - dx / 2);
        pdf.SetCurrentY(Ymin);
        pdf.Imprime(QStringLiteral("* : PB Fibre"), -1, -1, 255, 0, 0);
    });
    saute([&] {
        pdf.SetCurrentX(Xmin - dx / 2);
        pdf.Imprime(QStringLiteral("Appui en rouge : utilisation interdite"), -1, -1, 255, 0, 0);
    });

    const double a = ModMain::GradesEnRadians(g.AngleGrades);
    const auto tourne = [a](double x, double y, double& xr, double& yr) {
        if (a == 0) {
            xr = x;
            yr = y;
        } else {
            Graphique::TourneVecteur(x, y, a, xr, yr);
        }
    };
    const auto colonneX = [&](int c) { return Xmin - dx / 2 + W * c / 5; };
    const double ligneTitre = y0 - 0.2 * H / 40;
    const auto ligneEntree = [&](int n) { return y0 - (0.8 * n + 1.2) * H / 40; };

    // Legend titles: the four levels, then the added cables.
    const int couleursNiveaux[4] = {kMagenta, kBleu, kVert, kCyan};
    const auto titre = [&](int c, const QString& texte, int couleur) {
        saute([&] {
            pdf.SetCurrentX(colonneX(c));
            pdf.SetCurrentY(ligneTitre);
            pdf.SetColor(couleur);
            pdf.Imprime(texte, -1, -1, 0, 0, 0);
            pdf.ligne(colonneX(c), ligneTitre - dy / 8, Xmin - dx / 2 + (c + 0.5) * W / 5, ligneTitre - dy / 8, 0);
        });
    };
    for (int i = 0; i < 4; ++i)
        titre(i, ggNomsNappes[size_t(i)], couleursNiveaux[i]);
    titre(4, QStringLiteral("Câbles ajoutés"), kRougePalette);

    const BornesArtere artere;
    const auto adjacentPlace = [](int t) { return t >= 0 && t < kNbSlotsPlan - 1; };
    // Each cable is looked up once per drawing.
    CablesReseau estCableReseau;

    // The span labels, stacked by the pair of poles they join.
    const auto libelleDe = [](const DirTVPtr& D) { return Texte::Str(D->Portee) + QStringLiteral(" m"); };
    LibellesTravees pilesLibelles;
    for (const ZORPtr& z : *ggZORCol()) {
        const int s = Graphique::IndiceSupport(z->Support->Nom);
        if (!artere.contient(s))
            continue;
        PourChaqueDirection(*z, [&](int i, int, const DirTVPtr& D) {
            const int t = Graphique::IndiceSupport(D->SupportAdjacent);
            if (adjacentPlace(t))
                pilesLibelles.ajoute(s, t, libelleDe(D),
                                     couleurPalette(i, estCableReseau(D->Cable), D->EstDirectionAjoutee));
        });
    }

    // Pass 1: symbols, spans, legends.
    std::array<std::vector<QString>, 4> legende;
    std::vector<Graphique::BoiteTexte> occupees; // the span labels printed
    int nbAjoutes = 0;
    for (const ZORPtr& z : *ggZORCol()) {
        z->EstDessine = false;
        const int s = Graphique::IndiceSupport(z->Support->Nom);
        if (!artere.contient(s))
            continue;
        ggZOR() = z;
        double x = 0, y = 0;
        tourne(ggXAppuis[size_t(s)], ggYAppuis[size_t(s)], x, y);
        saute([&] { lectbd::DessineSupportPdf(x, y, Xmin, Ymin, Xmax, Ymax, 1.0); });
        // The symbol's place (its circle is a letter of 8.4 points), kept
        // clear of the names.
        saute([&] {
            const double a = 0.7 + 8.4 * pdf.ScaleHeight / Pdf::Height();
            occupees.push_back({x - a, y + a, 2 * a, 2 * a});
        });
        const QString& boitier = z->Support->TypeBoitier;
        if (!boitier.isEmpty() && boitier != QLatin1String("Non"))
            saute([&] {
                pdf.SetCurrentX(x);
                pdf.SetCurrentY(y + 1.5 * pdf.TextHeight(QStringLiteral("*")));
                pdf.SetFontSize(18);
                pdf.Imprime(QStringLiteral("*"), -1, -1, 255, 0, 0);
            });
        PourChaqueDirection(*z, [&](int i, int, const DirTVPtr& D) {
            const QString& c = D->Cable;
            const int couleur = couleurPalette(i, estCableReseau(c), D->EstDirectionAjoutee);
            saute([&] {
                pdf.SetDrawWidth(D->EstDirectionAjoutee ? 2 : 1);
                pdf.SetColor(couleur);
            });
            auto& liste = legende[size_t(i)];
            if (std::find(liste.begin(), liste.end(), c) == liste.end()) {
                liste.push_back(c);
                const int n = int(liste.size());
                saute([&] {
                    pdf.SetFontSize(8);
                    if (D->EstDirectionAjoutee) {
                        ++nbAjoutes;
                        pdf.SetCurrentX(colonneX(4));
                        pdf.SetCurrentY(ligneEntree(nbAjoutes));
                    } else {
                        pdf.SetCurrentX(colonneX(i));
                        pdf.SetCurrentY(ligneEntree(n));
                    }
                    // Cut at its column, its end marked: never over the next
                    // column nor off the page.
                    const Pdf::Provenance provenance(Pdf::Appui(z->Support->Nom), QStringLiteral("câble"));
                    pdf.Imprime(Texte::CoupeAvecPoints(c.trimmed(), 0.95 * W / 5,
                                                       [&](const QString& x) { return pdf.LargeurAffichee(x); }),
                                -1, -1, 0, 0, 0);
                    pdf.SetFontSize(10);
                    pdf.SetDrawWidth(1);
                });
            }
            const int t = Graphique::IndiceSupport(D->SupportAdjacent);
            if (!adjacentPlace(t))
                return;
            const double o = (1 - i) * 0.5;
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            tourne(ggXAppuis[size_t(t)] + o, ggYAppuis[size_t(t)] + o, x1, y1);
            tourne(ggXAppuis[size_t(s)] + o, ggYAppuis[size_t(s)] + o, x2, y2);
            saute([&] { pdf.ligne(x1, y1, x2, y2, couleur); });
            saute([&] {
                pdf.SetFontSize(8);
                pdf.SetFontBold(false);
                // Placed in points of the page (y downwards; the plan's y
                // goes up), then back to the plan's units.
                const double ux = 2 * pdf.TextWidth(QStringLiteral("x")) / pdf.FontSize();
                const double uy = pdf.TextHeight(QStringLiteral("x")) / pdf.FontSize();
                double xs = 0, ys = 0, xt = 0, yt = 0;
                tourne(ggXAppuis[size_t(s)], ggYAppuis[size_t(s)], xs, ys);
                tourne(ggXAppuis[size_t(t)], ggYAppuis[size_t(t)], xt, yt);
                const QString libelle = libelleDe(D);
                const double h = 1.2 * pdf.FontSize();   // a line of text with its spacing
                const QPointF coin = pilesLibelles.coin(s, t, libelle, couleur, QPointF(xs / ux, -ys / uy),
                                                        QPointF(xt / ux, -yt / uy),
                                                        [&](const QString& x) { return pdf.LargeurAffichee(x) / ux; }, h);
                pdf.SetCurrentX(coin.x() * ux);
                pdf.SetCurrentY(-coin.y() * uy);
                pdf.Imprime(libelle, -1, -1, 0, 0, 0);
                occupees.push_back({coin.x() * ux, -coin.y() * uy, pdf.LargeurAffichee(libelle),
                                    pdf.TextHeight(libelle)});
                pdf.SetColor(0);
            });
        });
    }

    // Pass 2: the names, once each.
    saute([&] {
        pdf.SetFontName(QStringLiteral("Arial"));
        pdf.SetFontBold(false);
    });
    // Each name whole within the page, under the legend, clear of the span
    // labels and of the other names: moved up or down from its place when it
    // would be printed over one of them.
    size_t lignesLegende = size_t(nbAjoutes);
    for (const auto& l : legende)
        lignesLegende = std::max(lignesLegende, l.size());
    double basLegende = ligneEntree(int(lignesLegende));
    saute([&] {
        pdf.SetFontSize(8);
        basLegende -= pdf.TextHeight(QStringLiteral("X"));
    });
    Graphique::PlacementTextes places(pdf.XMin, pdf.XMax, pdf.YMax, std::min(pdf.YMin, basLegende));
    for (const Graphique::BoiteTexte& b : occupees)
        places.occupe(b);
    std::map<std::pair<QString, int>, QPointF> nomsPlaces;
    for (const ZORPtr& z : *ggZORCol()) {
        const int s = Graphique::IndiceSupport(z->Support->Nom);
        if (!artere.contient(s))
            continue;
        ggZOR() = z;
        PourChaqueDirection(*z, [&](int, int, const DirTVPtr& D) {
            const int t = Graphique::IndiceSupport(D->SupportAdjacent);
            if (!adjacentPlace(t))
                return;
            const ZORPtr za = ggZORCol()->Item(D->SupportAdjacent, true);
            if (za && za->EstDessine)
                return;
            const QString nom = D->SupportAdjacent.trimmed();
            saute([&] {
                double px = 0, py = 0;
                tourne(ggXAppuis[size_t(t)], ggYAppuis[size_t(t)], px, py);
                pdf.SetFontSize(10);
                const double y = py - pdf.TextHeight(QStringLiteral("X")) / 2;
                pdf.SetFontSize(8);
                const double w = pdf.LargeurAffichee(nom), h = pdf.TextHeight(nom);
                QPointF coin;
                const auto cle = std::make_pair(nom, t);
                if (const auto it = nomsPlaces.find(cle); it != nomsPlaces.end()) {
                    coin = it->second;
                } else {
                    const Graphique::BoiteTexte b = places.place(121, [&](int i) {
                        const int pas = i % 2 ? (i + 1) / 2 : -(i / 2);
                        return Graphique::BoiteTexte{px - w / 2, y - pas * h / 2, w, h};
                    });
                    coin = nomsPlaces[cle] = QPointF(b.x, b.y);
                }
                pdf.SetCurrentX(coin.x());
                pdf.SetCurrentY(coin.y());
                const bool rouge = za && couleurVerdict(*za->Support) == 255;
                const Pdf::Provenance provenance(Pdf::Appui(nom), QStringLiteral("Nom"));
                pdf.Imprime(nom, -1, -1, rouge ? 255 : 0, 0, 0);
            });
            if (za)
                za->EstDessine = true;
        });
    }
    saute([&] { pdf.SetFontSize(10); });
    pdf.EndDoc();
    ihm::ui().pointeur(ihm::Pointeur::Fleche);
    // Opened only when it was written: never an older file of that name.
    if (pdf.DocumentEcrit())
        pdf.Afficher();
    ggZOR() = courant;
}

}
