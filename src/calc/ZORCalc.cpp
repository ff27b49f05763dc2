/*
 * Prepares and runs the steps of a pole calculation on global arrays indexed by direction and
 * level. PrepareCalcul fills in direction geometry, cable data, sag, initial tension and the
 * hypotheses. Then, for a hypothesis, CalculeChargesVent, CalculeTensions and
 * CalculeComposantesEfforts must run in that order, each reading what the previous one wrote.
 * EvalueEfforts then combines the components into efforts and updates the pole's extremes, and
 * Verdict turns them into a colour. Arithmetic that goes through SI_FINI leaves its target
 * unchanged on a non-finite result, whereas diviser and the sum checks throw ErreurZor. The
 * lecture part interpolates default sags from the in-memory tables and carries new tables over to
 * sags that still follow the old ones.
 */
#include "calc/ZORCalc.h"
#include "calc/Catalogue.h"
#include "calc/CalculInterne.h"
#include "calc/EtatCalcul.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/EtatVectoriel.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "refdb/Base.h"
#include "refdb/lectbd.h"
#include <QSet>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <vector>

// A statement that fails is skipped: its target keeps its value. With finite
// operands, every failure of these statements (division by zero, overflow,
// square root or logarithm out of range) shows as a value that is not finite.
#define SI_FINI(cible, expr)                \
    do {                                    \
        const double v_ = (expr);           \
        if (std::isfinite(v_))              \
            (cible) = v_;                   \
    } while (0)

namespace calc {

// A function-local static, zero before the first failure and shared by every caller.
long& echecsCalcul()
{
    static long n = 0;
    return n;
}

// 0/0 is reported as an overflow and x/0 as a division by zero. A finite check also catches
// quotients too large to hold, such as 1e308 / 1e-10.
double diviser(double a, double b)
{
    if (b == 0)
        throw ErreurZor(a == 0 ? ErreurZor::DepassementCapacite : ErreurZor::DivisionParZero);
    const double q = a / b;
    if (!std::isfinite(q))
        throw ErreurZor(ErreurZor::DepassementCapacite);
    return q;
}

// An empty text means no fault: nothing is counted or shown.
void SignaleDefautCatalogue(const QString& defaut)
{
    if (defaut.isEmpty())
        return;
    compteEchec();
    ihm::ui().message(QStringLiteral("Erreur : ") + defaut);
}

ErreurZor objetNonDefini()
{
    return ErreurZor(ErreurZor::VariableObjetNonDefinie);
}

// With Tau nonzero, each end gives |FX| + |FY|/Tau + X; with Tau zero, it gives the norm plus X.
// The larger end is divided by coef when coef is positive. For example, FX1 300, FY1 200, FX2 100,
// FY2 -400, Tau 2, X 50 gives 450 and 350, so the result is 450, or 300 with coef 1.5. An end that
// is not finite stays 0.
double Combine(double FX1, double FY1, double FX2, double FY2, double X, double Tau, double coef)
{
    double E1 = 0, E2 = 0;
    if (Tau != 0) {
        SI_FINI(E1, std::abs(FX1) + std::abs(FY1) / Tau + X);
        SI_FINI(E2, std::abs(FX2) + std::abs(FY2) / Tau + X);
    } else {
        SI_FINI(E1, std::sqrt(FX1 * FX1 + FY1 * FY1) + X);
        SI_FINI(E2, std::sqrt(FX2 * FX2 + FY2 * FY2) + X);
    }
    double r = Utile::Maxi(E1, E2);
    if (coef > 0)
        SI_FINI(r, r / coef);
    return r;
}

// avec sums every direction, sans leaves out added directions, and nappe holds each level on its
// own. s is reset first so that earlier sums never carry over.
void SommeComposantes(clsZOR& zor, SommesPas& s)
{
    s = SommesPas{};
    for (int n = 0; n < clsZOR::NbNappes; ++n) {
        double* nap = s.nappe[n];
        for (int d = 0; d < nbDirections(zor, n); ++d) {
            const double c[4] = {ggFX1[d][n], ggFY1[d][n], ggFX2[d][n], ggFY2[d][n]};
            const bool ajoutee = zor.DirTV(d, n)->EstDirectionAjoutee;
            for (int i = 0; i < 4; ++i) {
                s.avec[i] = s.avec[i] + c[i];
                nap[i] = nap[i] + c[i];
                if (!ajoutee)
                    s.sans[i] = s.sans[i] + c[i];
            }
        }
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(nap[i]))
                throw ErreurZor(ErreurZor::DepassementCapacite);
    }
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(s.avec[i]) || !std::isfinite(s.sans[i]))
            throw ErreurZor(ErreurZor::DepassementCapacite);
}

