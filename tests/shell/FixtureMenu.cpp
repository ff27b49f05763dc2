/*
 * Builds the harness for tests of the main menu. MenuTest installs the main window, reads studies
 * through lecteur::LitAPart, and undoes both on destruction. lectureEnMemoire swaps that reader
 * for one that builds each study from the factories listed in etudes under its path.
 * FenetrePrincipaleTest makes a fresh MenuTest per test and shows the window.
 */
#include "FixtureMenu.h"
#include "model/Globals.h"
#include "shell/Principal.h"
#include "pdf/Graphique.h"
#include "calc/Recherche.h"
#include "results/Tableaux.h"
#include "plan/VisuZOR.h"
#include "plan/VisuZORPlus.h"
#include <QComboBox>
#include <QMdiSubWindow>
#include <QTest>
#include "workbook/LecteurEtude.h"

MenuTest::MenuTest()
{
    principal::Installe();
    m_menu = &menuPrincipal();
    MenuPrincipal::lectureEtude = lecteur::LitAPart;
}

MenuTest::~MenuTest()
{
    // Windows are closed first, then the closed ones destroyed, and only then the menu itself.
    lectbd::FermeFenetresEtude();
    if (tableaudePoseChargee())
        tableaudePose().close();
    if (tensionsCablesChargee())
        tensionsCables().close();
    detruitFenetresFermees();
    detruitMenuPrincipal();
    // Put back because a reader set by lectureEnMemoire captures this, which is gone after the
    // destructor.
    MenuPrincipal::lectureEtude = lecteur::LitAPart;
}

void MenuTest::lectureEnMemoire()
{
    MenuPrincipal::lectureEtude = [this](const QString& chemin) {
        // The poles made in memory, read aside as the workbook reader reads:
        // the adoption places them on the plan and calculates them.
        lecteur::EtudeLue lue;
        lue.etude = std::make_shared<clsZORCol>();
        lue.chemin = chemin;
        // A path missing from etudes gives an empty study that still carries its path.
        const auto it = etudes.find(chemin);
        if (it != etudes.end())
            for (const auto& fabrique : it->second)
                lue.etude->AddObj(fabrique());
        return lue;
    };
}

QStringList MenuTest::entrees() const
{
    QStringList l;
    for (int i = 0; i < m_menu->ListeSup->count(); ++i)
        l << m_menu->ListeSup->itemText(i);
    return l;
}

QMdiSubWindow* MenuTest::sousFenetre(const QWidget* w)
{
    // Null for a null w, and also when w's parent is not a QMdiSubWindow, since qobject_cast
    // returns null then.
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

ZORPtr poleSimple(const QString& nom, const QString& ref)
{
    return appuiTest(nom, ref,
                     {{1, 0, 40, "FO 12 ADSS", 0, nom + "-a"},
                      {1, 180, 35, "FO 12 ADSS", 0, nom + "-b"},
                      {1, 100, 30, "CU 28P 6/10", 0.56, nom + "-c"}});
}

void FenetrePrincipaleTest::SetUp()
{
    t = std::make_unique<MenuTest>();
    lecteur::choixFeuille() = [](const QStringList&) { return QStringLiteral("-1"); };
    m().resize(m().tailleVoulue());
    m().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m()));
}

void FenetrePrincipaleTest::TearDown()
{
    t.reset();
    lecteur::choixFeuille() = nullptr;
}
