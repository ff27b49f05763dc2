/*
 * Edits the data of one pole: its identity, type, attachment heights, connections, equipment,
 * surroundings, field tests, security checks and photos. The window is built once, and Form_Load
 * binds it to the current pole calculation (mZORInitial, mAttache), resets every control, fills
 * the fixed lists and loads the pole's values. Choosing a nature refills the heights from the
 * "Support" table, a height refills the types, and a type writes its class into the pole and lays
 * out the pictures, the description and the default attachment heights, for an ordinary pole or a
 * network pole. "&Valider" stores the values, marks the study modified when the pole changed,
 * carries a new name through the study and refreshes the main window's pole list. On the first
 * entry stage it may then open the direction editor; a single window is kept, reached through
 * zorEditerSupport.
 */
#include "editing/ZOREditerSupport.h"
#include "editing/Crochets.h"
#include "controls/Ecran.h"
#include "model/Globals.h"
#include "pdf/Graphique.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "editing/ZOREditerDirTV.h"
#include "refdb/lectbd.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace edition;

namespace {

// A QPointer turns null when the window is deleted, so zorEditerSupport builds a new one and
// zorEditerSupportCree then reports false.
QPointer<ZOREditerSupport> g_fenetre;

// Connection choices; TypeSupport_Click selects the first of them ("Aucun") on every type choice.
const QStringList kBranchements{QStringLiteral("Aucun"), QStringLiteral("à 2 fils"), QStringLiteral("à 4 fils")};
const QStringList kVehicule{QStringLiteral("Non"), QStringLiteral("INV"), QStringLiteral("IN8"), QStringLiteral("IN9")};
const QStringList kStrategique{QStringLiteral("Non"), QStringLiteral("TRM"), QStringLiteral("TDL"),
                               QStringLiteral("TCR"), QStringLiteral("SPC"), QStringLiteral("SPB"),
                               QStringLiteral("PCH"), QStringLiteral("PCG"), QStringLiteral("PCP")};
// Downgrade reasons, with an empty first entry; the list is shown only while the "Visuel" answer
// is "Non", and a choice is appended to the comment.
const QStringList kDeclassement{QString(),
                                QStringLiteral("AUT : Autre"),
                                QStringLiteral("BRU : Brûlé"),
                                QStringLiteral("CAS : Cassé"),
                                QStringLiteral("CHO : Choc"),
                                QStringLiteral("DEL : Délité"),
                                QStringLiteral("EPA : Épareuse"),
                                QStringLiteral("FEN : Fendu"),
                                QStringLiteral("INS : Insecte"),
                                QStringLiteral("PER : Percement"),
                                QStringLiteral("PIV : Pivert"),
                                QStringLiteral("POU : Pourri base"),
                                QStringLiteral("ROU : Rouillé"),
                                QStringLiteral("TET : Pourri / HS en tête")};
// A type whose description is exactly one of these texts is treated as a network pole: four
// levels, the four-level sketch and the connection frame.
const std::array<const char*, 4> kDescriptionsERDF{"Béton ERDF", "Bois ERDF",
                                                   "Poteau EDF bois ou béton utilisé ou rétrocédé à Vantel",
                                                   "Appui électrique bois, béton ou métal"};
// Level labels of an ordinary pole; the fourth row stays hidden for it, and TypeSupport_Click
// relabels all four rows for a network pole.
const std::array<const char*, 4> kNappesOrdinaires{"Nappe haute", "Nappe standard", "Nappe basse", "Nappe basse"};

// A new combo box owned by parent, filled with items (none by default).
QComboBox* liste(QWidget* parent, const QStringList& items = {})
{
    auto* c = new QComboBox(parent);
    remplit(c, items);
    return c;
}

// A pair laid out "Oui" then "Non" after its label, in row r of a grid.
void ligne(QGridLayout* g, int r, const QString& texte, const Paire& p, QWidget* parent)
{
    g->addWidget(new QLabel(texte, parent), r, 0);
    g->addWidget(p[0], r, 1);
    g->addWidget(p[1], r, 2);
}

}

// ---------------------------------------------------------------------------

CroquisAppui::CroquisAppui(int niveaux, QWidget* parent) : QWidget(parent), m_niveaux(niveaux) {}

// Preferred size in the program's screen units, converted to pixels by ecran::px.
QSize CroquisAppui::sizeHint() const { return QSize(ecran::px(1300), ecran::px(1800)); }

// Draws the pole as a vertical line at a third of the width with a base tick, then one numbered
// tick per level from the top down.
void CroquisAppui::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = height(), w = width();
    const int x = w / 3;
    p.setPen(QPen(Qt::darkGray, 2));
    p.drawLine(x, 6, x, h - 10);
    p.drawLine(x - 12, h - 10, x + 12, h - 10);
    p.setPen(QPen(Qt::black, 1));
    // Spacing leaves one empty step above the base; for example, a height of 200 with 3 levels
    // gives pas = 160 / 4 = 40 and ticks at y = 16, 56 and 96.
    const int pas = (h - 40) / (m_niveaux + 1);
    for (int i = 0; i < m_niveaux; ++i) {
        const int y = 16 + pas * i;
        p.drawLine(x - 14, y, x + 14, y);
        p.drawText(QRect(x + 18, y - 9, w - x - 18, 18), Qt::AlignLeft | Qt::AlignVCenter, QString::number(i + 1));
    }
}

