/*
 * Decides where a pole is counted on the two sheets of the annex C7 summary. ComptesCommande
 * places an ordered pole and ComptesRestitution places a returned one; each gives zero or more
 * (column, value) cells, and an empty result when its nature, prefix and height match no column.
 * Metal poles take their value from ValeurMetal. Composite poles (nature F) share
 * colonneComposite, whose first column is 10 on the order sheet and 22 on the restitution sheet.
 * EstExclu is the separate test that keeps a replacement off both sheets. No state is shared
 * between calls.
 */
#include "exports/CategoriesC7.h"
#include "model/clsZOR.h"

namespace annexeC7 {

namespace {

// The class is trimmed once, then compared exactly and with case to each listed name; an empty
// list gives false.
bool classeParmi(const QString& Classe, std::initializer_list<const char*> liste)
{
    const QString c = Classe.trimmed();
    for (const char* l : liste)
        if (c == QLatin1String(l))
            return true;
    return false;
}

// Columns of a composite pole by prefix: FL and FC share the first group,
// FR has its own; FC counts 2. -1 when the prefix has no group.
int colonneComposite(const QString& prefixe, double h, int premiere)
{
    int groupe = -1;
    if (prefixe == QLatin1String("FL") || prefixe == QLatin1String("FC"))
        groupe = premiere;
    else if (prefixe == QLatin1String("FR"))
        groupe = premiere + 3;
    if (groupe < 0)
        return -1;
    // Heights must match exactly, so 7.5 m gives -1. For example, an FR pole of 8 m on the
    // restitution sheet gives 22 + 3 + 1 = 26.
    if (h == 7)
        return groupe;
    if (h == 8)
        return groupe + 1;
    if (h == 10)
        return groupe + 2;
    return -1;
}

std::vector<Compte> composite(const clsSupport& s, int premiere)
{
    const QString p = Prefixe(s.RefMirald);
    const int c = colonneComposite(p, s.Hauteur, premiere);
    if (c < 0)
        return {};
    return {{c, p == QLatin1String("FC") ? 2 : 1}};
}

}

// A reference shorter than two characters comes back whole, so "M" matches no prefix rule.
QString Prefixe(const QString& RefMirald) { return RefMirald.left(2); }

int ValeurMetal(const QString& Classe) { return classeParmi(Classe, {"NXMX", "NXMY", "NXMZ", "JNXM"}) ? 2 : 1; }

std::vector<Compte> ComptesCommande(const clsSupport& s)
{
    const double h = s.Hauteur;
    if (s.Nature == QLatin1String("FM")) {
        const QString p = Prefixe(s.RefMirald);
        const int n = ValeurMetal(s.Classe);
        int c = -1;
        // Only M2 has a 10 m order column; ME and M4 at 10 m give no cell.
        if (p == QLatin1String("M2") || p == QLatin1String("ME")) {
            if (h == 7)
                c = 5;
            else if (h == 8)
                c = 6;
            else if (h == 10 && p == QLatin1String("M2"))
                c = 7;
        } else if (p == QLatin1String("M4")) {
            if (h == 7)
                c = 8;
            else if (h == 8)
                c = 9;
        }
        if (c < 0)
            return {};
        // For example, an M4 pole of 8 m with class NXMX gives the single cell {9, 2}.
        return {{c, n}};
    }
    if (s.Nature == QLatin1String("F"))
        return composite(s, 10);
    return {};
}

std::vector<Compte> ComptesRestitution(const clsSupport& s)
{
    const double h = s.Hauteur;
    if (s.Nature == QLatin1String("NX")) {
        // Columns of the wood heights 6.25, 7, 8 and 10 m.
        int i = -1;
        if (h == 6.25)
            i = 0;
        else if (h == 7)
            i = 1;
        else if (h == 8)
            i = 2;
        else if (h == 10)
            i = 3;
        if (i < 0)
            return {};
        // Indexed by the height found above: 10 m goes to column 7, because columns 5 and 6 belong
        // to the BO poles below.
        const int colonnes[] = {2, 3, 4, 7};
        const int c = colonnes[i];
        if (classeParmi(s.Classe, {"NX", "HNX"}))
            return {{c, 1}};
        if (classeParmi(s.Classe, {"NXX", "NXY", "NXZ"}))
            return {{c, 2}};
        if (classeParmi(s.Classe, {"JNX"})) {
            // A twin pole: two poles of the nearest heights, or two of the same.
            switch (i) {
            case 0: return {{2, 2}};
            case 1: return {{2, 1}, {3, 1}};
            case 2: return {{3, 1}, {4, 1}};
            default: return {{7, 2}};
            }
        }
        return {};
    }
    if (s.Nature == QLatin1String("BO")) {
        if (h == 7)
            return {{5, 1}};
        if (h == 8)
            return {{6, 1}};
        return {};
    }
    if (s.Nature == QLatin1String("FM")) {
        const QString p = Prefixe(s.RefMirald);
        const int n = ValeurMetal(s.Classe);
        // Columns for 6, 7, 8 and 10 m; 0 where the height has none.
        struct Ligne {
            const char* prefixe;
            int c6, c7, c8, c10;
        };
        static const Ligne lignes[] = {
            {"MX", 11, 12, 13, 0}, {"MT", 14, 15, 16, 0}, {"M2", 8, 17, 18, 19},
            {"ME", 8, 17, 18, 0},  {"M4", 8, 20, 21, 0},
        };
        // A prefix missing from the table keeps this default row: 6 m gives column 8, 7 m gives 9,
        // 8 m gives 10, and 10 m has none.
        Ligne l{"", 8, 9, 10, 0};
        for (const auto& candidate : lignes)
            if (p == QLatin1String(candidate.prefixe))
                l = candidate;
        // Zero means no column; no real column can be 0, because A counts as 1.
        int c = 0;
        if (h == 6)
            c = l.c6;
        else if (h == 7)
            c = l.c7;
        else if (h == 8)
            c = l.c8;
        else if (h == 10)
            c = l.c10;
        if (c == 0)
            return {};
        return {{c, n}};
    }
    if (s.Nature == QLatin1String("F"))
        return composite(s, 22);
    return {};
}

bool EstExclu(const clsZOR& zor)
{
    // Any option other than 0, or a missing replacement pole, keeps the pole counted.
    if (zor.OptionRemplacement != 0 || !zor.SupportRemplacement)
        return false;
    const clsSupport& s = *zor.SupportRemplacement;
    // The nature is compared as stored; only the class is trimmed.
    return (s.Nature == QLatin1String("NX") && s.Classe.trimmed() == QLatin1String("HNX"))
        || (s.Nature == QLatin1String("FM") && s.Classe.trimmed() == QLatin1String("HFM"));
}

}
