/*
 * Runs a modal window that edits the spans ("directions") of one pole, level by level. Seven
 * clickable numbers select a level: three for an ordinary pole, four for a pole of the electricity
 * network, with mDecalageNappe turning a box index into a level index. A combo then selects a
 * direction, whose boxes are loaded by ChargeValeurs and written back by SauveValeurs before any
 * change of level or direction; SauveValeurs refuses when a box holds no number, and the window
 * then stays where it is. The globals ggNappeCourante and ggDirCourante hold the level and
 * direction shown, and the flag mSauveAvant decides whether a change stores first. Form_Load takes
 * a snapshot (capture) that Annuler and a refused Valider give back through restitue.
 */
#include "editing/ZOREditerDirTV.h"
#include "editing/ControleDirections.h"
#include "editing/Crochets.h"
#include "controls/Ecran.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Regles.h"
#include "model/Texte.h"
#include "pdf/VuesPlan.h"
#include "calc/ZORCalc.h"
#include "editing/ZOREditerSupport.h"
#include "refdb/lectbd.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace edition;

// Level shown, counted from the pole's first level: box index minus mDecalageNappe, so box 4 of a
// network pole is level 1. Form_Load resets it to 0.
int ggNappeCourante = 0;
// Index of the direction shown within that level, or -1 when the level has none.
int ggDirCourante = 0;

namespace {

// A QPointer becomes null once the window is destroyed, so zorEditerDirTV then builds a new one.
QPointer<ZOREditerDirTV> g_fenetre;

// Background of the selected level box in lblNumHAccro_Click; every other level box goes back to
// the window grey.
constexpr int kAmbre = 0x80C0FF;

// Loaded and computed values: rounded, written as every number of the window
// is, with the machine's decimal separator and a zero before it, no trailing
// zeros ("0,45" on a French machine); each box reads either separator back.
QString format(double x, int decimales) { return Texte::CStr(ModMain::Arrondi(x, decimales)); }

// What each box shows of a stored direction. A box that still shows it keeps
// the stored value, which it shows rounded.
QString texteAngle(const clsDirTV& d) { return format(d.Angle, 2); }
// SauveValeurs compares each box's text with these strings to decide whether the box was left
// untouched. Changing the decimals here therefore changes which stored values survive a store
// unchanged.
QString textePortee(const clsDirTV& d) { return format(d.Portee, 1); }
QString texteFleche(const clsDirTV& d) { return format(d.Fleche, 2); }
// The temperature of a measured sag, whatever it is (0 °C and below
// included); 15 °C for a direction that has none.
QString texteTemperature(const clsDirTV& d)
{
    // Example: ReleveFleche false and teta0 0 gives "15". SauveValeurs then sees "15" as untouched
    // and keeps teta0 at 0. With ReleveFleche true and teta0 0, the box shows "0".
    return d.ReleveFleche || d.teta0 != 0 ? format(d.teta0, 1) : QStringLiteral("15");
}

// What a direction holds that the study keeps (the annex, the plans, the
// calculation): the figures the window's boxes derive (tension, number of
// wires) apart.
bool memeDirection(const clsDirTV& a, const clsDirTV& b)
{
    // memeEtude uses this to decide whether the study is marked modified. The comparisons are
    // exact, which holds up because SauveValeurs keeps the stored double for any box left as
    // shown.
    return a.Angle == b.Angle && a.Portee == b.Portee && a.Cable == b.Cable && a.Fleche == b.Fleche &&
           a.ReleveFleche == b.ReleveFleche && a.teta0 == b.teta0 && a.SupportAdjacent == b.SupportAdjacent &&
           a.EstDirectionAjoutee == b.EstDirectionAjoutee && a.NappeAvant == b.NappeAvant && a.RangAvant == b.RangAvant;
}

// The box names the messages give, as the window labels them.
QString nomCase(const ZOREditerDirTV& f, const QLineEdit* b)
{
    // Any other box, in practice ParamTens, gets the name "Tension".
    return b == f.Angle         ? QStringLiteral("Angle / direction réf.")
           : b == f.Portee      ? QStringLiteral("Longueur de la portée")
           : b == f.Fleche      ? QStringLiteral("Flèche")
           : b == f.Temperature ? QStringLiteral("° C")
                                : QStringLiteral("Tension");
}

}

// The widgets are built once here. Form_Load resets what they show at each opening.
ZOREditerDirTV::ZOREditerDirTV(QWidget* parent) : FenetreEdition(parent)
{
    setWindowTitle(QStringLiteral("Données des portées"));
    construit();
}