// ---------------------------------------------------------------------------

ZOREditerSupport::ZOREditerSupport(QWidget* parent) : FenetreEdition(parent)
{
    setWindowTitle(QStringLiteral("Données de l'appui"));
    construit();
}

// Builds every control once, in two columns over a button bar; clicks reach the handlers through
// garde, and the labels and photos that need mouse events use this window's eventFilter.
void ZOREditerSupport::construit()
{
    auto* racine = new QVBoxLayout(this);
    auto* colonnes = new QHBoxLayout;
    racine->addLayout(colonnes, 1);
    auto* gauche = new QVBoxLayout;
    auto* droite = new QVBoxLayout;
    colonnes->addLayout(gauche, 1);
    colonnes->addLayout(droite, 1);

    lblDonneeSupport = new QLabel(QStringLiteral("Données de l'appui"), this);
    QFont f = lblDonneeSupport->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lblDonneeSupport->setFont(f);
    gauche->addWidget(lblDonneeSupport);

    // Identity.
    auto* id = new QGridLayout;
    Nom = new QLineEdit(this);
    Adresse = new QLineEdit(this);
    X = new QLineEdit(this);
    Y = new QLineEdit(this);
    id->addWidget(libelle(QStringLiteral("Nom de l'appui :"), this), 0, 0);
    id->addWidget(Nom, 0, 1, 1, 3);
    id->addWidget(libelle(QStringLiteral("Adresse :"), this), 1, 0);
    id->addWidget(Adresse, 1, 1, 1, 3);
    id->addWidget(libelle(QStringLiteral("Latitude :"), this), 2, 0);
    id->addWidget(X, 2, 1);
    id->addWidget(libelle(QStringLiteral("Longitude :"), this), 2, 2);
    id->addWidget(Y, 2, 3);
    // Shown empty by etatInitial; a dark blue caption under the identity rows.
    lblRemplacement = new Etiquette(QString(), this);
    lblRemplacement->setForeColor(ecran::couleurs::BleuFonce);
    id->addWidget(lblRemplacement, 3, 1, 1, 3);
    gauche->addLayout(id);

    // Type: nature, height, reference.
    auto* type = new QGridLayout;
    Nature = liste(this);
    Hauteur = liste(this);
    TypeSupport = liste(this);
    // Acts as a link: a mouse release toggles the floating thumbnail of the chosen type (see
    // eventFilter and lblClasse_Click).
    lblClasse = new Etiquette(QStringLiteral("Type appui :"), this);
    lblClasse->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblClasse->setToolTip(QStringLiteral("Cliquer pour voir la vignette du type d'apui sélectionné"));
    lblClasse->setCursor(Qt::PointingHandCursor);
    lblClasse->setForeColor(ecran::couleurs::Bleu);
    lblClasse->installEventFilter(this);
    // A mouse release shows the large picture frame; the caption is rewritten with the type's
    // description.
    lblDescription = new Etiquette(QStringLiteral("Description"), this);
    lblDescription->setCursor(Qt::PointingHandCursor);
    lblDescription->installEventFilter(this);
    RefMirald = new Etiquette(QStringLiteral("Description"), this);
    // Default caption, rewritten by TypeSupport_Click with the computed height above ground.
    lblHorsSol = new Etiquette(QStringLiteral("soit 6 m hors sol"), this);
    type->addWidget(libelle(QStringLiteral("Nature :"), this), 0, 0);
    type->addWidget(Nature, 0, 1);
    type->addWidget(libelle(QStringLiteral("Hauteur :"), this), 1, 0);
    type->addWidget(Hauteur, 1, 1);
    type->addWidget(lblHorsSol, 1, 2);
    type->addWidget(lblClasse, 2, 0);
    type->addWidget(TypeSupport, 2, 1);
    type->addWidget(RefMirald, 2, 2);
    type->addWidget(lblDescription, 3, 1, 1, 2);
    type->setColumnStretch(1, 1);
    type->setColumnStretch(2, 1);
    gauche->addLayout(type);
    // The three lists form a chain: a nature refills the heights, and a height refills the types.
    surChoix(Nature, [this] { Nature_Click(); });
    surChoix(Hauteur, [this] { Hauteur_Click(); });
    surChoix(TypeSupport, [this] { TypeSupport_Click(); });

    // Attachment heights, with the sketch of the levels.
    auto* niveaux = new QHBoxLayout;
    auto* grilleNiveaux = new QGridLayout;
    lblOrientation = new QLabel(QStringLiteral("Hauteur d'accrochage des réseaux / sol :"), this);
    grilleNiveaux->addWidget(lblOrientation, 0, 0, 1, 3);
    // Four height rows; the fourth (index 3) is used only by network poles and is hidden
    // otherwise.
    for (int i = 0; i < 4; ++i) {
        lblNappe[size_t(i)] = libelle(QString::fromUtf8(kNappesOrdinaires[size_t(i)]), this);
        HAccro[size_t(i)] = new QLineEdit(this);
        HAccro[size_t(i)]->setMaximumWidth(ecran::px(1000));
        lblNappem[size_t(i)] = new QLabel(QStringLiteral("m"), this);
        grilleNiveaux->addWidget(lblNappe[size_t(i)], i + 1, 0);
        grilleNiveaux->addWidget(HAccro[size_t(i)], i + 1, 1);
        grilleNiveaux->addWidget(lblNappem[size_t(i)], i + 1, 2);
    }
    grilleNiveaux->setRowStretch(5, 1);
    niveaux->addLayout(grilleNiveaux);
    // Two sketches, 3 levels for an ordinary pole and 4 for a network pole; TypeSupport_Click
    // shows exactly one of them.
    Frame1 = new CroquisAppui(3, this);
    FrameERDF = new CroquisAppui(4, this);
    niveaux->addWidget(Frame1);
    niveaux->addWidget(FrameERDF);
    niveaux->addStretch(1);
    gauche->addLayout(niveaux);

    // Connections.
    FrameBranchement = new QGroupBox(this);
    auto* br = new QHBoxLayout(FrameBranchement);
    Branchements = liste(FrameBranchement);
    br->addWidget(new QLabel(QStringLiteral("Branchement électrique :"), FrameBranchement));
    br->addWidget(Branchements, 1);
    gauche->addWidget(FrameBranchement);
    optBranchementsTel = new CaseVB(QStringLiteral("Branchements Cuivre/Coaxial/Fibre"), this);
    gauche->addWidget(optBranchementsTel);

    gauche->addWidget(new QLabel(QStringLiteral("Commentaire :"), this));
    Commentaire = new TexteMultiligne(this);
    Commentaire->setMinimumHeight(ecran::px(900));
    gauche->addWidget(Commentaire, 1);

    // Equipment.
    auto* materiel = new QGroupBox(QStringLiteral("Matériels installés sur l'appui : "), this);
    auto* gm = new QGridLayout(materiel);
    cbBoitier = liste(materiel, {QStringLiteral("Non"), QStringLiteral("PB"), QStringLiteral("PEO")});
    cbNbBoitiers = liste(materiel, {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral(">2")});
    gm->addWidget(new QLabel(QStringLiteral("Pose boitier"), materiel), 0, 0);
    gm->addWidget(cbBoitier, 0, 1);
    gm->addWidget(libelle(QStringLiteral("Nb boitiers :"), materiel), 0, 2);
    gm->addWidget(cbNbBoitiers, 0, 3);
    // Each Oui/Non pair gives its handler the index of the box clicked.
    optPoseRehausse = creePaire(materiel, [this](int i) { optPoseRehausse_Click(i); });
    optLovage = creePaire(materiel, [this](int i) { optLovage_Click(i); });
    gm->addWidget(new QLabel(QStringLiteral("Pose réhausse"), materiel), 1, 0);
    gm->addWidget(optPoseRehausse[0], 1, 1);
    gm->addWidget(optPoseRehausse[1], 1, 2);
    gm->addWidget(new QLabel(QStringLiteral("Dispositif de lovage"), materiel), 2, 0);
    gm->addWidget(optLovage[0], 2, 1);
    gm->addWidget(optLovage[1], 2, 2);
    cbTransitionAS = liste(materiel, {QStringLiteral("Non"), QStringLiteral("Existante"), QStringLiteral("Création")});
    // The transition choice shows or hides the distance row (cbTransitionAS_Click).
    surChoix(cbTransitionAS, [this] { cbTransitionAS_Click(); });
    gm->addWidget(new QLabel(QStringLiteral("Transition aéro-souterraine"), materiel), 3, 0);
    gm->addWidget(cbTransitionAS, 3, 1);
    auto* transition = new QHBoxLayout;
    lblTransitionExistante = new QLabel(QStringLiteral("Transition existante à :"), materiel);
    TransitionDistance = new QLineEdit(materiel);
    TransitionDistance->setMaximumWidth(ecran::px(800));
    lblTransitionDistance = new QLabel(QStringLiteral("m"), materiel);
    transition->addWidget(lblTransitionExistante);
    transition->addWidget(TransitionDistance);
    transition->addWidget(lblTransitionDistance);
    transition->addStretch(1);
    gm->addLayout(transition, 4, 0, 1, 4);
    droite->addWidget(materiel);

    // Surroundings.
    auto* env = new QGroupBox(QStringLiteral("Environnement : "), this);
    auto* ge = new QGridLayout(env);
    ListeStrategique = liste(env);
    ListeVehicule = liste(env);
    ListeMilieu = liste(env, {QStringLiteral("TER"), QStringLiteral("BMP"), QStringLiteral("SOC"), QStringLiteral("ROC")});
    ListeVoisinageElec = liste(env, {QStringLiteral("Non"), QStringLiteral("BGC"), QStringLiteral("BGP"),
                                     QStringLiteral("BNC"), QStringLiteral("BNP"), QStringLiteral("HAC"),
                                     QStringLiteral("HAP"), QStringLiteral("HBC"), QStringLiteral("HBP")});
    auto* lblVoisinage = libelle(QStringLiteral("Environnement électrique :"), env);
    lblVoisinage->setToolTip(QStringLiteral("Code MIRALD voir annexe D11"));
    ge->addWidget(libelle(QStringLiteral("Appui stratégique :"), env), 0, 0);
    ge->addWidget(ListeStrategique, 0, 1);
    ge->addWidget(libelle(QStringLiteral("Inaccessible véhicule :"), env), 1, 0);
    ge->addWidget(ListeVehicule, 1, 1);
    ge->addWidget(libelle(QStringLiteral("Milieu :"), env), 2, 0);
    ge->addWidget(ListeMilieu, 2, 1);
    ge->addWidget(lblVoisinage, 3, 0);
    ge->addWidget(ListeVoisinageElec, 3, 1);
    droite->addWidget(env);

    // Field tests.
    auto* tests = new QGroupBox(QStringLiteral("Tests :"), this);
    auto* gt = new QGridLayout(tests);
    optVisuel = creePaire(tests, [this](int i) { optVisuel_Click(i); });
    optPercussion = creePaire(tests, [this](int i) { optPercussion_Click(i); });
    optSecousses = creePaire(tests, [this](int i) { optSecousses_Click(i); });
    optPointeCarree = creePaire(tests, [this](int i) { optPointeCarree_Click(i); });
    optEtiquetteJaune = creePaire(tests, [this](int i) { optEtiquetteJaune_Click(i); });
    ligne(gt, 0, QStringLiteral("Visuel"), optVisuel, tests);
    // Hidden by etatInitial and shown while the "Visuel" answer is "Non".
    lblDeclassement = new QLabel(QStringLiteral("Déclassement :"), tests);
    cbDeclassement = liste(tests);
    surChoix(cbDeclassement, [this] { cbDeclassement_Click(); });
    gt->addWidget(lblDeclassement, 1, 0);
    gt->addWidget(cbDeclassement, 1, 1, 1, 2);
    ligne(gt, 2, QStringLiteral("Percussion"), optPercussion, tests);
    ligne(gt, 3, QStringLiteral("Secousses"), optSecousses, tests);
    ligne(gt, 4, QStringLiteral("Pointe carrée"), optPointeCarree, tests);
    ligne(gt, 5, QStringLiteral("Absence Etiq. jaune"), optEtiquetteJaune, tests);
    gt->setColumnStretch(0, 1);
    droite->addWidget(tests);

    // Security checks and the verdict.
    auto* secu = new QGroupBox(QStringLiteral("Sécurité :"), this);
    auto* gs = new QGridLayout(secu);
    optControleVerticalite = creePaire(secu, [this](int i) { optControleVerticalite_Click(i); });
    optControleFlambement = creePaire(secu, [this](int i) { optControleFlambement_Click(i); });
    optVoisinageERDF = creePaire(secu, [this](int i) { optVoisinageERDF_Click(i); });
    ligne(gs, 0, QStringLiteral("Contrôle verticalité OK et absence d'étiquette orange"), optControleVerticalite, secu);
    ligne(gs, 1, QStringLiteral("Contrôle flambement OK"), optControleFlambement, secu);
    ligne(gs, 2, QStringLiteral("Respect voisinage ERDF"), optVoisinageERDF, secu);
    // Cleared by paireTest whenever a test is answered "Non" outside loading.
    optUtilisable = new CaseVB(QStringLiteral("Appui utilisable en l'état"), secu);
    gs->addWidget(optUtilisable, 3, 0, 1, 3);
    gs->setColumnStretch(0, 1);
    droite->addWidget(secu);

    // Photos.
    auto* cadrePhotos = new QGroupBox(QStringLiteral("Photos"), this);
    auto* gp = new QGridLayout(cadrePhotos);
    // Four photo slots; each index is captured by value, so every button and double-click acts on
    // its own slot, and double-clicks arrive through eventFilter.
    for (int i = 0; i < 4; ++i) {
        auto* ph = new QLabel(cadrePhotos);
        ph->setFixedSize(ecran::px(1500), ecran::px(1125));
        ph->setFrameShape(QFrame::Box);
        ph->setScaledContents(true);
        ph->installEventFilter(this);
        Photo[size_t(i)] = ph;
        BtnPhoto1[size_t(i)] = new QPushButton(QStringLiteral("Photo %1").arg(i + 1), cadrePhotos);
        BtnSupprimePhoto[size_t(i)] = new QPushButton(QStringLiteral("X"), cadrePhotos);
        BtnSupprimePhoto[size_t(i)]->setToolTip(QStringLiteral("Retire photo"));
        BtnSupprimePhoto[size_t(i)]->setMaximumWidth(ecran::px(400));
        gp->addWidget(ph, 0, i * 2, 1, 2);
        gp->addWidget(BtnPhoto1[size_t(i)], 1, i * 2);
        gp->addWidget(BtnSupprimePhoto[size_t(i)], 1, i * 2 + 1);
        connect(BtnPhoto1[size_t(i)], &QPushButton::clicked, this, [this, i] { garde([this, i] { BtnPhoto1_Click(i); }); });
        connect(BtnSupprimePhoto[size_t(i)], &QPushButton::clicked, this,
                [this, i] { garde([this, i] { BtnSupprimePhoto_Click(i); }); });
    }
    droite->addWidget(cadrePhotos);
    droite->addStretch(1);

    // Buttons.
    auto* options = new QGroupBox(this);
    auto* bo = new QHBoxLayout(options);
    BtnValider = new QPushButton(QStringLiteral("&Valider"), options);
    BtnAnnuler = new QPushButton(QStringLiteral("&Annuler"), options);
    bo->addStretch(1);
    for (QPushButton* b : {BtnValider, BtnAnnuler}) {
        // Without autoDefault, Enter in a box does not press "&Valider" or "&Annuler".
        b->setAutoDefault(false);
        b->setMinimumWidth(ecran::px(1400));
        bo->addWidget(b);
    }
    bo->addStretch(1);
    racine->addWidget(options);
    connect(BtnValider, &QPushButton::clicked, this, [this] { garde([this] { BtnValider_Click(); }); });
    connect(BtnAnnuler, &QPushButton::clicked, this, [this] { garde([this] { BtnAnnuler_Click(); }); });

    // Floating frames over the window: the type's thumbnail and its large picture.
    FrameTypeAppui = new QGroupBox(this);
    auto* lt = new QVBoxLayout(FrameTypeAppui);
    lt->setContentsMargins(0, 0, 0, 0);
    ImageClasse = new QLabel(FrameTypeAppui);
    lt->addWidget(ImageClasse);
    FrameImage = new QGroupBox(this);
    auto* li = new QVBoxLayout(FrameImage);
    ImageSupport = new QLabel(FrameImage);
    BtnFermerImage = new QPushButton(QStringLiteral("Fermer"), FrameImage);
    BtnFermerImage->setAutoDefault(false);
    li->addWidget(ImageSupport, 1);
    li->addWidget(BtnFermerImage, 0, Qt::AlignRight);
    FrameImage->setAutoFillBackground(true);
    FrameTypeAppui->setAutoFillBackground(true);
    connect(BtnFermerImage, &QPushButton::clicked, this, [this] { garde([this] { BtnFermerImage_Click(); }); });

    resize(ecran::px(15000), ecran::px(10200));
}

