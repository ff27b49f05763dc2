// The program's start-up: application folder, log, splash, level names,
// reference database with its three tables, version upgrade, settings, sag
// tables, main window. Each step is guarded on its own: start-up never stops.
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "refdb/Journal.h"
#include "refdb/lectbd.h"
#include <QCoreApplication>

namespace {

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
    saute([] { ihm::ui().pointeur(ihm::Pointeur::Sablier); });
    ggRepInitial = dossier;
    ggLogActif = true;
    ggFichierLog = Utile::Chemin(ggRepInitial, QStringLiteral("Zornx.log"));
    Utile::CreeLog(QStringLiteral("ZORNX ") + QLatin1String(ggVersion) + QStringLiteral(" : fichier de log créé"));
    Utile::EcritLog(QStringLiteral("ggRepInitial=") + ggRepInitial);

    saute([] { appelle(fenetresDemarrage().afficheAPropos); });
    Utile::EcritLog(QStringLiteral("Après APropos"));
    saute([] { appelle(fenetresDemarrage().dechargeAPropos); });
    Utile::EcritLog(QStringLiteral("Unload APropos"));

    ggEnveloppeOuverte = false;
    ggVisuPlusOuverte = false;
    ggEtatEtude = 0;
    InitNomsNappes();
    Utile::EcritLog(QStringLiteral("ReDim PdfDocument"));

    // What is missing from a database that opened is said once, at the end.
    const EtatReference reference = ChargeReglages(CheminBase(ggRepInitial));
    const bool baseOuverte = reference.ouverte;
    QString raison = reference.raison;
    const QStringList& problemes = reference.problemes;

    Utile::EcritLog(QStringLiteral("MenuPrincipal"));
    saute([] { appelle(fenetresDemarrage().afficheMenuPrincipal); });
    Utile::EcritLog(QStringLiteral("MenuPrincipal OK"));
    saute([] { ihm::ui().pointeur(ihm::Pointeur::Fleche); });

    for (const QString& p : problemes)
        if (!p.isEmpty())
            saute([&] { ihm::ui().message(p); });
    // Without its catalogues the program can do nothing useful: say so once.
    if (!baseOuverte) {
        if (raison.isEmpty())
            raison = QStringLiteral("La base de données de référence \"%1\" ne peut pas être ouverte.")
                         .arg(CheminBase(ggRepInitial));
        // A damaged or locked file says itself what to do about it.
        const EchecOuverture pourquoi = DernierEchecOuverture();
        const bool conseilDonne = pourquoi == EchecOuverture::Endommagee || pourquoi == EchecOuverture::Occupee;
        QString message = raison + QStringLiteral("\n\nLes catalogues de câbles, d'appuis et d'hypothèses climatiques "
                                                  "ne sont pas disponibles : aucun calcul n'est possible.");
        if (!conseilDonne)
            message += QStringLiteral(" Placez la base de référence « %1 » dans le dossier du programme, puis "
                                      "relancez ZOR NX.")
                           .arg(NomFichierBase());
        saute([&] {
            ihm::ui().message(message);
        });
    }
}

}
