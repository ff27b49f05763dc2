// The results display of the current pole calculation: recap per hypothesis,
// identity and surroundings, verdict colours, available efforts, efforts per
// cable, pole diagram and proposals; then the proposal filter.
#include "results/AfficheResultats.h"
#include "calc/Catalogue.h"
#include "calc/Crochets.h"
#include "results/Resultats.h"
#include "controls/Ecran.h"
#include "model/Erreur.h"
#include "results/FiltreRemplacement.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "calc/ZORCalc.h"
#include "results/ZORSupportEnveloppe.h"
#include "refdb/lectbd.h"
#include <QPointer>
#include <QTabWidget>

namespace {

constexpr int Gris = CouleursVerdict::Gris;
constexpr int Vert = CouleursVerdict::Vert;
constexpr int Orange = CouleursVerdict::Orange;
constexpr int Rouge = CouleursVerdict::Rouge;
using ecran::couleurs::JaunePale;
using ecran::couleurs::JauneClair;
using ecran::couleurs::VertClair;
using ecran::couleurs::RougeClair;

// Numbers of the grids and captions: rounded, then in the user's regional form.
QString R(double x) { return Texte::CStr(ModMain::Arrondi(x, 0)); }
QString R1(double x) { return Texte::CStr(ModMain::Arrondi(x, 1)); }
QString nb(double x) { return Texte::CStr(x); }

// A statement of the display, while the window exists: a failure skips it
// and the display goes on.
template <class F> void etape(const QPointer<ZORSupportEnveloppe>& f, F&& fn)
{
    if (f)
        saute(fn);
}

// Recap per hypothesis.
void recap(ZORSupportEnveloppe& f, clsZOR& zor, const clsSupport& S)
{
    f.ListeRecap->setRows(1);
    for (int h = 0; h <= 3; ++h) {
        const HypoPtr& hypo = zor.Hypotheses(h);
        if (!hypo || hypo->Nom.trimmed().isEmpty() || (h == 2 && !S.EstBois()))
            continue;
        const double nominal = hypo->Nom.startsWith(QLatin1String("DP")) ? S.EffortDP : S.EffortN;
        const double e = S.EffortMaxiHypo(h);
        const QString inconnu = QStringLiteral("?");
        QStringList cellules = {hypo->Nom,
                                R(e / 10),
                                R(nominal * 100),
                                nominal > 0 ? R(e / nominal / 10) : inconnu,
                                R((nominal - e / 1000) * 100),
                                nominal > 0 ? R((nominal - e / 1000) / nominal * 100) : inconnu};
        f.ListeRecap->AddItem(cellules.join(QLatin1Char('\t')));
    }
}

// The label of an environment code: the code, or "Non" when it says none.
void environnement(Etiquette* e, const QString& valeur, bool legendeNon)
{
    const QString haut = valeur.toUpper();
    const bool aucun = haut == QLatin1String("NON") || haut.isEmpty();
    e->setCaption(legendeNon && aucun ? QStringLiteral("Non") : valeur);
    e->setBackColor(aucun ? VertClair : RougeClair);
}

// Efforts per cable of the dimensioning hypothesis; gives the span warning.
// The rows, sub-totals, total and rates are all those of the pole whose
// calculation left the directions' efforts (the studied pole, or its
// replacement once confirmed).
bool effortsParCable(const QPointer<ZORSupportEnveloppe>& f, clsZOR& zor, const clsSupport& S)
{
    etape(f, [&] {
        f->BoiteOnglets->setTabText(0, QStringLiteral("  Efforts calculés pour chaque câble, hypothèse ") +
                                           zor.Hypotheses(zor.NumHypoDim)->Nom.trimmed());
    });
    etape(f, [&] { f->ListeResultats->setRows(1); });
    float plusCourte = 999;
    float plusLongue = 0;
    bool avertissement = false;
    clsCable cable;
    const double nominal = S.EffortAComparer;
    for (int n = 0; n <= 3; ++n) {
        const int nbDir = zor.nbDirTV(n);
        for (int d = 0; d < nbDir; ++d) {
            const DirTVPtr D = zor.DirTV(d, n);
            etape(f, [&] {
                const QStringList cellules = {ggNomsNappes[n],
                                              QString::number(d + 1) + QStringLiteral("->") + D->SupportAdjacent,
                                              nb(D->Portee),
                                              D->Cable.trimmed(),
                                              R(D->EffortMaxi / 10),
                                              R(D->EffortMaxi / nominal / 10),
                                              nb(D->Fleche)};
                f->ListeResultats->AddItem(cellules.join(QLatin1Char('\t')));
            });
            etape(f, [&] {
                cable.Nom = D->Cable;
                lectbd::LitCable(cable);
            });
            etape(f, [&] {
                const double defaut = lecture::FlecheInitiale(D->Portee, cable.TypeCable);
                if (std::abs(ModMain::Arrondi(D->Fleche - defaut, 2)) > 0.01) {
                    const int r = f->ListeResultats->Rows() - 1;
                    f->ListeResultats->setCellBackColor(r, 6, Orange);
                }
            });
            plusCourte = std::min(float(D->Portee), plusCourte);
            plusLongue = std::max(float(D->Portee), plusLongue);
        }
        if (plusLongue - 5.0f > plusCourte)
            avertissement = true;
        if (nbDir > 0)
            etape(f, [&] {
                f->ListeResultats->AddItem(QStringLiteral("Sous-Total\t\t\t\t") + R(S.Effort(n) / 10) +
                                           QLatin1Char('\t') + R(S.Effort(n) / nominal / 10));
                const int r = f->ListeResultats->Rows() - 1;
                f->ListeResultats->setCellBackColor(r, 0, r, f->ListeResultats->Cols() - 1, JaunePale);
            });
    }
    etape(f, [&] {
        f->ListeResultats->AddItem(QStringLiteral("Branchements cuivre\t\t\t\t") + R1(zor.EffortSupplementaire / 10) +
                                   QLatin1Char('\t') + R(zor.EffortSupplementaire / nominal / 10));
    });
    etape(f, [&] {
        f->ListeResultats->AddItem(QStringLiteral("Branchements Fibre + PB\t\t\t\t") +
                                   R1(zor.EffortSupplementaireFibre / 10) + QLatin1Char('\t') +
                                   R(zor.EffortSupplementaireFibre / nominal / 10));
    });
    etape(f, [&] {
        f->ListeResultats->AddItem(QStringLiteral("TOTAL\t\t\t\t") + R(S.EffortMaxi / 10) + QLatin1Char('\t') +
                                   R(S.EffortMaxi / nominal / 10));
        const int r = f->ListeResultats->Rows() - 1;
        f->ListeResultats->setCellBackColor(r, 0, r, f->ListeResultats->Cols() - 1, JauneClair);
    });
    return avertissement;
}

void diagramme(const QPointer<ZORSupportEnveloppe>& f)
{
    etape(f, [&] { Graphique::CalculeFenetre(*f->Dessin); });
    etape(f, [&] { Graphique::DessinePlan(*f->Dessin, false, 10, true, *f->DessinLegende); });
}

void propositions(const QPointer<ZORSupportEnveloppe>& f, clsZOR& zor)
{
    etape(f, [&] { f->ListeSupportsProposes->setRows(1); });
    if (!zor.SupportsProposes)
        return;
    etape(f, [&] { zor.SupportsProposes->TrierSupportsProposes(); });
    const SupportPtr remplacement = zor.SupportRemplacement;
    for (const SupportPtr& P : *zor.SupportsProposes) {
        if (!f)
            return;
        // A proposal whose nominal effort is 0 cannot give its rates: no row.
        if (!P || P->EffortAComparer == 0)
            continue;
        Grille* g = f->ListeSupportsProposes;
        etape(f, [&] {
            const double reste = P->EffortAComparer - P->EffortMaxi / 1000;
            const QStringList cellules = {P->RefMirald, P->Description, R(P->EffortN * 100), R(reste * 100),
                                          R(100 - P->EffortMaxi / 1000 / P->EffortAComparer * 100)};
            g->AddItem(cellules.join(QLatin1Char('\t')));
            const int r = g->Rows() - 1;
            if (reste < 0 && P->EstBois())
                g->setCellBackColor(r, 3, r, 4, Orange);
            else
                g->setCellBackColor(r, 5, 0);
            g->setRowData(r, QVariant::fromValue(P));
            if (remplacement && P->RefMirald == remplacement->RefMirald)
                g->setTextMatrix(r, 5, QStringLiteral("1"));
        });
    }
    etape(f, [&] {
        Grille* g = f->ListeSupportsProposes;
        for (int c = 0; c < g->Cols(); ++c)
            g->setColSort(c, c == 4 ? Grille::Tri::NumeriqueCroissant : Grille::Tri::Aucun);
        g->TrieParColonnes();
    });
}

// What the display keeps in the pole for the plan views and the exports:
// its usability (a pole without its yellow label cannot stay), its verdict
// colours with and without the added fibre and of the replacement, its
// available efforts before and after the added cable; and what it shows of
// them.
struct Valeurs {
    int couleurAvec = 0, couleurSans = 0, couleurRemplacement = 0;
    bool avertCuivre = false;
};

Valeurs valeurs(const clsZOR& zor, clsSupport& S)
{
    if (S.o_EtiquetteJaune == 0)
        S.optUtilisable = CodesOuiNon::Non;
    const SupportPtr SR = zor.SupportRemplacement;
    Valeurs v;
    saute([&] { v.couleurAvec = ZORCalc::CouleurSupport(&S); });
    v.avertCuivre = S.ForfaitBranchementsTV == 1 && v.couleurAvec == Rouge;
    v.couleurRemplacement = v.couleurAvec;
    if (SR)
        saute([&] { v.couleurRemplacement = ZORCalc::CouleurSupport(SR.get()); });
    v.couleurSans = ZORCalc::Verdict(S, false);
    if (S.EstERDF()) {
        if (v.couleurAvec == Orange)
            v.couleurAvec = Rouge;
        if (v.couleurSans == Orange)
            v.couleurSans = Rouge;
    }
    S.Couleur = v.couleurAvec;
    S.CouleurSansFibre = v.couleurSans;
    S.CouleurRemplacement = v.couleurRemplacement;
    S.EffortDisponible = ModMain::Arrondi((S.EffortAComparer - S.EffortMaxi / 1000) * 100, 0);
    S.EffortDisponibleAvantFibre = ModMain::Arrondi(S.EffortDispoMinSansFibre / 1000 * 100, 0);
    return v;
}

// The initial pole, to come back to once a replacement is chosen.
void poleInitial(clsZOR& zor, const clsSupport& S)
{
    if (zor.SupportRetenu) {
        auto initial = std::make_shared<clsSupport>();
        initial->RefMirald = S.RefMirald;
        zor.SupportInitial = initial;
    }
}

}