// Every control as the window's layout has it, before a pole is loaded.
void ZOREditerSupport::etatInitial()
{
    // Returns every control to its built state, so nothing of a previously loaded pole shows
    // through.
    for (QLineEdit* t : {Nom, Adresse, X, Y, TransitionDistance})
        t->clear();
    for (QLineEdit* t : HAccro)
        t->clear();
    Commentaire->setTexte(QString());
    std::vector<CaseVB*> cases{optBranchementsTel, optUtilisable};
    for (const Paire* p : {&optPoseRehausse, &optLovage, &optVisuel, &optPercussion, &optSecousses, &optPointeCarree,
                           &optEtiquetteJaune, &optControleVerticalite, &optControleFlambement, &optVoisinageERDF})
        cases.insert(cases.end(), p->begin(), p->end());
    // Signals are blocked so that unchecking does not run the pair handlers, and so does not clear
    // optUtilisable.
    for (CaseVB* c : cases) {
        const QSignalBlocker b(c);
        c->setChecked(false);
    }
    // The height and type lists are emptied; the nature chain fills them again once a nature is
    // chosen.
    remplit(Hauteur, {});
    remplit(TypeSupport, {});
    // These lists are left with no choice, and no handler is given.
    for (QComboBox* c : {cbBoitier, cbNbBoitiers, cbTransitionAS, ListeMilieu, ListeVoisinageElec})
        choisit(c, -1, nullptr);
    for (int i = 0; i < 4; ++i)
        lblNappe[size_t(i)]->setText(QString::fromUtf8(kNappesOrdinaires[size_t(i)]));
    lblHorsSol->setCaption(QStringLiteral("soit 6 m hors sol"));
    lblDescription->setCaption(QStringLiteral("Description"));
    RefMirald->setCaption(QStringLiteral("Description"));
    lblRemplacement->setCaption(QString());
    lblRemplacement->show();
    ImageClasse->clear();
    ImageSupport->clear();
    FrameImage->setTitle(QString());
    for (QLabel* p : Photo)
        p->clear();
    // Hidden: the floating frames, the four-level sketch, the connection frame, the downgrade row
    // and the fourth height row, which are the parts only a type or an answer can show.
    for (QWidget* w : std::initializer_list<QWidget*>{FrameTypeAppui, FrameImage, FrameERDF, FrameBranchement,
                                                      lblDeclassement, cbDeclassement, lblNappe[3], lblNappem[3],
                                                      HAccro[3]})
        w->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, lblTransitionExistante, TransitionDistance,
                                                      lblTransitionDistance})
        w->show();
}

