// The opening sequence of the reference database, shared by start-up, the
// command-line tools and the test fixtures.
#include "model/Erreur.h"
#include "refdb/Journal.h"
#include "refdb/lectbd.h"

namespace lectbd {

EtatReference ChargeReglages(const QString& chemin)
{
    EtatReference etat;
    Utile::EcritLog(QStringLiteral("OpenDatabase"));
    saute([&] { etat.ouverte = OuvreBase(chemin, &etat.raison); });
    Utile::EcritLog(QStringLiteral("   TableCable"));
    saute([] { TableCable().ouvrir(); });
    Utile::EcritLog(QStringLiteral("   TableHypo"));
    saute([] { TableHypo().ouvrir(); });
    Utile::EcritLog(QStringLiteral("   TableSup"));
    saute([] { TableSup().ouvrir(); });

    Utile::EcritLog(QStringLiteral("   LectureVersionBD"));
    saute(LectureVersionBD);
    Utile::EcritLog(QStringLiteral("   MajBD"));
    saute(MajBD);
    bool configAbsente = false;
    saute([&] { etat.problemes << VerifieSchema(&configAbsente); });
    Utile::EcritLog(QStringLiteral("   LectureConfig"));
    // Without the settings table its absence is all there is to say.
    saute([&] {
        if (etat.ouverte && !configAbsente)
            etat.problemes << LitReglages();
    });
    Utile::EcritLog(QStringLiteral("   ChargeFleches"));
    saute(ChargeFleches);
    // The electricity network's table too: its sag editor would otherwise
    // write zeros over it, and its cables would get no default sag.
    saute(ChargeFlechesERDF);
    return etat;
}

void ChargeReglages()
{
    LectureConfig();
    ChargeFleches();
    ChargeFlechesERDF();
}

}
