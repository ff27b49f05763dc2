#pragma once
// The real user interface behind the seam: Qt message boxes, file dialogs,
// override cursor and the event loop.
#include "model/Ihm.h"
#include <QElapsedTimer>
#include <QMessageBox>
#include <memory>

class InterfaceWidgets : public ihm::Interface {
public:
    // The program's message box over the active window: its caption, the
    // text (scrolling when it is taller than the screen) and the buttons.
    static std::unique_ptr<QMessageBox> boite(QMessageBox::Icon icone, const QString& texte,
                                              QMessageBox::StandardButtons boutons);
    void message(const QString& texte) override;
    bool confirmer(const QString& texte) override;
    bool confirmerArret(const QString& texte) override;
    QString fichierOuvrir(const QString& titre, const QString& filtre, const QString& nomInitial) override;
    QString fichierEnregistrer(const QString& titre, const QString& filtre, const QString& nomInitial) override;
    int executer(QDialog& dialogue) override;
    void pointeur(ihm::Pointeur p) override;
    void evenementsEnAttente() override;
    void bip() override;
    bool ouvrirDocument(const QString& chemin) override;
    bool lancerProgramme(const QString& programme, const QStringList& arguments) override;

    // Room that a title bar takes beside its caption (icon, buttons, margins),
    // in pixels: a message box is at least its caption's width plus this.
    static constexpr int kLargeurBarreTitre = 160;
    // Shortest time between two runs of the pending events, in milliseconds.
    static constexpr qint64 kIntervalleEvenementsMs = 40;

private:
    bool m_surcharge = false;
    QElapsedTimer m_evenements; // since the pending events last ran
};
