// The program's start-up: application folder, log, splash, level names,
// reference database with its three tables, version upgrade, settings, sag
// tables, main window. Each step is guarded on its own: start-up never stops.
#include "Globals.h"
#include "Helpers.h"
#include "Ihm.h"
#include "Journal.h"
#include "lectbd.h"
#include <QCoreApplication>

namespace {

template <class F> void etape(F&& f)
{
    try {
        f();
    } catch (...) {
    }
}

void appelle(const std::function<void()>& crochet)
{
    if (crochet)
        crochet();
}

}

namespace lectbd {

FenetresDemarrage& fenetresDemarrage()
{
    static FenetresDemarrage f;
    return f;
}

void Main() { Demarre(QCoreApplication::applicationDirPath()); }

void Demarre(const QString& dossier)
{
    etape([] { ihm::ui().pointeur(ihm::Pointeur::Sablier); });
    ggRepInitial = dossier;
    ggLogActif = true;
    ggFichierLog = Utile::Chemin(ggRepInitial, QStringLiteral("Zornx.log"));
    Utile::CreeLog(QStringLiteral("ZORNX ") + QLatin1String(ggVersion) + QStringLiteral(" : fichier de log créé"));
    Utile::EcritLog(QStringLiteral("ggRepInitial=") + ggRepInitial);

    etape([] { appelle(fenetresDemarrage().afficheAPropos); });
    Utile::EcritLog(QStringLiteral("Après APropos"));
    etape([] { appelle(fenetresDemarrage().dechargeAPropos); });
    Utile::EcritLog(QStringLiteral("Unload APropos"));

    ggEnveloppeOuverte = false;
    ggVisuPlusOuverte = false;
    ggEtatEtude = 0;
    InitNomsNappes();
    Utile::EcritLog(QStringLiteral("ReDim PdfDocument"));

    Utile::EcritLog(QStringLiteral("OpenDatabase"));
    QString raison;
    bool baseOuverte = false;
    etape([&] { baseOuverte = OuvreBase(CheminBase(ggRepInitial), &raison); });
    Utile::EcritLog(QStringLiteral("   TableCable"));
    etape([] { TableCable().ouvrir(); });
    Utile::EcritLog(QStringLiteral("   TableHypo"));
    etape([] { TableHypo().ouvrir(); });
    Utile::EcritLog(QStringLiteral("   TableSup"));
    etape([] { TableSup().ouvrir(); });

    Utile::EcritLog(QStringLiteral("   LectureVersionBD"));
    etape(LectureVersionBD);
    Utile::EcritLog(QStringLiteral("   MajBD"));
    etape(MajBD);
    // What is missing from a database that opened is said once, at the end.
    QStringList problemes;
    bool configAbsente = false;
    etape([&] { problemes << VerifieSchema(&configAbsente); });
    Utile::EcritLog(QStringLiteral("   LectureConfig"));
    // Without the settings table its absence is all there is to say.
    etape([&] {
        if (baseOuverte && !configAbsente)
            problemes << LitReglages();
    });
    Utile::EcritLog(QStringLiteral("   ChargeFleches"));
    etape(ChargeFleches);
    // The electricity network's table too: its sag editor would otherwise
    // write zeros over it, and its cables would get no default sag.
    etape(ChargeFlechesERDF);

    Utile::EcritLog(QStringLiteral("MenuPrincipal"));
    etape([] { appelle(fenetresDemarrage().afficheMenuPrincipal); });
    Utile::EcritLog(QStringLiteral("MenuPrincipal OK"));
    etape([] { ihm::ui().pointeur(ihm::Pointeur::Fleche); });

    for (const QString& p : problemes)
        if (!p.isEmpty())
            etape([&] { ihm::ui().message(p); });
    // Without its catalogues the program can do nothing useful: say so once.
    if (!baseOuverte) {
        if (raison.isEmpty())
            raison = QStringLiteral("La base de données de référence \"%1\" ne peut pas être ouverte.")
                         .arg(CheminBase(ggRepInitial));
        etape([&] {
            ihm::ui().message(raison + QStringLiteral(
                                           "\n\nLes catalogues de câbles, d'appuis et d'hypothèses climatiques ne sont "
                                           "pas disponibles : aucun calcul n'est possible. Placez la base de "
                                           "référence « %1 » dans le dossier du programme, puis relancez ZOR NX.")
                                           .arg(NomFichierBase()));
        });
    }
}

}
