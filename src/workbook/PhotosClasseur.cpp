#include "workbook/PhotosClasseur.h"
#include "classeur/Paquet.h"
#include "model/Erreur.h"
#include "model/Ihm.h"
#include "model/Texte.h"
#include "model/clsZOR.h"
#include "refdb/Journal.h"
#include "results/Photos.h"
#include "results/FichiersPhotos.h"
#include <QHash>
#include <QRegularExpression>

namespace lecteur {

namespace {

// The program's copy of a workbook its photos are read from when needed,
// opened once (under the lock of the photos kept aside later).
struct SourcePhotos {
    std::shared_ptr<const partage::CopiePrivee> copie;
    QString fichier;
    std::unique_ptr<classeur::detail::Paquet> paquet;

    classeur::detail::Paquet& ouvert()
    {
        if (!paquet)
            paquet = classeur::detail::Paquet::ouvrir(copie->chemin(), fichier);
        return *paquet;
    }
};

}

int PhotosDuClasseur(const classeur::Workbook& wb, clsZORCol& etude,
                     const std::shared_ptr<const partage::CopiePrivee>& copie, const QString& fichier)
{
    std::shared_ptr<SourcePhotos> source;
    if (copie)
        source = std::make_shared<SourcePhotos>(SourcePhotos{copie, fichier, nullptr});
    if (etude.Count() == 0)
        return 0;
    // The poles by their name as the export writes it under their photos.
    QHash<QString, ZORPtr> poles;
    for (const ZORPtr& z : etude)
        if (z->Support && !poles.contains(z->Support->Nom.trimmed()))
            poles.insert(z->Support->Nom.trimmed(), z);
    static const QRegularExpression nomPhoto(QStringLiteral("^(.+)_([1-4])\\.jpg$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QStringList echecs;
    int prises = 0;
    const classeur::Worksheet feuille = wb.Sheets(3);
    // The caption of each cell read once: many pictures may stand on one.
    QHash<QPair<int, int>, QString> legendes;
    for (const classeur::Shape& forme : feuille.Shapes().liste()) {
        QString legende;
        try {
            if (forme.Type() != classeur::msoPicture)
                continue;
            const classeur::Range coin = forme.TopLeftCell();
            if (coin.Row() >= 1048576)
                continue;
            const QPair<int, int> place(coin.Row() + 1, coin.Column());
            auto lue = legendes.constFind(place);
            if (lue == legendes.constEnd())
                lue = legendes.insert(place, feuille.Cells(place.first, place.second).Text().trimmed());
            legende = lue.value();
            const QRegularExpressionMatch m = nomPhoto.match(legende);
            if (!m.hasMatch())
                continue;
            const ZORPtr z = poles.value(m.captured(1).trimmed());
            if (!z)
                continue;
            QString& photo = z->Photos[size_t(m.captured(2).toInt() - 1)];
            // A photo the pole has (from its folder, or an earlier picture of
            // the same name) is kept: the picture is not even read.
            if (photos::EnAttente(photo) || !photos::PhotoPresente(photo).isEmpty())
                continue;
            const std::string partie = source ? forme.PartieImage() : std::string();
            // A picture linked to a file outside, not held in the workbook,
            // has no part: nothing to read.
            const QByteArray octets = !source         ? forme.OctetsImage()
                                      : partie.empty() ? QByteArray()
                                                       : source->ouvert().debut(partie, 8);
            if (!photos::EstUnePhoto(octets)) {
                echecs << legende + QStringLiteral(" : l'image du classeur n'est ni un JPEG ni un PNG");
                continue;
            }
            photo = source ? photos::GardeDeCoteDifferee([source, partie] { return source->ouvert().lire(partie); })
                           : photos::GardeDeCote(octets);
            ++prises;
        } catch (const std::exception& e) {
            echecs << (legende.isEmpty() ? QStringLiteral("une image de la feuille « Photos »") : legende) +
                          QStringLiteral(" : ") + descriptionErreur(e);
        }
    }
    if (prises > 0)
        Utile::EcritLog(QStringLiteral("import liste appuis, photos reprises du classeur : ") + QString::number(prises));
    if (!echecs.isEmpty())
        ihm::ui().message(QStringLiteral("Attention : des photos du classeur n'ont pas pu être reprises :\r\n") +
                          Texte::Lignes(echecs));
    return prises;
}

}