// mValide is reset before the modal showing and set only by a validation that stored values, so
// the result reflects this showing alone.
bool ZOREditerSupport::AfficherFeuille()
{
    mValide = false;
    AfficheModal();
    return mValide;
}

// Binds the window to the current pole before resetting and loading; the lists are filled first so
// that ChargeValeurs can select in them.
void ZOREditerSupport::Form_Load()
{
    move(ecran::px(1200), ecran::px(300));
    // The floating frames are placed in screen units over the window's contents.
    FrameImage->setGeometry(ecran::px(5000), ecran::px(300), ecran::px(6000), ecran::px(5000));
    FrameTypeAppui->move(ecran::px(1290), ecran::px(2190));
    // TypeSupport_Click writes the class into mZORInitial, so the binding must come before
    // ChargeValeurs can trigger it.
    mZORInitial = ggZOR();
    mAttache.prend(mZORInitial);
    etatInitial();
    remplit(Nature, Utile::LibellesNatures());
    remplit(Branchements, kBranchements);
    remplit(ListeVehicule, kVehicule);
    remplit(ListeStrategique, kStrategique);
    remplit(cbDeclassement, kDeclassement);
    ChargeValeurs();
    // The main window's pole list is hidden and its toolbar disabled while this window is open;
    // Form_Unload restores both.
    appelle(crochets().frameListeSupVisible, false);
    appelle(crochets().barreOutilsActive, false);
}

