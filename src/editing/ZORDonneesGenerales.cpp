/*
 * Edits a study's general data: identification fields, four network options shown as pairs of
 * boxes, and climatic hypotheses chosen in three lists plus a DP label. Form_Load must run first:
 * it clears the boxes, fills the lists, attaches the window to the current study through mAttache
 * and shows that study with AfficheDonnees. BtnValider_Click then checks that attachment and
 * writes everything back through SauveDonnees, which also copies it onto each pole calculation of
 * the study. It then runs the calculation hook and unloads the window. One window at a time is
 * kept in g_fenetre and reached through zorDonneesGenerales.
 */
#include "editing/ZORDonneesGenerales.h"
#include "editing/Crochets.h"
#include "controls/Ecran.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include "results/ZORSupportEnveloppe.h"
#include "refdb/lectbd.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

using namespace edition;

namespace {
// A QPointer goes back to null when the window is destroyed, so zorDonneesGenerales builds a new
// one on its next call instead of returning a dangling reference.
QPointer<ZORDonneesGenerales> g_fenetre;
}

ZORDonneesGenerales::ZORDonneesGenerales(QWidget* parent) : FenetreEdition(parent)
{
    setWindowTitle(QStringLiteral("Données générales de l'étude"));
    auto* racine = new QVBoxLayout(this);

    // Identification.
    auto* ident = new QGridLayout;
    Commune = new QLineEdit(this);
    Insee = new QLineEdit(this);
    Operateur = new QLineEdit(this);
    Centre = new QLineEdit(this);
    SousTraitant = new QLineEdit(this);
    RefCommande = new QLineEdit(this);
    DateCommande = new QLineEdit(this);
    ident->addWidget(libelle(QStringLiteral("Commune :"), this), 0, 0);
    ident->addWidget(Commune, 0, 1);
    ident->addWidget(libelle(QStringLiteral("INSEE :"), this), 0, 2);
    ident->addWidget(Insee, 0, 3);
    ident->addWidget(libelle(QStringLiteral("Opérateur :"), this), 1, 0);
    ident->addWidget(Operateur, 1, 1);
    ident->addWidget(libelle(QStringLiteral("Code Centre :"), this), 1, 2);
    ident->addWidget(Centre, 1, 3);
    ident->addWidget(libelle(QStringLiteral("Sous-traitant :"), this), 2, 0);
    ident->addWidget(SousTraitant, 2, 1);
    ident->addWidget(libelle(QStringLiteral("Réf. commande :"), this), 3, 0);
    ident->addWidget(RefCommande, 3, 1);
    ident->addWidget(libelle(QStringLiteral("Date :"), this), 3, 2);
    ident->addWidget(DateCommande, 3, 3);
    racine->addLayout(ident);
    // The commune's text is selected whole when it gets the focus.
    Commune->installEventFilter(this);

    // Network options.
    Frame2 = cadreReseau(this, {&optCuivre, &optFTTxMutualise, &optFTTxAmont, &optFTTxBranchement},
                         [this](int k, int i) {
                             // k picks the handler in the same order as the four pairs listed
                             // above, and i is passed on as the box index within that pair.
                             const std::array<void (ZORDonneesGenerales::*)(int), 4> h{
                                 &ZORDonneesGenerales::optCuivre_Click, &ZORDonneesGenerales::optFTTxMutualise_Click,
                                 &ZORDonneesGenerales::optFTTxAmont_Click, &ZORDonneesGenerales::optFTTxBranchement_Click};
                             (this->*h[size_t(k)])(i);
                         });
    racine->addWidget(Frame2);

    // Climatic hypotheses.
    CadreListeHypo = new QGroupBox(QStringLiteral("Hypothèses climatiques : "), this);
    auto* h = new QHBoxLayout(CadreListeHypo);
    for (int i = 0; i < 3; ++i) {
        Hypo[size_t(i)] = new QComboBox(CadreListeHypo);
        Hypo[size_t(i)]->setMinimumWidth(ecran::px(1000));
        // The filter catches Delete on each list; see eventFilter.
        Hypo[size_t(i)]->installEventFilter(this);
        surChoix(Hypo[size_t(i)], [this, i] { Hypo_Click(i); });
        h->addWidget(Hypo[size_t(i)]);
    }
    // Shows the DP hypothesis name that Hypo_Click derives from the cold list; SauveDonnees stores
    // this caption as hypothesis 2.
    HypoDP = new Etiquette(QString(), CadreListeHypo);
    HypoDP->setBackColor(ecran::couleurs::JaunePale);
    HypoDP->setBordure(true);
    HypoDP->setAlignment(Qt::AlignCenter);
    HypoDP->setMinimumWidth(ecran::px(1000));
    h->addWidget(HypoDP);
    racine->addWidget(CadreListeHypo);

    // Notes.
    Frame1 = new QGroupBox(QStringLiteral("Note :"), this);
    auto* g1 = new QGridLayout(Frame1);
    const QStringList gauche{QStringLiteral("A1 : Zone à vent normal"), QStringLiteral("A2 : Zone à vent fort"),
                             QStringLiteral("A3 : cyclône en agglomération")};
    const QStringList droite{QStringLiteral("B1 : froid normal (-10 °C)"), QStringLiteral("B2 : très froid (-20°c)")};
    for (int i = 0; i < gauche.size(); ++i)
        g1->addWidget(new QLabel(gauche[i], Frame1), i, 0);
    for (int i = 0; i < droite.size(); ++i)
        g1->addWidget(new QLabel(droite[i], Frame1), i, 1);
    g1->addWidget(new QLabel(QStringLiteral("DP : Déformation Permanente pour les poteaux Bois, associée au froid."), Frame1),
                  3, 0, 1, 2);
    g1->addWidget(new QLabel(QStringLiteral("G1 : Givre 1kg/m : à n'utiliser qu'à titre exceptionnel"), Frame1), 4, 0,
                  1, 2);
    racine->addWidget(Frame1);

    // Buttons.
    Options = new QGroupBox(this);
    auto* b = new QHBoxLayout(Options);
    BtnValider = new QPushButton(QStringLiteral("&Valider"), Options);
    BtnAnnuler = new QPushButton(QStringLiteral("&Annuler"), Options);
    for (QPushButton* bouton : {BtnValider, BtnAnnuler}) {
        // No button becomes an automatic default, so no key press in the fields reaches Valider or
        // Annuler through it.
        bouton->setAutoDefault(false);
        b->addWidget(bouton);
    }
    connect(BtnValider, &QPushButton::clicked, this, [this] { garde([this] { BtnValider_Click(); }); });
    connect(BtnAnnuler, &QPushButton::clicked, this, [this] { garde([this] { BtnAnnuler_Click(); }); });
    racine->addWidget(Options);
    adjustSize();
}

