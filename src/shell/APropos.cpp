#include "APropos.h"
#include "FenetreUnique.h"
#include "Globals.h"
#include "Journal.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
fenetres::Unique<APropos> g_apropos{fenetres::Place::Separee};
}

APropos::APropos(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("A PROPOS DE ZOR NX"));
    auto* l = new QVBoxLayout(this);
    Etiquette3 = new QLabel(QStringLiteral("ZOR NX : calcul de charge des appuis aériens"), this);
    QFont f = Etiquette3->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    Etiquette3->setFont(f);
    version = new QLabel(this);
    lblDate = new QLabel(this);
    Label4 = new QLabel(QStringLiteral("ZORNX est un logiciel de calcul de charge mis à disposition par Vantel pour la "
                                       "pose des câbles optique en aérien sur ses installations. "),
                        this);
    Label4->setWordWrap(true);
    Label5 = new QLabel(QStringLiteral("Il est destiné aux opérateurs autorisés à utiliser les appuis aériens de Vantel "
                                       "pour le déploiement de leurs réseaux optiques."),
                        this);
    Label5->setWordWrap(true);
    Label6 = new QLabel(QStringLiteral("Les résultats engagent l'opérateur qui réalise l'étude de charge."), this);
    Label6->setWordWrap(true);
    Label1 = new QLabel(QStringLiteral("Calcul selon les règles d'ingénierie de l'opérateur."), this);
    BtnFermer = new QPushButton(QStringLiteral("&FERMER"), this);
    connect(BtnFermer, &QPushButton::clicked, this, &APropos::BtnFermer_Click);
    for (QWidget* w : {static_cast<QWidget*>(Etiquette3), static_cast<QWidget*>(version),
                       static_cast<QWidget*>(lblDate), static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5),
                       static_cast<QWidget*>(Label6), static_cast<QWidget*>(Label1)})
        l->addWidget(w);
    l->addWidget(BtnFermer, 0, Qt::AlignRight);
    resize(520, 320);
}

void APropos::Form_Load()
{
    version->setText(QStringLiteral(" ZOR NX Version ") + QLatin1String(ggVersion) + QLatin1Char(' '));
    Utile::EcritLog(QStringLiteral("APropos:Form_Load"));
    lblDate->setText(QStringLiteral("07/07/2025"));
}

void APropos::BtnFermer_Click() { close(); }

APropos& aPropos() { return g_apropos(); }

bool aProposCharge() { return g_apropos.chargee(); }

void dechargeAPropos() { g_apropos.decharge(); }
