// The main window itself: menus, toolbar, frames, hosting of the child
// windows, the pole list navigation and filter, loading and unloading.
#include "shell/MenuPrincipal.h"
#include "shell/CommandesFichier.h"
#include "refdb/Base.h"
#include "controls/Ecran.h"
#include "controls/FenetreUnique.h"
#include "controls/InterfaceWidgets.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include "pdf/Graphique.h"
#include "refdb/Journal.h"
#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>

namespace {
fenetres::Unique<MenuPrincipal> g_menu{fenetres::Place::Separee};

// Minimum size of the results window, which the main window must hold below
// its menus and toolbar.
constexpr int kLargeurResultats = 16500;
constexpr int kHauteurResultats = 9200;

// A funnel drawn for the keyword filter.
QPixmap imageFiltre()
{
    QPixmap p(18, 18);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 40, 40), 1));
    g.setBrush(QColor(90, 140, 210));
    const QPointF entonnoir[] = {{2, 3}, {16, 3}, {10.5, 10}, {10.5, 16}, {7.5, 14}, {7.5, 10}};
    g.drawPolygon(entonnoir, 6);
    return p;
}

// Toolbar pictures: the platform's standard icons where one fits, else a
// letter on a coloured square.
QIcon iconeLettre(const QString& lettre, const QColor& fond)
{
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(fond);
    g.setPen(fond.darker(140));
    g.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(12);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, lettre);
    return QIcon(p);
}
}

std::function<lecteur::EtudeLue(const QString&)> MenuPrincipal::lectureEtude = lecteur::LitAPart;

namespace {
// What a subwindow's frame and title bar add to the window it holds.
QSize decorationSousFenetre(const QMdiSubWindow& sw)
{
    const int cadre = sw.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &sw);
    const int titre = sw.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &sw);
    return {2 * cadre, titre + cadre};
}
}

MenuPrincipal::MenuPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MenuPrincipal"));
    m_mdi = new QMdiArea(this);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    construitMenus();
    construitBarreOutils();
}

QAction* MenuPrincipal::entree(QMenu* menu, const QString& texte, void (MenuPrincipal::*handler)())
{
    QAction* a = menu->addAction(texte);
    connect(a, &QAction::triggered, this, [this, handler] { protege([&] { (this->*handler)(); }); });
    return a;
}