void ZOREditerSupport::Form_Unload()
{
    appelle(crochets().frameListeSupVisible, true);
    appelle(crochets().barreOutilsActive, true);
}

void ZOREditerSupport::Form_KeyDown(int KeyCode, int Shift)
{
    // Key code 27 (Escape) cancels as "&Annuler" does.
    if (KeyCode == 27)
        BtnAnnuler_Click();
}

// The close box neither stores nor puts the first pole calculation back.
void ZOREditerSupport::CaseFermeture() { Decharge(); }

bool ZOREditerSupport::eventFilter(QObject* o, QEvent* e)
{
    // Mouse releases on the two labels and double-clicks on a photo are handled here and consumed
    // (true); every other event goes to the base class.
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == lblClasse) {
            garde([this] { lblClasse_Click(); });
            return true;
        }
        if (o == lblDescription) {
            garde([this] { lblDescription_Click(); });
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < 4; ++i)
            if (o == Photo[size_t(i)]) {
                garde([this, i] { Photo_DblClick(i); });
                return true;
            }
    return FenetreEdition::eventFilter(o, e);
}

// ---------------------------------------------------------------------------
// Nature, height and type.

void ZOREditerSupport::Nature_Click()
{
    // The shown height is kept as a number so that it is selected again when the new nature offers
    // the same height; for example, "10" stays chosen if the new list holds 8, 10 and 12.
    const double gardee = ModMain::ValeurTexte(Hauteur->currentText());
    remplit(Hauteur, {});
    // With no nature chosen, the height list stays empty.
    if (Nature->currentIndex() >= 0) {
        QStringList hauteurs;
        // Hidden supports are left out; the distinct total heights of the nature's code come back
        // sorted ascending.
        QSqlQuery q = lectbd::Requete(QStringLiteral("SELECT DISTINCT \"Hauteur totale\" FROM \"Support\" "
                                                     "WHERE \"Caché\" = 0 AND \"Nature\" = ? ORDER BY \"Hauteur totale\""),
                                      {Utile::CodeNature(Nature->currentText())});
        while (q.next())
            hauteurs << Texte::CStr(q.value(0).toDouble());
        remplit(Hauteur, hauteurs);
    }
    choisit(Hauteur, Utile::IndexDansListe(Texte::CStr(gardee), items(Hauteur)), [this] { Hauteur_Click(); });
}

