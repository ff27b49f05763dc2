/*
 * Builds and lays out the results window of a pole, one instance at a time, as a child window. The
 * constructor builds four parts: the main frame (effort recap, network options, surroundings,
 * available effort, replacement options, and a tab control holding the per-cable and proposed-pole
 * grids with their warning frames), the right-hand frame (pole name, orientation controls, plan
 * canvas, verdict labels, buttons), and the "not calculated" and photo frames that lie over the
 * main frame. Form_Load places the window, finishes the proposals grid and shows the current
 * pole's results. Every resize goes through calculeDisposition, which derives all sizes from the
 * window's size, and Form_Resize applies them in two passes under a re-entry guard.
 */
#include "results/ZORSupportEnveloppe.h"
#include "results/AfficheResultats.h"
#include "controls/Ecran.h"
#include "controls/FenetreUnique.h"
#include "model/Globals.h"
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <cmath>

namespace {

// The single window, created on first reference as a child of the main window; it is also given
// the address of ggEnveloppeOuverte, which Form_Load sets to true.
fenetres::Unique<ZORSupportEnveloppe> g_fenetre{fenetres::Place::Enfant, &ggEnveloppeOuverte};

// Design size of the window and height of the tab control's tab strip (the
// tab pages' controls are designed in the coordinates of the whole control).
constexpr int LargeurMini = 16500;
// Design width and height in twips; calculeDisposition never goes below them, so they are also the
// window's minimum size.
constexpr int HauteurMini = 9200;
// Subtracted from every top given in a tab page: the grid designed at 390 in control coordinates
// lands at 390 - 360 = 30 in its page.
constexpr int HauteurOnglets = 360;
// Top of the proposals grid in control coordinates; the two red labels below the grid are placed
// from it: 810 + 3045 + 20 - 360 = 3515 in the page.
constexpr int TopPropositions = 810;
using namespace ecran::couleurs;

// A font based on the application's, with its size in points, weight and underline replaced; an
// empty famille gives Arial.
QFont police(double taille, bool gras, bool souligne = false, const QString& famille = QString())
{
    // MS Sans Serif has the metrics of Arial, which the system maps to a
    // metric-compatible face.
    QFont f = QApplication::font();
    f.setFamily(famille.isEmpty() ? QStringLiteral("Arial") : famille);
    f.setPointSizeF(taille);
    f.setBold(gras);
    f.setUnderline(souligne);
    return f;
}

// A label with its caption, placed in twips inside parent.
Etiquette* etiquette(QWidget* parent, const QString& caption, int l, int t, int w, int h)
{
    auto* e = new Etiquette(caption, parent);
    ecran::placer(e, l, t, w, h);
    return e;
}

// A bordered value label.
Etiquette* valeur(QWidget* parent, int l, int t, int w, int h, double taille, Qt::Alignment a)
{
    // Alignment a always gets vertical centring added; the font is bold at taille points, and
    // callers may replace it afterwards.
    Etiquette* e = etiquette(parent, QString(), l, t, w, h);
    e->setBordure(true);
    e->setFont(police(taille, true));
    e->setAlignment(a | Qt::AlignVCenter);
    return e;
}

QPushButton* bouton(QWidget* parent, const QString& caption, int l, int t, int w, int h)
{
    auto* b = new QPushButton(caption, parent);
    ecran::placer(b, l, t, w, h);
    return b;
}

// bordure chooses between a box outline and no outline.
QFrame* cadre(QWidget* parent, int l, int t, int w, int h, bool bordure)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(bordure ? QFrame::Box : QFrame::NoFrame);
    ecran::placer(f, l, t, w, h);
    return f;
}

}

// The four builders run in this order because later parts refer to frames the earlier ones create,
// for example construitOnglets puts its tab control inside framePrincipale.
ZORSupportEnveloppe::ZORSupportEnveloppe(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Résultats du calcul"));
    setFont(police(8.25, true));
    // Disabled captions in dark grey: the style's light grey would vanish on
    // the window's grey background.
    QPalette palette = this->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, ecran::couleur(0x808080));
    setPalette(palette);
    // Closing does not delete the widget; dechargeZORSupportEnveloppe, through g_fenetre, is what
    // ends it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    construitPrincipale();
    construitOnglets();
    construitRosace();
    construitCadres();
    // The main frame goes to the bottom of the stack so that the frames that take its place lie
    // over it when shown; the photo frame, which also reaches over the right-hand frame, goes to
    // the top.
    framePrincipale->lower();
    FramePhotos->raise();

    // Escape closes the window wherever the focus is.
    auto* echap = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Active while the focus is in this window or any of its children, not only on the window
    // itself.
    echap->setContext(Qt::WidgetWithChildrenShortcut);
    // Escape is passed on as key code 27, the one value Form_KeyDown acts on.
    connect(echap, &QShortcut::activated, this, [this] { Form_KeyDown(27, 0); });

    // Only the inner widget's size; Form_Load sizes the outer frame when there is one.
    ecran::placer(this, 0, 0, LargeurMini, HauteurMini);
}

