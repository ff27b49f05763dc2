// The main window's menus, toolbar, frames and the trap around its handlers.
#include "editing/ZOREditerDirTV.h"
#include "model/Erreur.h"
#include "FixtureMenu.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include "model/Globals.h"
#include "refdb/Journal.h"
#include "shell/Principal.h"
#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

struct Entree {
    const char* legende;   // "-" for a separator, ">" prefix for a submenu
    bool actif;
};

// Flattens a menu into its captions in order so a whole menu can be compared with one literal
// list: separators become "-", submenu entries become their text prefixed with ">", and mnemonic
// ampersands stay in the text.
QStringList legendes(const QMenu* menu)
{
    QStringList l;
    for (const QAction* a : menu->actions())
        l << (a->isSeparator() ? QStringLiteral("-") : a->menu() ? QStringLiteral(">") + a->text() : a->text());
    return l;
}

}

// Checks the main window's fixed layout: title, menu tree, toolbar buttons with their keys and
// tooltips, the two frames, and how ActiveMenusEtude switches the study commands.
TEST(MenuPrincipal, ArbreDesMenusEtBarreOutils)
{
    MenuTest t;
    MenuPrincipal& m = t.m();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("ZOR NX Version : 2.13"));

    const QList<QAction*> menus = m.menuBar()->actions();
    // Asserted rather than expected, so that reading menus[1] below cannot go out of range.
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&Fichier"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&Etude d'appui"));

    const QStringList fichier = {"BD &Câbles", "BD &Appuis", "BD &Flèches", "BD &Hypothèses climatiques",
                                 "Efforts dus aux Branchements", "-", "BD &Flèches ERDF", "BD &Câbles ERDF",
                                 "BD &Appuis ERDF", "-", "&A propos...", "Mode opératoire", "-", "&Quitter"};
    EXPECT_EQ(legendes(m.Fichier), fichier);
    // Every File entry is enabled from the start, whether or not a study is loaded.
    for (const QAction* a : m.Fichier->actions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();

    const std::vector<Entree> etude = {
        {"&Importer fichier Excel d'une étude avec un ou plusieurs appuis", true},
        {"-", true},
        {"&Ajouter câble", false},
        {">&Saisie des données", false},
        {"&Vue graphique", false},
        {"&Superposer un fichier jpg au graphique", false},
        {"C&alcul", false},
        {"&Exporter résultats sous Excel", true},
        {"Export résultats sur la &fiche Appui", true},
        {"Tableaux de pose", true},
        {"Tensions dans les câbles", true},
        {"&Exporter résultats tous supports sous forme COMAC", true},
        {"&Exporter résultats du support en cours sous forme COMAC", true},
    };
    // Entries from "&Ajouter câble" to "C&alcul" start disabled, while the export entries start
    // enabled.
    const QStringList l = legendes(m.ZOREtude);
    // Asserted first, so that indexing l and the actions list by etude's size stays in range.
    ASSERT_EQ(l.size(), int(etude.size()));
    for (size_t i = 0; i < etude.size(); ++i) {
        EXPECT_EQ(l[int(i)], QString::fromUtf8(etude[i].legende));
        EXPECT_EQ(m.ZOREtude->actions()[int(i)]->isEnabled(), etude[i].actif) << etude[i].legende;
    }
    // The data submenu has three entries, none of them a separator.
    EXPECT_EQ(legendes(m.ZORDonnees), QStringList({"&Générales", "&Appui", "&Directions"}));

    struct Bouton {
        const char *legende, *cle, *aide;
    };
    // Each row gives the caption, the key kept in the action's data(), and the tooltip; an empty
    // tooltip means none may be shown at all.
    const Bouton boutons[12] = {
        {"&Quitter", "quitter", "Quitter l'application"},
        {"&Ouvrir", "ouvrir", "Ouvrir étude d'un Appui ou d'une Artère"},
        {"A&jout câble", "AjoutCable", ""},
        {"&Appui", "support", "Données de l'appui en cours"},
        {"&Portée", "portee", "Données des directions sur l'appui en cours"},
        {"&Calcul", "calcul", "Calcul des efforts sur l'appui en cours"},
        {"&Graphique", "visu", "Visualisation graphique de l'appui en cours"},
        {"Ar&tère", "artere", "Visualisation graphique de l'artère complète"},
        {"A&nnexe C6", "export", "Exporte le fichier Excel Annexe C6 de l'artère et les efforts disponibles"},
        {"Fiche Appui", "export fiche", "Exporte les fiches Appuis"},
        {"Annexe C7", "annexeC7", "Export Annexe C7 (commande poteaux)"},
        {"Annexe C4", "MIRALD", "Export fiches Mirald (Annexe C4)"},
    };
    // The toolbar strip: the twelve buttons, the list frame; the wait frame
    // has a place of its own.
    const QList<QAction*> barre = m.Toolbar1->actions();
    // Twelve buttons plus one widget action, the last, which holds the list frame: 12 + 1 = 13.
    ASSERT_EQ(barre.size(), 13);
    EXPECT_EQ(m.Toolbar1->widgetForAction(barre.last()), static_cast<QWidget*>(m.FrameListeSup));
    // The wait frame lives outside the toolbar, so hiding the toolbar strip does not govern it.
    EXPECT_FALSE(m.Toolbar1->isAncestorOf(m.FrameAttente));
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(boutons[i].cle);
        // Boutons holds the buttons in the same order as the toolbar.
        EXPECT_EQ(barre[i], m.Boutons[size_t(i)]);
        EXPECT_EQ(m.Boutons[size_t(i)]->text(), QString::fromUtf8(boutons[i].legende));
        EXPECT_EQ(m.Boutons[size_t(i)]->data().toString(), QString::fromUtf8(boutons[i].cle));
        // Dereferencing the literal tests whether it is empty, without building a string.
        if (*boutons[i].aide)
            EXPECT_EQ(m.Boutons[size_t(i)]->toolTip(), QString::fromUtf8(boutons[i].aide));
        else {
            // QAction::toolTip() falls back to the caption when no tooltip is set, so an empty
            // tooltip can only be checked by asking the button widget itself to show one.
            QWidget* w = m.Toolbar1->widgetForAction(m.Boutons[size_t(i)]);
            QHelpEvent aide(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
            // A real ToolTip help event at a point inside the button; QToolTip::text() stays empty
            // only if nothing was shown.
            QCoreApplication::sendEvent(w, &aide);
            EXPECT_TRUE(QToolTip::text().isEmpty());
        }
        // Enabled at start: a hand-entered pole needs "&Appui" and "&Portée".
        EXPECT_TRUE(m.Boutons[size_t(i)]->isEnabled());
    }
    // Keys are compared exactly.
    EXPECT_EQ(m.bouton(QStringLiteral("ajoutcable")), nullptr);
    // bouton() finds a button by its data key, so "MIRALD" gives the twelfth button, index 11.
    EXPECT_EQ(m.bouton(QStringLiteral("MIRALD")), m.Boutons[11]);

    EXPECT_FALSE(m.frameAttenteVisible());
    EXPECT_FALSE(m.frameListeSupVisible());
    EXPECT_EQ(m.Label2->text(), QStringLiteral("Calcul en cours, veuillez patienter SVP"));
    EXPECT_EQ(m.Label1->text(), QStringLiteral("Appui en cours :"));
    EXPECT_EQ(m.MotCle->toolTip(), QStringLiteral("Filtre la liste des supports selon le mot-clé saisi"));
    // No pole is listed before a study is read.
    EXPECT_EQ(m.ListeSup->count(), 0);

    // With false, the four study actions are disabled, and of the buttons only index 0 and 1,
    // "&Quitter" and "&Ouvrir", stay enabled.
    m.ActiveMenusEtude(false);
    for (QAction* a : {m.AjoutCable, m.ZORDonnees->menuAction(), m.ZORVisualiser, m.ZORCalculer})
        EXPECT_FALSE(a->isEnabled());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(m.Boutons[size_t(i)]->isEnabled(), i < 2) << i;
    // With true, the same actions and all twelve buttons are enabled again.
    m.ActiveMenusEtude(true);
    for (QAction* a : {m.AjoutCable, m.ZORDonnees->menuAction(), m.ZORVisualiser, m.ZORCalculer})
        EXPECT_TRUE(a->isEnabled());
    for (QAction* a : m.Boutons)
        EXPECT_TRUE(a->isEnabled());
}

