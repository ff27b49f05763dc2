#include "shell/Principal.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace principal {

QTranslator* InstalleTraductionsQt()
{
    // Qt's own texts (the file dialogs' "Voir dans :", "Annuler", the
    // standard buttons) in French like the rest of the program. Without the
    // translation files Qt keeps its English texts.
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
}

}
