/*
 * Computes, once per set of inputs, the part of a pole calculation that does not depend on the
 * pole being tried. For each required hypothesis it runs the wind, tension and component
 * statements at every wind step, keeping their sums and per-direction components. prepare builds a
 * key from every value those statements read and keeps the stored work while the key is unchanged
 * bit for bit. efforts then combines the sums for a given τ, connection efforts and coefficient,
 * caching each combination. ecritEffortsDirections and ecritDernierPas write back into the
 * directions what the step-by-step calculation would have left.
 */
#include "calc/PartieCommune.h"
#include "calc/EtatCalcul.h"
#include "model/Helpers.h"
#include "calc/ZORCalc.h"
#include <cmath>
#include <cstring>

namespace calc {

namespace {

// Requires equal sizes and equal bits; any change in a value, even 0.0 to -0.0, makes prepare
// forget the stored work.
bool memesBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

bool memeDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Values beyond these sizes are left to the step-by-step calculation, which
// meets their overflows statement by statement; within them, no statement of
// the wind and tension steps can fail and leave an earlier value in place.
constexpr double kGrand = 1e30;
constexpr double kPetit = 1e-30;

}

PartieCommune& partieCommune()
{
    // A single shared part for the whole program, kept across pole calculations so that candidates
    // with the same inputs reuse it.
    static PartieCommune p;
    return p;
}

void PartieCommune::oublie()
{
    m_cle.clear();
    m_utilisable = false;
    m_directions.clear();
    m_hypotheses = {};
}

bool PartieCommune::prepare(clsZOR& zor, const clsSupport& propre, const std::array<bool, 4>& requises)
{
    // Everything the wind, tension and component steps and the sums read.
    std::vector<double> cle;
    std::vector<std::pair<int, int>> directions;
    bool utilisable = true;
    // Each direction below pushes 13 values; the 16 is a fixed allowance for the counts, the
    // hypothesis values and the metal flag.
    cle.reserve(size_t(16 + 13 * (zor.nbDirTV(0) + zor.nbDirTV(1) + zor.nbDirTV(2) + zor.nbDirTV(3))));
    cle.push_back(zor.NbHypo);
    for (int n = 0; n < clsZOR::NbNappes; ++n) {
        cle.push_back(zor.nbDirTV(n));
        // Directions beyond NbDirMax would be cut off by nbDirections, so the shortcut is refused.
        if (zor.nbDirTV(n) > clsZOR::NbDirMax)
            utilisable = false;
    }
    for (int n = 0; n < clsZOR::NbNappes; ++n) {
        for (int d = 0; d < nbDirections(zor, n); ++d) {
            const clsDirTV& D = *zor.DirTV(d, n);
            const clsCable* c = ggCablesCalcul[d][n].get();
            // A direction without a cable is not stored, and the whole shortcut is refused.
            if (!c) {
                utilisable = false;
                continue;
            }
            directions.emplace_back(d, n);
            // A negative linear weight leaves an overload factor of an
            // earlier step in use: not a function of these values alone.
            const double w = ggPoidsLineique[d][n];
            if (w < 0 || (w > 0 && w < kPetit))
                utilisable = false;
            for (double v : {D.Angle, D.Portee, D.teta0, double(D.NbFils), D.Eta, double(D.EstDirectionAjoutee),
                             ggCosDir[d][n], ggSinDir[d][n], ggPoidsLineique[d][n], ggES[d][n], ggT0[d][n], c->Diac,
                             c->Alpha}) {
                cle.push_back(v);
                if (!std::isfinite(v) || std::abs(v) > kGrand)
                    utilisable = false;
            }
        }
    }
    for (int h = 0; h < zor.NbHypo; ++h) {
        const QString& nom = zor.Hypotheses(h)->Nom;
        cle.push_back(nom.trimmed().isEmpty());
        cle.push_back(nom.left(2) == QLatin1String("DP"));
        const clsHypo* hypo = ggHyposCalcul[h].get();
        cle.push_back(hypo != nullptr);
        if (hypo) {
            for (double v : {hypo->Teta, hypo->Prcond, double(hypo->Complementaire)}) {
                cle.push_back(v);
                if (!std::isfinite(v) || std::abs(v) > kGrand)
                    utilisable = false;
            }
        }
    }
    cle.push_back(propre.EstMetal());

    // A new key drops every built hypothesis. An unusable key is kept too, so later calls with the
    // same inputs return false at once.
    if (!memesBits(cle, m_cle)) {
        oublie();
        m_cle = std::move(cle);
        m_directions = std::move(directions);
        m_utilisable = utilisable;
    }
    if (!m_utilisable)
        return false;
    for (int h = 0; h < zor.NbHypo; ++h) {
        // Only the hypotheses the caller needs are built, each once per key.
        if (!requises[h] || m_hypotheses[h].construite)
            continue;
        try {
            construit(zor, h);
        } catch (const std::exception&) {
            // A build failure marks the key unusable, so the build is not retried until the inputs
            // change.
            m_utilisable = false;
            return false;
        }
    }
    return true;
}

void PartieCommune::construit(clsZOR& zor, int h)
{
    Hypothese& hy = m_hypotheses[h];
    const size_t nd = m_directions.size();
    // Components are laid out by step, then by kept direction, four values each: step k, direction
    // i starts at (k × nd + i) × 4. With 10 directions, step 2, direction 3 starts at 92.
    hy.sommes.assign(NbPas, SommesPas{});
    hy.composantes.assign(NbPas * nd * 4, 0);
    for (int k = 0; k < NbPas; ++k) {
        // The 10-grade step matches the ggPasVent that CalculSupport sets, so these steps line up
        // with its loop.
        const double e = -200 + 10 * k;
        ggAngleVent = e * ModMain::RadiansParGrade;
        ZORCalc::CalculeChargesVent(zor, h);
        ZORCalc::CalculeTensions(zor, h);
        ZORCalc::CalculeComposantesEfforts(zor);
        SommeComposantes(zor, hy.sommes[size_t(k)]);
        double* c = hy.composantes.data() + size_t(k) * nd * 4;
        for (const auto& [d, n] : m_directions) {
            *c++ = ggFX1[d][n];
            *c++ = ggFY1[d][n];
            *c++ = ggFX2[d][n];
            *c++ = ggFY2[d][n];
        }
    }
    // H and L are read after the last step, as the step-by-step calculation leaves them.
    hy.H.clear();
    hy.L.clear();
    for (const auto& [d, n] : m_directions) {
        hy.H.push_back(zor.DirTV(d, n)->H);
        hy.L.push_back(zor.DirTV(d, n)->L);
    }
    // Combinations depend on the sums just built, so earlier ones are dropped.
    hy.combinaisons.clear();
    hy.combinaisons.reserve(8);
    hy.construite = true;
}

const PartieCommune::EffortsHypothese& PartieCommune::efforts(int h, double Tau, double xSans, double xAvec,
                                                               double coef)
{
    Hypothese& hy = m_hypotheses[h];
    // A combination matches only when all four parameters have identical bits.
    for (const auto& c : hy.combinaisons)
        if (memeDouble(c.Tau, Tau) && memeDouble(c.xSans, xSans) && memeDouble(c.xAvec, xAvec) &&
            memeDouble(c.coef, coef))
            return c.efforts;
    Combinaison& c = hy.combinaisons.emplace_back();
    c.Tau = Tau;
    c.xSans = xSans;
    c.xAvec = xAvec;
    c.coef = coef;
    for (int k = 0; k < NbPas; ++k)
        c.efforts[size_t(k)] = CombineSommes(hy.sommes[size_t(k)], Tau, xSans, xAvec, coef);
    return c.efforts;
}

void PartieCommune::ecritEffortsDirections(clsZOR& zor, int h, int k, double Tau, double coef) const
{
    const Hypothese& hy = m_hypotheses[h];
    const double* c = hy.composantes.data() + size_t(k) * m_directions.size() * 4;
    for (const auto& [d, n] : m_directions) {
        // With X = 0, each direction's effort carries no connection effort.
        zor.DirTV(d, n)->EffortMaxi = Combine(c[0], c[1], c[2], c[3], 0, Tau, coef);
        c += 4;
    }
}

void PartieCommune::ecritDernierPas(clsZOR& zor, int h) const
{
    // Restores each kept direction's H and L from the last step of hypothesis h.
    const Hypothese& hy = m_hypotheses[h];
    for (size_t i = 0; i < m_directions.size(); ++i) {
        const auto& [d, n] = m_directions[i];
        zor.DirTV(d, n)->H = hy.H[i];
        zor.DirTV(d, n)->L = hy.L[i];
    }
}

}
