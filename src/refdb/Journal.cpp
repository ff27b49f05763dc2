#include "Journal.h"
#include "Texte.h"
#include <QDateTime>
#include <QFile>

bool ggLogActif = false;
QString ggFichierLog;
QString ggDerniereErreur;

namespace {

// The file kept open by a JournalOuvert, and how many of them live.
QFile* g_ouvert = nullptr;
int g_niveauOuvert = 0;

void ecrit(const QString& texte, QIODevice::OpenMode mode)
{
    if (!ggLogActif || ggFichierLog.isEmpty())
        return;
    // The date and time of the line, formatted once per second.
    static qint64 seconde = -1;
    static QString horodatage;
    const QDateTime maintenant = QDateTime::currentDateTime();
    if (maintenant.toSecsSinceEpoch() != seconde) {
        seconde = maintenant.toSecsSinceEpoch();
        horodatage = Texte::DateHeureLog(maintenant);
    }
    QByteArray ligne = Texte::EnWindows1252(horodatage + QStringLiteral(" - ") + texte);
    ligne.append("\r\n");
    const bool ajout = !(mode & QIODevice::Truncate);
    if (ajout && g_niveauOuvert > 0) {
        if (g_ouvert && g_ouvert->fileName() != ggFichierLog) {
            delete g_ouvert;
            g_ouvert = nullptr;
        }
        if (!g_ouvert) {
            g_ouvert = new QFile(ggFichierLog);
            if (!g_ouvert->open(mode)) {
                delete g_ouvert;
                g_ouvert = nullptr;
                return;
            }
        }
        g_ouvert->write(ligne);
        g_ouvert->flush();
        return;
    }
    QFile f(ggFichierLog);
    if (!f.open(mode))
        return;
    f.write(ligne);
}

}

namespace Utile {

void CreeLog(const QString& texte) { ecrit(texte, QIODevice::WriteOnly | QIODevice::Truncate); }

void EcritLog(const QString& texte) { ecrit(texte, QIODevice::WriteOnly | QIODevice::Append); }

JournalOuvert::JournalOuvert() { ++g_niveauOuvert; }

JournalOuvert::~JournalOuvert()
{
    if (--g_niveauOuvert > 0)
        return;
    delete g_ouvert;
    g_ouvert = nullptr;
}

}