void ZORSupportEnveloppe::construitPrincipale()
{
    // Every control built below is placed in this frame's coordinates through p.
    framePrincipale = cadre(this, 30, 60, 10815, 8355, true);
    QWidget* p = framePrincipale;

    Label3 = etiquette(p, QStringLiteral("  Récapitulatif des efforts :  "), 90, 15, 2850, 300);
    Label3->setFont(police(9.75, true));
    Label3->setBackColor(BleuClair);
    Label3->setBordure(true);
    Label3->setWordWrap(false);

    // The usability verdict at 12 points on light yellow, to the right of the recap title.
    lblUtilisable = valeur(p, 3000, 0, 3525, 345, 12, Qt::AlignHCenter);
    lblUtilisable->setBackColor(JauneClair);

    // A little wider than designed, so that "Non" is whole in bold.
    Frame1 = new QGroupBox(QStringLiteral("Réseau à déployer :"), p);
    ecran::placer(Frame1, 90, 360, 6120, 1335);
    // Each network row pairs the index its caption takes in Label1 with its text; rows are 270
    // twips apart from 240, so the fourth row's top is 240 + 3 * 270 = 1050.
    const std::array<std::pair<int, const char*>, 4> reseaux = {{{9, "Cuivre"},
                                                                 {1, "Déploiement massif"},
                                                                 {2, "Déploiements ponctuels, NRA-SR, liaison de Collecte"},
                                                                 {3, "Branchement optique"}}};
    // Pointers to the four pairs of boxes, so that one loop fills all of them: index 0 is "Oui" at
    // 4695, index 1 is "Non" at 5355, on the row's top.
    std::array<std::array<CaseVB*, 2>*, 4> paires = {&optCuivre, &optFTTxMutualise, &optFTTxAmont, &optFTTxBranchement};
    for (int i = 0; i < 4; ++i) {
        const int top = 240 + 270 * i;
        Label1[reseaux[i].first] = etiquette(Frame1, QString::fromUtf8(reseaux[i].second), 120, top, 4500, 255);
        Label1[reseaux[i].first]->setWordWrap(false);
        for (int k = 0; k < 2; ++k) {
            auto* c = new CaseVB(k == 0 ? QStringLiteral("Oui") : QStringLiteral("Non"), Frame1);
            ecran::placer(c, k == 0 ? 4695 : 5355, top, k == 0 ? 660 : 720, 255);
            (*paires[i])[k] = c;
        }
    }
    // Each handler receives k, so a single handler per pair knows whether "Oui" (0) or "Non" (1)
    // was clicked.
    for (int k = 0; k < 2; ++k) {
        optCuivre[k]->Click = [this, k] { optCuivre_Click(k); };
        optFTTxMutualise[k]->Click = [this, k] { optFTTxMutualise_Click(k); };
        optFTTxAmont[k]->Click = [this, k] { optFTTxAmont_Click(k); };
        optFTTxBranchement[k]->Click = [this, k] { optFTTxBranchement_Click(k); };
    }

    // Surroundings of the pole.
    const std::array<std::pair<int, const char*>, 4> env = {{{11, "Milieu :"},
                                                             {12, "Environnement électrique :"},
                                                             {5, "Appui stratégique :"},
                                                             {4, "Inaccessible véhicule :"}}};
    // Where the loop stores each surroundings value label; the order matches env's rows, 315 twips
    // apart from 420.
    std::array<Etiquette**, 4> valeursEnv = {&lblMilieu, &lblVoisinageElectrique, &lblAppuiStrategique,
                                             &lblInaccessibleVehicule};
    for (int i = 0; i < 4; ++i) {
        const int top = 420 + 315 * i;
        Label1[env[i].first] = etiquette(p, QString::fromUtf8(env[i].second), 6240, top, 2460, 285);
        Label1[env[i].first]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label1[env[i].first]->setWordWrap(false);
        Etiquette* v = valeur(p, 8760, top, 1845, 285, 9.75, Qt::AlignHCenter);
        // valeur makes the label bold; these values are shown in regular weight and dark blue
        // instead.
        v->setFont(police(9.75, false));
        v->setForeColor(BleuFonce);
        *valeursEnv[i] = v;
    }

    ListeRecap = new Grille(p);
    ecran::placer(ListeRecap, 60, 1740, 10545, 1215);
    // Prepared by the same Grille call as the recap of the cable tensions window; Form_Resize
    // later replaces its column widths.
    ListeRecap->preparerRecap();

    // Available effort before and after the added cable and on a new pole.
    Titre = etiquette(p, QStringLiteral("Disponibilité restante de l'appui :"), 90, 2970, 4185, 225);
    Titre->setFont(police(9.75, true, true));
    Titre->setWordWrap(false);
    struct Ligne {
        const char* libelle;
        Etiquette **cap, **effort, **soit, **taux, **pc;
    };
    // Three rows, each 195 twips high and stacked from 3195: before the added cable, after it, and
    // with a new pole. Each row has a right-aligned caption, an effort in daN, "daN, soit", a rate
    // and "%".
    const Ligne lignes[] = {
        {"Avant ajout de câble :", &Label10, &EffortDisponibleAvantFibre, &Label8, &TauxDisponibleAvantFibre, &Label6},
        {"Après ajout de câble :", &Label2, &EffortDisponible, &Label5, &TauxDisponible, &EnDP},
        {"Nouveau appui :", &Label17, &EffortDisponibleRemplacement, &Label13, &TauxDisponibleRemplacement, &Label16},
    };
    for (int i = 0; i < 3; ++i) {
        const int top = 3195 + 195 * i;
        *lignes[i].cap = etiquette(p, QString::fromUtf8(lignes[i].libelle), 15, top, 1755, 195);
        (*lignes[i].cap)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *lignes[i].effort = valeur(p, 1800, top, 795, 195, 9.75, Qt::AlignRight);
        *lignes[i].soit = etiquette(p, QStringLiteral("daN, soit"), 2640, top, 690, 195);
        *lignes[i].taux = valeur(p, 3360, top, 525, 195, 9.75, Qt::AlignRight);
        *lignes[i].pc = etiquette(p, QStringLiteral("%"), 3915, top, 225, 195);
        (*lignes[i].effort)->setBackColor(JauneClair);
        (*lignes[i].taux)->setBackColor(JauneClair);
        // Only the fixed captions keep to one line; the effort and rate values keep the label's
        // default wrapping.
        for (Etiquette* e : {*lignes[i].cap, *lignes[i].soit, *lignes[i].pc})
            e->setWordWrap(false);
    }

    optRemplacement = new CaseVB(QStringLiteral("Détails efforts avec nouveau support"), p);
    ecran::placer(optRemplacement, 4350, 3045, 2800, 255);
    // Built hidden; nothing in this file shows it.
    optRemplacement->hide();
    optRemplacement->Click = [this] { optRemplacement_Click(); };

    OptionRemplacement[0] = new OptionVB(QStringLiteral("Remplacement"), p);
    OptionRemplacement[1] = new OptionVB(QStringLiteral("Renforcement"), p);
    // They end where the higher-pole request begins.
    ecran::placer(OptionRemplacement[0], 7200, 3150, 1575, 240);
    ecran::placer(OptionRemplacement[1], 8850, 3150, 1650, 240);
    // "Renforcement" is checked at first; each option reports its index to
    // OptionRemplacement_Click.
    OptionVB::grouper({OptionRemplacement[0], OptionRemplacement[1]});
    OptionRemplacement[1]->setChecked(true);
    for (int k = 0; k < 2; ++k)
        OptionRemplacement[k]->Click = [this, k] { OptionRemplacement_Click(k); };

    optDemandeHauteur = new CaseVB(QStringLiteral("Demande hauteur supérieure, cause :"), p);
    ecran::placer(optDemandeHauteur, 4350, 3390, 3450, 330);
    optDemandeHauteur->Click = [this] { optDemandeHauteur_Click(); };
    CauseDemandeHauteur = new TexteVB(p);
    ecran::placer(CauseDemandeHauteur, 7860, 3450, 2685, 285);
    // The same hint as the orientation field, whose buttons carry the Alt shortcuts.
    CauseDemandeHauteur->setToolTip(QStringLiteral("Touches Atl et + ou - pour incrémenter la valeur"));
    CauseDemandeHauteur->Change = [this] { CauseDemandeHauteur_Change(); };
}