void MenuPrincipal::construitMenus()
{
    Fichier = menuBar()->addMenu(QStringLiteral("&Fichier"));
    FichierEditerCable = entree(Fichier, QStringLiteral("BD &Câbles"), &MenuPrincipal::FichierEditerCable_Click);
    FichierEditerSupport = entree(Fichier, QStringLiteral("BD &Appuis"), &MenuPrincipal::FichierEditerSupport_Click);
    FichierEditerFleches = entree(Fichier, QStringLiteral("BD &Flèches"), &MenuPrincipal::FichierEditerFleches_Click);
    FichierEditerHypos =
        entree(Fichier, QStringLiteral("BD &Hypothèses climatiques"), &MenuPrincipal::FichierEditerHypos_Click);
    FichierEditerBranchements =
        entree(Fichier, QStringLiteral("Efforts dus aux Branchements"), &MenuPrincipal::FichierEditerBranchements_Click);
    sepFichier0 = Fichier->addSeparator();
    FichierEditerFlechesERDF =
        entree(Fichier, QStringLiteral("BD &Flèches ERDF"), &MenuPrincipal::FichierEditerFlechesERDF_Click);
    FichierEditerCablesERDF =
        entree(Fichier, QStringLiteral("BD &Câbles ERDF"), &MenuPrincipal::FichierEditerCablesERDF_Click);
    FichierEditerSupportERDF =
        entree(Fichier, QStringLiteral("BD &Appuis ERDF"), &MenuPrincipal::FichierEditerSupportERDF_Click);
    sepFichier1 = Fichier->addSeparator();
    FichierAPropos = entree(Fichier, QStringLiteral("&A propos..."), &MenuPrincipal::FichierAPropos_Click);
    FichierModeOperatoire =
        entree(Fichier, QStringLiteral("Mode opératoire"), &MenuPrincipal::FichierModeOperatoire_Click);
    sepFichier2 = Fichier->addSeparator();
    FichierQuitter = entree(Fichier, QStringLiteral("&Quitter"), &MenuPrincipal::FichierQuitter_Click);

    ZOREtude = menuBar()->addMenu(QStringLiteral("&Etude d'appui"));
    mnuFichierImport = entree(ZOREtude, QStringLiteral("&Importer fichier Excel d'une étude avec un ou plusieurs appuis"),
                              &MenuPrincipal::mnuFichierImport_Click);
    sepEtude0 = ZOREtude->addSeparator();
    AjoutCable = entree(ZOREtude, QStringLiteral("&Ajouter câble"), &MenuPrincipal::AjoutCable_Click);
    ZORDonnees = ZOREtude->addMenu(QStringLiteral("&Saisie des données"));
    ZOREditGenerales = entree(ZORDonnees, QStringLiteral("&Générales"), &MenuPrincipal::ZOREditGenerales_Click);
    ZOREditSupport = entree(ZORDonnees, QStringLiteral("&Appui"), &MenuPrincipal::ZOREditSupport_Click);
    ZOREditReseauxTV = entree(ZORDonnees, QStringLiteral("&Directions"), &MenuPrincipal::ZOREditReseauxTV_Click);
    ZORVisualiser = entree(ZOREtude, QStringLiteral("&Vue graphique"), &MenuPrincipal::ZORVisualiser_Click);
    AjoutRaster = entree(ZOREtude, QStringLiteral("&Superposer un fichier jpg au graphique"),
                         &MenuPrincipal::AjoutRaster_Click);
    ZORCalculer = entree(ZOREtude, QStringLiteral("C&alcul"), &MenuPrincipal::ZORCalculer_Click);
    mnuFichierExport =
        entree(ZOREtude, QStringLiteral("&Exporter résultats sous Excel"), &MenuPrincipal::mnuFichierExport_Click);
    mnuFichierExportAppui = entree(ZOREtude, QStringLiteral("Export résultats sur la &fiche Appui"),
                                   &MenuPrincipal::mnuFichierExportAppui_Click);
    mnuTabPose = entree(ZOREtude, QStringLiteral("Tableaux de pose"), &MenuPrincipal::mnuTabPose_Click);
    mnuTensions = entree(ZOREtude, QStringLiteral("Tensions dans les câbles"), &MenuPrincipal::mnuTensions_Click);
    mnuFichierExportComac = entree(ZOREtude, QStringLiteral("&Exporter résultats tous supports sous forme COMAC"),
                                   &MenuPrincipal::mnuFichierExportComac_Click);
    mnuFichierExportComac1Support =
        entree(ZOREtude, QStringLiteral("&Exporter résultats du support en cours sous forme COMAC"),
               &MenuPrincipal::mnuFichierExportComac1Support_Click);

    // Disabled until a study holding a pole has been read.
    for (QAction* a : {AjoutCable, ZORDonnees->menuAction(), ZORVisualiser, AjoutRaster, ZORCalculer})
        a->setEnabled(false);
}

