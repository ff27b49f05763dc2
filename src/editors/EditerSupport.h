#pragma once
// "APPUIS" / "APPUIS ERDF": the pole catalogue editor. The user narrows the
// catalogue down by nature and height, picks a reference, edits it, saves it
// (F3), deletes it after a confirmation, and prints the shown pole (F9).
// The lists run their handlers as plain functions: choosing a nature refills
// the heights, a height the poles, a pole the edit frame.
#include "FenetreEditeur.h"
#include "Records.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class EditerSupport : public editeurs::FenetreEditeur {
    Q_OBJECT
public:
    // The window, loaded on first reference; nothing when it is not loaded.
    static EditerSupport& Instance();
    static EditerSupport* SiChargee();

    void NatureR_Click();
    void HauteurR_Click();
    void Support_Click();
    void Nature_Click();
    void BtnSauver_Click();
    void BtnSupprimer_Click();
    void ImprimeSupport();
    void AfficheSupport(const clsSupport& p);
    void AfficheImage();
    clsSupport LitSaisieSupport() const;
    void Form_Resize();
    bool Form_KeyDown(int KeyCode) override;

    QGroupBox *CadreRech, *CadreEdit;
    QListWidget *NatureR, *HauteurR, *Support;
    QLabel *lblDescription, *lblRefMirald, *lblHauteur, *lblNature, *lblEffort, *lblEffortDP, *lblUnitEffortDP,
        *lblTau, *lblTauDP, *lblInfoDP, *ImageClasse;
    QLineEdit *RefMirald, *Hauteur, *Effort, *EffortDP, *Tau, *TauDP, *Description, *txtImage;
    QComboBox* Nature;
    QCheckBox* optRemplacement;
    QPushButton *BtnSauver, *BtnSupprimer, *BtnFermer;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class fenetres::Unique<EditerSupport>;
    EditerSupport();
    void Form_Load();
};

namespace editeurs {
// Path of a pole-type picture in the application folder's "BMP" folder;
// empty for a name that is empty or would leave that folder.
QString CheminImageType(const QString& nom);
}
