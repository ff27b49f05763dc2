/*
 * Provides the window that adds a cable along an artery. Form_Load lists every pole of the study
 * in a grid, in study order, with its per-pole options, and marks the rows with no span toward the
 * next row as dead ends. On validation, each ticked row writes its options onto its pole. In cable
 * mode, each pair of consecutive ticked poles also receives a direction toward each other, on both
 * poles. The span comes from their plan coordinates and the angle from their bearing and each
 * pole's Omega. controleAvantEcriture must pass before anything is written. The study is then
 * recalculated, and the main window and the open views are refreshed through the hooks.
 * zorAjoutCable keeps a single window.
 */
#include "editing/ZORAjoutCable.h"
#include "calc/Crochets.h"
#include "results/AfficheResultats.h"
#include "model/Collections.h"
#include "editing/Crochets.h"
#include "controls/Ecran.h"
#include "model/Erreur.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "calc/Recherche.h"
#include "pdf/VuesPlan.h"
#include "calc/ZORCalc.h"
#include "results/ZORSupportEnveloppe.h"
#include "refdb/lectbd.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <map>

using namespace edition;

namespace {

// A QPointer becomes null if the window is destroyed, so zorAjoutCable then builds a new one.
QPointer<ZORAjoutCable> g_fenetre;
constexpr double kPi = ModMain::Pi;

// Each grid row carries the pole calculation set on it in Form_Load, which keeps the link when
// pole names repeat or change.
ZORPtr zorDeLigne(const Grille& g, int r) { return g.RowData(r).value<ZORPtr>(); }

// The presence column counts as ticked when its text reads as a non-zero number.
bool coche(const Grille& g, int r) { return ModMain::ValeurTexte(g.TextMatrix(r, ZORAjoutCable::ColPresence)) != 0; }

// Gives the level index of a level name among the four names, or -1 for any other text, an empty
// cell included.
int niveauDe(const QString& texte)
{
    for (int i = 0; i < 4; ++i)
        if (ggNomsNappes[size_t(i)] == texte)
            return i;
    return -1;
}

// Angle in grades rounded, then reduced modulo 400 keeping its sign.
double angleReduit(double angle) { return std::fmod(ModMain::Arrondi(angle, 0), 400.0); }

}

// Lets ZORPtr travel in a QVariant, for setRowData and value<ZORPtr>.
Q_DECLARE_METATYPE(ZORPtr)

