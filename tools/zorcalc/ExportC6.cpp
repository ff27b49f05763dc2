/*
 * Handles the --export option: extrait takes its value, verifie refuses it before anything is read
 * when the study argument is not a workbook, and lance runs once the workbook is read and
 * recalculated. lance sets the study file globals, runs the pre-export check, waits for its turn
 * to save in the target's folder, asks Refus whether the target may be written, and only then
 * exports. The AttenteEnregistrement object is held until lance returns, covering the checks and
 * the write.
 */
#include "ExportC6.h"
#include "model/Collections.h"
#include "EntreeClasseur.h"
#include "model/Globals.h"
#include "model/FichiersPartages.h"
#include "model/Helpers.h"
#include "workbook/EcritureEtude.h"
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace zorcalc {

// A trailing --export with no value stays in reste for the other parsers to judge.
QStringList ExportC6::extrait(const QStringList& arguments)
{
    QStringList reste;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--export") && i + 1 < arguments.size())
            m_sortie = arguments[++i];
        else
            reste << arguments[i];
    }
    return reste;
}

int ExportC6::verifie(const QStringList& arguments, QString& erreur) const
{
    if (!demande())
        return 0;
    if (!estClasseur(arguments)) {
        erreur = QStringLiteral("--export demande une étude lue d'un classeur (.xlsx), pas une étude JSON");
        return 2;
    }
    return 0;
}

int ExportC6::lance(const QStringList& arguments) const
{
    if (!demande())
        return 0;
    // Both paths are made absolute before they go into globals and are compared with other files.
    const QString etude = QFileInfo(etudeDesArguments(arguments)).absoluteFilePath();
    const QString sortie = QFileInfo(m_sortie).absoluteFilePath();
    ggFichierEtude = etude;
    // A value already set, such as one the reader set, is kept; otherwise the study path.
    if (ggFichierListeAppuis.isEmpty())
        ggFichierListeAppuis = etude;
    // A refusal by the pre-export check returns 1 before the folder is waited for.
    if (!ggZORCol()->ExportResultatsC6OK())
        return 1;
    // The window's rule for the files it writes: one save of a folder at a
    // time (another window's, another zorcalc's), then nothing written where
    // the window would ask first; with no one to ask, refused.
    partage::AttenteEnregistrement attente(sortie);
    // Another save of the folder that does not end gives status 3 with nothing written.
    if (attente.abandonne()) {
        std::fprintf(stderr, "zorcalc : un autre enregistrement du dossier de %s ne finit pas : rien n'est écrit\n",
                     qPrintable(sortie));
        return 3;
    }
    const QString refus = Refus(ggFichierListeAppuis, sortie);
    if (!refus.isEmpty()) {
        std::fprintf(stderr, "zorcalc : %s\n", qPrintable(refus));
        return 3;
    }
    // The file must exist afterwards: an export that reports success but left no file still gives
    // 1.
    if (!ggZORCol()->ExportResultatsC6(ggFichierListeAppuis, sortie) || !QFileInfo(sortie).isFile())
        return 1;
    return 0;
}

// The reasons are checked in order and the first found is returned: a lock on the target, a change
// of the workbook since it was read, then an existing file that is not the workbook; writing over
// the unchanged workbook itself passes.
QString ExportC6::Refus(const QString& etude, const QString& sortie)
{
    const QString ici = QDir::toNativeSeparators(sortie);
    const QString suite = QStringLiteral(" : rien n'est écrit (exportez vers un autre fichier).");
    const QString ouvert = partage::VerrousEnCours(sortie);
    if (!ouvert.isEmpty())
        return ouvert + QStringLiteral(" Ce qu'il y enregistrerait ensuite remplacerait l'export") + suite;
    partage::Empreinte avant, maintenant;
    if (ecriture::ChangeDepuisLEtude(etude, &avant, &maintenant))
        return QStringLiteral("le classeur « %1 » a changé depuis que l'étude l'a lu").arg(QDir::toNativeSeparators(etude)) +
               suite;
    if (QFileInfo::exists(sortie) && !Utile::MemeFichier(sortie, etude))
        return QStringLiteral("le fichier « %1 » existe déjà et n'est pas le classeur de l'étude lue : l'export le "
                              "remplacerait, avec ce qu'il contient")
                   .arg(ici) +
               suite;
    return {};
}

}
