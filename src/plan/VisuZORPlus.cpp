/*
 * Artery view: it draws the chosen artery over an optional raster plan, with scroll bars, whole
 * view, rectangle zoom and zoom out, calibration of the raster by three poles, PDF output and
 * fibre adding. The framing lives in geometrie (angle from Alpha, extents, scales, pixel window).
 * BtnVisuglobale_click is the main redraw path that most choices end in. ModeSouris chooses what
 * the mouse does: 3 and 4 zoom, 6 fibre adding, 7 placing a calibration point. EnChargement keeps
 * the resize, scroll and angle handlers quiet while Form_Load lays the view out. The view shares
 * globals with the rest of the program: the current artery, colour choice, calibration points and
 * last scroll positions.
 */
#include "plan/VisuZORPlus.h"
#include "plan/CalageRaster.h"
#include "plan/DessinArterePdf.h"
#include "controls/Canevas.h"
#include "plan/DessinArtere.h"
#include "controls/Ecran.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "pdf/VuesPlan.h"
#include "refdb/lectbd.h"
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// One window for the whole program, opened as a child window and tied to the ggVisuPlusOuverte
// flag.
fenetres::Unique<VisuZORPlus> gInstance{fenetres::Place::Enfant, &ggVisuPlusOuverte};

// Design, in twips.
constexpr int kLargeurFenetre = 9855;
constexpr int kHauteurFenetre = 8640;
// The four legend boxes are 1200 high and step 1275 apart, at tops 60, 1335, 2610 and 3885, left
// of the 7200 × 5400 drawing.
constexpr int kGaucheLegendes = 60, kHautLegendes = 60, kLargeurLegendes = 1500, kHauteurLegende = 1200;
constexpr int kGaucheDessin = 1650, kHautDessin = 60, kLargeurDessin = 7200, kHauteurDessin = 5400;
constexpr int kEpaisseurBarre = 255;
constexpr int kHauteurConteneur = 1740;
constexpr int kHauteurLigne = 285, kHauteurBouton = 375;

QLabel* etiquette(QWidget* parent, const QString& texte, int l, int t, int w, int h = kHauteurLigne)
{
    auto* e = new QLabel(texte, parent);
    ecran::placer(e, l, t, w, h);
    return e;
}

QPushButton* bouton(QWidget* parent, const QString& texte, const QString& bulle, int l, int t, int w,
                    int h = kHauteurBouton)
{
    auto* b = new QPushButton(texte, parent);
    b->setToolTip(bulle);
    ecran::placer(b, l, t, w, h);
    return b;
}

} // namespace

VisuZORPlus& VisuZORPlus::Instance() { return gInstance(); }

VisuZORPlus* VisuZORPlus::SiChargee() { return gInstance.siChargee(); }

void VisuZORPlus::Afficher()
{
    // The hourglass while the window loads.
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    Instance().affiche();
}

void VisuZORPlus::Decharge() { gInstance.decharge(); }

VisuZORPlus::VisuZORPlus()
{
    construit();
    captureEchap();
    angleSelectionneAuFocus(Alpha);
}

