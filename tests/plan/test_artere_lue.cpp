// The artery plan view on a study workbook read by the study reader.
#include "BaseDeTest.h"
#include "EtudeGeneree.h"
#include "EtudeLue.h"
#include "UiScriptee.h"
#include "controls/Canevas.h"
#include "controls/FenetreUnique.h"
#include "model/Globals.h"
#include "plan/Plan.h"
#include "plan/VisuZORPlus.h"
#include "refdb/lectbd.h"
#include "shell/MenuPrincipal.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ArtereLue, VueDUnClasseurDEtude)
{
    ReinitialiseEtatPartage();
    AvecUiScriptee ui;
    BaseDeTest base(bench::sqlCatalogue());
    QTemporaryDir dossier;
    const QString classeur = dossier.filePath("etude.xlsx");
    ASSERT_EQ(essai::LitEtudeGeneree(classeur, 12, 2), QString());
    ASSERT_EQ(ggZORCol()->Count(), 12) << (ui->messages.empty() ? "" : ui->messages.front().toStdString());
    const ZORPtr courant = ggZOR();
    ui->messages.clear();

    plan::Installe();
    fenetres::crochets().accueilleEnfant = [](QWidget& f) -> QWidget* {
        return menuPrincipal().zoneMdi()->addSubWindow(&f);
    };
    menuPrincipal().show();
    VisuZORPlus::Afficher();
    VisuZORPlus& v = VisuZORPlus::Instance();
    QCoreApplication::processEvents();
    ASSERT_EQ(v.cbArteres->count(), 1);
    EXPECT_TRUE(v.cbArteres->itemText(0).startsWith(QStringLiteral("1 : A0000 à ")));
    EXPECT_EQ(v.cbArteres->currentIndex(), 0);
    EXPECT_EQ(v.ListeSupports[0]->count(), 12);
    // Every pole named once, each name centred on a pole inside the drawing
    // area (the names of the poles at the ends may pass its edges), spans
    // labelled.
    int noms = 0, travees = 0;
    for (const auto& t : v.Dessin->TextesImprimes()) {
        if (t.texte.startsWith(QLatin1Char('A')) && t.gras) {
            ++noms;
            const double centre = t.x + v.Dessin->TextWidth(t.texte) / 2;
            EXPECT_GE(centre, v.geometrie.XMinPixels);
            EXPECT_LE(centre, v.geometrie.XMaxPixels);
        }
        travees += t.texte.endsWith(QStringLiteral(" m"));
    }
    EXPECT_EQ(noms, 12);
    EXPECT_EQ(travees, 24);
    EXPECT_EQ(ggZOR(), courant);
    EXPECT_TRUE(ui->messages.empty()) << (ui->messages.empty() ? "" : ui->messages.front().toStdString());
    EXPECT_TRUE(v.exterieur()->grab().save(QDir(dossierSortieTests()).filePath("artere-classeur-lu.png")));

    VisuZORPlus::Decharge();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ggVisuPlusOuverte);
    fenetres::crochets().accueilleEnfant = nullptr;
    ReinitialiseEtatPartage();
}
