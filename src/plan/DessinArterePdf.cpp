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
#include <memory>
#include <tuple>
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

// The page's layout in points from its top edge: the legend under the
// header, the plan under the legend, the notes under the plan.
struct Page {
    double legende = 0;     // top of the legend's titles' row
    double plan = 0;        // top of the plan's room
    double basPlan = 0;     // its foot
};

// Points between the legend's rows: the spacing the legend always had.
constexpr double kRangLegende = 790.0 / 64;
// Room under the plan for the two notes and the margin.
constexpr double kPied = 60;
// What printers leave blank about the sheet's edges, and a little more.
constexpr double kBord = Pdf::BordDesPlans();
// The least room the plan keeps on the page.
constexpr double kPlanMini = 200;

// The stroke from (x1, y1) to (x2, y2) cut to the box [gauche, droite] x
// [bas, haut], its edges included; false when nothing of it lies there.
bool coupeAuCadre(double& x1, double& y1, double& x2, double& y2, double gauche, double droite, double bas,
                  double haut)
{
    double t0, t1;
    if (!Graphique::PartieDansLeCadre(x1, y1, x2, y2, gauche, droite, bas, haut, true, t0, t1))
        return false;
    const double ax = x1, ay = y1, dx = x2 - x1, dy = y2 - y1;
    x1 = ax + t0 * dx;
    y1 = ay + t0 * dy;
    x2 = ax + t1 * dx;
    y2 = ay + t1 * dy;
    return t0 <= t1;
}

// A text's box on the plan: printed at its top (the writer sets the text's
// baseline a line under the running position), its accents and descenders
// within a line and a quarter.
constexpr double kLigne = 1.25;

// The printed artery plan, step by step: the page laid out under the header
// and the legend; the notes and the legend's titles; every pole's symbol
// reserved; the symbols, the spans and their labels; the names; the file
// ended, the writer telling what it printed shortened or not at all.
class PlanArterePdf {
public:
    explicit PlanArterePdf(const GeometrieArtere& g);
    void notesEtTitres();
    void reserveSymboles();
    void dessineTravees();
    void placeNoms();

private:
    // A point of the page (points from its top-left corner) in user units.
    double xPage(double p) const { return gauche + p * metresParPoint; }
    double yPage(double p) const { return haut - p * metresParPoint; }
    double colonneX(int c) const { return xPage(margeGauche + largeurColonne * c); }
    double ligneEntree(int n) const { return yPage(page.legende + (0.8 * n + 1.2) * kRangLegende); }
    void tourne(double x, double y, double& xr, double& yr) const;
    void tourneAppui(int s, double& x, double& y) const { tourne(ggXAppuis[size_t(s)], ggYAppuis[size_t(s)], x, y); }
    static bool adjacentPlace(int t) { return t >= 0 && t < kNbSlotsPlan - 1; }
    Graphique::BoiteTexte boiteA(double x, double y, const QString& texte) const;
    void imprimeDans(const Graphique::BoiteTexte& b, const QString& texte, int rouge) const;
    // The box a pole's symbol takes about its point.
    Graphique::BoiteTexte boiteSymbole(double x, double y) const;
    int lignesDeLaLegende();
    // One cable's entry in its level's column of the legend (or the added
    // cables' one), once.
    void entreeLegende(const ZORPtr& z, int niveau, const DirTVPtr& D);
    // One span from pole s, its label placed once along it.
    void travee(int s, int niveau, int couleur, const DirTVPtr& D);
    void placeLibelle(int s, int t, double o, double x1, double y1, double x2, double y2, int couleur,
                      const DirTVPtr& D);
    // A name's place about its pole (px, py): the nearest free one, never
    // nearer another pole than its own.
    bool cherche(double px, double py, const QString& texte, bool traits, Graphique::BoiteTexte& b);
    void placeNom(const QString& nom, int t, bool rouge);