// The reference data editors open in the MDI area, each once; the catalogue
// editors in the mode of their entry.
TEST(MenuPrincipal, EditeursDeReference)
{
    MenuTest t;
    MenuPrincipal& m = t.m();
    struct Cas {
        QAction* action;
        const char* titre;
        // Expected ggModeERDF after the trigger: 1 true, 0 false, -1 the value it had just before.
        int modeERDF;   // -1 unchanged
    };
    const std::vector<Cas> cas = {
        {m.FichierEditerSupportERDF, "APPUIS ERDF", 1},
        {m.FichierEditerCable, "CABLES", 0},
        {m.FichierEditerFleches, "Tableau des flèches-types", -1},
        {m.FichierEditerFlechesERDF, "Tableau des flèches-types pour les conducteurs ERDF", -1},
        {m.FichierEditerHypos, "HYPOTHESES CLIMATIQUES", -1},
        {m.FichierEditerBranchements, "Efforts dus aux Branchements", -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.titre);
        // Toggling the global before each trigger means successive cases start from alternating
        // modes.
        ggModeERDF = !ggModeERDF;
        const bool avant = ggModeERDF;
        c.action->trigger();
        // For example, the cable editor must leave false whatever avant was, while the arrow table
        // must leave avant untouched.
        EXPECT_EQ(ggModeERDF, c.modeERDF < 0 ? avant : c.modeERDF == 1);
        QMdiSubWindow* sw = m.findChild<QMdiArea*>()->activeSubWindow();
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(sw->windowTitle(), QString::fromUtf8(c.titre));
        EXPECT_FALSE(sw->isHidden());
        // Centred by the main window's width, at the top of the area.
        if (c.modeERDF >= 0) {
            // With a main window 1000 wide and an editor 600 wide, x must fall within 2 pixels of
            // 200.
            EXPECT_NEAR(sw->x(), (m.width() - sw->width()) / 2.0, 2);
            EXPECT_LE(sw->y(), 1);
        }
    }
    // No editor reported anything through a message box.
    EXPECT_TRUE(t.ui().messages.empty());
    const auto fenetres = m.findChild<QMdiArea*>()->subWindowList().size();
    // Triggering the cable editor again reuses its window: the count is unchanged and that window
    // becomes active.
    m.FichierEditerCable->trigger();
    EXPECT_EQ(m.findChild<QMdiArea*>()->subWindowList().size(), fenetres);
    EXPECT_EQ(m.findChild<QMdiArea*>()->activeSubWindow()->windowTitle(), QStringLiteral("CABLES"));
    // Closes every editor window before the fixture goes away.
    for (QMdiSubWindow* sw : m.findChild<QMdiArea*>()->subWindowList())
        sw->close();
}

