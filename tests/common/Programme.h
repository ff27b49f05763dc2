#pragma once
// Runs a program of the project (a driver, a tool) as a user would from a
// shell, and keeps what it said.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace essai {

struct Execution {
    int statut = -1;   // -1 when the program crashed or did not end in time
    QByteArray sortie, erreur;
};

Execution lance(const QString& programme, const QStringList& arguments, int delaiMs = 120000,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

}
