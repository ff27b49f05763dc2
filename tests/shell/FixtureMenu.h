#pragma once
// The main window on the shipped catalogue, wired as the program wires it,
// with a scripted user. Studies come either from real workbooks or from a
// reader that builds them in memory.
#include "FixtureResultats.h"
#include "shell/MenuPrincipal.h"
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <map>
#include <vector>

class QMdiSubWindow;

class MenuTest : public EtudeTest {
public:
    MenuTest();
    ~MenuTest();
    MenuPrincipal& m() { return *m_menu; }

    // Studies the in-memory reader gives, by file path: each pole is made by
    // appuiTest, then the study is recalculated as the workbook reader does.
    std::map<QString, std::vector<std::function<ZORPtr()>>> etudes;
    void lectureEnMemoire();

    // The entries of ListeSup, in order.
    QStringList entrees() const;
    // The MDI subwindow holding w, or nothing when w stands on its own.
    static QMdiSubWindow* sousFenetre(const QWidget* w);

private:
    MenuPrincipal* m_menu;
};

// A pole of three directions on the standard level.
ZORPtr poleSimple(const QString& nom, const QString& ref);

// The main window shown at the size it asks for, for its commands on real
// study workbooks; the sheet choice is answered "-1" unless a test says
// otherwise.
class FenetrePrincipaleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    MenuPrincipal& m() { return t->m(); }
    UiScriptee& ui() { return t->ui(); }
    QStringList entrees() const { return t->entrees(); }
    std::unique_ptr<MenuTest> t;
};
