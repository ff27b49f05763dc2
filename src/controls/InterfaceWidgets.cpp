#include "controls/InterfaceWidgets.h"
#include "model/Globals.h"
#include <QApplication>
#include <algorithm>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QUrl>

namespace {

// What the window manager adds above and around a dialog (title bar, frame),
// kept free on the screen besides the box itself.
constexpr int kDecorationFenetre = 64;

// A text taller than the screen's available area goes into a scrolling area
// as high as the screen allows, so that the box and its buttons stay on
// screen; a shorter text keeps the box as it is. The text is measured as the
// box shows it: a line wider than half the screen (500 pixels at most) is
// wrapped to that width.
void texteDefilant(QMessageBox& box)
{
    auto* texte = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grille = qobject_cast<QGridLayout*>(box.layout());
    const QScreen* ecran = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!texte || !grille || !ecran)
        return;
    const QRect dispo = ecran->availableGeometry();
    const int largeurRenvoi = std::min(dispo.width() / 2, 500);
    texte->setWordWrap(false);
    const QSize naturelle = texte->sizeHint();
    const int autour = box.sizeHint().height() - naturelle.height();
    const bool renvoi = naturelle.width() > largeurRenvoi;
    int largeur = naturelle.width(), hauteur = naturelle.height();
    if (renvoi) {
        texte->setWordWrap(true);
        largeur = largeurRenvoi;
        hauteur = texte->heightForWidth(largeur);
    }
    const int hauteurMax = std::max(dispo.height() - autour - kDecorationFenetre, 0);
    if (hauteur <= hauteurMax) {
        texte->setWordWrap(false);
        return;
    }
    int ligne = 0, colonne = 0, lignes = 1, colonnes = 1;
    grille->getItemPosition(grille->indexOf(texte), &ligne, &colonne, &lignes, &colonnes);
    grille->removeWidget(texte);
    auto* defile = new QScrollArea(&box);
    defile->setObjectName(QStringLiteral("zor_texte_defilant"));
    defile->setFrameShape(QFrame::NoFrame);
    defile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    defile->setWidget(texte);
    defile->setWidgetResizable(true);
    defile->setFixedHeight(hauteurMax);
    // The text's width beside the scroll bar; wider than the box's wrapping
    // width when the text wraps, so that the box keeps it wrapped.
    defile->setMinimumWidth(largeur + defile->verticalScrollBar()->sizeHint().width() + (renvoi ? 1 : 0));
    grille->addWidget(defile, ligne, colonne, lignes, colonnes);
}

// The box is at least as wide as its caption in the title bar, with the
// window manager's icon and buttons beside it: a short text would otherwise
// give a box whose caption the title bar cuts short. The box sizes itself
// from its layout, which a spacer as wide as that widens.
void largeurDuTitre(QMessageBox& box)
{
    auto* grille = qobject_cast<QGridLayout*>(box.layout());
    if (!grille)
        return;
    QFont police = QApplication::font("QMdiSubWindowTitleBar");
    police.setBold(true);
    const int largeur = QFontMetrics(police).horizontalAdvance(box.windowTitle()) + InterfaceWidgets::kLargeurBarreTitre;
    grille->addItem(new QSpacerItem(largeur, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grille->rowCount(), 0, 1,
                    grille->columnCount());
}

// The text a box shows: at most kLongueurAffichee characters (a longer text
// then goes into the box's details, up to kLongueurDetails characters), and
// no run of characters without a
// break longer than kLongueurMot, so that the box wraps every line to its
// width (a long name or path otherwise makes a box wider than the screen).
constexpr qsizetype kLongueurAffichee = 20000;
constexpr qsizetype kLongueurMot = 30;
// The details hold the text up to this length: beyond, the box's text area
// would take long to lay out, for no reader.
constexpr qsizetype kLongueurDetails = 100000;

// The first n characters of t, a pair of UTF-16 halves kept whole.
QString debut(const QString& t, qsizetype n)
{
    if (t.size() <= n)
        return t;
    if (t.at(n - 1).isHighSurrogate())
        --n;
    return t.left(n) + QStringLiteral("…");
}

QString coupeMotsLongs(const QString& t)
{
    QString r;
    r.reserve(t.size() + t.size() / kLongueurMot);
    qsizetype mot = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isSpace()) {
            mot = 0;
        } else if (++mot > kLongueurMot && !c.isLowSurrogate()) {
            r += QChar(0x200B); // a break opportunity that shows nothing
            mot = 1;
        }
        r += c;
    }
    return r;
}

QString texteAffiche(const QString& texte)
{
    if (texte.size() > kLongueurAffichee)
        return coupeMotsLongs(debut(texte, kLongueurAffichee) + QStringLiteral("\n\n(texte complet dans les détails)"));
    return coupeMotsLongs(texte);
}

} // namespace

std::unique_ptr<QMessageBox> InterfaceWidgets::boite(QMessageBox::Icon icone, const QString& texte,
                                                     QMessageBox::StandardButtons boutons)
{
    auto box = std::make_unique<QMessageBox>(icone, QString::fromLatin1(ggNomProgramme), texteAffiche(texte), boutons,
                                             QApplication::activeWindow());
    if (texte.size() > kLongueurAffichee)
        box->setDetailedText(coupeMotsLongs(debut(texte, kLongueurDetails)));
    texteDefilant(*box);
    largeurDuTitre(*box);
    return box;
}

void InterfaceWidgets::message(const QString& texte) { boite(QMessageBox::NoIcon, texte, QMessageBox::Ok)->exec(); }

bool InterfaceWidgets::confirmer(const QString& texte)
{
    return boite(QMessageBox::NoIcon, texte, QMessageBox::Ok | QMessageBox::Cancel)->exec() == QMessageBox::Ok;
}

bool InterfaceWidgets::confirmerArret(const QString& texte)
{
    return boite(QMessageBox::Critical, texte, QMessageBox::Ok | QMessageBox::Cancel)->exec() == QMessageBox::Ok;
}

QString InterfaceWidgets::fichierOuvrir(const QString& titre, const QString& filtre, const QString& nomInitial)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), titre, nomInitial, filtre);
}

QString InterfaceWidgets::fichierEnregistrer(const QString& titre, const QString& filtre, const QString& nomInitial)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), titre, nomInitial, filtre);
}

int InterfaceWidgets::executer(QDialog& dialogue) { return dialogue.exec(); }

void InterfaceWidgets::pointeur(ihm::Pointeur p)
{
    if (p == ihm::Pointeur::Defaut) {
        if (m_surcharge)
            QApplication::restoreOverrideCursor();
        m_surcharge = false;
        return;
    }
    const QCursor c(p == ihm::Pointeur::Sablier ? Qt::WaitCursor : Qt::ArrowCursor);
    if (m_surcharge)
        QApplication::changeOverrideCursor(c);
    else
        QApplication::setOverrideCursor(c);
    m_surcharge = true;
}

void InterfaceWidgets::evenementsEnAttente()
{
    // A long loop lets the pending events run at each of its steps: they run
    // when the last run is older than a screen refresh or so, which keeps
    // the windows painted and the program responsive without spending the
    // loop's time in the event loop (each run repaints what changed and
    // speaks to the display server).
    if (m_evenements.isValid() && m_evenements.elapsed() < kIntervalleEvenementsMs)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_evenements.start();
}

void InterfaceWidgets::bip() { QApplication::beep(); }

bool InterfaceWidgets::ouvrirDocument(const QString& chemin)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}

bool InterfaceWidgets::lancerProgramme(const QString& programme, const QStringList& arguments)
{
    return QProcess::startDetached(programme, arguments);
}
