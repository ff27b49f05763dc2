#pragma once
// The annex exports of zorcalc: after the study is read and recalculated,
//   --annexe-c7 FICHIER   writes the annex C7 summary,
//   --modeles DOSSIER     reads the templates there (default: the folder of
//                         the --db file, the application folder).
// Their messages go to standard error.
#include <QString>
#include <QStringList>

namespace zorcalc {

class Annexes {
public:
    // The arguments less those of the exports, which it keeps.
    QStringList extrait(const QStringList& arguments);
    bool demandees() const { return !m_annexeC7.isEmpty(); }
    // Runs the exports asked for on the current study (ggZORCol); the exit
    // status: 0, or 1 when one ended on an error.
    int lance(const QStringList& arguments) const;

private:
    QString m_annexeC7;
    QString m_modeles;
};

}
