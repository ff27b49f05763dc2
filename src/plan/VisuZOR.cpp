/*
 * Single-pole plan window: it builds its widgets from twip positions, passes each user action
 * through protege, and wraps every drawing step in surSonPlan. The view therefore draws from its
 * own saved window and pole points, whatever other views left in ggXAppuis and ggYAppuis. Loading
 * puts the reference angle from ggZOR() in the box, computes the window and draws. The angle,
 * whole-view and zoom-out handlers chain into one another, and zoom-in goes through ModeSouris:
 * armed, drawn with the press and drag, then checked on release. The legend boxes and a plain
 * click choose NappeAffichee, the level passed to the drawing.
 */
#include "plan/VisuZOR.h"
#include "controls/Canevas.h"
#include "controls/Ecran.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "pdf/Graphique.h"
#include "pdf/VuesPlan.h"
#include "plan/GeometrieArtere.h"
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

// One window for the whole program, opened as a child window and tied to the ggVisuOuverte flag.
fenetres::Unique<VisuZOR> gInstance{fenetres::Place::Enfant, &ggVisuOuverte};

// Design, in twips: the window with its frame, and its contents.
constexpr int kLargeurFenetre = 12600, kHauteurFenetre = 8850, kLargeurContenu = 12450;
constexpr int kHauteurLigne = 345, kHauteurBouton = 420;

QPushButton* bouton(QWidget* parent, const QString& texte, QStyle::StandardPixmap image, int l, int t, int w)
{
    auto* b = new QPushButton(texte, parent);
    // SP_CustomBase stands for no icon, so the close button shows text only.
    if (image != QStyle::SP_CustomBase)
        b->setIcon(parent->style()->standardIcon(image));
    ecran::placer(b, l, t, w, kHauteurBouton);
    return b;
}

} // namespace

VisuZOR& VisuZOR::Instance() { return gInstance(); }

VisuZOR* VisuZOR::SiChargee() { return gInstance.siChargee(); }

void VisuZOR::Decharge() { gInstance.decharge(); }

void VisuZOR::Afficher()
{
    // The hourglass while the window loads.
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    // Form_Load puts the arrow pointer back when it ends.
    Instance().affiche();
}

