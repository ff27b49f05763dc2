// The main window's annex commands, from the toolbar, on a study built in
// memory: the chooser, the files beside the study, the pole current again.
#include "FixtureMenu.h"
#include "exports/ChoixPlusieursSupport.h"
#include "model/Globals.h"
#include "results/ZORSupportEnveloppe.h"
#include "calc/Recherche.h"
#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MenuAnnexes : public ::testing::Test {
protected:
    QTemporaryDir dossier;
    QString etude;

    void SetUp() override
    {
        t = std::make_unique<MenuTest>();
        t->lectureEnMemoire();
        etude = dossier.filePath("Ligne Sud.xlsx");
        t->etudes[etude] = {[] { return poleSimple("S1", "B37"); },
                            [] {
                                auto z = poleSimple("S2", "B37");
                                Utile::ConfirmeSupportRemplacement(*z, QStringLiteral("B37"));
                                z->OptionRemplacement = 1;
                                z->RefCommande = QStringLiteral("CMD 9");
                                return z;
                            },
                            [] { return poleSimple("S3", "B37"); }};
        t->ui().fichiers.push_back(etude);
        t->m().mnuFichierImport->trigger();
        ggRepInitial = QStringLiteral(ZOR_APPDIR);
        t->ui().messages.clear();
    }
    void TearDown() override { t.reset(); }
    MenuPrincipal& m() { return t->m(); }
    QStringList fichiers(const char* motif) const { return QDir(dossier.path()).entryList({motif}, QDir::Files); }
    std::unique_ptr<MenuTest> t;
};

// Validates the chooser as it opens, keeping its preselection.
int valide(QDialog& d)
{
    dynamic_cast<ChoixPlusieursSupport&>(d).BtnValider->click();
    return d.result();
}

}

TEST_F(MenuAnnexes, FichesC4EtFichesAppuisDepuisLaBarreDOutils)
{
    const ZORPtr courant = ggZOR();
    ASSERT_EQ(courant->Support->Nom, "S1");

    // Annex C4: only S2, which has a chosen pole, is preselected.
    t->ui().modales.push_back(valide);
    m().bouton(QStringLiteral("MIRALD"))->trigger();
    EXPECT_EQ(fichiers("MIRALD_*"), QStringList{"MIRALD_S2.xlsx"});
    // The closing message names the folder and the number of files written.
    EXPECT_EQ(t->ui().messages, std::vector<QString>{"Export terminé\r\n1 fiche MIRALD (annexe C4) enregistrée dans le "
                                                     "dossier " + dossier.path()});
    EXPECT_EQ(ggZOR(), courant);

    // Pole sheets: every pole.
    t->ui().messages.clear();
    t->ui().modales.push_back(valide);
    m().bouton(QStringLiteral("export fiche"))->trigger();
    EXPECT_EQ(fichiers("FicheAppui_*"),
              (QStringList{"FicheAppui_S1.xlsx", "FicheAppui_S2.xlsx", "FicheAppui_S3.xlsx"}));
    EXPECT_EQ(t->ui().messages,
              std::vector<QString>{"Export terminé\r\n3 fiches appuis enregistrées dans le dossier " + dossier.path()});
    EXPECT_EQ(ggZOR(), courant);
    // The sheets show each pole in the results window in turn; afterwards it
    // shows the current pole again, the one the list names.
    ASSERT_TRUE(zorSupportEnveloppeChargee());
    EXPECT_EQ(zorSupportEnveloppe().NumSup->Caption(), "S1");

    // Annex C7: named after the current pole's order reference (none: its commune, none: "NomCommune").
    t->ui().messages.clear();
    m().bouton(QStringLiteral("annexeC7"))->trigger();
    ASSERT_EQ(fichiers("*C7*").size(), 1);
    EXPECT_EQ(t->ui().messages, std::vector<QString>{"Export terminé\r\nAnnexe C7 enregistrée : " +
                                                     dossier.filePath(fichiers("*C7*")[0])});

    // Cancelled chooser: nothing.
    t->ui().messages.clear();
    t->ui().modales.push_back([](QDialog& d) {
        dynamic_cast<ChoixPlusieursSupport&>(d).BtnAnnuler->click();
        return d.result();
    });
    m().bouton(QStringLiteral("export fiche"))->trigger();
    EXPECT_TRUE(t->ui().messages.empty());
}

TEST(MenuAnnexesSansEtude, RienSansAppuiNomme)
{
    MenuTest t;
    for (QAction* a : {t.m().mnuFichierExportAppui, t.m().bouton(QStringLiteral("export fiche")),
                       t.m().bouton(QStringLiteral("MIRALD"))}) {
        a->setEnabled(true);
        a->trigger();
    }
    EXPECT_TRUE(t.ui().messages.empty());
    EXPECT_EQ(ggNbAppuisChoisis, 0);
}