void ZOREditerSupport::Hauteur_Click()
{
    // An empty height only clears the type choice, without running its handler.
    if (Hauteur->currentText().trimmed().isEmpty()) {
        choisit(TypeSupport, -1, nullptr);
        return;
    }
    {
        // Signals are blocked while the list is filled, so TypeSupport_Click runs once, for the
        // first type chosen below.
        const QSignalBlocker b(TypeSupport);
        lectbd::RemplitListeSupportsHauteur(*TypeSupport, ModMain::ValeurTexte(Hauteur->currentText()),
                                            Utile::CodeNature(Nature->currentText()), false);
    }
    if (TypeSupport->count() > 0)
        choisit(TypeSupport, 0, [this] { TypeSupport_Click(); });
}

void ZOREditerSupport::TypeSupport_Click()
{
    try {
        QString description, reference;
        const QString classe = lectbd::TrouveClasse(TypeSupport->currentText(), description, reference);
        // Before binding (mZORInitial still null) the class goes to the current pole. After
        // binding it goes to mZORInitial only while that pole is still in place; otherwise it is
        // dropped.
        if (const ZORPtr z = mZORInitial ? mZORInitial : ggZOR(); z && (!mZORInitial || mAttache.enPlace()))
            z->Support->Classe = classe;
        // An empty class clears only the thumbnail; the captions, pictures and heights of the
        // previous type stay.
        if (classe.trimmed().isEmpty()) {
            ImageClasse->clear();
            return;
        }
        // The catalogue entry for the chosen reference gives the name of the type's picture.
        clsSupport type;
        type.RefMirald = TypeSupport->currentText();
        lectbd::LitSupport(type);
        // A picture that cannot be loaded (the catalogue may name none) leaves
        // both pictures empty; the rest of the choice still applies.
        const QString chemin = edition::CheminImageType(type.Image);
        const QPixmap image = chemin.isEmpty() ? QPixmap() : QPixmap(chemin);
        if (image.isNull()) {
            ImageClasse->clear();
            ImageSupport->clear();
        } else {
            ImageClasse->setPixmap(image);
            ImageSupport->setPixmap(image);
            // Thumbnail and its frame take the picture's own size.
            ImageClasse->setFixedSize(image.size());
            FrameTypeAppui->setFixedSize(image.size());
        }
        FrameImage->setTitle(TypeSupport->currentText());
        lblDescription->setCaption(description);
        RefMirald->setCaption(QLatin1Char('(') + reference + QLatin1Char(')'));
        bool erdf = false;
        // Matches the description against the network descriptions exactly.
        for (const char* d : kDescriptionsERDF)
            erdf = erdf || lblDescription->Caption() == QString::fromUtf8(d);

        // The height above ground comes from the total height. For an ordinary pole with hs = 6,
        // the levels get 6.1, 5.9 and 5.7; a network pole gets 5.75 (hs − 0.25) for the armament,
        // then 4.9, 4.7 and 4.5.
        const double hs = calcom::HauteurHorsSol(ModMain::ValeurTexte(Hauteur->currentText()));
        lblHorsSol->setCaption(QStringLiteral("soit ") + Texte::CStr(ModMain::Arrondi(hs, 2)) + QStringLiteral(" hors sol"));
        if (erdf) {
            const std::array<const char*, 4> noms{"Armement ERDF", "Nappe haute", "Nappe standard", "Nappe basse"};
            const std::array<double, 4> h{hs - 0.25, 4.9, 4.7, 4.5};
            for (int i = 0; i < 4; ++i) {
                lblNappe[size_t(i)]->setText(QString::fromUtf8(noms[size_t(i)]));
                HAccro[size_t(i)]->setText(Texte::CStr(h[size_t(i)]));
            }
        } else {
            const std::array<double, 3> h{hs + 0.1, hs - 0.1, hs - 0.3};
            for (int i = 0; i < 3; ++i) {
                lblNappe[size_t(i)]->setText(QString::fromUtf8(kNappesOrdinaires[size_t(i)]));
                HAccro[size_t(i)]->setText(Texte::CStr(h[size_t(i)]));
            }
        }
        // Every type choice resets the electrical connection to "Aucun" and clears the
        // copper/fibre connections box, whatever was loaded.
        FrameBranchement->setVisible(erdf);
        choisit(Branchements, 0, nullptr);
        optBranchementsTel->setValue(0);
        // Exactly one sketch is shown: the four-level parts for a network pole, Frame1 otherwise.
        for (QWidget* w : std::initializer_list<QWidget*>{FrameERDF, lblNappe[3], lblNappem[3], HAccro[3]})
            w->setVisible(erdf);
        Frame1->setVisible(!erdf);
    } catch (const std::exception&) {
        ImageClasse->clear();
    }
}