    Pdf& pdf = ggPdf();
    const BornesArtere artere;
    CablesReseau estCableReseau; // each cable looked up once per drawing
    double a = 0;                // the reference angle, radians
    std::array<double, 4> fenetre{}; // the metre window: x and y least, x and y most
    Page page;
    double metresParPoint = 1, gauche = 0, haut = 0, margeGauche = 0, largeurColonne = 0;
    double planGauche = 0, planDroite = 0, planHaut = 0, planBas = 0;
    std::unique_ptr<Graphique::PlacementTextes> places;
    std::vector<QPointF> poles;
    LibellesTravees pilesLibelles;
    std::map<std::tuple<int, int, QString, int>, QPointF> libellesPlaces;
    std::array<std::vector<QString>, 4> legende;
    int nbAjoutes = 0;
    std::map<std::pair<QString, int>, std::pair<Graphique::BoiteTexte, QString>> nomsPlaces;
    const QString notes[2] = {QStringLiteral("* : PB Fibre"), QStringLiteral("Appui en rouge : utilisation interdite")};
};

// The span label of a direction.
QString libelleDe(const DirTVPtr& D) { return Texte::LongueurPlan(D->Portee); }

PlanArterePdf::PlanArterePdf(const GeometrieArtere& g) : a(ModMain::GradesEnRadians(g.AngleGrades))
{
    const double Xmin = g.XMinMetres, Xmax = g.XMaxMetres, Ymin = g.YMinMetres, Ymax = g.YMaxMetres;
    const double W = Xmax - Xmin, H = Ymax - Ymin;
    fenetre = {Xmin, Ymin, Xmax, Ymax};
    pdf.NomFichier = FichierPlanArtere();
    saute([&] { pdf.CreeFichier(); });
    saute([] { Utile::ImprimeEntetePlan(); });
    // Where the header ends, in points from the top of the page.
    double finEntete = 0;
    saute([&] {
        if (pdf.ScaleHeight != 0)
            finEntete = std::max(0.0, Pdf::Height() * (pdf.CurrentY - pdf.YMin) / (pdf.YMax - pdf.YMin));
    });

    // The page: the legend under the header, the plan under the legend.
    page.legende = finEntete + kRangLegende;
    const double basLegende = page.legende + (0.8 * lignesDeLaLegende() + 1.2) * kRangLegende + 8;
    page.basPlan = Pdf::Height() - kPied;
    page.plan = std::min(basLegende + kRangLegende, page.basPlan - kPlanMini);

    // The scale: the window's height on the plan's room, its width on the
    // page's less the side margins, metres as long across as down; the
    // window's centre in the room's centre.
    const double largeurPoints = Pdf::Width() * (1 - 2 * 0.05 / 1.1);
    const double hauteurPoints = page.basPlan - page.plan;
    if (W != 0 && H != 0)
        metresParPoint = std::max(std::fabs(W) / largeurPoints, std::fabs(H) / hauteurPoints);
    const double cx = (Xmin + Xmax) / 2, cy = (Ymin + Ymax) / 2;
    // User bounds of the page's edges, y upwards.
    gauche = cx - Pdf::Width() / 2 * metresParPoint;
    const double droite = cx + Pdf::Width() / 2 * metresParPoint;
    const double milieuPlan = (page.plan + page.basPlan) / 2;
    haut = cy + milieuPlan * metresParPoint;
    const double bas = haut - Pdf::Height() * metresParPoint;
    // The writer keeps x1 x 1.03, y1 x 1.03, x2 x 0.97 and y2 x 0.97.
    saute([&] { pdf.SetScale(gauche / 1.03, haut / 1.03, droite / 0.97, bas / 0.97); });
    saute([&] { pdf.SetFontSize(10); });
    saute([&] { pdf.SetFontBold(false); });
    // The side margins: at least 5 mm and a little more, where printers print.
    margeGauche = std::max(Pdf::Width() * (0.05 / 2 / 1.1), kBord);
    largeurColonne = (Pdf::Width() - 2 * margeGauche) / 5;

    // The plan's room: strokes and texts are kept within it.
    planGauche = xPage(margeGauche);
    planDroite = xPage(Pdf::Width() - margeGauche);
    planHaut = yPage(page.plan - kRangLegende / 2);
    planBas = yPage(Pdf::Height() - kBord);
    places = std::make_unique<Graphique::PlacementTextes>(planGauche, planDroite, planBas, planHaut);
}