void VisuZORPlus::construit()
{
    setWindowTitle(QStringLiteral("Visualisation d'une artère "));
    ecran::placer(this, 0, 0, kLargeurFenetre, kHauteurFenetre);

    // These initial places are replaced by Form_Resize once the window is laid out.
    for (int k = 0; k < 4; ++k) {
        LegendeTV[size_t(k)] = new Canevas(this);
        ecran::placer(LegendeTV[size_t(k)], kGaucheLegendes, kHautLegendes + k * (kHauteurLegende + 75),
                      kLargeurLegendes, kHauteurLegende);
    }
    Dessin = new Canevas(this);
    ecran::placer(Dessin, kGaucheDessin, kHautDessin, kLargeurDessin, kHauteurDessin);
    // A move without a button matters (rubber band, pole under the mouse).
    Dessin->setMouseTracking(true);
    HScroll = new QScrollBar(Qt::Horizontal, this);
    // The bars sit 30 twips off the drawing: the horizontal one at top 5490, the vertical one at
    // left 8880.
    ecran::placer(HScroll, kGaucheDessin, kHautDessin + kHauteurDessin + 30, kLargeurDessin, kEpaisseurBarre);
    VScroll = new QScrollBar(Qt::Vertical, this);
    ecran::placer(VScroll, kGaucheDessin + kLargeurDessin + 30, kHautDessin, kEpaisseurBarre, kHauteurDessin);

    lblAngleRef = etiquette(this, QStringLiteral("Angle réf. :"), 60, kHauteurDessin + 150, 900);
    Alpha = new QLineEdit(this);
    ecran::placer(Alpha, 960, kHauteurDessin + 150, 420, kHauteurLigne);
    UnitGrades = etiquette(this, QStringLiteral("gr."), 1410, kHauteurDessin + 150, 240);

    // Buttons, lists and options, kept at the bottom of the window.
    ConteneurBtn = new QFrame(this);
    // The container is anchored to the bottom: it starts at 8640 − 1740 = 6900.
    ecran::placer(ConteneurBtn, 0, kHauteurFenetre - kHauteurConteneur, kLargeurFenetre, kHauteurConteneur);
    QFrame* c = ConteneurBtn;
    Label2 = etiquette(c, QStringLiteral("Artère :"), 60, 90, 900);
    cbArteres = new QComboBox(c);
    ecran::placer(cbArteres, 1000, 45, 4500, 330);
    BtnFermer = bouton(c, QStringLiteral("&Fermer"), QString(), 8280, 30, 1200);
    Label1 = etiquette(c, QStringLiteral("Résultats calculs :"), 60, 450, 1800);
    // OptVisu_Click turns the checked option's index into ggChoixCouleur.
    const QString options[3] = {QStringLiteral("Avant ajout de fibre"), QStringLiteral("Après ajout de fibre"),
                                QStringLiteral("Après remplacement")};
    for (int k = 0; k < 3; ++k) {
        OptVisu[size_t(k)] = new QRadioButton(options[k], c);
        ecran::placer(OptVisu[size_t(k)], 1920 + k * 2280, 450, 2250, kHauteurLigne);
    }
    OptVisu[0]->setChecked(true);
    BtnVisuGlobale = bouton(c, QStringLiteral("Visu &Globale"), QStringLiteral("Retour à la vue générale"), 60, 810, 1200);
    BtnZoomPlus = bouton(c, QStringLiteral("Zoom &+"),
                         QStringLiteral("Définissez un rectangle avec la souris pour agrandir la zone voulue"), 1320,
                         810, 900);
    BtnZoomMoins = bouton(c, QStringLiteral("Zoom &-"), QStringLiteral("Divise la vue de moitié"), 2280, 810, 900);
    BtnImprimer = bouton(c, QString(), QStringLiteral("Génère un fichier pdf de la vue graphique"), 3240, 810, 450);
    BtnImprimer->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BtnCaler = bouton(c, QStringLiteral("&Caler fond de plan"),
                      QStringLiteral("Permet de positionner 3 supports sur le fond de plan raster"), 3750, 810, 1800);
    BtnAjoutFibre = bouton(c, QStringLiteral("&Ajouter Fibre"), QString(), 5610, 810, 1500);
    lblAjoutFibre = etiquette(c, QStringLiteral("Ajouter fibre :"), 60, 1290, 1350);
    cbFibre = new QComboBox(c);
    ecran::placer(cbFibre, 1440, 1245, 1700, 330);
    cbNappe = new QComboBox(c);
    ecran::placer(cbNappe, 3200, 1245, 1100, 330);
    BtnUndo = bouton(c, QStringLiteral("Undo"),
                     QStringLiteral("Annule l'appui qui vient d'être sélectionné pour l'ajout de fibre"), 7170, 810,
                     800);
    BtnUndo->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    BtnUndo->hide();
    BtnAnnulerAjout = bouton(c, QStringLiteral("&Tout annuler"), QStringLiteral("Annule l'ajout de la fibre complète"),
                             8030, 810, 1300);

    // The instruction of a fibre being added, on the free end of the lists'
    // line, out of the drawing: it hides no pole of the plan.
    constexpr int kGaucheCreation = 4380, kHautCreation = 1200;
    // The box is 9855 − 4380 − 300 = 5175 wide and 1740 − 1200 = 540 high, placed before the loop
    // below measures it.
    lblCreation = etiquette(c,
                            QStringLiteral(" Ajout de fibre : cliquez sur les emplacements des supports sur la vue "
                                           "graphique, double-click pour terminer "),
                            kGaucheCreation, kHautCreation, kLargeurFenetre - kGaucheCreation - 300,
                            kHauteurConteneur - kHautCreation);
    lblCreation->setWordWrap(true);
    lblCreation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCreation->setAutoFillBackground(true);
    {
        // The whole text in its place, whatever the screen's font.
        QFont f = lblCreation->font();
        // The font shrinks by half a point until the wrapped text fits the label's height,
        // stopping once the size is no longer above 6 pt.
        while (f.pointSizeF() > 6 && lblCreation->heightForWidth(lblCreation->width()) > lblCreation->height()) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
            lblCreation->setFont(f);
        }
    }
    lblCreation->hide();

    // Calibration frame, hidden until asked for.
    FrameCalage = new QFrame(this);
    FrameCalage->setFrameShape(QFrame::Box);
    FrameCalage->setAutoFillBackground(true);
    // The frame sits over the drawing's top-left corner, 60 twips in from each edge.
    ecran::placer(FrameCalage, kGaucheDessin + 60, kHautDessin + 60, 4200, 2160);
    Label3 = etiquette(FrameCalage, QStringLiteral(" Positionner 3 supports : "), 60, 60, 3900);
    for (int k = 0; k < 3; ++k) {
        // The three pole rows are at tops 420, 870 and 1320.
        const int t = 420 + k * 450;
        ListeSupports[size_t(k)] = new QComboBox(FrameCalage);
        ecran::placer(ListeSupports[size_t(k)], 60, t, 1500, 330);
        BtnPlacer[size_t(k)] = bouton(FrameCalage, QStringLiteral("placer"),
                                      QStringLiteral("Cliquer puis sélectionner avc la souris la position du support sur le plan"),
                                      1620, t, 750, 330);
        posx[size_t(k)] = etiquette(FrameCalage, QStringLiteral("x="), 2430, t + 30, 840);
        posy[size_t(k)] = etiquette(FrameCalage, QStringLiteral("y="), 3300, t + 30, 840);
    }
    BtnValider = bouton(FrameCalage, QStringLiteral("&Valider"), QString(), 60, 1770, 1200, 330);
    FrameCalage->hide();

    lblRedimensionner = etiquette(this, QStringLiteral("Cliquer dans le coin pour redimensionner =>"), 0, 0, 4200);
    lblRedimensionner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label is placed at 0,0 and then moved to the bottom-right corner, at 5505, 8205.
    ecran::deplacer(lblRedimensionner, kLargeurFenetre - 4200 - 150, kHauteurFenetre - kHauteurLigne - 150);

    // Handlers. A list filled by the program selects nothing by itself here:
    // the artery list reacts to the user's choice, the loading calls its
    // handler where it selects the first artery.
    connect(cbArteres, &QComboBox::activated, this, [this] { protege([&] { cbArteres_Click(); }); });
    // All three options share one handler, which reads which option is checked.
    for (QRadioButton* o : OptVisu)
        connect(o, &QRadioButton::clicked, this, [this] { protege([&] { OptVisu_Click(); }); });
    connect(Alpha, &QLineEdit::textChanged, this, [this] { protege([&] { Alpha_Change(); }); });
    connect(BtnVisuGlobale, &QPushButton::clicked, this, [this] { protege([&] { BtnVisuglobale_click(); }); });
    connect(BtnZoomPlus, &QPushButton::clicked, this, [this] { protege([&] { BtnZoomPlus_Click(); }); });
    connect(BtnZoomMoins, &QPushButton::clicked, this, [this] { protege([&] { BtnZoomMoins_Click(); }); });
    connect(BtnImprimer, &QPushButton::clicked, this, [this] { protege([&] { BtnImprimer_Click(); }); });
    connect(BtnCaler, &QPushButton::clicked, this, [this] { protege([&] { BtnCaler_Click(); }); });
    for (int k = 0; k < 3; ++k)
        connect(BtnPlacer[size_t(k)], &QPushButton::clicked, this, [this, k] { protege([&] { BtnPlacer_Click(k); }); });
    connect(BtnValider, &QPushButton::clicked, this, [this] { protege([&] { BtnValider_Click(); }); });
    connect(BtnAjoutFibre, &QPushButton::clicked, this, [this] { protege([&] { BtnAjoutFibre_Click(); }); });
    connect(BtnUndo, &QPushButton::clicked, this, [this] { protege([&] { BtnUndo_Click(); }); });
    connect(BtnAnnulerAjout, &QPushButton::clicked, this, [this] { protege([&] { BtnAnnulerAjout_Click(); }); });
    connect(BtnFermer, &QPushButton::clicked, this, &VisuZORPlus::BtnFermer_Click);
    // valueChanged also fires on setValue from the code, so the handlers check EnChargement and
    // the code sets ggAncien* before moving the bars.
    connect(HScroll, &QScrollBar::valueChanged, this, [this] { protege([&] { HScroll_Change(); }); });
    connect(VScroll, &QScrollBar::valueChanged, this, [this] { protege([&] { VScroll_Change(); }); });
    connect(Dessin, &Canevas::sourisEnfoncee, this,
            [this](int b, int s, double x, double y) { protege([&] { Dessin_MouseDown(b, s, x, y); }); });
    connect(Dessin, &Canevas::sourisDeplacee, this,
            [this](int b, int s, double x, double y) { protege([&] { Dessin_MouseMove(b, s, x, y); }); });
    connect(Dessin, &Canevas::sourisRelachee, this,
            [this](int b, int s, double x, double y) { protege([&] { Dessin_MouseUp(b, s, x, y); }); });
    // A double-click matters only while a fibre is being added.
    connect(Dessin, &Canevas::doubleClic, this, [this] { protege([&] { Dessin_DblClick(); }); });
}

