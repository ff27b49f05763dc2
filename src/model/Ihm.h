#pragma once
// Everything that reaches the user outside a window's own controls goes
// through here: message boxes, file dialogs, modal answers, the mouse pointer,
// pending events, opening documents and starting programs. The application
// installs the real one; tests install a scripted one; without either, the
// messages go to the error output (command-line tools).
#include <QString>
#include <QStringList>
#include <memory>

class QDialog;

namespace ihm {

enum class Pointeur { Defaut, Sablier, Fleche };

class Interface {
public:
    virtual ~Interface() = default;
    // Message box with an OK button only, no title of its own.
    virtual void message(const QString& texte) = 0;
    // Message box with OK and Cancel: true for OK.
    virtual bool confirmer(const QString& texte) = 0;
    // The same with the critical-stop icon (a deletion to confirm).
    virtual bool confirmerArret(const QString& texte) { return confirmer(texte); }
    // Common dialog: the chosen path, or empty when cancelled.
    virtual QString fichierOuvrir(const QString& titre, const QString& filtre, const QString& nomInitial) = 0;
    virtual QString fichierEnregistrer(const QString& titre, const QString& filtre, const QString& nomInitial) = 0;
    // Shows a window of ours modally and gives back its answer (QDialog::exec).
    virtual int executer(QDialog& dialogue) = 0;
    // Application-wide pointer: one setting, not a stack.
    virtual void pointeur(Pointeur p) = 0;
    // Lets pending events run once, without delivering user input.
    virtual void evenementsEnAttente() = 0;
    virtual void bip() = 0;
    // Opens a file with the system's viewer; false when it cannot.
    virtual bool ouvrirDocument(const QString& chemin) = 0;
    // Starts a program with its arguments (no shell); false when it cannot.
    virtual bool lancerProgramme(const QString& programme, const QStringList& arguments) = 0;
};

Interface& ui();
// Installs an interface and gives back the previous one.
std::unique_ptr<Interface> installer(std::unique_ptr<Interface> nouvelle);

// The one used when none is installed: messages on the error output, dialogs
// cancelled, modal windows answered 0.
class InterfaceConsole : public Interface {
public:
    void message(const QString& texte) override;
    bool confirmer(const QString& texte) override;
    QString fichierOuvrir(const QString&, const QString&, const QString&) override { return {}; }
    QString fichierEnregistrer(const QString&, const QString&, const QString&) override { return {}; }
    int executer(QDialog&) override { return 0; }
    void pointeur(Pointeur) override {}
    void evenementsEnAttente() override {}
    void bip() override {}
    bool ouvrirDocument(const QString&) override { return false; }
    bool lancerProgramme(const QString&, const QStringList&) override { return false; }
};

}
