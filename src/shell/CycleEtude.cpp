// The study life cycle of the main window: opening and importing a study
// workbook, loading it into the window, closing the windows of a study, the
// choice of the current pole, the calculation command and the plan views.
#include "results/AfficheResultats.h"
#include "calc/Crochets.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "shell/MenuPrincipal.h"
#include "calc/Recherche.h"
#include "results/Resultats.h"
#include "results/Tableaux.h"
#include "plan/VisuZOR.h"
#include "editing/ZOREditerDirTV.h"
#include "editing/ZOREditerSupport.h"
#include "plan/VisuZORPlus.h"
#include "results/ZORSupportEnveloppe.h"
#include "editing/Commandes.h"
#include "pdf/Graphique.h"
#include "workbook/LecteurEtude.h"
#include "shell/CommandesFichier.h"
#include "model/FichiersPartages.h"
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Unloads a window at once: its unloading runs and the next reference loads
// a new one (a closed window would otherwise linger until deleted).
void decharge(QWidget* fenetre)
{
    if (!fenetre)
        return;
    fenetre->close();
    delete fenetre;
}

QString legende()
{
    return QString::fromLatin1(ggNomProgramme) + QStringLiteral(" Version : ") + QString::fromLatin1(ggVersion);
}

}

void MenuPrincipal::OuvrirEtude()
{
    // The editors open on the study on display go first: none writes into
    // the study read.
    if (!edition::FermeEditeursEtude())
        return;
    ggAnnulation = 0;
    AfficheContinuer();
    if (ggAnnulation != 0)
        return;
    ihm::ui().pointeur(ihm::Pointeur::Defaut);
    const QString chemin = ihm::ui().fichierOuvrir(QStringLiteral("Ouverture étude"),
                                                   QStringLiteral("Etude d'appui (*.xlsx)"), QString());
    // Cancelled: the study on display stays, with its files and its changes.
    if (chemin.isEmpty())
        return;
    setFrameListeSupVisible(false);
    if (chemin.contains(QLatin1String(".xlsx")))
        ChargeEtudeExcel(chemin);
}

void MenuPrincipal::mnuFichierImport_Click()
{
    if (!edition::FermeEditeursEtude())
        return;
    ggAnnulation = 0;
    AfficheContinuer();
    if (ggAnnulation != 0)
        return;
    ihm::ui().pointeur(ihm::Pointeur::Defaut);
    const QString chemin =
        ihm::ui().fichierOuvrir(QStringLiteral("Ouverture liste d'appuis sous Excel"),
                                QStringLiteral("Etude plusieurs appuis ") + QString::fromLatin1(ggNomProgramme) +
                                    QStringLiteral(" (*") + QStringLiteral(".xlsx") + QStringLiteral(")"),
                                QString());
    if (!chemin.isEmpty())
        ChargeEtudeExcel(chemin);
}

void MenuPrincipal::ChargeEtudeExcel(const QString& chemin)
{
    calc::MessagesUniques commande; // each message once for the whole command
    // 1. The workbook read aside, into a new study: the study on display,
    // its files, its calibration, its photos and its changes stay as they
    // are while it is read, and stay for good when the reading does not
    // succeed (the file refused, no sheet chosen, a failure).
    lecteur::oublieBilan();
    // A workbook open in another program (or another window of this one):
    // its changes and this study's will not see each other.
    const QString ouvert = partage::VerrousEnCours(chemin);
    if (!ouvert.isEmpty() &&
        !ihm::ui().confirmer(ouvert + QStringLiteral(" Les changements faits dans cet autre programme et ceux faits ici ne "
                                                     "se verront pas : le dernier enregistrement remplacera l'autre.\r\n\r\n"
                                                     "OK : ouvrir l'étude quand même.\r\nAnnuler : ne pas l'ouvrir."))) {
        setFrameListeSupVisible(ggZORCol()->Count() >= 1);
        return;
    }
    lecteur::EtudeLue lue = lectureEtude ? lectureEtude(chemin) : lecteur::LitAPart(chemin);
    if (!lue.remplaceLEtudeOuverte()) {
        setFrameListeSupVisible(ggZORCol()->Count() >= 1);
        return;
    }
    // The study read takes the place of the one on display, whose unsaved
    // changes go with it: nothing of them was ever written.
    ggFichierEtude = chemin;
    ggEtatEtude = 0;
    commandesFichier::LacheVerrous();
    lecteur::Adopte(lue);
    // While it is open, the workbook read is locked for other programs.
    commandesFichier::TientVerrous();
    // The results window, open from the study before, shows the network
    // options of the study read.
    if (zorSupportEnveloppeChargee())
        zorSupportEnveloppe().AfficheFTTH();
    // 2.
    if (ggVisuPlusOuverte)
        decharge(VisuZORPlus::SiChargee());
    // 3. The study's file while a study is open: none when the workbook read
    // holds no pole, since the study read before is closed all the same.
    const int n = ggZORCol()->Count();
    if (n >= 1)
        setWindowTitle(legende() + QStringLiteral(" / étude en cours : ") + Utile::NomFichierSeul(chemin));
    else
        setWindowTitle(legende());
    // 4.
    if (n < 1) {
        setFrameListeSupVisible(false);
    } else {
        {
            // Every pole is listed: the keyword of the previous list goes.
            const QSignalBlocker sansFiltre(MotCle);
            MotCle->clear();
        }
        remplitListeSup();
        setFrameListeSupVisible(true);
        ListeSup->setVisible(true);
        {
            const QSignalBlocker bloque(ListeSup);
            ListeSup->setCurrentIndex(0);
        }
        ListeSup_Click();
    }
    // 5.
    ActiveMenusEtude(n > 0);
    // 6. A study read is saved into its workbook and takes its photos
    // beside it; a read that gave no pole leaves no study, no pole and no file.
    if (n >= 1)
        ggFichierListeAppuis = chemin;
    if (n == 1) {
        ZORVisualiser_Click();
    } else if (n == 0) {
        lectbd::FermeFenetresEtude();
        ggZOR() = std::make_shared<clsZOR>();
        ggFichierEtude.clear();
        ggFichierListeAppuis.clear();
        // No study, no file of it: the workbook read is not kept locked.
        commandesFichier::LacheVerrous();
    } else {
        AfficheArtere();
    }
    // 7. The first pole again: the artery plan, now loaded, is redrawn whole.
    if (n > 1)
        ListeSup_Click();
    // 8.
    ggEtapeSaisie = 2;
}