void ZORSupportEnveloppe::construitOnglets()
{
    // The tabs lie inside the main frame, below the available-effort lines that end at 3780.
    BoiteOnglets = new QTabWidget(framePrincipale);
    ecran::placer(BoiteOnglets, 120, 3780, 10605, 4515);
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    BoiteOnglets->addTab(page0, QStringLiteral("Efforts calculés pour chaque câble"));
    BoiteOnglets->addTab(page1, QStringLiteral("Appuis proposés en remplacement"));
    // Turns a position designed in the whole tab control's coordinates into one inside a page by
    // taking off the tab strip's height.
    auto dansPage = [](QWidget* w, int l, int t, int larg, int haut) {
        ecran::placer(w, l, t - HauteurOnglets, larg, haut);
    };

    ListeResultats = new Grille(page0);
    dansPage(ListeResultats, 120, 390, 10305, 3975);
    ListeResultats->setCols(7);
    ListeResultats->setEnTete({QStringLiteral("Réseau"), QStringLiteral("Direction"), QStringLiteral("Portée \nm"),
                               QStringLiteral("Câble"), QStringLiteral("Effort sur appui \ndaN"),
                               QStringLiteral("Taux\n%"), QStringLiteral("Flèche\nm")});
    // Design widths in twips; Form_Resize replaces them with shares of the grid's inner width.
    const int largeursRes[] = {2505, 960, 885, 2145, 1545, 780, 1530};
    for (int c = 0; c < 7; ++c) {
        ListeResultats->setColWidth(c, largeursRes[c]);
        ListeResultats->setColAlignment(c, Grille::Alignement::Centre);
    }

    Label15 = etiquette(page1, QStringLiteral("Résultats du calcul après ajout de fibre pour avoir des efforts < Nominal :"),
                        120, 0, 8000, 225);
    Label15->setFont(police(8.25, true, true));
    Label15->setForeColor(Bleu);
    Label15->setWordWrap(false);
    Label9 = etiquette(page1,
                       QStringLiteral("Toujours vérifier que l'environnement de l'appui permet la mise en oeuvre de la "
                                      "solution retenue"),
                       120, 225, 10305, 225);
    Label9->setWordWrap(false);

    ListeSupportsProposes = new Grille(page1);
    dansPage(ListeSupportsProposes, 120, TopPropositions, 10305, 3045);
    ListeSupportsProposes->setCols(6);
    ListeSupportsProposes->setEnTete({QStringLiteral("Support"), QStringLiteral("Description"),
                                      QStringLiteral("Effort Nominal\ndaN"), QStringLiteral("Reste disponible\ndaN"),
                                      QStringLiteral("Dispo\n%"), QStringLiteral("Choix")});
    const int largeursProp[] = {1650, 4005, 1335, 1575, 780, 960};
    const Grille::Alignement alProp[] = {Grille::Alignement::Centre, Grille::Alignement::Gauche,
                                         Grille::Alignement::Centre, Grille::Alignement::Centre,
                                         Grille::Alignement::Centre, Grille::Alignement::General};
    for (int c = 0; c < 6; ++c) {
        ListeSupportsProposes->setColWidth(c, largeursProp[c]);
        ListeSupportsProposes->setColAlignment(c, alProp[c]);
    }
    ListeSupportsProposes->setToolTip(QStringLiteral("Click sur la barre de titre pour trier selon la colonne"));
    ListeSupportsProposes->setTriParEnTete(true);
    // The handler may set annule to refuse the edit of cell (r, c); AfterEdit follows an accepted
    // one.
    ListeSupportsProposes->BeforeEdit = [this](int r, int c, bool& annule) {
        ListeSupportsProposes_BeforeEdit(r, c, annule);
    };
    ListeSupportsProposes->AfterEdit = [this](int r, int c) { ListeSupportsProposes_AfterEdit(r, c); };

    // A centred message in bold 9.75 points filling its frame, less 4 pixels on each side, in the
    // given ink and background.
    auto message = [](QFrame* f, const QString& texte, int encre, int fond) {
        auto* e = new Etiquette(texte, f);
        e->setGeometry(f->rect().adjusted(4, 4, -4, -4));
        e->setForeColor(encre);
        e->setBackColor(fond);
        e->setAlignment(Qt::AlignCenter);
        e->setFont(police(9.75, true));
        return e;
    };
    // The three frames lie over the grid, below its header, one below the
    // other: the IN8 warning and the no-solution frame are shown together, and
    // the calculation warning with either.
    gbPasdeSolution = cadre(page1, 1200, 2460 - HauteurOnglets, 7905, 600, true);
    lblPasdesolution = message(gbPasdeSolution,
                               QStringLiteral("ZORNX n'a pas de proposition de remplacement ou de renforcement pour le "
                                              "calcul de charge sur l'appui"),
                               Rouge, JauneClair);
    gbErreurCalcul = cadre(page1, 1200, 3090 - HauteurOnglets, 7905, 600, true);
    Label14 = message(gbErreurCalcul,
                      QStringLiteral("Attention, votre calcul théorique comporte a priori des erreurs, veuillez "
                                     "vérifier vos données terrain"),
                      Rouge, Saumon);
    gbPasdeSolutionIN8 = cadre(page1, 600, 1290 - HauteurOnglets, 9105, 1140, true);
    lblIN8 = message(gbPasdeSolutionIN8,
                     QStringLiteral("L'intervention est interdite sur un appui avec étiquette rouge sans DT DICT auprès "
                                    "du gestionnaire du réseau électrique. La pose d'un nouveau câble en tête de poteau "
                                    "doit respecter les distances de l'arrêté du 17 mai 2001 de voisinage avec les "
                                    "lignes aériennes de télécommunications sur support indépendant"),
                     Rouge, JauneClair);
    // All three start hidden; the results display decides which to show.
    for (QFrame* f : {gbPasdeSolution, gbErreurCalcul, gbPasdeSolutionIN8})
        f->hide();

    // Both labels span the grid's design width, stacked below it 245 twips apart; Form_Resize
    // places them again from the grid's height.
    lblSurenfouissement = etiquette(page1, QStringLiteral("Prévoir sur-enfouissement de 15 cm"), 120,
                                    TopPropositions + 3045 + 20 - HauteurOnglets, 10305, 225);
    lblRemplacementRenforce = etiquette(page1,
                                        QStringLiteral("  Il est conseillé de choisir en remplacement un poteau de type "
                                                       "R0 en priorité par rapport à un poteau de type R1   "),
                                        120, TopPropositions + 3045 + 265 - HauteurOnglets, 10305, 225);
    for (Etiquette* e : {lblSurenfouissement, lblRemplacementRenforce}) {
        e->setForeColor(Rouge);
        e->setBackColor(JauneClair);
        e->setWordWrap(false);
    }
    // Only the burial label starts hidden; the R0-before-R1 advice starts visible.
    lblSurenfouissement->hide();
}

