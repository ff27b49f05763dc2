/*
 * Builds the "about" dialog: a header with two logos painted in code, a title, version and date
 * labels, explanatory text, read-only contact fields and a close button. One instance is kept in
 * g_apropos and reached through aPropos, aProposCharge and dechargeAPropos. The constructor lays
 * out every widget, but the version and date labels stay empty until Form_Load fills them. The
 * button and the Escape key both end in BtnFermer_Click, which calls close().
 */
#include "APropos.h"
#include "FenetreUnique.h"
#include "FenetreUnique.h"
#include "Globals.h"
#include "Journal.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The single instance behind aPropos, aProposCharge and dechargeAPropos, kept with
// fenetres::Place::Separee.
fenetres::Unique<APropos> g_apropos{fenetres::Place::Separee};

// The program's logo: a pole with its cross-arm and two spans.
QPixmap logoAppui()
{
    // The pixmap is filled transparent so that the corners outside the disc show the dialog's own
    // background.
    QPixmap p(72, 72);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0, 120, 190));
    g.setPen(Qt::NoPen);
    // The disc is inset 2 px on each side of the 72 px square.
    g.drawEllipse(QRectF(2, 2, 68, 68));
    g.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    // The pole stands on x = 36, and its cross-arm runs from x = 22 to 50 at y = 22.
    g.drawLine(QPointF(36, 14), QPointF(36, 60));
    g.drawLine(QPointF(22, 22), QPointF(50, 22));
    g.setPen(QPen(QColor(255, 200, 0), 2));
    // Qt arc angles are in sixteenths of a degree, so each span starts at 200° and sweeps 140°
    // through the bottom of its ellipse, sagging like a cable. The first ellipse starts at x = -20
    // and the second ends at x = 92, so both run off the edges of the pixmap.
    g.drawArc(QRectF(-20, 18, 60, 24), 200 * 16, 140 * 16);
    g.drawArc(QRectF(32, 18, 60, 24), 200 * 16, 140 * 16);
    return p;
}

// The verdict colours of a pole, as a second logo.
QPixmap logoVerdicts()
{
    QPixmap p(72, 72);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor couleurs[3] = {QColor(0, 192, 0), QColor(255, 128, 0), QColor(255, 0, 0)};
    // Three 20 px discs sit at x = 6, 26 and 46, ending at 66 inside the 72 px width, coloured
    // green, orange and red in that order.
    for (int i = 0; i < 3; ++i) {
        g.setBrush(couleurs[i]);
        g.setPen(QPen(QColor(60, 60, 60), 1));
        g.drawEllipse(QRectF(6 + i * 20, 26, 20, 20));
    }
    QFont f = g.font();
    f.setBold(true);
    f.setPixelSize(14);
    g.setFont(f);
    g.setPen(QColor(0, 80, 140));
    // The text band runs from y = 50 to 70, just below the discs, which span y = 26 to 46.
    g.drawText(QRect(0, 50, 72, 20), Qt::AlignCenter, QStringLiteral("ZOR NX"));
    return p;
}

// Returns a frameless, read-only field, so its text can be selected and copied but not edited.
QLineEdit* texteLecture(const QString& t, QWidget* parent)
{
    auto* e = new QLineEdit(t, parent);
    e->setReadOnly(true);
    e->setFrame(false);
    e->setMinimumWidth(260);
    return e;
}
}