// Lays the window out and wires its handlers. No study data is read here.
void ZOREditerDirTV::construit()
{
    auto* racine = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    racine->addLayout(haut);

    // Level boxes, from the top level down.
    auto* niveaux = new QVBoxLayout;
    niveaux->addWidget(new QLabel(QStringLiteral("Réseau :"), this));
    Frame1 = new QWidget(this);
    FrameERDF = new QWidget(this);
    auto* l1 = new QVBoxLayout(Frame1);
    auto* l2 = new QVBoxLayout(FrameERDF);
    // Boxes 0 to 2 go in Frame1 and are numbered 1 to 3; boxes 3 to 6 go in FrameERDF and are
    // numbered 1 to 4. For example, i = 4 shows "2". The array index i is what lblNumHAccro_Click
    // receives.
    for (int i = 0; i < 7; ++i) {
        QWidget* cadre = i < 3 ? Frame1 : FrameERDF;
        auto* boite = new Etiquette(QString(), cadre);
        boite->setBordure(true);
        boite->setBackColor(ecran::couleurs::GrisFenetre);
        boite->setFixedSize(ecran::px(600), ecran::px(330));
        auto* l = new QHBoxLayout(boite);
        l->setContentsMargins(0, 0, 0, 0);
        auto* numero = new QLabel(QString::number(i < 3 ? i + 1 : i - 2), boite);
        numero->setAlignment(Qt::AlignCenter);
        // The number label carries the filter, not its box: eventFilter turns a mouse release on
        // it into lblNumHAccro_Click(i).
        numero->installEventFilter(this);
        numero->setCursor(Qt::PointingHandCursor);
        l->addWidget(numero);
        NumAccro[size_t(i)] = boite;
        lblNumHAccro[size_t(i)] = numero;
        (i < 3 ? l1 : l2)->addWidget(boite);
    }
    l1->addStretch(1);
    l2->addStretch(1);
    niveaux->addWidget(Frame1);
    niveaux->addWidget(FrameERDF);
    niveaux->addStretch(1);
    haut->addLayout(niveaux);

    // The direction shown.
    auto* centre = new QVBoxLayout;
    haut->addLayout(centre, 1);
    lblReseau = new QLabel(this);
    QFont f = lblReseau->font();
    f.setBold(true);
    lblReseau->setFont(f);
    centre->addWidget(lblReseau);
    auto* nav = new QHBoxLayout;
    NumDir = new QComboBox(this);
    nbDirTV = new QLabel(QStringLiteral("0"), this);
    BtnDirPrec = new QPushButton(QStringLiteral("<"), this);
    BtnDirSuiv = new QPushButton(QStringLiteral(">"), this);
    BtnAjouter = new QPushButton(QStringLiteral("Ajouter"), this);
    BtnAjouter->setToolTip(QStringLiteral("Ajoute une direction"));
    BtnSupprimer = new QPushButton(QStringLiteral("Supprimer"), this);
    BtnSupprimer->setToolTip(QStringLiteral("Supprime la direction en cours d'affichage"));
    nav->addWidget(new QLabel(QStringLiteral("Données de la direction n°"), this));
    nav->addWidget(NumDir);
    nav->addWidget(new QLabel(QStringLiteral("/"), this));
    nav->addWidget(nbDirTV);
    nav->addWidget(BtnDirPrec);
    nav->addWidget(BtnDirSuiv);
    nav->addStretch(1);
    nav->addWidget(BtnAjouter);
    nav->addWidget(BtnSupprimer);
    centre->addLayout(nav);

    FrameChamps = new QGroupBox(this);
    auto* g = new QGridLayout(FrameChamps);
    Angle = new QLineEdit(FrameChamps);
    Portee = new QLineEdit(FrameChamps);
    Conducteur = new QComboBox(FrameChamps);
    DescriptionCable = new QLabel(FrameChamps);
    Fleche = new QLineEdit(FrameChamps);
    Temperature = new QLineEdit(FrameChamps);
    ParamTens = new QLineEdit(FrameChamps);
    // The tension box and its unit are hidden. Fleche_Change and ParamTens_Change still keep it in
    // step with the sag, and SauveValeurs stores it as Tension0.
    lblParamTens = new QLabel(QStringLiteral("daN"), FrameChamps);
    SupportAdjacent = new QLineEdit(FrameChamps);
    BtnAideEDF = new QPushButton(QStringLiteral("Aide Câbles ERDF"), FrameChamps);
    for (QLineEdit* b : {Angle, Portee, Fleche, Temperature, ParamTens})
        b->setMaximumWidth(ecran::px(1100));
    g->addWidget(libelle(QStringLiteral("Angle / direction réf. :"), FrameChamps), 0, 0);
    g->addWidget(Angle, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("grades"), FrameChamps), 0, 2);
    g->addWidget(libelle(QStringLiteral("Longueur de la portée :"), FrameChamps), 1, 0);
    g->addWidget(Portee, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("m"), FrameChamps), 1, 2);
    g->addWidget(libelle(QStringLiteral("Câble :"), FrameChamps), 2, 0);
    g->addWidget(Conducteur, 2, 1, 1, 3);
    g->addWidget(BtnAideEDF, 2, 4);
    g->addWidget(DescriptionCable, 3, 1, 1, 4);
    auto* fl = new QHBoxLayout;
    fl->addWidget(Fleche);
    fl->addWidget(new QLabel(QStringLiteral("m, à :"), FrameChamps));
    fl->addWidget(Temperature);
    fl->addWidget(new QLabel(QStringLiteral("° C"), FrameChamps));
    fl->addWidget(ParamTens);
    fl->addWidget(lblParamTens);
    fl->addStretch(1);
    g->addWidget(libelle(QStringLiteral(" Flèche :"), FrameChamps), 4, 0);
    g->addLayout(fl, 4, 1, 1, 4);
    g->addWidget(libelle(QStringLiteral("Nom de l'appui adjacent :"), FrameChamps), 5, 0);
    g->addWidget(SupportAdjacent, 5, 1, 1, 3);
    g->setColumnStretch(3, 1);
    ParamTens->hide();
    lblParamTens->hide();
    centre->addWidget(FrameChamps);

    optBranchementsTV = new CaseVB(QStringLiteral("Forfait branchements cuivre"), this);
    optBranchementsFO = new CaseVB(QStringLiteral("Forfait branchements optique"), this);
    auto* forfaits = new QHBoxLayout;
    forfaits->addWidget(optBranchementsTV);
    forfaits->addWidget(optBranchementsFO);
    forfaits->addStretch(1);
    centre->addLayout(forfaits);

    // Help table for network cables. It starts hidden and only BtnAideEDF toggles it; that button
    // is shown for network poles only.
    FrameCablesERDF = new QGroupBox(QStringLiteral("Câbles électriques courament rencontrés : "), this);
    auto* ge = new QGridLayout(FrameCablesERDF);
    const std::array<std::pair<const char*, const char*>, 4> aides{{
        {"Isolés torsadés avec éclairage public", "3*70+54+2*16"},
        {"Isolés torsadés sans éclairage public", "3*70+54"},
        {"Câbles nus avec éclairage public", "CU 40 1+3+1"},
        {"Câbles nus sans éclairage public", "CU 40 1+3+0"},
    }};
    for (int i = 0; i < 4; ++i) {
        ge->addWidget(new QLabel(QString::fromUtf8(aides[size_t(i)].first), FrameCablesERDF), i, 0);
        ge->addWidget(new QLabel(QString::fromUtf8(aides[size_t(i)].second), FrameCablesERDF), i, 1);
    }
    centre->addWidget(FrameCablesERDF);
    centre->addStretch(1);

    ImageAngle = new Canevas(this);
    ImageAngle->setFixedSize(ecran::px(4500), ecran::px(4500));
    ImageAngle->setBackColor(0xFFFFFF);
    haut->addWidget(ImageAngle, 0, Qt::AlignTop);

    racine->addWidget(new QLabel(QStringLiteral("Directions :"), this));
    ListeDirections = new Grille(this);
    ListeDirections->setCols(5);
    ListeDirections->setEnTete({QStringLiteral("Accrochage"), QStringLiteral("Angle (gr)"), QStringLiteral("Longueur (m)"),
                                QStringLiteral("Câble"), QStringLiteral("Appui adj.")});
    // The widths are taken in the column order given to setEnTete.
    const std::array<int, 5> largeurs{1800, 1110, 1365, 2100, 1005};
    for (int c = 0; c < 5; ++c)
        ListeDirections->setColWidth(c, largeurs[size_t(c)]);
    ListeDirections->setMinimumHeight(ecran::px(2200));
    racine->addWidget(ListeDirections, 1);

    auto* boutons = new QHBoxLayout;
    BtnValider = new QPushButton(QStringLiteral("&Valider"), this);
    BtnAnnuler = new QPushButton(QStringLiteral("&Annuler"), this);
    boutons->addStretch(1);
    for (QPushButton* b : {BtnValider, BtnAnnuler}) {
        b->setMinimumWidth(ecran::px(1400));
        boutons->addWidget(b);
    }
    boutons->addStretch(1);
    racine->addLayout(boutons);
    // Every push button has autoDefault turned off, so none of them becomes the button that Enter
    // presses while the user types in a box.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // The user's actions.
    auto bouton = [this](QPushButton* b, void (ZOREditerDirTV::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { garde([this, h] { (this->*h)(); }); });
    };
    bouton(BtnDirPrec, &ZOREditerDirTV::BtnDirPrec_Click);
    bouton(BtnDirSuiv, &ZOREditerDirTV::BtnDirSuiv_Click);
    bouton(BtnAjouter, &ZOREditerDirTV::BtnAjouter_Click);
    bouton(BtnSupprimer, &ZOREditerDirTV::BtnSupprimer_Click);
    bouton(BtnAideEDF, &ZOREditerDirTV::BtnAideEDF_Click);
    bouton(BtnValider, &ZOREditerDirTV::BtnValider_Click);
    bouton(BtnAnnuler, &ZOREditerDirTV::BtnAnnuler_Click);
    surChoix(NumDir, [this] { NumDir_Click(); });
    surChoix(Conducteur, [this] { Conducteur_Click(); });
    const std::array<std::pair<QLineEdit*, void (ZOREditerDirTV::*)()>, 5> boites{{
        {Angle, &ZOREditerDirTV::Angle_Change},
        {Portee, &ZOREditerDirTV::Portee_Change},
        {Fleche, &ZOREditerDirTV::Fleche_Change},
        {ParamTens, &ZOREditerDirTV::ParamTens_Change},
        {SupportAdjacent, &ZOREditerDirTV::SupportAdjacent_Change},
    }};
    // textEdited fires only on typing, not on setText. Text the code writes therefore runs no
    // handler by itself, and ecrit calls the handler explicitly when one is wanted.
    for (const auto& [b, h] : boites)
        connect(b, &QLineEdit::textEdited, this, [this, h = h] { garde([this, h] { (this->*h)(); }); });
    // A sag, its temperature or a tension typed makes the sag the user's:
    // a temperature is that of a sag measured.
    for (QLineEdit* b : {Fleche, ParamTens, Temperature})
        connect(b, &QLineEdit::textEdited, this, [this] { mFlecheRelevee = true; });
    // Angle and Portee get key filtering and select-all on focus. Temperature gets select-all
    // only.
    for (QLineEdit* b : {Angle, Portee, Temperature})
        b->installEventFilter(this);
    resize(ecran::px(12500), ecran::px(9000));
}

