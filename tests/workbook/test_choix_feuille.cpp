// The sheet choice window, offscreen, answered through the seam.
#include "AideLecteur.h"
#include "workbook/ChoixFeuille.h"
#include "model/Globals.h"
#include "workbook/LecteurEtude.h"
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

const QStringList kNoms = {"Etude", "Bases", "Photos", "Export 1", "Export 2", "Calage Raster"};

// Shows the window through a scripted user who does what geste says.
QString choix(const std::function<void(ChoixFeuille&)>& geste, QStringList* offertes = nullptr)
{
    AvecUiScriptee ui;
    ui->modales.push_back([&](QDialog& d) {
        auto& c = dynamic_cast<ChoixFeuille&>(d);
        c.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&c));
        if (offertes)
            for (int i = 0; i < c.ListeFeuilles->count(); ++i)
                *offertes << c.ListeFeuilles->item(i)->text();
        geste(c);
        return c.result();
    });
    return lecteur::ChoixParFenetre(kNoms);
}

void selectionne(ChoixFeuille& c, int ligne) { c.ListeFeuilles->setCurrentRow(ligne); }

}

TEST(ChoixFeuille, LignesOffertesEtImage)
{
    QStringList offertes;
    const QString r = choix(
        [](ChoixFeuille& c) {
            selectionne(c, 2);
            EXPECT_EQ(c.windowTitle(), "Choix feuille à importer");
            EXPECT_EQ(c.BtnValider->text(), "&Valider");
            EXPECT_EQ(c.BtnAnnuler->text(), "&Annuler");
            EXPECT_TRUE(c.grab().save(dossierSortieTests() + "/ChoixFeuille.png"));
            QTest::mouseClick(c.BtnValider, Qt::LeftButton);
        },
        &offertes);
    EXPECT_EQ(offertes, (QStringList{"Etude", "Export 1", "Export 2", "Calage Raster"}));
    EXPECT_EQ(r, "3");
}

TEST(ChoixFeuille, ReponsesSelonLeGeste)
{
    struct Cas {
        const char* nom;
        std::function<void(ChoixFeuille&)> geste;
        QString attendu;
    };
    const Cas cas[] = {
        // The first line is shown selected: "Valider" reads it.
        {"Valider sans clic",
         [](ChoixFeuille& c) {
             EXPECT_TRUE(c.ListeFeuilles->item(0)->isSelected());
             EXPECT_TRUE(c.BtnValider->isEnabled());
             QTest::mouseClick(c.BtnValider, Qt::LeftButton);
         },
         "1"},
        {"sans ligne sélectionnée, Valider ne peut pas être pressé",
         [](ChoixFeuille& c) {
             c.ListeFeuilles->clearSelection();
             EXPECT_FALSE(c.BtnValider->isEnabled());
             c.BtnValider_Click();
             EXPECT_TRUE(c.isVisible());
             selectionne(c, 1);
             EXPECT_TRUE(c.BtnValider->isEnabled());
             c.close();
         },
         "-1"},
        {"double clic",
         [](ChoixFeuille& c) {
             QListWidget* l = c.ListeFeuilles;
             const QRect r = l->visualItemRect(l->item(1));
             QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
             QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
         },
         "2"},
        {"Annuler après sélection",
         [](ChoixFeuille& c) {
             selectionne(c, 0);
             QTest::mouseClick(c.BtnAnnuler, Qt::LeftButton);
         },
         "-1"},
        {"Échap dans la liste",
         [](ChoixFeuille& c) {
             selectionne(c, 1);
             QTest::keyClick(c.ListeFeuilles, Qt::Key_Escape);
         },
         "-1"},
        {"case de fermeture",
         [](ChoixFeuille& c) {
             selectionne(c, 1);
             c.close();
         },
         "-1"},
        {"Entrée dans la liste ne valide pas",
         [](ChoixFeuille& c) {
             selectionne(c, 3);
             QTest::keyClick(c.ListeFeuilles, Qt::Key_Return);
             QTest::mouseClick(c.BtnValider, Qt::LeftButton);
         },
         "4"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(choix(c.geste), c.attendu);
    }
}

// The reader with the window: the third line of a five-sheet workbook reads
// sheet 5; the close box reads nothing and shows nothing.
TEST_F(TestLecteur, LecteurAvecLaFenetre)
{
    lecteur::choixFeuille() = lecteur::ChoixParFenetre;
    ui().modales.push_back([](QDialog& d) {
        auto& c = dynamic_cast<ChoixFeuille&>(d);
        selectionne(c, 2);
        c.BtnValider_Click();
        return c.result();
    });
    lit("cinq_feuilles");
    EXPECT_EQ(ggZORCol()->Count(), 3);
    EXPECT_EQ(ggZORCol()->Item(0)->Support->Nom, "E1");

    ui().modales.push_back([](QDialog& d) {
        d.close();
        return d.result();
    });
    lit("cinq_feuilles");
    EXPECT_EQ(ggZORCol()->Count(), 0);
    EXPECT_EQ(ui().messages, std::vector<QString>{});
    EXPECT_TRUE(journal().contains("import liste appuis, ifeuille=-1"));
}
