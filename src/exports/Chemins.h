#pragma once
// Where the per-pole workbooks are written: beside the study workbook.
#include <QSet>
#include <QString>
#include <QStringList>

namespace exports {

// The folder of the study workbook, "/" and nomFichier, every "//" made "/"
// unless the path begins with "//" (a network share). The path is not
// otherwise normalised: it holds a pole name.
QString CheminPresDeLEtude(const QString& nomFichier);

// The files of one per-pole export: a pole whose file another pole of the
// same export has written already (two poles of one name, or two names that
// give one file name) is skipped, never written over the other's file.
class FichiersParAppui {
public:
    // A new export: the files written so far (derniersFichiers) are none.
    FichiersParAppui();
    // True the first time the file is asked for; false, with the pole noted
    // as skipped, afterwards.
    bool prend(const QString& chemin, const QString& nomAppui);
    // The warning naming the poles skipped, when there are some.
    void signaleSautes() const;

private:
    QSet<QString> m_pris;
    QStringList m_sautes;
};

// The files that the last per-pole export took to write: their folder and
// their number, for its closing message.
struct FichiersEcrits {
    QString dossier;
    int nombre = 0;
};
const FichiersEcrits& derniersFichiers();

// "Export terminé", then on a second line what was written: n files of the
// kind named (singulier, pluriel) in the folder, as "3 fiches appuis
// enregistrées dans le dossier /x".
QString MessageExportTermine(const FichiersEcrits& fichiers, const QString& singulier, const QString& pluriel);

// The poles of one per-pole export whose file could not be written, each with
// its cause: the export goes on with the other poles and names these at the end.
class EchecsParAppui {
public:
    void ajoute(const QString& nomAppui, const QString& cause);
    bool vide() const { return m_lignes.isEmpty(); }
    // "<titre> :" then one line per pole, "<pole> : <cause>", when there are some.
    void signale(const QString& titre) const;

private:
    QStringList m_lignes;
};

}