ZORAjoutCable::ZORAjoutCable(QWidget* parent) : FenetreEdition(parent)
{
    setWindowTitle(QStringLiteral("Ajout d'un câble sur une artère"));
    auto* racine = new QVBoxLayout(this);
    Label3 = new QLabel(QStringLiteral("  Sélectionner le câble à ajouter ainsi que les appuis sur lesquels passe le "
                                       "câble :  "),
                        this);
    racine->addWidget(Label3);

    auto* haut = new QHBoxLayout;
    racine->addLayout(haut);
    auto* choixCable = new QGridLayout;
    haut->addLayout(choixCable, 1);
    Label4 = new QLabel(QStringLiteral("Mot-clé :"), this);
    MotCle = new QLineEdit(this);
    BtnRecherche[0] = new QPushButton(this);
    BtnRecherche[0]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BtnRecherche[0]->setToolTip(QStringLiteral("Rechercher"));
    Label2 = new QLabel(QStringLiteral("Câble ou Fibre :"), this);
    cbFibre = new QComboBox(this);
    cbFibre->setMinimumWidth(ecran::px(3000));
    DescriptionCable = new QLabel(this);
    QPalette p = DescriptionCable->palette();
    p.setColor(QPalette::WindowText, ecran::couleur(ecran::couleurs::Bleu));
    DescriptionCable->setPalette(p);
    OptionAjout[0] = new OptionVB(QStringLiteral("Câble ou Fibre :"), this);
    OptionAjout[1] = new OptionVB(QStringLiteral("Ajout câble de branchements fibre à l'identique du cuivre"), this);
    OptionVB::grouper({OptionAjout[0], OptionAjout[1]});
    choixCable->addWidget(Label4, 0, 0);
    choixCable->addWidget(MotCle, 0, 1);
    choixCable->addWidget(BtnRecherche[0], 0, 2);
    choixCable->addWidget(OptionAjout[0], 1, 0);
    choixCable->addWidget(cbFibre, 1, 1, 1, 2);
    choixCable->addWidget(Label2, 2, 0);
    Label2->hide();
    choixCable->addWidget(DescriptionCable, 2, 1, 1, 2);
    choixCable->addWidget(OptionAjout[1], 3, 0, 1, 3);

    // k follows the order of the pairs given just before, so it picks the handler of that same
    // pair.
    Frame2 = cadreReseau(this, {&optCuivre, &optFTTxMutualise, &optFTTxAmont, &optFTTxBranchement},
                         [this](int k, int i) {
                             const std::array<void (ZORAjoutCable::*)(int), 4> h{
                                 &ZORAjoutCable::optCuivre_Click, &ZORAjoutCable::optFTTxMutualise_Click,
                                 &ZORAjoutCable::optFTTxAmont_Click, &ZORAjoutCable::optFTTxBranchement_Click};
                             (this->*h[size_t(k)])(i);
                         });
    haut->addWidget(Frame2);

    // The tick-all box and the copy buttons, above their columns.
    auto* outils = new QHBoxLayout;
    optTousSupports = new CaseVB(QString(), this);
    optTousSupports->setToolTip(QStringLiteral("Coche ou décoche tous les supports"));
    auto plus = [this](const char* aide) {
        auto* b = new QPushButton(QStringLiteral("+"), this);
        b->setToolTip(QString::fromUtf8(aide));
        b->setMaximumWidth(ecran::px(450));
        return b;
    };
    BtnCopierPassage = plus("Mettre le même accrochage pour tous les supports");
    BtnCopierCuivre = plus("Mettre le même choix forfait cuivre pour tous les supports à l'identique du premier");
    BtnCopierOptique = plus("Mettre le même choix forfait optique pour tous les supports à l'identique du premier");
    BtnCopierRehausse = plus("Mettre le même choix pose réhausse pour tous les supports à l'identique du premier");
    BtnCopierLovage = plus("Mettre le même choix pose lovage pour tous les supports à l'identique du premier");
    BtnCopierTS = plus("Mettre le même choix adduction appui pour tous les supports à l'identique du premier");
    // Each stands centred above its column.
    outils->setSpacing(0);
    outils->setContentsMargins(1, 0, 0, 0);
    // These widths equal the grid column widths set in Form_Load, so each tool stands over its own
    // column.
    const std::array<int, 9> largeurs{1530, 1275, 1605, 1100, 1200, 960, 960, 1400, 1200};
    const std::array<QWidget*, 9> dessus{nullptr,           optTousSupports,   BtnCopierPassage,
                                         BtnCopierCuivre,   BtnCopierOptique,  BtnCopierRehausse,
                                         nullptr,           BtnCopierLovage,   BtnCopierTS};
    for (int c = 0; c < 9; ++c) {
        auto* porte = new QWidget(this);
        porte->setFixedWidth(ecran::px(largeurs[size_t(c)]));
        auto* l = new QHBoxLayout(porte);
        l->setContentsMargins(0, 0, 0, 0);
        if (dessus[size_t(c)])
            l->addWidget(dessus[size_t(c)], 0, Qt::AlignHCenter);
        outils->addWidget(porte);
        // The holder above the level column is kept so that OptionAjout_Click can hide it together
        // with that column.
        if (c == ColNappe)
            m_dessusNappe = porte;
    }
    outils->addStretch(1);
    racine->addLayout(outils);

    ListeSup = new Grille(this);
    ListeSup->setCols(NbColonnes);
    ListeSup->setMinimumSize(ecran::px(8085), ecran::px(3500));
    racine->addWidget(ListeSup, 1);

    Label1 = new Etiquette(QStringLiteral("Après avoir validé l'ajout de câble sur l'artère principale, il faut refaire "
                                          "un ajout de câble manuellement  sur l'appui concerné."),
                           this);
    lblNote = new Etiquette(QStringLiteral("Attention : les appuis isolés ne seront pas pris en compte lors d'une "
                                           "répartition automatique des câbles (coche 'Présence câble')."),
                            this);
    for (Etiquette* e : {Label1, lblNote}) {
        e->setBackColor(ecran::couleurs::JaunePale);
        racine->addWidget(e);
    }
    auto* boutons = new QHBoxLayout;
    BtnValider = new QPushButton(QStringLiteral("&Valider ajout de câble"), this);
    BtnFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    boutons->addStretch(1);
    boutons->addWidget(BtnValider);
    boutons->addWidget(BtnFermer);
    racine->addLayout(boutons);
    // No button is pressed by Enter.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    auto bouton = [this](QPushButton* b, void (ZORAjoutCable::*h)()) {
        // Every button handler runs under garde, so a failure is shown instead of escaping the
        // event loop.
        connect(b, &QPushButton::clicked, this, [this, h] { garde([this, h] { (this->*h)(); }); });
    };
    bouton(BtnCopierPassage, &ZORAjoutCable::BtnCopierPassage_Click);
    bouton(BtnCopierCuivre, &ZORAjoutCable::BtnCopierCuivre_Click);
    bouton(BtnCopierOptique, &ZORAjoutCable::BtnCopierOptique_Click);
    bouton(BtnCopierRehausse, &ZORAjoutCable::BtnCopierRehausse_Click);
    bouton(BtnCopierLovage, &ZORAjoutCable::BtnCopierLovage_Click);
    bouton(BtnCopierTS, &ZORAjoutCable::BtnCopierTS_Click);
    bouton(BtnValider, &ZORAjoutCable::BtnValider_Click);
    bouton(BtnFermer, &ZORAjoutCable::BtnFermer_Click);
    connect(BtnRecherche[0], &QPushButton::clicked, this, [this] { garde([this] { BtnRecherche_Click(0); }); });
    surChoix(cbFibre, [this] { cbFibre_Click(); });
    for (int i = 0; i < 2; ++i)
        OptionAjout[size_t(i)]->Click = [this, i] { garde([this, i] { OptionAjout_Click(i); }); };
    optTousSupports->Click = [this] { optTousSupports_Click(); };
    // The pole names and the dead-end marks are not edited.
    ListeSup->BeforeEdit = [](int, int col, bool& annule) { annule = col == ColSupport || col == ColImpasse; };
    resize(ecran::px(11500), ecran::px(8000));
}

