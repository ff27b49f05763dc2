// The handler-running controls: the program's assignment runs the handler
// once when the value changes and never when it does not; the user's action
// runs it as well.
#include "controls/Controles.h"
#include <QTest>
#include <gtest/gtest.h>

TEST(Controles, AffectationParProgramme)
{
    CaseVB c;
    int clics = 0;
    c.Click = [&] { ++clics; };
    c.setValue(1);
    c.setValue(5);
    EXPECT_EQ(c.Value(), 1);
    EXPECT_EQ(clics, 1);
    c.setValue(0);
    EXPECT_EQ(clics, 2);

    TexteVB t;
    int changes = 0;
    t.Change = [&] {
        ++changes;
        EXPECT_EQ(t.Text(), QStringLiteral("12"));
    };
    t.setTexte(QStringLiteral("12"));
    t.setTexte(QStringLiteral("12"));
    EXPECT_EQ(changes, 1);

    OptionVB a, b;
    OptionVB::grouper({&a, &b});
    int clicsA = 0, clicsB = 0;
    a.Click = [&] { ++clicsA; };
    b.Click = [&] { ++clicsB; };
    a.setValue(true);
    b.setValue(true);
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    b.setValue(false); // deselecting by program runs nothing
    EXPECT_EQ(clicsA, 1);
    EXPECT_EQ(clicsB, 1);
}

TEST(Controles, ActionDeLUtilisateur)
{
    CaseVB c;
    int clics = 0;
    c.Click = [&] { ++clics; };
    c.click();
    EXPECT_EQ(c.Value(), 1);
    EXPECT_EQ(clics, 1);

    TexteVB t;
    int changes = 0;
    t.Change = [&] { ++changes; };
    t.show();
    QTest::keyClicks(&t, QStringLiteral("ab"));
    EXPECT_EQ(changes, 2);
    t.setText(QStringLiteral("sans gestionnaire")); // not an assignment through setTexte
    EXPECT_EQ(changes, 2);

    OptionVB a, b;
    OptionVB::grouper({&a, &b});
    int clicsA = 0;
    a.Click = [&] { ++clicsA; };
    b.setValue(true);
    a.click();
    EXPECT_TRUE(a.Value());
    EXPECT_FALSE(b.Value());
    a.click(); // a selected option stays selected and runs nothing
    EXPECT_TRUE(a.Value());
    EXPECT_EQ(clicsA, 1);
}
