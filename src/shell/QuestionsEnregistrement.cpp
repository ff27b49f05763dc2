/*
 * Provides the save questions and the annexe dialog. QuestionEnregistrement is a modal dialog with
 * save, continue and cancel buttons; Continuer and Quitter only give it their title and button
 * texts. The result goes through the global ggAnnulation: cancel, Escape, the close box or a save
 * that does not succeed set it to -1, while continuing leaves it untouched. Form_Load fills in the
 * study's description and the replacement warning, so it must run before the dialog is shown.
 * AnnexeModifiee offers choices about the annexe file, shows only the choices the Offre allows and
 * stores the user's answer in m_choix.
 */
#include "shell/QuestionsEnregistrement.h"
#include "shell/CommandesFichier.h"
#include "model/Globals.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

QuestionEnregistrement::QuestionEnregistrement(const QString& titre, const QString& enregistrer,
                                               const QString& continuer, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(titre);
    setModal(true);
    auto* l = new QVBoxLayout(this);
    lblBoite = new QLabel(QStringLiteral("Attention : les données de "), this);
    lblNomFichier = new QLabel(this);
    lblNomFichier->setWordWrap(true);
    QFont gras = lblNomFichier->font();
    gras.setBold(true);
    lblNomFichier->setFont(gras);
    Label1 = new QLabel(QStringLiteral("ont été modifiées et non enregistrées"), this);
    l->addWidget(lblBoite);
    l->addWidget(lblNomFichier);
    l->addWidget(Label1);
    lblRemplacement = new QLabel(this);
    lblRemplacement->setWordWrap(true);
    lblRemplacement->hide();
    l->addWidget(lblRemplacement);
    l->addSpacing(12);
    auto* boutons = new QHBoxLayout;
    BtnEnregistrer = new QPushButton(enregistrer, this);
    BtnContinuer = new QPushButton(continuer, this);
    BtnAnnuler = new QPushButton(QStringLiteral("&Annuler"), this);
    // With autodefault off, no button becomes the default, so pressing Enter cannot save or
    // discard by accident.
    for (QPushButton* b : {BtnEnregistrer, BtnContinuer, BtnAnnuler}) {
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    l->addLayout(boutons);
    connect(BtnEnregistrer, &QPushButton::clicked, this, [this] { BtnEnregistrer_Click(); });
    connect(BtnContinuer, &QPushButton::clicked, this, [this] { BtnContinuer_Click(); });
    connect(BtnAnnuler, &QPushButton::clicked, this, [this] { BtnAnnuler_Click(); });
    setMinimumWidth(520);
}

void QuestionEnregistrement::Form_Load()
{
    lblNomFichier->setText(commandesFichier::DescriptionEnregistrement());
    // The annexe that will be replaced is kept so the save acts on exactly the annexe the warning
    // names; an empty name hides the warning.
    m_remplacementAnnonce = commandesFichier::AnnexeRemplacee();
    lblRemplacement->setText(m_remplacementAnnonce.isEmpty()
                                 ? QString()
                                 : commandesFichier::AvertissementRemplacement(m_remplacementAnnonce));
    lblRemplacement->setVisible(!m_remplacementAnnonce.isEmpty());
}

void QuestionEnregistrement::BtnEnregistrer_Click()
{
    // A save refused, failed or whose file was not chosen has said so: the
    // user stays where he was.
    if (!commandesFichier::EnregistreEtude(m_remplacementAnnonce))
        ggAnnulation = -1;
    // The dialog closes whether or not the save succeeds; only ggAnnulation tells the caller which
    // happened.
    accept();
}

void QuestionEnregistrement::BtnContinuer_Click() { accept(); }

void QuestionEnregistrement::BtnAnnuler_Click()
{
    ggAnnulation = -1;
    reject();
}

void QuestionEnregistrement::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        BtnAnnuler_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Closing with the close box counts as cancelling.
void QuestionEnregistrement::closeEvent(QCloseEvent* e)
{
    ggAnnulation = -1;
    QDialog::closeEvent(e);
}

Continuer::Continuer(QWidget* parent)
    : QuestionEnregistrement(QStringLiteral("ZOR NX"), QStringLiteral("&Enregistrer et continuer"),
                             QStringLiteral("&Continuer sans enregistrer"), parent)
{
}

void Continuer::Form_Load()
{
    QuestionEnregistrement::Form_Load();
    setWindowTitle(QStringLiteral("ZOR NX"));
}

Quitter::Quitter(QWidget* parent)
    : QuestionEnregistrement(QStringLiteral("Quitter COMAC"), QStringLiteral("&Enregistrer et quitter"),
                             QStringLiteral("&Quitter sans enregistrer"), parent)
{
}

AnnexeModifiee::AnnexeModifiee(const QString& texte, QWidget* parent) : AnnexeModifiee(texte, Offre{}, parent) {}

AnnexeModifiee::AnnexeModifiee(const QString& texte, const Offre& offre, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ZOR NX : enregistrement de l'annexe"));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    lblTexte = new QLabel(texte, this);
    lblTexte->setWordWrap(true);
    lblTexte->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(lblTexte);
    l->addSpacing(12);
    auto* boutons = new QHBoxLayout;
    BtnRelire = new QPushButton(QStringLiteral("&Lire le fichier tel qu'il est"), this);
    BtnQuandMeme = new QPushButton(QStringLiteral("Enregistrer &quand même"), this);
    BtnAilleurs = new QPushButton(QStringLiteral("Enregistrer a&illeurs..."), this);
    BtnRemplacer = new QPushButton(QStringLiteral("&Remplacer le fichier"), this);
    BtnAnnuler = new QPushButton(QStringLiteral("&Annuler"), this);
    // Button order: Ailleurs comes first when offre.ailleursDabord is set and otherwise after
    // Remplacer; Annuler is always last. For example, with ailleursDabord false and relire false,
    // the row is QuandMeme, Remplacer, Ailleurs, Annuler.
    std::vector<std::pair<QPushButton*, Choix>> choix;
    if (offre.ailleursDabord)
        choix.push_back({BtnAilleurs, Ailleurs});
    choix.push_back({BtnRelire, Relire});
    choix.push_back({BtnQuandMeme, QuandMeme});
    choix.push_back({BtnRemplacer, Remplacer});
    if (!offre.ailleursDabord)
        choix.push_back({BtnAilleurs, Ailleurs});
    choix.push_back({BtnAnnuler, Annuler});
    for (const auto& [b, c] : choix) {
        b->setAutoDefault(false);
        // A choice that cannot be carried out is not offered.
        const bool offert = (c != Relire || offre.relire) && (c != Remplacer || offre.remplacer) &&
                            (c != QuandMeme || offre.quandMeme);
        b->setEnabled(offert);
        b->setVisible(offert);
        // A button that is not offered stays a child of the dialog but is never put in the row, so
        // boutons() leaves it out.
        if (!offert)
            continue;
        boutons->addWidget(b);
        // The explicit copy c = c is needed because a structured binding cannot be captured before
        // C++20.
        connect(b, &QPushButton::clicked, this, [this, c = c] {
            m_choix = c;
            if (c == Annuler)
                reject();
            else
                accept();
        });
    }
    l->addLayout(boutons);
    setMinimumWidth(620);
}

QList<QPushButton*> AnnexeModifiee::boutons() const
{
    QList<QPushButton*> r;
    // The button row was added to the layout last, so it is the final item; the result lists the
    // offered buttons in display order.
    const QLayout* l = layout()->itemAt(layout()->count() - 1)->layout();
    for (int i = 0; i < l->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(l->itemAt(i)->widget()))
            r << b;
    return r;
}

void AnnexeModifiee::keyPressEvent(QKeyEvent* e)
{
    // Escape gives the same result as the Annuler button, which is always offered.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        m_choix = Annuler;
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}
