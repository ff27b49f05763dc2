#pragma once
// A small reference database for a test: a fresh SQLite file in a temporary
// folder, made from data/sql/schema.sql (and, on request, the shipped
// catalogue data/sql/catalogue.sql) followed by the test's own SQL, then
// opened as the shared database (ggBase and its three tables) for the
// lifetime of the object. The folder can serve as an application folder.
//
//   BaseDeTest base(R"(INSERT INTO "Câble" ("Nom","Type") VALUES ('FO 12','Fibre');)");
//   BaseDeTest base(BaseDeTest::AvecCatalogue{});
#include <QString>
#include <memory>

class QTemporaryDir;

class BaseDeTest {
public:
    struct AvecCatalogue {};
    struct SansOuvrir {};

    // Schema, then sql.
    explicit BaseDeTest(const QString& sql = {});
    // Schema, shipped catalogue, then sql.
    explicit BaseDeTest(AvecCatalogue, const QString& sql = {});
    // Schema (and sql) in the file, the shared database left closed.
    BaseDeTest(SansOuvrir, const QString& sql = {});
    ~BaseDeTest();
    BaseDeTest(const BaseDeTest&) = delete;
    BaseDeTest& operator=(const BaseDeTest&) = delete;

    // The temporary folder and the database file in it ("ZOR nx.db").
    QString dossier() const;
    QString chemin() const;

    // Runs more SQL on the file (through the shared database when open).
    void execute(const QString& sql);
    // Opens the file as the shared database, or closes it.
    void ouvre();
    void ferme();

    // Text of a file of data/sql.
    static QString fichierSql(const QString& nom);

private:
    void cree(const QString& scripts, bool ouvrir);
    std::unique_ptr<QTemporaryDir> m_dossier;
    QString m_chemin;
};
