#pragma once
// The results reports of zorcalc: after the study is read and recalculated,
//   --resultats               the report of the study's network poles,
//   --resultats-appui NOM     the report of pole NOM, made the current pole,
// written beside the study file; the viewer is not asked, the messages go to
// standard error.
#include <QString>
#include <QStringList>

namespace zorcalc {

class Resultats {
public:
    // The arguments less those of the reports, which it keeps.
    QStringList extrait(const QStringList& arguments);
    bool demandes() const { return m_tous || m_appui; }
    // Writes the reports asked for on the current study (ggZORCol). Exit
    // status: 0; 1 when a report could not be written; 2 for a pole name that
    // is no pole of the study (nothing written).
    int lance(const QStringList& arguments) const;

private:
    bool m_tous = false;
    bool m_appui = false;
    QString m_nomAppui;
};

}
