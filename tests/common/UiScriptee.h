#pragma once
// A scripted user for tests: records every message in order and answers the
// dialogs from queues filled by the test.
#include "model/Ihm.h"
#include <QDialog>
#include <deque>
#include <functional>
#include <vector>

class UiScriptee : public ihm::Interface {
public:
    std::vector<QString> messages;
    std::vector<QString> confirmations;
    std::vector<QString> confirmationsArret;             // those asked with the critical-stop icon
    std::deque<bool> reponsesConfirmation;
    std::deque<QString> fichiers;                       // answers of the file dialogs
    std::deque<std::function<int(QDialog&)>> modales;   // answers of the modal windows
    std::vector<QString> documentsOuverts;
    bool visionneuse = true;                            // false: no program opens the documents
    std::vector<QStringList> programmesLances;
    std::vector<ihm::Pointeur> pointeurs;
    int bips = 0;
    int evenements = 0;
    std::function<void()> pendantEvenements;            // runs on each "pending events"

    void message(const QString& texte) override { messages.push_back(texte); }
    bool confirmer(const QString& texte) override;
    bool confirmerArret(const QString& texte) override
    {
        confirmationsArret.push_back(texte);
        return confirmer(texte);
    }
    QString fichierOuvrir(const QString&, const QString&, const QString&) override { return prochainFichier(); }
    QString fichierEnregistrer(const QString&, const QString&, const QString&) override { return prochainFichier(); }
    int executer(QDialog& d) override;
    void pointeur(ihm::Pointeur p) override { pointeurs.push_back(p); }
    void evenementsEnAttente() override;
    void bip() override { ++bips; }
    bool ouvrirDocument(const QString& chemin) override
    {
        documentsOuverts.push_back(chemin);
        return visionneuse;
    }
    bool lancerProgramme(const QString& programme, const QStringList& arguments) override
    {
        programmesLances.push_back(QStringList{programme} + arguments);
        return true;
    }

private:
    QString prochainFichier();
};

// Installs a fresh scripted user for the lifetime of the object.
class AvecUiScriptee {
public:
    AvecUiScriptee();
    ~AvecUiScriptee();
    UiScriptee& ui() { return *m_ui; }
    UiScriptee* operator->() { return m_ui; }

private:
    UiScriptee* m_ui;
    std::unique_ptr<ihm::Interface> m_ancienne;
};

// Folder of the files the tests leave for a person to look at.
QString dossierSortieTests();
// Saves a window's picture as <nom>.png into that folder.
void photographie(QWidget& w, const QString& nom);