// Level efforts are combined with no connection effort. The total without fiber takes xSans and
// the total with fiber takes xAvec.
EffortsPas CombineSommes(const SommesPas& s, double Tau, double xSans, double xAvec, double coef)
{
    EffortsPas e;
    for (int n = 0; n < 4; ++n)
        e.nappe[n] = Combine(s.nappe[n][0], s.nappe[n][1], s.nappe[n][2], s.nappe[n][3], 0, Tau, coef);
    e.sans = Combine(s.sans[0], s.sans[1], s.sans[2], s.sans[3], xSans, Tau, coef);
    e.avec = Combine(s.avec[0], s.avec[1], s.avec[2], s.avec[3], xAvec, Tau, coef);
    return e;
}

// The available effort is the nominal effort (the DP one under a DP hypothesis) times 1000, minus
// the combined effort. For example, EffortN 5 and e.avec 4200 give 800. The minima keep the
// smallest value over all steps, and the level and per-hypothesis maxima keep the largest, in the
// slot of ggNumHypo.
void MetAJourExtremes(clsSupport& S, const EffortsPas& e)
{
    const double N = ggHypoDP ? S.EffortDP : S.EffortN;
    const double dispo = N * 1000 - e.avec;
    if (!std::isfinite(dispo))
        throw ErreurZor(ErreurZor::DepassementCapacite);
    S.EffortDispoMin = Utile::Mini(S.EffortDispoMin, dispo);
    const double dispoSans = N * 1000 - e.sans;
    if (!std::isfinite(dispoSans))
        throw ErreurZor(ErreurZor::DepassementCapacite);
    S.EffortDispoMinSansFibre = Utile::Mini(S.EffortDispoMinSansFibre, dispoSans);
    for (int n = 0; n < 4; ++n)
        ggEffortNappe[n] = Utile::Maxi(ggEffortNappe[n], e.nappe[n]);
    S.EffortMaxiHypo(ggNumHypo, Utile::Maxi(S.EffortMaxiHypo(ggNumHypo), e.avec));
    S.EffortMaxiHypoSansFibre(ggNumHypo, Utile::Maxi(S.EffortMaxiHypoSansFibre(ggNumHypo), e.sans));
}

void SignaleErreurEvaluation(const std::exception& e)
{
    compteEchec();
    signaleErreur(QStringLiteral("Erreur au calcul : "), e);
}

} // namespace calc

using namespace calc;

