// The engineering rules of the proposal filter, one case per rule in each mode.
#include "results/FiltreRemplacement.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

struct Cas {
    const char* nom;
    bool renforcement;
    std::function<void(clsSupport& S, clsSupport& P)> prepare;
    int couleurP;
    std::vector<int> attendu;
};

// A studied pole and a proposal that every rule of the mode lets through.
void base(bool renforcement, clsSupport& S, clsSupport& P)
{
    // The studied pole shared by every case; each case's prepare changes only the fields its rule
    // looks at.
    S.RefMirald = "NXX7";
    S.Classe = "NXX";
    S.Nature = "NX";
    S.Hauteur = 7;
    S.Milieu = "TER";
    // The exact spellings "Non" matter: the case at 165 shows that "NON" is not taken as "Non" and
    // lets rule 23 fire.
    S.VoisinageElec = "Non";
    S.Strategique = "Non";
    S.Vehicule = "Non";
    S.DemandeHauteur = 0;
    // Each mode gets its own proposal, because a reinforcement proposal must keep the pole's
    // nature "NX" (rule 7), while a replacement proposal is judged against other lists.
    if (renforcement) {
        P.RefMirald = "R7";
        P.Classe = "R1";
        P.Nature = "NX";
    } else {
        P.RefMirald = "FC7 MAX";
        P.Classe = "FX";
        P.Nature = "F";
    }
    P.Hauteur = 7;
}

// Colour codes passed as couleurP. In the cases, only Orange fires a rule: rule 15, and only in
// reinforcement mode.
const int Vert = 0xC000;
const int Orange = 0x80FF;