// The legend's rows: as many as the longest of its columns lists.
int PlanArterePdf::lignesDeLaLegende()
{
    std::array<std::vector<QString>, 4> cables;
    int ajoutes = 0;
    for (const ZORPtr& z : *ggZORCol()) {
        if (!artere.contient(Graphique::IndiceSupport(z->Support->Nom)))
            continue;
        PourChaqueDirection(*z, [&](int i, int, const DirTVPtr& D) {
            auto& liste = cables[size_t(i)];
            if (std::find(liste.begin(), liste.end(), D->Cable) != liste.end())
                return;
            liste.push_back(D->Cable);
            if (D->EstDirectionAjoutee)
                ++ajoutes;
        });
    }
    int lignes = ajoutes;
    for (const auto& l : cables)
        lignes = std::max(lignes, int(l.size()));
    return lignes;
}

void PlanArterePdf::tourne(double x, double y, double& xr, double& yr) const
{
    if (a == 0) {
        xr = x;
        yr = y;
    } else {
        Graphique::TourneVecteur(x, y, a, xr, yr);
    }
}

Graphique::BoiteTexte PlanArterePdf::boiteA(double x, double y, const QString& texte) const
{
    return Graphique::BoiteTexte{x, y, pdf.LargeurAffichee(texte), kLigne * pdf.TextHeight(texte)};
}

void PlanArterePdf::imprimeDans(const Graphique::BoiteTexte& b, const QString& texte, int rouge) const
{
    pdf.SetCurrentX(b.x);
    pdf.SetCurrentY(b.y);
    pdf.Imprime(texte, -1, -1, rouge, 0, 0);
}

Graphique::BoiteTexte PlanArterePdf::boiteSymbole(double x, double y) const
{
    // The widest of the symbols in metres, and the circle drawn as a letter
    // of 8.4 points whose top stands at the point.
    const double gaucheS = std::min(x - 2.1, x - 0.35), droiteS = std::max(x + 1.6, x - 0.35 + 6.1 * metresParPoint);
    const double hautS = std::max(y + 0.8, y + 0.7), basS = std::min(y - 0.8, y + 0.7 - 8.6 * metresParPoint);
    return Graphique::BoiteTexte{gaucheS, hautS, droiteS - gaucheS, hautS - basS};
}

void PlanArterePdf::notesEtTitres()
{
    // Notes at the foot of the plan.
    saute([&] {
        pdf.SetCurrentX(xPage(margeGauche));
        pdf.SetCurrentY(yPage(page.basPlan));
        pdf.Imprime(notes[0], -1, -1, 255, 0, 0);
    });
    saute([&] {
        pdf.SetCurrentX(xPage(margeGauche));
        pdf.Imprime(notes[1], -1, -1, 255, 0, 0);
    });
    // Legend titles: the four levels, then the added cables.
    const double ligneTitre = yPage(page.legende + 0.2 * kRangLegende);
    const int couleursNiveaux[4] = {kMagenta, kBleu, kVert, kCyan};
    const auto titre = [&](int c, const QString& texte, int couleur) {
        saute([&] {
            pdf.SetCurrentX(colonneX(c));
            pdf.SetCurrentY(ligneTitre);
            pdf.SetColor(couleur);
            pdf.Imprime(texte, -1, -1, 0, 0, 0);
            const double y = yPage(page.legende + 1.7 * kRangLegende);
            pdf.ligne(colonneX(c), y, colonneX(c) + largeurColonne * metresParPoint / 2, y, 0);
        });
    };
    for (int i = 0; i < 4; ++i)
        titre(i, ggNomsNappes[size_t(i)], couleursNiveaux[i]);
    titre(4, QStringLiteral("Câbles ajoutés"), kRougePalette);
    // The notes keep their place: two lines from the foot of the plan.
    saute([&] {
        Graphique::BoiteTexte b = boiteA(xPage(margeGauche), yPage(page.basPlan), notes[0]);
        b.w = std::max(b.w, pdf.LargeurAffichee(notes[1]));
        b.h += pdf.TextHeight(notes[1]);
        places->occupe(b);
    });
}

void PlanArterePdf::reserveSymboles()
{
    // The span labels, stacked by the pair of poles they join.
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
    // Every symbol's place first: no label nor name over a pole drawn after
    // it.
    for (const ZORPtr& z : *ggZORCol()) {
        const int s = Graphique::IndiceSupport(z->Support->Nom);
        if (!artere.contient(s))
            continue;
        double x = 0, y = 0;
        tourneAppui(s, x, y);
        places->occupe(boiteSymbole(x, y));
        poles.emplace_back(x, y);
    }
}

