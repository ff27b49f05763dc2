/*
 * Builds the window for choosing a workbook's sheet and runs it. AfficherFeuille lists the sheet
 * names except "Photos" and "Bases", keeping each bare name in the line's Qt::UserRole data. It
 * preselects the newest visible export sheet through DerniereFeuilleExport, shows the window
 * through ihm::ui().executer, and returns FeuilleChoisie as text. FeuilleChoisie is the state the
 * buttons, double-click, Escape and close box all write; AfficherFeuille resets it before each
 * showing.
 */
#include "workbook/ChoixFeuille.h"
#include "model/Ihm.h"
#include "workbook/LecteurEtude.h"
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <vector>

// Two passes, each from the last name back: strict "Export n" names first, then any name holding
// "Export ". A visibles shorter than noms counts the names past its end as visible. Example:
// {"Etude", "Export 1", "Export 2 (2)"} skips index 2 in the strict pass and returns 1.
int DerniereFeuilleExport(const QStringList& noms, const std::vector<bool>& visibles)
{
    static const QRegularExpression exportNumerote(QStringLiteral("^Export (\\d{1,9})$"));
    auto visible = [&](qsizetype i) { return size_t(i) >= visibles.size() || visibles[size_t(i)]; };
    int trouvee = -1;
    for (qsizetype i = noms.size() - 1; i >= 0 && trouvee < 0; --i)
        if (visible(i) && exportNumerote.match(noms[i]).hasMatch())
            trouvee = int(i);
    for (qsizetype i = noms.size() - 1; i >= 0 && trouvee < 0; --i)
        if (visible(i) && noms[i].contains(QLatin1String("Export ")))
            trouvee = int(i);
    return trouvee;
}

ChoixFeuille::ChoixFeuille(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Choix feuille à importer"));
    setObjectName(QStringLiteral("ChoixFeuille"));

    lblRegleFTTH = new QLabel(QStringLiteral("Le fichier d'import comporte plusieurs feuilles, veuillez sélectionner la "
                                             "feuille que vous désirez importer :"),
                              this);
    lblRegleFTTH->setObjectName(QStringLiteral("lblRegleFTTH"));
    lblRegleFTTH->setWordWrap(true);

    Frame3D1 = new QFrame(this);
    Frame3D1->setObjectName(QStringLiteral("Frame3D1"));
    Frame3D1->setFrameShape(QFrame::StyledPanel);
    ListeFeuilles = new QListWidget(Frame3D1);
    ListeFeuilles->setObjectName(QStringLiteral("ListeFeuilles"));
    auto* cadreListe = new QVBoxLayout(Frame3D1);
    cadreListe->addWidget(ListeFeuilles);

    Options = new QFrame(this);
    Options->setObjectName(QStringLiteral("Options"));
    BtnValider = new QPushButton(QStringLiteral("&Valider"), Options);
    BtnValider->setObjectName(QStringLiteral("BtnValider"));
    BtnAnnuler = new QPushButton(QStringLiteral("&Annuler"), Options);
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    // Enter validates the line selected (the one offered at opening unless
    // the user chose another), as the button does; it never cancels.
    BtnValider->setDefault(true);
    BtnAnnuler->setAutoDefault(false);
    auto* boutons = new QHBoxLayout(Options);
    boutons->addStretch();
    boutons->addWidget(BtnValider);
    boutons->addWidget(BtnAnnuler);

    auto* page = new QVBoxLayout(this);
    page->addWidget(lblRegleFTTH);
    page->addWidget(Frame3D1, 1);
    page->addWidget(Options);
    resize(420, 320);

    connect(BtnValider, &QPushButton::clicked, this, &ChoixFeuille::BtnValider_Click);
    connect(BtnAnnuler, &QPushButton::clicked, this, &ChoixFeuille::BtnAnnuler_Click);
    connect(ListeFeuilles, &QListWidget::itemDoubleClicked, this, &ChoixFeuille::ListeFeuilles_DblClick);
    // "Valider" takes the line shown as selected: without one it cannot be pressed.
    connect(ListeFeuilles, &QListWidget::itemSelectionChanged, this,
            [this] { BtnValider->setEnabled(!ListeFeuilles->selectedItems().isEmpty()); });
}

