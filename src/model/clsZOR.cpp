/*
 * Holds one pole calculation: the constructor sets default attachment heights for the levels,
 * fills the first twelve direction slots of each level and names the four hypotheses. Every
 * indexed accessor passes its index through borne, so an index out of range throws an ErreurZor
 * instead of reaching past an array. The direction getter fills an empty slot on demand.
 */
#include "model/clsZOR.h"
#include "model/Collections.h"
#include "model/Erreur.h"

namespace {
int borne(int i, int max)
{
    // An index equal to max is already outside: the valid range is 0 to max - 1.
    if (i < 0 || i >= max)
        throw ErreurZor(ErreurZor::IndiceHorsLimites);
    return i;
}
}

clsZOR::clsZOR()
{
    Support = std::make_shared<clsSupport>();
    // Level 3 starts at 0, a height never given.
    m_HAccro = {4.5, 4.7, 4.9, 0};
    // Only directions 0 to 11 are made here; later slots are filled on first use by the DirTV
    // getter.
    for (int r = 0; r < NbNappes; ++r)
        for (int d = 0; d <= 11; ++d)
            m_DirTV[d][r] = std::make_shared<clsDirTV>();
    static const char* noms[4] = {"A1  ", "B1  ", "DP1 ", "    "};
    for (int i = 0; i < 4; ++i) {
        m_Hypotheses[i] = std::make_shared<clsHypo>();
        m_Hypotheses[i]->Nom = QString::fromLatin1(noms[i]);
        m_Hypotheses[i]->Volt = QStringLiteral("BT ");
    }
}

int clsZOR::nbDirTV(int r) const { return m_nbDirTV[borne(r, NbNappes)]; }
void clsZOR::nbDirTV(int r, int n) { m_nbDirTV[borne(r, NbNappes)] = n; }
double clsZOR::HAccro(int r) const { return m_HAccro[borne(r, NbNappes)]; }
void clsZOR::HAccro(int r, double h) { m_HAccro[borne(r, NbNappes)] = h; }

const DirTVPtr& clsZOR::DirTV(int NumDir, int NumRes)
{
    auto& slot = m_DirTV[borne(NumDir, NbDirMax)][borne(NumRes, NbNappes)];
    if (!slot)
        slot = std::make_shared<clsDirTV>();
    return slot;
}

void clsZOR::DirTV(int NumDir, int NumRes, DirTVPtr dir)
{
    m_DirTV[borne(NumDir, NbDirMax)][borne(NumRes, NbNappes)] = std::move(dir);
}

const HypoPtr& clsZOR::Hypotheses(int i) const { return m_Hypotheses[borne(i, 4)]; }

double clsZOR::porteeMax()
{
    double m = 0;
    for (int r = 0; r < NbNappes; ++r)
        for (int d = 0; d < nbDirTV(r); ++d)
            if (DirTV(d, r)->Portee > m)
                m = DirTV(d, r)->Portee;
    // With no direction, or only spans of 0 or less, m stays 0 and 30 m is returned instead.
    return m == 0 ? 30 : m;
}

void clsZOR::CopieDonneesGenerales(const clsZOR& source)
{
    if (&source == this)
        return;
    // Only the names are copied; each hypothesis object stays this pole's own.
    for (int i = 0; i < 4; ++i)
        Hypotheses(i)->Nom = source.Hypotheses(i)->Nom;
    Commune = source.Commune;
    Insee = source.Insee;
    Operateur = source.Operateur;
    Centre = source.Centre;
    SousTraitant = source.SousTraitant;
    RefCommande = source.RefCommande;
    DateCommande = source.DateCommande;
}
