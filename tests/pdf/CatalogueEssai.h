#pragma once
// Three cables in a small reference database, for the plan drawings: a copper
// cable, an electricity-network cable (type "N") and a fibre cable.
#include "BaseDeTest.h"
#include <QString>

namespace CatalogueEssai {

inline const QString Cuivre = QStringLiteral("L1T 14");
inline const QString Reseau = QStringLiteral("TORS 25");
inline const QString Fibre = QStringLiteral("FO 72");

inline QString Sql()
{
    return QStringLiteral(R"sql(
INSERT INTO "Câble" ("Nom","Type","Section réelle","Diamètre","Masse linéique","Module d'Young",
  "Coef de dilatation","Charge de rupture nominale","Description","ElementBase")
VALUES ('L1T 14','Cuivre',20,9,0.12,5000,0.000017,300,'Cuivre 14 paires',-1),
       ('TORS 25','N',25,12,0.2,6000,0.000023,800,'Torsadé réseau électrique',-1),
       ('FO 72','Fibre',30,11,0.1,900,0.000017,450,'Optique 72 fibres',-1);
)sql");
}

}