// The pole taken at opening, so that edits keep going to it even if ggZOR() later names another
// pole. Before the first opening this falls back to ggZOR().
clsZOR& ZOREditerDirTV::zor() const { return mZORInitial ? *mZORInitial : *ggZOR(); }

// The study the window is attached to, falling back to the one on display.
const clsZORCol& ZOREditerDirTV::etude() const { return mAttache.etude() ? *mAttache.etude() : *ggZORCol(); }

QString ZOREditerDirTV::cableAffiche() const
{
    // With no list item chosen (index -1), this gives the stored cable name that the list does not
    // offer. That name is empty after Conducteur_Click or after adding a direction.
    return Conducteur->currentIndex() >= 0 ? Conducteur->currentText() : mCableHorsListe;
}

// Does nothing when the text is already shown, so the handler runs only on a real change. Signals
// are blocked while writing, and the handler is then called exactly once; passing nullptr just
// sets the text.
void ZOREditerDirTV::ecrit(QLineEdit* boite, const QString& texte, void (ZOREditerDirTV::*change)())
{
    if (boite->text() == texte)
        return;
    {
        const QSignalBlocker b(boite);
        boite->setText(texte);
    }
    if (change)
        (this->*change)();
}

// mValide is cleared here and set by BtnValider_Click, so the result tells whether Valider was
// pressed while the window was shown.
bool ZOREditerDirTV::AfficherFeuille()
{
    mValide = false;
    AfficheModal();
    return mValide;
}

// The order matters: the pole is taken before capture so the snapshot reads that pole. mSauveAvant
// stays false until the first level is chosen, so nothing left over from an earlier opening is
// stored.
void ZOREditerDirTV::Form_Load()
{
    move(ecran::px(1300), ecran::px(100));
    DescriptionCable->clear();
    ListeDirections->setTextMatrix(0, 4, QStringLiteral("Appui adj."));
    mZORInitial = ggZOR();
    mAttache.prend(mZORInitial);
    mSauveAvant = false;
    mCable = clsCable();
    mCableHorsListe.clear();
    mFlecheRelevee = false;
    // What "Annuler" gives back.
    mOuverture = capture();
    FrameCablesERDF->hide();
    // The boxes as the window's layout has them: nothing of an earlier
    // opening is shown or stored.
    for (QLineEdit* b : {Angle, Portee, Fleche, Temperature, ParamTens, SupportAdjacent}) {
        const QSignalBlocker bl(b);
        b->clear();
    }
    for (CaseVB* c : {optBranchementsTV, optBranchementsFO}) {
        const QSignalBlocker bl(c);
        c->setChecked(false);
    }
    remplit(NumDir, {});
    ggNappeCourante = 0;
    ggDirCourante = 0;
    {
        const QSignalBlocker b(Conducteur);
        // Filled with signals blocked, so Conducteur_Click does not run and overwrite a sag before
        // any direction is loaded.
        lectbd::RemplitListeCables(*Conducteur, QString(), QString(), QString());
    }
    const bool erdf = zor().Support->EstERDF();
    // For a network pole, box 3 is level 0. For an ordinary pole the boxes map one to one.
    mDecalageNappe = erdf ? 3 : 0;
    lblNumHAccro_Click(mDecalageNappe);
    // An ordinary pole whose level 0 has no direction opens on box 1, that is level 1. mSauveAvant
    // is still false, so this second click stores nothing.
    if (!erdf && zor().nbDirTV(0) == 0) {
        mSauveAvant = false;
        lblNumHAccro_Click(1);
    }
    // From here on, each change of level or direction first stores the direction shown.
    mSauveAvant = true;
    DessineDirections();
    InitListeDirections();
    BtnAideEDF->setVisible(erdf);
    FrameERDF->setVisible(erdf);
    Frame1->setVisible(!erdf);
}

