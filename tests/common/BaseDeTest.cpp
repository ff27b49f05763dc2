#include "BaseDeTest.h"
#include "Base.h"
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace {
const QString kCreation = QStringLiteral("BaseDeTest-creation");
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
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kCreation);
        db.setDatabaseName(m_chemin);
        if (!db.open())
            throw std::runtime_error("BaseDeTest: cannot create the database file");
        lectbd::ExecuteScript(db, scripts);
        db.close();
    }
    QSqlDatabase::removeDatabase(kCreation);
    if (ouvrir)
        ouvre();
}

void BaseDeTest::execute(const QString& sql)
{
    if (ggBaseOuverte()) {
        lectbd::ExecuteScript(ggBase(), sql);
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kCreation);
        db.setDatabaseName(m_chemin);
        if (!db.open())
            throw std::runtime_error("BaseDeTest: cannot open the database file");
        lectbd::ExecuteScript(db, sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(kCreation);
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
