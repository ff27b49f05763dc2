#include "VisuZORPlus.h"
#include "Canevas.h"
#include "Globals.h"
#include "Graphique.h"
#include "Signale.h"
#include "VuesPlan.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

int ggArtereCourante = 0;

namespace {
fenetres::Unique<VisuZORPlus> gInstance{fenetres::Place::Enfant, &ggVisuPlusOuverte};
constexpr double kMarge = 10; // metres around the artery
// Span colours by level (&HBBGGRR).
constexpr int kCouleursNiveaux[4] = {0x80FF, 0xFF0000, 0xC000, 0xC000};
}

VisuZORPlus& VisuZORPlus::Instance() { return gInstance(); }

VisuZORPlus* VisuZORPlus::SiChargee() { return gInstance.siChargee(); }

VisuZORPlus::VisuZORPlus()
{
    setWindowTitle(QStringLiteral("Visualisation d'une artère "));

    auto* label = new QLabel(QStringLiteral("Artère :"), this);
    label->setGeometry(5, 5, 50, 24);
    cbArteres = new QComboBox(this);
    cbArteres->setGeometry(60, 5, 300, 24);
    Dessin = new Canevas(this);
    Dessin->setGeometry(5, 35, 520, 480);
    for (int k = 0; k < 4; ++k) {
        LegendeTV[size_t(k)] = new Canevas(this);
        LegendeTV[size_t(k)]->setGeometry(530, 35 + k * 100, 120, 95);
    }
    auto* angle = new QLabel(QStringLiteral("Angle réf. :"), this);
    angle->setGeometry(370, 5, 70, 24);
    Alpha = new QLineEdit(this);
    Alpha->setGeometry(445, 5, 50, 24);
    BtnVisuGlobale = new QPushButton(QStringLiteral("Visu &Globale"), this);
    BtnVisuGlobale->setToolTip(QStringLiteral("Retour à la vue générale"));
    BtnVisuGlobale->setGeometry(5, 520, 100, 30);
    BtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    BtnFermer->setGeometry(550, 520, 100, 30);

    connect(cbArteres, &QComboBox::activated, this, [this] { signaleEchec([&] { cbArteres_Click(); }); });
    connect(Alpha, &QLineEdit::textChanged, this, [this] {
        if (!m_enChargement)
            signaleEchec([&] { BtnVisuglobale_click(); });
    });
    connect(BtnVisuGlobale, &QPushButton::clicked, this, [this] { signaleEchec([&] { BtnVisuglobale_click(); }); });
    connect(BtnFermer, &QPushButton::clicked, this, &VisuZORPlus::BtnFermer_Click);
}

void VisuZORPlus::Form_Load()
{
    // A failing step ends the loading silently.
    try {
        Graphique::InitArteres();
        m_enChargement = true;
        NappeAffichee = 10;
        ggChargementEnCours = true;
        ggVisuPlusOuverte = true;
        Alpha->setText(QStringLiteral("0"));
        InitcbArteres();
        ModeSouris = 0;
        resize(9855 / 15, 8640 / 15);
        ggChargementEnCours = false;
        if (cbArteres->count() > 0) {
            cbArteres->setCurrentIndex(0);
            cbArteres_Click();
        }
    } catch (const std::exception&) {
    }
    ggChargementEnCours = false;
    m_enChargement = false;
}

void VisuZORPlus::InitcbArteres()
{
    const QSignalBlocker bloque(cbArteres);
    cbArteres->clear();
    for (int a = 0; a < ggNbArteres && a < kNbArteresMax; ++a)
        cbArteres->addItem(ggNomsArteres[size_t(a)]);
    cbArteres->setCurrentIndex(-1);
}

void VisuZORPlus::cbArteres_Click()
{
    ggArtereCourante = cbArteres->currentIndex();
    BtnVisuglobale_click();
}

void VisuZORPlus::BtnVisuglobale_click()
{
    Graphique::InitArteres();
    DessineArtere();
}

void VisuZORPlus::DessineArtere()
{
    if (ggArtereCourante < 0 || ggArtereCourante >= ggNbArteres || ggArtereCourante >= kNbArteresMax)
        return;
    const int premier = ggPremierAppuiArtere[size_t(ggArtereCourante)];
    const int dernier = ggDernierAppuiArtere[size_t(ggArtereCourante)];
    const auto dansArtere = [&](int s) { return s >= premier && s <= dernier && s >= 0 && Graphique::EstPlace(s); };

    // The artery's box with its margins, fitted to the surface's proportions.
    double x1 = 1e300, x2 = -1e300, y1 = 1e300, y2 = -1e300;
    for (int s = std::max(premier, 0); s <= dernier && s < kNbSlotsPlan; ++s)
        if (Graphique::EstPlace(s)) {
            x1 = std::min(x1, ggXAppuis[size_t(s)]);
            x2 = std::max(x2, ggXAppuis[size_t(s)]);
            y1 = std::min(y1, ggYAppuis[size_t(s)]);
            y2 = std::max(y2, ggYAppuis[size_t(s)]);
        }
    if (x1 > x2)
        return;
    x1 -= kMarge, x2 += kMarge, y1 -= kMarge, y2 += kMarge;
    const double rapport = double(Dessin->height()) / std::max(1, Dessin->width());
    if ((y2 - y1) / (x2 - x1) > rapport) {
        const double g = (y2 - y1) / rapport - (x2 - x1);
        x1 -= g / 2, x2 += g / 2;
    } else {
        const double g = (x2 - x1) * rapport - (y2 - y1);
        y1 -= g / 2, y2 += g / 2;
    }
    Dessin->Scale(x1, y2, x2, y1);
    Dessin->Cls();
    for (int k = 0; k < 4; ++k) {
        Canevas* L = LegendeTV[size_t(k)];
        L->Scale(0, 0, 100, 8);
        L->Cls();
        L->ForeColor = 0;
        L->setFontBold(true);
        L->CurrentX = (100 - L->TextWidth(ggNomsNappes[size_t(k)])) / 2;
        L->CurrentY = 0.5;
        L->Print(ggNomsNappes[size_t(k)]);
        L->setFontBold(false);
    }

    const ZORPtr courant = ggZOR();
    for (const auto& z : *ggZORCol())
        z->EstDessine = false;
    for (const auto& z : *ggZORCol()) {
        const int s = Graphique::IndiceSupport(z->Support->Nom);
        if (!dansArtere(s) || z->EstDessine)
            continue;
        const double x = ggXAppuis[size_t(s)], y = ggYAppuis[size_t(s)];
        for (int k = 0; k < 4; ++k)
            for (int d = 0; d < z->nbDirTV(k); ++d) {
                const int t = Graphique::IndiceSupport(z->DirTV(d, k)->SupportAdjacent);
                if (t >= 0 && Graphique::EstPlace(t))
                    Dessin->Line(x, y, ggXAppuis[size_t(t)], ggYAppuis[size_t(t)], kCouleursNiveaux[k]);
            }
        ggZOR() = z;
        Graphique::DessineSymboleSupport(*Dessin, x, y, x1, y1, x2, y2, z->Support->Omega);
        Dessin->ForeColor = 0;
        Dessin->CurrentX = x - Dessin->TextWidth(z->Support->Nom) / 2;
        Dessin->CurrentY = y - 1;
        Dessin->Print(z->Support->Nom);
        z->EstDessine = true;
    }
    ggZOR() = courant;
}