void ZOREditerDirTV::Form_KeyDown(int KeyCode, int Shift)
{
    // Key code 27 is Escape. It takes the same path as the Annuler button; Shift is not read.
    if (KeyCode == 27)
        BtnAnnuler_Click();
}

bool ZOREditerDirTV::eventFilter(QObject* o, QEvent* e)
{
    // A click on a level number is handled here and consumed.
    if (e->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 7; ++i)
            if (o == lblNumHAccro[size_t(i)]) {
                garde([this, i] { lblNumHAccro_Click(i); });
                return true;
            }
    // A single printable character that FiltreTouchesNumeriques maps to 0 is swallowed. Control
    // keys (codes below 32) and multi-character input pass through.
    if ((o == Angle || o == Portee) && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.size() == 1 && t[0].unicode() >= 32 && ModMain::FiltreTouchesNumeriques(t[0].unicode()) == 0)
            return true;
    }
    // Queued so the selection is made after the event that gave focus has been handled.
    if ((o == Angle || o == Portee || o == Temperature) && e->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(static_cast<QLineEdit*>(o), &QLineEdit::selectAll, Qt::QueuedConnection);
    return FenetreEdition::eventFilter(o, e);
}

// ---------------------------------------------------------------------------
// Levels and directions.

void ZOREditerDirTV::lblNumHAccro_Click(int Index)
{
    // A box that holds no number keeps the window on its direction.
    if (mSauveAvant && !SauveValeurs())
        return;
    // Example: a network pole's box 5 gives level 2, and an ordinary pole's box 2 gives level 2.
    ggNappeCourante = Index - mDecalageNappe;
    const int r = ggNappeCourante;
    // Network pole names: level 0 is "Réseau ERDF", level 1 "Nappe haute", and levels 2 and 3 take
    // ggNomsNappes[1] and [2]. An ordinary pole's level r takes ggNomsNappes[r].
    if (mDecalageNappe == 3)
        lblReseau->setText(r == 0   ? QStringLiteral("Réseau ERDF")
                           : r == 1 ? QStringLiteral("Nappe haute")
                                    : ggNomsNappes[size_t(r - 1)]);
    else
        lblReseau->setText(ggNomsNappes[size_t(r)]);
    const int n = zor().nbDirTV(r);
    // An empty level shows no direction boxes and leaves ggDirCourante at -1.
    ggDirCourante = n > 0 ? 0 : -1;
    FrameChamps->setVisible(n > 0);
    nbDirTV->setText(QString::number(n));
    QStringList numeros;
    for (int i = 1; i <= n; ++i)
        numeros << QString::number(i);
    remplit(NumDir, numeros);
    for (Etiquette* b : NumAccro)
        b->setBackColor(ecran::couleurs::GrisFenetre);
    NumAccro[size_t(Index)]->setBackColor(kAmbre);
    // Level and direction already point into the new level, so storing now would write the old
    // boxes into the new level's direction. Storing is turned off until the load is done.
    mSauveAvant = false;
    // The load is run directly rather than through choisit, so it happens even when the combo
    // index does not change.
    choisit(NumDir, ggDirCourante, nullptr);
    NumDir_Click();
    mSauveAvant = true;
}

void ZOREditerDirTV::NumDir_Click()
{
    // A refused store puts the combo back on the direction shown, without running this handler
    // again.
    if (mSauveAvant && !SauveValeurs()) {
        const QSignalBlocker b(NumDir);
        NumDir->setCurrentIndex(ggDirCourante);
        return;
    }
    ggDirCourante = NumDir->currentIndex();
    ChargeValeurs();
    // ChargeValeurs returns before drawing when there is no direction, so the drawing and the grid
    // are refreshed here instead.
    if (ggDirCourante < 0) {
        DessineDirections();
        InitListeDirections();
    }
}

void ZOREditerDirTV::BtnDirPrec_Click()
{
    // Nothing happens on the first direction or on an empty level.
    if (NumDir->currentIndex() > 0)
        choisit(NumDir, NumDir->currentIndex() - 1, [this] { NumDir_Click(); });
}

void ZOREditerDirTV::BtnDirSuiv_Click()
{
    // Nothing happens on the last direction. Example: with 3 directions and index 2, the button
    // does nothing.
    if (NumDir->currentIndex() >= 0 && NumDir->currentIndex() < NumDir->count() - 1)
        choisit(NumDir, NumDir->currentIndex() + 1, [this] { NumDir_Click(); });
}

void ZOREditerDirTV::BtnAjouter_Click()
{
    const int r = ggNappeCourante;
    const int n = zor().nbDirTV(r);
    // The count of each level is capped at NbDirMax.
    if (n >= clsZOR::NbDirMax) {
        ihm::ui().message(QStringLiteral("Ce réseau compte déjà ") + QString::number(clsZOR::NbDirMax) +
                          QStringLiteral(" directions : aucune direction ne peut être ajoutée."));
        return;
    }
    // The direction shown is stored first: one whose box holds no number
    // keeps the window on it.
    if (!FrameChamps->isHidden() && !SauveValeurs())
        return;
    {
        // Items are numbered by position, so the new one is count + 1.
        const QSignalBlocker b(NumDir);
        NumDir->addItem(QString::number(NumDir->count() + 1));
    }
    // The selection below runs NumDir_Click without storing. It loads the slot at index n, which
    // lies past the level's count; the boxes are then emptied, and what they hold is written to
    // that slot at the next store.
    mSauveAvant = false;
    choisit(NumDir, NumDir->count() - 1, [this] { NumDir_Click(); });
    ggDirCourante = n;
    // The count grows only after the load. The slot at index n already exists, since each level
    // keeps NbDirMax places and capture reads every one of them.
    zor().nbDirTV(r, n + 1);
    nbDirTV->setText(QString::number(n + 1));
    FrameChamps->show();
    Angle->setFocus();
    ecrit(Angle, QString(), &ZOREditerDirTV::Angle_Change);
    ecrit(Portee, QString(), &ZOREditerDirTV::Portee_Change);
    ecrit(SupportAdjacent, QString(), &ZOREditerDirTV::SupportAdjacent_Change);
    // No list item is chosen and mCableHorsListe is cleared, so the next store writes an empty
    // cable name. The sag is emptied after this, because Conducteur_Click is not run here.
    choisit(Conducteur, -1, nullptr);
    mCableHorsListe.clear();
    ecrit(Fleche, QString(), &ZOREditerDirTV::Fleche_Change);
    mSauveAvant = true;
    // Both marks go on the slot object itself, and capture/restitue take them back on Annuler.
    const DirTVPtr& ajoutee = zor().DirTV(ggDirCourante, r);
    ajoutee->EstDirectionAjoutee = true;
    // A direction of its own: it was not on the pole before a replacement.
    ajoutee->OubliePlaceAvant();
}