void MenuPrincipal::construitBarreOutils()
{
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(24, 24));

    // Wait frame: its own place over the left corner of the MDI area, below
    // the strip, whose buttons and pole list it leaves where they are.
    FrameAttente = new QFrame(this);
    FrameAttente->setObjectName(QStringLiteral("FrameAttente"));
    FrameAttente->setFrameShape(QFrame::Panel);
    FrameAttente->setFrameShadow(QFrame::Raised);
    FrameAttente->setAutoFillBackground(true);
    QPalette pal = FrameAttente->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    FrameAttente->setPalette(pal);
    auto* la = new QHBoxLayout(FrameAttente);
    la->setContentsMargins(8, 2, 8, 2);
    la->setSizeConstraint(QLayout::SetFixedSize); // the frame follows its text
    Label2 = new QLabel(QStringLiteral("Calcul en cours, veuillez patienter SVP"), FrameAttente);
    QFont fa = Label2->font();
    fa.setBold(true);
    Label2->setFont(fa);
    Label2->setMinimumWidth(260);
    la->addWidget(Label2);
    FrameAttente->hide();

    struct Bouton {
        const char* legende;
        const char* cle;
        const char* aide;
        QIcon icone;
    };
    QStyle* st = style();
    const Bouton boutons[12] = {
        {"&Quitter", "quitter", "Quitter l'application", st->standardIcon(QStyle::SP_DialogCloseButton)},
        {"&Ouvrir", "ouvrir", "Ouvrir étude d'un Appui ou d'une Artère", st->standardIcon(QStyle::SP_DialogOpenButton)},
        {"A&jout câble", "AjoutCable", nullptr, iconeLettre(QStringLiteral("+"), QColor(70, 130, 70))},
        {"&Appui", "support", "Données de l'appui en cours", iconeLettre(QStringLiteral("A"), QColor(90, 90, 160))},
        {"&Portée", "portee", "Données des directions sur l'appui en cours",
         iconeLettre(QStringLiteral("P"), QColor(90, 90, 160))},
        {"&Calcul", "calcul", "Calcul des efforts sur l'appui en cours",
         iconeLettre(QStringLiteral("\u03a3"), QColor(170, 60, 60))},
        {"&Graphique", "visu", "Visualisation graphique de l'appui en cours",
         iconeLettre(QStringLiteral("G"), QColor(40, 120, 160))},
        {"Ar&tère", "artere", "Visualisation graphique de l'artère complète",
         iconeLettre(QStringLiteral("T"), QColor(40, 120, 160))},
        {"A&nnexe C6", "export", "Exporte le fichier Excel Annexe C6 de l'artère et les efforts disponibles",
         iconeLettre(QStringLiteral("C6"), QColor(30, 110, 60))},
        {"Fiche Appui", "export fiche", "Exporte les fiches Appuis", iconeLettre(QStringLiteral("F"), QColor(30, 110, 60))},
        {"Annexe C7", "annexeC7", "Export Annexe C7 (commande poteaux)",
         iconeLettre(QStringLiteral("C7"), QColor(30, 110, 60))},
        {"Annexe C4", "MIRALD", "Export fiches Mirald (Annexe C4)", iconeLettre(QStringLiteral("C4"), QColor(30, 110, 60))},
    };
    for (int i = 0; i < 12; ++i) {
        const Bouton& b = boutons[i];
        QAction* a = Toolbar1->addAction(b.icone, QString::fromUtf8(b.legende));
        a->setData(QString::fromUtf8(b.cle));
        // A button without a tool tip of its own shows none (Qt would show the caption).
        if (b.aide)
            a->setToolTip(QString::fromUtf8(b.aide));
        else if (QWidget* w = Toolbar1->widgetForAction(a))
            w->installEventFilter(this);
        Boutons[size_t(i)] = a;
    }
    connect(Toolbar1, &QToolBar::actionTriggered, this, [this](QAction* a) {
        if (a == m_actionListe)
            return;
        const QString cle = a->data().toString();
        protege([&] { Toolbar1_ButtonClick(cle); });
    });

    // Pole list frame.
    FrameListeSup = new QFrame(Toolbar1);
    FrameListeSup->setObjectName(QStringLiteral("FrameListeSup"));
    FrameListeSup->setFrameShape(QFrame::StyledPanel);
    auto* ll = new QHBoxLayout(FrameListeSup);
    ll->setContentsMargins(6, 2, 6, 2);
    ll->setSpacing(4);
    Label1 = new QLabel(QStringLiteral("Appui en cours :"), FrameListeSup);
    ListeSup = new QComboBox(FrameListeSup);
    ListeSup->setObjectName(QStringLiteral("ListeSup"));
    ListeSup->setMinimumWidth(180);
    ListeSup->setMaxVisibleItems(25);
    ListeSup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ListeSup->setMinimumContentsLength(16);
    BtnSupPrec = new QPushButton(QStringLiteral("<<"), FrameListeSup);
    BtnSupSuiv = new QPushButton(QStringLiteral(">>"), FrameListeSup);
    for (QPushButton* b : {BtnSupPrec, BtnSupSuiv}) {
        b->setFixedWidth(34);
        b->setAutoDefault(false);
    }
    lblNumeroSup = new QLabel(QStringLiteral("1 / 10"), FrameListeSup);
    lblNumeroSup->setMinimumWidth(70);
    lblNumeroSup->setAlignment(Qt::AlignCenter);
    ImageFiltre = new QLabel(FrameListeSup);
    ImageFiltre->setPixmap(imageFiltre());
    MotCle = new QLineEdit(FrameListeSup);
    MotCle->setObjectName(QStringLiteral("MotCle"));
    MotCle->setToolTip(QStringLiteral("Filtre la liste des supports selon le mot-clé saisi"));
    MotCle->setFixedWidth(110);
    ll->addWidget(Label1);
    ll->addWidget(ListeSup);
    ll->addWidget(BtnSupPrec);
    ll->addWidget(BtnSupSuiv);
    ll->addWidget(lblNumeroSup);
    ll->addSpacing(8);
    ll->addWidget(ImageFiltre);
    ll->addWidget(MotCle);
    m_actionListe = Toolbar1->addWidget(FrameListeSup);
    m_actionListe->setVisible(false);

    // The user's pick runs the selection; the program's own changes of the
    // list run it by a plain call where they must.
    connect(ListeSup, &QComboBox::activated, this, [this](int) { protege([&] { ListeSup_Click(); }); });
    connect(BtnSupPrec, &QPushButton::clicked, this, [this] { protege([&] { BtnSupPrec_Click(); }); });
    connect(BtnSupSuiv, &QPushButton::clicked, this, [this] { protege([&] { BtnSupSuiv_Click(); }); });
    connect(MotCle, &QLineEdit::textChanged, this, [this] { MotCle_Change(); });
}