VisuZOR::VisuZOR()
{
    setWindowTitle(QStringLiteral("Visualisation des données d'une étude d'un appui"));
    ecran::placer(this, 0, 0, kLargeurFenetre, kHauteurFenetre);

    Dessin = new Canevas(this);
    ecran::placer(Dessin, 75, 75, 9000, 7500);
    DessinLegende = new Canevas(this);
    DessinLegende->hide();
    // Four legend boxes are stacked 1890 twips apart, at tops 75, 1965, 3855 and 5745, each 1800
    // high, to the right of the plan.
    for (int k = 0; k < 4; ++k) {
        Canevas* L = LegendeTV[size_t(k)] = new Canevas(this);
        ecran::placer(L, 9150, 75 + k * 1890, 3150, 1800);
        L->setFontName(QStringLiteral("Arial"));
        L->setFontSize(8);
        // k is captured by value, so each box passes its own index (0 to 3) to LegendeTV_Click.
        connect(L, &Canevas::clic, this, [this, k] { protege([&] { LegendeTV_Click(k); }); });
    }

    // Buttons and the reference angle below the plan.
    ConteneurBtn = new QFrame(this);
    // The strip begins at 7650, just under the plan, which ends at 75 + 7500 = 7575.
    ecran::placer(ConteneurBtn, 0, 7650, kLargeurContenu, 660);
    QFrame* c = ConteneurBtn;
    Label1 = new QLabel(QStringLiteral("Angle réf. :"), c);
    ecran::placer(Label1, 75, 165, 1050, kHauteurLigne);
    Alpha = new QLineEdit(c);
    ecran::placer(Alpha, 1140, 150, 900, kHauteurLigne);
    UnitParamTens = new QLabel(QStringLiteral("gr."), c);
    ecran::placer(UnitParamTens, 2100, 165, 360, kHauteurLigne);
    BtnVisuGlobale = bouton(c, QStringLiteral("Visu &Globale"), QStyle::SP_DesktopIcon, 2700, 120, 1800);
    BtnZoomPlus = bouton(c, QStringLiteral("Zoom &+"), QStyle::SP_ArrowUp, 4620, 120, 1350);
    BtnZoomMoins = bouton(c, QStringLiteral("Zoom &-"), QStyle::SP_ArrowDown, 6090, 120, 1350);
    BtnImprimer = bouton(c, QString(), QStyle::SP_DialogSaveButton, 7560, 120, 600);
    BtnImprimer->setToolTip(QStringLiteral("Génère un fichier .pdf du graphique"));
    BtnFermer = bouton(c, QStringLiteral("&Fermer"), QStyle::SP_CustomBase, 10800, 120, 1500);

    connect(Alpha, &QLineEdit::textChanged, this, [this] { protege([&] { Alpha_Change(); }); });
    connect(BtnVisuGlobale, &QPushButton::clicked, this, [this] { protege([&] { BtnVisuglobale_click(); }); });
    connect(BtnZoomPlus, &QPushButton::clicked, this, [this] { protege([&] { BtnZoomPlus_Click(); }); });
    connect(BtnZoomMoins, &QPushButton::clicked, this, [this] { protege([&] { BtnZoomMoins_Click(); }); });
    // Print and close are not wrapped in protege. Print passes its drawing through saute on its
    // own.
    connect(BtnImprimer, &QPushButton::clicked, this, &VisuZOR::BtnImprimer_Click);
    connect(BtnFermer, &QPushButton::clicked, this, &VisuZOR::BtnFermer_Click);
    connect(Dessin, &Canevas::sourisEnfoncee, this,
            [this](int b, int s, double x, double y) { protege([&] { Dessin_MouseDown(b, s, x, y); }); });
    connect(Dessin, &Canevas::sourisDeplacee, this,
            [this](int b, int s, double x, double y) { protege([&] { Dessin_MouseMove(b, s, x, y); }); });
    connect(Dessin, &Canevas::sourisRelachee, this,
            [this](int b, int s, double x, double y) { protege([&] { Dessin_MouseUp(b, s, x, y); }); });
    // A press and release on the plan, also the one that ends a zoom.
    connect(Dessin, &Canevas::clic, this, [this] { protege([&] { Dessin_Click(); }); });
    captureEchap();
    angleSelectionneAuFocus(Alpha);
}

// Every guarded handler goes through the base-class guard, which is given this view's mouse mode
// and plan canvas.
template <class F> void VisuZOR::protege(F&& f) { VuePlan::protege(ModeSouris, *Dessin, std::forward<F>(f)); }

template <class F> void VisuZOR::surSonPlan(F&& f)
{
    // Nested calls run f directly, so only the outermost call swaps the state. For example,
    // Alpha_Change, then BtnVisuglobale_click, then BtnZoomMoins_Click share one swap.
    if (m_surPlan > 0) {
        f();
        return;
    }
    // These copies of the shared point tables are taken before this view's state is put in. They
    // outlive fin, which is declared after them, so its references stay valid in its destructor.
    const auto autresX = ggXAppuis;
    const auto autresY = ggYAppuis;
    // On the first call there is no saved state yet, so the view starts from whatever the shared
    // table holds.
    if (m_plan)
        Graphique::PoseEtatPlan(*m_plan);
    struct Fin {
        VisuZOR& v;
        const std::array<double, kNbSlotsPlan>& x;
        const std::array<double, kNbSlotsPlan>& y;
        // The destructor also runs when f throws. The table's state becomes the view's, and the
        // other points go back to the table.
        ~Fin()
        {
            --v.m_surPlan;
            v.m_plan = std::make_unique<Graphique::EtatPlan>(Graphique::EtatPlanCourant());
            ggXAppuis = x;
            ggYAppuis = y;
        }
    } fin{*this, autresX, autresY};
    ++m_surPlan;
    f();
}