void ZOREditerDirTV::BtnSupprimer_Click()
{
    // n is the 1-based position of the direction shown; 0 means none is shown.
    const int n = NumDir->currentIndex() + 1;
    if (ggDirCourante < 0 || n <= 0)
        return;
    const int r = ggNappeCourante;
    clsZOR& z = zor();
    const int total = z.nbDirTV(r);
    // Slots after the deleted one move down one place. Example: with 4 directions and the 2nd
    // deleted, slots 1, 2 and 3 hold the old 2, 3 and 4.
    for (int i = n; i < total; ++i)
        z.DirTV(i - 1, r, z.DirTV(i, r));
    // The place freed at the end holds a direction of its own.
    z.DirTV(total - 1, r, std::make_shared<clsDirTV>());
    mSauveAvant = false;
    {
        const QSignalBlocker b(NumDir);
        // The last number goes, because items are positions.
        NumDir->removeItem(NumDir->count() - 1);
    }
    if (NumDir->count() == 0)
        FrameChamps->hide();
    // With storing off, the deleted direction's boxes are not written into the direction shifted
    // into its place. The last direction is shown, or -1 when none is left; a level with one
    // direction ends empty with its boxes hidden.
    choisit(NumDir, NumDir->count() - 1, nullptr);
    NumDir_Click();
    z.nbDirTV(r, total - 1);
    nbDirTV->setText(QString::number(total - 1));
    DessineDirections();
    InitListeDirections();
    mSauveAvant = true;
}

// ---------------------------------------------------------------------------
// Loading and storing the direction shown.

void ZOREditerDirTV::ChargeValeurs()
{
    clsZOR& z = zor();
    try {
        // The flat-rate boxes belong to the pole and are loaded even when the level has no
        // direction.
        optBranchementsTV->setValue(z.Support->ForfaitBranchementsTV);
        optBranchementsFO->setValue(z.Support->ForfaitBranchementsFO);
        if (ggDirCourante < 0)
            return;
        // While this is true, Angle_Change and Portee_Change do nothing. That stops the span
        // handler from replacing the stored sag with a default one.
        mChargement = true;
        const clsDirTV& d = *z.DirTV(ggDirCourante, ggNappeCourante);
        ecrit(Angle, texteAngle(d), &ZOREditerDirTV::Angle_Change);
        ecrit(Portee, textePortee(d), &ZOREditerDirTV::Portee_Change);
        int i = -1;
        // Names are matched trimmed, and the first match wins.
        for (int k = 0; k < Conducteur->count() && i < 0; ++k)
            if (Conducteur->itemText(k).trimmed() == d.Cable.trimmed())
                i = k;
        // A stored cable that the list does not offer is kept as it is.
        mCableHorsListe = i < 0 ? d.Cable : QString();
        if (i < 0)
            DescriptionCable->clear();
        // The cable is chosen before the sag is written, so any sag the cable's handler puts in
        // the box is then replaced by the stored one.
        choisit(Conducteur, i, [this] { Conducteur_Click(); });
        // The tension first, then the sag, each running its handler, so that
        // the tension shown is the one the stored sag gives (none when there
        // is neither).
        {
            const QSignalBlocker b(ParamTens);
            ParamTens->setText(d.Tension0 > 0 ? format(d.Tension0, 4) : QString());
        }
        ParamTens_Change();
        Temperature->setText(texteTemperature(d));
        {
            const QSignalBlocker b(Fleche);
            Fleche->setText(texteFleche(d));
        }
        Fleche_Change();
        ecrit(SupportAdjacent, d.SupportAdjacent.trimmed(), &ZOREditerDirTV::SupportAdjacent_Change);
        // Set last because Conducteur_Click, run above, clears it.
        mFlecheRelevee = d.ReleveFleche;
    } catch (const std::exception& e) {
        // After an error the load flag is still cleared and the drawing and grid still refreshed.
        signaleErreur(QStringLiteral("Erreur au chargement des données : "), e);
    }
    mChargement = false;
    DessineDirections();
    InitListeDirections();
}

bool ZOREditerDirTV::litCase(QLineEdit* boite, double& x)
{
    // An empty box reads as 0 and is accepted.
    if (boite->text().trimmed().isEmpty()) {
        x = 0;
        return true;
    }
    if (ModMain::NombreCase(boite->text(), &x))
        return true;
    ihm::ui().message(ModMain::RefusNombreCase(boite->text(), nomCase(*this, boite)) + QStringLiteral(" Veuillez rectifier SVP."));
    // Focus moves only to a visible box; the message is shown either way.
    if (boite->isVisible()) {
        boite->setFocus();
        boite->selectAll();
    }
    return false;
}

// No message here: an empty box or text that is not a number gives 0. Used for the derived figures
// and the hidden tension.
double ZOREditerDirTV::valeurCase(const QLineEdit* boite)
{
    double x = 0;
    return ModMain::NombreCase(boite->text(), &x) ? x : 0;
}

bool ZOREditerDirTV::SauveValeurs()
{
    clsZOR& z = zor();
    try {
        // Every box read before anything is stored: one that holds no number
        // stores nothing.
        const clsDirTV* montree = ggDirCourante >= 0 ? z.DirTV(ggDirCourante, ggNappeCourante).get() : nullptr;
        double angle = 0, portee = 0, fleche = 0, temperature = 0;
        // A box that still shows the stored value keeps it (it shows it rounded).
        auto lit = [&](QLineEdit* b, const QString& stocke, double valeur, double& x) {
            if (b->text() == stocke) {
                x = valeur;
                return true;
            }
            return litCase(b, x);
        };
        // The reads stop at the first box that holds no number, so only one message is shown and
        // nothing is stored.
        if (montree && !(lit(Angle, texteAngle(*montree), montree->Angle, angle) &&
                         lit(Portee, textePortee(*montree), montree->Portee, portee) &&
                         lit(Fleche, texteFleche(*montree), montree->Fleche, fleche) &&
                         lit(Temperature, texteTemperature(*montree), montree->teta0, temperature)))
            return false;
        // Stored before the check for a direction, so an empty level still keeps the flat rates.
        z.Support->ForfaitBranchementsTV = optBranchementsTV->Value();
        z.Support->ForfaitBranchementsFO = optBranchementsFO->Value();
        if (!montree)
            return true;
        clsDirTV& d = *z.DirTV(ggDirCourante, ggNappeCourante);
        d.Angle = angle;
        d.Portee = portee;
        // The test is on the shown text: an untouched sag box leaves the stored sag, including its
        // hidden decimals. Example: stored 0.456 shows "0,46". Typing "0,460" changes the text,
        // but both round to 0.46, so nothing is shared; d.Fleche becomes 0.46.
        if (Fleche->text() != texteFleche(d)) {
            // Compared as stored, to the hundredth: only a sag that differs
            // from the stored one goes to the adjacent pole.
            if (ModMain::Arrondi(fleche, 2) != ModMain::Arrondi(d.Fleche, 2) && etude().Count() > 0)
                partageFleche(fleche);
            d.Fleche = fleche;
            d.ReleveFleche = mFlecheRelevee;
        } else if (mFlecheRelevee) {
            // The sag shown, typed again as it is shown: the user's own.
            d.ReleveFleche = true;
        }
        // The cable the list shows for the stored one keeps its stored name.
        if (cableAffiche().trimmed() != d.Cable.trimmed())
            d.Cable = cableAffiche();
        // Read without a message: a hidden box that holds no number gives 0.
        d.Tension0 = valeurCase(ParamTens);
        d.teta0 = temperature;
        d.NbFils = 1;
        // The box shows the stored name trimmed: left so, it keeps it. A
        // pole of the study named alike (case, blanks: the rule a rename
        // keeps to) is written as the study spells it.
        if (SupportAdjacent->text() != d.SupportAdjacent.trimmed()) {
            const ZORPtr memeNom = mAttache.etude() ? mAttache.etude()->MemeNom(SupportAdjacent->text(), &z) : nullptr;
            d.SupportAdjacent = memeNom ? memeNom->Support->Nom : SupportAdjacent->text();
        }
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur Sauve valeurs "), e);
        return false;
    }
    return true;
}

