/*
 * Edits the pole catalogue in one window whose lists narrow the choice step by step. NatureR_Click
 * fills the heights of the chosen nature, HauteurR_Click fills the poles of that height, and
 * Support_Click reads the chosen pole into the edit frame through AfficheSupport. Each selection
 * the code makes itself is done with signals blocked and followed by an explicit call to the next
 * handler. BtnSauver_Click checks each figure against the catalogue rules before writing, then
 * finds the saved pole again in the lists. BtnSupprimer_Click deletes the shown reference, and
 * ImprimeSupport writes the shown pole to a PDF.
 */
#include "editors/EditerSupport.h"
#include "controls/Ecran.h"
#include "pdf/Entetes.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "pdf/Pdf.h"
#include "model/Regles.h"
#include "refdb/lectbd.h"
#include <QCheckBox>
#include <QRegularExpression>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

using namespace editeurs;

namespace {

fenetres::Unique<EditerSupport> g_instance{fenetres::Place::Enfant};

// In ERDF mode only these two natures are offered, in both the search list and the edit combo box.
const QStringList kNaturesERDF{QStringLiteral("Bois"), QStringLiteral("Béton")};

QString texteNombre(double x) { return nombreAffiche(x).trimmed(); }

}

EditerSupport& EditerSupport::Instance() { return g_instance(); }
EditerSupport* EditerSupport::SiChargee() { return g_instance.siChargee(); }

