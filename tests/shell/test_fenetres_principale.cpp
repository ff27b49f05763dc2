// The main window as it opens on the screen, the child windows in its MDI
// area at their design sizes, and the wait frame in its own place.
#include "FixtureMenu.h"
#include "UiScriptee.h"
#include "model/Globals.h"
#include "plan/VisuZORPlus.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

const QString kEtude = QStringLiteral("/tmp/etudes/Rue des Ormes.xlsx");

class FenetrePrincipale : public ::testing::Test {
protected:
    void SetUp() override
    {
        t = std::make_unique<MenuTest>();
        t->lectureEnMemoire();
        auto p = [](const char* nom, const char* ref) { return [=] { return poleSimple(nom, ref); }; };
        t->etudes[kEtude] = {p("P1", "B37"), p("P2", "B37"), p("P3", "B37")};
        m().Affiche();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m()));
    }
    void TearDown() override { t.reset(); }
    MenuPrincipal& m() { return t->m(); }
    void ouvreEtude()
    {
        t->ui().fichiers.push_back(kEtude);
        m().mnuFichierImport->trigger();
        QApplication::processEvents();
    }
    std::unique_ptr<MenuTest> t;
};

// A control of the window, as opposed to the inner parts of one (the scroll
// bars and viewports of a list, the buttons of a spin box...). A label
// without text is a picture's place, not a control.
bool controle(const QWidget* w, const QWidget* fenetre)
{
    for (const QWidget* p = w->parentWidget(); p && p != fenetre; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p))
            return false;
    if (auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QScrollBar*>(w);
}

// What of the child window in sw the user cannot see or reach: a control cut
// off by the window, the window cut off by its frame, a part of the frame
// beyond the MDI area that no scroll bar reaches.
QStringList horsDeVue(QMdiArea& zone, QMdiSubWindow& sw)
{
    QStringList defauts;
    QWidget* fenetre = sw.widget();
    const QRect dedans(fenetre->mapTo(&sw, QPoint(0, 0)), fenetre->size());
    if (!sw.rect().contains(dedans))
        defauts << QStringLiteral("la fenêtre dépasse son cadre");
    for (const QWidget* w : fenetre->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(fenetre) || !controle(w, fenetre))
            continue;
        const QRect r(w->mapTo(fenetre, QPoint(0, 0)), w->size());
        if (!fenetre->rect().contains(r))
            defauts << QStringLiteral("%1 « %2 » hors de la fenêtre (%3,%4 %5x%6 dans %7x%8)")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height())
                           .arg(fenetre->width())
                           .arg(fenetre->height());
    }
    // The area's scroll bars reach every part of the frame.
    const QRect vue = zone.viewport()->rect();
    const QRect cadre = sw.geometry();
    const QScrollBar* h = zone.horizontalScrollBar();
    const QScrollBar* v = zone.verticalScrollBar();
    const int gauche = cadre.left() + h->value() - h->minimum(), haut = cadre.top() + v->value() - v->minimum();
    if (gauche < 0 || haut < 0)
        defauts << QStringLiteral("le cadre commence hors de la zone (%1,%2)").arg(gauche).arg(haut);
    const int largeurAtteinte = vue.width() + (h->isVisible() ? h->maximum() - h->minimum() : 0);
    const int hauteurAtteinte = vue.height() + (v->isVisible() ? v->maximum() - v->minimum() : 0);
    if (gauche + cadre.width() > largeurAtteinte || haut + cadre.height() > hauteurAtteinte)
        defauts << QStringLiteral("le cadre %1x%2 en %3,%4 dépasse ce que la zone %5x%6 atteint (%7x%8)")
                       .arg(cadre.width())
                       .arg(cadre.height())
                       .arg(gauche)
                       .arg(haut)
                       .arg(vue.width())
                       .arg(vue.height())
                       .arg(largeurAtteinte)
                       .arg(hauteurAtteinte);
    return defauts;
}

}

// The window opens filling the screen's available area.
TEST_F(FenetrePrincipale, OuverteSurTouteLaZoneDisponible)
{
    const QRect dispo = m().screen()->availableGeometry();
    EXPECT_TRUE(m().isMaximized());
    EXPECT_EQ(m().frameGeometry().size(), dispo.size());
    EXPECT_TRUE(dispo.contains(m().frameGeometry()));
    // Restored, it takes its wanted size within the screen.
    m().showNormal();
    QApplication::processEvents();
    EXPECT_EQ(m().size(), m().tailleVoulue().boundedTo(dispo.size()));
}