template <class F> void VisuZORPlus::protege(F&& f) { VuePlan::protege(ModeSouris, *Dessin, std::forward<F>(f)); }



// ---------------------------------------------------------------------------
// Loading and layout

void VisuZORPlus::Form_Load()
{
    // Run again on the open window (after a fibre is added), the loading
    // ends with the layout of the window as it then stands.
    const bool relance = isVisible();
    // A failing step ends the loading silently.
    try {
        Graphique::InitArteres();
        // The loading shows the first artery: the one shown before (another
        // study's, or an artery the new tables no longer have) is not looked
        // for while the view is laid out.
        ggArtereCourante = 0;
        // The flag stays set until the end, so Alpha_Change, the scroll handlers and resizeEvent
        // do nothing meanwhile.
        EnChargement = true;
        // The raster is read again in AfficheRaster, which replaces this width when a picture
        // loads.
        Zoom_Ori = QImage();
        geometrie.LargeurZoomOri = Dessin->width();
        exterieur()->move(ecran::px(10), ecran::px(100));
        NappeAffichee = 10;
        ggChargementEnCours = true;
        BtnAnnulerAjout->hide();
        ggVisuPlusOuverte = true;
        // The angle is set back to 0 grades. With loading under way, this change redraws nothing.
        Alpha->setText(QStringLiteral("0"));
        AjoutFibreEnCours = false;
        InitcbArteres();
        ModeSouris = 0;
        lectbd::RemplitListeCables(*cbFibre, QString(), QString(), QString());
        {
            // The level list is refilled with its signals blocked: its first three names, the
            // first one chosen.
            const QSignalBlocker bloque(cbNappe);
            cbNappe->clear();
            for (int i = 0; i < 3; ++i)
                cbNappe->addItem(ggNomsNappes[size_t(i)]);
            cbNappe->setCurrentIndex(0);
        }
        DernierClicX = 999999;
        DernierClicY = 999999;
        // A maximized or minimized window keeps its state; its size is the state's.
        if (!(exterieur()->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
            exterieur()->resize(ecran::px(kLargeurFenetre), ecran::px(kHauteurFenetre));
        ggChargementEnCours = false;
        QStringList poles;
        // The pole names are taken in ggZORCol order, and the calibration lists use that order.
        for (const auto& z : *ggZORCol())
            poles << z->Support->Nom;
        // Each calibration list holds every pole, with none chosen and no signal sent.
        for (QComboBox* l : ListeSupports) {
            const QSignalBlocker bloque(l);
            l->clear();
            l->addItems(poles);
            l->setCurrentIndex(-1);
        }
        // With a raster, each recorded calibration pole and its point are shown again. A slot
        // outside 0 to kNbSlotsPlan − 1 is skipped, such as the −1 stored for an empty choice.
        if (!ggFichierRaster.isEmpty()) {
            for (int k = 0; k < 3; ++k) {
                const int slot = ggCalageAppui[size_t(k)];
                if (slot < 0 || slot >= kNbSlotsPlan)
                    continue;
                ListeSupports[size_t(k)]->setCurrentIndex(Utile::IndexDansListe(ggNomsAppuis[size_t(slot)], poles));
                posx[size_t(k)]->setText(QStringLiteral("x=") + Texte::CStr(ggCalageX[size_t(k)]));
                posy[size_t(k)]->setText(QStringLiteral("y=") + Texte::CStr(ggCalageY[size_t(k)]));
            }
        } else {
            ggCalageX[0] = 999999;
            ggCalageX[1] = 999999;
        }
        // The raster sets the pixel window first; InitEchelleArtere then works on it.
        AfficheRaster();
        InitEchelleArtere();
        // The reference angle is offered only when there is a raster to turn it against.
        const bool avecRaster = !ggFichierRaster.isEmpty();
        for (QWidget* w : {static_cast<QWidget*>(lblAngleRef), static_cast<QWidget*>(Alpha),
                           static_cast<QWidget*>(UnitGrades)})
            w->setVisible(avecRaster);
        fixeBarres();
        // The first artery is chosen with signals blocked, then its handler is called directly,
        // which draws it.
        if (cbArteres->count() > 0) {
            {
                const QSignalBlocker bloque(cbArteres);
                cbArteres->setCurrentIndex(0);
            }
            cbArteres_Click();
        }
        Dessin->setCursor(Qt::ArrowCursor);
        EnChargement = false;
        // The resizes of the loading were not laid out.
        if (relance)
            Form_Resize();
    } catch (const std::exception&) {
        // The window stays loaded with what was drawn before the failure.
    }
    // Both flags are cleared on the normal path and after a failure.
    EnChargement = false;
    ggChargementEnCours = false;
}

// The bars run from −50 to 150 around the middle value 50, which the code resets to after each
// reframing.
void VisuZORPlus::fixeBarres()
{
    for (QScrollBar* b : {HScroll, VScroll}) {
        b->setSingleStep(2);
        b->setPageStep(10);
        b->setRange(-50, 150);
    }
}

void VisuZORPlus::resizeEvent(QResizeEvent* e)
{
    VuePlan::resizeEvent(e);
    // During loading, Form_Load lays the window out itself when it was already open.
    if (!EnChargement)
        protege([&] { Form_Resize(); });
}

void VisuZORPlus::Form_Resize()
{
    const int W = width(), H = height();
    int l = 0;
    // The drawing width is the window minus the legend column and 60, rounded to a pixel by
    // arrondiPixel.
    plan::arrondiPixel(W - LegendeTV[0]->ScaleWidth() - 60, l);
    // Sizes are clamped at 0 so a very small window cannot give negative ones.
    Dessin->resize(std::max(0, l), std::max(0, H - ConteneurBtn->height() - 60));
    ConteneurBtn->move(ConteneurBtn->x(), H - ConteneurBtn->height() - 20);
    InitEchelleArtere();
    // Each resize rescales the drawing and redraws the whole artery.
    BtnVisuglobale_click();
    lblRedimensionner->move(W - lblRedimensionner->width() - 10, H - lblRedimensionner->height() - 10);
    HScroll->move(HScroll->x(), Dessin->y() + Dessin->height() + 2);
    VScroll->move(Dessin->x() + Dessin->width() + 2, VScroll->y());
    VScroll->resize(VScroll->width(), Dessin->height());
    HScroll->resize(Dessin->width(), HScroll->height());
    for (QWidget* w : {static_cast<QWidget*>(lblAngleRef), static_cast<QWidget*>(Alpha),
                       static_cast<QWidget*>(UnitGrades)})
        w->move(w->x(), Dessin->height() + 10);
    int h = 0;
    // The four legend boxes share the height from the first box's top to the angle label, minus
    // 10, and are placed 5 px apart. For example, tops 4 and 404 give (404 − 4 − 10) / 4 = 97.5
    // before rounding.
    plan::arrondiPixel((lblAngleRef->y() - LegendeTV[0]->y() - 10) / 4.0, h);
    h = std::max(0, h);
    const int haut0 = LegendeTV[0]->y();
    for (int i = 0; i < 4; ++i) {
        LegendeTV[size_t(i)]->resize(LegendeTV[size_t(i)]->width(), h);
        LegendeTV[size_t(i)]->move(LegendeTV[size_t(i)]->x(), haut0 + (h + 5) * i);
    }
}

void VisuZORPlus::InitcbArteres()
{
    {
        // Refilled after a pole is renamed, the list still shows the artery drawn.
        const QSignalBlocker bloque(cbArteres);
        cbArteres->clear();
        // At most kNbArteresMax names are listed, whatever ggNbArteres says.
        for (int a = 0; a < ggNbArteres && a < kNbArteresMax; ++a)
            cbArteres->addItem(ggNomsArteres[size_t(a)]);
        // An index outside the list shows no selection instead of a wrong artery.
        cbArteres->setCurrentIndex(ggArtereCourante >= 0 && ggArtereCourante < cbArteres->count() ? ggArtereCourante
                                                                                                   : -1);
    }
    // The calibration lists name the study's poles by their names of now,
    // each keeping its choice.
    QStringList poles;
    for (const auto& z : *ggZORCol())
        poles << z->Support->Nom;
    for (QComboBox* l : ListeSupports) {
        // Lists whose count differs from the pole count are left alone. The others are renamed in
        // place, so each keeps its index and choice.
        if (!l || l->count() != poles.size())
            continue;
        const QSignalBlocker bloque(l);
        for (int i = 0; i < poles.size(); ++i)
            l->setItemText(i, poles[i]);
    }
}

// ---------------------------------------------------------------------------
// Choices

void VisuZORPlus::cbArteres_Click()
{
    ggArtereCourante = cbArteres->currentIndex();
    BtnVisuglobale_click();
}

void VisuZORPlus::OptVisu_Click()
{
    // The three options map to 0, 1 and 2.
    ggChoixCouleur = OptVisu[0]->isChecked() ? 0 : OptVisu[1]->isChecked() ? 1 : 2;
    BtnVisuglobale_click();
}

void VisuZORPlus::Alpha_Change()
{
    if (!EnChargement)
        BtnVisuglobale_click();
}

// ---------------------------------------------------------------------------
// Geometry

void VisuZORPlus::RechercheMinMaxArtere()
{
    // The angle is read from the box each time, given the current one.
    geometrie.AngleGrades = plan::ValeurAngle(Alpha->text(), geometrie.AngleGrades);
    geometrie.RechercheMinMaxArtere();
}

void VisuZORPlus::EchellesOrthogonalesArtere() { geometrie.EchellesOrthogonalesArtere(Dessin->width(), Dessin->height()); }

void VisuZORPlus::InitEchelleArtere()
{
    try {
        // A failure here is shown but not passed on, so the loading or resize that called it
        // continues.
        geometrie.AngleGrades = plan::ValeurAngle(Alpha->text(), geometrie.AngleGrades);
        geometrie.InitEchelleArtere(Dessin->width(), Dessin->height());
        // The old positions are set to 50 before the bars move, so the scroll handlers see no
        // shift.
        ggAncienHScroll = 50;
        ggAncienVScroll = 50;
        HScroll->setValue(50);
        VScroll->setValue(50);
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur graphique : "), e);
    }
}

void VisuZORPlus::ConvertirEnPixels()
{
    geometrie.AngleGrades = plan::ValeurAngle(Alpha->text(), geometrie.AngleGrades);
    geometrie.ConvertirEnPixels();
}

void VisuZORPlus::ConvertirEnMetres(double xPix, double yPix, double& x, double& y) const
{
    geometrie.ConvertirEnMetres(xPix, yPix, x, y);
}

void VisuZORPlus::DessineLigne(double x1res, double y1res, double x2res, double y2res, int couleur)
{
    Dessin->Line(x1res, y1res, x2res, y2res, couleur);
}

void VisuZORPlus::BtnVisuglobale_click()
{
    // The steps run in order: artery tables, centred bars, whole image, scales, pixel conversion,
    // calibration transform, axes, drawing.
    Graphique::InitArteres();
    // Moving a bar back to 50 can run its handler outside loading. The whole image set next
    // replaces any window it moved.
    HScroll->setValue(50);
    VScroll->setValue(50);
    geometrie.ImageEntiere();
    InitEchelleArtere();
    ConvertirEnPixels();
    TransformationCoordonnees();
    // The axes are fixed with the calibration state that TransformationCoordonnees just returned.
    repere.Fixe(geometrie, calageApplique);
    DessineArtere();
}

void VisuZORPlus::BtnZoomMoins_Click()
{
    geometrie.ZoomMoins();
    DessineArtere();
    // The bars are recentred after the zoom-out, with the old positions set first so no extra
    // scroll is applied.
    ggAncienHScroll = 50;
    ggAncienVScroll = 50;
    HScroll->setValue(50);
    VScroll->setValue(50);
}

void VisuZORPlus::HScroll_Change()
{
    if (EnChargement)
        return;
    // The shift is the distance from the last recorded value. For example, 50 to 52 scrolls by 2
    // steps, then 52 is recorded.
    geometrie.DefileH(HScroll->value(), ggAncienHScroll);
    DessineArtere();
    ggAncienHScroll = HScroll->value();
}

void VisuZORPlus::VScroll_Change()
{
    if (EnChargement)
        return;
    geometrie.DefileV(VScroll->value(), ggAncienVScroll);
    DessineArtere();
    ggAncienVScroll = VScroll->value();
}

void VisuZORPlus::DessineArtere()
{
    // The drawing is given EffectueCopie to paint the raster.
    plan::DessineArtere(*Dessin, LegendeTV, geometrie, [this] { EffectueCopie(); });
    Dessin->Refresh();
}

// ---------------------------------------------------------------------------
// Raster background

namespace {

// The raster picture; a null one, after a message that says why, when it
// cannot be shown.
QImage litRaster(const QString& chemin)
{
    // A pipe or a device would block the opening, or never end the reading.
    const QFileInfo fi(chemin);
    // An existing path that is not a regular file, such as a folder or a pipe, is refused before
    // any read.
    if (fi.exists() && !fi.isFile()) {
        ihm::ui().message(QStringLiteral("Le fond de plan raster ne peut pas être lu (ce n'est pas un fichier ordinaire) : ") +
                          chemin);
        return {};
    }
    QImageReader lecteur(chemin);
    // The picture keeps the file's stored orientation, so its pixel positions are those of the
    // file.
    lecteur.setAutoTransform(false);
    // The size the file announces, before the reading moves on in it.
    const QSize taille = lecteur.size();
    const QImage::Format format = lecteur.imageFormat();
    // A picture that would take more memory than the reader's allocation
    // limit is refused: say so, rather than that the file is unreadable.
    const qint64 limite = qint64(QImageReader::allocationLimit()) << 20;
    const auto tropGrand = [&](int bits) {
        if (!taille.isValid() || limite <= 0)
            return false;
        // Rows are rounded up to 32-bit words. 1000 pixels take 4000 bytes at 32 bits, and (1000 +
        // 31) / 32 × 4 = 128 bytes at 1 bit.
        const qint64 octetsLigne = (qint64(taille.width()) * bits + 31) / 32 * 4;
        const qint64 octets = octetsLigne * taille.height();
        if (octets <= limite)
            return false;
        ihm::ui().message(QStringLiteral("Le fond de plan raster est trop grand pour être affiché (%1 × %2 pixels, %3 Mo "
                                         "en mémoire pour %4 Mo au plus) : ")
                              .arg(taille.width())
                              .arg(taille.height())
                              .arg((octets + (1 << 20) - 1) >> 20)
                              .arg(limite >> 20) +
                          chemin);
        return true;
    };
    // Checked on the size in the file's header, before any decoding: the
    // view works on the picture at 32 bits a pixel (its reduction to the
    // drawing, and the reader itself for most formats, whatever the file's
    // own depth: a 1-bit plan is no smaller on screen).
    if (tropGrand(32))
        return {};
    QImage image = lecteur.read();
    if (!image.isNull())
        return image;
    // After a failed read, the size is checked again at the file's own depth (32 when it is
    // unknown), so a refusal for size gets the size message.
    if (tropGrand(format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel()))
        return {};
    ihm::ui().message(QStringLiteral("Le fond de plan raster ne peut pas être lu : ") + chemin);
    return {};
}

}

void VisuZORPlus::AfficheRaster()
{
    QImage raster;
    if (!ggFichierRaster.isEmpty())
        raster = litRaster(ggFichierRaster);
    // The drawing width must be positive, since it divides the window height below.
    if (!raster.isNull() && Dessin->width() > 0) {
        Zoom_Ori = raster;
        geometrie.LargeurZoomOri = raster.width();
        geometrie.XMinPixels = 0;
        geometrie.YMinPixels = 0;
        geometrie.XMaxPixels = raster.width();
        // The pixel window spans the whole raster width from its top and keeps the drawing's
        // shape. A 480 × 360 drawing and a 2000-pixel-wide raster give a height of 1500.
        plan::arrondiPixel(double(Dessin->height()) * raster.width() / Dessin->width(), geometrie.YMaxPixels);
        geometrie.XOrigineImage = 0;
        geometrie.YOrigineImage = 0;
        geometrie.LargeurImage = geometrie.XMaxPixels;
        geometrie.HauteurImage = geometrie.YMaxPixels;
    } else {
        // No raster, or one that cannot be read: the plan alone.
        Zoom_Ori = QImage();
        // Without a picture, the pixel window is set from the drawing's own size.
        geometrie.ImageSansRaster(Dessin->width(), Dessin->height());
    }
}

void VisuZORPlus::EffectueCopie()
{
    if (Zoom_Ori.isNull())
        return;
    Dessin->ScalePixels();
    // Exactly the pixel window onto the whole drawing area, so that the
    // raster and the poles (converted through the same window) stay together.
    const double largeur = std::abs(double(geometrie.XMaxPixels) - geometrie.XMinPixels);
    const double hauteur = std::abs(double(geometrie.YMaxPixels) - geometrie.YMinPixels);
    // The window's part of the raster is stretched over the full drawing, from its top-left
    // corner.
    Dessin->PaintPicture(Zoom_Ori, 0, 0, Dessin->width(), Dessin->height(), geometrie.XMinPixels,
                         geometrie.YMinPixels, largeur, hauteur);
}

// The returned state is kept for repere.Fixe.
void VisuZORPlus::TransformationCoordonnees() { calageApplique = plan::TransformationCoordonnees(); }

// ---------------------------------------------------------------------------
// Calibration

void VisuZORPlus::BtnCaler_Click() { FrameCalage->setVisible(FrameCalage->isHidden()); }

void VisuZORPlus::BtnPlacer_Click(int k)
{
    // The next release on the drawing records point k through EnregistrePointCalage.
    ModeSouris = 7;
    PointCalageEnCours = k;
}

void VisuZORPlus::EnregistrePointCalage(double x, double y)
{
    // The point index is clamped to the three calibration rows.
    const size_t k = size_t(std::clamp(PointCalageEnCours, 0, 2));
    const plan::GeometrieArtere& g = geometrie;
    int px = 0, py = 0;
    // A drawing position is mapped into the raster's pixel window. With x = 240 on a 480-wide
    // drawing and a window of 0 to 2000, it gives 1000. If either rounding fails, the previous
    // point is kept.
    if (Dessin->width() > 0 && Dessin->height() > 0 &&
        plan::arrondiPixel(x / Dessin->width() * (g.XMaxPixels - g.XMinPixels) + g.XMinPixels, px) &&
        plan::arrondiPixel(y / Dessin->height() * (g.YMaxPixels - g.YMinPixels) + g.YMinPixels, py)) {
        ggCalageX[k] = px;
        ggCalageY[k] = py;
    }
    // No chosen pole stores −1, which Form_Load skips. Otherwise the pole is found by its name.
    ggCalageAppui[k] = ListeSupports[k]->currentIndex() == -1 ? -1
                                                              : Graphique::IndiceSupport(ListeSupports[k]->currentText());
    posx[k]->setText(QStringLiteral("x=") + Texte::CStr(ggCalageX[k]));
    posy[k]->setText(QStringLiteral("y=") + Texte::CStr(ggCalageY[k]));
    // Placing ends after one point; another needs its button again.
    ModeSouris = 0;
}

void VisuZORPlus::BtnValider_Click()
{
    try {
        // The whole view is drawn again before the export.
        BtnVisuglobale_click();
        std::array<QString, 3> noms;
        for (size_t k = 0; k < 3; ++k)
            noms[k] = ListeSupports[k]->currentText();
        QString chemin;
        // A message appears only when the export returns a value, which tells the message whether
        // the point was added.
        if (const std::optional<bool> ajoutee = plan::ExporteCalage(noms, &chemin))
            ihm::ui().message(plan::MessageCalageEnregistre(chemin, *ajoutee));
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur export coordonnées de calage : "), e);
    }
}
void VisuZORPlus::DessineArterePdf() { plan::DessineArterePdf(geometrie); }

// ---------------------------------------------------------------------------
// Printing

void VisuZORPlus::BtnImprimer_Click()
{
    // Each step gets its own saute, so one failing does not skip the next. Page scales are set
    // between the redraw and the PDF.
    saute([&] { BtnVisuglobale_click(); });
    saute([&] { geometrie.EchellesOrthogonalesPage(); });
    saute([&] { DessineArterePdf(); });
}

// ---------------------------------------------------------------------------
// Mouse

void VisuZORPlus::BtnZoomPlus_Click() { ElastiqueZoom::arme(ModeSouris, *Dessin); }

void VisuZORPlus::Dessin_MouseDown(int bouton, int, double x, double y)
{
    zoom.presse(ModeSouris, *Dessin, bouton, x, y);
}

void VisuZORPlus::Dessin_MouseMove(int, int, double x, double y)
{
    // With mouse tracking on, mode 6 follows the mouse without a button held, for the pole under
    // it.
    if (ModeSouris == 4) {
        zoom.suit(*Dessin, x, y);
    } else if (ModeSouris == 6) {
        CaptureSupport(x, y);
    }
}

void VisuZORPlus::Dessin_MouseUp(int, int, double x, double y)
{
    // The mode is copied because the branches below change ModeSouris.
    const int mode = ModeSouris;
    if (mode == 4) {
        if (zoom.largeur() >= CoteMinimumZoom && zoom.hauteur() >= CoteMinimumZoom) {
            ModeSouris = 0;
            geometrie.ZoomRectangle(zoom.ZoomX1, zoom.ZoomY1, zoom.ZoomX2, zoom.ZoomY2, Dessin->width(),
                                    Dessin->height());
            ElastiqueZoom::termine(*Dessin);
            Dessin->unsetCursor();
            // The old positions are set to 50 before the bars move, so the zoomed window is not
            // scrolled again.
            ggAncienHScroll = 50;
            ggAncienVScroll = 50;
            HScroll->setValue(50);
            VScroll->setValue(50);
            EchellesOrthogonalesArtere();
            DessineArtere();
        } else {
            ihm::ui().message(QStringLiteral("Zoom maximum autorisé de 2 m de côté"));
            ElastiqueZoom::termine(*Dessin);
            // Zoom stays armed, so another rectangle can be drawn.
            ModeSouris = 3;
        }
    } else if (mode == 7) {
        EnregistrePointCalage(x, y);
    } else if (mode == 6) {
        // A point of the fibre adding; the adding refreshes when it needs.
        CollectePoint(x, y);
        // The return skips the final refresh.
        return;
    }
    (void)x;
    (void)y;
    // The drawing refreshes after a zoom, a calibration point or any other release.
    Dessin->Refresh();
}

void VisuZORPlus::Dessin_DblClick()
{
    // The double-click that ends the adding goes through the same handler as the button.
    if (ModeSouris == 6)
        BtnAjoutFibre_Click();
}
