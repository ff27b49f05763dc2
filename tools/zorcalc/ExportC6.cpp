#include "ExportC6.h"
#include "model/Collections.h"
#include "EntreeClasseur.h"
#include "model/Globals.h"
#include <QFileInfo>
#include <cstdio>

namespace zorcalc {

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
