#include "results/FiltreRemplacement.h"
#include "model/Helpers.h"
#include <QStringList>

namespace filtre {

namespace {

const QString Non = QStringLiteral("Non");

bool contient(const QString& texte, const char* morceau) { return texte.contains(QLatin1String(morceau)); }
bool commence(const QString& texte, const char* debut) { return texte.startsWith(QLatin1String(debut)); }
bool parmi(const QString& texte, const QStringList& liste) { return liste.contains(texte); }

const QStringList& listeA()
{
    static const QStringList l = {"FR7", "FR8", "FC7 MAX", "FC8 MAX", "FC7 MIN", "FC8 MIN"};
    return l;
}
const QStringList& listeB()
{
    static const QStringList l = {"MC7 MIN", "MC8 MIN", "MC7 MAX", "MC8 MAX", "FR7",     "FR8",     "M47",
                                  "M48",     "ME7 MIN", "ME8 MIN", "ME7 MAX", "ME8 MAX", "FC7 MAX", "FC8 MAX",
                                  "FC7 MIN", "FC8 MIN", "M20",     "ME0 MIN", "ME0 MAX", "FC0 MAX", "FC0 MIN"};
    return l;
}
const QStringList& listeC()
{
    static const QStringList l = {"FC7 ANC MAX", "FC8 ANC MAX"};
    return l;
}
const QStringList& listeD()
{
    static const QStringList l = {"ME7 ANC MIN", "ME8 ANC MIN", "ME7 ANC MAX", "ME8 ANC MAX", "FC7 ANC MAX",
                                  "FC8 ANC MAX", "FC7 ANC MIN", "FC8 ANC MIN", "MC0 ANC MIN", "MC0 ANC MAX",
                                  "ME0 ANC MIN", "ME0 ANC MAX", "FC0 ANC MAX", "FC0 ANC MIN"};
    return l;
}

void renforcement(const clsSupport& S, const clsSupport& P, int couleurP, std::vector<int>& r)
{
    const QString classeP = P.Classe.trimmed();
    const QString classeS = S.Classe.trimmed();
    if (contient(P.RefMirald, "S45"))
        r.push_back(2);
    if (contient(P.RefMirald, "D30"))
        r.push_back(3);
    if (contient(P.RefMirald, "D45"))
        r.push_back(4);
    if (contient(P.RefMirald, "S30") && classeS != QLatin1String("NX") && classeS != QLatin1String("NXM"))
        r.push_back(5);
    if (contient(P.RefMirald, "ANC") && !parmi(classeS, {"NXX", "NXY", "NXMX", "NXMY"}))
        r.push_back(6);
    if (P.Nature != S.Nature)
        r.push_back(7);
    if (parmi(classeP, {"F", "NX", "NXM", "S"}))
        r.push_back(8);
    if (classeP == QLatin1String("JNX"))
        r.push_back(9);
    if (Utile::EstClasseFiltree(P.Classe) && S.Nature == QLatin1String("NX") && P.Hauteur <= 8 &&
        !(Utile::EstClasseFiltree(S.Classe) && classeP != QLatin1String("NXZ") && classeP != QLatin1String("NXMZ")))
        r.push_back(10);
    if (!contient(S.RefMirald, "MIN") && contient(P.RefMirald, "MIN"))
        r.push_back(11);
    if (!contient(S.RefMirald, "MAX") && contient(P.RefMirald, "MAX"))
        r.push_back(12);
    if (S.Milieu != QLatin1String("TER") && P.Nature.trimmed() == QLatin1String("NX") && !contient(P.RefMirald, "S30") &&
        !Utile::EstClasseFiltree(P.Classe))
        r.push_back(13);
    if (P.Hauteur != S.Hauteur)
        r.push_back(14);
    if (couleurP == CouleursVerdict::Orange)
        r.push_back(15);
}

bool regle23(const clsSupport& S, const clsSupport& P)
{
    const bool ligneProche = S.VoisinageElec != Non;
    if ((P.RefMirald == QLatin1String("FC8 MAX") || P.RefMirald == QLatin1String("FC7 MAX")) &&
        S.Strategique == QLatin1String("TDL") && ligneProche && Utile::EstClasseFiltree(P.Classe))
        return false;
    bool cache = false;
    if (!contient(S.RefMirald, "ANC") && Utile::EstClasseFiltree(S.Classe) &&
        !parmi(P.RefMirald, ligneProche ? listeA() : listeB()))
        cache = true;
    if (contient(S.RefMirald, "ANC") && !parmi(P.RefMirald, ligneProche ? listeC() : listeD()))
        cache = true;
    return cache;
}

bool regle25(const clsSupport& S, const clsSupport& P)
{
    const QString N = P.Nature.trimmed();
    const bool estF = N == QLatin1String("F");
    const bool estFM = N == QLatin1String("FM");
    const bool estM20 = P.RefMirald == QLatin1String("M20");
    bool cache = false;
    if (S.VoisinageElec != Non) {
        if (S.Strategique != Non || S.Vehicule != Non) {
            if (!estF)
                cache = true;
        } else {
            if (S.Milieu != QLatin1String("TER") && !estF && !estM20)
                cache = true;
            if (N != QLatin1String("NX") && !estF && !estM20)
                cache = true;
        }
    } else {
        if (S.Vehicule != Non && !estFM && !estF)
            cache = true;
        if (S.Strategique != Non && !estFM && !estF)
            cache = true;
        if (S.Milieu != QLatin1String("TER") && !estFM && !estF && P.Classe.trimmed() != S.Classe.trimmed())
            cache = true;
    }
    return cache;
}

void remplacement(const clsSupport& S, const clsSupport& P, std::vector<int>& r)
{
    const bool pH = commence(P.Classe, "H");
    if (Utile::EstClasseFiltree(P.Classe) && !Utile::EstClasseFiltree(S.Classe))
        r.push_back(16);
    if (pH && contient(S.RefMirald, "S30"))
        r.push_back(17);
    if (pH && commence(P.RefMirald, "B"))
        r.push_back(18);
    if (pH && !commence(S.Classe, "H"))
        r.push_back(19);
    if (commence(S.Classe, "H") && (commence(P.RefMirald, "FL") || commence(P.RefMirald, "M2")))
        r.push_back(20);
    if (S.DemandeHauteur != 0 && commence(P.RefMirald, "B") && P.Hauteur == 8)
        r.push_back(21);
    if (S.DemandeHauteur == 0 && commence(P.RefMirald, "B") &&
        !(P.RefMirald.trimmed() == QLatin1String("BS0") && P.RefMirald == S.RefMirald))
        r.push_back(22);
    if (regle23(S, P))
        r.push_back(23);
    if (P.RefMirald == QLatin1String("B38") || P.RefMirald == QLatin1String("B37"))
        r.push_back(24);
    if (regle25(S, P))
        r.push_back(25);
    if (S.Milieu == QLatin1String("SOC") && (commence(P.RefMirald, "FR") || commence(P.RefMirald, "MR")))
        r.push_back(26);
    if (P.Hauteur < 7)
        r.push_back(27);
    if (P.Classe.trimmed() == QLatin1String("JNX") && S.Classe.trimmed() != QLatin1String("JNX"))
        r.push_back(28);
}

}

std::vector<int> ReglesQuiCachent(const clsSupport& S, const clsSupport& P, bool modeRenforcement, int couleurP)
{
    std::vector<int> r;
    if (S.Vehicule.trimmed() == QLatin1String("IN8"))
        r.push_back(1);
    if (modeRenforcement)
        renforcement(S, P, couleurP, r);
    else
        remplacement(S, P, r);
    return r;
}

}
