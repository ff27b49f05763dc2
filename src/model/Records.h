#pragma once
// The study's records: a pole, a direction (one span of one level), a climatic
// hypothesis and a cable type. Plain records with public fields, shared by
// reference between their holders (std::shared_ptr).
#include <QString>
#include <array>
#include <memory>

// Yes/No codes of the study options and of the pole's Yes/No fields.
namespace CodesOuiNon {
constexpr int NonRenseigne = 0;
constexpr int Oui = 1;
constexpr int Non = 2;
}

// Verdict colours, &HBBGGRR (red in the low byte).
namespace CouleursVerdict {
constexpr int Vert = 0xC000;
constexpr int Orange = 0x80FF;
constexpr int Rouge = 0xFF;
constexpr int NonCalcule = 0;
constexpr int Gris = 0xC0C0C0;
// Colours written by the workbook exports.
constexpr int VertExcel = 0x50D092;
constexpr int OrangeExcel = 0x46AAFA;
constexpr int RougeExcel = 0xFF;
}

class clsSupport {
public:
    QString Nom;
    QString NomComplet;
    double Hauteur = 7;
    double Omega = 0;
    QString Classe = QStringLiteral("NX");
    QString Nature = QStringLiteral("NX");
    double EffortN = 0;
    double EffortDisponibleAvantFibre = 0;
    double EffortDisponible = 0;
    QString Description;
    QString RefMirald;
    QString AncienNom;
    double Tau = 0;
    double EffortDP = 0;
    double TauDP = 0;
    double HSol = 0;
    int ForfaitBranchementsTV = 0;
    int ForfaitBranchementsFO = 0;
    QString NbBoitiers;
    QString TypeBoitier;
    int optPoseRehausse = 0;
    int optLovage = 0;
    QString optTransitionAS;
    double TransitionDistance = 0;
    int optUtilisable = 0;
    QString Vehicule;
    QString Strategique;
    int DemandeHauteur = 0;
    bool ProposeMetalSimpleRemplacementMoiseBois = false;
    QString CauseDemandeHauteur;
    bool optBranchementsFibreIdentique = false;
    int TypePBFibreExistant = 0;
    int ElementBase = 0;
    int ElementRemplacement = 0;
    double FXGlobal = 0;
    double FYGlobal = 0;
    double EffortDispoMin = 0;
    double EffortDispoMinSansFibre = 0;
    double EffortMaxi = 0;
    double EffortAComparer = 0;
    double EffortAComparerSansFibre = 0;
    double EffortMaxiSansFibre = 0;
    // The last calculation of this pole failed somewhere (a catalogue row it
    // needed, or a step): its efforts cannot be trusted and its verdict is red.
    bool CalculIncomplet = false;
    int nb59 = 0;
    double X = 0;
    double Y = 0;
    int Num = 0;
    int Couleur = 0;
    int CouleurSansFibre = 0;
    int CouleurRemplacement = 0;
    bool ADirectionAjoutee = false;
    int TypeBranchementElec = 0;
    QString Declassement;
    int o_Visuel = 0;
    int o_ControleVerticalite = 0;
    int o_ControleFlambement = 0;
    int o_VoisinageERDF = 0;
    int o_PointeCarree = 0;
    int o_Secousses = 0;
    int o_Percussion = 0;
    int o_EtiquetteJaune = 0;
    QString Milieu;
    QString VoisinageElec;
    QString posx;
    QString posy;
    QString Adresse;
    QString Commentaire;
    QString CommentaireHauteur;
    QString Image;

    // Indexed values: hypothesis i (0 to 3) or level i (0 to 3).
    double EffortMaxiHypo(int i) const;
    void EffortMaxiHypo(int i, double valeur);
    double EffortMaxiHypoSansFibre(int i) const;
    void EffortMaxiHypoSansFibre(int i, double valeur);
    double Effort(int i) const;
    void Effort(int i, double valeur);

    bool EstMetal() const;
    bool EstBois() const;
    bool EstERDF() const;
    static QString OptionRemplacementStr(int OptionRemplacement);
    double HauteurSuperieure() const;

private:
    std::array<double, 4> m_EffortMaxiHypo{};
    std::array<double, 4> m_EffortMaxiHypoSansFibre{};
    std::array<double, 4> m_Effort{};
};

class clsDirTV {
public:
    double Angle = 0;
    double Portee = 0;
    QString Cable;
    double Parame0 = 0;
    double Tension0 = 0;
    int TensionSaisie = 0;
    double teta0 = 15;
    double L = 0;
    double H = 0;
    double Eta = 0;
    QString SupportAdjacent;
    double Fleche = 0;
    bool ReleveFleche = false;
    double Distance = 0;
    double EffortMaxi = 0;
    int NbFils = 0;
    int NumDir = 0;
    bool EstDirectionAjoutee = false;
};

class clsHypo {
public:
    QString Nom;
    QString Volt;
    QString Description;
    double Teta = 0;
    double Prcond = 0;
    double Lambda = 0;
    int Complementaire = 0;
};

class clsCable {
public:
    int Id = 0;
    QString Nom;
    QString Code;
    QString TypeCable;
    double Secnom = 0;
    double Sec = 0;
    double Diac = 0;
    double MCond = 0;
    double E = 0;
    double Alpha = 0;
    double Rupt = 0;
    int ElementBase = 0;
    QString Description;
};

using SupportPtr = std::shared_ptr<clsSupport>;
using DirTVPtr = std::shared_ptr<clsDirTV>;
using HypoPtr = std::shared_ptr<clsHypo>;
using CablePtr = std::shared_ptr<clsCable>;
