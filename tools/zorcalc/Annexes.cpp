/*
 * Takes the annex export options off the command line, checks the poles they name against the
 * current study and runs the exports on ggZORCol. extrait must run first, since it fills the
 * members that demandees, appuisInconnus and lance read; the last two also need the study already
 * read into ggZORCol. lance first sets the template folder and the record file in globals, then
 * for each record kind picks the poles, either those named or those PreselectionAppuis marks,
 * through RetientAppuisChoisis. A failed export sets the status to 1, but the exports after it
 * still run.
 */
#include "Annexes.h"
#include "EntreeClasseur.h"
#include "exports/ChoixPlusieursSupport.h"
#include "model/Globals.h"
#include <QFileInfo>
#include <cstdio>

namespace zorcalc {

// Works on the raw argv, before extrait has parsed anything; any argument equal to the flag
// counts, wherever it stands.
bool Annexes::dessineResultats(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--fiches-appuis") == 0)
            return true;
    return false;
}

QStringList Annexes::extrait(const QStringList& arguments)
{
    QStringList reste;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // An option that needs a value but comes last is not taken: it goes to reste unchanged,
        // for the next parser to judge.
        if (a == QLatin1String("--annexe-c7") && i + 1 < arguments.size())
            m_annexeC7 = arguments[++i];
        else if (a == QLatin1String("--modeles") && i + 1 < arguments.size())
            m_modeles = arguments[++i];
        else if (a == QLatin1String("--fiches-c4"))
            m_fichesC4 = true;
        else if (a == QLatin1String("--fiches-appuis"))
            m_fichesAppuis = true;
        else if (a == QLatin1String("--appui") && i + 1 < arguments.size())
            m_appuis << arguments[++i];
        else
            reste << a;
    }
    return reste;
}

QStringList Annexes::appuisInconnus() const
{
    QStringList inconnus;
    // A null Item means the study has no such pole; contains keeps each name once, so "--appui A
    // --appui X --appui X" on a study without X gives ["X"].
    for (const QString& nom : m_appuis)
        if (!ggZORCol()->Item(nom, true) && !inconnus.contains(nom))
            inconnus << nom;
    return inconnus;
}

int Annexes::lance(const QStringList& arguments) const
{
    if (!demandees())
        return 0;
    // Template folder: --modeles, else the folder of the --db file; when neither is given, dossier
    // stays empty.
    QString dossier = m_modeles;
    if (dossier.isEmpty()) {
        const int i = arguments.indexOf(QStringLiteral("--db"));
        if (i >= 0 && i + 1 < arguments.size())
            dossier = QFileInfo(arguments[i + 1]).absolutePath();
    }
    ggRepInitial = QFileInfo(dossier).absoluteFilePath();
    // The records go beside the study file.
    if (ggFichierListeAppuis.isEmpty())
        ggFichierListeAppuis = QFileInfo(etudeDesArguments(arguments)).absoluteFilePath();
    // The poles named, else those the chooser would preselect.
    auto choisit = [&](bool remplacementSeulement) {
        QStringList noms = m_appuis;
        if (noms.isEmpty()) {
            // choisis is indexed in the collection's iteration order, so i follows the same poles
            // as the loop below.
            const std::vector<bool> choisis = PreselectionAppuis(*ggZORCol(), remplacementSeulement);
            int i = 0;
            for (const ZORPtr& zor : *ggZORCol())
                if (choisis[size_t(i++)])
                    noms << zor->Support->Nom;
        }
        RetientAppuisChoisis(noms);
        // False when no pole is left chosen: only a message is printed and the status stays as it
        // was.
        return ggNbAppuisChoisis > 0;
    };
    int statut = 0;
    if (!m_annexeC7.isEmpty() && !ggZORCol()->ExportAnnexeC7(QFileInfo(m_annexeC7).absoluteFilePath()))
        statut = 1;
    if (m_fichesC4) {
        // true: the preselection of the replacement case, which C4 records use; pole sheets ask
        // with false.
        if (!choisit(true))
            std::fprintf(stderr, "zorcalc : aucun appui à exporter en fiche C4\n");
        else if (!ggZORCol()->GenereFichesMIRALDC4())
            statut = 1;
    }
    if (m_fichesAppuis) {
        if (!choisit(false))
            std::fprintf(stderr, "zorcalc : aucun appui à exporter en fiche appui\n");
        else if (!ggZORCol()->ExportFicheAppui())
            statut = 1;
    }
    return statut;
}

}