// Each child window opened in the MDI area at the main window's start size
// shows all its controls, reached by the area's scroll bars where it is
// smaller than the window.
TEST_F(FenetrePrincipale, FenetresFillesEntieres)
{
    QMdiArea& zone = *m().zoneMdi();
    ouvreEtude();
    ASSERT_EQ(ggZORCol()->Count(), 3);
    struct Commande {
        const char* nom;
        std::function<void()> ouvre;
    };
    const std::vector<Commande> commandes = {
        {"artère", [&] { m().AfficheArtere(); }},
        {"résultats", [&] { m().bouton(QStringLiteral("calcul"))->trigger(); }},
        {"plan de l'appui", [&] { m().ZORVisualiser->trigger(); }},
        {"BD Câbles", [&] { m().FichierEditerCable->trigger(); }},
        {"BD Appuis", [&] { m().FichierEditerSupport->trigger(); }},
        {"BD Flèches", [&] { m().FichierEditerFleches->trigger(); }},
        {"BD Hypothèses", [&] { m().FichierEditerHypos->trigger(); }},
        {"Branchements", [&] { m().FichierEditerBranchements->trigger(); }},
        {"BD Flèches ERDF", [&] { m().FichierEditerFlechesERDF->trigger(); }},
    };
    for (const Commande& c : commandes) {
        SCOPED_TRACE(c.nom);
        c.ouvre();
        QApplication::processEvents();
        QMdiSubWindow* sw = zone.activeSubWindow();
        ASSERT_NE(sw, nullptr);
        ASSERT_TRUE(sw->isVisible());
        const QStringList defauts = horsDeVue(zone, *sw);
        EXPECT_TRUE(defauts.isEmpty()) << defauts.join(QLatin1Char('\n')).toStdString();
        photographie(m(), QStringLiteral("principale-") + QString::fromUtf8(c.nom).replace(QLatin1Char(' '), '-'));
        sw->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(t->ui().messages.empty()) << t->ui().messages.front().toStdString();
}

// The wait frame shows over the MDI area and leaves the toolbar's buttons
// and the pole list where they are.
TEST_F(FenetrePrincipale, CadreDAttenteASaPlace)
{
    ouvreEtude();
    QToolBar* barre = m().Toolbar1;
    auto places = [&] {
        std::vector<QRect> r;
        for (QAction* a : barre->actions())
            if (QWidget* w = barre->widgetForAction(a))
                r.push_back(w->isVisible() ? w->geometry() : QRect());
        return r;
    };
    const std::vector<QRect> avant = places();
    // On a screen as wide as the strip, the pole list shows on it.
    if (m().width() >= m().tailleVoulue().width())
        EXPECT_TRUE(m().FrameListeSup->isVisible());
    const bool listeVisible = m().FrameListeSup->isVisible();
    m().Label2->setText(QStringLiteral("Un appui au nom assez long pour la bande"));
    m().setFrameAttenteVisible(true);
    QApplication::processEvents();
    EXPECT_TRUE(m().frameAttenteVisible());
    EXPECT_TRUE(m().FrameAttente->isVisible());
    EXPECT_EQ(places(), avant);
    EXPECT_EQ(m().FrameListeSup->isVisible(), listeVisible);
    const QRect cadre(m().FrameAttente->mapTo(&m(), QPoint(0, 0)), m().FrameAttente->size());
    const QRect zone(m().zoneMdi()->mapTo(&m(), QPoint(0, 0)), m().zoneMdi()->size());
    EXPECT_TRUE(zone.contains(cadre));
    EXPECT_FALSE(cadre.intersects(QRect(barre->mapTo(&m(), QPoint(0, 0)), barre->size())));
    // Its label shows whole.
    EXPECT_GE(m().Label2->width(), m().Label2->sizeHint().width());
    photographie(m(), QStringLiteral("principale-cadre-attente"));
    m().setFrameAttenteVisible(false);
    QApplication::processEvents();
    EXPECT_FALSE(m().frameAttenteVisible());
    EXPECT_EQ(places(), avant);
}
