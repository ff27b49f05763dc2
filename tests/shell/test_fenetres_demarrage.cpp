// Start-up and shutdown with the real About and main windows, wired by the
// same function as in the application.
#include "shell/APropos.h"
#include "BaseDeTest.h"
#include "model/Globals.h"
#include "refdb/Journal.h"
#include "shell/MenuPrincipal.h"
#include "shell/Principal.h"
#include "UiScriptee.h"
#include "refdb/lectbd.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FenetresDemarrage, DemarrageEtFermeture)
{
    AvecUiScriptee ui;
    // The database is built from catalogue.sql without being opened; lectbd::Demarre opens it and
    // wires the start-up windows as the application does.
    BaseDeTest base{BaseDeTest::SansOuvrir{}, BaseDeTest::fichierSql(QStringLiteral("catalogue.sql"))};
    principal::Installe();
    lectbd::Demarre(base.dossier());
    lectbd::fenetresDemarrage() = {};

    // The log shows APropos:Form_Load, so the About window was loaded during start-up and then
    // unloaded before the main window came up.
    EXPECT_FALSE(aProposCharge());
    ASSERT_TRUE(menuPrincipalCharge());
    EXPECT_TRUE(menuPrincipal().isVisible());
    EXPECT_EQ(menuPrincipal().windowTitle(), QStringLiteral("ZOR NX Version : 2.13"));
    EXPECT_TRUE(ggBaseOuverte());

    menuPrincipal().close();
    // Closing the main window closes both the base and the cable table.
    EXPECT_FALSE(ggBaseOuverte());
    EXPECT_FALSE(TableCable().ouverte());
    // Logging is turned off before the log is read, so nothing more is appended while the lines
    // are checked.
    ggLogActif = false;

    QFile log(QDir(base.dossier()).filePath(QStringLiteral("Zornx.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringList textes;
    for (const QByteArray& l : log.readAll().split('\n'))
        if (!l.isEmpty())
            textes << QString::fromLatin1(l.chopped(1)).mid(22);
    ASSERT_EQ(textes.size(), 18);
    EXPECT_EQ(textes[2], QStringLiteral("APropos:Form_Load"));
    EXPECT_EQ(textes[3], QStringLiteral("Apr\u00e8s APropos"));
    // "err=" is empty here because no failure was reported before closing.
    EXPECT_EQ(textes[16], QStringLiteral("   Fermeture, err="));
    EXPECT_EQ(textes[17], QStringLiteral("MDIForm_Unload"));
    EXPECT_TRUE(ui->messages.empty());
}

TEST(FenetresDemarrage, AProposChaqueChargementJournalise)
{
    QTemporaryDir dossier;
    ggFichierLog = QDir(dossier.path()).filePath(QStringLiteral("Zornx.log"));
    ggLogActif = true;
    Utile::CreeLog(QStringLiteral("x"));
    aPropos();
    EXPECT_EQ(aPropos().version->text(), QStringLiteral(" ZOR NX Version 2.13 "));
    EXPECT_EQ(aPropos().lblDate->text(), QStringLiteral("07/07/2025"));
    EXPECT_EQ(aPropos().windowTitle(), QStringLiteral("A PROPOS DE ZOR NX"));
    aPropos().BtnFermer->click();
    // The click only schedules the window's deletion; delivering the pending DeferredDelete events
    // destroys it, so aProposCharge() becomes false.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(aProposCharge());
    // Reloading the window logs a second Form_Load, which makes the count of 2 below.
    aPropos();
    dechargeAPropos();
    ggLogActif = false;
    QFile log(ggFichierLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("APropos:Form_Load"), 2);
}

TEST(FenetresDemarrage, LaFermetureJournaliseLaDerniereErreur)
{
    AvecUiScriptee ui;
    QTemporaryDir dossier;
    ggFichierLog = QDir(dossier.path()).filePath(QStringLiteral("Zornx.log"));
    ggLogActif = true;
    Utile::CreeLog(QStringLiteral("x"));
    signaleEchec(QStringLiteral("Erreur calcul : "), [] { throw ErreurZor(ErreurZor::DivisionParZero); });
    menuPrincipal().close();
    ggLogActif = false;
    // The recorded error is cleared so that later tests do not log it when they close.
    ggDerniereErreur.clear();
    QFile log(ggFichierLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is Latin-1 encoded (0xE9 is é) and its lines end with "\r\n".
    EXPECT_TRUE(log.readAll().contains("   Fermeture, err=Division par z\xe9ro\r\n"));
    EXPECT_EQ(ui->messages, std::vector<QString>{QStringLiteral("Erreur calcul : Division par zéro")});
}