APropos::APropos(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("APropos"));
    setWindowTitle(QStringLiteral("A PROPOS DE ZOR NX"));
    auto* l = new QVBoxLayout(this);

    auto* entete = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setPixmap(logoAppui());
    Image2 = new QLabel(this);
    Image2->setPixmap(logoVerdicts());
    auto* titres = new QVBoxLayout;
    Etiquette3 = new QLabel(QStringLiteral("ZOR NX : calcul de charge des appuis aériens"), this);
    QFont f = Etiquette3->font();
    f.setBold(true);
    // The title is drawn 1.3 times the default point size.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    Etiquette3->setFont(f);
    Etiquette3->setWordWrap(true);
    version = new QLabel(this);
    lblDate = new QLabel(this);
    titres->addWidget(Etiquette3);
    titres->addWidget(version);
    titres->addWidget(lblDate);
    entete->addWidget(Image1);
    entete->addLayout(titres, 1);
    entete->addWidget(Image2);
    l->addLayout(entete);

    Label4 = new QLabel(QStringLiteral("ZORNX est un logiciel de calcul de charge mis à disposition par Vantel pour la "
                                       "pose des câbles optique en aérien sur ses installations. "),
                        this);
    Label5 = new QLabel(QStringLiteral("Il est destiné aux opérateurs autorisés à utiliser les appuis aériens de Vantel "
                                       "pour le déploiement de leurs réseaux optiques."),
                        this);
    Label6 = new QLabel(QStringLiteral("Chaque étude de charge engage l'opérateur qui la réalise et doit être jointe à "
                                       "sa demande d'accès aux appuis."),
                        this);
    for (QLabel* q : {Label4, Label5, Label6}) {
        q->setWordWrap(true);
        l->addWidget(q);
    }

    Label10 = new QLabel(QStringLiteral("Pour tout problème de téléchargement ou d'installation :"), this);
    l->addWidget(Label10);
    auto* contacts = new QGridLayout;
    Label2 = new QLabel(QStringLiteral("Sur le site : "), this);
    Text1 = texteLecture(QStringLiteral("https://zornx.example.org"), this);
    Label3 = new QLabel(QStringLiteral("ou à l'adresse mail : "), this);
    Text2 = texteLecture(QStringLiteral("assistance-zornx@example.org"), this);
    contacts->addWidget(Label2, 0, 0);
    contacts->addWidget(Text1, 0, 1);
    contacts->addWidget(Label3, 1, 0);
    contacts->addWidget(Text2, 1, 1);
    contacts->setColumnStretch(1, 1);
    l->addLayout(contacts);

    Label1 = new QLabel(QStringLiteral("Logiciel développé pour l'ingénierie des réseaux aériens de Vantel."), this);
    QFont fi = Label1->font();
    fi.setItalic(true);
    Label1->setFont(fi);
    l->addWidget(Label1);

    BtnFermer = new QPushButton(QStringLiteral("&FERMER"), this);
    // With autoDefault off, pressing Enter does not trigger the button as the dialog's default.
    BtnFermer->setAutoDefault(false);
    connect(BtnFermer, &QPushButton::clicked, this, &APropos::BtnFermer_Click);
    l->addWidget(BtnFermer, 0, Qt::AlignRight);
    // The width is fixed first so the wrapped labels have a known width; adjustSize then sizes the
    // height to fit them.
    setFixedWidth(560);
    adjustSize();
}

void APropos::Form_Load()
{
    // The version is read as Latin-1 and padded with one space on each side.
    version->setText(QStringLiteral(" ZOR NX Version ") + QLatin1String(ggVersion) + QLatin1Char(' '));
    Utile::EcritLog(QStringLiteral("APropos:Form_Load"));
    lblDate->setText(QStringLiteral("07/07/2025"));
}

void APropos::BtnFermer_Click() { close(); }

void APropos::Form_KeyDown(int KeyCode, int)
{
    // keyPressEvent passes 27 for Escape; every other key is ignored, and the Shift state is never
    // used.
    if (KeyCode == 27)
        BtnFermer_Click();
}

void APropos::keyPressEvent(QKeyEvent* e)
{
    // Escape unloads the window as "&FERMER" does (a dialog would only hide).
    if (e->key() == Qt::Key_Escape)
        Form_KeyDown(27, 0);
    else
        QDialog::keyPressEvent(e);
}

APropos& aPropos() { return g_apropos(); }

bool aProposCharge() { return g_apropos.chargee(); }

void dechargeAPropos() { g_apropos.decharge(); }
