#include "CopiePrivee.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

namespace essai {

QString CopiePrivee(const QString& chemin)
{
    static QTemporaryDir dossier;
    static QHash<QString, QString> copies;
    const QString source = QFileInfo(chemin).absoluteFilePath();
    if (auto it = copies.constFind(source); it != copies.constEnd())
        return *it;
    // One subfolder a source folder: two sources of one name stay apart.
    const QString sous = QDir(dossier.path()).filePath(QString::number(copies.size()));
    QDir().mkpath(sous);
    const QString copie = QDir(sous).filePath(QFileInfo(source).fileName());
    if (!QFile::copy(source, copie))
        return source;
    QFile::setPermissions(copie, QFile::permissions(copie) | QFileDevice::WriteOwner);
    copies.insert(source, copie);
    return copie;
}

}