namespace ZORCalc {

// HSol is recomputed only for a pole whose reference is not INEXISTANT.
void PrepareCalcul(clsZOR& zor, clsSupport& support)
{
    if (support.RefMirald.trimmed() != QLatin1String("INEXISTANT"))
        SI_FINI(support.HSol, calcom::HauteurHorsSol(support.Hauteur));

    // The fourth hypothesis counts only when it has a name.
    zor.NbHypo = zor.Hypotheses(3)->Nom.trimmed().isEmpty() ? 3 : 4;

    for (int n = 0; n < clsZOR::NbNappes; ++n) {
        for (int d = 0; d < nbDirections(zor, n); ++d) {
            clsDirTV& D = *zor.DirTV(d, n);
            const double a = ModMain::GradesEnRadians(D.Angle);
            vectoriel::nettoie();
            SI_FINI(ggCosDir[d][n], std::cos(a));
            SI_FINI(ggSinDir[d][n], std::sin(a));
            {
                // Brings a force at the level's attachment height down to the
                // height above ground; a height of 0 keeps the previous Eta.
                const double q = (zor.HAccro(n) - support.HSol) / support.HSol + 1;
                // For example, HAccro 8 and HSol 6 give q = 2/6 + 1 = 1.333 and Eta = 0.75. HSol 0
                // makes q non-finite.
                if (std::isfinite(q))
                    SI_FINI(D.Eta, 1 / q);
            }
            // The slot is emptied before each reading: a cable that the
            // catalogue does not know carries nothing, rather than the data of
            // whatever cable the slot held for an earlier calculation.
            auto& cable = ggCablesCalcul[d][n];
            if (!cable)
                cable = std::make_shared<clsCable>();
            *cable = clsCable();
            cable->Nom = D.Cable;
            // A direction without a cable name asks the catalogue nothing.
            if (calc::LitCable(*cable))
                SignaleDefautCatalogue(cable->DefautCatalogue);
            else if (!D.Cable.trimmed().isEmpty())
                compteEchec();

            // ES is section times modulus; the weight per unit length is the linear mass times
            // 9.81.
            SI_FINI(ggES[d][n], cable->Sec * cable->E);
            SI_FINI(ggPoidsLineique[d][n], cable->MCond * 9.81);

            // A default sag is taken from the sag table: one it cannot give
            // leaves the span without tension.
            if (!D.ReleveFleche || D.Fleche == 0)
                SignaleDefautCatalogue(lecture::DefautFlecheInitiale(D.Portee, cable->TypeCable));
            // A nonzero sag is rounded to two decimals; a zero sag takes the table value, itself
            // rounded.
            if (D.Fleche != 0)
                SI_FINI(D.Fleche, ModMain::Arrondi(D.Fleche, 2));
            else
                SI_FINI(D.Fleche, ModMain::Arrondi(lecture::FlecheInitiale(D.Portee, cable->TypeCable), 2));
            // The parameter is span² / (8 × sag); for example, span 40 and sag 0.8 give 1600 / 8 /
            // 0.8 = 250. With a zero sag, Parame0 keeps its earlier value, and so does T0 =
            // Parame0 × weight.
            if (D.Fleche != 0)
                SI_FINI(D.Parame0, D.Portee * D.Portee / 8 / D.Fleche);
            SI_FINI(ggT0[d][n], D.Parame0 * ggPoidsLineique[d][n]);
        }
    }

    // The not-found flag is cleared for every hypothesis. An unnamed hypothesis is skipped,
    // leaving its ggHyposCalcul slot as it was.
    for (int h = 0; h < zor.NbHypo; ++h) {
        const QString nom = zor.Hypotheses(h)->Nom.trimmed();
        ggHypoIntrouvable[h] = false;
        if (nom.isEmpty())
            continue;
        auto hypo = std::make_shared<clsHypo>();
        hypo->Nom = nom;
        hypo->Volt = QStringLiteral("BT ");
        ggHyposCalcul[h] = hypo;
        try {
            ggHypoIntrouvable[h] = !calc::LitHypothese(*hypo);
        } catch (const std::exception& e) {
            // The fields not read keep their values; the hypothesis counts as
            // not found, and the failure is said.
            ggHypoIntrouvable[h] = true;
            signaleErreur(QStringLiteral("Erreur : "), e);
        }
    }
}

void CalculeChargesVent(clsZOR& zor, int h)
{
    const clsHypo* hypo = ggHyposCalcul[h].get();
    vectoriel::nettoie();
    for (int n = 0; n < clsZOR::NbNappes; ++n) {
        for (int d = 0; d < nbDirections(zor, n); ++d) {
            const clsDirTV& D = *zor.DirTV(d, n);
            const clsCable* cable = ggCablesCalcul[d][n].get();
            // s·|s| keeps the sign of the wind's side while scaling with the square of the sine;
            // for example, s = -0.5 gives -0.25.
            const double s = std::sin(ModMain::GradesEnRadians(D.Angle) - ggAngleVent);
            if (cable && hypo)
                SI_FINI(ggChargeVent[d][n], cable->Diac * hypo->Prcond * s * std::abs(s));
            const double w = ggPoidsLineique[d][n];
            const double v = ggChargeVent[d][n];
            // The overload coefficient is the ratio of the resulting load to the weight; for
            // example, w = 3 and v = 4 give 5/3. A zero weight keeps the earlier coefficient.
            if (w > 0)
                SI_FINI(ggCoefSurcharge[d][n], std::sqrt(w * w + v * v) / w);
        }
    }
}

void CalculeTensions(clsZOR& zor, int h)
{
    const clsHypo* hypo = ggHyposCalcul[h].get();
    for (int n = 0; n < clsZOR::NbNappes; ++n) {
        for (int d = 0; d < nbDirections(zor, n); ++d) {
            const clsDirTV& D = *zor.DirTV(d, n);
            const clsCable* cable = ggCablesCalcul[d][n].get();
            // Without a cable or hypothesis the solver is not run, and the tension keeps its
            // earlier value before the wire count applies.
            if (cable && hypo) {
                double a = D.Portee, T0 = ggT0[d][n], teta0 = D.teta0, teta = hypo->Teta;
                double m = ggCoefSurcharge[d][n], w = ggPoidsLineique[d][n], ES = ggES[d][n], alpha = cable->Alpha;
                ResoutEquationChangementEtat(a, T0, teta0, teta, m, w, ES, alpha, ggTension[d][n]);
            }
            if (D.NbFils >= 2)
                SI_FINI(ggTension[d][n], ggTension[d][n] * D.NbFils);
        }
    }
}

// Only T is written, even though every argument is passed by reference. A zero weight or zero
// initial tension gives no tension.
void ResoutEquationChangementEtat(double& a, double& T0, double& teta0, double& teta, double& m, double& w,
                                  double& ES, double& alpha, double& T)
{
    vectoriel::nettoie();
    if (w == 0 || T0 == 0) {
        T = 0;
        return;
    }
    T = 0;
    // A T^3 + B T^2 + C = 0, solved as T^3 + 3 b3 T^2 + 2 c2 = 0.
    double A = 0, B = 0, C = 0, b3 = 0, c2 = 0, k = 0, phi = 0, psi = 0;
    SI_FINI(A, 1 / ES);
    SI_FINI(B, a * a * (w * w) / (24 * (T0 * T0)) + (teta - teta0) * alpha - T0 / ES);
    SI_FINI(C, -(a * a * (m * m) * (w * w)) / 24);
    // The reduced form is T³ + 3·b3·T² + 2·c2 = 0, with k = c2/b3³ + 1 choosing the branch.
    SI_FINI(b3, B / 3 / A);
    SI_FINI(c2, C / 2 / A);
    SI_FINI(k, c2 / std::pow(b3, 3) + 1);
    if (std::abs(k) < 1) {
        // Trigonometric branch.
        try {
            // For example, b3 = 1 and c2 = -1 give k = 0 and x = 0, so phi = π/6 and T =
            // 2·cos(π/6) - 1 = 0.732; check: 0.392 + 1.608 - 2 = 0. b3 = 0 makes x non-finite, and
            // phi keeps 0.
            const double x = -(b3 / std::abs(b3)) * k;
            if (std::isfinite(x))
                SI_FINI(phi, calcom::ArcCos(x) / 3);
        } catch (const std::exception&) {
            // phi keeps 0: the tension below stays finite.
        }
        SI_FINI(T, 2 * std::abs(b3) * std::cos(phi) - b3);
    } else {
        // Hyperbolic branch.
        try {
            SI_FINI(psi, calcom::ArgCh(std::abs(k)) / 3);
        } catch (const std::exception&) {
            // psi keeps 0: the tension below stays finite.
        }
        SI_FINI(T, 2 * std::abs(b3) * calcom::Ch(psi) - b3);
    }
}

// Every component is zeroed first, so a direction that fails part way through contributes nothing
// new. A level with more than NbDirMax directions is rejected.
void CalculeComposantesEfforts(clsZOR& zor)
{
    for (int n = 0; n < clsZOR::NbNappes; ++n) {
        for (int d = 0; d < nbDirections(zor, n); ++d)
            ggFX1[d][n] = ggFY1[d][n] = ggFX2[d][n] = ggFY2[d][n] = 0;
        if (zor.nbDirTV(n) > clsZOR::NbDirMax)
            throw ErreurZor(ErreurZor::IndiceHorsLimites);
    }
    for (int n = 0; n < clsZOR::NbNappes; ++n) {
        for (int d = 0; d < nbDirections(zor, n); ++d) {
            clsDirTV& D = *zor.DirTV(d, n);
            const double c = ggCosDir[d][n];
            const double s = ggSinDir[d][n];
            // H is half the span's wind load and L the tension, both brought to the height above
            // ground by dividing by Eta; a zero Eta throws.
            D.H = diviser(D.Portee * ggChargeVent[d][n] / 2, D.Eta);
            D.L = diviser(ggTension[d][n], D.Eta);
            const double H = D.H, L = D.L;
            // With u = (c, s) along the direction and p = (-s, c) across it, end 1 is L·u + H·p
            // and end 2 is L·u - H·p, so that Combine weighs the transverse load on both sides.
            ggFX1[d][n] = L * c - H * s;
            ggFY1[d][n] = L * s + H * c;
            ggFX2[d][n] = L * c + H * s;
            ggFY2[d][n] = L * s - H * c;
        }
    }
}

// The hypothesis factor comes from the global ggCoefHypo.
void CombineEfforts(double& resultat, double FX1, double FY1, double FX2, double FY2, double X, double Tau)
{
    resultat = Combine(FX1, FY1, FX2, FY2, X, Tau, ggCoefHypo);
}

void EvalueEfforts(clsZOR& zor, clsSupport& S, double& EffortAvecFibre, double& EffortSansFibre)
{
    try {
        // A Tau of -1 means none has been chosen yet: the pole's Tau, or TauDP under a DP
        // hypothesis, is taken and kept for later steps.
        if (ggTauCalcul == -1)
            ggTauCalcul = ggHypoDP ? S.TauDP : S.Tau;
        SommesPas sommes;
        SommeComposantes(zor, sommes);
        for (int n = 0; n < clsZOR::NbNappes; ++n)
            for (int d = 0; d < nbDirections(zor, n); ++d)
                CombineEfforts(ggEffortDirection[d][n], ggFX1[d][n], ggFY1[d][n], ggFX2[d][n], ggFY2[d][n], 0,
                               ggTauCalcul);
        // Copper connections count in both totals; fiber connections count only in the total with
        // fiber.
        const EffortsPas e = CombineSommes(sommes, ggTauCalcul, ggEffortBranchementsCuivre,
                                           ggEffortBranchementsCuivre + ggEffortBranchementsFibre, ggCoefHypo);
        MetAJourExtremes(S, e);
        EffortAvecFibre = e.avec;
        EffortSansFibre = e.sans;
    } catch (const std::exception& e) {
        // A failure is counted and reported. The outputs keep their values, and so do any extremes
        // not yet updated.
        SignaleErreurEvaluation(e);
    }
}

int Verdict(const clsSupport& S, bool avecFibre)
{
    if (S.CalculIncomplet)
        return CouleursVerdict::Rouge;
    const double aComparer = avecFibre ? S.EffortAComparer : S.EffortAComparerSansFibre;
    const double maxi = avecFibre ? S.EffortMaxi : S.EffortMaxiSansFibre;
    // For example, EffortAComparer 4 against EffortMaxi 3800 gives 4000 ≥ 3800, so the verdict is
    // green.
    if (aComparer * 1000 >= maxi)
        return CouleursVerdict::Vert;
    if (!S.EstBois())
        return CouleursVerdict::Rouge;
    const auto maxiHypo = [&](int h) { return avecFibre ? S.EffortMaxiHypo(h) : S.EffortMaxiHypoSansFibre(h); };
    // A and B compare hypotheses 0 and 1 with the nominal effort, and C compares hypothesis 2 with
    // twice the DP effort. For example, a maximum of 4500 against EffortN 4 gives 4.5 > 4, so A is
    // true.
    const bool A = maxiHypo(0) / 1000 > S.EffortN;
    const bool B = maxiHypo(1) / 1000 > S.EffortN;
    const bool C = maxiHypo(2) / 1000 > 2 * S.EffortDP;
    // Class NX is red only when A or B holds together with C; the other wooden classes are red as
    // soon as one of them holds.
    if (S.Classe.trimmed() == QLatin1String("NX"))
        return (A || B) && C ? CouleursVerdict::Rouge : CouleursVerdict::Orange;
    return A || B || C ? CouleursVerdict::Rouge : CouleursVerdict::Orange;
}

// A missing pole is reported as not calculated rather than dereferenced.
int CouleurSupport(const clsSupport* S) { return S ? Verdict(*S, true) : CouleursVerdict::NonCalcule; }

} // namespace ZORCalc

