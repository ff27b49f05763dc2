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
    double Hauteur = 7; // m, total height
    double Omega = 0; // grades, orientation of the pole on the plan
    QString Classe = QStringLiteral("NX");
    QString Nature = QStringLiteral("NX");
    double EffortN = 0; // kN, nominal effort (catalogue)
    double EffortDisponibleAvantFibre = 0; // daN, as shown
    double EffortDisponible = 0; // daN, as shown
    QString Description;
    QString RefMirald;
    QString AncienNom;
    double Tau = 0; // ratio of the efforts across and along (0: equal)
    double EffortDP = 0; // kN, effort across under the DP hypothesis (catalogue)
    double TauDP = 0; // ratio, under the DP hypothesis
    double HSol = 0; // m, height above ground
    int ForfaitBranchementsTV = 0;
    int ForfaitBranchementsFO = 0;
    QString NbBoitiers;
    QString TypeBoitier;
    int optPoseRehausse = 0;
    int optLovage = 0;
    QString optTransitionAS;
    double TransitionDistance = 0; // m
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
    double FXGlobal = 0; // N
    double FYGlobal = 0; // N
    double EffortDispoMin = 0; // N, least available effort
    double EffortDispoMinSansFibre = 0; // N, the same without the added fibre
    double EffortMaxi = 0; // N, effort of the dimensioning hypothesis
    double EffortAComparer = 0; // kN, nominal effort it is compared with
    double EffortAComparerSansFibre = 0; // kN, the same without the added fibre
    double EffortMaxiSansFibre = 0; // N, the same without the added fibre
    // The last calculation of this pole failed somewhere (a catalogue row it
    // needed, or a step): its efforts cannot be trusted and its verdict is red.
    bool CalculIncomplet = false;
    // The first value of its catalogue row that the calculation needs and that
    // is no number, described for a message; empty when the row is sound.
    QString DefautCatalogue;
    int nb59 = 0;
    double X = 0; // m, plan position
    double Y = 0; // m, plan position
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

    // Indexed values: hypothesis i (0 to 3) or level i (0 to 3); efforts in N.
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
    double Angle = 0; // grades, from the pole's orientation
    double Portee = 0; // m, span
    QString Cable;
    double Parame0 = 0; // m, tension parameter (tension over linear weight)
    double Tension0 = 0; // tension as entered, kept with the direction
    int TensionSaisie = 0;
    double teta0 = 15; // °C, reference temperature
    double L = 0; // N, tension brought to the height above ground
    double H = 0; // N, half the span's wind load brought to the height above ground
    double Eta = 0; // ratio of the height above ground to the attachment height
    QString SupportAdjacent;
    double Fleche = 0; // m, sag
    bool ReleveFleche = false;
    double Distance = 0; // m
    double EffortMaxi = 0; // N, effort of the direction under the dimensioning hypothesis
    int NbFils = 0;
    int NumDir = 0;
    bool EstDirectionAjoutee = false;
    // Where the direction was before the cables of its pole were moved down
    // one level for a replacement pole: the level (0 to 2) and its rank on
    // that level (from 0); -1 for a direction that was not moved with them
    // (none was, or it came after the move). It goes with the direction
    // wherever the direction goes, so that "Retour appui initial" puts it
    // back.
    int NappeAvant = -1;
    int RangAvant = -1;
    bool APlaceAvant() const { return NappeAvant >= 0 && RangAvant >= 0; }
    void OubliePlaceAvant() { NappeAvant = RangAvant = -1; }
};

class clsHypo {
public:
    QString Nom;
    QString Volt;
    QString Description;
    double Teta = 0; // °C
    double Prcond = 0; // Pa, wind pressure on conductors
    double Lambda = 0; // factor, no unit
    int Complementaire = 0;
};

class clsCable {
public:
    int Id = 0;
    QString Nom;
    QString Code;
    QString TypeCable;
    double Secnom = 0; // mm², nominal section
    double Sec = 0; // m² (read from mm²)
    double Diac = 0; // m, diameter (read from mm)
    double MCond = 0; // kg/m, linear mass
    double E = 0; // N/m², Young's modulus (read from daN/mm²)
    double Alpha = 0; // 1/°C, expansion coefficient
    double Rupt = 0; // N, breaking load (read from daN)
    int ElementBase = 0;
    QString Description;
    // As clsSupport::DefautCatalogue.
    QString DefautCatalogue;
};

using SupportPtr = std::shared_ptr<clsSupport>;
using DirTVPtr = std::shared_ptr<clsDirTV>;
using HypoPtr = std::shared_ptr<clsHypo>;
using CablePtr = std::shared_ptr<clsCable>;
