#include "model/Collections.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include <gtest/gtest.h>

TEST(clsSupport, DefautsEtNatures)
{
    clsSupport s;
    EXPECT_TRUE(s.EstBois());
    EXPECT_FALSE(s.EstMetal());
    EXPECT_FALSE(s.EstERDF());
    EXPECT_EQ(s.Hauteur, 7);
    EXPECT_EQ(s.Classe, "NX");
    for (const char* nature : {"nx", " NX", "NX "}) {
        s.Nature = QString::fromLatin1(nature);
        EXPECT_FALSE(s.EstBois()) << nature;
        EXPECT_FALSE(s.EstMetal()) << nature;
    }
    s.Nature = "BO";
    EXPECT_TRUE(s.EstBois());
    s.Nature = "FM";
    EXPECT_TRUE(s.EstMetal());
    s.Nature = "ML";
    EXPECT_TRUE(s.EstMetal());
}

TEST(clsSupport, HauteurSuperieure)
{
    const std::pair<double, double> cas[] = {{6.5, 7}, {0, 7}, {7, 8}, {7.5, 0}, {7.999, 0}, {8, 10}, {10, 10}, {12, 10}};
    for (auto [h, attendu] : cas) {
        clsSupport s;
        s.Hauteur = h;
        EXPECT_EQ(s.HauteurSuperieure(), attendu) << h;
    }
}

TEST(clsSupport, EstERDF)
{
    const std::tuple<const char*, const char*, bool> cas[] = {
        {"EDF EP", "", true},
        {"EDF BT", "", true},
        {"edf bt", "", false},
        {"EDF BT ", "", false},
        {"", "Béton ERDF", true},
        {"", "Bois ERDF", true},
        {"", "Bois ERDF ", false},
        {"", "bois erdf", false},
        {"", "ERDF (Non calculé)", true},
        {"", "Poteau EDF bois ou béton utilisé ou rétrocédé à Vantel", true},
        {"", "Appui électrique bois, béton ou métal", true},
        {"", "Appui commun électrique Bois/Béton/Métal rétrocédé à Vantel", true},
        {"", "Poteau bois", false},
    };
    for (auto [ref, desc, attendu] : cas) {
        clsSupport s;
        s.RefMirald = QString::fromUtf8(ref);
        s.Description = QString::fromUtf8(desc);
        EXPECT_EQ(s.EstERDF(), attendu) << ref << "|" << desc;
    }
}

TEST(clsSupport, ValeursIndexees)
{
    clsSupport s;
    s.Effort(3, 12.5);
    s.EffortMaxiHypo(3, 7);
    s.EffortMaxiHypoSansFibre(0, 2);
    EXPECT_EQ(s.Effort(3), 12.5);
    EXPECT_EQ(s.EffortMaxiHypo(3), 7);
    EXPECT_EQ(s.EffortMaxiHypoSansFibre(0), 2);
    for (int i : {-1, 4}) {
        EXPECT_THROW(s.Effort(i), ErreurZor);
        EXPECT_THROW(s.EffortMaxiHypo(i, 1), ErreurZor);
        EXPECT_THROW(s.EffortMaxiHypoSansFibre(i), ErreurZor);
    }
    EXPECT_EQ(clsSupport::OptionRemplacementStr(0), "Remplacement");
    EXPECT_EQ(clsSupport::OptionRemplacementStr(1), "Renforcement");
    EXPECT_EQ(clsSupport::OptionRemplacementStr(2), "");
}

TEST(clsDirTV, Defauts)
{
    clsDirTV d;
    EXPECT_EQ(d.teta0, 15);
    EXPECT_EQ(d.Portee, 0);
    EXPECT_TRUE(d.Cable.isEmpty());
    EXPECT_FALSE(d.EstDirectionAjoutee);
    EXPECT_EQ(d.NbFils, 0);
}

TEST(clsZOR, Creation)
{
    clsZOR z;
    EXPECT_EQ(z.porteeMax(), 30);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(z.nbDirTV(r), 0);
    EXPECT_EQ(z.HAccro(0), 4.5);
    EXPECT_EQ(z.HAccro(1), 4.7);
    EXPECT_EQ(z.HAccro(2), 4.9);
    EXPECT_EQ(z.HAccro(3), 0);
    EXPECT_EQ(z.Hypotheses(0)->Nom, "A1  ");
    EXPECT_EQ(z.Hypotheses(1)->Nom, "B1  ");
    EXPECT_EQ(z.Hypotheses(2)->Nom, "DP1 ");
    EXPECT_EQ(z.Hypotheses(3)->Nom, "    ");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(z.Hypotheses(i)->Volt, "BT ");
    EXPECT_TRUE(z.DirTV(11, 3)->Cable.isEmpty());
    EXPECT_FALSE(z.SupportsProposes);
    EXPECT_FALSE(z.SupportRemplacement);
}

