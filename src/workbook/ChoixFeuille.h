#pragma once
// The window in which the user picks the study sheet of a workbook that has
// more than three sheets: every sheet but "Bases" and "Photos", in order.
#include <QDialog>
#include <QStringList>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

// The sheet an export wrote last among noms (those visible[i] says a
// spreadsheet shows): the last one named as the export names its sheets,
// "Export n" (a copy "Export 1_2" or "Export 1 (2)" a spreadsheet made of
// one is not one); without any, the last one whose name holds "Export ".
// -1 when none.
int DerniereFeuilleExport(const QStringList& noms, const std::vector<bool>& visibles = {});

class ChoixFeuille : public QDialog {
    Q_OBJECT
public:
    explicit ChoixFeuille(QWidget* parent = nullptr);

    // Offers the sheets of nomsFeuilles (all of them, in order) but "Bases"
    // and "Photos", shows the window modally through the seam and gives the
    // chosen line's position counted from 1, as text; "-1" without a choice.
    // The sheets named in masquees, which a spreadsheet does not show, are
    // said to be hidden and never offered selected.
    QString AfficherFeuille(const QStringList& nomsFeuilles, const QStringList& masquees = {});
    // The words that follow the name of a hidden sheet in the list.
    static QString MentionMasquee();

    QLabel* lblRegleFTTH;
    QFrame* Frame3D1;
    QListWidget* ListeFeuilles;
    QFrame* Options;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;

    // -1 for no choice, otherwise the selected line counted from 1.
    int FeuilleChoisie = -1;

    void BtnValider_Click();
    void BtnAnnuler_Click();
    void ListeFeuilles_DblClick();

protected:
    // Escape anywhere in the window, like the close box, cancels.
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
