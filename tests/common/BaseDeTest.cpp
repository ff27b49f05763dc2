#include "BaseDeTest.h"
#include "refdb/Base.h"
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

// Runs a script on a database file through a connection of its own.
void executeSurFichier(const QString& chemin, const QString& sql)
{
    const QString connexion = QStringLiteral("BaseDeTest-fichier");
    QString erreur;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connexion);
        db.setDatabaseName(chemin);
        if (!db.open()) {
            erreur = QStringLiteral("BaseDeTest: cannot open ") + chemin;
        } else {
            try {
                lectbd::ExecuteScript(db, sql);
            } catch (const ErreurZor& e) {
                erreur = e.description();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connexion);
    if (!erreur.isEmpty())
        throw std::runtime_error(erreur.toStdString());
}

}

BaseDeTest::BaseDeTest(const QString& sql) { cree(fichierSql(QStringLiteral("schema.sql")) + QLatin1Char('\n') + sql, true); }

BaseDeTest::BaseDeTest(AvecCatalogue, const QString& sql)
{
    cree(fichierSql(QStringLiteral("schema.sql")) + QLatin1Char('\n') + fichierSql(QStringLiteral("catalogue.sql")) +
             QLatin1Char('\n') + sql,
         true);
}

BaseDeTest::BaseDeTest(SansOuvrir, const QString& sql)
{
    cree(fichierSql(QStringLiteral("schema.sql")) + QLatin1Char('\n') + sql, false);
}

BaseDeTest::~BaseDeTest() { lectbd::FermeBase(); }

QString BaseDeTest::dossier() const { return m_dossier->path(); }

QString BaseDeTest::chemin() const { return m_chemin; }

void BaseDeTest::cree(const QString& scripts, bool ouvrir)
{
    lectbd::FermeBase();
    m_dossier = std::make_unique<QTemporaryDir>();
    if (!m_dossier->isValid())
        throw std::runtime_error("BaseDeTest: no temporary folder");
    m_chemin = lectbd::CheminBase(m_dossier->path());
    executeSurFichier(m_chemin, scripts);
    if (ouvrir)
        ouvre();
}

void BaseDeTest::execute(const QString& sql)
{
    if (ggBaseOuverte())
        lectbd::ExecuteScript(ggBase(), sql);
    else
        executeSurFichier(m_chemin, sql);
}

void BaseDeTest::ouvre()
{
    QString raison;
    if (!lectbd::OuvreBase(m_chemin, &raison))
        throw std::runtime_error(raison.toStdString());
    lectbd::OuvreTables();
}

void BaseDeTest::ferme() { lectbd::FermeBase(); }

QString BaseDeTest::fichierSql(const QString& nom)
{
    QFile f(QStringLiteral(ZOR_SOURCE_DIR "/data/sql/") + nom);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("BaseDeTest: cannot read data/sql/" + nom).toStdString());
    return QString::fromUtf8(f.readAll());
}