EditerSupport::EditerSupport()
{
    ecran::placer(this, 0, 0, 21450, 10860);
    // Fixed-pitch face for the pole list, so every character of its rows takes the same width.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setFixedPitch(true);

    CadreRech = new QGroupBox(QStringLiteral("Recherche :"), this);
    ecran::placer(CadreRech, 60, 90, 11085, 5085);
    etiquette(CadreRech, QStringLiteral("Nature :"), 120, 240);
    NatureR = new QListWidget(CadreRech);
    ecran::placer(NatureR, 120, 540, 1335, 1980);
    etiquette(CadreRech, QStringLiteral("Hauteur :"), 1920, 240);
    HauteurR = new QListWidget(CadreRech);
    ecran::placer(HauteurR, 1890, 540, 885, 1980);
    etiquette(CadreRech, QStringLiteral("Nom MIRALD :"), 3210, 270);
    Support = new QListWidget(CadreRech);
    Support->setFont(courier);
    ecran::placer(Support, 3210, 540, 7725, 4110);
    lblDescription = new QLabel(QStringLiteral("Description"), CadreRech);
    lblDescription->setStyleSheet(QStringLiteral("color: blue"));
    ecran::placer(lblDescription, 3210, 4770, 7725, 255);

    CadreEdit = new QGroupBox(QStringLiteral("Edition : "), this);
    ecran::placer(CadreEdit, 90, 5280, 11055, 5295);
    lblRefMirald = etiquette(CadreEdit, QStringLiteral("Nom MIRALD :"), 150, 330);
    RefMirald = boite(CadreEdit, 1380, 270, 2445);
    lblHauteur = etiquette(CadreEdit, QStringLiteral("Hauteur :"), 150, 810);
    Hauteur = boite(CadreEdit, 1020, 750, 585);
    lblNature = etiquette(CadreEdit, QStringLiteral("Nature :"), 3780, 810);
    Nature = new QComboBox(CadreEdit);
    ecran::placer(Nature, 4620, 750, 2055, 315);
    lblEffort = etiquette(CadreEdit, QStringLiteral("Effort nominal :"), 150, 1230);
    Effort = boite(CadreEdit, 1470, 1170, 975);
    etiquette(CadreEdit, QStringLiteral("kN"), 2490, 1230);
    lblEffortDP = etiquette(CadreEdit, QStringLiteral("Effort nominal en DP* :"), 3780, 1260);
    EffortDP = boite(CadreEdit, 5760, 1200, 855);
    lblUnitEffortDP = etiquette(CadreEdit, QStringLiteral("kN"), 6660, 1260);
    lblTau = etiquette(CadreEdit, QStringLiteral("Coefficient transversal Tau :"), 150, 1710);
    Tau = boite(CadreEdit, 2640, 1650, 615);
    lblTauDP = etiquette(CadreEdit, QStringLiteral("Coefficient Tau en DP :"), 3780, 1740);
    TauDP = boite(CadreEdit, 5880, 1680, 735);
    QLabel* equi = etiquette(CadreEdit, QStringLiteral("(0 = équirésistant)"), 150, 1935);
    // The equal-resistance note is drawn at 80 % of the label's size, in blue, and resized to fit.
    QFont petite = equi->font();
    petite.setPointSizeF(petite.pointSizeF() * 0.8);
    equi->setFont(petite);
    equi->setStyleSheet(QStringLiteral("color: blue"));
    equi->adjustSize();
    etiquette(CadreEdit, QStringLiteral("Description :"), 150, 2220);
    Description = boite(CadreEdit, 1395, 2160, 5235);
    optRemplacement = new QCheckBox(QStringLiteral("Appui de remplacement"), CadreEdit);
    optRemplacement->adjustSize();
    ecran::deplacer(optRemplacement, 120, 2580);
    lblInfoDP = etiquette(CadreEdit, QStringLiteral("* DP : Déformation Permanente, pour les poteaux bois uniquement"),
                          150, 2940);
    BtnSauver = new QPushButton(QStringLiteral("&Enregistrer"), CadreEdit);
    ecran::placer(BtnSauver, 120, 3270, 1215, 645);
    BtnSupprimer = new QPushButton(QStringLiteral("&Supprimer"), CadreEdit);
    ecran::placer(BtnSupprimer, 1860, 3270, 1215, 645);
    BtnFermer = new QPushButton(QStringLiteral("&Fermer"), CadreEdit);
    ecran::placer(BtnFermer, 9660, 4110, 1065, 645);
    // Save and delete stay hidden until Form_Load has filled the lists and shows them.
    BtnSauver->hide();
    BtnSupprimer->hide();
    etiquette(CadreEdit, QStringLiteral("Image :"), 60, 4260);
    txtImage = boite(CadreEdit, 780, 4200, 1995);

    // The picture panel sits to the right of the two frames; Form_Resize stretches it to the
    // window's right and bottom edges.
    ImageClasse = new QLabel(this);
    ImageClasse->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ecran::placer(ImageClasse, 11220, 120, 10155, 10455);

    // The user's choices run the handlers; the program's own selections are
    // made with the signals blocked and call the handlers themselves.
    connect(NatureR, &QListWidget::currentRowChanged, this, [this] { garde([this] { NatureR_Click(); }); });
    connect(HauteurR, &QListWidget::currentRowChanged, this, [this] { garde([this] { HauteurR_Click(); }); });
    connect(Support, &QListWidget::currentRowChanged, this, [this] { garde([this] { Support_Click(); }); });
    connect(Nature, &QComboBox::currentIndexChanged, this, [this] { garde([this] { Nature_Click(); }); });
    connect(BtnSauver, &QPushButton::clicked, this, [this] { garde([this] { BtnSauver_Click(); }); });
    connect(BtnSupprimer, &QPushButton::clicked, this, [this] { garde([this] { BtnSupprimer_Click(); }); });
    connect(BtnFermer, &QPushButton::clicked, this, [this] { BtnFermer_Click(); });
    ecouteTouches();
}

void EditerSupport::Form_Load()
{
    placeCentree(21000, 11500, 10);
    setWindowTitle(ggModeERDF ? QStringLiteral("APPUIS ERDF") : QStringLiteral("APPUIS"));
    // Both nature widgets get the same labels in the same order, which NatureR_Click relies on
    // when it sets the combo box to the search list's row.
    const QStringList& natures = ggModeERDF ? kNaturesERDF : Utile::LibellesNatures();
    {
        // The combo box starts with no choice and the search list on its first row. NatureR_Click
        // is then run by hand, because the blockers hid both changes.
        const QSignalBlocker b1(Nature), b2(NatureR);
        Nature->clear();
        NatureR->clear();
        Nature->addItems(natures);
        NatureR->addItems(natures);
        Nature->setCurrentIndex(-1);
        NatureR->setCurrentRow(0);
    }
    NatureR_Click();
    BtnSauver->show();
    BtnSupprimer->show();
}