// Builds a new list on each call, so no case can alter another's data.
std::vector<Cas> cas()
{
    // Each name starts with the rule it targets. A case whose expected list is empty shows a
    // condition under which that rule stays silent.
    return {
        {"base renforcement", true, [](clsSupport&, clsSupport&) {}, Vert, {}},
        {"base remplacement", false, [](clsSupport&, clsSupport&) {}, Vert, {}},
        {"1 IN8 renforcement", true, [](clsSupport& S, clsSupport&) { S.Vehicule = " IN8 "; }, Vert, {1}},
        {"1 IN8 remplacement", false, [](clsSupport& S, clsSupport&) { S.Vehicule = "IN8"; }, Vert, {1}},
        {"2 S45", true, [](clsSupport&, clsSupport& P) { P.RefMirald = "R7 S45"; }, Vert, {2}},
        {"3 D30", true, [](clsSupport&, clsSupport& P) { P.RefMirald = "R7 D30"; }, Vert, {3}},
        {"4 D45", true, [](clsSupport&, clsSupport& P) { P.RefMirald = "R7 D45"; }, Vert, {4}},
        {"5 S30 sur classe NXX", true, [](clsSupport&, clsSupport& P) { P.RefMirald = "R7 S30"; }, Vert, {5}},
        {"5 S30 sur classe NX", true,
         [](clsSupport& S, clsSupport& P) {
             // The padded class " NX " still counts as NX here, so rule 5 is silenced as for a
             // plain NX pole.
             S.Classe = " NX ";
             P.RefMirald = "R7 S30";
         },
         Vert, {}},
        {"6 ANC sur classe NX", true,
         [](clsSupport& S, clsSupport& P) {
             // Rule 6 is the mirror of rule 5: ANC is refused on an NX pole and passes on the base
             // NXX pole.
             S.Classe = "NX";
             P.RefMirald = "R7 ANC";
         },
         Vert, {6}},
        {"6 ANC sur classe NXX", true, [](clsSupport&, clsSupport& P) { P.RefMirald = "R7 ANC"; }, Vert, {}},
        {"7 nature", true, [](clsSupport&, clsSupport& P) { P.Nature = "NX "; }, Vert, {7}},
        {"8 classe S", true, [](clsSupport&, clsSupport& P) { P.Classe = " S"; }, Vert, {8}},
        {"9 classe JNX", true, [](clsSupport&, clsSupport& P) { P.Classe = "JNX"; }, Vert, {9}},
        {"10 NXZ sur appui filtre", true, [](clsSupport&, clsSupport& P) { P.Classe = "NXZ"; }, Vert, {10}},
        {"10 NXY sur appui filtre", true, [](clsSupport&, clsSupport& P) { P.Classe = "NXY"; }, Vert, {}},
        {"10 NXY de 10 m", true,
         [](clsSupport& S, clsSupport& P) {
             // Same NX pole as the next case, but at 10 m for both supports. This is enough to let
             // NXY pass, while at the base 7 m rule 10 fires.
             S.Classe = "NX";
             S.Hauteur = 10;
             P.Classe = "NXY";
             P.Hauteur = 10;
         },
         Vert, {}},
        {"10 NXY sur appui NX", true,
         [](clsSupport& S, clsSupport& P) {
             S.Classe = "NX";
             P.Classe = "NXY";
         },
         Vert, {10}},
        {"11 MIN", true, [](clsSupport&, clsSupport& P) { P.RefMirald = "R7 MIN"; }, Vert, {11}},
        {"11 MIN sur appui MIN", true,
         [](clsSupport& S, clsSupport& P) {
             // A MIN proposal passes when the pole's own reference already carries MIN.
             S.RefMirald = "NXX7 MIN";
             P.RefMirald = "R7 MIN";
         },
         Vert, {}},
        {"12 MAX", true, [](clsSupport&, clsSupport& P) { P.RefMirald = "R7 MAX"; }, Vert, {12}},
        {"13 milieu", true, [](clsSupport& S, clsSupport&) { S.Milieu = "AGR"; }, Vert, {13}},
        {"14 hauteur", true, [](clsSupport&, clsSupport& P) { P.Hauteur = 8; }, Vert, {14}},
        {"15 orange", true, [](clsSupport&, clsSupport&) {}, Orange, {15}},
        {"15 ignore en remplacement", false, [](clsSupport&, clsSupport&) {}, Orange, {}},
        {"16 classe filtree", false, [](clsSupport& S, clsSupport&) { S.Classe = "NX"; }, Vert, {16}},
        {"17 H sur S30", false,
         [](clsSupport& S, clsSupport& P) {
             // Only the pole's S30 reference separates this case from case 19, so it isolates rule
             // 17.
             S.Classe = "H2";
             S.RefMirald = "H7 S30";
             P.Classe = "H1";
         },
         Vert, {17}},
        {"18 H et B", false,
         [](clsSupport& S, clsSupport& P) {
             // A B reference with DemandeHauteur still 0 also fires rule 22, so two rules are
             // expected.
             S.Classe = "H2";
             P.Classe = "H1";
             P.RefMirald = "B10";
         },
         Vert, {18, 22}},
        {"19 H sur appui non H", false, [](clsSupport&, clsSupport& P) { P.Classe = "H1"; }, Vert, {19}},
        {"20 FL sur appui H", false,
         [](clsSupport& S, clsSupport& P) {
             // Both an FL reference and an M2 reference on an H pole fire rule 20.
             S.Classe = "H1";
             P.Classe = "R1";
             P.RefMirald = "FL8";
         },
         Vert, {20}},
        {"20 M2 sur appui H", false,
         [](clsSupport& S, clsSupport& P) {
             S.Classe = "H1";
             P.Classe = "R1";
             P.RefMirald = "M24";
         },
         Vert, {20}},
        {"21 B de 8 m avec demande", false,
         [](clsSupport& S, clsSupport& P) {
             // With a height request, B fires rule 21 at 8 m and passes at 10 m.
             S.Classe = "NX";
             S.DemandeHauteur = 1;
             P.Classe = "R1";
             P.RefMirald = "B10";
             P.Hauteur = 8;
         },
         Vert, {21}},
        {"21 B de 10 m avec demande", false,
         [](clsSupport& S, clsSupport& P) {
             S.Classe = "NX";
             S.DemandeHauteur = 1;
             P.Classe = "R1";
             P.RefMirald = "B10";
             P.Hauteur = 10;
         },
         Vert, {}},
        {"22 B sans demande", false,
         [](clsSupport& S, clsSupport& P) {
             S.Classe = "NX";
             P.Classe = "R1";
             P.RefMirald = "B10";
         },
         Vert, {22}},
        {"22 BS0 identique", false,
         [](clsSupport& S, clsSupport& P) {
             // A B reference identical to the pole's own reference escapes rule 22.
             S.Classe = "NX";
             S.RefMirald = "BS0";
             P.Classe = "R1";
             P.RefMirald = "BS0";
         },
         Vert, {}},
        {"23a hors liste B", false, [](clsSupport&, clsSupport& P) { P.RefMirald = "FC9 MAX"; }, Vert, {23}},
        {"23a liste A sous ligne (NON n'est pas Non)", false,
         [](clsSupport& S, clsSupport& P) {
             // A reference from list A under this VoisinageElec value fires rule 23.
             S.VoisinageElec = "NON";
             P.RefMirald = "M47";
         },
         Vert, {23}},
        {"23b ANC hors liste D", false, [](clsSupport& S, clsSupport&) { S.RefMirald = "NXX7 ANC"; }, Vert, {23}},
        {"23b ANC en liste D", false,
         [](clsSupport& S, clsSupport& P) {
             S.RefMirald = "NXX7 ANC";
             P.RefMirald = "FC7 ANC MIN";
         },
         Vert, {}},
        {"23 exemption TDL", false,
         [](clsSupport& S, clsSupport&) {
             // Strategique "TDL" exempts from rule 23 even with a line nearby. The next case's
             // "TRM" does not.
             S.RefMirald = "NXX7 ANC";
             S.Strategique = "TDL";
             S.VoisinageElec = "Oui";
         },
         Vert, {}},
        {"23 sans exemption TRM", false,
         [](clsSupport& S, clsSupport&) {
             S.RefMirald = "NXX7 ANC";
             S.Strategique = "TRM";
             S.VoisinageElec = "Oui";
         },
         Vert, {23}},
        {"24 B38", false,
         [](clsSupport& S, clsSupport& P) {
             // B38 fires both rule 22, as any B without a request, and its own rule 24.
             S.Classe = "NX";
             P.Classe = "R1";
             P.RefMirald = "B38";
         },
         Vert, {22, 24}},
        {"25 vehicule sans ligne", false,
         [](clsSupport& S, clsSupport& P) {
             // Rule 25 weighs the proposal's nature against vehicle, strategic, surroundings and
             // line. Across these cases, BE is refused, FM passes only without a line, and NX and
             // M20 pass under a line.
             S.Vehicule = "INV";
             P.Nature = "BE";
         },
         Vert, {25}},
        {"25 strategique sans ligne, metal admis", false,
         [](clsSupport& S, clsSupport& P) {
             S.Strategique = "TRM";
             P.Nature = "FM";
         },
         Vert, {}},
        {"25 milieu sans ligne", false,
         [](clsSupport& S, clsSupport& P) {
             S.Milieu = "AGR";
             P.Nature = "BE";
         },
         Vert, {25}},
        {"25 ligne et strategique", false,
         [](clsSupport& S, clsSupport& P) {
             S.VoisinageElec = "Oui";
             S.Strategique = "TRM";
             P.RefMirald = "FR7";
             P.Nature = "FM";
         },
         Vert, {25}},
        {"25 ligne, nature NX admise", false,
         [](clsSupport& S, clsSupport& P) {
             S.VoisinageElec = "Oui";
             P.RefMirald = "FR7";
             P.Nature = "NX";
         },
         Vert, {}},
        {"25 ligne, M20 admis", false,
         [](clsSupport& S, clsSupport& P) {
             S.VoisinageElec = "Oui";
             S.Milieu = "AGR";
             S.Classe = "NX";
             P.Classe = "R1";
             P.RefMirald = "M20";
             P.Nature = "FM";
         },
         Vert, {}},
        {"25 ligne, beton refuse", false,
         [](clsSupport& S, clsSupport& P) {
             S.VoisinageElec = "Oui";
             P.RefMirald = "FR7";
             P.Nature = "BE";
         },
         Vert, {25}},
        {"26 SOC", false,
         [](clsSupport& S, clsSupport& P) {
             // The SOC surroundings fire rule 26 with an otherwise passing proposal.
             S.Milieu = "SOC";
             P.RefMirald = "FR7";
         },
         Vert, {26}},
        {"27 moins de 7 m", false, [](clsSupport&, clsSupport& P) { P.Hauteur = 6.5; }, Vert, {27}},
        {"28 JNX", false, [](clsSupport&, clsSupport& P) { P.Classe = "JNX"; }, Vert, {28}},
    };
}

}

TEST(FiltreRemplacement, UneRegleParCas)
{
    for (const Cas& c : cas()) {
        // Fresh supports for each case, so no field set by one case's prepare reaches the next.
        clsSupport S, P;
        base(c.renforcement, S, P);
        c.prepare(S, P);
        // The vectors are compared element by element, so the rules must come back in the listed
        // ascending order. The case name labels any failure.
        EXPECT_EQ(filtre::ReglesQuiCachent(S, P, c.renforcement, c.couleurP), c.attendu) << c.nom;
    }
}

TEST(FiltreRemplacement, ToutesLesReglesDuModeSontEvaluees)
{
    // Rules only hide and every one of the mode is evaluated.
    clsSupport S, P;
    base(true, S, P);
    S.Vehicule = "IN8";
    // One reference carries both S45 and MIN, firing rules 2 and 11. Height 8 against the pole's 7
    // fires rule 14.
    P.RefMirald = "R8 S45 MIN";
    P.Hauteur = 8;
    // Vehicle IN8 adds rule 1 and Orange adds rule 15, giving five rules from one call.
    EXPECT_EQ(filtre::ReglesQuiCachent(S, P, true, Orange), (std::vector<int>{1, 2, 11, 14, 15}));
}