// "&Directions" and its toolbar button show the direction editor modeless;
// "&Ajouter câble" shows it too with fewer than two poles, and the add-cable
// window modally with more.
TEST(MenuPrincipal, CommandesDesDirectionsEtDAjoutDeCable)
{
    MenuTest t;
    MenuPrincipal& m = t.m();
    // Through the menu, the direction editor is both loaded and shown.
    m.ZOREditReseauxTV->trigger();
    EXPECT_TRUE(zorEditerDirTV().Charge());
    EXPECT_TRUE(zorEditerDirTV().isVisible());
    // Unloading between triggers ensures each Charge() check reflects only the trigger just made.
    zorEditerDirTV().Decharge();
    m.bouton(QStringLiteral("portee"))->trigger();
    EXPECT_TRUE(zorEditerDirTV().Charge());
    zorEditerDirTV().Decharge();
    // Enabled by hand because triggering a disabled QAction does nothing.
    m.AjoutCable->setEnabled(true);
    m.AjoutCable->trigger();
    EXPECT_TRUE(zorEditerDirTV().Charge());
    zorEditerDirTV().Decharge();

    // Two poles in the global collection make the add-cable command take the modal window path.
    for (int i = 0; i < 2; ++i)
        ggZORCol()->AddObj(std::make_shared<clsZOR>());
    QString titre;
    // Queued modal handler: it records the dialog's title, closes it and returns 0 as the dialog's
    // result.
    t.ui().modales.push_back([&](QDialog& d) {
        titre = d.windowTitle();
        d.close();
        return 0;
    });
    m.bouton(QStringLiteral("AjoutCable"))->trigger();
    EXPECT_EQ(titre, QStringLiteral("Ajout d'un câble sur une artère"));
    EXPECT_TRUE(t.ui().messages.empty());
    // Resets the global collection so later tests start with no poles.
    ggZORCol() = std::make_shared<clsZORCol>();
}

