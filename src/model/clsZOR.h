#pragma once
// One pole calculation of a study: the studied pole with its directions on
// four levels, the attachment heights, the hypotheses, the proposals, the
// chosen replacement and the study's general data.
#include "model/Records.h"
#include <QStringList>
#include <array>

class clsSupportCol;

class clsZOR {
public:
    static constexpr int NbNappes = 4;
    static constexpr int NbDirMax = 41;

    clsZOR();

    SupportPtr Support;
    double DirVent = 0;
    int NumHypoDim = 0;
    double AngleRef = 0;
    std::shared_ptr<clsSupportCol> SupportsProposes;
    SupportPtr SupportRetenu;
    SupportPtr SupportInitial;
    SupportPtr SupportRemplacement;
    bool optSupportRemplacement = false;
    int OptionRemplacement = 0;
    double EffortSupplementaire = 0;
    double EffortSupplementaireFibre = 0;
    // The pole whose calculation left the directions' efforts, the governing
    // hypothesis and the connection efforts above (compared, never read).
    const clsSupport* PoleDesEfforts = nullptr;
    int NbHypo = 0;
    bool EstDessine = false;
    QString Commune;
    QString Insee;
    QString Operateur;
    QString Adresse;
    QString Commentaire;
    QString Centre;
    QString SousTraitant;
    QString RefCommande;
    QString DateCommande;

    // The pole's photos as the study holds them, saved or not: photo k is the
    // picture of the file Photos[k - 1] (a file of the photo folder of the
    // study's annex, or a copy the program keeps aside until the save), none
    // when empty. The photo folder changes only when the study is saved.
    std::array<QString, 4> Photos;
    // The name the pole's files bear on the disk (its photos, its pole sheet,
    // its C4 record): its name when the study was read or last saved; empty
    // for a pole the disk does not know yet.
    QString NomFichiers;
    // The sheets of its annex that name this pole, each followed by the name
    // it bears there: sheet, name, sheet, name...
    QStringList Alias;

    int nbDirTV(int r) const;
    void nbDirTV(int r, int n);
    double HAccro(int r) const;
    void HAccro(int r, double h);
    // Get never returns nothing: an empty slot first receives a new direction.
    const DirTVPtr& DirTV(int NumDir, int NumRes);
    void DirTV(int NumDir, int NumRes, DirTVPtr dir);
    const HypoPtr& Hypotheses(int i) const;
    // Takes the study's general data (commune, INSEE code, operator, centre,
    // subcontractor, order reference and date) and hypothesis names of
    // another pole calculation of the study.
    void CopieDonneesGenerales(const clsZOR& source);

    double porteeMax();

    // Saves this pole calculation (always ggZOR) alone into a single-pole
    // study workbook (defined in the workbook library): a new sheet of the
    // study file ggFichierEtude, or, without one, a workbook made from the
    // template under NomFichier, which becomes the study file. True once saved.
    bool ExportResultatsC6(const QString& NomFichier);

private:
    std::array<int, NbNappes> m_nbDirTV{};
    std::array<double, NbNappes> m_HAccro{};
    std::array<std::array<DirTVPtr, NbNappes>, NbDirMax> m_DirTV{};
    std::array<HypoPtr, 4> m_Hypotheses{};
};

using ZORPtr = std::shared_ptr<clsZOR>;

// Runs f(level, index, direction) on every direction of a pole calculation:
// levels 0 to 3, and on each level its directions 0 to nbDirTV - 1 in order.
// A failure goes to the caller.
template <class F> void PourChaqueDirection(clsZOR& zor, F&& f)
{
    for (int n = 0; n < clsZOR::NbNappes; ++n)
        for (int d = 0; d < zor.nbDirTV(n); ++d)
            f(n, d, zor.DirTV(d, n));
}