void ZORAjoutCable::Form_Load()
{
    // Every opening starts from the study: the pairs are set on an empty grid,
    // so their rules leave the poles' own values in the grid.
    ListeSup->setRows(1);
    OptionAjout[0]->setValue(true);
    for (Paire* p : {&optCuivre, &optFTTxMutualise, &optFTTxAmont, &optFTTxBranchement})
        for (CaseVB* c : *p) {
            // The boxes are unticked with their signals blocked, so no pair rule or optical-column
            // handler runs on the still-empty grid.
            const QSignalBlocker b(c);
            c->setChecked(false);
        }
    {
        const QSignalBlocker b(optTousSupports);
        optTousSupports->setChecked(false);
    }
    MotCle->clear();
    try {
        // The dead-end column is hidden but still read by the tick-all box.
        ListeSup->setColHidden(ColImpasse, true);
        const std::array<int, 9> largeurs{1530, 1275, 1605, 1100, 1200, 960, 960, 1400, 1200};
        for (int c = 0; c < 9; ++c)
            ListeSup->setColWidth(c, largeurs[size_t(c)]);
        ListeSup->setEnTete({QStringLiteral("Support"), QStringLiteral("Présence \ncâble"),
                             QStringLiteral("Hauteur nappe"), QStringLiteral("Branchts\ncuivre"),
                             QStringLiteral("Branchts \noptique"), QStringLiteral("Pose \nréhausse"),
                             QStringLiteral("Type \nboitier"), QStringLiteral("Dispositif\nde lovage"),
                             QStringLiteral("Transition\naéro-sout"), QStringLiteral("impasse"),
                             QStringLiteral("Boitiers\nexistants")});
        ListeSup->setColAlignment(ColBoitiersExistants, Grille::Alignement::Centre);
        ListeSup->setColCaseACocher(ColPresence, true);
        DescriptionCable->clear();

        const clsZORCol& col = *ggZORCol();
        const std::array<std::pair<int, Paire*>, 4> options{{{col.Cuivre, &optCuivre},
                                                             {col.FTTxMutualise, &optFTTxMutualise},
                                                             {col.FTTxAmont, &optFTTxAmont},
                                                             {col.FTTxBranchement, &optFTTxBranchement}}};
        // Study codes 0 and 1 pass unchanged and any other code loads as 2. For example, code 3
        // ticks "Non", and code 0 leaves both boxes unticked.
        for (const auto& [code, paire] : options)
            chargePaire(*paire, code == 0 || code == 1 ? code : 2);

        for (const ZORPtr& z : col) {
            const clsSupport& S = *z->Support;
            // The presence and level cells start empty. The dead-end cell starts at "1" until the
            // loop below clears it.
            ListeSup->AddItem(QStringList{S.Nom, QString(), QString(), Utile::OuiNon(S.ForfaitBranchementsTV),
                                          Utile::OuiNon(S.ForfaitBranchementsFO), Utile::OuiNon(S.optPoseRehausse),
                                          S.TypeBoitier, Utile::OuiNon(S.optLovage), S.optTransitionAS,
                                          QStringLiteral("1"), S.NbBoitiers}
                                  .join(QLatin1Char('\t')));
            ListeSup->setRowData(ListeSup->Rows() - 1, QVariant::fromValue(z));
        }
        // A pole with no span toward the pole of the next row is a dead end.
        const int n = ListeSup->Rows() - 1;
        // Example: with poles A, B and C, where A has a direction to B but B has none to C, row 1
        // gets "0". Row 2 keeps "1" and a pale yellow presence cell. Row 3 is set to "0" below
        // anyway.
        for (int j = 0; j + 1 < n; ++j) {
            const clsZOR& z = *col.Item(j);
            const QString suivant = ListeSup->TextMatrix(j + 2, ColSupport);
            bool trouve = false;
            for (int r = 0; r < clsZOR::NbNappes && !trouve; ++r)
                for (int d = 0; d < std::min(z.nbDirTV(r), clsZOR::NbDirMax) && !trouve; ++d)
                    trouve = const_cast<clsZOR&>(z).DirTV(d, r)->SupportAdjacent == suivant;
            if (trouve)
                ListeSup->setTextMatrix(j + 1, ColImpasse, QStringLiteral("0"));
            else
                ListeSup->setCellBackColor(j + 1, ColPresence, ecran::couleurs::JaunePale);
        }
        if (n > 0)
            ListeSup->setTextMatrix(n, ColImpasse, QStringLiteral("0"));

        {
            // Signals are blocked, so filling the list does not run cbFibre_Click and the
            // description stays cleared.
            const QSignalBlocker b(cbFibre);
            lectbd::RemplitListeCables(*cbFibre, QStringLiteral("TV "), QString(), QString());
        }
        const QString oui = QStringLiteral("Oui|Non");
        // The level list offers only the first three level names.
        ListeSup->setColListe(ColNappe, ggNomsNappes[0] + QLatin1Char('|') + ggNomsNappes[1] + QLatin1Char('|') +
                                            ggNomsNappes[2]);
        ListeSup->setColListe(ColBoitier, QStringLiteral(" |PB|PEO"));
        for (int c : {ColCuivre, ColOptique, ColRehausse, ColLovage})
            ListeSup->setColListe(c, oui);
        ListeSup->setColListe(ColTransition, QStringLiteral("Non|Existante|Création"));
        // Only the first row gets a default level. The others must be chosen before validating in
        // cable mode.
        if (n > 0)
            ListeSup->setTextMatrix(1, ColNappe, ggNomsNappes[0]);
        // When the study's shared deployment code is 1, the optical column follows that pair's
        // "Oui" box.
        if (col.FTTxMutualise == 1)
            colonneOptique(optFTTxMutualise[0]->Value() ? QStringLiteral("Oui") : QStringLiteral("Non"));
        ListeSup->setEditable(true);
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur : "), e);
    }
}