namespace ZORCalc {

bool ReferenceNonCalculee(const QString& RefMirald)
{
    const QString haut = RefMirald.toUpper().left(3);
    return (haut == QLatin1String("POT") && RefMirald.trimmed() != QLatin1String("POT")) || haut == QLatin1String("ORT");
}

bool AppuiNonCalcule(const clsSupport& S) { return ReferenceNonCalculee(S.RefMirald) || S.EstERDF(); }

}

namespace {

// Runs f on the current pole calculation and its studied pole (both held
// meanwhile, each message shown once), the pole's catalogue row read again
// (or as the command's catalogue session read it) and its values kept.
template <class F> void surPoleCourant(F&& f)
{
    calc::MessagesUniques commande;
    const ZORPtr zor = ggZOR();
    if (!zor->Support)
        return;
    const SupportPtr S = zor->Support;
    saute([&] { calc::LitSupport(*S); });
    f(*zor, *S, valeurs(*zor, *S));
}

void affiche(clsZOR& zor, clsSupport& S, const Valeurs& v)
{
    // Handlers that must stay silent during the display test this flag.
    const AffichageEnCours affichage;
    // Referring to the window loads it (and its loading runs this display).
    const QPointer<ZORSupportEnveloppe> f = &zorSupportEnveloppe();
    const bool remplacement = ggAvecRemplacement;
    const SupportPtr SR = zor.SupportRemplacement;
    etape(f, [&] { recap(*f, zor, S); });

    // The pole type shown: the studied one, or "… remplacé par …" with the
    // replacement's description and mode.
    if (remplacement) {
        etape(f, [&] {
            if (SR)
                f->NomSupport->setCaption(S.RefMirald + QStringLiteral(" remplacé par ") + SR->RefMirald);
        });
        etape(f, [&] {
            if (SR)
                f->lblDescription->setCaption(SR->Description);
        });
        etape(f, [&] { f->OptionRemplacement[0]->setValue(zor.OptionRemplacement == 0); });
        etape(f, [&] { f->OptionRemplacement[1]->setValue(zor.OptionRemplacement == 1); });
    } else {
        etape(f, [&] { f->NomSupport->setCaption(S.RefMirald); });
        etape(f, [&] { f->lblDescription->setCaption(S.Description); });
    }
    etape(f, [&] { f->NumSup->setCaption(S.Nom); });
    etape(f, [&] { f->RafraichitPhotos(); });

    // Surroundings of the pole.
    etape(f, [&] {
        f->lblMilieu->setCaption(S.Milieu);
        f->Adresse->setCaption(S.Adresse);
        environnement(f->lblVoisinageElectrique, S.VoisinageElec, false);
        environnement(f->lblInaccessibleVehicule, S.Vehicule, true);
        environnement(f->lblAppuiStrategique, S.Strategique, true);
    });

    etape(f, [&] {
        const bool utilisable = S.optUtilisable == CodesOuiNon::Oui;
        f->lblUtilisable->setCaption(utilisable ? QStringLiteral("Appui utilisable en l'état")
                                                : QStringLiteral("Appui non utilisable en l'état"));
        f->OptionRemplacement[1]->setEnabled(utilisable);
        f->lblUtilisable->setBackColor(S.o_EtiquetteJaune == 0 ? JauneClair : (utilisable ? Vert : Orange));
    });

    int couleurAvec = v.couleurAvec, couleurSans = v.couleurSans;
    const int couleurRemplacement = v.couleurRemplacement;
    const bool avertCuivre = v.avertCuivre;

    // Poles that are not calculated show grey.
    if (ZORCalc::AppuiNonCalcule(S)) {
        etape(f, [&] { f->NumSup->setBackColor(Gris); });
        couleurAvec = couleurSans = Gris;
        etape(f, [&] {
            f->framePrincipale->hide();
            f->ListeRecap->hide();
        });
    } else {
        etape(f, [&] { f->NumSup->setBackColor(remplacement ? couleurRemplacement : couleurAvec); });
        etape(f, [&] {
            f->framePrincipale->show();
            f->ListeRecap->show();
        });
    }

    // Available efforts before and after the added cable and on the replacement.
    etape(f, [&] {
        if (SR) {
            f->EffortDisponibleRemplacement->setCaption(R((SR->EffortAComparer - SR->EffortMaxi / 1000) * 100));
            f->EffortDisponibleRemplacement->setBackColor(couleurRemplacement);
            f->TauxDisponibleRemplacement->setBackColor(couleurRemplacement);
        } else {
            f->EffortDisponibleRemplacement->setCaption(QString());
            f->TauxDisponibleRemplacement->setCaption(QString());
            f->EffortDisponibleRemplacement->setBackColor(JaunePale);
            f->TauxDisponibleRemplacement->setBackColor(JaunePale);
        }
    });
    const double dispo = S.EffortDisponible;
    etape(f, [&] {
        f->EffortDisponible->setCaption(nb(dispo));
        f->EffortDisponible->setBackColor(couleurAvec);
        f->TauxDisponible->setBackColor(couleurAvec);
    });
    const double dispoAvant = S.EffortDisponibleAvantFibre;
    etape(f, [&] {
        f->EffortDisponibleAvantFibre->setCaption(nb(dispoAvant));
        f->EffortDisponibleAvantFibre->setBackColor(couleurSans);
        f->TauxDisponibleAvantFibre->setBackColor(couleurSans);
    });

    if (S.EffortAComparer != 0) {
        // Available rates (a rate whose divisor is 0 keeps its text).
        // Each rate stands beside the effort of the same pole: the studied
        // pole's also in the replacement display, so that no rate of a pole
        // shown earlier stays beside this one's effort.
        etape(f, [&] {
            if (remplacement && SR)
                f->TauxDisponibleRemplacement->setCaption(
                    SR->EffortAComparer != 0 ? R(100 - SR->EffortMaxi / 1000 / SR->EffortAComparer * 100)
                                             : QString());
        });
        etape(f, [&] { f->TauxDisponible->setCaption(R(100 - S.EffortMaxi / 1000 / S.EffortAComparer * 100)); });
        etape(f, [&] {
            if (S.EffortAComparerSansFibre != 0)
                f->TauxDisponibleAvantFibre->setCaption(
                    R(100 - S.EffortMaxiSansFibre / 1000 / S.EffortAComparerSansFibre * 100));
        });
        // Efforts per cable, plan and proposals.
        const clsSupport& poleDesLignes =
            SR && zor.PoleDesEfforts == SR.get() && SR->EffortAComparer != 0 ? *SR : S;
        const bool avertPortees = effortsParCable(f, zor, poleDesLignes);
        diagramme(f);
        propositions(f, zor);
        // Warnings: a calculation far beyond the nominal effort, unbalanced
        // spans, copper connections to calculate for real.
        etape(f, [&] { f->gbErreurCalcul->setVisible(S.EffortMaxi / 1000 / S.EffortAComparer > 3); });
        etape(f, [&] { f->lblAvertPortees->setVisible(avertPortees); });
        etape(f, [&] { f->lblBranchementReel->setVisible(avertCuivre); });
    } else {
        // A pole without a nominal effort to compare (not in the catalogue, or
        // without a governing case) has no rates, cables, diagram or proposals
        // of its own: clear what the previous pole left so that nothing of it
        // is shown, or exported, as this pole's.
        etape(f, [&] {
            f->TauxDisponible->setCaption(QString());
            if (remplacement)
                f->TauxDisponibleRemplacement->setCaption(QString());
            f->TauxDisponibleAvantFibre->setCaption(QString());
        });
        etape(f, [&] { f->ListeResultats->setRows(1); });
        etape(f, [&] { f->ListeSupportsProposes->setRows(1); });
        etape(f, [&] {
            f->Dessin->Cls();
            f->DessinLegende->Cls();
            f->Dessin->Refresh();
        });
        etape(f, [&] {
            f->gbErreurCalcul->hide();
            f->lblAvertPortees->hide();
            f->lblBranchementReel->setVisible(avertCuivre);
        });
    }
    // Orientation box, higher-pole request and proposal filter (also for a
    // pole without a nominal effort, so that its own
    // higher-pole request and filter frames are shown).
    etape(f, [&] { f->Orientation->setTexte(QStringLiteral("0")); });
    etape(f, [&] { f->optDemandeHauteur->setValue(S.DemandeHauteur); });
    etape(f, [&] { f->CauseDemandeHauteur->setTexte(S.CauseDemandeHauteur); });
    etape(f, [&] { f->FiltreRemplacement(); });

    poleInitial(zor, S);
}

}

