#pragma once
// The main window: an MDI frame whose menus and toolbar start every user
// action. It carries the pole list of the study (FrameListeSup) on its
// toolbar strip and the wait frame of long operations (FrameAttente), hosts the
// results window, the plan views and the catalogue editors as child windows,
// and owns the study life cycle: opening a study workbook, choosing the
// current pole, the calculation command and the artery plan.
#include "workbook/LecteurEtude.h"
#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QToolBar;
class clsZORCol;

class MenuPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit MenuPrincipal(QWidget* parent = nullptr);

    QMdiArea* zoneMdi() const { return m_mdi; }

    // Menu "&Fichier".
    QMenu* Fichier = nullptr;
    QAction* FichierEditerCable = nullptr;
    QAction* FichierEditerSupport = nullptr;
    QAction* FichierEditerFleches = nullptr;
    QAction* FichierEditerHypos = nullptr;
    QAction* FichierEditerBranchements = nullptr;
    QAction* sepFichier0 = nullptr;
    QAction* FichierEditerFlechesERDF = nullptr;
    QAction* FichierEditerCablesERDF = nullptr;
    QAction* FichierEditerSupportERDF = nullptr;
    QAction* sepFichier1 = nullptr;
    QAction* FichierAPropos = nullptr;
    QAction* FichierModeOperatoire = nullptr;
    QAction* sepFichier2 = nullptr;
    QAction* FichierQuitter = nullptr;
    // Menu "&Etude d'appui".
    QMenu* ZOREtude = nullptr;
    QAction* mnuFichierImport = nullptr;
    QAction* sepEtude0 = nullptr;
    QAction* AjoutCable = nullptr;
    QMenu* ZORDonnees = nullptr;
    QAction* ZOREditGenerales = nullptr;
    QAction* ZOREditSupport = nullptr;
    QAction* ZOREditReseauxTV = nullptr;
    QAction* ZORVisualiser = nullptr;
    QAction* AjoutRaster = nullptr;
    QAction* ZORCalculer = nullptr;
    QAction* mnuFichierExport = nullptr;
    QAction* mnuFichierExportAppui = nullptr;
    QAction* mnuTabPose = nullptr;
    QAction* mnuTensions = nullptr;
    QAction* mnuFichierExportComac = nullptr;
    QAction* mnuFichierExportComac1Support = nullptr;

    // Toolbar: the twelve buttons in order (index 0 is button 1), each with
    // its key in data().
    QToolBar* Toolbar1 = nullptr;
    std::array<QAction*, 12> Boutons{};
    // The button whose key is exactly cle, or nothing.
    QAction* bouton(const QString& cle) const;
    // Runs the command of the button whose key is exactly cle.
    void Toolbar1_ButtonClick(const QString& cle);

    // Wait frame, over the left corner of the MDI area while it is shown.
    QFrame* FrameAttente = nullptr;
    QLabel* Label2 = nullptr;
    // Pole list frame.
    QFrame* FrameListeSup = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* ListeSup = nullptr;
    QPushButton* BtnSupPrec = nullptr;
    QPushButton* BtnSupSuiv = nullptr;
    QLabel* lblNumeroSup = nullptr;
    QLineEdit* MotCle = nullptr;
    QLabel* ImageFiltre = nullptr;

    // The frames' own Visible flag. A widget on a toolbar is shown and hidden
    // through its action only, so every write goes through these (the wait
    // frame's too).
    void setFrameAttenteVisible(bool visible);
    bool frameAttenteVisible() const;
    // Paints the wait frame as it now stands.
    void peintFrameAttente();
    void setFrameListeSupVisible(bool visible);
    bool frameListeSupVisible() const;
    // The pole list's own Visible flag (true even while its frame or the
    // window is hidden).
    bool listeSupVisible() const;

    // Public procedures other windows call.
    void ZORCalculer_Click();
    void ListeSup_Click();
    void ExportExcelfichierSeul();
    void ExportExcelfichierAnnexeC7();

    // Study life cycle.
    void OuvrirEtude();
    void mnuFichierImport_Click();
    void ChargeEtudeExcel(const QString& chemin);
    void AfficheArtere();
    void AjoutCable_Click();
    // Enables the study commands (menu items and toolbar buttons 3 to 12).
    void ActiveMenusEtude(bool actif);

    // Pole list navigation and keyword filter.
    void BtnSupPrec_Click();
    void BtnSupSuiv_Click();
    void MotCle_Change();
    // The list and its counter after poles were added to the study: every
    // pole the keyword lets through, the current pole still selected.
    void RafraichitListeSup();

    // Menu commands.
    void FichierEditerCable_Click();
    void FichierEditerSupport_Click();
    void FichierEditerFleches_Click();
    void FichierEditerHypos_Click();
    void FichierEditerBranchements_Click();
    void FichierEditerFlechesERDF_Click();
    void FichierEditerCablesERDF_Click();
    void FichierEditerSupportERDF_Click();
    void FichierAPropos_Click();
    void FichierModeOperatoire_Click();
    void FichierQuitter_Click();
    void ZOREditGenerales_Click();
    void ZOREditSupport_Click();
    void ZOREditReseauxTV_Click();
    void ZORVisualiser_Click();
    void AjoutRaster_Click();
    void mnuFichierExport_Click();
    void mnuFichierExportAppui_Click();
    void mnuTabPose_Click();
    void mnuTensions_Click();
    void mnuFichierExportComac_Click();
    void mnuFichierExportComac1Support_Click();
    void ExportFichesMIRALD();

    // The save question asked before another study is opened: leaves
    // ggAnnulation at -1 when the user cancels.
    void AfficheContinuer();

    // Makes a window a child of the MDI area (once); gives its subwindow.
    QMdiSubWindow* hebergeEnfant(QWidget& fenetre);
    // Opening a window: hourglass, shown modeless in the normal state and
    // brought forward, arrow.
    void ouvre(QWidget& fenetre);
    // Shows the window at a size that holds the results window at its
    // minimum size below the menus and toolbar, maximised on a smaller screen.
    void Affiche();
    QSize tailleVoulue() const;

    void MDIForm_Load();
    // Unloading: logs the closing, closes the reference database, closes
    // every window and ends the program (quit command and close box).
    void MDIForm_Unload();

    // Reads a study workbook aside, the study open untouched: the study
    // reader (lecteur::LitAPart); tests may put another in its place.
    static std::function<lecteur::EtudeLue(const QString&)> lectureEtude;

    // Runs a handler: a failure is shown as "Erreur : " and its description,
    // kept for the closing log line, and the pointer and the wait frame are
    // put back; the program goes on.
    void protege(const std::function<void()>& handler);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // The close box: the save question of "&Quitter" first.
    void closeEvent(QCloseEvent* e) override;

private:
    void construitMenus();
    void construitBarreOutils();
    QAction* entree(QMenu* menu, const QString& texte, void (MenuPrincipal::*handler)());
    // Fills the list with the study's poles whose name holds the keyword
    // (all of them for an empty one), without a selection; no handler runs.
    void remplitListeSup();

    QMdiArea* m_mdi = nullptr;
    QAction* m_actionListe = nullptr;
    QElapsedTimer m_peintureAttente; // since the wait frame was last painted
    bool m_decharge = false;
    bool m_quitterAccepte = false;
};

// The single main window, loaded on first reference.
MenuPrincipal& menuPrincipal();
bool menuPrincipalCharge();
// Destroys the main window without unloading the program (tests).
void detruitMenuPrincipal();

namespace lectbd {
// Unloads the windows of the study that are loaded (results window, plan
// views, pole and direction editors), never loading one, and empties the study.
void FermeFenetresEtude();
}