void PlanArterePdf::entreeLegende(const ZORPtr& z, int i, const DirTVPtr& D)
{
    const QString& c = D->Cable;
    auto& liste = legende[size_t(i)];
    if (std::find(liste.begin(), liste.end(), c) != liste.end())
        return;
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
        // Cut at its column, its end marked: never over the next column nor
        // off the page.
        const Pdf::Provenance provenance(Pdf::Appui(z->Support->Nom), QStringLiteral("câble"));
        pdf.Imprime(Texte::CoupeAvecPoints(c.trimmed(), 0.95 * largeurColonne * metresParPoint,
                                           [&](const QString& x) { return pdf.LargeurAffichee(x); }),
                    -1, -1, 0, 0, 0);
        pdf.SetFontSize(10);
        pdf.SetDrawWidth(1);
    });
}

void PlanArterePdf::travee(int s, int i, int couleur, const DirTVPtr& D)
{
    const int t = Graphique::IndiceSupport(D->SupportAdjacent);
    if (!adjacentPlace(t))
        return;
    const double o = (1 - i) * 0.5;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    tourne(ggXAppuis[size_t(t)] + o, ggYAppuis[size_t(t)] + o, x1, y1);
    tourne(ggXAppuis[size_t(s)] + o, ggYAppuis[size_t(s)] + o, x2, y2);
    // A span to a pole beyond the page (a direction that names no pole of
    // the artery) is drawn up to the plan's edge.
    if (!coupeAuCadre(x1, y1, x2, y2, planGauche, planDroite, planBas, planHaut))
        return;
    saute([&] { pdf.ligne(x1, y1, x2, y2, couleur); });
    places->occupeSegment(x1, y1, x2, y2);
    saute([&] { placeLibelle(s, t, o, x1, y1, x2, y2, couleur, D); });
}

void PlanArterePdf::placeLibelle(int s, int t, double o, double x1, double y1, double x2, double y2, int couleur,
                                 const DirTVPtr& D)
{
    pdf.SetFontSize(8);
    pdf.SetFontBold(false);
    // Placed in points of the page (y downwards; the plan's y goes up), then
    // back to the plan's units: the label of the part of the span on the
    // page.
    const double ux = 2 * pdf.TextWidth(QStringLiteral("x")) / pdf.FontSize();
    const double uy = pdf.TextHeight(QStringLiteral("x")) / pdf.FontSize();
    double xs = 0, ys = 0, xt = 0, yt = 0;
    tourneAppui(s, xs, ys);
    tourneAppui(t, xt, yt);
    if (!coupeAuCadre(xs, ys, xt, yt, planGauche, planDroite, planBas, planHaut)) {
        xs = x2 - o;
        ys = y2 - o;
        xt = x1 - o;
        yt = y1 - o;
    }
    const QString libelle = libelleDe(D);
    const double h = 1.2 * pdf.FontSize(); // a line of text with its spacing
    const QPointF pile = pilesLibelles.coin(s, t, libelle, couleur, QPointF(xs / ux, -ys / uy),
                                            QPointF(xt / ux, -yt / uy),
                                            [&](const QString& x) { return pdf.LargeurAffichee(x) / ux; }, h);
    // Its place in its stack, or, when another text is printed there, the
    // nearest free one along its span; a span drawn from both its poles
    // prints its label once.
    const auto cle = std::make_tuple(std::min(s, t), std::max(s, t), libelle, couleur);
    auto place = libellesPlaces.find(cle);
    if (place == libellesPlaces.end()) {
        const double hl = pdf.TextHeight(libelle);
        const double lx = xt - xs, ly = yt - ys, l = std::hypot(lx, ly);
        const double vx = l > 0 ? lx / l : 1, vy = l > 0 ? ly / l : 0;
        const auto candidat = [&](int i) {
            const int pas = i % 2 ? (i + 1) / 2 : -(i / 2);
            return boiteA(pile.x() * ux + vx * pas * hl, -pile.y() * uy + vy * pas * hl, libelle);
        };
        // Along its span, then farther along it: over another text only when
        // the plan has no room left there.
        Graphique::BoiteTexte b;
        if (!places->placeLibre(41, candidat, b, false) && !places->placeLibre(401, candidat, b, false)) {
            b = candidat(0);
            places->occupe(b);
        }
        place = libellesPlaces.emplace(cle, QPointF(b.x, b.y)).first;
    }
    imprimeDans({place->second.x(), place->second.y(), 0, 0}, libelle, 0);
    pdf.SetColor(0);
}