bool MenuPrincipal::eventFilter(QObject* o, QEvent* e)
{
    // The buttons without a tool tip of their own show none (Qt would show
    // their caption).
    if (e->type() == QEvent::ToolTip && !qobject_cast<QMdiSubWindow*>(o))
        return true;
    // The MDI area's scroll range follows the frames that move or resize
    // while shown: a frame placed while hidden is counted when it shows.
    if (e->type() == QEvent::Show)
        if (auto* sw = qobject_cast<QMdiSubWindow*>(o); sw && sw->mdiArea() == m_mdi) {
            QMoveEvent deplace(sw->pos(), sw->pos());
            QCoreApplication::sendEvent(sw, &deplace);
        }
    return QMainWindow::eventFilter(o, e);
}

QAction* MenuPrincipal::bouton(const QString& cle) const
{
    for (QAction* a : Boutons)
        if (a->data().toString() == cle)
            return a;
    return nullptr;
}

void MenuPrincipal::Toolbar1_ButtonClick(const QString& cle)
{
    if (cle == QLatin1String("quitter"))
        FichierQuitter_Click();
    else if (cle == QLatin1String("ouvrir"))
        OuvrirEtude();
    else if (cle == QLatin1String("AjoutCable"))
        AjoutCable_Click();
    else if (cle == QLatin1String("support"))
        ZOREditSupport_Click();
    else if (cle == QLatin1String("portee"))
        ZOREditReseauxTV_Click();
    else if (cle == QLatin1String("calcul"))
        ZORCalculer_Click();
    else if (cle == QLatin1String("visu"))
        ZORVisualiser_Click();
    else if (cle == QLatin1String("artere"))
        AfficheArtere();
    else if (cle == QLatin1String("export"))
        mnuFichierExport_Click();
    else if (cle == QLatin1String("export fiche"))
        mnuFichierExportAppui_Click();
    else if (cle == QLatin1String("annexeC7"))
        ExportExcelfichierAnnexeC7();
    else if (cle == QLatin1String("MIRALD"))
        ExportFichesMIRALD();
}

void MenuPrincipal::setFrameAttenteVisible(bool visible)
{
    if (visible) {
        FrameAttente->move(m_mdi->geometry().topLeft() + QPoint(4, 4));
        FrameAttente->raise();
    }
    FrameAttente->setVisible(visible);
}
bool MenuPrincipal::frameAttenteVisible() const { return !FrameAttente->isHidden(); }