void ZORSupportEnveloppe::construitRosace()
{
    // The right-hand frame has no outline; Form_Resize moves it to follow the window's right edge
    // and keeps its width.
    FrameRosace = cadre(this, 10890, 60, 5055, 8355, false);
    QWidget* p = FrameRosace;

    // 36-point regular Arial in a bordered box; the caption "APPUI" stays until Form_Load puts the
    // pole's name.
    NumSup = valeur(p, 360, 120, 3885, 735, 36, Qt::AlignHCenter);
    NumSup->setFont(police(36, false, false, QStringLiteral("Arial")));
    NumSup->setCaption(QStringLiteral("APPUI"));
    NumSup->setWordWrap(false);
    NomSupport = valeur(p, 150, 870, 4185, 405, 12, Qt::AlignHCenter);
    lblDescription = valeur(p, 150, 1290, 4185, 285, 9.75, Qt::AlignHCenter);
    lblDescription->setFont(police(9.75, false));
    // The description is the one value label without a border.
    lblDescription->setBordure(false);
    Adresse = etiquette(p, QString(), 180, 1680, 4155, 195);
    Adresse->setWordWrap(false);

    // The orientation strip and the two picture buttons end where the plan
    // begins, and the strip ends before the validation button.
    FrameOrientation = cadre(p, 165, 1950, 2880, 300, false);
    lblPortee = etiquette(FrameOrientation, QStringLiteral("Tourner appui :"), 0, 30, 1245, 255);
    lblPortee->setWordWrap(false);
    Orientation = new TexteVB(FrameOrientation);
    ecran::placer(Orientation, 1260, 0, 615, 300);
    Orientation->setToolTip(QStringLiteral("Touches Atl et + ou - pour incrémenter la valeur"));
    Label11 = etiquette(FrameOrientation, QStringLiteral("gr"), 1905, 30, 240, 255);
    // Alt and + or - as the captions "&+" and "&-" give, without an
    // underline that would turn the signs into "±" and "=".
    BtnOrienterPlus = bouton(FrameOrientation, QStringLiteral("+"), 2160, 0, 345, 300);
    // The shortcuts are set as key sequences instead of "&" captions, so the button texts stay "+"
    // and "-".
    BtnOrienterPlus->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Plus));
    BtnOrienterPlus->setToolTip(QStringLiteral("tourne le support dans le sens trigonométrique"));
    BtnOrienterMoins = bouton(FrameOrientation, QStringLiteral("-"), 2535, 0, 345, 300);
    BtnOrienterMoins->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Minus));
    BtnOrienterMoins->setToolTip(QStringLiteral("tourne le support dans le sens inverse trigonométrique"));
    connect(BtnOrienterPlus, &QPushButton::clicked, this, [this] { BtnOrienterPlus_Click(); });
    connect(BtnOrienterMoins, &QPushButton::clicked, this, [this] { BtnOrienterMoins_Click(); });

    // The validation button sits at 3060, just right of the strip's end at 165 + 2880 = 3045.
    BtnValiderOrientation = bouton(p, QString(), 3060, 1950, 540, 300);
    BtnValiderOrientation->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    BtnValiderOrientation->setToolTip(QStringLiteral("Valider orientation support pour calculs"));
    connect(BtnValiderOrientation, &QPushButton::clicked, this, [this] { BtnValiderOrientation_Click(); });
    BtnPhoto1[0] = bouton(p, QString(), 3750, 1920, 540, 330);
    BtnPhoto1[0]->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    connect(BtnPhoto1[0], &QPushButton::clicked, this, [this] { BtnPhoto1_Click(0); });

    // The legend canvas lies over the plan canvas and starts hidden.
    Dessin = new Canevas(p);
    ecran::placer(Dessin, 150, 2250, 4215, 3945);
    DessinLegende = new Canevas(p);
    ecran::placer(DessinLegende, 390, 2280, 2100, 3600);
    DessinLegende->hide();
    // Raised because the canvases, created after them, would otherwise stack above them where
    // their edges meet at 2250.
    for (QWidget* w : {static_cast<QWidget*>(FrameOrientation), static_cast<QWidget*>(BtnValiderOrientation),
                       static_cast<QWidget*>(BtnPhoto1[0])})
        w->raise();

    // The three verdicts, green, orange and red, are stacked 270 twips apart below the plan.
    Label1[0] = valeur(p, 150, 6285, 4215, 255, 8.25, Qt::AlignHCenter);
    Label1[0]->setCaption(QStringLiteral("Utilisation possible"));
    Label1[0]->setBackColor(CouleursVerdict::Vert);
    Label7 = valeur(p, 150, 6555, 4215, 255, 8.25, Qt::AlignHCenter);
    Label7->setCaption(QStringLiteral("Utilisation possible sous réserve"));
    Label7->setBackColor(CouleursVerdict::Orange);
    Label12 = valeur(p, 150, 6825, 4215, 255, 8.25, Qt::AlignHCenter);
    Label12->setCaption(QStringLiteral("Utilisation interdite"));
    Label12->setBackColor(CouleursVerdict::Rouge);

    // "&" makes Alt+R and Alt+F their mnemonics.
    BtnValiderchoix = bouton(p, QStringLiteral("&Remplacer appui"), 210, 7200, 2565, 615);
    BtnValiderchoix->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    BtnFermer = bouton(p, QStringLiteral("&Fermer"), 3030, 7200, 1335, 615);
    BtnFermer->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BtnSupportInitial = bouton(p, QStringLiteral("Retour appui initial"), 210, 7950, 2565, 375);
    connect(BtnValiderchoix, &QPushButton::clicked, this, [this] { BtnValiderchoix_Click(); });
    connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermer_Click(); });
    connect(BtnSupportInitial, &QPushButton::clicked, this, [this] { BtnSupportInitial_Click(); });
}

