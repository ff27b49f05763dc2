/*
 * Base window and helpers for the reference data editors. The constructor sets an 8-point font,
 * and paintEvent fills the background with the window grey. Escape, F3 and F9 pressed in any
 * control, and every key the window itself receives, go through Form_KeyDown inside garde, so a
 * failing handler is reported instead of propagating. The free functions position controls in
 * twips, centre a window against the main window's width, bring a window or its MDI sub-window to
 * the front, and run the catalogue hook.
 */
#include "editors/FenetreEditeur.h"
#include "controls/Ecran.h"
#include "model/Erreur.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "refdb/lectbd.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>

namespace editeurs {

FenetreEditeur::FenetreEditeur(QWidget* parent) : QWidget(parent)
{
    // The layouts are given in twips for a font of 8 points.
    QFont police = font();
    police.setPointSize(8);
    setFont(police);
}

QWidget* FenetreEditeur::exterieur()
{
    QWidget* p = parentWidget();
    // inherits compares class names, so a subclass of QMdiSubWindow also counts as the frame.
    return (p && p->inherits("QMdiSubWindow")) ? p : this;
}

bool FenetreEditeur::Form_KeyDown(int KeyCode)
{
    if (KeyCode != 27)
        return false;
    BtnFermer_Click();
    return true;
}

void FenetreEditeur::BtnFermer_Click()
{
    // The window's single instance unloads it on its close event.
    close();
}

void FenetreEditeur::placeCentree(int largeur, int hauteur, int haut)
{
    QWidget* ext = exterieur();
    ext->resize(ecran::px(largeur), ecran::px(hauteur));
    // Subtract in twips, then convert: with a main width of 12000 and a width of 6000, the left
    // edge is 3000 twips.
    const int gauche = (largeurPrincipale() - largeur) / 2;
    ext->move(ecran::px(gauche), ecran::px(haut));
}

void FenetreEditeur::ecouteTouches()
{
    // Only controls that exist at this moment get the filter; controls added later bypass
    // Form_KeyDown.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool FenetreEditeur::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int code = codeTouche(static_cast<QKeyEvent*>(e)->key());
        // Only these three codes are intercepted; any other key, or one that Form_KeyDown
        // declines, goes on to the control.
        if (code == 27 || code == 114 || code == 120) {
            bool utilisee = false;
            garde([&] { utilisee = Form_KeyDown(code); });
            if (utilisee)
                return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void FenetreEditeur::keyPressEvent(QKeyEvent* e)
{
    bool utilisee = false;
    // Keys that reach the window itself are all offered to Form_KeyDown, not only the three codes.
    garde([&] { utilisee = Form_KeyDown(codeTouche(e->key())); });
    if (!utilisee)
        QWidget::keyPressEvent(e);
}

void FenetreEditeur::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ecran::couleur(ecran::couleurs::GrisFenetre));
}

int largeurPrincipale()
{
    if (fenetres::crochets().largeurPrincipale)
        return fenetres::crochets().largeurPrincipale();
    const QScreen* s = QApplication::primaryScreen();
    return s ? ecran::twips(s->availableGeometry().width()) : 0;
}

int codeTouche(int cleQt)
{
    switch (cleQt) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_F3:
        return 114;
    case Qt::Key_F9:
        return 120;
    default:
        return cleQt;
    }
}

void garde(const std::function<void()>& gestionnaire)
{
    try {
        gestionnaire();
    } catch (const std::exception& e) {
        // The handler may have left the hourglass showing, so the arrow is restored before the
        // message is shown.
        ihm::ui().pointeur(ihm::Pointeur::Fleche);
        signaleErreur(QStringLiteral("Erreur : "), e);
    }
}

QLabel* etiquette(QWidget* parent, const QString& texte, int gauche, int haut)
{
    auto* l = new QLabel(texte, parent);
    l->adjustSize();
    l->move(ecran::px(gauche), ecran::px(haut));
    return l;
}

QLineEdit* boite(QWidget* parent, int gauche, int haut, int largeur)
{
    auto* b = new QLineEdit(parent);
    // 285 twips is the box's height.
    ecran::placer(b, gauche, haut, largeur, 285);
    return b;
}

Crochets& crochets()
{
    // A function-local static, built on first call and shared by every editor.
    static Crochets c;
    return c;
}

void catalogueModifie()
{
    // An unset hook is an empty std::function, and calling it would throw, hence the test.
    if (crochets().catalogueModifie)
        garde(crochets().catalogueModifie);
}

void montre(FenetreEditeur& f)
{
    QWidget* ext = f.exterieur();
    f.show();
    if (auto* sw = qobject_cast<QMdiSubWindow*>(ext)) {
        // showNormal restores a minimised sub-window before it is raised and made the active one.
        sw->showNormal();
        sw->raise();
        if (QMdiArea* zone = sw->mdiArea())
            zone->setActiveSubWindow(sw);
        return;
    }
    ext->show();
    ext->raise();
    ext->activateWindow();
}

QString nombreAffiche(double x) { return Texte::CStr(x); }

double nombreStrict(const QString& texte) { return lectbd::NombreStrict(texte); }

}
