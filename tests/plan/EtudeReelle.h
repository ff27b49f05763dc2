#pragma once
// A study with the content engineers meet in the field, for the printed
// forms: long commune, operator, address and pole names with accents, long
// cable names, a study path deep in a shared folder, a pole with 12 and one
// with 30 directions, poles with five added cables, replaced and reinforced
// poles, and 45 electricity-network poles "EDF-0001" to "EDF-0045".
#include "CatalogueEssai.h"
#include "EtudeArtere.h"
#include "model/Globals.h"
#include "model/Records.h"
#include <QDir>
#include <QFileInfo>
#include <array>

namespace reel {

inline const QString Commune = QStringLiteral("Saint-Rémy-de-Provence-lès-Châteaux-Forts");
inline const QString Operateur = QStringLiteral("Société Méditerranéenne de Télécommunications");
inline const QString Adresse = QStringLiteral("Chemin de la Chapelle Notre-Dame-des-Prés");
// Cable names as long as the catalogue's get.
inline const QString CableLong = QStringLiteral("L1092-13-P CUIVRE 28 PAIRES BRANCHEMENT ÉCLAIRAGE");
inline const std::array<QString, 5> CablesAjoutes = {
    QStringLiteral("FO 12 BRANCHE ÉCOLE MATERNELLE DES TILLEULS"), QStringLiteral("FO 24 ARTÈRE QUARTIER DE LA GARE SUD"),
    QStringLiteral("FO 48 DISTRIBUTION ZONE ARTISANALE EST"), QStringLiteral("FO 72 RACCORDEMENT MAIRIE ANNEXE"),
    QStringLiteral("FO 144 TRANSPORT NRO SAINT-RÉMY-DE-PROVENCE")};
// Names of 40 characters with accents.
inline const QString AppuiDouze = QStringLiteral("CARREFOUR-DES-QUATRE-CHEMINS-ÉCOLE-00012");
inline const QString AppuiTrente = QStringLiteral("PLACE-DE-L'ÉGLISE-SAINT-RÉMY-NORD-000030");

// The long cables (the added ones are fibres), for the test catalogue.
inline QString SqlCablesLongs()
{
    QString sql = QStringLiteral(R"sql(
INSERT INTO "Câble" ("Nom","Type","Section réelle","Diamètre","Masse linéique","Module d'Young",
  "Coef de dilatation","Charge de rupture nominale","Description","ElementBase")
VALUES ('%1','Cuivre',20,9,0.12,5000,0.000017,300,'Cuivre long',-1);
)sql").arg(CableLong);
    for (const QString& c : CablesAjoutes)
        sql += QStringLiteral(R"sql(
INSERT INTO "Câble" ("Nom","Type","Section réelle","Diamètre","Masse linéique","Module d'Young",
  "Coef de dilatation","Charge de rupture nominale","Description","ElementBase")
VALUES ('%1','Fibre',30,11,0.1,900,0.000017,450,'Optique',-1);
)sql").arg(c);
    return sql;
}
inline QString Sql() { return CatalogueEssai::Sql() + SqlCablesLongs(); }

// A study workbook path as the engineers' shares hold them, its folders made.
inline QString CheminEtude(const QString& dossier)
{
    const QString rep = dossier + QStringLiteral("/Études 2026/Société Méditerranéenne de Télécommunications/"
                                                 "Commune de Saint-Rémy-de-Provence-lès-Châteaux-Forts");
    QDir().mkpath(rep);
    return rep + QStringLiteral("/C6_Saint-Rémy-de-Provence_Chemin de la Chapelle Notre-Dame-des-Prés_lot 3.xlsx");
}

// The general data of the study and its hypotheses on a pole calculation.
inline void donneesGenerales(clsZOR& z)
{
    z.Commune = Commune;
    z.Operateur = Operateur;
    z.Adresse = Adresse;
    const char* hypos[4] = {"A1 vent fort", "B1 froid", "DP1", "    "};
    for (int i = 0; i < 4; ++i)
        z.Hypotheses(i)->Nom = QString::fromLatin1(hypos[i]);
}

// A pole calculation added to the study with its last calculated efforts.
inline ZORPtr appui(const QString& nom, const QString& ref, const QString& description, const QString& complet,
                    double effortMaxi, double effortAComparer)
{
    auto z = std::make_shared<clsZOR>();
    z->Support->Nom = nom;
    z->Support->RefMirald = ref;
    z->Support->Description = description;
    z->Support->NomComplet = complet;
    z->Support->EffortMaxi = effortMaxi;
    z->Support->EffortAComparer = effortAComparer;
    donneesGenerales(*z);
    ggZORCol()->AddObj(z);
    return z;
}

// The pole chosen for a pole calculation, by the option chosen with it (0
// replacement, 1 reinforcement), with its last calculated efforts.
inline SupportPtr choisit(clsZOR& z, int option, const QString& description, double effortMaxi)
{
    auto r = std::make_shared<clsSupport>();
    r->RefMirald = QStringLiteral("NX8-6");
    r->Description = description;
    r->NomComplet = QStringLiteral("NX 8 m 600 daN");
    r->EffortMaxi = effortMaxi;
    r->EffortAComparer = 6;
    r->EffortDP = 9;
    z.SupportRemplacement = r;
    z.OptionRemplacement = option;
    return r;
}

// The 45 network poles, between two long-named ones, and ordinary poles the
// report leaves out. Descriptions and full names as long as they get.
inline std::vector<ZORPtr> poteauxReseau()
{
    std::vector<ZORPtr> r;
    const QString descriptions[3] = {QStringLiteral("Appui commun électrique Bois/Béton/Métal rétrocédé à Vantel"),
                                     QStringLiteral("Poteau EDF bois ou béton utilisé ou rétrocédé à Vantel"),
                                     QStringLiteral("Béton ERDF")};
    r.push_back(appui(QStringLiteral("TRANSFORMATEUR-HAMEAU-DES-BÉRARDS-00001"), QStringLiteral("EDF BT"),
                      descriptions[0], QStringLiteral("Poteau béton armé 12 m 1600 daN du poste de transformation"),
                      14200, 16));
    appui(AppuiDouze, QStringLiteral("NX8-0"), QStringLiteral("Bois 8 m"), QString(), 3000, 4);
    for (int i = 1; i <= 45; ++i)
        r.push_back(appui(QStringLiteral("EDF-%1").arg(i, 4, 10, QLatin1Char('0')),
                          i % 2 ? QStringLiteral("EDF BT") : QStringLiteral("EDF EP"), descriptions[i % 3],
                          QStringLiteral("Béton 9 m %1 daN rue de la République").arg(150 + 10 * i), 1000.0 * i,
                          20.0 + i % 7));
    r.push_back(appui(QStringLiteral("CHEMIN-DE-LA-CHAPELLE-NOTRE-DAME-00046"), QStringLiteral("EDF EP"),
                      descriptions[1], QStringLiteral("Bois 10 m éclairage public du chemin communal n° 12"), 2500.5,
                      2.5));
    return r;
}

// A pole with nb directions spread over the first three levels, every span
// and angle distinct but close where plans crowd: two directions of one
// angle on two levels with spans 40 and 45, ends on the ring's values 0 and
// 100 grades, long adjacent names, long cable names, the added cables on
// level 2.
inline ZORPtr appuiDirections(const QString& nom, int nb)
{
    auto z = std::make_shared<clsZOR>();
    z->Support->Nom = nom;
    z->Support->RefMirald = QStringLiteral("NX8-0");
    z->Support->Classe = QStringLiteral("NXX");
    donneesGenerales(*z);
    ggZORCol()->AddObj(z);
    const char* proches[] = {"VOISIN", "T03", "ÉCOLE-MATERNELLE-DES-TILLEULS-NORD-00007", "MAIRIE-ANNEXE"};
    for (int i = 0; i < nb; ++i) {
        const int niveau = i % 3;
        double angle = 400.0 * i / nb;
        double portee = 45 - (i % 5) * 6;
        QString adjacent = i < 4 ? QString::fromUtf8(proches[i])
                                 : QStringLiteral("RUE-DES-ÉCOLES-%1").arg(i, 3, 10, QLatin1Char('0'));
        if (i == 0) {
            angle = 0;
            portee = 45;
        } else if (i == 1) {
            angle = 100;
            portee = 45;
        } else if (i == 4) {
            angle = 0; // in line with the first one, on the next level
            portee = 40;
            adjacent = QStringLiteral("VOISIN-BIS");
        }
        QString cable = niveau == 1 ? CableLong : CatalogueEssai::Cuivre;
        const bool ajoutee = niveau == 2;
        if (ajoutee)
            cable = CablesAjoutes[size_t(i / 3 % 5)];
        essai::direction(z, niveau, adjacent.toUtf8().constData(), angle, portee, cable, ajoutee);
    }
    return z;
}

}