void ZORSupportEnveloppe::construitCadres()
{
    // Covers the top of the main frame's area and starts hidden; Form_Load moves it to the left
    // edge at 60.
    CadreNonCalcule = cadre(this, 60, 270, 10815, 1155, true);
    Label4 = etiquette(CadreNonCalcule, QStringLiteral("  Type d'appui non calculé  "), 360, 360, 3600, 375);
    Label4->setFont(police(9.75, true));
    Label4->setBackColor(BleuClair);
    Label4->setBordure(true);
    Label4->setAlignment(Qt::AlignCenter);
    CadreNonCalcule->hide();

    // Below the pole's name, which stays in sight.
    FramePhotos = new QGroupBox(QStringLiteral("Photos"), this);
    // Filled with the window's background so that the main frame does not show through it while it
    // is raised over it.
    ecran::placer(FramePhotos, 60, 990, 14355, 6975);
    FramePhotos->setAutoFillBackground(true);
    const int gauches[] = {210, 3420, 6720, 9930};
    for (int k = 0; k < 4; ++k) {
        Photo[k] = new QLabel(FramePhotos);
        ecran::placer(Photo[k], gauches[k], 360, 2985, 3255);
        Photo[k]->setScaledContents(true);
        Photo[k]->setFrameShape(QFrame::Box);
        // Double-clicks on each picture reach eventFilter, which turns them into Photo_DblClick
        // with the photo's index.
        Photo[k]->installEventFilter(this);
    }
    BtnFermerPhotos = bouton(FramePhotos, QStringLiteral("&Fermer"), 12615, 6390, 1455, 435);
    connect(BtnFermerPhotos, &QPushButton::clicked, this, [this] { BtnFermerPhotos_Click(); });
    FramePhotos->hide();

    // Both warnings are designed on the same line, at 60 and 8670; placeAvertissements moves the
    // second one aside when both are visible.
    lblAvertPortees = etiquette(this,
                                QStringLiteral("Attention : Les portées sur l'appui sont déséquilibrées, il est "
                                               "conseillé d'ajuster les flèches en fonction du relevé terrain"),
                                60, 8460, 9315, 225);
    lblAvertPortees->setForeColor(Bleu);
    lblAvertPortees->setBackColor(JauneClair);
    lblBranchementReel =
        etiquette(this, QStringLiteral("Faire un calcul au réel des câbles de branchement"), 8670, 8460, 9315, 225);
    lblBranchementReel->setFont(police(8.25, true));
    lblBranchementReel->setForeColor(Rouge);
    lblBranchementReel->setBackColor(JauneClair);
    for (Etiquette* e : {lblAvertPortees, lblBranchementReel}) {
        e->setWordWrap(false);
        e->hide();
        // Shown or hidden by the display: placed again then.
        e->installEventFilter(this);
    }
}

