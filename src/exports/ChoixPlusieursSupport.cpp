/*
 * The pole chooser dialog and the helpers that share its result. The result lives in two globals:
 * ggAppuisChoisis holds the names and ggNbAppuisChoisis their count. AfficherFeuille builds the
 * dialog, whose constructor lays out the widgets in twips and then calls Form_Load to fill the
 * list from the study with a preselection. Validating collects the selected names through
 * RetientAppuisChoisis; every other way of closing sets the count to 0. Callers then read the
 * count, or ask EstAppuiChoisi about a name.
 */
#include "exports/ChoixPlusieursSupport.h"
#include "controls/Ecran.h"
#include "controls/FenetreUnique.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

std::vector<bool> PreselectionAppuis(const clsZORCol& etude, bool optRemplacementSeulement)
{
    std::vector<bool> choisis;
    // There is one entry per pole, in study order, so entry i matches list row i in Form_Load.
    for (const ZORPtr& zor : etude)
        choisis.push_back(!optRemplacementSeulement || bool(zor->SupportRemplacement));
    return choisis;
}

void RetientAppuisChoisis(const QStringList& noms)
{
    // 501 slots as the rest of the program expects, more when the choice needs them.
    const size_t taille = std::max<size_t>(501, size_t(noms.size()));
    // The array only grows, so slots past the new count may keep older names; readers must stop at
    // ggNbAppuisChoisis.
    if (ggAppuisChoisis.size() < taille)
        ggAppuisChoisis.resize(taille);
    ggNbAppuisChoisis = 0;
    for (const QString& n : noms)
        ggAppuisChoisis[size_t(ggNbAppuisChoisis++)] = n;
}

bool EstAppuiChoisi(const QString& nom)
{
    // The loop is bounded by both the count and the array's size.
    for (int i = 0; i < ggNbAppuisChoisis && size_t(i) < ggAppuisChoisis.size(); ++i)
        if (ggAppuisChoisis[size_t(i)] == nom)
            return true;
    return false;
}

void ChoixPlusieursSupport::AfficherFeuille(const QString& Titre, bool optRemplacementSeulement)
{
    ChoixPlusieursSupport fenetre(Titre, optRemplacementSeulement);
    // reject already sets the count to 0; this line also covers any other result that is not an
    // acceptance.
    if (ihm::ui().executer(fenetre) != QDialog::Accepted)
        ggNbAppuisChoisis = 0;
}

ChoixPlusieursSupport::ChoixPlusieursSupport(const QString& Titre, bool optRemplacementSeulement)
    : m_optRemplacementSeulement(optRemplacementSeulement)
{
    setObjectName(QStringLiteral("ChoixPlusieursSupport"));
    setWindowTitle(QStringLiteral("Choix appuis"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Sizes and positions are given in twips and converted to pixels by ecran.
    setFixedSize(ecran::px(5250), ecran::px(6780));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ecran::couleur(ecran::couleurs::GrisFenetre));
    setPalette(pal);
    QFont police(QStringLiteral("Sans Serif"));
    police.setPointSizeF(8.25);
    police.setBold(true);
    setFont(police);

    lblDescription = new QLabel(QStringLiteral("Description"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    // Down to the frame (555 twips in the design) so that three lines of the
    // explanation show whole.
    ecran::placer(lblDescription, 210, 120, 4965, 630);
    QFont normale = police;
    normale.setBold(false);
    lblDescription->setFont(normale);
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette bleu = lblDescription->palette();
    bleu.setColor(QPalette::WindowText, ecran::couleur(ecran::couleurs::Bleu));
    lblDescription->setPalette(bleu);

    Frame3D1 = new QFrame(this);
    Frame3D1->setObjectName(QStringLiteral("Frame3D1"));
    Frame3D1->setFrameShape(QFrame::StyledPanel);
    ecran::placer(Frame3D1, 150, 750, 2325, 5295);
    NumSup = new QListWidget(Frame3D1);
    NumSup->setObjectName(QStringLiteral("NumSup"));
    // The user can add or extend a selection with Ctrl and Shift.
    NumSup->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With sorting off, list rows stay in study order, so item(i) matches choisis[i].
    NumSup->setSortingEnabled(false);
    ecran::placer(NumSup, 120, 240, 2055, 4905);

    Options = new QFrame(this);
    Options->setObjectName(QStringLiteral("Options"));
    Options->setFrameShape(QFrame::StyledPanel);
    ecran::placer(Options, 150, 6150, 2295, 555);
    BtnAnnuler = new QPushButton(QStringLiteral("&Annuler"), Options);
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    ecran::placer(BtnAnnuler, 120, 180, 1035, 315);
    BtnValider = new QPushButton(QStringLiteral("&Valider"), Options);
    BtnValider->setObjectName(QStringLiteral("BtnValider"));
    ecran::placer(BtnValider, 1200, 180, 975, 315);
    // Enter validates the choice.
    BtnValider->setDefault(true);
    BtnValider->setAutoDefault(true);
    BtnAnnuler->setAutoDefault(false);
    setTabOrder(BtnValider, BtnAnnuler);
    setTabOrder(BtnAnnuler, NumSup);
    connect(BtnValider, &QPushButton::clicked, this, &ChoixPlusieursSupport::BtnValider_Click);
    connect(BtnAnnuler, &QPushButton::clicked, this, &ChoixPlusieursSupport::BtnAnnuler_Click);

    lblDescription->setText(Titre);
    // Form_Load must run after NumSup exists, since it fills it.
    Form_Load();
}

void ChoixPlusieursSupport::Form_Load()
{
    // Centred on the main window.
    const int gauche = (fenetres::largeurPrincipale() - ecran::twips(width())) / 2;
    ecran::deplacer(this, gauche, 600);
    NumSup->clear();
    const clsZORCol& etude = *ggZORCol();
    const std::vector<bool> choisis = PreselectionAppuis(etude, m_optRemplacementSeulement);
    int i = 0;
    for (const ZORPtr& zor : etude) {
        // Two poles with the same name show as two rows, and both selected put the name twice.
        NumSup->addItem(zor->Support->Nom);
        if (choisis[size_t(i)])
            NumSup->item(i)->setSelected(true);
        ++i;
    }
    ihm::ui().pointeur(ihm::Pointeur::Fleche);
}

void ChoixPlusieursSupport::BtnValider_Click()
{
    QStringList noms;
    // Names are collected in list order, which is study order.
    for (int i = 0; i < NumSup->count(); ++i)
        if (NumSup->item(i)->isSelected())
            noms << NumSup->item(i)->text();
    RetientAppuisChoisis(noms);
    accept();
}

void ChoixPlusieursSupport::BtnAnnuler_Click() { reject(); }

void ChoixPlusieursSupport::reject()
{
    // The count is cleared before closing, so names left in the slots are no longer reported as
    // chosen.
    ggNbAppuisChoisis = 0;
    QDialog::reject();
}