void ZORAjoutCable::BtnRecherche_Click(int Index)
{
    {
        const QSignalBlocker b(cbFibre);
        lectbd::RemplitListeCables(*cbFibre, QStringLiteral("TV "), QString(), MotCle->text());
    }
    // A search that leaves a single cable selects it and shows its description at once.
    if (cbFibre->count() == 1)
        choisit(cbFibre, 0, [this] { cbFibre_Click(); });
}

void ZORAjoutCable::cbFibre_Click()
{
    // A blank name is not looked up, so the description is cleared.
    clsCable c;
    c.Nom = cbFibre->currentText();
    if (!c.Nom.trimmed().isEmpty())
        lectbd::LitCable(c);
    DescriptionCable->setText(c.Description);
}

void ZORAjoutCable::colonneOptique(const QString& valeur)
{
    for (int r = 1; r < ListeSup->Rows(); ++r)
        ListeSup->setTextMatrix(r, ColOptique, valeur);
}

void ZORAjoutCable::optCuivre_Click(int Index) { basculePaire(optCuivre, Index); }
void ZORAjoutCable::optFTTxBranchement_Click(int Index) { basculePaire(optFTTxBranchement, Index); }

void ZORAjoutCable::optFTTxAmont_Click(int Index)
{
    basculePaire(optFTTxAmont, Index);
    // Yes for upstream sets every row's optical column to "Non". No leaves the column as it is.
    if (optFTTxAmont[0]->Value())
        colonneOptique(QStringLiteral("Non"));
}

