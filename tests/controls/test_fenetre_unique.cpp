// The single-instance rule: loading on first reference, hidden until shown,
// unloading by close box or by the program, reloading on the next reference
// (object destroyed or kept), child windows hosted by the hook or on their own.
#include "controls/FenetreUnique.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

int g_chargements = 0;
int g_dechargements = 0;
bool g_ouverte = false;
bool g_refuseFermeture = false;

class FenetreEssai : public QWidget {
public:
    void Form_Load()
    {
        ++g_chargements;
        g_ouverte = true;
    }
    void Form_Unload() { ++g_dechargements; }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (g_refuseFermeture)
            e->ignore();
    }
};
class FenetreGardee : public FenetreEssai {};
class FenetreEnfant : public FenetreEssai {};

fenetres::Unique<FenetreEssai> g_essai{fenetres::Place::Separee, &g_ouverte};
fenetres::Unique<FenetreGardee> g_gardee{fenetres::Place::Separee, &g_ouverte, fenetres::Objet::Garde};
fenetres::Unique<FenetreEnfant> g_enfant{fenetres::Place::Enfant, &g_ouverte};

void detruitDiffere() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class FenetreUnique : public ::testing::Test {
protected:
    void SetUp() override { g_chargements = g_dechargements = 0, g_ouverte = g_refuseFermeture = false; }
    void TearDown() override
    {
        g_refuseFermeture = false;
        g_essai.decharge(), g_gardee.decharge(), g_enfant.decharge();
        fenetres::crochets() = {};
        detruitDiffere();
    }
};

}

TEST_F(FenetreUnique, ChargeeAuPremierAppelPuisDetruiteALaFermeture)
{
    EXPECT_EQ(g_essai.siChargee(), nullptr);
    FenetreEssai& f = g_essai();
    EXPECT_EQ(&g_essai(), &f);
    EXPECT_EQ(g_chargements, 1);
    EXPECT_TRUE(g_ouverte);
    EXPECT_FALSE(f.isVisible());

    // A refused close leaves it loaded.
    f.show();
    g_refuseFermeture = true;
    f.close();
    EXPECT_TRUE(g_essai.chargee());
    EXPECT_TRUE(g_ouverte);
    g_refuseFermeture = false;

    QPointer<FenetreEssai> ancienne(&f);
    f.close();
    EXPECT_FALSE(g_essai.chargee());
    EXPECT_FALSE(g_ouverte);
    EXPECT_EQ(g_dechargements, 1);
    detruitDiffere();
    EXPECT_TRUE(ancienne.isNull());

    // The next reference, even only to write into it, loads it again.
    g_essai();
    EXPECT_EQ(g_chargements, 2);
    EXPECT_TRUE(g_ouverte);

    // Unloading a window never shown; deleting it forgets it too.
    g_essai.decharge();
    EXPECT_EQ(g_dechargements, 2);
    EXPECT_FALSE(g_essai.chargee());
    delete &g_essai();
    EXPECT_FALSE(g_essai.chargee());
    EXPECT_FALSE(g_ouverte);
}

TEST_F(FenetreUnique, GardeeEtRechargee)
{
    FenetreGardee& f = g_gardee();
    f.show();
    f.close();
    detruitDiffere();
    EXPECT_FALSE(g_gardee.chargee());
    EXPECT_FALSE(g_ouverte);
    EXPECT_EQ(&g_gardee(), &f);
    EXPECT_EQ(g_chargements, 2);
    EXPECT_TRUE(g_ouverte);
}

TEST_F(FenetreUnique, EnfantAccueilliOuSeul)
{
    // No main window to host it: it stands on its own.
    EXPECT_TRUE(g_enfant().isWindow());
    g_enfant.decharge();
    detruitDiffere();

    QWidget cadre;
    QPointer<QWidget> sousFenetre;
    fenetres::crochets().accueilleEnfant = [&](QWidget& f) {
        auto* s = new QWidget(&cadre);
        f.setParent(s);
        sousFenetre = s;
        return s;
    };
    FenetreEnfant& f = g_enfant();
    EXPECT_EQ(f.parentWidget(), sousFenetre.data());
    EXPECT_EQ(g_chargements, 2);
    f.close();
    detruitDiffere();
    EXPECT_TRUE(sousFenetre.isNull());
    EXPECT_FALSE(g_ouverte);
}

// A window that holds its own instance (the study editors): the object is
// kept across unloadings and may be destroyed with its instance inside it.
TEST_F(FenetreUnique, FenetreQuiPorteSonInstance)
{
    class Porteuse : public QWidget {
    public:
        Porteuse()
            : instance({fenetres::Place::Separee, fenetres::Objet::Garde, &g_ouverte,
                        [this] { return static_cast<QWidget*>(this); }, [](QWidget&) { ++g_chargements, g_ouverte = true; },
                        [](QWidget&) { ++g_dechargements; }})
        {
        }
        fenetres::Instance instance;
    };
    auto* f = new Porteuse;
    EXPECT_EQ(f->instance.siChargee(), nullptr);
    EXPECT_EQ(&f->instance.reference(), f);
    f->show();
    f->close();
    EXPECT_EQ(f->instance.siChargee(), nullptr);
    EXPECT_FALSE(g_ouverte);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(&f->instance.reference(), f);
    EXPECT_EQ(g_chargements, 2);
    EXPECT_EQ(g_dechargements, 1);
    delete f;
    // Its instance went first: the window's destruction no longer reaches it.
    EXPECT_TRUE(g_ouverte);
}