void ZOREditerSupport::lblClasse_Click()
{
    // mVignette holds the thumbnail's visibility, flipped on each click on the type label.
    mVignette = !mVignette;
    FrameTypeAppui->setVisible(mVignette);
    FrameTypeAppui->raise();
}

void ZOREditerSupport::lblDescription_Click()
{
    FrameImage->show();
    FrameImage->raise();
}

void ZOREditerSupport::BtnFermerImage_Click() { FrameImage->hide(); }

// ---------------------------------------------------------------------------
// Yes/No pairs, downgrade and transition.

void ZOREditerSupport::paireTest(const Paire& p, int Index)
{
    // The clicked index goes to basculePaire; the test rule comes after it.
    basculePaire(p, Index);
    // A test answered "Non" while not loading clears "Appui utilisable en l'état"; during loading,
    // mChargement keeps the stored verdict.
    if (!mChargement && p[1]->Value())
        optUtilisable->setValue(0);
}

void ZOREditerSupport::optVisuel_Click(int Index)
{
    paireTest(optVisuel, Index);
    const bool non = optVisuel[1]->Value();
    lblDeclassement->setVisible(non);
    cbDeclassement->setVisible(non);
}

void ZOREditerSupport::optPercussion_Click(int Index) { paireTest(optPercussion, Index); }
void ZOREditerSupport::optSecousses_Click(int Index) { paireTest(optSecousses, Index); }
void ZOREditerSupport::optPointeCarree_Click(int Index) { paireTest(optPointeCarree, Index); }
void ZOREditerSupport::optEtiquetteJaune_Click(int Index) { paireTest(optEtiquetteJaune, Index); }
void ZOREditerSupport::optControleFlambement_Click(int Index) { paireTest(optControleFlambement, Index); }
// Verticality, ERDF neighbourhood and the equipment pairs do not go through paireTest, so they
// never clear the verdict.
void ZOREditerSupport::optControleVerticalite_Click(int Index) { basculePaire(optControleVerticalite, Index); }
void ZOREditerSupport::optVoisinageERDF_Click(int Index) { basculePaire(optVoisinageERDF, Index); }
void ZOREditerSupport::optPoseRehausse_Click(int Index) { basculePaire(optPoseRehausse, Index); }
void ZOREditerSupport::optLovage_Click(int Index) { basculePaire(optLovage, Index); }

void ZOREditerSupport::cbDeclassement_Click()
{
    // Loading a pole never appends its stored downgrade to the comment.
    if (mChargement)
        return;
    const QString choix = cbDeclassement->currentText();
    const QString texte = Commentaire->Text();
    // The choice goes on a new line after the trimmed comment; for example, "Poteau penché "
    // becomes "Poteau penché\r\nCAS : Cassé", and an empty comment becomes just the choice.
    Commentaire->setTexte(texte.isEmpty() ? choix : texte.trimmed() + QStringLiteral("\r\n") + choix);
}

void ZOREditerSupport::cbTransitionAS_Click()
{
    // No choice leaves the distance row as it is.
    if (cbTransitionAS->currentIndex() < 0)
        return;
    // The distance row is visible only for "Création".
    const bool creation = cbTransitionAS->currentText() == QStringLiteral("Création");
    for (QWidget* w : std::initializer_list<QWidget*>{lblTransitionExistante, TransitionDistance, lblTransitionDistance})
        w->setVisible(creation);
}

// ---------------------------------------------------------------------------
// Validation and cancel.