namespace lecture {

namespace {

bool cableERDF(const QString& type) { return type == QLatin1String("I") || type == QLatin1String("N"); }

// The default sag rule on the tables given: the first sag below the first
// span, linear between two spans, extended past the last two. Not finite
// when two spans bounding the span are equal.
double flecheSelonTables(double Portee, bool erdf, const TablesFleches& t)
{
    const auto& P = t.portees;
    const auto& S = erdf ? t.flechesERDF : t.fleches;
    if (Portee <= 0)
        return 0;
    if (Portee <= P[0])
        return S[0];
    if (Portee > P[5])
        return S[5] + diviser((S[5] - S[4]) * (Portee - P[5]), P[5] - P[4]);
    for (int i = 0; i <= 4; ++i)
        if (P[i] <= Portee && Portee <= P[i + 1])
            return S[i] + diviser((S[i + 1] - S[i]) * (Portee - P[i]), P[i + 1] - P[i]);
    return 0;
}

}

// Copies the global span and sag tables, so the result stays valid after the tables are edited.
TablesFleches TablesFleches::enMemoire() { return {ggPortees, ggFleches, ggFlechesERDF}; }

// Any failure, including equal bounding spans, is counted and reported, and gives a sag of 0.
// PrepareCalcul then leaves Parame0 unchanged.
double FlecheInitiale(double Portee, const QString& TypeCable)
{
    try {
        const double r = flecheSelonTables(Portee, cableERDF(TypeCable), TablesFleches::enMemoire());
        if (!std::isfinite(r))
            throw ErreurZor(ErreurZor::DepassementCapacite);
        return r;
    } catch (const std::exception& e) {
        compteEchec();
        signaleErreur(QStringLiteral("Erreur détermination conditions initiales : "), e);
        return 0;
    }
}

// An empty text means the default sag can be used.
QString DefautFlecheInitiale(double Portee, const QString& TypeCable)
{
    const bool erdf = cableERDF(TypeCable);
    const TablesFleches t = TablesFleches::enMemoire();
    const auto& P = t.portees;
    const auto& S = erdf ? t.flechesERDF : t.fleches;
    if (!(Portee > 0))
        return {};
    // Spans that do not increase (the rule the sag editor stores by) give no
    // default sag to trust: the interpolation would divide by nothing.
    for (size_t k = 1; k < P.size(); ++k)
        if (!(P[k] > P[k - 1]))
            return lectbd::DefautCatalogue(erdf ? QStringLiteral("FlecheERDF") : QStringLiteral("Fleche"), QString::number(k),
                                           QStringLiteral("Portee"),
                                           QStringLiteral("la portée « %1 » ne suit pas celle de %2 m : les portées doivent "
                                                          "croître")
                                               .arg(Texte::CStr(P[k]), Texte::CStr(P[k - 1])));
    // premiere and derniere are the table rows the interpolation reads. For example, a span of 25
    // between spans 20 and 30 checks rows 1 and 2; a span up to the first checks row 0 only; a
    // span past the last checks rows 4 and 5.
    int premiere = -1;
    if (Portee <= P[0])
        premiere = 0;
    else if (Portee > P[5])
        premiere = 4;
    else
        for (int i = 0; i <= 4 && premiere < 0; ++i)
            if (P[i] <= Portee && Portee <= P[i + 1])
                premiere = i;
    if (premiere < 0)
        return {};
    const int derniere = Portee <= P[0] ? 0 : premiere + 1;
    for (int k = premiere; k <= derniere; ++k) {
        const double f = S[size_t(k)];
        // A sag must be positive, finite and no larger than its own span.
        if (!(f > 0) || !std::isfinite(f) || f > P[size_t(k)])
            return lectbd::DefautCatalogue(erdf ? QStringLiteral("FlecheERDF") : QStringLiteral("Fleche"), QString::number(k),
                                           QStringLiteral("Fleche"),
                                           QStringLiteral("la flèche « %1 » de la portée de %2 m ne peut servir au calcul")
                                               .arg(Texte::CStr(f), Texte::CStr(P[size_t(k)])));
    }
    return {};
}

// Returns how many directions had their sag changed. Only unmeasured sags still equal, to two
// decimals, to the old table's default move to the new default. For example, 0.65 under the old
// table becomes 0.70 under the new one, while a sag set by hand to 0.9 is left alone.
int SuitTablesFleches(const TablesFleches& avant)
{
    const TablesFleches apres = TablesFleches::enMemoire();
    // The electricity-network cables by name, asked once and without a
    // message for a name the catalogue does not know (standard table then,
    // as in the calculation).
    QSet<QString> erdf;
    QSqlQuery& q = lectbd::Execute(TableCable(), QStringLiteral("SELECT \"Nom\" FROM \"Câble\" WHERE \"Type\" IN ('I', 'N')"), {});
    while (q.next())
        erdf.insert(q.value(0).toString());
    // The query is finished before the loop, since lectbd::Execute hands back a query held
    // elsewhere.
    q.finish();
    std::vector<ZORPtr> etude(ggZORCol()->begin(), ggZORCol()->end());
    // The current pole calculation is included even when it is not part of the study.
    if (ggZOR() && std::find(etude.begin(), etude.end(), ggZOR()) == etude.end())
        etude.push_back(ggZOR());
    int changees = 0;
    for (const ZORPtr& z : etude) {
        PourChaqueDirection(*z, [&](int, int, const DirTVPtr& D) {
            if (D->ReleveFleche)
                return;
            const bool reseau = erdf.contains(D->Cable);
            try {
                const double ancienne = flecheSelonTables(D->Portee, reseau, avant);
                const double nouvelle = flecheSelonTables(D->Portee, reseau, apres);
                if (!std::isfinite(ancienne) || !std::isfinite(nouvelle) ||
                    ModMain::Arrondi(D->Fleche, 2) != ModMain::Arrondi(ancienne, 2))
                    return;
                const double fleche = ModMain::Arrondi(nouvelle, 2);
                if (fleche != D->Fleche) {
                    D->Fleche = fleche;
                    ++changees;
                }
            } catch (const ErreurZor&) {
                // Two equal spans around this one: the calculation reports it.
            }
        });
    }
    return changees;
}

}
