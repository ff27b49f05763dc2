/*
 * Builds a large study in ggZORCol. ajoute completes each pole with the shared order fields and
 * registers it in the collection. direction appends directions one index at a time, and efforts
 * fixes the effort values by hand instead of calculating them. etudeReelle builds two detailed
 * poles, then 90 simple replaced ones. It returns their pointers, the added cable names and the
 * row counts the export tests compare against.
 */
#include "EtudeReelle.h"
#include "AideExports.h"
#include "model/Globals.h"

namespace aide {

const QString EtudeReelle::Commune = QStringLiteral("SAINT-RÉMY-DE-PROVENCE-LÈS-ALPILLES-NORD");
const QString EtudeReelle::Operateur = QStringLiteral("Vantel Réseaux Télécom Méditerranée Sud-Est");
const QString EtudeReelle::SousTraitant = QStringLiteral("SOCIÉTÉ NOUVELLE DES TRAVAUX TÉLÉCOM SARL");
const QString EtudeReelle::Centre = QStringLiteral("Centre d'intervention Arles-Camargue Nord");
const QString EtudeReelle::Adresse = QStringLiteral("12 chemin de l'Ancienne Église Saint-Rémi");
const QString EtudeReelle::DateCommande = QStringLiteral("15/03/2024");
const QString EtudeReelle::RefCommande = QStringLiteral("CMD-2024-PROVENCE-000142");

namespace {

void generales(clsZOR& z)
{
    // These order-level fields are the same on every pole, so each row of an export carries the
    // same commune, operator and order.
    z.Commune = EtudeReelle::Commune;
    z.Operateur = EtudeReelle::Operateur;
    z.SousTraitant = EtudeReelle::SousTraitant;
    z.Centre = EtudeReelle::Centre;
    z.Insee = QStringLiteral("13100");
    z.DateCommande = EtudeReelle::DateCommande;
    z.RefCommande = EtudeReelle::RefCommande;
}

void direction(clsZOR& z, int niveau, const QString& cable, double portee, double angle, const QString& adjacent,
               bool ajoutee)
{
    // d is the current count on this level. The direction at index d is filled, then the count is
    // raised to d + 1, so DirTV must supply index d before the count includes it.
    const int d = z.nbDirTV(niveau);
    const DirTVPtr& dir = z.DirTV(d, niveau);
    dir->Cable = cable;
    dir->Portee = portee;
    dir->Angle = angle;
    // Sag and the relevé flag vary with the index. For example, d = 4 gives a sag of 0.29 and
    // ReleveFleche true, since 4 % 3 == 1.
    dir->Fleche = 0.25 + 0.01 * d;
    dir->teta0 = 15;
    dir->ReleveFleche = d % 3 == 1;
    dir->EstDirectionAjoutee = ajoutee;
    dir->SupportAdjacent = adjacent;
    z.nbDirTV(niveau, d + 1);
}

void efforts(clsSupport& s, double capacite, double charge, double sansFibre)
{
    // The capacity goes into three fields, so the comparisons with and without fibre use the same
    // limit.
    s.EffortAComparer = s.EffortAComparerSansFibre = s.EffortN = capacite;
    s.EffortMaxi = charge;
    s.EffortMaxiSansFibre = sansFibre;
}

ZORPtr ajoute(const ZORPtr& z)
{
    generales(*z);
    z->Support->Adresse = EtudeReelle::Adresse;
    z->Support->Milieu = QStringLiteral("TER");
    // The pointer returned is the one now held by ggZORCol, so later changes made through it show
    // in every export.
    ggZORCol()->AddObj(z);
    return z;
}

}

EtudeReelle etudeReelle()
{
    EtudeReelle e;
    const QString existants[] = {QStringLiteral("CU 56P 6/10"), QStringLiteral("CU 28P 6/10"),
                                 QStringLiteral("CU 1P BRANCHEMENT"), QStringLiteral("COAX QR 540")};

    // Replaced by a metal pole: 7 existing directions, then 5 added on 5 cables.
    e.douze = ajoute(pole(QStringLiteral("ÉGLISE-SAINT-RÉMI-DU-HAUT-VILLAGE-0042"), QStringLiteral("B3-8NX"),
                          QStringLiteral("NX"), QStringLiteral("NX"), 8));
    // s refers to the studied pole's own support, not to the replacement chosen below.
    clsSupport& s = *e.douze->Support;
    s.posx = QStringLiteral("845123.45");
    s.posy = QStringLiteral("6412345.67");
    s.TypeBoitier = QStringLiteral("PB 12 FO");
    s.NbBoitiers = QStringLiteral("2");
    s.optTransitionAS = QStringLiteral("Oui");
    s.optPoseRehausse = 1;
    s.optLovage = 2;
    s.TransitionDistance = 50;
    s.Commentaire = QStringLiteral("Appui penché côté chaussée, accès par le chemin communal. ");
    efforts(s, 3.5, 2820, 2100);
    // choisit returns the replacement, so its efforts are set in the same statement; option 0
    // means a replacement.
    efforts(*choisit(*e.douze, 0, QStringLiteral("M2-8"), QStringLiteral("FM"), QStringLiteral("NX"), 8), 6, 2820, 2820);
    // d % 2 puts four existing directions on level 0 and three on level 1. Cables cycle through
    // the four existing kinds, and angles step by 57, up to 342 for d = 6. Adjacent names are
    // padded to four digits, so d = 0 gives CHEMIN-DES-VIGNES-0001.
    for (int d = 0; d < 7; ++d)
        direction(*e.douze, d % 2, existants[d % 4], 30 + 4 * d, 57 * d, QStringLiteral("CHEMIN-DES-VIGNES-%1").arg(d + 1, 4, 10, QLatin1Char('0')),
                  false);
    const QString ajoutesDouze[] = {QStringLiteral("FO 12 ADSS"), QStringLiteral("FO 24 ADSS"), QStringLiteral("FO 48 ADSS"),
                                    QStringLiteral("FO 72 ADSS"), QStringLiteral("FO 144 ADSS")};
    for (int k = 0; k < 5; ++k) {
        // Added directions go on level 2, with spans 45 to 49 and angles 30 to 350. The case k ==
        // 2 names the reinforced pole, which links the two detailed poles.
        direction(*e.douze, 2, ajoutesDouze[k], 45 + k, 30 + 80 * k,
                  k == 2 ? QStringLiteral("HÔTEL-DE-VILLE-PLACE-DU-GÉNÉRAL-DE-GAULLE")
                         : QStringLiteral("RUE-DU-MOULIN-À-VENT-%1").arg(k + 10, 4, 10, QLatin1Char('0')),
                  true);
        e.cablesDouze << ajoutesDouze[k];
    }

    // Reinforced: 30 directions, the last eight added, each on its own cable.
    e.trente = ajoute(pole(QStringLiteral("HÔTEL-DE-VILLE-PLACE-DU-GÉNÉRAL-DE-GAULLE"), QStringLiteral("B37"),
                           QStringLiteral("NX"), QStringLiteral("NX"), 10));
    // The reinforced pole has capacity 5 against a load of 6200, and the chosen reinforcement is
    // option 1.
    efforts(*e.trente->Support, 5, 6200, 4100);
    efforts(*choisit(*e.trente, 1, QStringLiteral("M4-10"), QStringLiteral("FM"), QStringLiteral("NX"), 10), 8, 6200, 6200);
    e.trente->Support->posx = QStringLiteral("845200.10");
    e.trente->Support->posy = QStringLiteral("6412400.20");
    // d % 3 spreads the 22 existing directions as 8, 7 and 7 over levels 0 to 2. Spans run from 20
    // to 41, and angles reach 378 at d = 21.
    for (int d = 0; d < 22; ++d)
        direction(*e.trente, d % 3, existants[d % 4], 20 + d, 18 * d, QStringLiteral("IMPASSE-DES-OLIVIERS-%1").arg(d + 1, 4, 10, QLatin1Char('0')),
                  false);
    const QString ajoutesTrente[] = {QStringLiteral("FO 6 BRANCHEMENT"), QStringLiteral("FO 12 ADSS"), QStringLiteral("FO 24 ADSS"),
                                     QStringLiteral("FO 48 ADSS"), QStringLiteral("FO 72 ADSS"), QStringLiteral("FO 144 ADSS"),
                                     QStringLiteral("FO 288 ADSS"), QStringLiteral("COAX 11 AUTOPORTE")};
    // Eight added directions on level 3, each with its own cable, spans 40 to 47 and angles 13 to
    // 363.
    for (int k = 0; k < 8; ++k) {
        direction(*e.trente, 3, ajoutesTrente[k], 40 + k, 13 + 50 * k, QStringLiteral("ALLÉE-DES-PLATANES-%1").arg(k + 1, 4, 10, QLatin1Char('0')),
                  true);
        e.cablesTrente << ajoutesTrente[k];
    }

    // 45 electricity-network poles and ten street poles, all replaced.
    for (int i = 1; i <= 45; ++i) {
        const ZORPtr z = ajoute(pole(QStringLiteral("EDF-%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("EDF BT"),
                                     QStringLiteral("NX"), QStringLiteral("NX"), 8));
        choisit(*z, 0, QStringLiteral("M2-8"), QStringLiteral("FM"), QStringLiteral("NX"), 8);
        // Each pole of this run names the next number as its adjacent, so the 45th names number
        // 46, which is never built.
        direction(*z, 0, QStringLiteral("TORSADE 3X35+54.6"), 35, 0, QStringLiteral("EDF-%1").arg(i + 1, 4, 10, QLatin1Char('0')), false);
    }
    for (int i = 1; i <= 45; ++i) {
        const ZORPtr z = ajoute(pole(QStringLiteral("PLACE-DE-L-ANCIEN-HÔTEL-DE-VILLE-%1").arg(i, 4, 10, QLatin1Char('0')),
                                     QStringLiteral("B37"), QStringLiteral("NX"), QStringLiteral("NX"), 7));
        // These 45 poles get no direction, only a chosen replacement.
        choisit(*z, 0, QStringLiteral("M2-7"), QStringLiteral("FM"), QStringLiteral("NX"), 7);
    }
    // The order sheet lists 92 poles and the restitution sheet 91, one fewer.
    e.commandes = 2 + 45 + 45;
    e.restitutions = 1 + 45 + 45;
    return e;
}

}
