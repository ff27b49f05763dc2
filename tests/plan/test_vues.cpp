// The single-pole plan view: loading, reference angle, level boxes, whole
// views asked by the lower layers, closing.
#include "CatalogueEssai.h"
#include "controls/Canevas.h"
#include "Globals.h"
#include "Graphique.h"
#include "Plan.h"
#include "Texte.h"
#include "UiScriptee.h"
#include "VisuZOR.h"
#include "VuesPlan.h"
#include <QCoreApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
class VuesPlanFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReinitialiseEtatPartage();
        ggNomsAppuis.fill(QString());
        plan::Installe();
    }
    void TearDown() override
    {
        VisuZOR::Decharge();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ggNomsAppuis.fill(QString());
        ReinitialiseEtatPartage();
    }
    AvecUiScriptee ui;
    BaseDeTest base{CatalogueEssai::Sql()};
};
}

TEST_F(VuesPlanFixture, VueDUnAppui)
{
    const auto& z = ggZOR();
    z->AngleRef = 12.34;
    for (int k = 0; k < 3; ++k) {
        z->DirTV(0, k)->Cable = CatalogueEssai::Cuivre;
        z->DirTV(0, k)->Portee = 30;
        z->DirTV(0, k)->Angle = 100 * k;
        z->nbDirTV(k, 1);
    }
    EXPECT_EQ(VisuZOR::SiChargee(), nullptr);
    VisuZOR& v = VisuZOR::Instance();
    EXPECT_TRUE(ggVisuOuverte);
    EXPECT_EQ(v.Alpha->text(), QStringLiteral("12") + Texte::SeparateurDecimal() + "3");
    EXPECT_DOUBLE_EQ(z->AngleRef, 12.3);
    EXPECT_EQ(v.NappeAffichee, 10);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(v.LegendeTV[size_t(k)]->TextesImprimes().front().texte, ggNomsNappes[size_t(k)]);

    // A click on the box of level 1: only that level's lines in the boxes.
    v.LegendeTV_Click(1);
    EXPECT_EQ(v.NappeAffichee, 1);
    EXPECT_EQ(v.LegendeTV[1]->TextesImprimes().size(), 3u);
    EXPECT_EQ(v.LegendeTV[0]->TextesImprimes().size(), 1u);
    v.Dessin_Click();
    EXPECT_EQ(v.LegendeTV[0]->TextesImprimes().size(), 3u);

    // Typing in the angle box turns the plan; a text that is no number gives 0.
    v.Alpha->setText(QStringLiteral("50,5"));
    EXPECT_DOUBLE_EQ(z->AngleRef, 50.5);
    v.Alpha->setText(QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(z->AngleRef, 0);

    // The lower layers ask for a whole view through the hook.
    const double xmax = Graphique::XMax;
    Graphique::DefinitFenetre(-1, 1, -1, 1);
    VuesPlan::RafraichitVisuZOR();
    EXPECT_DOUBLE_EQ(Graphique::XMax, xmax);

    v.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ggVisuOuverte);
    EXPECT_EQ(VisuZOR::SiChargee(), nullptr);
    EXPECT_EQ(VuesPlan::crochets().LegendeTV(0), nullptr);
    EXPECT_TRUE(ui->messages.empty());
}
