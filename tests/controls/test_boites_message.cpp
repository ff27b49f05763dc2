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

QString lignes(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("Appui A%1 : coordonnées manquantes").arg(i, 4, 10, QLatin1Char('0'));
    return l.join(QLatin1Char('\n'));
}

}

TEST(BoitesMessage, TexteLongDefilantBoutonsALEcran)
{
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    struct Cas {
        int lignes;
        QMessageBox::StandardButtons boutons;
        bool defile;
    };
    for (const Cas& c : {Cas{500, QMessageBox::Ok, true}, Cas{500, QMessageBox::Ok | QMessageBox::Cancel, true},
                         Cas{3, QMessageBox::Ok, false}}) {
        SCOPED_TRACE(c.lignes);
        const QString texte = lignes(c.lignes);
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
            // The longest line is shown whole beside the scroll bar.
            const int largeur = etiquette->fontMetrics().horizontalAdvance(texte.section(QLatin1Char('\n'), 0, 0));
            EXPECT_GE(defile->viewport()->width(), largeur);
            defile->verticalScrollBar()->setValue(defile->verticalScrollBar()->maximum());
            photographie(*box, QStringLiteral("message-500-lignes"));
        }
        box->close();
    }
}
