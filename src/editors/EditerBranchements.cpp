/*
 * Editor for the four flat-rate connection efforts. Each load copies the global values
 * ggForfaitCuivre, ggForfaitFibre, ggForfaitCuivreDP and ggForfaitFibreDP into four boxes. Saving
 * hands the four box texts as they stand to lectbd::EnregistreForfaits, and only when that call
 * does not throw does it call catalogueModifie. The single window is kept in a holder that places
 * it as a child window.
 */
#include "editors/EditerBranchements.h"
#include "controls/Ecran.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include "refdb/lectbd.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace editeurs;

namespace {
// Instance() and SiChargee() both go through this one holder, so every caller reaches the same
// window.
fenetres::Unique<EditerBranchements> g_instance{fenetres::Place::Enfant};
}

EditerBranchements& EditerBranchements::Instance() { return g_instance(); }
EditerBranchements* EditerBranchements::SiChargee() { return g_instance.siChargee(); }

EditerBranchements::EditerBranchements()
{
    setWindowTitle(QStringLiteral("Efforts dus aux Branchements"));
    ecran::placer(this, 0, 0, 8085, 3945);
    auto* cadre = new QFrame(this);
    // Without auto-fill the frame would not paint the Window colour set in its palette just below.
    cadre->setAutoFillBackground(true);
    QPalette p = cadre->palette();
    p.setColor(QPalette::Window, ecran::couleur(0xFFFFC0));
    cadre->setPalette(p);
    cadre->setFrameShape(QFrame::Box);
    ecran::placer(cadre, 180, 210, 7635, 855);
    auto* nom = new QLabel(QStringLiteral("Les valeurs suivantes correspondent aux efforts supplémentaires appliqués "
                                          "sur l'appui de façon forfaitaire en cas de branchements"),
                           cadre);
    nom->setWordWrap(true);
    ecran::placer(nom, 240, 210, 7050, 555);
    etiquette(this, QStringLiteral("Branchements monopaires en cuivre :"), 120, 1200);
    ForfaitBranchement = boite(this, 3300, 1140);
    etiquette(this, QStringLiteral("daN (forfait)"), 4230, 1200);
    ForfaitBranchement_DP = boite(this, 5460, 1140);
    etiquette(this, QStringLiteral("daN (en DP)"), 6390, 1200);
    etiquette(this, QStringLiteral("Branchements Fibre :"), 120, 1590);
    ForfaitBranchementFibre = boite(this, 3300, 1530);
    etiquette(this, QStringLiteral("daN (forfait)"), 4230, 1590);
    ForfaitBranchementFibre_DP = boite(this, 5460, 1530);
    etiquette(this, QStringLiteral("daN (en DP)"), 6390, 1590);
    BtnSauver = new QPushButton(QStringLiteral("&Enregistrer"), this);
    ecran::placer(BtnSauver, 60, 3180, 1215, 645);
    BtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    ecran::placer(BtnFermer, 6480, 3150, 1065, 645);
    // Saving runs inside garde, while closing is called directly.
    connect(BtnSauver, &QPushButton::clicked, this, [this] { garde([this] { BtnSauver_Click(); }); });
    connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermer_Click(); });
    ecouteTouches();
}

// This runs on each load, so an edit that was never saved is replaced by the global values the
// next time the window loads.
void EditerBranchements::Form_Load()
{
    ForfaitBranchement->setText(nombreAffiche(ggForfaitCuivre));
    ForfaitBranchementFibre->setText(nombreAffiche(ggForfaitFibre));
    ForfaitBranchement_DP->setText(nombreAffiche(ggForfaitCuivreDP));
    ForfaitBranchementFibre_DP->setText(nombreAffiche(ggForfaitFibreDP));
}

void EditerBranchements::BtnSauver_Click()
{
    // Arguments go copper, fibre, copper DP, fibre DP, which is not the screen's row-by-row order
    // (copper, copper DP, then fibre, fibre DP); swapping two of them would store a value under
    // the wrong rate.
    try {
        // The hidden box of the electricity network's fibre rate always holds 30.
        lectbd::EnregistreForfaits(ForfaitBranchement->text(), ForfaitBranchementFibre->text(),
                                   ForfaitBranchement_DP->text(), ForfaitBranchementFibre_DP->text());
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur enregistrement : "), e);
        return;
    }
    // Reached only when saving did not throw; a failed save returns above without flagging the
    // catalogue.
    catalogueModifie();
}
