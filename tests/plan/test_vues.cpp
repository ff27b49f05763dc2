// The single-pole plan view: loading, reference angle, level boxes, whole
// views asked by the lower layers, closing.
#include "CatalogueEssai.h"
#include "controls/Canevas.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "plan/Plan.h"
#include "model/Texte.h"
#include "UiScriptee.h"
#include "plan/VisuZOR.h"
#include "pdf/VuesPlan.h"
#include "controls/FenetreUnique.h"
#include "shell/MenuPrincipal.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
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

    // Typing in the angle box turns the plan; a text that is no whole number
    // leaves it turned as it was; an empty box is 0.
    v.Alpha->setText(QStringLiteral("50,5"));
    EXPECT_DOUBLE_EQ(z->AngleRef, 50.5);
    for (const char* t : {"abc", "5,5,5", "1\u00a0234", "-"}) {
        v.Alpha->setText(QString::fromUtf8(t));
        EXPECT_DOUBLE_EQ(z->AngleRef, 50.5) << t;
    }
    v.Alpha->setText(QString());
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

namespace {
// Pixel of the plan point (x, y) on the drawing area, metres.
QPoint pixel(Canevas& c, double x, double y) { return c.VersPixels(x, y).toPoint(); }
}

TEST_F(VuesPlanFixture, ZoomRectangleEtImpression)
{
    const auto& z = ggZOR();
    for (int k = 0; k < 3; ++k) {
        z->DirTV(0, k)->Cable = CatalogueEssai::Cuivre;
        z->DirTV(0, k)->Portee = 30 + 5 * k;
        z->DirTV(0, k)->Angle = 100 * k + 50;
        z->nbDirTV(k, 1);
    }
    fenetres::crochets().accueilleEnfant = [](QWidget& f) -> QWidget* {
        return menuPrincipal().zoneMdi()->addSubWindow(&f);
    };
    VisuZOR::Afficher();
    VisuZOR& v = VisuZOR::Instance();
    QCoreApplication::processEvents();
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(v.exterieur())->mdiArea(), menuPrincipal().zoneMdi());
    Canevas& d = *v.Dessin;
    const double premiere = Graphique::XMax - Graphique::XMin;

    // The whole view is one zoom-out step wider than the first drawing.
    v.BtnVisuglobale_click();
    EXPECT_NEAR(Graphique::XMax - Graphique::XMin, 1.5 * premiere, 1e-9);
    const double xmin = Graphique::XMin, xmax = Graphique::XMax, ymin = Graphique::YMin, ymax = Graphique::YMax;

    // Sides measured in metres: under 5 m on either side is refused.
    v.LegendeTV_Click(1);
    QTest::mouseClick(v.BtnZoomPlus, Qt::LeftButton);
    EXPECT_EQ(v.ModeSouris, 3);
    const double ppm = d.width() / (d.ScaleWidth());
    const QPoint a = pixel(d, -10, -10);
    for (const QPoint& cote : {QPoint(int(4.9 * ppm), int(-20 * ppm)), QPoint(int(20 * ppm), -int(4.9 * ppm))}) {
        QTest::mousePress(&d, Qt::LeftButton, {}, a);
        QTest::mouseMove(&d, a + cote);
        QTest::mouseRelease(&d, Qt::LeftButton, {}, a + cote);
        EXPECT_EQ(ui->messages.back(), QStringLiteral("Zoom maximum autorisé de 5 m de côté"));
        EXPECT_EQ(v.ModeSouris, 3);
        EXPECT_EQ(d.cursor().shape(), Qt::CrossCursor);
        EXPECT_EQ(d.DrawMode, Canevas::ModeCopie);
        EXPECT_DOUBLE_EQ(Graphique::XMin, xmin);
        EXPECT_DOUBLE_EQ(Graphique::YMax, ymax);
    }
    EXPECT_EQ(ui->messages.size(), 2u);

    // 5 m or more on both sides: the window becomes the rectangle, fitted;
    // the click that ends it shows every level again.
    v.LegendeTV_Click(2);
    const QPoint b = a + QPoint(int(std::ceil(5 * ppm)) + 1, -int(std::ceil(12 * ppm)));
    QTest::mousePress(&d, Qt::LeftButton, {}, a);
    QTest::mouseMove(&d, b);
    const QPointF ua = d.VersUtilisateur(a), ub = d.VersUtilisateur(b);
    QTest::mouseRelease(&d, Qt::LeftButton, {}, b);
    EXPECT_EQ(ui->messages.size(), 2u);
    EXPECT_EQ(v.ModeSouris, 0);
    EXPECT_EQ(v.NappeAffichee, 10);
    EXPECT_NE(d.cursor().shape(), Qt::CrossCursor);
    EXPECT_LE(Graphique::XMin, ua.x() + 1e-9);
    EXPECT_GE(Graphique::XMax, ub.x() - 1e-9);
    EXPECT_LE(Graphique::YMin, ua.y() + 1e-9);
    EXPECT_GE(Graphique::YMax, ub.y() - 1e-9);
    EXPECT_LT(Graphique::XMax - Graphique::XMin, (xmax - xmin) / 2);
    EXPECT_NEAR((Graphique::YMax - Graphique::YMin) / (Graphique::XMax - Graphique::XMin),
                Graphique::RapportHauteurLargeur, 1e-9);
    // A picture: a zoom about the pole, level 1 highlighted.
    v.BtnVisuglobale_click();
    v.BtnZoomPlus_Click();
    const QPoint c1 = pixel(d, -25, 25), c2 = pixel(d, 25, -25);
    QTest::mousePress(&d, Qt::LeftButton, {}, c1);
    QTest::mouseMove(&d, c2);
    QTest::mouseRelease(&d, Qt::LeftButton, {}, c2);
    v.LegendeTV_Click(1);
    EXPECT_EQ(v.NappeAffichee, 1);
    EXPECT_TRUE(v.exterieur()->grab().save(QDir(dossierSortieTests()).filePath("appui-zoom-niveau.png")));
    (void)ymin;

    // Printing writes "<study>.graphique.pdf" and asks the viewer to show it.
    QTemporaryDir dossier;
    ggFichierEtude = dossier.filePath("etude.zor");
    QTest::mouseClick(v.BtnImprimer, Qt::LeftButton);
    const QString pdf = dossier.filePath("etude.zor.graphique.pdf");
    EXPECT_TRUE(QFileInfo::exists(pdf));
    ASSERT_FALSE(ui->documentsOuverts.empty());
    EXPECT_EQ(ui->documentsOuverts.back(), pdf);
    // With no viewer the user learns where the plan was written.
    const size_t avant = ui->messages.size();
    ui->visionneuse = false;
    QTest::mouseClick(v.BtnImprimer, Qt::LeftButton);
    ASSERT_EQ(ui->messages.size(), avant + 1);
    EXPECT_TRUE(ui->messages.back().contains(QDir::toNativeSeparators(pdf))) << ui->messages.back().toStdString();
    EXPECT_TRUE(ui->messages.back().contains(QStringLiteral("Aucun lecteur de PDF n'a pu l'ouvrir")));
    QTest::keyClick(v.Alpha, Qt::Key_Escape);
    EXPECT_FALSE(ggVisuOuverte);
    fenetres::crochets().accueilleEnfant = nullptr;
}

TEST_F(VuesPlanFixture, AngleSelonLaLangue)
{
    struct Cas {
        QLocale::Language langue;
        const char* attendu;
    };
    for (const Cas& c : {Cas{QLocale::French, "12,3"}, Cas{QLocale::C, "12.3"}}) {
        QLocale::setDefault(QLocale(c.langue));
        ggZOR()->AngleRef = 12.34;
        VisuZOR& v = VisuZOR::Instance();
        EXPECT_EQ(v.Alpha->text(), QString::fromLatin1(c.attendu));
        EXPECT_DOUBLE_EQ(ggZOR()->AngleRef, 12.3);
        VisuZOR::Decharge();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}
