// The laying and tension tables: pole lists, choice of the current pole, the
// laying table's header, closing.
#include "Disposition.h"
#include "model/Globals.h"
#include "results/Tableaux.h"
#include "UiScriptee.h"
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTimer>
#include <QTest>

namespace {
void etudeDeTrois()
{
    ReinitialiseEtatPartage();
    for (const char* nom : {"P1", "P2", "P3"}) {
        auto zor = std::make_shared<clsZOR>();
        zor->Support->Nom = nom;
        ggZORCol()->AddObj(zor);
    }
}
void traiteEvenements()
{
    // Deferred deletions run once an event loop turns.
    QEventLoop boucle;
    QTimer::singleShot(0, &boucle, &QEventLoop::quit);
    boucle.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}

TEST(Tableaux, TableauDePoseChoisitLAppui)
{
    AvecUiScriptee ui;
    etudeDeTrois();
    TableaudePose& t = tableaudePose();
    EXPECT_EQ(t.windowTitle(), "Tableaux de pose");
    ASSERT_EQ(t.ListeSup->count(), 3);
    EXPECT_EQ(t.ListeSup->item(2)->text(), "P3");

    // Ignored while the artery plan is loading.
    ggChargementEnCours = true;
    t.ListeSup->setCurrentRow(1);
    EXPECT_NE(ggZOR(), ggZORCol()->Item(1));
    ggChargementEnCours = false;

    t.ListeSup->setCurrentRow(2);
    EXPECT_EQ(ggZOR(), ggZORCol()->Item(2));
    EXPECT_EQ(t.GrilleFleche->Rows(), 1);
    EXPECT_EQ(t.GrilleFleche->Cols(), 12);
    EXPECT_EQ(t.GrilleFleche->TextMatrix(0, 0), "Portées");
    EXPECT_EQ(t.GrilleFleche->TextMatrix(0, 1), "Longueur (m)");
    for (int c = 2; c < 12; ++c)
        EXPECT_EQ(t.GrilleFleche->TextMatrix(0, c), "");
    EXPECT_EQ(t.GrilleFleche->ColWidth(0), 1074);
    EXPECT_EQ(t.GrilleFleche->ColWidth(1), 1074);
    // The ten other columns share the rest of the grid's width.
    int somme = 0;
    for (int c = 0; c < 12; ++c) {
        somme += t.GrilleFleche->ColWidth(c);
        if (c > 2) {
            EXPECT_EQ(t.GrilleFleche->ColWidth(c), t.GrilleFleche->ColWidth(2));
        }
    }
    EXPECT_GT(t.GrilleFleche->ColWidth(2), 700);
    EXPECT_LE(somme, 10740);

    // The print button does nothing; Enter in the list presses "close".
    t.BtnImprimer->click();
    EXPECT_TRUE(tableaudePoseChargee());
    t.show();
    QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(t.ListeSup, &entree);
    traiteEvenements();
    EXPECT_FALSE(tableaudePoseChargee());
    EXPECT_TRUE(ui->messages.empty());
}

TEST(Tableaux, TensionsEtEtudeVide)
{
    AvecUiScriptee ui;
    ReinitialiseEtatPartage();
    const ZORPtr avant = ggZOR();
    TensionsCables& t = tensionsCables();
    EXPECT_EQ(t.windowTitle(), "Tensions dans les câbles");
    EXPECT_EQ(t.FrameBT->title(), "Support :");
    EXPECT_EQ(t.ListeSup->count(), 0);
    t.ListeSup_Click();
    EXPECT_EQ(ggZOR(), avant);
    EXPECT_EQ(t.ListeRecap->TextMatrix(0, 4), "Reste disponible\ndaN");
    EXPECT_EQ(t.ListeRecap->Rows(), 1);

    // The list is filled once, at loading: a study read later is not listed,
    // and a line beyond the study chooses nothing.
    etudeDeTrois();
    t.ListeSup->addItem("P9");
    t.ListeSup->setCurrentRow(0);
    EXPECT_EQ(ggZOR(), ggZORCol()->Item(0));
    t.BtnFermer->click();
    traiteEvenements();
    EXPECT_FALSE(tensionsCablesChargee());
    EXPECT_EQ(tensionsCables().ListeSup->count(), 3);
    tensionsCables().close();
    traiteEvenements();
}

TEST(Tableaux, OuvrirNeChoisitPasDAppui)
{
    // Showing the window and giving it the focus chooses no pole: only the
    // user's choice in the list does.
    AvecUiScriptee ui;
    etudeDeTrois();
    const ZORPtr avant = ggZOR();
    TableaudePose& t = tableaudePose();
    t.show();
    t.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    t.ListeSup->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(ggZOR(), avant);
    EXPECT_EQ(t.GrilleFleche->TextMatrix(0, 0), "");
    // A choice with the keyboard chooses the pole under the cursor.
    QTest::keyClick(t.ListeSup, Qt::Key_Down);
    EXPECT_NE(ggZOR(), avant);
    t.close();
    traiteEvenements();
}

TEST(Tableaux, DispositionSansChevauchementNiTexteCoupe)
{
    AvecUiScriptee ui;
    etudeDeTrois();
    TableaudePose& pose = tableaudePose();
    TensionsCables& tensions = tensionsCables();
    for (QWidget* w : std::initializer_list<QWidget*>{&pose, &tensions}) {
        w->show();
        QApplication::processEvents();
        const QStringList defauts = defautsDisposition(w);
        EXPECT_TRUE(defauts.isEmpty()) << w->windowTitle().toStdString() << "\n"
                                       << defauts.join('\n').toStdString();
        w->grab().save(dossierSortieTests() + (w == &pose ? QStringLiteral("/tableau-de-pose.png")
                                                         : QStringLiteral("/tensions-cables.png")));
        w->close();
    }
}
