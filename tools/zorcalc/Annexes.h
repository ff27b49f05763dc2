#pragma once
// The annex exports of zorcalc: after the study is read and recalculated,
//   --annexe-c7 FICHIER   writes the annex C7 summary,
//   --fiches-c4           writes the annex C4 records of the poles named by
//                         --appui NOM (repeatable), by default of the poles
//                         with a chosen pole, beside the study file;
//   --fiches-appuis       writes the pole sheets of the poles named by
//                         --appui, by default of every pole, beside the study;
//                         a name the study does not have is named on the
//                         error output and nothing is exported (status 1);
//   --modeles DOSSIER     reads the templates there (default: the folder of
//                         the --db file, the application folder).
// Their messages go to standard error.
#include <QString>
#include <QStringList>

namespace zorcalc {

class Annexes {
public:
    // True when the arguments ask for an export that draws (the pole sheets).
    static bool dessineResultats(int argc, char** argv);
    // The arguments less those of the exports, which it keeps.
    QStringList extrait(const QStringList& arguments);
    bool demandees() const { return !m_annexeC7.isEmpty() || m_fichesC4 || m_fichesAppuis; }
    // The poles named by --appui that the current study does not have, each
    // once, in the order given: the exports are not run when there are some.
    QStringList appuisInconnus() const;
    // Runs the exports asked for on the current study (ggZORCol); the exit
    // status: 0, or 1 when one ended on an error.
    int lance(const QStringList& arguments) const;

private:
    QString m_annexeC7;
    QString m_modeles;
    bool m_fichesC4 = false;
    bool m_fichesAppuis = false;
    QStringList m_appuis;
};

}