// Key code 114 saves and 120 prints; each returns true so the key goes no further, and any other
// code goes to the base window.
bool EditerSupport::Form_KeyDown(int KeyCode)
{
    switch (KeyCode) {
    case 114:
        BtnSauver_Click();
        return true;
    case 120:
        ImprimeSupport();
        return true;
    default:
        return FenetreEditeur::Form_KeyDown(KeyCode);
    }
}

// Refills the heights for the chosen nature, picks the first height, and brings the edit combo box
// and the wood-only fields into line. With no nature chosen, the height list is left empty.
void EditerSupport::NatureR_Click()
{
    {
        const QSignalBlocker b(HauteurR);
        HauteurR->clear();
    }
    const int position = NatureR->currentRow();
    if (position < 0)
        return;
    const QString T = NatureR->item(position)->text();
    const QString C = Utile::CodeNature(T);
    // Heights of the visible rows; the descriptions of the electricity network
    // choose them in that mode. A row whose description is Null passes no
    // comparison, as in SQL.
    QString condition;
    QVariantList valeurs;
    // Wood or concrete in ERDF mode match on the description alone. Every other case binds the
    // nature code and leaves the ERDF rows out; for example "Bois" outside ERDF gives Nature=?
    // with the wood code bound and Description<>'Bois ERDF'.
    if (T == QLatin1String("Bois") && ggModeERDF) {
        condition = QStringLiteral("Description='Bois ERDF'");
    } else if (T == QLatin1String("Bois")) {
        condition = QStringLiteral("Nature=? AND Description<>'Bois ERDF'");
        valeurs << C;
    } else if (T == QStringLiteral("Béton") && ggModeERDF) {
        condition = QStringLiteral("Description='Béton ERDF'");
    } else {
        condition = QStringLiteral("Nature=? AND Description<>'Béton ERDF'");
        valeurs << C;
    }
    QSqlQuery q = lectbd::Requete(QStringLiteral("SELECT DISTINCT \"Hauteur totale\" FROM Support WHERE \"Caché\"=0 "
                                                 "AND (%1) ORDER BY \"Hauteur totale\"")
                                      .arg(condition),
                                  valeurs);
    {
        const QSignalBlocker b(HauteurR);
        while (q.next()) {
            // A Null height gives no list item.
            if (q.value(0).isNull())
                continue;
            const double h = q.value(0).toDouble();
            auto* item = new QListWidgetItem(texteNombre(h), HauteurR);
            // The item keeps the height as a number, so HauteurR_Click reads it back without
            // parsing the displayed text.
            item->setData(Qt::UserRole, h);
        }
        // No height is chosen while the list is built; the first row is chosen just below, again
        // with the signal blocked.
        HauteurR->setCurrentRow(-1);
    }
    if (HauteurR->count() > 0) {
        {
            const QSignalBlocker b(HauteurR);
            HauteurR->setCurrentRow(0);
        }
        HauteurR_Click();
    }
    {
        const QSignalBlocker b(Nature);
        // The combo box takes the same row when it has that many items, and no choice otherwise.
        Nature->setCurrentIndex(position < Nature->count() ? position : -1);
    }
    // With no choice in the combo box, Nature_Click returns at once and the wood-only fields keep
    // their visibility.
    Nature_Click();
}