void ZOREditerSupport::BtnValider_Click()
{
    // Another study opened, or the pole taken out of this one, since the
    // window opened: nothing of it goes into the study on display.
    if (!mAttache.verifie(windowTitle())) {
        // Closing without storing leaves mValide false, so AfficherFeuille reports no validation.
        Decharge();
        return;
    }
    const ZORPtr z = mZORInitial;
    // Copies of the pole data and its four heights taken before storing, used to decide whether
    // the study changed.
    const clsSupport avant = *z->Support;
    std::array<double, 4> hauteursAvant{};
    for (int i = 0; i < 4; ++i)
        hauteursAvant[size_t(i)] = z->HAccro(i);
    // SauveValeurs may clear mSaisieOK; the window then stays open and nothing below runs.
    mSaisieOK = true;
    SauveValeurs();
    if (!mSaisieOK)
        return;
    mValide = true;
    // The study is marked modified only when the pole data or a height differs from before.
    bool change = !memesDonnees(avant, *z->Support);
    for (int i = 0; i < 4; ++i)
        change = change || hauteursAvant[size_t(i)] != z->HAccro(i);
    if (change)
        MarqueEtudeModifiee();
    const QString nom = z->Support->Nom;
    // A new name is carried through the study before the window closes.
    if (nom != mNomInitial)
        renomme(mNomInitial, nom);
    Decharge();
    // The list is refreshed after unloading, once Form_Unload has shown it again.
    rafraichitListeSup(nom);
    // On the first entry stage, and when a direction editor is set, the directions of the pole are
    // edited next.
    if (ggEtapeSaisie == 0 && editeurDirectionsModal())
        editeurDirectionsModal()();
}

void ZOREditerSupport::renomme(const QString& ancien, const QString& nouveau)
{
    // The calibration points of the study workbook follow the pole.
    for (QString& n : ggCalageNoms)
        if (!n.isEmpty() && n == ancien)
            n = nouveau;
    // Only the slots of the study's own poles: adjacent poles placed after
    // them keep their names.
    const int n = std::min(ggZORCol()->Count(), kNbSlotsPlan);
    // Only the slots of the study's own poles, capped at the plan's slot count, are renamed.
    for (int i = 0; i < n; ++i)
        if (ggNomsAppuis[size_t(i)] == ancien)
            ggNomsAppuis[size_t(i)] = nouveau;
    // Every direction of every pole that names the old pole as adjacent takes the new name; at
    // most NbDirMax directions are read per level.
    for (const ZORPtr& z : *ggZORCol())
        for (int r = 0; r < clsZOR::NbNappes; ++r)
            for (int d = 0; d < std::min(z->nbDirTV(r), clsZOR::NbDirMax); ++d)
                if (z->DirTV(d, r)->SupportAdjacent == ancien)
                    z->DirTV(d, r)->SupportAdjacent = nouveau;
    // The arteries are rebuilt from the new names, and the display's list is reloaded when it is
    // open.
    Graphique::InitArteres();
    if (ggVisuPlusOuverte)
        appelle(crochets().initcbArteres);
}

void ZOREditerSupport::rafraichitListeSup(const QString& nom)
{
    const Crochets& c = crochets();
    // A hook not set reads as an empty list, or as no selection.
    const int n = c.listeSupNombre ? c.listeSupNombre() : 0;
    if (n > 0) {
        // A keyword filter may leave the list without a selection: no entry
        // is then the pole's, the list is written again from the study (the
        // old name gone, the new one where the filter keeps it).
        const int i = c.listeSupIndex ? c.listeSupIndex() : -1;
        if (i < 0 || i >= n) {
            appelle(c.listeSupRafraichit);
            return;
        }
        // The selected entry takes the new name, and a click reloads it.
        appelle(c.listeSupRemplace, i, nom);
        appelle(c.ListeSup_Click);
    } else {
        // An empty list gets the pole as its only entry, selected and loaded.
        appelle(c.listeSupAjoute, nom);
        appelle(c.listeSupSelectionne, 0);
        appelle(c.ListeSup_Click);
    }
}

void ZOREditerSupport::BtnAnnuler_Click()
{
    // Closes first; the pole that was current on opening becomes current again only if it is still
    // in place.
    Decharge();
    // The pole of a study no longer on display never becomes current again.
    if (mZORInitial && mAttache.enPlace())
        ggZOR() = mZORInitial;
}

// ---------------------------------------------------------------------------

ZOREditerSupport& zorEditerSupport()
{
    // The main window, when its hook is set, becomes the parent.
    if (!g_fenetre)
        g_fenetre = new ZOREditerSupport(crochets().fenetrePrincipale ? crochets().fenetrePrincipale() : nullptr);
    return *g_fenetre;
}

bool zorEditerSupportCree() { return g_fenetre != nullptr; }

namespace edition {

QString CheminImageType(const QString& image)
{
    // Only a plain file name is accepted: empty, path-like or ".." names give an empty path, which
    // callers treat as no picture.
    if (image.isEmpty() || image.contains(QLatin1Char('/')) || image.contains(QLatin1Char('\\')) ||
        image.contains(QStringLiteral("..")))
        return QString();
    // The picture is looked up in the "BMP" folder under ggRepInitial.
    return Utile::Chemin(Utile::Chemin(ggRepInitial, QStringLiteral("BMP")), image);
}

std::function<bool()>& editeurDirectionsModal()
{
    // A reference to a static function, so it can be replaced or emptied; by default it opens the
    // direction window (created on first use) and returns whether it was validated.
    static std::function<bool()> f = [] { return zorEditerDirTV().AfficherFeuille(); };
    return f;
}

}
