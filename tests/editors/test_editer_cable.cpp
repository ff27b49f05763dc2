// The cable catalogue editor driven through its grid and buttons.
#include "editors/OuvertureEditeurs.h"
#include "editors/EditerCable.h"
#include "FixtureEditeurs.h"
#include "model/Globals.h"
#include "controls/Grille.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QTableWidget>
#include <QToolButton>
#include <QPushButton>
#include <QTest>
#include <tuple>

namespace {

QStringList colonne(const Grille& g, int col)
{
    QStringList t;
    for (int r = 1; r < g.Rows(); ++r)
        t << g.TextMatrix(r, col);
    return t;
}

int ligneDe(const Grille& g, const QString& nom)
{
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 1) == nom)
            return r;
    return -1;
}

}

using Cables = Editeurs;

TEST_F(Cables, ModesOrdreEtPresentation)
{
    editeurs::FichierEditerCable_Click();
    EditerCable& f = EditerCable::Instance();
    Grille& g = *f.ListeCables;
    EXPECT_EQ(f.windowTitle(), "CABLES");
    // Name order blind to letter case; the type compared exactly: "n" is no
    // electricity-network type.
    EXPECT_EQ(colonne(g, 1), (QStringList{"A coax", "b fibre", "S minuscule", "TEST CU"}));
    EXPECT_EQ(colonne(g, 3), (QStringList{"Coaxial", "Fibre", "n", "Cuivre"}));
    EXPECT_EQ(colonne(g, 2)[1], "");
    EXPECT_EQ(g.TextMatrix(1, 6), "0,08");
    EXPECT_EQ(g.TextMatrix(4, 8), "1,7E-05");
    EXPECT_EQ(g.TextMatrix(0, 1), "\nNom");
    EXPECT_EQ(g.TextMatrix(0, 4), "Section\nmm²");
    EXPECT_TRUE(g.ColHidden(0));
    EXPECT_TRUE(g.ColHidden(10));
    EXPECT_EQ(g.ColListe(3), (QStringList{"Cuivre", "Coaxial", "Fibre"}));
    // Widths by share of the grid's width.
    const int w = g.ColWidth(1) * 100 / 15;
    EXPECT_NEAR(g.ColWidth(2), w * 28 / 100, 20);
    EXPECT_NEAR(g.ColWidth(9), w * 10 / 100, 20);
    EXPECT_TRUE(ui().messages.empty());
    photographie(*f.exterieur(), "editeur_cables");
    f.BtnFermer->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    editeurs::FichierEditerCablesERDF_Click();
    EditerCable& e = EditerCable::Instance();
    EXPECT_EQ(e.windowTitle(), "CABLES ERDF");
    EXPECT_EQ(colonne(*e.ListeCables, 1), (QStringList{"Q isole", "R reseau"}));
    EXPECT_EQ(e.ListeCables->ColListe(3), (QStringList{"N", "I"}));
    // The type is chosen in the mode's drop-down list.
    QTableWidget* t = e.ListeCables->table();
    t->setCurrentCell(0, 3);
    t->edit(t->model()->index(0, 3));
    auto* liste = t->findChild<QComboBox*>();
    ASSERT_NE(liste, nullptr);
    EXPECT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->currentText(), "I");

    // The other mode's entry only brings the window to the front; the next
    // filling (after a deletion) follows the global.
    editeurs::FichierEditerCable_Click();
    EXPECT_EQ(e.windowTitle(), "CABLES ERDF");
    e.ListeCables->setRow(1);
    ui().reponsesConfirmation = {true};
    e.BtnSupprimer->click();
    EXPECT_EQ(colonne(*e.ListeCables, 1), (QStringList{"A coax", "b fibre", "S minuscule", "TEST CU"}));
}