// Refills the pole list for the chosen height and nature code, then opens the first pole. A height
// of 0 or less, or no height chosen, leaves the list as it was.
void EditerSupport::HauteurR_Click()
{
    const QListWidgetItem* choisie = HauteurR->currentItem();
    if (!choisie)
        return;
    const double h = choisie->data(Qt::UserRole).toDouble();
    const QString C = NatureR->currentItem() ? Utile::CodeNature(NatureR->currentItem()->text()) : QString();
    if (h <= 0)
        return;
    {
        const QSignalBlocker b(Support);
        // Its destructor clears the choice when the scope ends, before the blocker declared ahead
        // of it is destroyed, so that clearing emits no signal either.
        struct SansChoix {
            QListWidget* l;
            ~SansChoix() { l->setCurrentRow(-1); }
        } sansChoix{Support};
        Support->clear();
        // Each row keeps its full reference in the item data, apart from its display text.
        lectbd::ListeSupportsEdition(h, C, false, lectbd::AjoutItemReference([&](const QString& texte, const QString& ref) {
                                         auto* item = new QListWidgetItem(texte, Support);
                                         item->setData(Qt::UserRole, ref);
                                     }));
    }
    if (Support->count() > 0) {
        {
            const QSignalBlocker b(Support);
            Support->setCurrentRow(0);
        }
        Support_Click();
    }
}

// Reads the chosen pole by its stored reference and the search list's nature code, then shows it;
// with no pole chosen the form keeps what it showed.
void EditerSupport::Support_Click()
{
    const QListWidgetItem* choisi = Support->currentItem();
    if (!choisi)
        return;
    clsSupport p;
    // The whole reference of the row, whatever its length.
    p.RefMirald = choisi->data(Qt::UserRole).toString();
    p.Nature = NatureR->currentItem() ? Utile::CodeNature(NatureR->currentItem()->text()) : QString();
    lectbd::LitSupport(p);
    AfficheSupport(p);
    lblDescription->setText(p.Description);
    RefMirald->setText(p.RefMirald);
}

// Fills every edit box from p. The stored nature code becomes its label, then its row in the combo
// box, and Nature_Click shows or hides the wood-only fields before the figures are written.
void EditerSupport::AfficheSupport(const clsSupport& p)
{
    Description->setText(p.Description);
    RefMirald->setText(p.RefMirald);
    txtImage->setText(p.Image);
    QStringList libelles;
    for (int i = 0; i < Nature->count(); ++i)
        libelles << Nature->itemText(i);
    const int position = Utile::IndexDansListe(Utile::LibelleNature(p.Nature), libelles);
    {
        const QSignalBlocker b(Nature);
        Nature->setCurrentIndex(position);
    }
    Nature_Click();
    Hauteur->setText(texteNombre(p.Hauteur));
    // Efforts and Tau factors are shown rounded by ModMain::Arrondi to 2 places; the height is
    // shown unrounded.
    Effort->setText(texteNombre(ModMain::Arrondi(p.EffortN, 2)));
    EffortDP->setText(texteNombre(ModMain::Arrondi(p.EffortDP, 2)));
    Tau->setText(texteNombre(ModMain::Arrondi(p.Tau, 2)));
    TauDP->setText(texteNombre(ModMain::Arrondi(p.TauDP, 2)));
    AfficheImage();
    // Any non-zero value ticks the box; LitSaisieSupport writes -1 back for a ticked box.
    optRemplacement->setChecked(p.ElementRemplacement != 0);
}

// Returns the empty string for a name that is empty or holds a slash, a backslash or "..", so
// "a/b.bmp" gives no path. Any other name is joined to the BMP folder under ggRepInitial.
QString editeurs::CheminImageType(const QString& nom)
{
    if (nom.isEmpty() || nom.contains(QLatin1Char('/')) || nom.contains(QLatin1Char('\\')) ||
        nom.contains(QStringLiteral("..")))
        return QString();
    return Utile::Chemin(Utile::Chemin(ggRepInitial, QStringLiteral("BMP")), nom);
}

// An empty path, or a file QPixmap cannot load, clears the panel so no earlier picture stays
// shown.
void EditerSupport::AfficheImage()
{
    const QString chemin = CheminImageType(txtImage->text().trimmed());
    const QPixmap image = chemin.isEmpty() ? QPixmap() : QPixmap(chemin);
    if (image.isNull())
        ImageClasse->clear();
    else
        ImageClasse->setPixmap(image);
}

