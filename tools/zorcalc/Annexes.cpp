#include "Annexes.h"
#include "Globals.h"
#include <QFileInfo>

namespace zorcalc {

QStringList Annexes::extrait(const QStringList& arguments)
{
    QStringList reste;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--annexe-c7") && i + 1 < arguments.size())
            m_annexeC7 = arguments[++i];
        else if (a == QLatin1String("--modeles") && i + 1 < arguments.size())
            m_modeles = arguments[++i];
        else
            reste << a;
    }
    return reste;
}

int Annexes::lance(const QStringList& arguments) const
{
    if (!demandees())
        return 0;
    QString dossier = m_modeles;
    if (dossier.isEmpty()) {
        const int i = arguments.indexOf(QStringLiteral("--db"));
        if (i >= 0 && i + 1 < arguments.size())
            dossier = QFileInfo(arguments[i + 1]).absolutePath();
    }
    ggRepInitial = QFileInfo(dossier).absoluteFilePath();
    int statut = 0;
    if (!m_annexeC7.isEmpty() && !ggZORCol()->ExportAnnexeC7(QFileInfo(m_annexeC7).absoluteFilePath()))
        statut = 1;
    return statut;
}

}
