/*
 * Looks up and orders the two pole collections. A lookup by position throws ErreurZor
 * AppelIncorrect outside 0 to Count - 1, and a lookup by name returns null when nothing matches.
 */
#include "model/Collections.h"
#include "model/Erreur.h"
#include "model/Helpers.h"

const SupportPtr& clsSupportCol::Item(int i) const
{
    if (i < 0 || i >= Count())
        throw ErreurZor(ErreurZor::AppelIncorrect);
    return m_liste[size_t(i)];
}

void clsSupportCol::TrierSupportsProposes()
{
    // Insertion from the end: a pole goes before the first of the trailing
    // poles it strictly exceeds, so equal values keep their order.
    std::vector<SupportPtr> n;
    n.reserve(m_liste.size());
    for (const auto& p : m_liste) {
        size_t k = n.size();
        // Example with values 5, 9, 9. After 5, the first 9 exceeds it and goes to k = 0, giving
        // 9, 5. The second 9 does not exceed the first 9 and stops at k = 1, giving 9, 9, 5.
        while (k > 0 && p->EffortDispoMin > n[k - 1]->EffortDispoMin)
            --k;
        n.insert(n.begin() + ptrdiff_t(k), p);
    }
    m_liste = std::move(n);
}

const ZORPtr& clsZORCol::Item(int vntIndexKey) const
{
    if (vntIndexKey < 0 || vntIndexKey >= Count())
        throw ErreurZor(ErreurZor::AppelIncorrect);
    return m_liste[size_t(vntIndexKey)];
}

ZORPtr clsZORCol::Item(const QString& vntIndexKey, bool SearchByNom) const
{
    if (!SearchByNom) {
        bool ok = false;
        // The key must parse as a number, otherwise TypeIncompatible is thrown.
        const double v = vntIndexKey.toDouble(&ok);
        if (!ok)
            throw ErreurZor(ErreurZor::TypeIncompatible);
        // The negated test also rejects NaN. "1.7" passes and is truncated to position 1, while
        // "-0.5" is refused.
        if (!(v >= 0 && v < Count()))
            throw ErreurZor(ErreurZor::AppelIncorrect);
        return Item(int(v));
    }
    for (const auto& z : m_liste)
        if (z->Support->Nom == vntIndexKey)
            return z;
    return nullptr;
}

ZORPtr clsZORCol::MemeNom(const QString& nom, const clsZOR* sauf) const
{
    for (const auto& z : m_liste)
        if (z.get() != sauf && z->Support && Utile::MemeFichierAppui(z->Support->Nom, nom))
            return z;
    return nullptr;
}

int clsZORCol::IndexOf(const clsZOR* zor) const
{
    for (size_t i = 0; i < m_liste.size(); ++i)
        if (m_liste[i].get() == zor)
            return int(i);
    return -1;
}