// Shows the six DP widgets only when the chosen nature reads BOIS once upper-cased, so "Bois"
// shows them and "Béton" hides them. With no choice, visibility stays as it was.
void EditerSupport::Nature_Click()
{
    if (Nature->currentIndex() < 0)
        return;
    const bool bois = Nature->currentText().toUpper() == QLatin1String("BOIS");
    for (QWidget* w : std::initializer_list<QWidget*>{lblEffortDP, EffortDP, lblUnitEffortDP, lblTauDP, TauDP, lblInfoDP})
        w->setVisible(bois);
}

// Builds a pole from the boxes without touching the database. Nature holds the combo box's label,
// not its code. The reference is upper-cased and trimmed so BtnSauver_Click can compare it with
// the lists' references, and BtnSauver_Click reports any exception thrown while reading.
clsSupport EditerSupport::LitSaisieSupport() const
{
    clsSupport p;
    p.Nature = Nature->currentIndex() >= 0 ? Nature->currentText() : QString();
    // Each box by the one rule, named by its label; a box the pole's nature
    // hides (the wood pole's figures) reads 0 when it holds no number.
    const auto lit = [](const QLineEdit* boite, const QLabel* libelle) {
        double x = 0;
        if (boite->isHidden())
            return ModMain::NombreCase(boite->text(), &x) ? x : 0.0;
        return ModMain::NombreCase(boite->text(), libelle->text().remove(QLatin1Char(':')).trimmed());
    };
    p.Hauteur = lit(Hauteur, lblHauteur);
    p.EffortN = lit(Effort, lblEffort);
    p.EffortDP = lit(EffortDP, lblEffortDP);
    p.Tau = lit(Tau, lblTau);
    p.TauDP = lit(TauDP, lblTauDP);
    p.Description = Description->text();
    p.Image = txtImage->text();
    p.RefMirald = RefMirald->text().toUpper().trimmed();
    p.ElementRemplacement = optRemplacement->isChecked() ? -1 : 0;
    return p;
}

// Reads the form, checks it, writes it, marks the catalogue changed and puts the lists back on the
// saved pole. Once the hourglass is shown, every exit sets the arrow back, a rethrown exception
// included.
void EditerSupport::BtnSauver_Click()
{
    clsSupport p;
    try {
        p = LitSaisieSupport();
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur : "), e);
        return;
    }
    // Every value under the rule the calculation reads the catalogue by,
    // before anything is written; a pole of no height apart.
    const struct {
        const QLabel* libelle;
        const QLineEdit* boite;
        const char* colonne;
        double valeur;
    } valeurs[] = {{lblHauteur, Hauteur, "Hauteur totale", p.Hauteur},
                   {lblEffort, Effort, "Effort nominal", p.EffortN},
                   {lblTau, Tau, "Tau", p.Tau},
                   {lblEffortDP, EffortDP, "Effort transversal en DP", p.EffortDP},
                   {lblTauDP, TauDP, "Tau en DP", p.TauDP}};
    for (const auto& v : valeurs) {
        const regles::ColonneCatalogue* regle =
            regles::ColonneDuCatalogue(QStringLiteral("Support"), QString::fromUtf8(v.colonne));
        // Positivity is demanded only when the rule asks for it and the reference is not
        // INEXISTANT; a column with no rule is not checked.
        const bool positif = regle && regle->positif && p.RefMirald != QLatin1String("INEXISTANT");
        // The first value refused names its box, the rule's bounds and the typed text, and stops
        // the save.
        if (regle && !regles::ValeurCatalogueAdmise(*regle, v.valeur, positif)) {
            ihm::ui().message(QStringLiteral("La case « %1 » doit être %2 : %3 ne convient pas. Rien n'est enregistré.")
                                  .arg(v.libelle->text().remove(QLatin1Char(':')).trimmed(),
                                       regles::BornesCatalogue(*regle, positif), v.boite->text().trimmed()));
            return;
        }
    }
    ihm::ui().pointeur(ihm::Pointeur::Sablier);
    try {
        // The picture name is stored with the row; an existing reference keeps its class.
        lectbd::EcritSupport(p, 2, false, true);
    } catch (const std::exception& e) {
        ihm::ui().pointeur(ihm::Pointeur::Fleche);
        signaleErreur(QStringLiteral("Erreur : "), e);
        return;
    }
    catalogueModifie();
    try {
        // Refills the poles for the chosen height, which may no longer list the saved pole.
        HauteurR_Click();
        // The form stays on the pole saved: its row is chosen again; out of
        // the list now (another height), the form shows it, no row chosen.
        int ligne = -1;
        for (int i = 0; i < Support->count() && ligne < 0; ++i)
            if (Support->item(i)->data(Qt::UserRole).toString().trimmed().toUpper() == p.RefMirald)
                ligne = i;
        // If the row found is already current, HauteurR_Click has already shown it. For example, a
        // pole saved with a new height is missing from the refreshed list, so ligne is -1 and the
        // pole is read back directly.
        if (ligne != Support->currentRow()) {
            {
                const QSignalBlocker b(Support);
                Support->setCurrentRow(ligne);
            }
            if (ligne >= 0) {
                Support_Click();
            } else {
                clsSupport enregistre;
                enregistre.RefMirald = p.RefMirald;
                enregistre.Nature = Utile::CodeNature(p.Nature);  // the form holds its label
                lectbd::LitSupport(enregistre);
                AfficheSupport(enregistre);
                lblDescription->setText(enregistre.Description);
            }
        }
    } catch (...) {
        ihm::ui().pointeur(ihm::Pointeur::Fleche);
        throw;
    }
    ihm::ui().pointeur(ihm::Pointeur::Fleche);
}

