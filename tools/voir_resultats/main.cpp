// voir_resultats --db BASE ETUDE.json [--appui NOM] [--onglet N] [--png FICHIER]
// Opens the results window on its own for a study given as JSON (the format
// of zorcalc): the study is recalculated as after its reading, then the named
// pole (the first one by default) is chosen as in the main window's list;
// --onglet 1 shows the proposals tab.
// With --png the window's picture is written and the program ends.
#include "DernierRecours.h"
#include "calc/Crochets.h"
#include "Globals.h"
#include "InterfaceWidgets.h"
#include "Resultats.h"
#include "Recherche.h"
#include "ZORSupportEnveloppe.h"
#include "Zorcalc.h"
#include "lectbd.h"
#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <cstdio>

namespace {
int echec(const QString& texte)
{
    std::fprintf(stderr, "voir_resultats : %s\n", texte.toUtf8().constData());
    return 2;
}
}

int principal(int& argc, char** argv)
{
    // A picture needs no display: the window is drawn off screen.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--png") == 0)
            qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitNomsNappes();
    QString base, fichier, appui, png;
    int onglet = 0;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--db") && i + 1 < args.size())
            base = args[++i];
        else if (a == QLatin1String("--appui") && i + 1 < args.size())
            appui = args[++i];
        else if (a == QLatin1String("--onglet") && i + 1 < args.size())
            onglet = args[++i].toInt();
        else if (a == QLatin1String("--png") && i + 1 < args.size())
            png = args[++i];
        else if (!a.startsWith(QLatin1String("--")) && fichier.isEmpty())
            fichier = a;
        else
            return echec(QStringLiteral("usage : voir_resultats --db BASE ETUDE.json [--appui NOM] [--onglet N] [--png FICHIER]"));
    }
    if (base.isEmpty() || fichier.isEmpty())
        return echec(QStringLiteral("usage : voir_resultats --db BASE ETUDE.json [--appui NOM] [--onglet N] [--png FICHIER]"));
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        return echec(QStringLiteral("étude illisible : ") + fichier);
    zorcalc::Etude etude;
    QString raison;
    if (!zorcalc::litEtude(f.readAll(), etude, raison))
        return echec(raison);
    if (etude.poles->Count() == 0)
        return echec(QStringLiteral("étude sans appui"));
    // The database opened, checked and read as the program's start-up does.
    const QString probleme = lectbd::OuvreReference(base);
    if (!probleme.isEmpty())
        return echec(QStringLiteral("base de données inutilisable : ") + probleme);

    if (png.isEmpty())
        ihm::installer(std::make_unique<InterfaceWidgets>());
    resultats::Installe();
    ggZORCol() = etude.poles;
    if (appui.isEmpty())
        appui = etude.poles->Item(0)->Support->Nom;
    {
        // Reading the study and choosing the pole are this program's one
        // command: each message is shown once.
        calc::MessagesUniques commande;
        Utile::RecalculeEtude();
        if (resultats::AfficheAppuiChoisi(appui).isEmpty())
            return echec(QStringLiteral("appui inconnu : ") + appui);
    }
    ZORSupportEnveloppe& fenetre = zorSupportEnveloppe();
    fenetre.BoiteOnglets->setCurrentIndex(onglet);
    fenetre.show();
    if (!png.isEmpty()) {
        QApplication::processEvents();
        const bool ok = fenetre.grab().save(png);
        lectbd::FermeBase();
        return ok ? 0 : echec(QStringLiteral("image non écrite : ") + png);
    }
    QObject::connect(&fenetre, &QObject::destroyed, &app, &QApplication::quit);
    const int rc = app.exec();
    lectbd::FermeBase();
    return rc;
}

int main(int argc, char** argv)
{
    return dernierrecours::execute("voir_resultats", [&] { return principal(argc, argv); });
}
