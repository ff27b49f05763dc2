#pragma once
// The part of a pole's calculation that does not depend on the pole being
// calculated: with the same prepared directions, cables and hypotheses, the
// wind loads, tensions, force components and their sums of every hypothesis
// and wind step are the same for the studied pole, its replacement and every
// catalogue candidate. Only Tau, the DP rule, the nominal efforts and the
// reference rules change from one pole to the next.
//
// The part is built by running the step functions themselves and kept with
// the values it was built from; a calculation whose prepared values differ in
// anything rebuilds it, so results are those of the step-by-step calculation
// to the last bit.
#include "calc/CalculInterne.h"
#include <array>
#include <vector>

namespace calc {

class PartieCommune {
public:
    static constexpr int NbPas = 41;
    using EffortsHypothese = std::array<EffortsPas, NbPas>;

    // Takes the prepared state of zor (after ZORCalc::PrepareCalcul) and makes
    // sure the parts of the hypotheses marked in requises are built. False
    // when the calculation must run step by step instead (values out of the
    // safe range, or a step that fails: the step-by-step calculation then
    // meets the failure itself).
    bool prepare(clsZOR& zor, const clsSupport& propre, const std::array<bool, 4>& requises);

    // Combined efforts of every wind step of hypothesis h for one Tau, one
    // pair of connection efforts and one hypothesis factor.
    const EffortsHypothese& efforts(int h, double Tau, double xSans, double xAvec, double coef);
    // Writes into the directions their effort at step k of hypothesis h.
    void ecritEffortsDirections(clsZOR& zor, int h, int k, double Tau, double coef) const;
    // Writes into the directions H and L as the last step of hypothesis h left them.
    void ecritDernierPas(clsZOR& zor, int h) const;

    // Forgets everything (tests).
    void oublie();

private:
    struct Combinaison {
        double Tau, xSans, xAvec, coef;
        EffortsHypothese efforts;
    };
    struct Hypothese {
        bool construite = false;
        std::vector<SommesPas> sommes;        // per wind step
        std::vector<double> composantes;      // per wind step, direction, FX1 FY1 FX2 FY2
        std::vector<double> H, L;             // per direction, after the last step
        std::vector<Combinaison> combinaisons;
    };

    void construit(clsZOR& zor, int h);

    std::vector<double> m_cle;
    bool m_utilisable = false;
    std::vector<std::pair<int, int>> m_directions; // (d, n) in calculation order
    std::array<Hypothese, 4> m_hypotheses;
};

PartieCommune& partieCommune();

}
