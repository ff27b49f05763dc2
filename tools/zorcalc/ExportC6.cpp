#include "ExportC6.h"
#include "Collections.h"
#include "EntreeClasseur.h"
#include "Globals.h"
#include <QFileInfo>
#include <cstdio>

namespace zorcalc {

namespace {
// The study argument: the first that is neither an option nor an option's value.
QString etudeDesArguments(const QStringList& arguments)
{
    static const QStringList avecValeur = {"--db", "--feuille", "--journal"};
    for (int i = 0; i < arguments.size(); ++i) {
        if (avecValeur.contains(arguments[i]))
            ++i;
        else if (!arguments[i].startsWith(QLatin1String("--")))
            return arguments[i];
    }
    return {};
}
}

QStringList ExportC6::extrait(const QStringList& arguments)
{
    QStringList reste;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--export") && i + 1 < arguments.size())
            m_sortie = arguments[++i];
        else
            reste << arguments[i];
    }
    return reste;
}

int ExportC6::verifie(const QStringList& arguments, QString& erreur) const
{
    if (!demande())
        return 0;
    if (!estClasseur(arguments)) {
        erreur = QStringLiteral("--export demande une étude lue d'un classeur (.xlsx), pas une étude JSON");
        return 2;
    }
    return 0;
}

int ExportC6::lance(const QStringList& arguments) const
{
    if (!demande())
        return 0;
    const QString etude = QFileInfo(etudeDesArguments(arguments)).absoluteFilePath();
    const QString sortie = QFileInfo(m_sortie).absoluteFilePath();
    ggFichierEtude = etude;
    if (ggFichierListeAppuis.isEmpty())
        ggFichierListeAppuis = etude;
    if (!ggZORCol()->ExportResultatsC6OK() || !ggZORCol()->ExportResultatsC6(ggFichierListeAppuis, sortie) ||
        !QFileInfo(sortie).isFile())
        return 1;
    return 0;
}

}
