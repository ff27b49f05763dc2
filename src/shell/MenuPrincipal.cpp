#include "MenuPrincipal.h"
#include "Base.h"
#include "FenetreUnique.h"
#include "Globals.h"
#include "Journal.h"
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QVBoxLayout>

namespace {
fenetres::Unique<MenuPrincipal> g_menu{fenetres::Place::Separee};
}

MenuPrincipal::MenuPrincipal(QWidget* parent) : QMainWindow(parent)
{
    m_mdi = new QMdiArea(this);
    setCentralWidget(m_mdi);
    resize(1024, 720);

    FrameAttente = new QFrame(this);
    FrameAttente->setFrameShape(QFrame::Box);
    FrameAttente->setAutoFillBackground(true);
    auto* l = new QVBoxLayout(FrameAttente);
    auto* titre = new QLabel(QStringLiteral("Calcul en cours..."), FrameAttente);
    Label2 = new QLabel(FrameAttente);
    l->addWidget(titre);
    l->addWidget(Label2);
    FrameAttente->resize(260, 70);
    FrameAttente->hide();
}

void MenuPrincipal::MDIForm_Load()
{
    setWindowTitle(QString::fromLatin1(ggNomProgramme) + QStringLiteral(" Version : ") + QString::fromLatin1(ggVersion));
}

void MenuPrincipal::MDIForm_Unload()
{
    if (m_decharge)
        return;
    m_decharge = true;
    Utile::EcritLog(QStringLiteral("   Fermeture, err=") + ggDerniereErreur);
    Utile::EcritLog(QStringLiteral("MDIForm_Unload"));
    lectbd::FermeBase();
    QCoreApplication::quit();
}

void MenuPrincipal::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    FrameAttente->move((width() - FrameAttente->width()) / 2, (height() - FrameAttente->height()) / 2);
}

MenuPrincipal& menuPrincipal() { return g_menu(); }

bool menuPrincipalCharge() { return g_menu.chargee(); }
