/*
 * Connects the main window to the hook tables of the lower layers and turns termination signals
 * into the quit command. Installe fills callbacks in the lectbd, calc, fenetres, edition, plan,
 * editeurs and ecriture hook tables with lambdas that reach menuPrincipal(). Some of them check
 * menuPrincipalCharge() first, so they never load the window; the others call menuPrincipal()
 * directly, which loads it on first reference. InstalleFinDeSession builds a socket pair: the
 * signal handler writes one byte into it, and a QSocketNotifier on the other end calls
 * FinDeSession from the event loop, where dialogs can run.
 */
#include "shell/Principal.h"
#include "shell/APropos.h"
#include "calc/Crochets.h"
#include "controls/Ecran.h"
#include "controls/FenetreUnique.h"
#include "shell/MenuPrincipal.h"
#include "shell/CommandesFichier.h"
#include "plan/VisuZORPlus.h"
#include "editing/Crochets.h"
#include "editors/FenetreEditeur.h"
#include "plan/Plan.h"
#include "model/Globals.h"
#include "workbook/EcritureEtude.h"
#include "model/FichiersPartages.h"
#include <QFileInfo>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QApplication>
#include <QTimer>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#include "refdb/lectbd.h"
#include "results/Resultats.h"
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QSignalBlocker>
#include <QToolBar>

namespace {
// The main window's width in twips, or 0 while it is not loaded, so asking for the width never
// creates the window.
int largeurPrincipale() { return menuPrincipalCharge() ? ecran::twips(menuPrincipal().width()) : 0; }
}

void principal::Installe()
{
    auto& demarrage = lectbd::fenetresDemarrage();
    demarrage.afficheAPropos = [] { aPropos().show(); };
    demarrage.dechargeAPropos = [] { dechargeAPropos(); };
    demarrage.afficheMenuPrincipal = [] { menuPrincipal().Affiche(); };

    // The wait frame of the main window when it is loaded; nothing otherwise.
    auto& calcul = calc::crochets();
    // Showing the frame also paints it right away; hiding it only clears the flag.
    calcul.attenteVisible = [](bool v) {
        if (!menuPrincipalCharge())
            return;
        MenuPrincipal& m = menuPrincipal();
        m.setFrameAttenteVisible(v);
        if (v)
            m.peintFrameAttente();
    };
    // The text is stored even while the frame is hidden, but it is repainted only when the frame
    // is visible.
    calcul.attenteTexte = [](const QString& t) {
        if (!menuPrincipalCharge())
            return;
        menuPrincipal().Label2->setText(t);
        if (menuPrincipal().frameAttenteVisible())
            menuPrincipal().peintFrameAttente();
    };

    // Child windows stand in the MDI area of the main window when it is loaded.
    auto& fen = fenetres::crochets();
    fen.accueilleEnfant = [](QWidget& f) -> QWidget* {
        if (!menuPrincipalCharge())
            return nullptr;
        return menuPrincipal().hebergeEnfant(f);
    };
    fen.largeurPrincipale = largeurPrincipale;

    // What the editors use of the main window.
    auto& ed = edition::crochets();
    ed.fenetrePrincipale = []() -> QWidget* { return menuPrincipalCharge() ? &menuPrincipal() : nullptr; };
    ed.ZORCalculer_Click = [] { menuPrincipal().ZORCalculer_Click(); };
    ed.ListeSup_Click = [] { menuPrincipal().ListeSup_Click(); };
    plan::crochets().ListeSup_Click = [] { menuPrincipal().ListeSup_Click(); };
    plan::crochets().listeAppuisModifiee = [] { menuPrincipal().RafraichitListeSup(); };
    // The calibration goes where the study's saves went, and is the study's
    // own write.
    plan::crochets().classeurCalage = [] {
        // If the C6 annexe was written by this study and exists as a file, the calibration goes
        // there; otherwise it goes to ggFichierListeAppuis.
        const QString annexe = ecriture::FichierExportC6();
        return ecriture::EcritParLEtude(annexe) && QFileInfo(annexe).isFile() ? annexe : ggFichierListeAppuis;
    };
    plan::crochets().ecriturePermise = commandesFichier::FichierPourEcrire;
    ecriture::questionEcriture() = commandesFichier::QuestionEcriture;
    plan::crochets().classeurEcrit = [](const QString& chemin) {
        ecriture::NoteEnregistre(chemin);
    };
    ed.frameListeSupVisible = [](bool v) { menuPrincipal().setFrameListeSupVisible(v); };
    ed.barreOutilsActive = [](bool v) { menuPrincipal().Toolbar1->setEnabled(v); };
    ed.listeSupNombre = [] { return menuPrincipalCharge() ? menuPrincipal().ListeSup->count() : 0; };
    ed.listeSupIndex = [] { return menuPrincipalCharge() ? menuPrincipal().ListeSup->currentIndex() : -1; };
    ed.listeSupRemplace = [](int i, const QString& nom) {
        // The blocker silences the combo box's signals for this scope, so the edit does not
        // trigger a selection handler connected to it.
        const QSignalBlocker bloque(menuPrincipal().ListeSup);
        menuPrincipal().ListeSup->setItemText(i, nom);
    };
    ed.listeSupAjoute = [](const QString& nom) {
        const QSignalBlocker bloque(menuPrincipal().ListeSup);
        menuPrincipal().ListeSup->addItem(nom);
    };
    ed.listeSupSelectionne = [](int i) {
        const QSignalBlocker bloque(menuPrincipal().ListeSup);
        menuPrincipal().ListeSup->setCurrentIndex(i);
    };
    ed.listeSupTexte = [](int i) { return menuPrincipalCharge() ? menuPrincipal().ListeSup->itemText(i) : QString(); };
    ed.listeSupRafraichit = [] {
        if (menuPrincipalCharge())
            menuPrincipal().RafraichitListeSup();
    };
    editeurs::crochets().catalogueModifie = [] { resultats::RecalculeAppuiCourant(); };
    ed.initcbArteres = [] {
        if (VisuZORPlus* v = VisuZORPlus::SiChargee())
            v->InitcbArteres();
    };
}

