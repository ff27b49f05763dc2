#include "results/Photos.h"
#include "model/Helpers.h"
#include <QDir>
#include <QFileInfo>

namespace photos {

QString RepertoirePhotos(const QString& fichierEtude)
{
    if (fichierEtude.size() < 5)
        return QString();
    const QString coupe = fichierEtude.left(fichierEtude.size() - 5);
    const int sep = std::max(fichierEtude.lastIndexOf(QLatin1Char('/')), fichierEtude.lastIndexOf(QLatin1Char('\\')));
    const QString dossier = fichierEtude.left(sep + 1);
    if (coupe.size() > dossier.size())
        return dossier + coupe.mid(dossier.size()).toUpper() + QStringLiteral("_Photos");
    return coupe + QStringLiteral("_Photos");
}

QString FichierPhoto(const QString& fichierEtude, const QString& nomAppui, int k)
{
    const QString dossier = RepertoirePhotos(fichierEtude);
    if (dossier.isEmpty())
        return QString();
    // Without separators the name stays inside the folder ("_k.jpg" follows it).
    const QString nom = Utile::NomFichierValide(nomAppui.trimmed());
    const QString chemin =
        QDir::cleanPath(dossier + QLatin1Char('/') + nom + QLatin1Char('_') + QString::number(k) + QStringLiteral(".jpg"));
    if (QFileInfo(chemin).absolutePath() != QFileInfo(QDir::cleanPath(dossier)).absoluteFilePath())
        return QString();
    return chemin;
}

}
