#include "FixtureMenu.h"
#include "Globals.h"
#include "Principal.h"
#include "Graphique.h"
#include "Recherche.h"
#include "Tableaux.h"
#include "VisuZOR.h"
#include "VisuZORPlus.h"
#include <QComboBox>
#include <QMdiSubWindow>

MenuTest::MenuTest()
{
    principal::Installe();
    m_menu = &menuPrincipal();
    MenuPrincipal::lectureEtude = MenuPrincipal::lectureEtudeClasseur;
}

MenuTest::~MenuTest()
{
    lectbd::FermeFenetresEtude();
    if (tableaudePoseChargee())
        tableaudePose().close();
    if (tensionsCablesChargee())
        tensionsCables().close();
    detruitFenetresFermees();
    detruitMenuPrincipal();
    MenuPrincipal::lectureEtude = MenuPrincipal::lectureEtudeClasseur;
}

void MenuTest::lectureEnMemoire()
{
    MenuPrincipal::lectureEtude = [this](clsZORCol& etude, const QString& chemin) {
        ggFichierListeAppuis = chemin;
        const auto it = etudes.find(chemin);
        if (it == etudes.end())
            return;
        for (const auto& fabrique : it->second)
            etude.AddObj(fabrique());
        // The plan table: every studied and adjacent pole name once.
        ggNomsAppuis.fill(QString());
        ggXAppuis.fill(kNonPlace);
        ggYAppuis.fill(kNonPlace);
        auto inscrit = [](const QString& nom) {
            if (Graphique::IndiceSupport(nom) == -1 || ggNomsAppuis[size_t(Graphique::IndiceSupport(nom))] != nom)
                ggNomsAppuis[size_t(Graphique::PremierIndiceLibre())] = nom;
        };
        for (const ZORPtr& zor : etude) {
            inscrit(zor->Support->Nom);
            for (int r = 0; r < 4; ++r)
                for (int d = 0; d < zor->nbDirTV(r); ++d)
                    inscrit(zor->DirTV(d, r)->SupportAdjacent);
        }
        ggNbNomsAppuis = Graphique::PremierIndiceLibre();
        Utile::RecalculeEtude();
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
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

ZORPtr poleSimple(const QString& nom, const QString& ref)
{
    return appuiTest(nom, ref,
                     {{1, 0, 40, "FO 12 ADSS", 0, nom + "-a"},
                      {1, 180, 35, "FO 12 ADSS", 0, nom + "-b"},
                      {1, 100, 30, "CU 28P 6/10", 0.56, nom + "-c"}});
}