// Changes spans that belong to other poles of the study. capture records those spans, so Annuler
// and a refused Valider take them back.
void ZOREditerDirTV::partageFleche(double fleche)
{
    // The adjacent pole's spans back to this pole take the new sag: the
    // user's when it is, else a default sag where it is that span's default.
    const QString adjacent = SupportAdjacent->text();
    const QString nom = zor().Support->Nom;
    // Poles are matched by exact name, as the box holds it. Their spans back are matched by exact
    // stored name, with no trimming.
    for (const ZORPtr& autre : etude()) {
        if (autre->Support->Nom != adjacent)
            continue;
        for (int r = 0; r < clsZOR::NbNappes; ++r)
            for (int j = 0; j < std::min(autre->nbDirTV(r), clsZOR::NbDirMax); ++j) {
                const DirTVPtr dir = autre->DirTV(j, r);
                if (dir->SupportAdjacent != nom)
                    continue;
                bool releve = mFlecheRelevee;
                // When the sag is not the user's, a span is marked measured only if the new sag
                // differs, to the hundredth, from the default sag for that span's own length and
                // cable type.
                if (!releve) {
                    const QString type = Utile::EstCableERDF(dir->Cable) ? QStringLiteral("I") : QStringLiteral("NX");
                    releve = ModMain::Arrondi(lecture::FlecheInitiale(dir->Portee, type), 2) != ModMain::Arrondi(fleche, 2);
                }
                dir->Fleche = fleche;
                dir->ReleveFleche = releve;
            }
    }
}

// ---------------------------------------------------------------------------
// Cable, sag and tension, span.

void ZOREditerDirTV::Conducteur_Click()
{
    mCableHorsListe.clear();
    // The cable is read into the shared cable from ggCable(), not into mCable; Fleche_Change then
    // brings mCable up to date through suitCable.
    clsCable& c = *ggCable();
    c.Nom = Conducteur->currentText();
    if (!c.Nom.trimmed().isEmpty())
        lectbd::LitCable(c);
    // Picking a cable gives the default sag for the span shown and that cable's type; the sag is
    // then no longer measured.
    mFlecheRelevee = false;
    ecrit(Fleche, Texte::CStr(ModMain::Arrondi(lecture::FlecheInitiale(valeurCase(Portee), c.TypeCable), 2)),
          &ZOREditerDirTV::Fleche_Change);
    DescriptionCable->setText(c.Description);
}

namespace {
// The window's own cable follows the cable shown; a new name is read afresh.
void suitCable(clsCable& cable, const QString& nom)
{
    // Only a change of name, compared trimmed, reads the cable again; otherwise the values already
    // read are kept.
    if (cable.Nom.trimmed() == nom.trimmed())
        return;
    cable = clsCable();
    cable.Nom = nom.trimmed();
    lectbd::LitCable(cable);
}
}

void ZOREditerDirTV::Fleche_Change()
{
    // Blocks re-entry while ParamTens_Change writes the sag.
    if (mMajFleche)
        return;
    suitCable(mCable, cableAffiche());
    mMajTension = true;
    try {
        const double a = valeurCase(Portee);
        const double f = valeurCase(Fleche);
        // A zero sag, or a cable with no MCond, leaves the tension box as it is.
        if (mCable.MCond > 0 && f != 0) {
            // Tension = span² × MCond × 9.81 / (80 × sag). Example: span 40 m, sag 0.5 m, MCond 1
            // gives 200 / 0.5097 ≈ 392, shown as "392".
            const double t = (a * a / 8) / (10 * f / (mCable.MCond * 9.81));
            const QSignalBlocker b(ParamTens);
            ParamTens->setText(std::isfinite(t) ? format(t, 0) : QStringLiteral("0"));
        }
    } catch (const std::exception&) {
        const QSignalBlocker b(ParamTens);
        ParamTens->setText(QStringLiteral("0"));
    }
    mMajTension = false;
}

void ZOREditerDirTV::ParamTens_Change()
{
    // Blocks re-entry while Fleche_Change writes the tension.
    if (mMajTension)
        return;
    suitCable(mCable, cableAffiche());
    mMajFleche = true;
    try {
        const double a = valeurCase(Portee);
        const double t = valeurCase(ParamTens);
        if (t > 0 && mCable.MCond > 0) {
            // The inverse formula: sag = span² × MCond × 9.81 / (80 × tension). Example: span 40
            // m, tension 392.4, MCond 1 gives 0.50 m, rounded to two decimals.
            const double f = (a * a / 8) / (10 * t / (mCable.MCond * 9.81));
            const QSignalBlocker b(Fleche);
            Fleche->setText(std::isfinite(f) ? format(f, 2) : QStringLiteral("0"));
        }
    } catch (const std::exception&) {
        const QSignalBlocker b(Fleche);
        Fleche->setText(QStringLiteral("0"));
    }
    mMajFleche = false;
}

