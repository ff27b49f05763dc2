#include "Tableur.h"
#include "Programme.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace essai {

bool EditeAvecTableur(const QString& source, const QMap<QString, QJsonArray>& cas, QString* erreur)
{
    QTemporaryDir dossier;
    QJsonObject o;
    for (auto it = cas.begin(); it != cas.end(); ++it) {
        QFile::remove(it.key());
        o.insert(QFileInfo(it.key()).absoluteFilePath(), it.value());
    }
    const QString json = dossier.filePath(QStringLiteral("cas.json"));
    QFile f(json);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(o).toJson()) < 0)
        return false;
    f.close();
    // The interpreter LibreOffice's Python bridge is installed for.
    const Execution e = lance(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ZOR_TABLEUR), source, json}, 600000);
    bool ok = e.statut == 0;
    for (auto it = cas.begin(); it != cas.end(); ++it)
        ok = ok && QFileInfo(it.key()).isFile();
    if (!ok && erreur)
        *erreur = QString::fromUtf8(e.erreur + e.sortie);
    return ok;
}

}
