/*
 * Defines the shared state declared in Globals.h, with its start values. The three accessors
 * create their object on first call and return a reference to their own static pointer, so that
 * code can assign through it to replace the object. ReinitialiseEtatPartage sets the study's
 * values back to these start values, but leaves the application folder, the reference database
 * settings and the sag tables as they are.
 */
#include "model/Globals.h"

QString ggRepInitial;
QString ggFichierEtude;
QString ggFichierListeAppuis;
int ggEtatEtude = 0;
int ggEtapeSaisie = 0;
int ggAnnulation = 0;
bool ggAvecRemplacement = false;
std::array<QString, 4> ggNomsNappes;
bool ggAffichageEnCours = false;
bool ggChargementEnCours = false;
bool ggEnveloppeOuverte = false;
bool ggVisuPlusOuverte = false;
bool ggModeERDF = false;
QString ggFichierCOMAC;
double ggForfaitCuivre = 0;
double ggForfaitFibre = 0;
double ggForfaitCuivreDP = 0;
double ggForfaitFibreDP = 0;
std::array<double, 6> ggPortees{};
std::array<double, 6> ggFleches{};
std::array<double, 6> ggFlechesERDF{};
QString ggFichierRaster;
std::array<double, 3> ggCalageX{kCalageNonDefini, kCalageNonDefini, kCalageNonDefini};
std::array<double, 3> ggCalageY{kCalageNonDefini, kCalageNonDefini, kCalageNonDefini};
std::array<int, 3> ggCalageAppui{-1, -1, -1};
std::array<QString, 3> ggCalageNoms;
int ggNbAppuisChoisis = 0;
std::vector<QString> ggAppuisChoisis;

ZORPtr& ggZOR()
{
    // The pointer is checked on every call, so a null assigned through the reference is replaced
    // by a fresh object on the next call.
    static ZORPtr z;
    if (!z)
        z = std::make_shared<clsZOR>();
    return z;
}

ZORColPtr& ggZORCol()
{
    static ZORColPtr c;
    if (!c)
        c = std::make_shared<clsZORCol>();
    return c;
}

CablePtr& ggCable()
{
    static CablePtr c;
    if (!c)
        c = std::make_shared<clsCable>();
    return c;
}

void MarqueEtudeModifiee() { ggEtatEtude = 1; }

void InitNomsNappes()
{
    ggNomsNappes = {QStringLiteral("Haute"), QStringLiteral("Standard"), QStringLiteral("Basse"),
                    QStringLiteral("Armement ERDF")};
}

void ReinitialiseEtatPartage()
{
    // A new object is assigned instead of the old one being emptied, so any holder of the old
    // shared_ptr keeps the old object alive.
    ggZOR() = std::make_shared<clsZOR>();
    ggZORCol() = std::make_shared<clsZORCol>();
    ggFichierEtude.clear();
    ggFichierListeAppuis.clear();
    ggEtatEtude = 0;
    ggEtapeSaisie = 0;
    ggAnnulation = 0;
    ggAvecRemplacement = false;
    // At start the four names are empty, but after this reset they are filled.
    InitNomsNappes();
    ggAffichageEnCours = ggChargementEnCours = ggEnveloppeOuverte = ggVisuPlusOuverte = ggModeERDF = false;
    ggFichierRaster.clear();
    ggCalageX.fill(kCalageNonDefini);
    ggCalageY.fill(kCalageNonDefini);
    ggCalageAppui.fill(-1);
    ggCalageNoms.fill(QString());
    ggNbAppuisChoisis = 0;
    ggAppuisChoisis.clear();
    ggCable() = std::make_shared<clsCable>();
}