void ZOREditerDirTV::Portee_Change()
{
    if (mChargement)
        return;
    // The drawing follows the box while it is typed, even before the text is a number.
    DessineDirections();
    // A span being typed that is no number yet leaves the sag as it is.
    double portee = 0;
    if (!Portee->text().trimmed().isEmpty() && !ModMain::NombreCase(Portee->text(), &portee))
        return;
    // A valid span gives the default sag for mCable's type, and the sag is no longer the user's.
    mFlecheRelevee = false;
    ecrit(Fleche,
          Texte::CStr(ModMain::Arrondi(lecture::FlecheInitiale(valeurCase(Portee), mCable.TypeCable), 2)),
          &ZOREditerDirTV::Fleche_Change);
    // The grid lists stored values, so it shows a new span only after the next store.
    InitListeDirections();
}

// The grid reads stored values, so a typed angle shows there only after a store; the drawing is
// redrawn now.
void ZOREditerDirTV::Angle_Change()
{
    if (mChargement)
        return;
    DessineDirections();
    InitListeDirections();
}

void ZOREditerDirTV::SupportAdjacent_Change() { Angle_Change(); }

void ZOREditerDirTV::BtnAideEDF_Click() { FrameCablesERDF->setVisible(FrameCablesERDF->isHidden()); }

// ---------------------------------------------------------------------------
// Grid.

void ZOREditerDirTV::InitListeDirections()
{
    clsZOR& z = zor();
    // Keeps the header row and drops every direction row.
    ListeDirections->setRows(1);
    const bool erdf = z.Support->EstERDF();
    for (int r = 0; r < clsZOR::NbNappes; ++r) {
        QString niveau = ggNomsNappes[size_t(r)];
        // Network pole names: level 0 is "Armement ERDF", and level r takes ggNomsNappes[r - 1].
        if (erdf)
            niveau = r == 0 ? QStringLiteral("Armement ERDF") : ggNomsNappes[size_t(r - 1)];
        for (int j = 0; j < std::min(z.nbDirTV(r), clsZOR::NbDirMax); ++j) {
            const clsDirTV& d = *z.DirTV(j, r);
            ListeDirections->AddItem(QStringList{niveau, texteAngle(d), textePortee(d), d.Cable,
                                                 d.SupportAdjacent}
                                         .join(QLatin1Char('\t')));
        }
    }
}

// ---------------------------------------------------------------------------
// Validation and cancel.

void ZOREditerDirTV::BtnValider_Click()
{
    // Set before the checks, so it stays true even when the window stays open or closes without
    // storing.
    mValide = true;
    // Another study opened, or the pole taken out of this one, since the
    // window opened: nothing of it goes into the study on display.
    if (!mAttache.verifie(windowTitle())) {
        Decharge();
        return;
    }
    // Nothing of a refused "Valider" stays: the study is taken back to what
    // it held before it, the boxes keep what the user typed.
    const Etat avant = capture();
    if (!SauveValeurs())
        return;
    lecture::FauteDirection faute;
    // The pole's own directions are checked first, then the spans back to it; the first fault
    // found is the one shown.
    if (!lecture::ControleDirections(zor(), &faute) || !controleRetours(&faute)) {
        restitue(avant);
        montreFaute(faute);
        return;
    }
    if (ggVisuOuverte)
        VuesPlan::RafraichitVisuZOR();
    // The study is marked modified only if it differs from what it held at opening.
    if (!memeEtude(mOuverture))
        MarqueEtudeModifiee();
    // The adjacent poles are in the plan before the pole is calculated and
    // its plans drawn: an artery drawn meanwhile finds every one of them.
    registreAdjacents();
    if (ggEnveloppeOuverte) {
        if (etude().Count() > 1)
            appelle(crochets().ListeSup_Click);
        else
            appelle(crochets().ZORCalculer_Click);
    }
    // From now on, Annuler no longer reopens the pole editor.
    ggEtapeSaisie = 1;
    Decharge();
}

bool ZOREditerDirTV::controleRetours(lecture::FauteDirection* ou)
{
    clsZOR& z = zor();
    const QString nom = z.Support->Nom;
    // For each other pole's span back to this pole, only a sag fault counts.
    for (const ZORPtr& autre : etude()) {
        if (autre.get() == &z)
            continue;
        for (int r = 0; r < clsZOR::NbNappes; ++r)
            for (int j = 0; j < std::min(autre->nbDirTV(r), clsZOR::NbDirMax); ++j) {
                const clsDirTV& retour = *autre->DirTV(j, r);
                if (retour.SupportAdjacent != nom)
                    continue;
                const regles::Faute f = regles::FauteDirection(retour);
                if (f.genre != regles::Faute::Genre::Fleche)
                    continue;
                // The direction of this pole whose sag that span took.
                *ou = {};
                ou->boite = lecture::FauteDirection::Case::Fleche;
                // Selects this pole's first direction that names that pole and whose sag equals
                // the faulty one exactly. When none matches, the reset value is what montreFaute
                // receives.
                for (int r2 = 0; r2 < clsZOR::NbNappes && ou->niveau < 0; ++r2)
                    for (int k = 0; k < std::min(z.nbDirTV(r2), clsZOR::NbDirMax) && ou->niveau < 0; ++k)
                        if (z.DirTV(k, r2)->SupportAdjacent == autre->Support->Nom && z.DirTV(k, r2)->Fleche == retour.Fleche)
                            *ou = {r2, k, lecture::FauteDirection::Case::Fleche};
                // The level named in the message is the other pole's, by ggNomsNappes[r], and its
                // direction is given 1-based.
                ihm::ui().message(QStringLiteral("La flèche partagée avec l'appui %1 (réseau %2, direction %3, case « Flèche ») "
                                                 "doit être %4 : %5 ne convient pas. Veuillez rectifier SVP.")
                                      .arg(autre->Support->Nom, ggNomsNappes[size_t(r)], QString::number(j + 1), f.bornes,
                                           Texte::CStr(f.valeur)));
                return false;
            }
    }
    return true;
}

ZOREditerDirTV::Etat ZOREditerDirTV::capture()
{
    clsZOR& z = zor();
    Etat e;
    // Every one of NbDirMax slots per level is taken, level by level. The order (level r, slot i
    // at r × NbDirMax + i) is relied on by restitue and memeEtude.
    e.places.reserve(size_t(clsZOR::NbNappes * clsZOR::NbDirMax));
    for (int r = 0; r < clsZOR::NbNappes; ++r) {
        e.nb[size_t(r)] = z.nbDirTV(r);
        for (int i = 0; i < clsZOR::NbDirMax; ++i) {
            const DirTVPtr& d = z.DirTV(i, r);
            e.places.push_back(d);
            // Both the pointer and a copy of its contents are kept. restitue thus undoes moved or
            // replaced slots as well as edited values.
            e.valeurs.emplace_back(d, *d);
        }
    }
    // The adjacent poles' spans back to this one: the sags it gives them.
    for (const ZORPtr& autre : etude()) {
        if (autre.get() == &z)
            continue;
        for (int r = 0; r < clsZOR::NbNappes; ++r)
            for (int j = 0; j < std::min(autre->nbDirTV(r), clsZOR::NbDirMax); ++j)
                if (const DirTVPtr& d = autre->DirTV(j, r); d->SupportAdjacent == z.Support->Nom)
                    e.valeurs.emplace_back(d, *d);
    }
    e.forfaitTV = z.Support->ForfaitBranchementsTV;
    e.forfaitFO = z.Support->ForfaitBranchementsFO;
    // restitue does not put this mark back; the callers do, only when the attachment is still in
    // place.
    e.etatEtude = ggEtatEtude;
    return e;
}

