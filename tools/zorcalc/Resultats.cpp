/*
 * Writes the results reports once the study is read: extrait records the two options, and lance
 * swaps in a console interface whose ouvrirDocument reports success without opening anything,
 * points the record file at the study argument, writes the pole's report then the all-poles
 * report, and puts the previous interface back before returning.
 */
#include "Resultats.h"
#include "EntreeClasseur.h"
#include "model/Globals.h"
#include "model/Ihm.h"
#include "plan/RapportsResultats.h"
#include <QFileInfo>
#include <cstdio>

namespace zorcalc {

namespace {

// Messages on the error output; a written report is not shown.
class SansVisionneuse : public ihm::InterfaceConsole {
public:
    // Answering true lets a written report count as shown without starting any viewer.
    bool ouvrirDocument(const QString&) override { return true; }
};

}

QStringList Resultats::extrait(const QStringList& arguments)
{
    QStringList reste;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--resultats"))
            m_tous = true;
        else if (a == QLatin1String("--resultats-appui") && i + 1 < arguments.size()) {
            m_appui = true;
            m_nomAppui = arguments[++i];
        } else
            reste << a;
    }
    return reste;
}

int Resultats::lance(const QStringList& arguments) const
{
    if (!m_tous && !m_appui)
        return 0;
    auto ancienne = ihm::installer(std::make_unique<SansVisionneuse>());
    ggFichierListeAppuis = QFileInfo(etudeDesArguments(arguments)).absoluteFilePath();
    int statut = 0;
    // An unknown pole gives 2 and, through the test below, also skips the all-poles report.
    if (m_appui) {
        const ZORPtr z = ggZORCol()->Item(m_nomAppui, true);
        if (!z) {
            std::fprintf(stderr, "zorcalc : l'appui %s n'est pas un appui de l'étude\n",
                         m_nomAppui.toUtf8().constData());
            statut = 2;
        } else {
            ggZOR() = z;
            if (!rapports::ResultatsSupportEnCours())
                statut = 1;
        }
    }
    if (statut != 2 && m_tous && !rapports::ResultatsTousSupports())
        statut = 1;
    // Reached on every path, since no return comes before it, so the previous interface is always
    // put back.
    ihm::installer(std::move(ancienne));
    return statut;
}

}