void MenuPrincipal::peintFrameAttente()
{
    // A long operation may let no event run: the frame is painted at once,
    // but not more often than the screen shows it (a study's reading shows
    // it for each of its poles).
    if (m_peintureAttente.isValid() && m_peintureAttente.elapsed() < InterfaceWidgets::kIntervalleEvenementsMs) {
        FrameAttente->update();
        return;
    }
    FrameAttente->repaint();
    m_peintureAttente.start();
}
void MenuPrincipal::setFrameListeSupVisible(bool visible) { m_actionListe->setVisible(visible); }
bool MenuPrincipal::frameListeSupVisible() const { return m_actionListe->isVisible(); }
bool MenuPrincipal::listeSupVisible() const { return !ListeSup->isHidden(); }

void MenuPrincipal::ActiveMenusEtude(bool actif)
{
    // The menu entries of the toolbar's exports follow their keys.
    for (QAction* a : {ZORDonnees->menuAction(), ZORVisualiser, AjoutRaster, ZORCalculer, AjoutCable, mnuFichierExport,
                       mnuFichierExportAppui})
        a->setEnabled(actif);
    for (size_t i = 2; i < Boutons.size(); ++i)
        Boutons[i]->setEnabled(actif);
}

void MenuPrincipal::protege(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        ihm::ui().pointeur(ihm::Pointeur::Defaut);
        setFrameAttenteVisible(false);
        signaleErreur(QStringLiteral("Erreur : "), e);
    }
}

// ---- Pole list navigation and filter ----

void MenuPrincipal::BtnSupPrec_Click()
{
    if (ListeSup->currentIndex() > 0) {
        {
            const QSignalBlocker bloque(ListeSup);
            ListeSup->setCurrentIndex(ListeSup->currentIndex() - 1);
        }
        ListeSup_Click();
    }
}

void MenuPrincipal::BtnSupSuiv_Click()
{
    if (ListeSup->currentIndex() < ListeSup->count() - 1) {
        {
            const QSignalBlocker bloque(ListeSup);
            ListeSup->setCurrentIndex(ListeSup->currentIndex() + 1);
        }
        ListeSup_Click();
    }
}

void MenuPrincipal::remplitListeSup()
{
    const QString motCle = MotCle->text().trimmed().toUpper();
    const QSignalBlocker bloque(ListeSup);
    ListeSup->clear();
    for (const ZORPtr& zor : *ggZORCol()) {
        const QString nom = zor->Support ? zor->Support->Nom : QString();
        if (motCle.isEmpty() || nom.toUpper().contains(motCle))
            ListeSup->addItem(nom);
    }
    ListeSup->setCurrentIndex(-1);
}

void MenuPrincipal::RafraichitListeSup()
{
    if (ggZORCol()->Count() < 1)
        return;
    const QString courant = ListeSup->currentIndex() >= 0 ? ListeSup->currentText() : QString();
    remplitListeSup();
    {
        const QSignalBlocker bloque(ListeSup);
        ListeSup->setCurrentIndex(courant.isEmpty() ? -1 : ListeSup->findText(courant, Qt::MatchExactly));
    }
    const ZORPtr zor = ggZOR();
    const int i = zor && zor->Support ? Graphique::IndiceZOR(zor->Support->Nom) : -1;
    if (i >= 0)
        lblNumeroSup->setText(QString::number(i + 1) + QStringLiteral(" / ") + QString::number(ggZORCol()->Count()));
}

void MenuPrincipal::MotCle_Change()
{
    // A failure stops the filter silently; the list keeps what was added.
    try {
        remplitListeSup();
        if (ListeSup->count() == 1) {
            {
                const QSignalBlocker bloque(ListeSup);
                ListeSup->setCurrentIndex(0);
            }
            ListeSup_Click();
        }
    } catch (const std::exception&) {
        // The filter reports nothing: the user goes on typing.
    }
}

// ---- Child windows ----