namespace ZORCalc {

void AfficheResultats() { surPoleCourant(affiche); }

void ValeursResultats()
{
    surPoleCourant([](clsZOR& zor, clsSupport& S, const Valeurs&) {
        // The proposals in the order the window would list them.
        if (S.EffortAComparer != 0 && zor.SupportsProposes && zorSupportEnveloppeChargee())
            saute([&] { zor.SupportsProposes->TrierSupportsProposes(); });
        poleInitial(zor, S);
    });
}

}

void ZORSupportEnveloppe::FiltreRemplacement()
{
    try {
        const bool renforcement = OptionRemplacement[1]->Value();
        // The tab's caption follows the mode; every row is shown again.
        BoiteOnglets->setTabText(1, renforcement ? QStringLiteral("Appuis proposés en renforcement")
                                                 : QStringLiteral("Appuis proposés en remplacement"));
        Grille* g = ListeSupportsProposes;
        for (int r = 1; r < g->Rows(); ++r)
            g->setRowHidden(r, false);
        const SupportPtr S = ggZOR()->Support;
        if (!S)
            throw ErreurZor(ErreurZor::ErreurApplication, QStringLiteral("Appui absent"));
        // Each proposal that the filter rules leave out is hidden.
        int visibles = 0;
        for (int r = 1; r < g->Rows(); ++r) {
            const QVariant donnee = g->RowData(r);
            if (!donnee.isValid() || donnee.isNull())
                continue;
            const SupportPtr P = g->RowSupport(r);
            if (!P)
                throw ErreurZor(ErreurZor::TypeIncompatible);
            const int couleurP = renforcement ? ZORCalc::CouleurSupport(P.get()) : 0;
            if (filtre::PropositionCachee(*S, *P, renforcement, couleurP))
                g->setRowHidden(r, true);
            else
                ++visibles;
        }
        // No proposal left for a pole that needs one: say so.
        const int c = EffortDisponible->BackColor();
        if ((c == CouleursVerdict::Rouge || c == CouleursVerdict::Orange) && visibles == 0) {
            gbPasdeSolution->show();
            lblPasdesolution->setCaption(
                renforcement
                    ? QStringLiteral("ZORNX n'a pas de proposition de renforcement pour le calcul de charge sur l'appui")
                    : QStringLiteral(
                          "ZORNX n'a pas de proposition de remplacement pour le calcul de charge sur l'appui"));
        } else {
            gbPasdeSolution->hide();
        }
        // The red-label warning for a pole reachable by a heavy vehicle.
        gbPasdeSolutionIN8->setVisible(S->Vehicule.trimmed() == QLatin1String("IN8"));
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur Filtre remplacement : "), e);
    }
}

void resultats::Installe() { calc::crochets().afficheResultats = [] { ZORCalc::AfficheResultats(); }; }
