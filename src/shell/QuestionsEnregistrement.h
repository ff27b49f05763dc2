#pragma once
// The two save questions, asked when the study on display has unsaved
// changes: Continuer before another study is opened, Quitter before the
// program ends. Each leaves ggAnnulation at -1 when the user cancels (button,
// Escape or close box), or when the save that was asked for did not happen
// (nothing then goes on as if it had been saved).
#include <QDialog>

class QLabel;
class QPushButton;

class QuestionEnregistrement : public QDialog {
    Q_OBJECT
public:
    QLabel* lblBoite = nullptr;
    QLabel* lblNomFichier = nullptr;
    QLabel* Label1 = nullptr;
    // Shown when "Enregistrer" replaces an annex saved earlier, naming it.
    QLabel* lblRemplacement = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnContinuer = nullptr;
    QPushButton* BtnAnnuler = nullptr;

    virtual void Form_Load();
    // Saves the study on display as the export command does, then unloads.
    void BtnEnregistrer_Click();
    void BtnContinuer_Click();
    void BtnAnnuler_Click();

protected:
    QuestionEnregistrement(const QString& titre, const QString& enregistrer, const QString& continuer,
                           QWidget* parent);
    // Escape, whichever control has the focus, is "&Annuler".
    void keyPressEvent(QKeyEvent* e) override;
    // So is the close box: closing the question never drops the changes.
    void closeEvent(QCloseEvent* e) override;

private:
    // The earlier annex the question has said "Enregistrer" replaces.
    QString m_remplacementAnnonce;
};

class Continuer : public QuestionEnregistrement {
    Q_OBJECT
public:
    explicit Continuer(QWidget* parent = nullptr);
    void Form_Load() override;
};

class Quitter : public QuestionEnregistrement {
    Q_OBJECT
public:
    explicit Quitter(QWidget* parent = nullptr);
};

// The question a save asks when the annex it writes changed since the study
// read or last saved it (another program, another window of this one, a
// file put in its place), is open in another program, or is an annex saved
// earlier that the study did not read: read the file as it is now, save all
// the same (into the file as it is now), replace it, save elsewhere, or
// cancel (also Escape and the close box). Only the choices that can be
// carried out are offered; "Enregistrer ailleurs" comes first when
// replacing the file would drop what someone else put in it.
class AnnexeModifiee : public QDialog {
    Q_OBJECT
public:
    enum Choix { Annuler, Relire, QuandMeme, Ailleurs, Remplacer };
    struct Offre {
        bool relire = true;     // the file is there to be read
        bool quandMeme = true;  // the file is there to be written into
        bool remplacer = false;  // an earlier annex the save may replace
        bool ailleursDabord = false;
    };
    explicit AnnexeModifiee(const QString& texte, QWidget* parent = nullptr);
    AnnexeModifiee(const QString& texte, const Offre& offre, QWidget* parent = nullptr);

    QLabel* lblTexte = nullptr;
    QPushButton* BtnRelire = nullptr;
    QPushButton* BtnQuandMeme = nullptr;
    QPushButton* BtnAilleurs = nullptr;
    QPushButton* BtnRemplacer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    Choix choix() const { return m_choix; }
    // The buttons offered, left to right.
    QList<QPushButton*> boutons() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    Choix m_choix = Annuler;
};
