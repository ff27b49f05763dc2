#pragma once
// The real user interface behind the seam: Qt message boxes, file dialogs,
// override cursor and the event loop.
#include "Ihm.h"

class InterfaceWidgets : public ihm::Interface {
public:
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

private:
    bool m_surcharge = false;
};