QMdiSubWindow* MenuPrincipal::hebergeEnfant(QWidget& fenetre)
{
    if (auto* sw = qobject_cast<QMdiSubWindow*>(fenetre.parentWidget()))
        return sw;
    const QSize taille = fenetre.size();
    QMdiSubWindow* sw = m_mdi->addSubWindow(&fenetre);
    sw->setWindowTitle(fenetre.windowTitle());
    // No icon in the title bar (the platform would show the program's).
    QPixmap vide(1, 1);
    vide.fill(Qt::transparent);
    sw->setWindowIcon(QIcon(vide));
    // The frame holds the window at the size it was made with; its loading
    // may place and size the frame from there.
    sw->resize(taille + decorationSousFenetre(*sw));
    sw->hide();
    sw->installEventFilter(this);
    connect(&fenetre, &QWidget::windowTitleChanged, sw, &QWidget::setWindowTitle);
    return sw;
}

void MenuPrincipal::ouvre(QWidget& fenetre)
{
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    if (auto* sw = qobject_cast<QMdiSubWindow*>(fenetre.parentWidget())) {
        // Shown for the first time: the frame takes the size the window gave itself.
        if (!sw->property("zorMontree").toBool()) {
            sw->setProperty("zorMontree", true);
            sw->resize(sw->size().expandedTo(fenetre.size() + decorationSousFenetre(*sw)));
        }
        fenetre.show();
        sw->showNormal();
        sw->raise();
        m_mdi->setActiveSubWindow(sw);
    } else {
        fenetre.showNormal();
        fenetre.raise();
        fenetre.activateWindow();
    }
    ihm::ui().pointeur(ihm::Pointeur::Defaut);
}

QSize MenuPrincipal::tailleVoulue() const
{
    // The results window at its minimum size in the MDI area, and the whole
    // toolbar strip with the pole list shown.
    const int marge = 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth) + 8;
    const int barre = Toolbar1->sizeHint().width() + (frameListeSupVisible() ? 0 : FrameListeSup->sizeHint().width()) + 16;
    return {std::max(ecran::px(kLargeurResultats) + marge, barre),
            ecran::px(kHauteurResultats) + marge + menuBar()->sizeHint().height() + Toolbar1->sizeHint().height()};
}

void MenuPrincipal::Affiche()
{
    // The window opens maximized, its child windows at their design sizes in
    // the largest area; restored, it takes its wanted size within the screen,
    // centred.
    const QScreen* ecranPrincipal = QApplication::primaryScreen();
    const QRect dispo = ecranPrincipal ? ecranPrincipal->availableGeometry() : QRect(0, 0, 1920, 1080);
    resize(tailleVoulue().boundedTo(dispo.size()));
    move(dispo.left() + (dispo.width() - frameGeometry().width()) / 2,
         dispo.top() + (dispo.height() - frameGeometry().height()) / 2);
    showMaximized();
}

// ---- Loading and unloading ----

void MenuPrincipal::MDIForm_Load()
{
    setWindowTitle(QString::fromLatin1(ggNomProgramme) + QStringLiteral(" Version : ") + QString::fromLatin1(ggVersion));
}

void MenuPrincipal::MDIForm_Unload()
{
    if (m_decharge)
        return;
    m_decharge = true;
    Utile::EcritLog(QStringLiteral("   Fermeture, err=") + ggDerniereErreur);
    // From here every failing step is skipped: the log never stops the
    // closing, and nothing is to be done about a database that will not
    // close, as the program ends.
    saute([] { Utile::EcritLog(QStringLiteral("MDIForm_Unload")); });
    saute([] { lectbd::FermeBase(); });
    saute([] { commandesFichier::LacheVerrous(); });
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    m_mdi->closeAllSubWindows();
    QCoreApplication::quit();
}

MenuPrincipal& menuPrincipal() { return g_menu(); }

bool menuPrincipalCharge() { return g_menu.chargee(); }

void detruitMenuPrincipal()
{
    // Destroyed without its unloading: the instance forgets it, and the
    // study it showed its locks.
    commandesFichier::LacheVerrous();
    if (MenuPrincipal* m = g_menu.siChargee())
        delete m;
}