void PlanArterePdf::dessineTravees()
{
    // Symbols, spans, their labels, the legend's entries.
    for (const ZORPtr& z : *ggZORCol()) {
        z->EstDessine = false;
        const int s = Graphique::IndiceSupport(z->Support->Nom);
        if (!artere.contient(s))
            continue;
        ggZOR() = z;
        double x = 0, y = 0;
        tourneAppui(s, x, y);
        saute([&] {
            lectbd::DessineSupportPdf(x, y, fenetre[0], fenetre[1], fenetre[2], fenetre[3], 1.0);
        });
        const QString& boitier = z->Support->TypeBoitier;
        if (!boitier.isEmpty() && boitier != QLatin1String("Non"))
            saute([&] {
                const double ye = y + 1.5 * pdf.TextHeight(QStringLiteral("*"));
                pdf.SetCurrentX(x);
                pdf.SetCurrentY(ye);
                pdf.SetFontSize(18);
                pdf.Imprime(QStringLiteral("*"), -1, -1, 255, 0, 0);
                places->occupe(boiteA(x, ye, QStringLiteral("*")));
            });
        PourChaqueDirection(*z, [&](int i, int, const DirTVPtr& D) {
            const int couleur = couleurPalette(i, estCableReseau(D->Cable), D->EstDirectionAjoutee);
            saute([&] {
                pdf.SetDrawWidth(D->EstDirectionAjoutee ? 2 : 1);
                pdf.SetColor(couleur);
            });
            entreeLegende(z, i, D);
            travee(s, i, couleur, D);
        });
    }
}

bool PlanArterePdf::cherche(double px, double py, const QString& texte, bool traits, Graphique::BoiteTexte& b)
{
    constexpr int kPlaces = 8, kAnneaux = 24;
    const Graphique::BoiteTexte s = boiteSymbole(px, py);
    const double mx = s.x + s.w / 2, my = s.y - s.h / 2;
    // A blank's width kept clear on either side: two names on one line never
    // read as one.
    const double blanc = 0.25 * pdf.TextHeight(texte);
    const double w = pdf.LargeurAffichee(texte) + 2 * blanc, h = kLigne * pdf.TextHeight(texte);
    if (w > places->droite() - places->gauche())
        return false;
    // A name reads as its pole's only nearer to it than to any other pole.
    const auto distance = [](const Graphique::BoiteTexte& c, double x, double y) {
        const double dx = std::max({c.x - x, 0.0, x - (c.x + c.w)});
        const double dy = std::max({(c.y - c.h) - y, 0.0, y - c.y});
        return std::hypot(dx, dy);
    };
    const auto aSonPole = [&](const Graphique::BoiteTexte& c) {
        const double propre = distance(c, px, py);
        for (const QPointF& p : poles)
            if ((p.x() != px || p.y() != py) && distance(c, p.x(), p.y()) < propre)
                return false;
        return true;
    };
    // A place nearer another pole is no place for it: off the plan.
    const Graphique::BoiteTexte ailleurs{mx, places->haut() + 2 * (places->haut() - places->bas()) + h, w, h};
    const bool libre = places->placeLibre(kPlaces * kAnneaux, [&](int i) {
        const double e = 0.2 * h + (i / kPlaces) * h / 2;
        const double sous = s.y - s.h - e, sur = s.y + e + h;
        const double droiteB = s.x + s.w + e, gaucheB = s.x - e - w;
        Graphique::BoiteTexte c;
        switch (i % kPlaces) {
        case 0: c = {mx - w / 2, sous, w, h}; break;
        case 1: c = {droiteB, my + h / 2, w, h}; break;
        case 2: c = {gaucheB, my + h / 2, w, h}; break;
        case 3: c = {mx - w / 2, sur, w, h}; break;
        case 4: c = {droiteB, sous, w, h}; break;
        case 5: c = {gaucheB, sous, w, h}; break;
        case 6: c = {droiteB, sur, w, h}; break;
        default: c = {gaucheB, sur, w, h}; break;
        }
        return aSonPole(c) ? c : ailleurs;
    }, b, traits);
    b.x += blanc;
    b.w -= 2 * blanc;
    return libre;
}