// Deletes the reference shown in the form after the user confirms; only RefMirald is filled in p.
// On success the catalogue is marked changed and the chosen height's pole list is refilled.
void EditerSupport::BtnSupprimer_Click()
{
    clsSupport p;
    p.RefMirald = RefMirald->text().trimmed();
    if (!ihm::ui().confirmerArret(QStringLiteral("Confirmer la suppression du support ") + p.RefMirald +
                                  QStringLiteral(" ?")))
        return;
    try {
        lectbd::EcritSupport(p, 1);
    } catch (const std::exception& e) {
        ihm::ui().pointeur(ihm::Pointeur::Fleche);
        signaleErreur(QStringLiteral("Erreur : "), e);
        return;
    }
    catalogueModifie();
    HauteurR_Click();
}

// Writes the pole shown in the form, as displayed, to a PDF: a centred, underlined title, then one
// label and value per line.
void EditerSupport::ImprimeSupport()
{
    Pdf& pdf = ggPdf();
    // Beside the study; with none open, where the user says (never a
    // hidden ".support.pdf" in the program's working folder).
    QString fichier = ggFichierEtude + QStringLiteral(".support.pdf");
    if (ggFichierEtude.isEmpty()) {
        QString nom = RefMirald->text().trimmed();
        // Characters not allowed in file names, control characters included, become "_", so
        // "A/B:1" gives "A_B_1.support.pdf".
        nom.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]")), QStringLiteral("_"));
        fichier = ihm::ui().fichierEnregistrer(QStringLiteral("Fiche du support"), QStringLiteral("Fichiers PDF (*.pdf)"),
                                               (nom.isEmpty() ? QStringLiteral("Support") : nom) +
                                                   QStringLiteral(".support.pdf"));
        // A cancelled dialog writes nothing.
        if (fichier.isEmpty())
            return;
    }
    try {
        pdf.NomFichier = fichier;
        pdf.CreeFichier();
        ModMain::ImprimeEnteteVersion();
        pdf.SetFontSize(16);
        pdf.SetFontBold(true);
        pdf.SetFontUnderline(true);
        const QString titre = windowTitle();
        // Centres the title on a width of 100, so a title 40 wide starts at 30.
        pdf.SetCurrentX((100 - pdf.LargeurAffichee(titre)) / 2);
        pdf.Imprime(titre, -1, -1, 0, 0, 0);
        pdf.Imprime(QString(), -1, -1, 0, 0, 0);
        pdf.SetFontSize(10);
        pdf.SetFontBold(false);
        pdf.SetFontUnderline(false);
        pdf.Imprime(QString(), -1, -1, 0, 0, 0);
        const QChar b = QLatin1Char(' ');
        // Each line: its label, its value, and the field's name for the
        // message on characters no face has. The description's label is
        // its own: the window's label above the list shows the description
        // itself.
        struct Ligne {
            QString libelle;
            QString valeur;
            const char* champ;
        };
        const Ligne lignes[] = {
            {QStringLiteral("Description :"), Description->text(), "Description"},
            {lblRefMirald->text(), RefMirald->text(), "Nom MIRALD"},
            {lblNature->text(), Nature->currentIndex() >= 0 ? Nature->currentText() : QString(), "Nature"},
            {lblEffort->text(), Effort->text() + b + QStringLiteral("kN"), "Effort nominal"},
            {lblEffortDP->text(), EffortDP->text() + b + QStringLiteral("kN"), "Effort nominal en DP"},
            {lblTau->text(), Tau->text(), "Coefficient transversal Tau"},
            {lblTauDP->text(), TauDP->text(), "Coefficient Tau en DP"},
            {lblHauteur->text(), Hauteur->text() + b + QStringLiteral("m"), "Hauteur"},
        };
        const QString support = QStringLiteral("support du catalogue « %1 »").arg(RefMirald->text().trimmed());
        for (const Ligne& l : lignes) {
            // Each loop pass holds a Provenance naming this pole and the line's field for as long
            // as that line is written.
            const Pdf::Provenance provenance(support, QString::fromUtf8(l.champ));
            // A long value goes on as many lines as it needs.
            pdf.ImprimeCoupe(l.libelle + b, l.valeur);
            pdf.Imprime(QString(), -1, -1, 0, 0, 0);
        }
        pdf.EndDoc();
        ihm::ui().pointeur(ihm::Pointeur::Fleche);
        // Opened only when the writer says the whole file is written.
        if (pdf.DocumentEcrit())
            pdf.Afficher(false);
    } catch (const std::exception&) {
        // The writer closes the file and says so when it cannot be written.
        pdf.EndDoc();
        ihm::ui().pointeur(ihm::Pointeur::Fleche);
    }
}

