#include "VisuZOR.h"
#include "Canevas.h"
#include "Globals.h"
#include "Graphique.h"
#include "Helpers.h"
#include "Ihm.h"
#include "Signale.h"
#include "Texte.h"
#include "VuesPlan.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
fenetres::Unique<VisuZOR> gInstance{fenetres::Place::Enfant, &ggVisuOuverte};
}

VisuZOR& VisuZOR::Instance() { return gInstance(); }

VisuZOR* VisuZOR::SiChargee() { return gInstance.siChargee(); }

VisuZOR::VisuZOR()
{
    setWindowTitle(QStringLiteral("Visualisation des données d'une étude d'un appui"));
    resize(820, 560);

    Dessin = new Canevas(this);
    Dessin->setGeometry(5, 5, 600, 500);
    DessinLegende = new Canevas(this);
    DessinLegende->hide();
    for (int k = 0; k < 4; ++k) {
        LegendeTV[size_t(k)] = new Canevas(this);
        LegendeTV[size_t(k)]->setGeometry(612, 5 + k * 126, 200, 120);
        LegendeTV[size_t(k)]->setFontName(QStringLiteral("Arial"));
        LegendeTV[size_t(k)]->setFontSize(8);
        connect(LegendeTV[size_t(k)], &Canevas::clic, this, [this, k] { signaleEchec([&] { LegendeTV_Click(k); }); });
    }
    connect(Dessin, &Canevas::clic, this, [this] { signaleEchec([&] { Dessin_Click(); }); });

    auto* label = new QLabel(QStringLiteral("Angle réf. :"), this);
    label->setGeometry(5, 515, 70, 24);
    Alpha = new QLineEdit(this);
    Alpha->setGeometry(80, 515, 60, 24);
    auto* unite = new QLabel(QStringLiteral("gr."), this);
    unite->setGeometry(145, 515, 25, 24);
    connect(Alpha, &QLineEdit::textChanged, this, [this] { signaleEchec([&] { Alpha_Change(); }); });

    BtnVisuGlobale = new QPushButton(QStringLiteral("Visu &Globale"), this);
    BtnVisuGlobale->setGeometry(200, 512, 100, 30);
    BtnZoomMoins = new QPushButton(QStringLiteral("Zoom &-"), this);
    BtnZoomMoins->setGeometry(305, 512, 80, 30);
    BtnImprimer = new QPushButton(QStringLiteral("Imprimer"), this);
    BtnImprimer->setToolTip(QStringLiteral("Génère un fichier .pdf du graphique"));
    BtnImprimer->setGeometry(390, 512, 80, 30);
    BtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    BtnFermer->setGeometry(700, 512, 100, 30);
    connect(BtnVisuGlobale, &QPushButton::clicked, this, [this] { signaleEchec([&] { BtnVisuglobale_click(); }); });
    connect(BtnZoomMoins, &QPushButton::clicked, this, [this] { signaleEchec([&] { BtnZoomMoins_Click(); }); });
    connect(BtnImprimer, &QPushButton::clicked, this, &VisuZOR::BtnImprimer_Click);
    connect(BtnFermer, &QPushButton::clicked, this, &VisuZOR::BtnFermer_Click);
}

void VisuZOR::Form_Load()
{
    NappeAffichee = 10;
    ggVisuOuverte = true;
    // Writing the box runs Alpha_Change when its text changes.
    Alpha->setText(Texte::CStr(ModMain::Arrondi(ggZOR()->AngleRef, 1)).trimmed());
    Graphique::CalculeFenetre(*Dessin);
    dessine();
    ModeSouris = 0;
    ihm::ui().pointeur(ihm::Pointeur::Defaut);
}

void VisuZOR::dessine() { Graphique::DessinePlan(*Dessin, true, NappeAffichee, false, *DessinLegende); }

void VisuZOR::Alpha_Change()
{
    ggZOR()->AngleRef = ModMain::ValeurTexte(Alpha->text());
    BtnVisuglobale_click();
}

void VisuZOR::BtnVisuglobale_click()
{
    Graphique::CalculeFenetre(*Dessin);
    dessine();
    BtnZoomMoins_Click();
}

void VisuZOR::BtnZoomMoins_Click()
{
    Graphique::ZoomMoins();
    dessine();
}

void VisuZOR::LegendeTV_Click(int index)
{
    NappeAffichee = index;
    dessine();
}

void VisuZOR::Dessin_Click()
{
    NappeAffichee = 10;
    dessine();
}

void VisuZOR::BtnImprimer_Click()
{
    try {
        Graphique::DessinePlanPdf();
    } catch (const std::exception&) {
    }
}
