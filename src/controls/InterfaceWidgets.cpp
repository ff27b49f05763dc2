#include "InterfaceWidgets.h"
#include "Globals.h"
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

void InterfaceWidgets::message(const QString& texte)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(ggNomProgramme), texte, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool InterfaceWidgets::confirmer(const QString& texte)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(ggNomProgramme), texte,
                    QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
    return box.exec() == QMessageBox::Ok;
}

bool InterfaceWidgets::confirmerArret(const QString& texte)
{
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(ggNomProgramme), texte,
                    QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
    return box.exec() == QMessageBox::Ok;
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
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
