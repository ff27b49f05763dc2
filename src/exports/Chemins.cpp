/*
 * Builds paths beside the study workbook and tracks the files of one per-pole export. A
 * FichiersParAppui is built first, which resets the file-scope record g_ecrits. Each prend then
 * claims one file and counts it, and signaleSautes lists the poles skipped. derniersFichiers
 * exposes the record afterwards for MessageExportTermine. EchecsParAppui separately gathers the
 * poles whose file failed.
 */
#include "exports/Chemins.h"
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Ihm.h"
#include <QDir>
#include "model/Texte.h"
#include <QFileInfo>

namespace exports {

QString CheminPresDeLEtude(const QString& nomFichier)
{
    QString chemin = Utile::RepertoireFichier(ggFichierListeAppuis) + QLatin1Char('/') + nomFichier;
    // For example, a folder ending in "/" would give "dir//name", which becomes "dir/name". A path
    // starting with "//" is left whole, including any inner "//".
    if (!chemin.startsWith(QLatin1String("//")))
        chemin.replace(QLatin1String("//"), QLatin1String("/"));
    return chemin;
}

namespace {
FichiersEcrits g_ecrits;
}

const FichiersEcrits& derniersFichiers() { return g_ecrits; }

FichiersParAppui::FichiersParAppui()
{
    // The folder is the parent of a file named beside the study, shown with native separators; the
    // count starts at 0.
    g_ecrits = {QDir::toNativeSeparators(QFileInfo(CheminPresDeLEtude(QStringLiteral("fichier"))).path()), 0};
}

bool FichiersParAppui::prend(const QString& chemin, const QString& nomAppui)
{
    // Compared without case: the files also travel to systems that ignore it.
    const QString cle = chemin.toLower();
    // Because the key is lowered, "A.xlsx" and "a.xlsx" claim the same file. Only the first claim
    // raises the count.
    if (!m_pris.contains(cle)) {
        m_pris.insert(cle);
        ++g_ecrits.nombre;
        return true;
    }
    m_sautes << nomAppui + QStringLiteral(" (") + QFileInfo(chemin).fileName() + QLatin1Char(')');
    return false;
}

void FichiersParAppui::signaleSautes() const
{
    if (!m_sautes.isEmpty())
        ihm::ui().message(QStringLiteral("Attention : appuis non exportés, leur fichier est celui d'un appui déjà exporté "
                                         "(appuis de même nom) : ")
                          + m_sautes.join(QStringLiteral(", ")));
}

QString MessageExportTermine(const FichiersEcrits& fichiers, const QString& singulier, const QString& pluriel)
{
    return QStringLiteral("Export terminé\r\n%1 %2 dans le dossier %3")
        .arg(QString::number(fichiers.nombre), fichiers.nombre > 1 ? pluriel : singulier, fichiers.dossier);
}

void EchecsParAppui::ajoute(const QString& nomAppui, const QString& cause)
{
    m_lignes << nomAppui + QStringLiteral(" : ") + cause;
}

void EchecsParAppui::signale(const QString& titre) const
{
    if (!m_lignes.isEmpty())
        ihm::ui().message(titre + QStringLiteral(" :\r\n") + Texte::Lignes(m_lignes));
}

}
