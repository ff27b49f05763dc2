#pragma once
// The annex C6 export of zorcalc:
//   --export FICHIER   after the study workbook is read and recalculated, runs
//                      the pre-export check and the export as the program's
//                      export command does (the study file set to the study,
//                      so that the photos beside it are embedded), but saves
//                      the workbook as FICHIER.
// Its messages go to standard error. Exit status: 0 once FICHIER is written,
// 1 when the export was refused or failed, 2 when the study is not a workbook.
#include <QString>
#include <QStringList>

namespace zorcalc {

class ExportC6 {
public:
    // The arguments less those of the export, which it keeps.
    QStringList extrait(const QStringList& arguments);
    bool demande() const { return !m_sortie.isEmpty(); }
    // 0, or 2 with a reason when the export is asked for a study that is not
    // a workbook (checked before anything is read).
    int verifie(const QStringList& arguments, QString& erreur) const;
    // Runs the export on the current study (ggZORCol) read from the workbook
    // named in the arguments; the exit status.
    int lance(const QStringList& arguments) const;

private:
    QString m_sortie;
};

}