TEST(clsZOR, DirectionsCreeesALaDemande)
{
    clsZOR z;
    auto d = z.DirTV(40, 3);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->teta0, 15);
    EXPECT_EQ(z.DirTV(40, 3).get(), d.get());
    auto nouvelle = std::make_shared<clsDirTV>();
    z.DirTV(5, 1, nouvelle);
    EXPECT_EQ(z.DirTV(5, 1).get(), nouvelle.get());
}

TEST(clsZOR, PorteeMax)
{
    clsZOR z;
    z.nbDirTV(0, 1);
    z.DirTV(0, 0)->Portee = 45;
    z.DirTV(1, 0)->Portee = 80; // beyond nbDirTV: not part of the pole
    EXPECT_EQ(z.porteeMax(), 45);
    z.DirTV(0, 0)->Portee = -3;
    EXPECT_EQ(z.porteeMax(), 30);
    z.nbDirTV(2, 42);
    EXPECT_THROW(z.porteeMax(), ErreurZor);
}

TEST(clsZOR, IndicesHorsLimites)
{
    clsZOR z;
    EXPECT_THROW(z.HAccro(4), ErreurZor);
    EXPECT_THROW(z.Hypotheses(-1), ErreurZor);
    EXPECT_THROW(z.DirTV(41, 0), ErreurZor);
    EXPECT_THROW(z.DirTV(0, 4), ErreurZor);
    EXPECT_THROW(z.nbDirTV(-1, 2), ErreurZor);
}

namespace {
SupportPtr support(double dispo, const char* nom)
{
    auto s = std::make_shared<clsSupport>();
    s->EffortDispoMin = dispo;
    s->Nom = nom;
    return s;
}
QStringList noms(const clsSupportCol& c)
{
    QStringList l;
    for (const auto& s : c)
        l << s->Nom;
    return l;
}
}

TEST(clsSupportCol, TriStable)
{
    struct Cas {
        std::vector<std::pair<double, const char*>> entree;
        QStringList attendu;
    };
    const Cas cas[] = {
        {{{500, "a"}, {800, "b"}, {800, "c"}, {200, "d"}}, {"b", "c", "a", "d"}},
        {{{900, "a"}, {500, "b"}, {100, "c"}}, {"a", "b", "c"}},
        {{{1, "a"}, {1, "b"}, {1, "c"}}, {"a", "b", "c"}},
        {{{-5, "a"}, {7, "b"}}, {"b", "a"}},
        {{{3, "a"}}, {"a"}},
        {{}, {}},
    };
    for (const auto& c : cas) {
        clsSupportCol col;
        for (auto [v, n] : c.entree)
            col.AddObj(support(v, n));
        col.TrierSupportsProposes();
        EXPECT_EQ(noms(col), c.attendu);
    }
}

TEST(clsZORCol, ParPositionEtParNom)
{
    clsZORCol col;
    EXPECT_EQ(col.Count(), 0);
    EXPECT_EQ(col.Cuivre, 0);
    EXPECT_EQ(col.FTTxMutualise, 0);
    EXPECT_EQ(col.FTTxAmont, 0);
    EXPECT_EQ(col.FTTxBranchement, 0);
    auto a = std::make_shared<clsZOR>();
    a->Support->Nom = "P1";
    auto b = std::make_shared<clsZOR>();
    b->Support->Nom = "P1";
    auto c = std::make_shared<clsZOR>();
    c->Support->Nom = "p2";
    col.AddObj(a);
    col.AddObj(b);
    col.AddObj(c);
    EXPECT_EQ(col.Item(0).get(), a.get());
    EXPECT_THROW(col.Item(col.Count()), ErreurZor);
    EXPECT_THROW(col.Item(-1), ErreurZor);
    EXPECT_EQ(col.Item("P1", true).get(), a.get());
    EXPECT_EQ(col.Item("P2", true), nullptr);
    EXPECT_EQ(col.Item("P1 ", true), nullptr);
    EXPECT_EQ(col.Item("2", false).get(), c.get());
    EXPECT_THROW(col.Item("abc", false), ErreurZor);
    for (const char* horsLimites : {"1e20", "-1e20", "nan", "inf", "3"})
        EXPECT_THROW(col.Item(QString::fromLatin1(horsLimites), false), ErreurZor) << horsLimites;
    EXPECT_EQ(col.IndexOf(c.get()), 2);
}

TEST(Globals, CreesALaPremiereUtilisation)
{
    auto& z = ggZOR();
    ASSERT_TRUE(z);
    EXPECT_EQ(ggZOR().get(), z.get());
    ASSERT_TRUE(ggZORCol());
    EXPECT_EQ(ggZORCol()->Count(), 0);
    InitNomsNappes();
    EXPECT_EQ(ggNomsNappes[3], "Armement ERDF");
}