// Runs for the two warnings and the four pictures, the objects this window filters. A warning
// shown or hidden re-places the line, and the event still goes on. A double-click on a picture is
// consumed; everything else goes to the base class.
bool ZORSupportEnveloppe::eventFilter(QObject* o, QEvent* e)
{
    if ((o == lblAvertPortees || o == lblBranchementReel) &&
        (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent))
        placeAvertissements();
    if (e->type() == QEvent::MouseButtonDblClick)
        for (int k = 0; k < 4; ++k)
            if (o == Photo[k]) {
                Photo_DblClick(k);
                return true;
            }
    return QWidget::eventFilter(o, e);
}

// Widens the ports warning to its text, at least 9315 twips. When both warnings are visible, the
// connection warning starts 120 twips after the first one's right edge: at left 60 and width 9315,
// the right edge is 9374 and the connection warning starts at 9495. Otherwise it goes back to
// 8670. It keeps the first warning's top.
void ZORSupportEnveloppe::placeAvertissements()
{
    auto largeurTexte = [](const Etiquette* e) {
        // The caption's advance in the label's font, plus both margins and 8 pixels of slack,
        // converted to twips.
        return ecran::twips(QFontMetrics(e->font()).horizontalAdvance(e->text()) + 2 * e->margin() + 8);
    };
    const QRect ra = ecran::rectangle(lblAvertPortees);
    ecran::placer(lblAvertPortees, ra.left(), ra.top(), std::max(9315, largeurTexte(lblAvertPortees)), ra.height());
    const bool lesDeux = lblAvertPortees->isVisibleTo(this) && lblBranchementReel->isVisibleTo(this);
    const int gauche = lesDeux ? ecran::rectangle(lblAvertPortees).right() + 1 + 120 : 8670;
    ecran::placer(lblBranchementReel, gauche, ra.top(), largeurTexte(lblBranchementReel),
                  ecran::rectangle(lblBranchementReel).height());
}

void ZORSupportEnveloppe::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The whole window is painted the same grey, whatever the style's background would be.
    p.fillRect(rect(), ecran::couleur(GrisFenetre));
}

