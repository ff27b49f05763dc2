#pragma once
// The pole chooser "Choix appuis": the poles of the study, some preselected,
// from which the user picks those to export. On "&Valider" the names of the
// selected entries, in list order, go into ggAppuisChoisis and their number
// into ggNbAppuisChoisis; any other closing leaves the number at 0.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QFrame;
class clsZORCol;

// Which poles of the study start selected: every pole, or only those for which
// a replacement or reinforcement pole has been chosen.
std::vector<bool> PreselectionAppuis(const clsZORCol& etude, bool optRemplacementSeulement);
// Records a choice as the chooser's validation does: the names in slots 0 to
// n - 1 (the array grows when needed and is never shrunk), their number n.
void RetientAppuisChoisis(const QStringList& noms);
// True when the name is one of the names chosen (exact comparison).
bool EstAppuiChoisi(const QString& nom);

class ChoixPlusieursSupport : public QDialog {
    Q_OBJECT
public:
    // Shows the chooser modally with the caller's explanation.
    static void AfficherFeuille(const QString& Titre, bool optRemplacementSeulement);

    ChoixPlusieursSupport(const QString& Titre, bool optRemplacementSeulement);

    void BtnValider_Click();
    void BtnAnnuler_Click();
    // Escape and the close box end here too: nothing is chosen.
    void reject() override;

    QLabel* lblDescription;
    QFrame* Frame3D1;
    QListWidget* NumSup;
    QFrame* Options;
    QPushButton* BtnAnnuler;
    QPushButton* BtnValider;

private:
    void Form_Load();
    bool m_optRemplacementSeulement;
};
