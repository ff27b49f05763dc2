#include "Programme.h"
#include <QProcess>

namespace essai {

Execution lance(const QString& programme, const QStringList& arguments, int delaiMs, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programme, arguments);
    Execution e;
    if (!p.waitForFinished(delaiMs))
        return e;
    e.statut = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.sortie = p.readAllStandardOutput();
    e.erreur = p.readAllStandardError();
    return e;
}

}