void VisuZOR::Form_Load()
{
    surSonPlan([&] {
        exterieur()->move(ecran::px(10), 0);
        // The fixed layout: the window at its design size.
        exterieur()->resize(ecran::px(kLargeurFenetre), ecran::px(kHauteurFenetre));
        NappeAffichee = 10;
        ggVisuOuverte = true;
        // Writing the box runs Alpha_Change when its text changes.
        Alpha->setText(Texte::CStr(ModMain::Arrondi(ggZOR()->AngleRef, 1)).trimmed());
        Graphique::CalculeFenetre(*Dessin);
        dessine();
        // No zoom is armed after loading.
        ModeSouris = 0;
        ihm::ui().pointeur(ihm::Pointeur::Defaut);
        Dessin->setCursor(Qt::ArrowCursor);
    });
}

void VisuZOR::dessine()
{
    Graphique::DessinePlan(*Dessin, true, NappeAffichee, false, *DessinLegende);
    Dessin->Refresh();
}

void VisuZOR::Alpha_Change()
{
    surSonPlan([&] {
        ggZOR()->AngleRef = plan::ValeurAngle(Alpha->text(), ggZOR()->AngleRef);
        BtnVisuglobale_click();
    });
}

void VisuZOR::BtnVisuglobale_click()
{
    surSonPlan([&] {
        Graphique::CalculeFenetre(*Dessin);
        dessine();
        BtnZoomMoins_Click();
    });
}

void VisuZOR::BtnZoomMoins_Click()
{
    surSonPlan([&] {
        Graphique::ZoomMoins();
        dessine();
    });
}

void VisuZOR::BtnZoomPlus_Click() { ElastiqueZoom::arme(ModeSouris, *Dessin); }

void VisuZOR::Dessin_MouseDown(int bouton, int, double x, double y)
{
    zoom.presse(ModeSouris, *Dessin, bouton, x, y);
}

void VisuZOR::Dessin_MouseMove(int, int, double x, double y)
{
    // Only while a rectangle is being drawn does the rubber band follow the mouse.
    if (ModeSouris == 4)
        zoom.suit(*Dessin, x, y);
}

void VisuZOR::Dessin_MouseUp(int, int, double, double)
{
    surSonPlan([&] {
        // A release outside a zoom rectangle changes nothing here.
        if (ModeSouris != 4)
            return;
        ModeSouris = 0;
        ElastiqueZoom::termine(*Dessin);
        // Both sides must be at least 5 m. For example, a 12 × 3 m rectangle is refused.
        if (zoom.largeur() >= CoteMinimumZoom && zoom.hauteur() >= CoteMinimumZoom) {
            // The corners may be in any order. With ZoomX1 = 40 and ZoomX2 = 20, the window starts
            // at 20.
            const double x = std::min(zoom.ZoomX1, zoom.ZoomX2), y = std::min(zoom.ZoomY1, zoom.ZoomY2);
            Graphique::DefinitFenetre(x, x + zoom.largeur(), y, y + zoom.hauteur());
            Dessin->unsetCursor();
            Graphique::AjusteFenetre();
            dessine();
        } else {
            ihm::ui().message(QStringLiteral("Zoom maximum autorisé de 5 m de côté"));
            // Zoom stays armed, so another rectangle can be drawn at once.
            ModeSouris = 3;
        }
    });
}

void VisuZOR::LegendeTV_Click(int index)
{
    surSonPlan([&] {
        // index 0 to 3 highlights that level alone.
        NappeAffichee = index;
        dessine();
    });
}

void VisuZOR::Dessin_Click()
{
    surSonPlan([&] {
        // The click that ends a zoom also lands here, so a finished zoom always shows every level.
        NappeAffichee = 10;
        dessine();
    });
}

void VisuZOR::BtnImprimer_Click()
{
    // The plan as this view shows it, whatever another view left in the
    // shared table meanwhile.
    surSonPlan([] { saute([] { Graphique::DessinePlanPdf(); }); });
}