void ZOREditerDirTV::restitue(const Etat& e)
{
    clsZOR& z = zor();
    size_t k = 0;
    for (int r = 0; r < clsZOR::NbNappes; ++r) {
        // Restores counts and slot objects first, then the contents of every object recorded,
        // including the adjacent poles' spans.
        z.nbDirTV(r, e.nb[size_t(r)]);
        for (int i = 0; i < clsZOR::NbDirMax; ++i)
            z.DirTV(i, r, e.places[k++]);
    }
    for (const auto& [d, valeur] : e.valeurs)
        *d = valeur;
    z.Support->ForfaitBranchementsTV = e.forfaitTV;
    z.Support->ForfaitBranchementsFO = e.forfaitFO;
}

bool ZOREditerDirTV::memeEtude(const Etat& e)
{
    clsZOR& z = zor();
    if (z.Support->ForfaitBranchementsTV != e.forfaitTV || z.Support->ForfaitBranchementsFO != e.forfaitFO)
        return false;
    for (int r = 0; r < clsZOR::NbNappes; ++r) {
        if (z.nbDirTV(r) != e.nb[size_t(r)])
            return false;
        // Only slots in use are compared by identity. A deletion then an undo by hand still
        // differs, because the objects differ.
        for (int i = 0; i < std::min(e.nb[size_t(r)], clsZOR::NbDirMax); ++i)
            if (z.DirTV(i, r) != e.places[size_t(r * clsZOR::NbDirMax + i)])
                return false;
    }
    // The directions in place (the same ones as then) and the spans back.
    const size_t propres = e.places.size();
    for (size_t k = 0; k < e.valeurs.size(); ++k) {
        // Among the pole's own copies, only slots in use count. Example: with nb[r] = 2, slots 0
        // and 1 of level r are compared and the rest ignored. Copies past propres are spans back,
        // and each of them is compared.
        const bool enPlace = k >= propres || int(k % clsZOR::NbDirMax) < e.nb[k / clsZOR::NbDirMax];
        if (enPlace && !memeDirection(*e.valeurs[k].first, e.valeurs[k].second))
            return false;
    }
    return true;
}

void ZOREditerDirTV::montreFaute(const lecture::FauteDirection& faute)
{
    // The level shown when the window has its box (a pole that is not of the
    // electricity network shows levels 0 to 2 only).
    const int boite = faute.niveau + mDecalageNappe;
    // Gives up on a level with no shown box. Example: fault level 1 on a network pole uses box 4;
    // level 3 on an ordinary pole has no box.
    if (faute.niveau < 0 || boite < 0 || boite >= int(NumAccro.size()) || NumAccro[size_t(boite)]->parentWidget()->isHidden() ||
        (mDecalageNappe == 0 && faute.niveau > 2))
        return;
    // Changing level goes through lblNumHAccro_Click, which stores the boxes first.
    if (faute.niveau != ggNappeCourante)
        lblNumHAccro_Click(boite);
    if (faute.direction != ggDirCourante && faute.direction < NumDir->count())
        choisit(NumDir, faute.direction, [this] { NumDir_Click(); });
    using Case = lecture::FauteDirection::Case;
    QLineEdit* b = faute.boite == Case::Angle         ? Angle
                   : faute.boite == Case::Portee      ? Portee
                   : faute.boite == Case::Fleche      ? Fleche
                   : faute.boite == Case::Temperature ? Temperature
                                                      : nullptr;
    if (b) {
        b->setFocus();
        b->selectAll();
    } else {
        Conducteur->setFocus();
    }
}

void ZOREditerDirTV::registreAdjacents()
{
    clsZOR& z = zor();
    QStringList refuses;
    for (int r = 0; r < clsZOR::NbNappes; ++r)
        for (int j = 0; j < std::min(z.nbDirTV(r), clsZOR::NbDirMax); ++j) {
            const QString nom = z.DirTV(j, r)->SupportAdjacent;
            // Names already in the plan are skipped. A name the plan refuses (AjouteAuPlan below
            // 0) is listed in a single message.
            if (Graphique::IndiceSupport(nom) >= 0)
                continue;
            if (Graphique::AjouteAuPlan(nom) < 0)
                refuses << nom;
        }
    if (!refuses.isEmpty())
        ihm::ui().message(QStringLiteral("Le plan est complet : les appuis adjacents ") + refuses.join(QStringLiteral(", ")) +
                          QStringLiteral(" n'y sont pas placés."));
}

// Gives back the opening state like Annuler, but does not set ggZOR() back and does not reopen the
// pole editor.
void ZOREditerDirTV::CaseFermeture()
{
    restitue(mOuverture);
    // The mark of the study on display is its own once another replaced it.
    if (mAttache.enPlace())
        ggEtatEtude = mOuverture.etatEtude;
    Decharge();
}

void ZOREditerDirTV::BtnAnnuler_Click()
{
    // The study, its mark and the adjacent poles as the window found them;
    // nothing of a study no longer on display comes back.
    const bool enPlace = mAttache.enPlace();
    restitue(mOuverture);
    if (enPlace)
        ggEtatEtude = mOuverture.etatEtude;
    Decharge();
    if (!enPlace)
        return;
    // The pole on display is set back to the one opened.
    if (mZORInitial)
        ggZOR() = mZORInitial;
    // During first entry (step 0), cancelling goes back to the pole editor.
    if (ggEtapeSaisie == 0)
        zorEditerSupport().AfficherFeuille();
}

// ---------------------------------------------------------------------------

ZOREditerDirTV& zorEditerDirTV()
{
    // Built on first use, with the main window as parent when crochets provides one.
    if (!g_fenetre)
        g_fenetre = new ZOREditerDirTV(crochets().fenetrePrincipale ? crochets().fenetrePrincipale() : nullptr);
    return *g_fenetre;
}

// Tells whether the window exists, without creating it.
bool zorEditerDirTVCree() { return g_fenetre != nullptr; }