QWidget* ZORSupportEnveloppe::exterieur()
{
    // Inside the main window's MDI area, the sub-window frame is what must be moved and sized;
    // otherwise it is this widget.
    QWidget* p = parentWidget();
    return (p && p->inherits("QMdiSubWindow")) ? p : this;
}

void ZORSupportEnveloppe::Form_Load()
{
    // Place and size: at the right of the main window, at its design size.
    QWidget* ext = exterieur();
    const int largeurPrincipale = fenetres::largeurPrincipale();
    // At the right of the main window, but never with its left part beyond the
    // main window's left edge (the main window's default size is narrower
    // than this window).
    // A frame not sized yet (a sub-window of the main window before it is
    // shown) counts at the window's design width.
    const int largeurActuelle = std::max(ecran::twips(ext->frameGeometry().width()), LargeurMini);
    // With a main window 20000 twips wide and this window at 16500, the left edge is 20000 - 16500
    // - 300 = 3200; a narrower main window gives a negative value, held at 0.
    const int gauche = std::max(0, largeurPrincipale - largeurActuelle - 300);
    ext->move(ecran::px(gauche), ecran::px(100));
    // The outer frame takes the design size; the resize that follows re-lays the controls through
    // resizeEvent.
    ext->resize(ecran::px(LargeurMini), ecran::px(HauteurMini));
    // Proposals grid: its header, its numeric sort and its tick column.
    ListeSupportsProposes->setTextMatrix(0, 0, QStringLiteral("Appui"));
    ListeSupportsProposes->setColSort(4, Grille::Tri::NumeriqueCroissant);
    ListeSupportsProposes->setColCaseACocher(5, true);
    ListeSupportsProposes->setEditable(true);
    // Frames that take the place of the main frame.
    ecran::deplacer(FramePhotos, 60, ecran::rectangle(FramePhotos).top());
    ecran::deplacer(CadreNonCalcule, 60, ecran::rectangle(CadreNonCalcule).top());
    // The pole's name, its results, the study's network options.
    NumSup->setCaption(ggZOR()->Support ? ggZOR()->Support->Nom : QString());
    ZORCalc::AfficheResultats();
    ggEnveloppeOuverte = true;
    AfficheFTTH();
}

// Pure arithmetic on twips, with no effect on the widgets. At the design size (16500 by 9200) with
// a right-hand frame 5055 wide, the results are: main frame 10945 by 8300, right-hand frame at
// 11045, recap 10645, tabs 10645 by 4420, tab grids 10345 wide, results grid 3520 high and
// proposals grid 2920 high. A negative W uses the main frame's computed width.
ZORSupportEnveloppe::Disposition ZORSupportEnveloppe::calculeDisposition(int largeur, int hauteur, int largeurRosace,
                                                                       int W, int bordGrilles)
{
    Disposition d{};
    d.largeur = std::max(largeur, LargeurMini);
    d.hauteur = std::max(hauteur, HauteurMini);
    d.hauteurPrincipale = d.hauteur - 900;
    d.largeurPrincipale = d.largeur - largeurRosace - 500;
    d.gaucheRosace = d.largeur - largeurRosace - 400;
    d.W = W >= 0 ? W : d.largeurPrincipale;
    d.largeurRecap = d.W - 300;
    d.largeurOnglets = d.largeurRecap;
    d.hauteurOnglets = d.hauteurPrincipale - 3780 - 100;
    d.largeurGrilles = d.largeurOnglets - 300;
    d.hauteurResultats = d.hauteurOnglets - 900;
    d.hauteurPropositions = d.hauteurOnglets - 1500;
    const int pRecap[] = {28, 12, 14, 12, 12, 12};
    const int pRes[] = {28, 16, 8, 10, 15, 8, 15};
    const int pProp[] = {15, 38, 12, 15, 8, 9};
    for (int c = 0; c < 6; ++c)
        d.colonnesRecap[c] = ecran::arrondiPair(double(d.W) * pRecap[c] / 100);
    // The two grids of the tabs are 600 twips narrower than the main frame:
    // their shares are taken of their own inner width, so that their last
    // column is not pushed behind a horizontal scroll bar.
    const double interieur = std::max(0, d.largeurGrilles - bordGrilles);
    // The grid border is taken off before the shares, and a border wider than the grid leaves all
    // columns at 0.
    for (int c = 0; c < 7; ++c)
        d.colonnesResultats[c] = ecran::arrondiPair(interieur * pRes[c] / 100);
    for (int c = 0; c < 6; ++c)
        d.colonnesPropositions[c] = ecran::arrondiPair(interieur * pProp[c] / 100);
    // The window's bottom less 800; Form_Resize pushes this lower when a frame reaches below it.
    d.hautAvertissements = d.hauteur - 800;
    // At the design size, 810 + 2920 + 20 = 3750 in control coordinates, and 3390 in the page once
    // Form_Resize takes off the tab strip.
    d.hautSurenfouissement = TopPropositions + d.hauteurPropositions + 20;
    d.hautRemplacementRenforce = d.hautSurenfouissement + 225 + 20;
    return d;
}

