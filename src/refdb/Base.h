#pragma once
// The shared reference database: one SQLite connection opened at start-up
// (ggBase) and three table handles on "Câble", "Hypothèse" and "Support" that
// stay open until the main window unloads. Each table handle keeps its
// prepared statements, so that the look-ups run for every span of every
// calculation are prepared only once.
#include "model/Erreur.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

// The open reference database; an invalid, closed connection when start-up
// could not open it (every query on it then fails).
QSqlDatabase ggBase();
bool ggBaseOuverte();

// A table opened for the life of the program: it remembers whether the table
// exists and keeps the statements prepared on it.
class TableBD {
public:
    TableBD(QString table, QStringList colonnesIndex);
    TableBD(const TableBD&) = delete;
    TableBD& operator=(const TableBD&) = delete;

    const QString& nomTable() const { return m_table; }
    bool ouverte() const { return m_ouverte; }

    // Opens on ggBase: false (and stays closed) when the table is missing.
    bool ouvrir();
    void fermer();

    // Every row in the order of the table's index (Câble by name; Hypothèse
    // by name, voltage class and hidden flag; Support by reference).
    // Throws ErreurZor when the table is not open.
    std::vector<QSqlRecord> lignes() const;

    // The statement of this SQL text, prepared on first use and kept while the
    // table is open; bound values are reset by the caller. Throws when the
    // table is not open or the text does not prepare.
    QSqlQuery& preparee(const QString& sql);
    // Positions of the named columns in the rows of that statement (-1 for a
    // column the table lacks), found once after its first execution.
    const std::vector<int>& positions(const QString& sql, const QStringList& colonnes);

private:
    struct Preparee {
        std::unique_ptr<QSqlQuery> requete;
        std::vector<int> positions;
        bool positionsConnues = false;
    };
    QString m_table;
    QStringList m_index;
    bool m_ouverte = false;
    std::map<QString, Preparee> m_requetes;
};

// Cable table (index "Nom"), hypothesis table (index "IndNom et Volt, non
// caché"), pole-type table (index "IndNom").
TableBD& TableCable();
TableBD& TableHypo();
TableBD& TableSup();

namespace lectbd {

// Name of the reference database file in the application folder.
QString NomFichierBase();
// Full path of the reference database of a folder.
QString CheminBase(const QString& dossier);

// Opens an existing database file as ggBase, read and write, after checking
// its integrity. Never creates a file: a missing, unreadable, damaged or
// non-database file, or one another program holds locked, gives false, with
// the reason in French in *raison (when given), and ggBase stays unset.
bool OuvreBase(const QString& chemin, QString* raison = nullptr);
// Why the last OuvreBase failed.
enum class EchecOuverture { Aucun, Introuvable, Illisible, Endommagee, Occupee };
EchecOuverture DernierEchecOuverture();
// Opens the three tables on ggBase; a missing table leaves only its handle closed.
void OuvreTables();
// Closes TableCable, TableSup, TableHypo in this order, then ggBase. Harmless
// when nothing is open.
void FermeBase();

// Runs a script of SQL statements separated by ";" (quotes, bracketed names
// and comments respected) in one transaction. Throws ErreurZor naming the
// failing statement; nothing of the script is then kept.
void ExecuteScript(QSqlDatabase base, const QString& script);
// The statements of a script, as ExecuteScript splits it.
QStringList DecoupeScript(const QString& script);
// A table or column name as SQL names it: in double quotes, its own double
// quotes doubled.
QString NomSql(const QString& nom);

// A mark of the database's state: it changes whenever ggBase is opened or
// closed and whenever a statement of this program changes a row, so that
// catalogue rows kept in memory are known to be current.
struct EtatBase {
    quint64 ouverture = 0;
    qint64 changements = -1;
    quint64 oublis = 0;
    bool operator==(const EtatBase&) const = default;
};
EtatBase Etat();
// Changes the mark, so that every catalogue row kept in memory is read again
// (after a write that failed half-way).
void OublieLignesLues();

// One transaction on ggBase, for a write that must be whole or not at all:
// valide() commits it; leaving it otherwise rolls it back and drops the rows
// the readers keep in memory. Throws when it cannot begin or commit.
class TransactionBD {
public:
    TransactionBD();
    ~TransactionBD();
    TransactionBD(const TransactionBD&) = delete;
    TransactionBD& operator=(const TransactionBD&) = delete;
    void valide();

private:
    bool m_ouverte = false;
};

// Errors of the database layer.
[[noreturn]] void ErreurRequete(const QSqlQuery& q);
[[noreturn]] void ErreurBaseFermee();
// A table handle that is not open: the database is not open, or it lacks the table.
[[noreturn]] void ErreurTableFermee(const QString& table);
[[noreturn]] void ErreurNull();
// A database value that must be there: Null fails ("Utilisation incorrecte
// de Null"), a text that is not a number fails ("Type incompatible").
QString TexteNonNul(const QVariant& v);
double NombreNonNul(const QVariant& v);
// Value of a column of the query's current row; throws when the column does
// not exist.
QVariant Valeur(const QSqlQuery& q, const QString& colonne);

// Prepares (once per table handle) and runs a statement with its bound values.
QSqlQuery& Execute(TableBD& table, const QString& sql, const QVariantList& valeurs);
// A one-off statement on ggBase with bound values; throws on failure.
QSqlQuery Requete(const QString& sql, const QVariantList& valeurs = {});

}