TEST_F(Cables, EnregistrementLigneParLigne)
{
    editeurs::FichierEditerCable_Click();
    EditerCable& f = EditerCable::Instance();
    Grille& g = *f.ListeCables;
    const double avant = poleCalcule("NX7-TEST").EffortMaxi;

    // Row 1 changed, row 2 with an empty cell, row 4 changed as well: no row
    // is written.
    const double masseAvant = valeur("SELECT \"Masse linéique\" FROM \"Câble\" WHERE Nom='A coax'").toDouble();
    g.EditeCellule(1, 6, "0,5");
    g.EditeCellule(2, 5, "");
    g.EditeCellule(4, 6, "0,3");
    f.BtnSauver->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].startsWith("Erreur ligne 2 (« b fibre »)")) << ui().messages[0].toStdString();
    EXPECT_TRUE(ui().messages[0].contains("Diamètre"));
    EXPECT_EQ(valeur("SELECT \"Masse linéique\" FROM \"Câble\" WHERE Nom='A coax'").toDouble(), masseAvant);
    EXPECT_EQ(valeur("SELECT \"Diamètre\" FROM \"Câble\" WHERE Nom='b fibre'").toDouble(), 8);
    EXPECT_EQ(valeur("SELECT \"Masse linéique\" FROM \"Câble\" WHERE Nom='TEST CU'").toDouble(), 0.1);
    EXPECT_EQ(poleCalcule("NX7-TEST").EffortMaxi, avant);

    // Numbers the calculation could not use: refused naming the column and
    // its range, nothing written.
    const std::vector<std::tuple<int, int, const char*, const char*>> horsRegle{
        {2, 6, "-0,1", "colonne « Masse linéique » : la valeur doit être plus grande que 0 et au plus 100 kg/m : -0,1 ne "
                       "convient pas"},
        {2, 7, "0", "colonne « Module Young » : la valeur doit être plus grande que 0 et au plus 100000 hbar : 0 ne "
                    "convient pas"},
        {2, 4, "1e308", "colonne « Section » : la valeur doit être plus grande que 0 et au plus 10000 mm² : 1e308 ne "
                        "convient pas"},
    };
    g.EditeCellule(2, 5, "8");
    for (const auto& [ligne, col, texte, message] : horsRegle) {
        const QString avant = g.TextMatrix(ligne, col);
        ui().messages.clear();
        g.EditeCellule(ligne, col, texte);
        f.BtnSauver->click();
        ASSERT_EQ(ui().messages.size(), 1u) << texte;
        EXPECT_TRUE(ui().messages[0].contains(QString::fromUtf8(message))) << ui().messages[0].toStdString();
        EXPECT_FALSE(ui().messages[0].contains("Enregistrement terminé"));
        g.EditeCellule(ligne, col, avant);
    }
    EXPECT_EQ(valeur("SELECT \"Masse linéique\" FROM \"Câble\" WHERE Nom='A coax'").toDouble(), masseAvant);

    // Letters, a number followed by more, two separators are no number either.
    for (const char* mauvais : {"abc", "8,5x", "inf", "8.5,1", "8 5"}) {
        ui().messages.clear();
        g.EditeCellule(2, 5, mauvais);
        f.BtnSauver->click();
        ASSERT_EQ(ui().messages.size(), 1u) << mauvais;
        EXPECT_TRUE(ui().messages[0].startsWith("Erreur ligne 2")) << mauvais;
    }

    // A point reads as the comma the grid shows does, whatever the machine's
    // language.
    ui().messages.clear();
    g.EditeCellule(2, 5, "8.25");
    f.BtnSauver->click();
    EXPECT_EQ(ui().messages, std::vector<QString>{"Enregistrement terminé"});
    EXPECT_EQ(valeur("SELECT \"Diamètre\" FROM \"Câble\" WHERE Nom='b fibre'").toDouble(), 8.25);
    ui().messages.clear();
    g.EditeCellule(2, 5, "8,5");
    f.BtnSauver->click();
    EXPECT_EQ(ui().messages, std::vector<QString>{"Enregistrement terminé"});
    EXPECT_EQ(valeur("SELECT \"Diamètre\" FROM \"Câble\" WHERE Nom='b fibre'").toDouble(), 8.5);
    EXPECT_EQ(valeur("SELECT \"Masse linéique\" FROM \"Câble\" WHERE Nom='TEST CU'").toDouble(), 0.3);
    // Used by the next calculation, and after a restart.
    const double apres = poleCalcule("NX7-TEST").EffortMaxi;
    EXPECT_NE(apres, avant);
    rouvre();
    EXPECT_EQ(poleCalcule("NX7-TEST").EffortMaxi, apres);
}

TEST_F(Cables, RenommerAjouterSupprimer)
{
    editeurs::FichierEditerCable_Click();
    EditerCable& f = EditerCable::Instance();
    Grille& g = *f.ListeCables;

    // A renamed cable adds a row under the new name; the grid keeps its place.
    g.EditeCellule(1, 1, "Z coax");
    f.BtnSauver->click();
    EXPECT_EQ(valeur("SELECT count(*) FROM \"Câble\" WHERE Nom IN ('A coax', 'Z coax')").toInt(), 2);
    EXPECT_EQ(g.TextMatrix(1, 1), "Z coax");

    // An added row, current and in view, deleted before it is saved.
    f.BtnAjouter->click();
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.Row(), 5);
    ui().messages.clear();
    ui().reponsesConfirmation = {true};
    f.BtnSupprimer->click();
    EXPECT_EQ(ui().confirmationsArret, std::vector<QString>{"Confirmer la suppression du câble  ?"});
    EXPECT_EQ(ui().messages, std::vector<QString>{"Erreur : cable  non trouvé en BD"});
    EXPECT_EQ(colonne(g, 1), (QStringList{"A coax", "b fibre", "S minuscule", "TEST CU", "Z coax"}));

    // Cancelled, then confirmed.
    g.setRow(ligneDe(g, "b fibre"));
    ui().reponsesConfirmation = {false, true};
    f.BtnSupprimer->click();
    EXPECT_EQ(valeur("SELECT count(*) FROM \"Câble\" WHERE Nom='b fibre'").toInt(), 1);
    f.BtnSupprimer->click();
    EXPECT_EQ(valeur("SELECT count(*) FROM \"Câble\" WHERE Nom='b fibre'").toInt(), 0);
    EXPECT_EQ(ligneDe(g, "b fibre"), -1);
    // The header row is no row to delete.
    g.setRow(0);
    const auto demandes = ui().confirmationsArret.size();
    f.BtnSupprimer->click();
    EXPECT_EQ(ui().confirmationsArret.size(), demandes);
}

TEST_F(Cables, RemplissageQuiEchoue)
{
    base().execute("UPDATE \"Câble\" SET \"Diamètre\" = NULL WHERE Nom='S minuscule'");
    editeurs::FichierEditerCable_Click();
    EditerCable& f = EditerCable::Instance();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0], "Erreur InitListeCables: Utilisation incorrecte de Null");
    EXPECT_EQ(f.ListeCables->TextMatrix(1, 1), "A coax");
    EXPECT_EQ(f.ListeCables->TextMatrix(2, 1), "b fibre");
    EXPECT_TRUE(f.ListeCables->Redraw());
}