// A failing handler is reported, kept for the closing log line, and leaves
// the pointer and the wait frame as they were before it; the program goes on.
TEST(MenuPrincipal, PiegeDesCommandes)
{
    MenuTest t;
    MenuPrincipal& m = t.m();
    // The study reader is replaced by one that shows the wait frame and the hourglass before
    // throwing, so the trap must undo both.
    MenuPrincipal::lectureEtude = [&](const QString&) -> lecteur::EtudeLue {
        m.setFrameAttenteVisible(true);
        ihm::ui().pointeur(ihm::Pointeur::Sablier);
        throw ErreurZor(ErreurZor::FichierIntrouvable);
    };
    // Queued file-chooser answer, so the import handler gets as far as the reader.
    t.ui().fichiers.push_back(QStringLiteral("/tmp/etude.xlsx"));
    // Cleared so that the check below can only see this import's error.
    ggDerniereErreur.clear();
    m.mnuFichierImport->trigger();
    const QString attendu = ErreurZor::descriptionStandard(ErreurZor::FichierIntrouvable);
    ASSERT_EQ(t.ui().messages.size(), 1u);
    // The single message is "Erreur : " followed by the standard description of the error code.
    EXPECT_EQ(t.ui().messages[0], QStringLiteral("Erreur : ") + attendu);
    EXPECT_EQ(ggDerniereErreur, attendu);
    // The trap hides the wait frame again and restores the default pointer.
    EXPECT_FALSE(m.frameAttenteVisible());
    EXPECT_EQ(t.ui().pointeurs.back(), ihm::Pointeur::Defaut);

    // The next command runs as usual.
    t.ui().messages.clear();
    // A failed command leaves the window usable: the arrow table opens normally afterwards.
    m.FichierEditerFleches->trigger();
    EXPECT_TRUE(t.ui().messages.empty());
    ASSERT_NE(m.findChild<QMdiArea*>()->activeSubWindow(), nullptr);
    EXPECT_EQ(m.findChild<QMdiArea*>()->activeSubWindow()->windowTitle(), QStringLiteral("Tableau des flèches-types"));
    m.findChild<QMdiArea*>()->activeSubWindow()->close();
    // Cleared so the global error does not leak into other tests.
    ggDerniereErreur.clear();
}

TEST(MenuPrincipal, TextesDeQtEnFrancais)
{
    // The file dialogs and standard buttons that Qt draws speak French.
    QTranslator* t = principal::InstalleTraductionsQt();
    // Null means the Qt French translation file was not found; otherwise the caller owns the
    // installed translator.
    ASSERT_NE(t, nullptr) << "qtbase_fr.qm missing (package qt6-translations-l10n)";
    // Each lookup uses a Qt context and its English source text, so a match proves the installed
    // file is in use.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Voir dans :");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    // Removed before deletion, so the application never keeps a pointer to a freed translator.
    QCoreApplication::removeTranslator(t);
    delete t;
}
