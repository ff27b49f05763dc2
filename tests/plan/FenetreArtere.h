#pragma once
// The artery plan view opened in the main window, with a scripted user and
// the test catalogue; the small artery study is made by the tests.
#include "BaseDeTest.h"
#include "CatalogueEssai.h"
#include "EtudeArtere.h"
#include "UiScriptee.h"
#include "controls/FenetreUnique.h"
#include "model/Globals.h"
#include "plan/Plan.h"
#include "plan/VisuZORPlus.h"
#include "shell/MenuPrincipal.h"
#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

// The plan windows installed and opened as children of the main window,
// which is shown.
inline void ouvrePlansDansLaFenetrePrincipale()
{
    plan::Installe();
    fenetres::crochets().accueilleEnfant = [](QWidget& f) -> QWidget* {
        return menuPrincipal().zoneMdi()->addSubWindow(&f);
    };
    menuPrincipal().show();
}

class FenetreArtere : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReinitialiseEtatPartage();
        ggNomsAppuis.fill(QString());
        ggChoixCouleur = 0;
        ggArtereCourante = 0;
        ouvrePlansDansLaFenetrePrincipale();
    }
    void TearDown() override
    {
        VisuZORPlus::Decharge();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fenetres::crochets().accueilleEnfant = nullptr;
        ggNomsAppuis.fill(QString());
        ReinitialiseEtatPartage();
    }
    VisuZORPlus& ouvre()
    {
        VisuZORPlus::Afficher();
        QCoreApplication::processEvents();
        return VisuZORPlus::Instance();
    }
    static void image(VisuZORPlus& v, const char* nom)
    {
        EXPECT_TRUE(v.exterieur()->grab().save(QDir(dossierSortieTests()).filePath(QString::fromLatin1(nom))));
    }
    AvecUiScriptee ui;
    BaseDeTest base{CatalogueEssai::Sql()};
};