void ZORDonneesGenerales::Form_Load()
{
    // Centred over the main window, near its top.
    if (QWidget* m = crochets().fenetrePrincipale ? crochets().fenetrePrincipale() : nullptr)
        move(m->x() + (m->width() - width()) / 2, m->y() + ecran::px(1200));
    ihm::ui().pointeur(ihm::Pointeur::Fleche);
    // A new opening shows the study afresh: no box ticked, no DP label.
    for (Paire* p : {&optCuivre, &optFTTxMutualise, &optFTTxAmont, &optFTTxBranchement})
        for (CaseVB* c : *p) {
            // Blocked so that unticking does not run the click handlers, which would call
            // basculePaire on a box that was only reset.
            const QSignalBlocker bl(c);
            c->setChecked(false);
        }
    HypoDP->setCaption(QString());
    {
        // Filling lists 0 and 1 must not run Hypo_Click, which could set a DP caption before the
        // study's own values are shown.
        const QSignalBlocker b0(Hypo[0]), b1(Hypo[1]);
        lectbd::RemplitListeHypotheses(*Hypo[0], 0);
        lectbd::RemplitListeHypotheses(*Hypo[1], 1);
    }
    remplit(Hypo[2], {QString(), QStringLiteral("G1")});
    // Records which study the window shows; BtnValider_Click checks it with verifie before writing
    // anything.
    mAttache.prend(ggZOR());
    AfficheDonnees();
}