void ZORAjoutCable::optFTTxMutualise_Click(int Index)
{
    basculePaire(optFTTxMutualise, Index);
    colonneOptique(optFTTxMutualise[0]->Value() ? QStringLiteral("Oui") : QStringLiteral("Non"));
}

void ZORAjoutCable::OptionAjout_Click(int Index)
{
    const bool cable = Index == 0;
    // The level column and its copy button appear only when adding a cable. Branch-only mode does
    // not use levels.
    ListeSup->setColHidden(ColNappe, !cable);
    ListeSup->setMinimumWidth(ecran::px(cable ? 8085 : 6255));
    BtnCopierPassage->setVisible(cable);
    m_dessusNappe->setVisible(cable);
}

void ZORAjoutCable::optTousSupports_Click()
{
    const bool tous = optTousSupports->Value();
    for (int r = 1; r < ListeSup->Rows(); ++r) {
        // Ticking all skips dead-end rows, those whose hidden cell is non-zero. Unticking clears
        // every row.
        if (tous && ModMain::ValeurTexte(ListeSup->TextMatrix(r, ColImpasse)) != 0)
            continue;
        ListeSup->setTextMatrix(r, ColPresence, tous ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void ZORAjoutCable::copie(int col)
{
    // Copies the selected row's value to every ticked row. Nothing happens when no pole row is
    // selected.
    const int courante = ListeSup->Row();
    if (courante < 1)
        return;
    const QString valeur = ListeSup->TextMatrix(courante, col);
    for (int r = 1; r < ListeSup->Rows(); ++r)
        if (coche(*ListeSup, r))
            ListeSup->setTextMatrix(r, col, valeur);
}

void ZORAjoutCable::BtnCopierPassage_Click() { copie(ColNappe); }
void ZORAjoutCable::BtnCopierCuivre_Click() { copie(ColCuivre); }
void ZORAjoutCable::BtnCopierOptique_Click() { copie(ColOptique); }
void ZORAjoutCable::BtnCopierRehausse_Click() { copie(ColRehausse); }
void ZORAjoutCable::BtnCopierLovage_Click() { copie(ColLovage); }
void ZORAjoutCable::BtnCopierTS_Click() { copie(ColTransition); }

void ZORAjoutCable::BtnFermer_Click() { Decharge(); }

void ZORAjoutCable::Form_KeyDown(int KeyCode, int)
{
    // Escape closes the window as the Close button does.
    if (KeyCode == 27)
        BtnFermer_Click();
}

// ---------------------------------------------------------------------------
// Validation.

bool ZORAjoutCable::controleAvantEcriture()
{
    // Yes for upstream adds two directions per span, matching the two passes made in
    // BtnValider_Click.
    const int parPaire = optFTTxAmont[0]->Value() ? 2 : 1;
    // Counts the directions each pole and level would receive. Example with parPaire 1 and ticked
    // A on level 0, B on level 1 and C on level 0: A level 0 gets 1, B level 1 gets 2 and C level
    // 0 gets 1.
    std::map<std::pair<const clsZOR*, int>, int> ajouts;
    const clsZOR* precedent = nullptr;
    int niveauPrecedent = 0;
    for (int r = 1; r < ListeSup->Rows(); ++r) {
        if (!coche(*ListeSup, r))
            continue;
        const QString nom = ListeSup->TextMatrix(r, ColSupport);
        const int L = niveauDe(ListeSup->TextMatrix(r, ColNappe));
        if (L < 0) {
            ihm::ui().message(QStringLiteral("L'accrochage de l'appui ") + nom +
                              QStringLiteral(" n'est pas défini, veuillez l'indiquer SVP."));
            return false;
        }
        // A pole needs a place on the plan: its coordinates give the span and the angle.
        if (Graphique::IndiceSupport(nom) < 0) {
            ihm::ui().message(QStringLiteral("L'appui ") + nom +
                              QStringLiteral(" n'a pas de place sur le plan : le câble ne peut pas y passer."));
            return false;
        }
        const ZORPtr z = zorDeLigne(*ListeSup, r);
        // A row without a pole raises instead of writing anything.
        if (!z)
            throw ErreurZor(ErreurZor::IndiceHorsLimites);
        if (precedent) {
            ajouts[{precedent, niveauPrecedent}] += parPaire;
            ajouts[{z.get(), L}] += parPaire;
        }
        precedent = z.get();
        niveauPrecedent = L;
    }
    for (int r = 1; r < ListeSup->Rows(); ++r) {
        const ZORPtr z = zorDeLigne(*ListeSup, r);
        for (int L = 0; L < clsZOR::NbNappes && z; ++L) {
            const auto it = ajouts.find({z.get(), L});
            // Refused when the directions already on that level plus those to add would exceed
            // NbDirMax.
            if (it != ajouts.end() && z->nbDirTV(L) + it->second > clsZOR::NbDirMax) {
                ihm::ui().message(QStringLiteral("Le réseau ") + ggNomsNappes[size_t(L)] + QStringLiteral(" de l'appui ") +
                                  z->Support->Nom + QStringLiteral(" ne peut pas recevoir plus de ") +
                                  QString::number(clsZOR::NbDirMax) + QStringLiteral(" directions. Veuillez rectifier SVP."));
                return false;
            }
        }
    }
    return true;
}

void ZORAjoutCable::BtnValider_Click()
{
    calc::MessagesUniques commande; // each message once for the whole command
    const bool modeCable = OptionAjout[0]->Value();
    // Only cable mode needs a chosen cable. Branch-only mode writes the pole options alone.
    if (cbFibre->currentIndex() < 0 && modeCable) {
        ihm::ui().message(QStringLiteral("Veuillez choisir le câble ou la fibre à ajouter avant de valider SVP."));
        return;
    }
    // Nothing is written unless every ticked pole can take its spans.
    if (modeCable && !controleAvantEcriture())
        return;

    clsZORCol& etude = *ggZORCol();
    // The four study codes are written as 1 for Yes and 2 otherwise, never 0.
    etude.Cuivre = optCuivre[0]->Value() ? 1 : 2;
    etude.FTTxMutualise = optFTTxMutualise[0]->Value() ? 1 : 2;
    etude.FTTxAmont = optFTTxAmont[0]->Value() ? 1 : 2;
    etude.FTTxBranchement = optFTTxBranchement[0]->Value() ? 1 : 2;

    MarqueEtudeModifiee();
    // A level given its first cable takes the program's attachment height; a
    // level that carried cables keeps the height the user gave it.
    std::map<const clsZOR*, std::array<int, clsZOR::NbNappes>> nbAvant;
    for (const ZORPtr& z : etude)
        for (int n = 0; n < clsZOR::NbNappes; ++n)
            nbAvant[z.get()][size_t(n)] = z->nbDirTV(n);
    const auto hauteurParDefaut = [&](clsZOR& z, int niveau, double hauteur) {
        const auto i = nbAvant.find(&z);
        if (i == nbAvant.end() || i->second[size_t(niveau)] == 0)
            z.HAccro(niveau, hauteur);
    };
    const QString cable = cbFibre->currentText();
    clsCable typeCable;
    ZORPtr P;
    int Lp = 0, slotP = -1;
    for (int r = 1; r < ListeSup->Rows(); ++r) {
        // The plan slot is read for every row, but it is kept in slotP only for ticked rows, at
        // the end of the loop body.
        const int slot = Graphique::IndiceSupport(ListeSup->TextMatrix(r, ColSupport));
        if (!coche(*ListeSup, r))
            continue;
        const ZORPtr C = zorDeLigne(*ListeSup, r);
        clsSupport& S = *C->Support;
        auto oui = [&](int col) { return ListeSup->TextMatrix(r, col) == QLatin1String("Oui"); };
        S.TypeBoitier = ListeSup->TextMatrix(r, ColBoitier);
        // The copper and optical forfaits are stored as 1 or 0, while lifting and coiling are
        // stored as 1 or 2.
        S.ForfaitBranchementsTV = oui(ColCuivre) ? 1 : 0;
        S.ForfaitBranchementsFO = oui(ColOptique) ? 1 : 0;
        S.optPoseRehausse = oui(ColRehausse) ? 1 : 2;
        S.optLovage = oui(ColLovage) ? 1 : 2;
        S.optTransitionAS = ListeSup->TextMatrix(r, ColTransition);
        // Box type PB forces the optical forfait on, whatever the optical column says.
        if (S.TypeBoitier == QLatin1String("PB"))
            S.ForfaitBranchementsFO = 1;
        if (modeCable) {
            const int L = niveauDe(ListeSup->TextMatrix(r, ColNappe));
            if (P) {
                const double XP = ggXAppuis[size_t(slotP)], YP = ggYAppuis[size_t(slotP)];
                const double XC = ggXAppuis[size_t(slot)], YC = ggYAppuis[size_t(slot)];
                // The span is the plan distance rounded to two decimals. For example, P at (0, 0)
                // and C at (30, 40) give 50.
                const double portee = ModMain::Arrondi(std::sqrt((YP - YC) * (YP - YC) + (XP - XC) * (XP - XC)), 2);
                // For that same example, a = atan(40/30) ≈ 0.927 rad, or about 59.03 grades. When
                // X is equal, the angle is ±200 grades by the sign of YC - YP, and 0 when the
                // points coincide.
                const double a = XC != XP ? std::atan((YC - YP) / (XC - XP)) : 0;
                const double signe = YC > YP ? 1 : (YC < YP ? -1 : 0);
                // Upstream code 1 adds each span twice, as counted by controleAvantEcriture.
                const int tours = etude.FTTxAmont == 1 ? 2 : 1;
                for (int t = 0; t < tours; ++t) {
                    double angleP, angleC;
                    if (XC != XP) {
                        // 200 grades are added on the side that faces the other pole. In the
                        // example with Omega 0, P gets about 59.03 and C about 259.03, which
                        // reduce to 59 and 259.
                        angleP = 200 / kPi * a - P->Support->Omega + (XP > XC ? 200 : 0);
                        angleC = 200 / kPi * a - C->Support->Omega + (XP < XC ? 200 : 0);
                    } else {
                        angleP = signe * 200 - P->Support->Omega;
                        angleC = signe * 200 - C->Support->Omega;
                    }
                    // One new direction on each pole, toward the other; the
                    // cable is read once for the whole validation.
                    auto ajoute = [&](clsZOR& z, int niveau, double angle, const QString& adjacent) {
                        // The new direction takes index n, the current count. The count is raised
                        // only after the direction is filled.
                        const int n = z.nbDirTV(niveau);
                        clsDirTV& d = *z.DirTV(n, niveau);
                        d.Angle = angleReduit(angle);
                        d.Cable = cable;
                        d.NbFils = 1;
                        d.Portee = portee;
                        d.SupportAdjacent = adjacent;
                        d.EstDirectionAjoutee = true;
                        d.OubliePlaceAvant();
                        // The cable is read when the direction is added on P. Each span adds on P
                        // first, so C's sag uses the type read for that span.
                        if (&z == P.get()) {
                            typeCable.Nom = d.Cable;
                            lectbd::LitCable(typeCable);
                        }
                        d.Fleche = ModMain::Arrondi(lecture::FlecheInitiale(d.Portee, typeCable.TypeCable), 2);
                        z.nbDirTV(niveau, n + 1);
                    };
                    ajoute(*P, Lp, angleP, C->Support->Nom);
                    // Example: a pole flagged EstERDF, on level 1, gets 4.9 - 0.2 = 4.7. Other
                    // poles get HSol + 0.1 - 0.2 × level. Either height applies only to a level
                    // that had no directions before validation.
                    hauteurParDefaut(*P, Lp, P->Support->EstERDF() ? 4.9 - 0.2 * Lp : P->Support->HSol + 0.1 - 0.2 * Lp);
                    ajoute(*C, L, angleC, P->Support->Nom);
                }
                hauteurParDefaut(*C, L, C->Support->HSol + 0.1 - 0.2 * L);
            }
            // C becomes the start of the next span. Unticked rows in between are skipped, so a
            // span joins consecutive ticked poles.
            P = C;
            Lp = L;
        }
        slotP = slot;
    }

    try {
        Utile::RecalculeEtude();
        const Crochets& c = crochets();
        QString nom;
        // The main list's first entry is selected and its handler run. Its name then picks the
        // current pole, with the study's first pole as the fallback.
        if (c.listeSupNombre && c.listeSupNombre() > 0) {
            appelle(c.listeSupSelectionne, 0);
            appelle(c.ListeSup_Click);
            nom = c.listeSupTexte ? c.listeSupTexte(0) : QString();
        }
        ZORPtr courant = nom.isEmpty() ? ZORPtr() : etude.Item(nom, true);
        if (!courant && etude.Count() > 0)
            courant = etude.Item(0);
        if (courant)
            ggZOR() = courant;
        Utile::ChercheSupportsProposes();
        ZORCalc::AfficheResultats();
        if (ggEnveloppeOuverte && zorSupportEnveloppeChargee()) {
            ZORSupportEnveloppe& e = zorSupportEnveloppe();
            e.AfficheFTTH();
            const clsSupport& S = *ggZOR()->Support;
            const QString ref = S.RefMirald.toUpper();
            // For poles whose uppercase reference begins with either prefix, or that are flagged
            // EstERDF, the envelope shows its not-calculated frame instead of the main one.
            const bool cache = ref.startsWith(QLatin1String("POT")) || ref.startsWith(QLatin1String("ORT")) || S.EstERDF();
            e.framePrincipale->setVisible(!cache);
            e.CadreNonCalcule->setVisible(cache);
        }
        if (ggVisuPlusOuverte)
            VuesPlan::RafraichitVisuZORPlus();
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur ajout de câble : "), e);
    }
    // The window unloads even after a failure has been reported.
    Decharge();
}

// ---------------------------------------------------------------------------

ZORAjoutCable& zorAjoutCable()
{
    // Built on first use, with the main window as parent when that hook is set.
    if (!g_fenetre)
        g_fenetre = new ZORAjoutCable(crochets().fenetrePrincipale ? crochets().fenetrePrincipale() : nullptr);
    return *g_fenetre;
}

// Tells whether the window exists without creating it.
bool zorAjoutCableCree() { return g_fenetre != nullptr; }
