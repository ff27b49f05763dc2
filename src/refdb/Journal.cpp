#include "Journal.h"
#include "Texte.h"
#include <QDateTime>
#include <QFile>

bool ggLogActif = false;
QString ggFichierLog;

namespace {

void ecrit(const QString& texte, QIODevice::OpenMode mode)
{
    if (!ggLogActif || ggFichierLog.isEmpty())
        return;
    QFile f(ggFichierLog);
    if (!f.open(mode))
        return;
    QByteArray ligne = Texte::EnWindows1252(Texte::DateHeureLog(QDateTime::currentDateTime()) +
                                            QStringLiteral(" - ") + texte);
    ligne.append("\r\n");
    f.write(ligne);
}

}

namespace Utile {

void CreeLog(const QString& texte) { ecrit(texte, QIODevice::WriteOnly | QIODevice::Truncate); }

void EcritLog(const QString& texte) { ecrit(texte, QIODevice::WriteOnly | QIODevice::Append); }

}
