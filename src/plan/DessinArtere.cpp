#include "plan/DessinArtere.h"
#include "plan/LibellesTravees.h"
#include "plan/GeometrieArtere.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Texte.h"
#include "controls/Canevas.h"
#include "pdf/Graphique.h"
#include <QHash>
#include <vector>

namespace plan {

namespace {

constexpr int kNoir = 0;
constexpr int kRouge = 0xFF;

// Pole calculations of the study by the name of their pole, first one for a name.
class IndexEtude {
public:
    IndexEtude()
    {
        const auto& col = *ggZORCol();
        for (int i = col.Count() - 1; i >= 0; --i)
            m_zors.insert(col.Item(i)->Support->Nom, col.Item(i));
    }
    ZORPtr item(const QString& nom) const { return m_zors.value(nom); }

private:
    QHash<QString, ZORPtr> m_zors;
};

// Black for a reference beginning with "POT" other than "POT" itself and for
// a pole of the electricity network; the verdict colour otherwise.
int couleurNom(const clsSupport& s)
{
    if ((s.RefMirald.toUpper().startsWith(QLatin1String("POT")) && s.RefMirald.trimmed() != QLatin1String("POT"))
        || s.EstERDF())
        return kNoir;
    return couleurVerdict(s);
}

} // namespace

BornesArtere::BornesArtere()
{
    if (ggArtereCourante >= 0 && ggArtereCourante < kNbArteresMax) {
        premier = ggPremierAppuiArtere[size_t(ggArtereCourante)];
        dernier = ggDernierAppuiArtere[size_t(ggArtereCourante)];
    }
}

bool BornesArtere::contient(int s) const
{
    return s >= 0 && s < kNbSlotsPlan - 1 && ggXAppuis[size_t(s)] != kNonPlace && s >= premier && s <= dernier;
}

bool CablesReseau::operator()(const QString& c)
{
    auto it = m_connus.constFind(c);
    if (it != m_connus.constEnd())
        return *it;
    bool r = false;
    saute([&] { r = Utile::EstCableERDF(c); });
    m_connus.insert(c, r);
    return r;
}

int couleurVerdict(const clsSupport& s)
{
    switch (ggChoixCouleur) {
    case 1: return s.Couleur;
    case 2: return s.CouleurRemplacement;
    default: return s.CouleurSansFibre;
    }
}

ClasseTravee classeTravee(int niveau, bool cableReseau, bool ajoutee)
{
    if (ajoutee && !cableReseau)
        return {couleursTravee::Ajoutee, 2};
    switch (niveau) {
    case 0: return {cableReseau ? couleursTravee::Reseau : couleursTravee::Haute, 1};
    case 1: return {couleursTravee::Standard, 1};
    case 2: return {couleursTravee::Basse, 1};
    default: return {couleursTravee::Reseau, 1};
    }
}

void DessineArtere(Canevas& Dessin, const std::array<Canevas*, 4>& LegendeTV, const GeometrieArtere& g,
                   const std::function<void()>& copieFond)
{
    const ZORPtr courant = ggZOR();

    // Set-up: the background, the picture's pixels as the scale.
    saute([&] { Dessin.Cls(); });
    saute([&] {
        if (copieFond)
            copieFond();
    });
    saute([&] { Dessin.Scale(g.XMinPixels, g.YMinPixels, g.XMaxPixels, g.YMaxPixels); });
    Dessin.setFontBold(false);

    std::array<std::vector<QString>, 4> nomsCablesLegende;
    for (int i = 0; i < 4; ++i) {
        Canevas* L = LegendeTV[size_t(i)];
        if (!L)
            continue;
        saute([&] { L->Scale(0, 0, 100, 8); });
        L->Cls();
        L->ForeColor = kNoir;
        L->setFontBold(true);
        L->CurrentX = (100 - L->TextWidth(ggNomsNappes[size_t(i)])) / 2;
        L->CurrentY = 0.5;
        L->Print(ggNomsNappes[size_t(i)]);
        L->setFontBold(false);
    }

    const BornesArtere artere;
    // The plan table does not change while the artery is drawn.
    const Graphique::IndexNomsPlan index;
    const IndexEtude etude;
    const auto X = [](int s) { return ggXPixels[size_t(s)]; };
    const auto Y = [](int s) { return ggYPixels[size_t(s)]; };
    // The cable test is read once per cable name and drawing: a cable missing
    // from the catalogue is reported once, not at every span.
    CablesReseau estCableReseau;
    const QString gabarit = QStringLiteral("12345");
    // Span labels by span: a study has few distinct spans.
    QHash<double, QString> libelles;

    // The poles of the artery with their directions, looked up once for both
    // passes: the slot and the pole calculation of each adjacent pole.
    struct Direction {
        int niveau;
        DirTVPtr D;
        int t;
        ZORPtr za;
    };
    struct Poteau {
        ZORPtr z;
        int s;
        std::vector<Direction> directions;
    };
    std::vector<Poteau> poteaux;
    for (const ZORPtr& z : *ggZORCol()) {
        z->EstDessine = false;
        const int s = Graphique::IndiceSupport(z->Support->Nom);
        if (!artere.contient(s))
            continue;
        Poteau p{z, s, {}};
        PourChaqueDirection(*z, [&](int i, int, const DirTVPtr& D) {
            p.directions.push_back({i, D, Graphique::IndiceSupport(D->SupportAdjacent), etude.item(D->SupportAdjacent)});
        });
        poteaux.push_back(std::move(p));
    }

    // The labels of the spans, stacked by the pair of poles they join.
    const auto libelleDe = [&](const DirTVPtr& D) {
        auto libelle = libelles.constFind(D->Portee);
        if (libelle == libelles.constEnd())
            libelle = libelles.insert(D->Portee, Texte::LongueurPlan(D->Portee));
        return *libelle;
    };
    plan::LibellesTravees pilesLibelles;
    for (const Poteau& p : poteaux)
        for (const Direction& dir : p.directions)
            if (dir.t >= 0 && dir.t < kNbSlotsPlan - 1)
                pilesLibelles.ajoute(p.s, dir.t, libelleDe(dir.D),
                                     classeTravee(dir.niveau, estCableReseau(dir.D->Cable), dir.D->EstDirectionAjoutee).couleur);

    // Pass 1: symbols, spans, legends.
    for (const Poteau& p : poteaux) {
        const ZORPtr& z = p.z;
        const int s = p.s;
        ggZOR() = z;
        saute([&] { Graphique::DessineSymboleSupport(Dessin, X(s), Y(s), g.XMinMetres, g.YMinMetres, g.XMaxMetres,
                                                     g.YMaxMetres, z->Support->Omega); });
        {
            for (const Direction& dir : p.directions) {
                const int i = dir.niveau;
                const DirTVPtr& D = dir.D;
                const QString& c = D->Cable;
                auto& legende = nomsCablesLegende[size_t(i)];
                const bool connu = std::find(legende.begin(), legende.end(), c) != legende.end();
                const ClasseTravee classe = classeTravee(i, estCableReseau(c), D->EstDirectionAjoutee);
                Dessin.DrawWidth = classe.largeur;
                Dessin.ForeColor = classe.couleur;
                Canevas* L = LegendeTV[size_t(i)];
                if (L)
                    L->ForeColor = classe.couleur;
                if (!connu) {
                    legende.push_back(c);
                    const int n = int(legende.size());
                    if (L) {
                        L->CurrentX = 0;
                        L->CurrentY = n + 1;
                        L->Print(Texte::Str(n));
                        L->CurrentX = 15;
                        L->CurrentY = n + 1;
                        L->Print(c.trimmed());
                    }
                }
                // A direction whose adjacent pole has no slot has nowhere to go.
                const int t = dir.t;
                if (t < 0 || t >= kNbSlotsPlan - 1)
                    continue;
                const double o = (1 - i) * 0.5;
                saute([&] { Dessin.Line(X(t) + o, Y(t) + o, X(s) + o, Y(s) + o, classe.couleur); });
                const QString libelle = libelleDe(D);
                const QPointF coin =
                    pilesLibelles.coin(s, t, libelle, classe.couleur, QPointF(X(s), Y(s)), QPointF(X(t), Y(t)),
                                       [&](const QString& x) { return Dessin.TextWidth(x); }, Dessin.TextHeight(gabarit));
                Dessin.CurrentX = coin.x();
                Dessin.CurrentY = coin.y();
                Dessin.Print(libelle);
                Dessin.ForeColor = kNoir;
                if (!dir.za)
                    saute([&] { Dessin.Circle(X(t), Y(t), 0.2, kNoir); });
            }
        }
        Dessin.DrawWidth = 1;
    }

    // Pass 2: names and box markers, in bold (the names are written in bold
    // and the markers follow them at each direction).
    Dessin.setFontBold(true);
    for (const Poteau& p : poteaux) {
        const ZORPtr& z = p.z;
        const int s = p.s;
        ggZOR() = z;
        const QString& boitier = z->Support->TypeBoitier;
        const bool marque = !boitier.isEmpty() && boitier != QLatin1String("Non");
        bool etoile = false;
        {
            for (const Direction& dir : p.directions) {
                const DirTVPtr& D = dir.D;
                const int t = dir.t;
                if (t < 0 || t >= kNbSlotsPlan - 1)
                    continue;
                const ZORPtr& za = dir.za;
                Dessin.ForeColor = kNoir;
                bool ecrit = true;
                if (za) {
                    Dessin.ForeColor = couleurNom(*za->Support);
                    if (za->EstDessine)
                        ecrit = false;
                    else
                        za->EstDessine = true;
                }
                if (ecrit) {
                    const QString nom = D->SupportAdjacent.trimmed();
                    Dessin.CurrentX = X(t) - Dessin.TextWidth(nom) / 2;
                    Dessin.CurrentY = Y(t);
                    Dessin.Print(nom);
                }
                // The marker is printed at the pole's first direction whose
                // adjacent pole has a slot; printing it again at each further
                // direction, at the same place, would change nothing.
                if (marque && !etoile) {
                    etoile = true;
                    Dessin.CurrentX = X(s);
                    Dessin.CurrentY = Y(s) - Dessin.TextHeight(QStringLiteral("*"));
                    Dessin.ForeColor = kRouge;
                    Dessin.setFontSize(18);
                    Dessin.Print(QStringLiteral("*"));
                    Dessin.ForeColor = kNoir;
                    Dessin.setFontSize(8);
                }
            }
        }
    }
    // A pole no direction of the artery reaches (an artery of one pole) has
    // its name under it all the same.
    for (const Poteau& p : poteaux) {
        const ZORPtr& z = p.z;
        const QString nom = z->Support->Nom.trimmed();
        if (z->EstDessine || nom.isEmpty())
            continue;
        z->EstDessine = true;
        Dessin.ForeColor = couleurNom(*z->Support);
        Dessin.CurrentX = X(p.s) - Dessin.TextWidth(nom) / 2;
        Dessin.CurrentY = Y(p.s);
        Dessin.Print(nom);
    }
    Dessin.ForeColor = kNoir;
    Dessin.setFontBold(false);

    Dessin.ScalePixels();
    ggZOR() = courant;
}

}