void ZORDonneesGenerales::AfficheDonnees()
{
    const ZORPtr& z = mAttache.zor();
    Commune->setText(z->Commune);
    Insee->setText(z->Insee);
    Operateur->setText(z->Operateur);
    Centre->setText(z->Centre);
    RefCommande->setText(z->RefCommande);
    DateCommande->setText(z->DateCommande);
    SousTraitant->setText(z->SousTraitant);

    const clsZORCol& col = *mAttache.etude();
    const std::array<std::pair<int, Paire*>, 4> options{{{col.Cuivre, &optCuivre},
                                                         {col.FTTxMutualise, &optFTTxMutualise},
                                                         {col.FTTxAmont, &optFTTxAmont},
                                                         {col.FTTxBranchement, &optFTTxBranchement}}};
    // Code 1 ticks the first box, any other non-zero code the second, and 0 leaves both unticked
    // as Form_Load left them; Cuivre = 2, for example, ticks optCuivre[1].
    for (const auto& [code, paire] : options) {
        if (code == 1)
            (*paire)[0]->setValue(1);
        else if (code != 0)
            (*paire)[1]->setValue(1);
    }

    // Lists 0 and 1 show the study's hypotheses 0 and 1, list 2 its
    // hypothesis 3 (hypothesis 2, the DP one, is shown by its label).
    const std::array<int, 3> hypotheses{0, 1, 3};
    for (int k = 0; k < 3; ++k) {
        const QString nom = z->Hypotheses(hypotheses[size_t(k)])->Nom.trimmed();
        // Names are compared trimmed; a name missing from the list leaves trouve at -1, so the
        // list shows no selection and SauveDonnees keeps the study's name.
        int trouve = -1;
        for (int i = 0; i < Hypo[size_t(k)]->count() && trouve < 0; ++i)
            if (Hypo[size_t(k)]->itemText(i).trimmed() == nom)
                trouve = i;
        choisit(Hypo[size_t(k)], trouve, [this, k] { Hypo_Click(k); });
    }
}

void ZORDonneesGenerales::Hypo_Click(int Index)
{
    const QString t = Hypo[size_t(Index)]->currentText();
    // Only a selected text starting with "B", a cold hypothesis, changes the DP label; any other
    // choice leaves the previous caption in place.
    if (Hypo[size_t(Index)]->currentIndex() < 0 || !t.startsWith(QLatin1Char('B')))
        return;
    // The caption is "DP" plus the last character of the trimmed text: "B2 " gives "DP2".
    HypoDP->setCaption(QStringLiteral("DP") + t.trimmed().right(1));
}

void ZORDonneesGenerales::Hypo_KeyDown(int Index, int KeyCode, int Shift)
{
    // 46 is the code eventFilter sends for Delete; it selects the list's first entry, which for
    // list 2 is the empty entry filled in Form_Load.
    if (KeyCode == 46 && Hypo[size_t(Index)]->count() > 0)
        choisit(Hypo[size_t(Index)], 0, [this, Index] { Hypo_Click(Index); });
}

void ZORDonneesGenerales::optCuivre_Click(int Index) { basculePaire(optCuivre, Index); }
void ZORDonneesGenerales::optFTTxMutualise_Click(int Index) { basculePaire(optFTTxMutualise, Index); }
void ZORDonneesGenerales::optFTTxAmont_Click(int Index) { basculePaire(optFTTxAmont, Index); }
void ZORDonneesGenerales::optFTTxBranchement_Click(int Index) { basculePaire(optFTTxBranchement, Index); }

void ZORDonneesGenerales::Form_KeyDown(int KeyCode, int Shift)
{
    // 27, the Escape code, cancels as "&Annuler" does.
    if (KeyCode == 27)
        BtnAnnuler_Click();
}

