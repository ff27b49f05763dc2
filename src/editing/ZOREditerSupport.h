#pragma once
// "Données de l'appui": the studied pole of the current pole calculation,
// its catalogue type chosen by nature, height and reference, the attachment
// height of each level, its equipment, surroundings, field tests and photos.
// One window for the program; its validation at entry stage 0 leads to the
// direction editor.
#include "editing/Outils.h"
#include "model/clsZOR.h"
#include <QLineEdit>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;

// Sketch of a pole with its levels numbered from the top.
class CroquisAppui : public QWidget {
    Q_OBJECT
public:
    CroquisAppui(int niveaux, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_niveaux;
};

class ZOREditerSupport : public edition::FenetreEdition {
    Q_OBJECT
public:
    explicit ZOREditerSupport(QWidget* parent = nullptr);

    // Shows the window modally; true when "&Valider" accepted the data.
    bool AfficherFeuille();

    // Identity.
    QLabel *lblDonneeSupport{};
    QLineEdit *Nom{}, *Adresse{}, *X{}, *Y{};
    Etiquette *lblRemplacement{};
    // Type.
    QComboBox *Nature{}, *Hauteur{}, *TypeSupport{};
    Etiquette *lblClasse{}, *lblDescription{}, *RefMirald{}, *lblHorsSol{};
    QGroupBox *FrameTypeAppui{};
    QLabel *ImageClasse{};
    QGroupBox *FrameImage{};
    QLabel *ImageSupport{};
    QPushButton *BtnFermerImage{};
    // Levels.
    QLabel *lblOrientation{};
    std::array<QLabel*, 4> lblNappe{};
    std::array<QLineEdit*, 4> HAccro{};
    std::array<QLabel*, 4> lblNappem{};
    CroquisAppui *Frame1{}, *FrameERDF{};
    // Connections and equipment.
    QGroupBox *FrameBranchement{};
    QComboBox *Branchements{};
    CaseVB *optBranchementsTel{};
    QComboBox *cbBoitier{}, *cbNbBoitiers{}, *cbTransitionAS{};
    edition::Paire optPoseRehausse{}, optLovage{};
    QLabel *lblTransitionExistante{}, *lblTransitionDistance{};
    QLineEdit *TransitionDistance{};
    // Surroundings.
    QComboBox *ListeStrategique{}, *ListeVehicule{}, *ListeMilieu{}, *ListeVoisinageElec{};
    // Tests and security.
    edition::Paire optVisuel{}, optPercussion{}, optSecousses{}, optPointeCarree{}, optEtiquetteJaune{};
    edition::Paire optControleVerticalite{}, optControleFlambement{}, optVoisinageERDF{};
    QLabel *lblDeclassement{};
    QComboBox *cbDeclassement{};
    CaseVB *optUtilisable{};
    edition::TexteMultiligne *Commentaire{};
    // Photos.
    std::array<QLabel*, 4> Photo{};
    std::array<QPushButton*, 4> BtnPhoto1{}, BtnSupprimePhoto{};
    QPushButton *BtnValider{}, *BtnAnnuler{};

    // Window-level state.
    bool mValide = false;
    bool mSaisieOK = false;
    ZORPtr mZORInitial;
    // The study and the pole the window was opened on.
    edition::Attache mAttache;
    // What the boxes showed once loaded: a box left so keeps the stored value.
    std::array<QString, 4> mHAccroCharges;
    bool mHauteursChargees = false;
    QString mTransitionChargee, mXCharge, mYCharge;
    bool mVignette = false;
    bool mChargement = false;
    QString mNomInitial;

    // Handlers.
    void Nature_Click();
    void Hauteur_Click();
    void TypeSupport_Click();
    void lblClasse_Click();
    void lblDescription_Click();
    void BtnFermerImage_Click();
    void optVisuel_Click(int Index);
    void optPercussion_Click(int Index);
    void optSecousses_Click(int Index);
    void optPointeCarree_Click(int Index);
    void optEtiquetteJaune_Click(int Index);
    void optControleVerticalite_Click(int Index);
    void optControleFlambement_Click(int Index);
    void optVoisinageERDF_Click(int Index);
    void optPoseRehausse_Click(int Index);
    void optLovage_Click(int Index);
    void cbDeclassement_Click();
    void cbTransitionAS_Click();
    void BtnValider_Click();
    void BtnAnnuler_Click();
    void BtnPhoto1_Click(int Index);
    void BtnSupprimePhoto_Click(int Index);
    void Photo_DblClick(int Index);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Form_KeyDown(int KeyCode, int Shift) override;
    void CaseFermeture() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construit();
    void etatInitial();
    void ChargeValeurs();
    void SauveValeurs();
    // Pair rule, then for the field tests the usability rule.
    void paireTest(const edition::Paire& p, int Index);
    void montrePhoto(int i, const QString& chemin);
    // Photo k (1 to 4) of the pole the window was opened on, by its stored
    // name; empty when there is none to have (no folder, a pole without name).
    QString fichierPhoto(int k) const;
    void renomme(const QString& ancien, const QString& nouveau);
    // Carries the pole's photo files from its old name to its new one, never
    // over a file already there (then says which photos keep the old name).
    void rafraichitListeSup(const QString& nom);
};

// The window, created on its first reference and kept for the program.
ZOREditerSupport& zorEditerSupport();
bool zorEditerSupportCree();

namespace edition {
// The picture of a pole type: "<application folder>/BMP/<name>"; empty for a
// name that is empty or would lead out of that folder.
QString CheminImageType(const QString& image);
// What a pole validated at entry stage 0 opens next: the direction editor,
// modally (true when it validated); nothing happens while it is unset.
std::function<bool()>& editeurDirectionsModal();
// True when a and b hold the same of what the pole editor stores.
bool memesDonnees(const clsSupport& a, const clsSupport& b);
}
