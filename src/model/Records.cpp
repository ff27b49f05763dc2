/*
 * Implements the pole record's behaviour: bounds-checked access to its three four-slot effort
 * arrays, tests of its nature code and of its reference and description, the caption of a
 * replacement option, and the next standard height. It reads and writes only the record's own
 * fields.
 */
#include "model/Records.h"
#include "model/Erreur.h"

namespace {
int indice4(int i)
{
    // Any index outside 0 to 3 throws IndiceHorsLimites, for reads and writes alike, so every
    // indexed accessor stays within the four slots.
    if (i < 0 || i > 3)
        throw ErreurZor(ErreurZor::IndiceHorsLimites);
    return i;
}
}

double clsSupport::EffortMaxiHypo(int i) const { return m_EffortMaxiHypo[indice4(i)]; }
void clsSupport::EffortMaxiHypo(int i, double valeur) { m_EffortMaxiHypo[indice4(i)] = valeur; }
double clsSupport::EffortMaxiHypoSansFibre(int i) const { return m_EffortMaxiHypoSansFibre[indice4(i)]; }
void clsSupport::EffortMaxiHypoSansFibre(int i, double valeur) { m_EffortMaxiHypoSansFibre[indice4(i)] = valeur; }
double clsSupport::Effort(int i) const { return m_Effort[indice4(i)]; }
void clsSupport::Effort(int i, double valeur) { m_Effort[indice4(i)] = valeur; }

bool clsSupport::EstMetal() const
{
    return Nature == QLatin1String("ML") || Nature == QLatin1String("FM");
}

bool clsSupport::EstBois() const
{
    return Nature == QLatin1String("NX") || Nature == QLatin1String("BO");
}

bool clsSupport::EstERDF() const
{
    if (RefMirald == QLatin1String("EDF EP") || RefMirald == QLatin1String("EDF BT"))
        return true;
    static const QString descriptions[] = {
        QStringLiteral("Béton ERDF"),
        QStringLiteral("Bois ERDF"),
        QStringLiteral("ERDF (Non calculé)"),
        QStringLiteral("Poteau EDF bois ou béton utilisé ou rétrocédé à Vantel"),
        QStringLiteral("Appui électrique bois, béton ou métal"),
        QStringLiteral("Appui commun électrique Bois/Béton/Métal rétrocédé à Vantel"),
    };
    for (const auto& d : descriptions)
        if (Description == d)
            return true;
    return false;
}

QString clsSupport::OptionRemplacementStr(int OptionRemplacement)
{
    switch (OptionRemplacement) {
    case 0: return QStringLiteral("Remplacement");
    case 1: return QStringLiteral("Renforcement");
    default: return QString();
    }
}

// Worked: 6.5 gives 7, exactly 7 gives 8, 7.5 gives 0, and 8 or more gives 10.
double clsSupport::HauteurSuperieure() const
{
    if (Hauteur < 7)
        return 7;
    if (Hauteur == 7)
        return 8;
    if (Hauteur < 8)
        return 0;
    return 10;
}
