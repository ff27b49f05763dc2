#pragma once
// The annex C6 export of zorcalc:
//   --export FICHIER   after the study workbook is read and recalculated, runs
//                      the pre-export check and the export as the program's
//                      export command does (the study file set to the study,
//                      so that the photos beside it are embedded), but saves
//                      the workbook as FICHIER.
// FICHIER is written as the window writes a file of the study: after any
// other save of its folder (another window, another zorcalc), and never
// where the window would ask first (FICHIER open in another program, an
// existing file other than the workbook read, the workbook read changed
// since): with no one to ask, the export is refused.
// Its messages go to standard error. Exit status: 0 once FICHIER is written,
// 1 when the export was refused by its check or failed, 2 when the study is
// not a workbook, 3 when FICHIER is refused as the window would have asked.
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
    // Why FICHIER sortie is not written from the study read from etude; empty
    // when it may be.
    static QString Refus(const QString& etude, const QString& sortie);

private:
    QString m_sortie;
};

}
