// The program's message boxes on the screen: a text taller than the screen
// scrolls, and the box with its buttons stays on the screen.
#include "controls/InterfaceWidgets.h"
#include "UiScriptee.h"
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// n lines, or one paragraph of n items that the box wraps.
QString lignes(int n, bool paragraphe = false)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("Appui A%1 : coordonnées manquantes").arg(i, 4, 10, QLatin1Char('0'));
    return l.join(paragraphe ? QStringLiteral(", ") : QStringLiteral("\n"));
}

}

TEST(BoitesMessage, TexteLongDefilantBoutonsALEcran)
{
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    struct Cas {
        int lignes;
        bool paragraphe;
        QMessageBox::StandardButtons boutons;
        bool defile;
    };
    for (const Cas& c : {Cas{500, false, QMessageBox::Ok, true}, Cas{500, false, QMessageBox::Ok | QMessageBox::Cancel, true},
                         Cas{500, true, QMessageBox::Ok, true}, Cas{3, false, QMessageBox::Ok, false},
                         Cas{12, true, QMessageBox::Ok, false}}) {
        SCOPED_TRACE(QString::number(c.lignes).toStdString() + (c.paragraphe ? " en un paragraphe" : ""));
        const QString texte = lignes(c.lignes, c.paragraphe);
        auto box = InterfaceWidgets::boite(QMessageBox::NoIcon, texte, c.boutons);
        box->show();
        QApplication::processEvents();
        EXPECT_TRUE(ecran.contains(box->frameGeometry()))
            << box->frameGeometry().height() << " px de haut pour un écran de " << ecran.height();
        const QList<QAbstractButton*> boutons = box->buttons();
        ASSERT_EQ(boutons.size(), c.boutons == QMessageBox::Ok ? 1 : 2);
        for (const QAbstractButton* b : boutons) {
            EXPECT_TRUE(b->isVisible());
            EXPECT_TRUE(ecran.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->text().toStdString();
            EXPECT_TRUE(box->rect().contains(QRect(b->mapTo(box.get(), QPoint(0, 0)), b->size())));
        }
        // The whole text is there, in a scrolling area when it is long.
        auto* etiquette = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(etiquette, nullptr);
        EXPECT_EQ(etiquette->text(), texte);
        auto* defile = box->findChild<QScrollArea*>();
        EXPECT_EQ(defile != nullptr, c.defile);
        if (defile) {
            EXPECT_TRUE(defile->isVisible());
            EXPECT_GT(defile->verticalScrollBar()->maximum(), 0);
            EXPECT_TRUE(box->rect().contains(QRect(defile->mapTo(box.get(), QPoint(0, 0)), defile->size())));
            // The text shows whole beside the scroll bar: its lines, or the
            // paragraph wrapped to the width of the area.
            if (c.paragraphe) {
                EXPECT_TRUE(etiquette->wordWrap());
                EXPECT_LE(etiquette->width(), defile->viewport()->width());
                EXPECT_GE(etiquette->height(), etiquette->heightForWidth(etiquette->width()));
            } else {
                const int largeur = etiquette->fontMetrics().horizontalAdvance(texte.section(QLatin1Char('\n'), 0, 0));
                EXPECT_GE(defile->viewport()->width(), largeur);
            }
            defile->verticalScrollBar()->setValue(defile->verticalScrollBar()->maximum());
            photographie(*box, c.paragraphe ? QStringLiteral("message-500-appuis-paragraphe")
                                            : QStringLiteral("message-500-lignes"));
        }
        box->close();
    }
}

// A short message leaves room for the caption in the title bar: the box is as
// wide as the caption with the title bar's icon and buttons beside it (the
// caption read "Z…" over "Export terminé" alone). The text shows whole.
TEST(BoitesMessage, AssezLargePourSaLegende)
{
    QFont police = QApplication::font("QMdiSubWindowTitleBar");
    police.setBold(true);
    const int legende = QFontMetrics(police).horizontalAdvance(QStringLiteral("ZOR NX"));
    for (const QString& texte : {QStringLiteral("Export terminé"), QStringLiteral("OK"),
                                 QStringLiteral("Export terminé\r\nAnnexe C6 enregistrée : /un/dossier/assez/long/pour/"
                                                "dépasser/la/légende/CMD-42_C6.xlsx")}) {
        SCOPED_TRACE(texte.toStdString());
        auto box = InterfaceWidgets::boite(QMessageBox::NoIcon, texte, QMessageBox::Ok);
        box->show();
        QApplication::processEvents();
        EXPECT_EQ(box->windowTitle(), QStringLiteral("ZOR NX"));
        EXPECT_GE(box->width(), legende + InterfaceWidgets::kLargeurBarreTitre);
        auto* etiquette = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(etiquette, nullptr);
        // The text shows whole: on its lines, or wrapped (a path at its "/").
        if (etiquette->wordWrap())
            EXPECT_GE(etiquette->height(), etiquette->heightForWidth(etiquette->width()));
        else
            EXPECT_GE(etiquette->width(), etiquette->sizeHint().width());
        photographie(*box, QStringLiteral("message-court-%1").arg(texte.size()));
        box->close();
    }
}

// A text with a name of a million characters, or a long path without a blank,
// gives a box within the screen with its button on it; a text too long to be
// shown whole begins the box and goes, at more length, into its details.
TEST(BoitesMessage, NomTresLongDansLEcran)
{
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    const QString nomEnorme = QString(1000000, QLatin1Char('N'));
    const QString chemin = QStringLiteral("/home/etudes/") + QString(400, QLatin1Char('x')) + QStringLiteral(".xlsx");
    struct Cas {
        const char* nom;
        QString texte;
        bool details;
    };
    const Cas cas[] = {
        {"un million de caractères", QStringLiteral("L'appui ") + nomEnorme + QStringLiteral(" est introuvable."), true},
        {"chemin sans blanc", QStringLiteral("Le fichier ") + chemin + QStringLiteral(" ne peut pas être lu."), false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        auto box = InterfaceWidgets::boite(QMessageBox::NoIcon, c.texte, QMessageBox::Ok);
        box->show();
        QApplication::processEvents();
        EXPECT_TRUE(ecran.contains(box->frameGeometry()))
            << box->frameGeometry().width() << "x" << box->frameGeometry().height() << " pour un écran de "
            << ecran.width() << "x" << ecran.height();
        for (const QAbstractButton* b : box->buttons()) {
            EXPECT_TRUE(b->isVisible());
            EXPECT_TRUE(ecran.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << b->text().toStdString();
        }
        auto* etiquette = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(etiquette, nullptr);
        // What the box shows is the text (the breaks it adds show nothing).
        const QString montre = etiquette->text().remove(QChar(0x200B));
        if (c.details) {
            EXPECT_TRUE(montre.startsWith(c.texte.left(1000)));
            EXPECT_LT(montre.size(), 30000);
            const QString details = box->detailedText().remove(QChar(0x200B));
            EXPECT_TRUE(details.startsWith(c.texte.left(50000)));
            EXPECT_GT(details.size(), montre.size());
        } else {
            EXPECT_EQ(montre, c.texte);
            EXPECT_TRUE(box->detailedText().isEmpty());
        }
        photographie(*box, c.details ? QStringLiteral("message-nom-enorme") : QStringLiteral("message-chemin-long"));
        box->close();
    }
}