void lectbd::FermeFenetresEtude()
{
    // Each unload is tried on its own; a failing one does not stop the others
    // (a window that will not unload is left as it is).
    saute([] {
        if (ggEnveloppeOuverte)
            dechargeZORSupportEnveloppe();
    });
    saute([] {
        if (ggVisuPlusOuverte)
            decharge(VisuZORPlus::SiChargee());
    });
    saute([] {
        if (zorEditerDirTVCree() && zorEditerDirTV().Charge())
            zorEditerDirTV().Decharge();
    });
    saute([] {
        if (zorEditerSupportCree() && zorEditerSupport().Charge())
            zorEditerSupport().Decharge();
    });
    saute([] { edition::DechargeDirections(); });
    saute([] { decharge(VisuZOR::SiChargee()); });
    saute([] { ggZORCol() = std::make_shared<clsZORCol>(); });
}

void MenuPrincipal::AfficheArtere()
{
    if (ggVisuPlusOuverte) {
        VisuZORPlus& v = VisuZORPlus::Instance();
        v.AfficheRaster();
        v.BtnVisuglobale_click();
        // Brought forward too: the plan may lie behind the other windows.
        ouvre(v);
    } else {
        ouvre(VisuZORPlus::Instance());
    }
}

void MenuPrincipal::ListeSup_Click()
{
    if (ggZORCol()->Count() < 1 || ListeSup->currentIndex() == -1)
        return;
    const QString position = resultats::AfficheAppuiChoisi(ListeSup->currentText());
    if (!position.isEmpty())
        lblNumeroSup->setText(position);
}

void MenuPrincipal::ZORCalculer_Click()
{
    calc::MessagesUniques commande; // each message once for the whole command
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    if (ggZORCol()->Count() >= 1 && ListeSup->currentIndex() != -1 && listeSupVisible())
        if (ZORPtr zor = ggZORCol()->Item(ListeSup->currentText(), true))
            ggZOR() = zor;
    Utile::ChercheSupportsProposes();
    if (zorSupportEnveloppeChargee()) {
        ZORSupportEnveloppe& f = zorSupportEnveloppe();
        if (QWidget* sw = f.parentWidget())
            sw->showNormal();
        ZORCalc::AfficheResultats();
        ouvre(f);
    } else {
        ouvre(zorSupportEnveloppe());
    }
    if (zorSupportEnveloppeChargee() && ggZOR()->Support) {
        ZORSupportEnveloppe& f = zorSupportEnveloppe();
        const bool cache = ZORCalc::ReferenceNonCalculee(ggZOR()->Support->RefMirald);
        f.framePrincipale->setVisible(!cache);
        f.CadreNonCalcule->setVisible(cache);
    }
    ihm::ui().pointeur(ihm::Pointeur::Defaut);
}

void MenuPrincipal::ZORVisualiser_Click() { ouvre(VisuZOR::Instance()); }

void MenuPrincipal::mnuTabPose_Click() { ouvre(tableaudePose()); }

void MenuPrincipal::mnuTensions_Click() { ouvre(tensionsCables()); }