QString ChoixFeuille::MentionMasquee() { return QStringLiteral(" (feuille masquée dans le classeur)"); }

QString ChoixFeuille::AfficherFeuille(const QStringList& nomsFeuilles, const QStringList& masquees)
{
    // Reset first so a choice from an earlier showing never comes back when this one is cancelled.
    FeuilleChoisie = -1;
    ListeFeuilles->clear();
    std::vector<bool> visible;
    for (const QString& nom : nomsFeuilles)
        if (nom != QLatin1String("Photos") && nom != QLatin1String("Bases")) {
            const bool cachee = masquees.contains(nom);
            auto* ligne = new QListWidgetItem(cachee ? nom + MentionMasquee() : nom);
            // The bare name, without MentionMasquee, is what export matching and the calibration
            // check compare against.
            ligne->setData(Qt::UserRole, nom);
            ListeFeuilles->addItem(ligne);
            // visible is indexed by list row, not by position in nomsFeuilles, since skipped
            // sheets leave no row.
            visible.push_back(!cachee);
        }
    // Offered selected: the newest export sheet a spreadsheet shows, the
    // last one whose name holds "Export " as the export numbers them, so that
    // an annex saved and opened again reads the saved work; without one, the
    // first line shown.
    QStringList offertes;
    for (int i = 0; i < ListeFeuilles->count(); ++i)
        offertes << ListeFeuilles->item(i)->data(Qt::UserRole).toString();
    // offertes holds bare names in row order, so the index returned is a list row.
    int ligne = DerniereFeuilleExport(offertes, visible);
    // The first line is the study sheet of the model, not an export.
    if (ligne == 0)
        ligne = -1;
    // Fallback to the first visible row; when every sheet is hidden, no row is selected and
    // "Valider" stays disabled.
    for (int i = 0; i < ListeFeuilles->count() && ligne < 0; ++i)
        if (visible[size_t(i)])
            ligne = i;
    if (ligne >= 0)
        ListeFeuilles->setCurrentRow(ligne, QItemSelectionModel::ClearAndSelect);
    // Sets the button state explicitly as well, so it is also right when no row was selected.
    BtnValider->setEnabled(!ListeFeuilles->selectedItems().isEmpty());
    ihm::ui().executer(*this);
    // The number counts list rows, not workbook sheets. With sheets {"Bases", "Etude", "Export
    // 1"}, choosing "Export 1" (row 1) gives "2".
    return QString::number(FeuilleChoisie);
}

void ChoixFeuille::BtnValider_Click()
{
    const QList<QListWidgetItem*> lignes = ListeFeuilles->selectedItems();
    if (lignes.isEmpty())
        return;
    // The calibration sheet holds no study: the user chooses again.
    if (lignes.first()->data(Qt::UserRole).toString() == lecteur::FeuilleCalage()) {
        ihm::ui().message(lecteur::MessageFeuilleCalage());
        return;
    }
    // Row 0 becomes 1, keeping -1 free for "no choice".
    FeuilleChoisie = ListeFeuilles->row(lignes.first()) + 1;
    accept();
}

void ChoixFeuille::BtnAnnuler_Click()
{
    FeuilleChoisie = -1;
    reject();
}

// A double-click goes through the same checks, including the calibration refusal.
void ChoixFeuille::ListeFeuilles_DblClick() { BtnValider_Click(); }

void ChoixFeuille::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Goes through the button's handler so FeuilleChoisie is reset exactly as with "Annuler".
        BtnAnnuler_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void ChoixFeuille::closeEvent(QCloseEvent* e)
{
    FeuilleChoisie = -1;
    QDialog::closeEvent(e);
}