// The edit frame keeps its top and grows down to 100 units above the window's bottom. The picture
// panel reaches the right edge and takes the window's full height, with each size floored at 0.
void EditerSupport::Form_Resize()
{
    const QRect fenetre = ecran::rectangle(this);
    const QRect cadre = ecran::rectangle(CadreEdit);
    ecran::placer(CadreEdit, cadre.left(), cadre.top(), cadre.width(),
                  std::max(0, fenetre.height() - cadre.top() - 100));
    const QRect image = ecran::rectangle(ImageClasse);
    ecran::placer(ImageClasse, image.left(), image.top(), std::max(0, fenetre.width() - image.left()),
                  std::max(0, fenetre.height()));
}

void EditerSupport::resizeEvent(QResizeEvent* e)
{
    // The base window handles the event first, then the frame and the picture follow the new size.
    FenetreEditeur::resizeEvent(e);
    Form_Resize();
}

bool EditerSupport::eventFilter(QObject* o, QEvent* e)
{
    // The height, effort and factor boxes select their whole text on getting the focus.
    if (e->type() == QEvent::FocusIn && (o == Hauteur || o == Effort || o == EffortDP || o == Tau || o == TauDP)) {
        auto* b = static_cast<QLineEdit*>(o);
        // Queued so that selectAll runs after the focus change has been processed, not inside it.
        QMetaObject::invokeMethod(b, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    // The effort and factor boxes take digits, the decimal separators (the
    // comma and the point), "-" and control keys only.
    if (e->type() == QEvent::KeyPress && (o == Effort || o == EffortDP || o == Tau || o == TauDP)) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Keys with no text, or whose first character is below 32, always pass. A character the
        // filter maps to 0 is dropped by returning true before the box sees it. The height box
        // gets no key filtering.
        if (!t.isEmpty() && t.at(0).unicode() >= 32 && ModMain::FiltreTouchesNumeriques(t.at(0).unicode()) == 0)
            return true;
    }
    return FenetreEditeur::eventFilter(o, e);
}
