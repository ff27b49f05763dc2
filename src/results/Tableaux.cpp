#include "Tableaux.h"
#include "Ecran.h"
#include "Erreur.h"
#include "FenetreUnique.h"
#include "Globals.h"
#include "Ihm.h"
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

namespace {
// The width inside a grid's frame, less a vertical scroll bar and one pixel
// per column for the rounding of each width to whole pixels (twips).
int largeurInterieure(const Grille& g)
{
    const QTableWidget* t = g.table();
    return ecran::rectangle(&g).width() -
           ecran::twips(2 * t->frameWidth() + t->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + g.Cols());
}

// Equal columns sharing the inner width of a grid, less what others take.
int largeurColonneFleches(const Grille& g, int prise, int nombre)
{
    return std::max(0, (largeurInterieure(g) - prise) / nombre);
}

fenetres::Unique<TableaudePose> g_pose{fenetres::Place::Separee};
fenetres::Unique<TensionsCables> g_tensions{fenetres::Place::Separee};

QFont titre()
{
    QFont f = QApplication::font();
    f.setPointSizeF(12);
    f.setBold(true);
    return f;
}
}

FenetreListeAppuis::FenetreListeAppuis(const QString& titreFenetre, int largeur, int hauteur, QRect cadreListe,
                                       int hauteurListe, int hautOptions)
{
    setWindowTitle(titreFenetre);
    setModal(false);
    setFixedSize(ecran::px(largeur), ecran::px(hauteur));

    Label1 = new Etiquette(QString(), this);
    Label1->setFont(titre());
    Label1->setWordWrap(false);
    FrameBT = new QGroupBox(this);
    ecran::placer(FrameBT, cadreListe.x(), cadreListe.y(), cadreListe.width(), cadreListe.height());
    ListeSup = new QListWidget(FrameBT);
    ecran::placer(ListeSup, 120, 240, 1965, hauteurListe);
    // A choice is a selection (a click, the keyboard, the program): the focus
    // alone makes a line current without selecting it, and chooses nothing.
    connect(ListeSup, &QListWidget::itemSelectionChanged, this, [this] { ListeSup_Click(); });

    Options = new QGroupBox(this);
    // The buttons' frame ends within the window (the tension table's window
    // is 5910 twips high, the frame would end at 5985).
    ecran::placer(Options, 90, hautOptions, 10995, std::min(1095, hauteur - hautOptions));
    BtnImprimer = new QPushButton(Options);
    ecran::placer(BtnImprimer, 180, 360, 435, 375);
    BtnImprimer->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    BtnImprimer->setAutoDefault(false);
    BtnFermer = new QPushButton(Options);
    ecran::placer(BtnFermer, 10020, 420, 855, 375);
    BtnFermer->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(BtnImprimer, &QPushButton::clicked, this, [this] { BtnImprimer_Click(); });
    connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermer_Click(); });
}

void FenetreListeAppuis::Form_Load()
{
    try {
        ListeSup->clear();
    } catch (const std::exception&) {
    }
    try {
        for (const ZORPtr& zor : *ggZORCol())
            ListeSup->addItem(zor && zor->Support ? zor->Support->Nom : QString());
    } catch (const std::exception&) {
    }
}

void FenetreListeAppuis::ListeSup_Click()
{
    if (ggChargementEnCours)
        return;
    const QList<QListWidgetItem*> choisies = ListeSup->selectedItems();
    const int i = choisies.isEmpty() ? -1 : ListeSup->row(choisies.first());
    const ZORColPtr etude = ggZORCol();
    // A line beyond the study (the study was replaced meanwhile) chooses nothing.
    if (etude->Count() == 0 || i < 0 || i >= etude->Count())
        return;
    ggZOR() = etude->Item(i);
    apresChoix();
}

void FenetreListeAppuis::BtnFermer_Click() { close(); }

TableaudePose::TableaudePose()
    : FenetreListeAppuis(QStringLiteral("Tableaux de pose"), 13560, 7245, QRect(120, 510, 2235, 5355), 4905, 6000)
{
    Label1->setCaption(QStringLiteral("Tableaux de pose"));
    ecran::placer(Label1, 3330, 60, 4500, 375);
    gbFleches = new QGroupBox(this);
    ecran::placer(gbFleches, 2400, 510, 11055, 3495);
    lblAttentionMAG = new Etiquette(QStringLiteral("Flèches aux différentes températures de réglage :"), gbFleches);
    ecran::placer(lblAttentionMAG, 120, 180, 6000, 225);
    lblAttentionMAG->setWordWrap(false);
    GrilleFleche = new Grille(gbFleches);
    ecran::placer(GrilleFleche, 120, 420, 10740, 2895);
    GrilleFleche->setCols(12);
    // Twelve columns of 960 twips would reach beyond the grid: they share its
    // inner width.
    const int colonne = largeurColonneFleches(*GrilleFleche, 0, 12);
    for (int c = 0; c < 12; ++c) {
        GrilleFleche->setColWidth(c, colonne);
        GrilleFleche->setColAlignment(c, Grille::Alignement::Centre);
    }
    BtnFermer->setDefault(true);
}

void TableaudePose::InitFleches()
{
    try {
        GrilleFleche->setRows(1);
        GrilleFleche->setCols(12);
        for (int c = 0; c < 12; ++c)
            GrilleFleche->setTextMatrix(0, c, QString());
        GrilleFleche->setTextMatrix(0, 0, QStringLiteral("Portées"));
        GrilleFleche->setTextMatrix(0, 1, QStringLiteral("Longueur (m)"));
        const int largeur = ecran::rectangle(GrilleFleche).width();
        GrilleFleche->setColWidth(0, ecran::arrondiPair(largeur * 10.0 / 100));
        GrilleFleche->setColWidth(1, ecran::arrondiPair(largeur * 10.0 / 100));
        // The ten other columns share what is left of the grid's inner width.
        const int autre = largeurColonneFleches(*GrilleFleche, GrilleFleche->ColWidth(0) + GrilleFleche->ColWidth(1), 10);
        for (int c = 2; c < 12; ++c)
            GrilleFleche->setColWidth(c, autre);
    } catch (const std::exception& e) {
        ihm::ui().message(QStringLiteral("Erreur init Flèches :") + descriptionErreur(e));
    }
}

TensionsCables::TensionsCables()
    // The pole list's frame ends where the buttons' frame begins.
    : FenetreListeAppuis(QStringLiteral("Tensions dans les câbles"), 13095, 5910, QRect(90, 540, 2235, 4350), 3930, 4890)
{
    Label1->setCaption(QStringLiteral("Tensions calculées dans les câbles"));
    ecran::placer(Label1, 3300, 120, 5000, 375);
    FrameBT->setTitle(QStringLiteral("Support :"));
    ListeRecap = new Grille(this);
    ecran::placer(ListeRecap, 2430, 750, 10545, 1215);
    ListeRecap->preparerRecap();
    // The last column takes the width the designed columns leave free, so
    // that its header is not cut.
    int occupee = 0;
    for (int c = 0; c < 5; ++c)
        occupee += ListeRecap->ColWidth(c);
    ListeRecap->setColWidth(5, std::max(ListeRecap->ColWidth(5), largeurInterieure(*ListeRecap) - occupee));
}

TableaudePose& tableaudePose() { return g_pose(); }

bool tableaudePoseChargee() { return g_pose.chargee(); }

TensionsCables& tensionsCables() { return g_tensions(); }

bool tensionsCablesChargee() { return g_tensions.chargee(); }