void PlanArterePdf::placeNom(const QString& nom, int t, bool rouge)
{
    saute([&] {
        double px = 0, py = 0;
        tourneAppui(t, px, py);
        pdf.SetFontSize(8);
        const Pdf::Provenance provenance(pdf, Pdf::Appui(nom), QStringLiteral("Nom"), nom);
        const auto cle = std::make_pair(nom, t);
        auto it = nomsPlaces.find(cle);
        if (it == nomsPlaces.end()) {
            Graphique::BoiteTexte b;
            QString texte = nom;
            bool trouve = cherche(px, py, nom, true, b) || cherche(px, py, nom, false, b);
            const QString points(QChar(0x2026));
            for (QString debut = Texte::SansDernierCaractere(nom); !trouve && !debut.trimmed().isEmpty();
                 debut = Texte::SansDernierCaractere(debut)) {
                const QString court = debut.trimmed() + points;
                if ((trouve = cherche(px, py, court, false, b)))
                    texte = court;
            }
            if (!trouve) {
                pdf.NoteSansPlace();
                texte.clear();
            }
            it = nomsPlaces.emplace(cle, std::make_pair(b, texte)).first;
        }
        if (!it->second.second.isEmpty())
            imprimeDans(it->second.first, it->second.second, rouge ? 255 : 0);
    });
}

void PlanArterePdf::placeNoms()
{
    saute([&] {
        pdf.SetFontName(QStringLiteral("Arial"));
        pdf.SetFontBold(false);
    });
    // Each name within the plan's room, clear of the symbols, the spans,
    // their labels and the other names: under its pole, beside it or over
    // it, the nearest free place first, never nearer another pole than its
    // own; over a span rather than farther; cut to its longest start that
    // finds a place, its end marked, rather than over another text, beside
    // another pole or off the page. The writer tells the names it printed
    // shortened, and those it found no place for.
    for (const ZORPtr& z : *ggZORCol()) {
        const int s = Graphique::IndiceSupport(z->Support->Nom);
        if (!artere.contient(s))
            continue;
        ggZOR() = z;
        PourChaqueDirection(*z, [&](int, int, const DirTVPtr& D) {
            const int t = Graphique::IndiceSupport(D->SupportAdjacent);
            if (!adjacentPlace(t))
                return;
            const QString nom = D->SupportAdjacent.trimmed();
            if (nom.isEmpty())
                return;
            double px = 0, py = 0;
            tourneAppui(t, px, py);
            // A pole beyond the page has no place for its name.
            if (px < planGauche || px > planDroite || py < planBas || py > planHaut)
                return;
            const ZORPtr za = ggZORCol()->Item(D->SupportAdjacent, true);
            if (za && za->EstDessine)
                return;
            placeNom(nom, t, za && couleurVerdict(*za->Support) == 255);
            if (za)
                za->EstDessine = true;
        });
    }
    // A pole no direction of the artery reaches (an artery of one pole) has
    // its name beside it all the same.
    for (const ZORPtr& z : *ggZORCol()) {
        const int s = Graphique::IndiceSupport(z->Support->Nom);
        if (z->EstDessine || !artere.contient(s) || z->Support->Nom.trimmed().isEmpty())
            continue;
        ggZOR() = z;
        placeNom(z->Support->Nom.trimmed(), s, couleurVerdict(*z->Support) == 255);
        z->EstDessine = true;
    }
    saute([&] { pdf.SetFontSize(10); });
}

} // namespace

QString FichierPlanArtere() { return ggFichierListeAppuis + QStringLiteral(".artere.pdf"); }

void DessineArterePdf(const GeometrieArtere& g)
{
    const ZORPtr courant = ggZOR();
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    {
        PlanArterePdf plan(g);
        plan.notesEtTitres();
        plan.reserveSymboles();
        plan.dessineTravees();
        plan.placeNoms();
    }
    // What it printed shortened, or found no place for, the writer tells
    // as it ends the file.
    Pdf& pdf = ggPdf();
    pdf.EndDoc();
    ihm::ui().pointeur(ihm::Pointeur::Fleche);
    // Opened only when it was written: never an older file of that name.
    if (pdf.DocumentEcrit())
        pdf.Afficher();
    ggZOR() = courant;
}

}