namespace {
// The signal's handler only writes into this pair; the window reads it.
int g_finSession[2] = {-1, -1};

void recoitFin(int signal)
{
    // Only the write runs here. errno is saved and restored because write may change it under the
    // interrupted code. A failed write drops the byte, which does no harm when a byte is already
    // waiting.
    const int erreur = errno;
    const char c = char(signal);
    (void)!::write(g_finSession[1], &c, 1);
    errno = erreur;
}
}

void principal::InstalleFinDeSession()
{
    // A second call returns at once once the pair exists. Without an application there is no event
    // loop to host the notifier.
    if (g_finSession[0] >= 0 || !QCoreApplication::instance())
        return;
    // CLOEXEC keeps the descriptors out of child processes, and NONBLOCK keeps both the handler's
    // write and the drain loop from blocking. If the pair cannot be made, no handler is installed
    // and the signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_finSession) != 0)
        return;
    auto* avis = new QSocketNotifier(g_finSession[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(avis, &QSocketNotifier::activated, [] {
        char c = 0;
        // The loop drains every pending byte, so several signals received together lead to a
        // single call.
        while (::read(g_finSession[0], &c, 1) == 1) {
        }
        FinDeSession();
    });
    struct sigaction sa {};
    sa.sa_handler = recoitFin;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal restart instead of failing.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
}

void principal::FinDeSession()
{
    // A second signal while the question is shown asks nothing more.
    static bool enCours = false;
    // The quit command's question runs its own event loop, where the notifier or the retry timer
    // can call this again; the flag stops that nested call.
    if (enCours)
        return;
    // A question or a file dialog open, or a save or an export under way
    // (waiting for another window's save, embedding photos): answered or
    // ended first, then the program ends as asked.
    if (QApplication::activeModalWidget() || partage::EcrituresEnCours() > 0) {
        // The check is retried every 500 ms until no modal widget is open and no write is under
        // way.
        QTimer::singleShot(500, [] { FinDeSession(); });
        return;
    }
    enCours = true;
    if (menuPrincipalCharge()) {
        menuPrincipal().FichierQuitter_Click();
    } else {
        commandesFichier::LacheVerrous();
        QCoreApplication::quit();
    }
    // The flag is cleared once the quit command returns, for example after a cancelled save
    // question, so a later signal is handled again.
    enCours = false;
}
