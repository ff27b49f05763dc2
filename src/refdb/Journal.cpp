#include "refdb/Journal.h"
#include "model/Texte.h"
#include <QDateTime>
#include <QFile>
#include <cstring>

bool ggLogActif = false;
QString ggFichierLog;

namespace {

// The file kept open by a JournalOuvert, and how many of them live.
QFile* g_ouvert = nullptr;
QString g_nomOuvert;   // the name it was opened with
int g_niveauOuvert = 0;

// The text in Windows-1252: ASCII and Latin-1 characters are the same bytes.
QByteArray enWindows1252(const QString& texte)
{
    for (const QChar ch : texte) {
        const char16_t c = ch.unicode();
        if ((c >= 0x80 && c < 0xA0) || c > 0xFF)
            return Texte::EnWindows1252(texte);
    }
    return texte.toLatin1();
}

void ecrit(const QString& texte, QIODevice::OpenMode mode)
{
    if (!ggLogActif || ggFichierLog.isEmpty())
        return;
    // The date and time of the line, formatted once per second.
    static qint64 seconde = -1;
    static QByteArray horodatage;
    const qint64 maintenant = QDateTime::currentSecsSinceEpoch();
    if (maintenant != seconde) {
        seconde = maintenant;
        horodatage = enWindows1252(Texte::DateHeureLog(QDateTime::fromSecsSinceEpoch(maintenant)) + QStringLiteral(" - "));
    }
    const QByteArray corps = enWindows1252(texte);
    QByteArray ligne(horodatage.size() + corps.size() + 2, Qt::Uninitialized);
    char* p = ligne.data();
    std::memcpy(p, horodatage.constData(), size_t(horodatage.size()));
    p += horodatage.size();
    std::memcpy(p, corps.constData(), size_t(corps.size()));
    p += corps.size();
    std::memcpy(p, "\r\n", 2);
    const bool ajout = !(mode & QIODevice::Truncate);
    if (ajout && g_niveauOuvert > 0) {
        if (g_ouvert && g_nomOuvert != ggFichierLog) {
            delete g_ouvert;
            g_ouvert = nullptr;
        }
        if (!g_ouvert) {
            g_ouvert = new QFile(ggFichierLog);
            g_nomOuvert = ggFichierLog;
            // Unbuffered: each line goes to the file at once.
            if (!g_ouvert->open(mode | QIODevice::Unbuffered)) {
                delete g_ouvert;
                g_ouvert = nullptr;
                return;
            }
        }
        g_ouvert->write(ligne);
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
