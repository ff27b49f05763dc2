#pragma once
// The proposal list of a pole calculation and the study (list of pole
// calculations with the four study options).
#include "model/Enregistrement.h"
#include "model/clsZOR.h"
#include <vector>

class clsSupportCol {
public:
    void AddObj(const SupportPtr& Objet) { m_liste.push_back(Objet); }
    int Count() const { return int(m_liste.size()); }
    const SupportPtr& Item(int i) const;
    // Stable sort on EffortDispoMin, largest first.
    void TrierSupportsProposes();

    auto begin() const { return m_liste.begin(); }
    auto end() const { return m_liste.end(); }

private:
    std::vector<SupportPtr> m_liste;
};

class clsZORCol : public std::enable_shared_from_this<clsZORCol> {
public:
    int Cuivre = 0;
    int FTTxMutualise = 0;
    int FTTxAmont = 0;
    int FTTxBranchement = 0;

    void AddObj(const ZORPtr& Objet) { m_liste.push_back(Objet); }
    // By zero-based position: fails for a position outside 0 to Count - 1.
    const ZORPtr& Item(int vntIndexKey) const;
    // By name of the studied pole (exact comparison): nothing when absent.
    ZORPtr Item(const QString& vntIndexKey, bool SearchByNom) const;
    // The first pole calculation other than sauf whose pole's name gives the
    // same per-pole export file as nom (Utile::MemeFichierAppui); nothing
    // when none does.
    ZORPtr MemeNom(const QString& nom, const clsZOR* sauf = nullptr) const;
    int Count() const { return int(m_liste.size()); }
    int IndexOf(const clsZOR* zor) const;

    // Reads the study workbook NomFichier into this study, then calculates
    // every pole; reports its own failures. Defined by the workbook library
    // (src/workbook), which a program calling it links.
    void CreationCollection(const QString& NomFichier);

    // Annex exports (defined in the exports library). Each shows its own
    // messages and returns false when it ended on an error.
    // liens: how a link under that name is treated (Refuses for a name the
    // program builds).
    bool ExportAnnexeC7(const QString& NomFichier,
                        enregistrement::Liens liens = enregistrement::Liens::Suivis) const;
    bool GenereFichesMIRALDC4() const;
    bool ExportFicheAppui() const;

    // Annex C6 export of the study (defined in the workbook library). The
    // check shows its own message and returns false when the study lacks
    // what the annex needs. The export recalculates every pole and writes
    // the study and its results into a new "Export n" sheet of a workbook
    // made from NomFichier; true once saved beside the study workbook (or
    // under FichierSortie when given).
    bool ExportResultatsC6OK() const;
    bool ExportResultatsC6(const QString& NomFichier);
    bool ExportResultatsC6(const QString& NomFichier, const QString& FichierSortie);

    auto begin() const { return m_liste.begin(); }
    auto end() const { return m_liste.end(); }

private:
    std::vector<ZORPtr> m_liste;
};

using SupportColPtr = std::shared_ptr<clsSupportCol>;
using ZORColPtr = std::shared_ptr<clsZORCol>;