// Resizing the outer frame and placing children can raise resize events again; the flag makes such
// nested calls return at once. It is cleared only at the end.
void ZORSupportEnveloppe::Form_Resize()
{
    if (m_dispositionEnCours)
        return;
    m_dispositionEnCours = true;
    QWidget* ext = exterieur();
    const int largeur = ecran::twips(ext->frameGeometry().width());
    const int hauteur = ecran::twips(ext->frameGeometry().height());
    const int largeurRosace = ecran::rectangle(FrameRosace).width();
    // First pass: only its main frame width is used, and the rest is recomputed once that width is
    // placed.
    const Disposition d0 = calculeDisposition(largeur, hauteur, largeurRosace);
    // Never smaller than the design size.
    if (largeur < LargeurMini || hauteur < HauteurMini)
        ext->resize(ext->width() + ecran::px(d0.largeur - largeur), ext->height() + ecran::px(d0.hauteur - hauteur));
    // The main frame takes what the right-hand frame leaves; the rest follows
    // from its width as placed.
    const QRect rp = ecran::rectangle(framePrincipale);
    ecran::placer(framePrincipale, rp.left(), rp.top(), d0.largeurPrincipale, d0.hauteurPrincipale);
    // Frame and vertical scroll bar of the grids of the tabs, and one pixel
    // per column for the rounding of each width to whole pixels.
    const QTableWidget* t = ListeResultats->table();
    // The 7 is one pixel per column of the results grid, for the rounding of each width to whole
    // pixels; the proposals grid uses the same border.
    const int bordGrilles = ecran::twips(2 * t->frameWidth() + t->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 7);
    const Disposition d =
        calculeDisposition(largeur, hauteur, largeurRosace, ecran::rectangle(framePrincipale).width(), bordGrilles);
    const QRect rr = ecran::rectangle(FrameRosace);
    ecran::deplacer(FrameRosace, d.gaucheRosace, rr.top());
    const QRect rc = ecran::rectangle(ListeRecap);
    ecran::placer(ListeRecap, rc.left(), rc.top(), d.largeurRecap, rc.height());
    const QRect ro = ecran::rectangle(BoiteOnglets);
    ecran::placer(BoiteOnglets, ro.left(), ro.top(), d.largeurOnglets, d.hauteurOnglets);
    const QRect rl = ecran::rectangle(ListeResultats);
    ecran::placer(ListeResultats, rl.left(), rl.top(), d.largeurGrilles, d.hauteurResultats);
    const QRect rs = ecran::rectangle(ListeSupportsProposes);
    ecran::placer(ListeSupportsProposes, rs.left(), rs.top(), d.largeurGrilles, d.hauteurPropositions);
    for (int c = 0; c < 6; ++c)
        ListeRecap->setColWidth(c, d.colonnesRecap[c]);
    for (int c = 0; c < 7; ++c)
        ListeResultats->setColWidth(c, d.colonnesResultats[c]);
    for (int c = 0; c < 6; ++c)
        ListeSupportsProposes->setColWidth(c, d.colonnesPropositions[c]);
    // The warnings' line stays below both frames (the right-hand frame keeps
    // its design height, which reaches 15 twips below the line at the
    // window's design size).
    const QRect ra = ecran::rectangle(lblAvertPortees);
    // The first row below both frames: at the design size the main frame ends at 8359 and the
    // right-hand frame at 8414, giving 8415.
    const int basCadres =
        std::max(ecran::rectangle(framePrincipale).bottom(), ecran::rectangle(FrameRosace).bottom()) + 1;
    // At the design size, max(8400, 8415) puts the warnings at 8415; placeAvertissements then
    // aligns the second warning on that top.
    ecran::deplacer(lblAvertPortees, ra.left(), std::max(d.hautAvertissements, basCadres));
    placeAvertissements();
    const QRect r1 = ecran::rectangle(lblSurenfouissement);
    // Both labels follow the proposals grid's new height and width, in page coordinates.
    ecran::placer(lblSurenfouissement, r1.left(), d.hautSurenfouissement - HauteurOnglets, d.largeurGrilles,
                  r1.height());
    const QRect r2 = ecran::rectangle(lblRemplacementRenforce);
    ecran::placer(lblRemplacementRenforce, r2.left(), d.hautRemplacementRenforce - HauteurOnglets, d.largeurGrilles,
                  r2.height());
    m_dispositionEnCours = false;
}

void ZORSupportEnveloppe::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Every size change of this widget, including the design-size resize of Form_Load, lays the
    // controls out again.
    Form_Resize();
}

void ZORSupportEnveloppe::Form_KeyDown(int KeyCode, int)
{
    // Only Escape acts; other key codes and the shift state are ignored.
    if (KeyCode == 27)
        BtnFermer_Click();
}

// Closing unloads the single window instead of only hiding it.
void ZORSupportEnveloppe::BtnFermer_Click() { dechargeZORSupportEnveloppe(); }

// Creates the window on first reference.
ZORSupportEnveloppe& zorSupportEnveloppe() { return g_fenetre(); }

// Tells whether the window exists, without creating it.
bool zorSupportEnveloppeChargee() { return g_fenetre.chargee(); }

void dechargeZORSupportEnveloppe() { g_fenetre.decharge(); }
