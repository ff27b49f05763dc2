#pragma once
// A study with the content engineers really meet, built into ggZORCol: long
// accented names for the commune, operator, subcontractor, centre, addresses
// and poles; a replaced pole with 12 directions and five distinct added
// cables; a reinforced pole with 30 directions and eight distinct added
// cables; 45 electricity-network poles EDF-0001 to EDF-0045 and 45 street
// poles, all replaced, so that the annex C7 runs past the rows of its
// template on both sheets.
#include "model/Collections.h"
#include <QString>
#include <QStringList>

namespace aide {

struct EtudeReelle {
    static const QString Commune, Operateur, SousTraitant, Centre, Adresse, DateCommande, RefCommande;
    ZORPtr douze;     // "ÉGLISE-SAINT-RÉMI-DU-HAUT-VILLAGE-0042", replaced, 12 directions
    ZORPtr trente;    // "HÔTEL-DE-VILLE-PLACE-DU-GÉNÉRAL-DE-GAULLE", reinforced, 30 directions
    // The added cables of each, in the order of their directions.
    QStringList cablesDouze, cablesTrente;
    int commandes = 0;       // poles on the order sheet
    int restitutions = 0;    // poles on the restitution sheet
};

// Fills ggZORCol (which must be empty) and gives what the tests check.
EtudeReelle etudeReelle();

}
