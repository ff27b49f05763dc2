#include "workbook/PhotosClasseur.h"
#include "model/Enregistrement.h"
#include "model/Erreur.h"
#include "model/Ihm.h"
#include "refdb/Journal.h"
#include "results/Photos.h"
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace lecteur {

namespace {

bool estImage(const QByteArray& octets)
{
    return octets.startsWith("\xFF\xD8\xFF") || octets.startsWith("\x89PNG\r\n\x1A\n");
}

// Writes the picture into a new file; the cause in words when it cannot.
QString ecrit(const QString& dossier, const QString& cible, const QByteArray& octets)
{
    if (!QDir().mkpath(dossier))
        return QStringLiteral("le dossier ne peut pas être créé");
    enregistrement::FichierAtomique f(cible);
    if (!f.ouvre() || !f.ecrit(octets) || !f.valide())
        return f.cause();
    return {};
}

}

int RecuperePhotos(const classeur::Workbook& wb, const clsZORCol& etude, const QString& fichierEtude)
{
    const QString dossier = photos::RepertoirePhotos(fichierEtude);
    if (dossier.isEmpty() || etude.Count() == 0)
        return 0;
    // The poles by their name as the export writes it under their photos.
    QHash<QString, QString> poles;
    for (const ZORPtr& z : etude)
        if (z->Support)
            poles.insert(z->Support->Nom.trimmed(), z->Support->Nom);
    static const QRegularExpression nomPhoto(QStringLiteral("^(.+)_([1-4])\\.jpg$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList echecs;
    int copiees = 0;
    const classeur::Worksheet feuille = wb.Sheets(3);
    for (const classeur::Shape& forme : feuille.Shapes().liste()) {
        QString legende;
        try {
            if (forme.Type() != classeur::msoPicture)
                continue;
            const classeur::Range coin = forme.TopLeftCell();
            if (coin.Row() >= 1048576)
                continue;
            legende = feuille.Cells(coin.Row() + 1, coin.Column()).Text().trimmed();
            const QRegularExpressionMatch m = nomPhoto.match(legende);
            if (!m.hasMatch() || !poles.contains(m.captured(1).trimmed()))
                continue;
            const QString cible = photos::FichierPhoto(fichierEtude, poles.value(m.captured(1).trimmed()), m.captured(2).toInt());
            if (cible.isEmpty()) {
                echecs << legende + QStringLiteral(" : ce nom ne peut pas être celui d'un fichier");
                continue;
            }
            if (QFileInfo::exists(cible) || QFileInfo(cible).isSymLink())
                continue;
            const QByteArray octets = forme.OctetsImage();
            if (!estImage(octets)) {
                echecs << legende + QStringLiteral(" : l'image du classeur n'est ni un JPEG ni un PNG");
                continue;
            }
            const QString cause = ecrit(dossier, cible, octets);
            if (!cause.isEmpty()) {
                echecs << legende + QStringLiteral(" : ") + cause;
                continue;
            }
            ++copiees;
        } catch (const std::exception& e) {
            if (!legende.isEmpty())
                echecs << legende + QStringLiteral(" : ") + descriptionErreur(e);
            else
                echecs << QStringLiteral("une image de la feuille « Photos » : ") + descriptionErreur(e);
        }
    }
    if (copiees > 0)
        Utile::EcritLog(QStringLiteral("import liste appuis, photos copiées : ") + QString::number(copiees));
    if (!echecs.isEmpty())
        ihm::ui().message(QStringLiteral("Attention : des photos du classeur n'ont pas pu être copiées dans le dossier des "
                                         "photos « ") +
                          QDir::toNativeSeparators(dossier) + QStringLiteral(" » :\r\n") + echecs.join(QStringLiteral("\r\n")));
    return copiees;
}

}