bool ZORDonneesGenerales::eventFilter(QObject* o, QEvent* e)
{
    // Delete on one of the three lists is consumed here, so the combo box never handles it itself.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete)
        for (int i = 0; i < 3; ++i)
            if (o == Hypo[size_t(i)]) {
                garde([this, i] { Hypo_KeyDown(i, 46, 0); });
                return true;
            }
    if (o == Commune && e->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(Commune, &QLineEdit::selectAll, Qt::QueuedConnection);
    return FenetreEdition::eventFilter(o, e);
}

void ZORDonneesGenerales::BtnAnnuler_Click() { Decharge(); }

void ZORDonneesGenerales::BtnValider_Click()
{
    // Another study opened since the window opened: nothing of it goes into
    // the study on display.
    if (!mAttache.verifie(windowTitle())) {
        Decharge();
        return;
    }
    // The study is marked modified only when something differs, but the calculation below runs on
    // every validation.
    if (SauveDonnees())
        MarqueEtudeModifiee();
    appelle(crochets().ZORCalculer_Click);
    Decharge();
}

namespace {
// What the window stores of each pole calculation, then of the study.
auto donneesAppui(const clsZOR& z)
{
    std::vector<QString> noms;
    for (int i = 0; i < 4; ++i)
        noms.push_back(z.Hypotheses(i)->Nom);
    return std::make_tuple(z.Commune, z.Insee, z.Operateur, z.Centre, z.RefCommande, z.DateCommande, z.SousTraitant, noms);
}
auto donneesGenerales(const clsZOR& z, const clsZORCol& col)
{
    // Adds the study-level values, the hypothesis count and the four option codes, for the
    // before/after comparison in SauveDonnees.
    return std::make_tuple(donneesAppui(z), z.NbHypo, col.Cuivre, col.FTTxMutualise, col.FTTxAmont, col.FTTxBranchement);
}
}

bool ZORDonneesGenerales::SauveDonnees()
{
    const ZORPtr z = mAttache.zor();
    clsZORCol& col = *mAttache.etude();
    // Snapshot taken before any field is written, so that a validation without edits reports no
    // change.
    const auto avant = donneesGenerales(*z, col);
    z->Commune = Commune->text();
    z->Insee = Insee->text();
    z->Operateur = Operateur->text();
    z->Centre = Centre->text();
    z->RefCommande = RefCommande->text();
    z->DateCommande = DateCommande->text();
    z->SousTraitant = SousTraitant->text();

    // An unticked first box saves 2, so saving never writes 0; a study read with code 0 (both
    // boxes clear) comes back with 2.
    col.Cuivre = optCuivre[0]->Value() ? 1 : 2;
    col.FTTxMutualise = optFTTxMutualise[0]->Value() ? 1 : 2;
    col.FTTxAmont = optFTTxAmont[0]->Value() ? 1 : 2;
    col.FTTxBranchement = optFTTxBranchement[0]->Value() ? 1 : 2;
    // A loaded envelope window refreshes its FTTH display from the new option codes.
    if (ggEnveloppeOuverte && zorSupportEnveloppeChargee())
        zorSupportEnveloppe().AfficheFTTH();

    // A list without a selection (a name the database does not know) keeps
    // the study's name; without a cold hypothesis the DP name stays too.
    z->NbHypo = 3;
    if (Hypo[0]->currentIndex() >= 0)
        z->Hypotheses(0)->Nom = Hypo[0]->currentText();
    if (Hypo[1]->currentIndex() >= 0) {
        z->Hypotheses(1)->Nom = Hypo[1]->currentText();
        // The DP name is written only together with hypothesis 1, so without a selection in list 1
        // it stays as it was.
        z->Hypotheses(2)->Nom = HypoDP->Caption();
    }
    if (Hypo[2]->currentIndex() >= 0)
        z->Hypotheses(3)->Nom = Hypo[2]->currentText();
    if (!z->Hypotheses(3)->Nom.trimmed().isEmpty())
        z->NbHypo += 1;

    bool change = avant != donneesGenerales(*z, col);
    for (const ZORPtr& p : col) {
        // A pole whose data differ from the study's also counts as a change; once change is true
        // the comparison is skipped, but each pole still receives the copy.
        change = change || donneesAppui(*p) != donneesAppui(*z);
        p->CopieDonneesGenerales(*z);
    }
    return change;
}

ZORDonneesGenerales& zorDonneesGenerales()
{
    // Created on the first call, parented to the main window when that hook exists.
    if (!g_fenetre)
        g_fenetre = new ZORDonneesGenerales(crochets().fenetrePrincipale ? crochets().fenetrePrincipale() : nullptr);
    return *g_fenetre;
}

// Tells whether the window exists without creating it.
bool zorDonneesGeneralesCreee() { return g_fenetre != nullptr; }
