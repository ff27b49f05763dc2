/*
 * Opens the reference database as one named Qt SQLite connection and wraps the statements run on
 * it. OuvreBase checks that the file exists, is readable, passes an integrity check and holds a
 * catalogue table before keeping the connection; FermeBase closes the three table handles, then
 * the connection. A TableBD checks its table with a zero-row select and caches prepared statements
 * keyed by their SQL text; Execute and Requete bind positional values. Every failure becomes an
 * ErreurZor, whose text texteErreur rewrites for lock, disk-full, read-only and I/O codes, and
 * Etat combines three counters into a mark for rows kept in memory.
 */
#include "refdb/Base.h"
#include <algorithm>
#include "model/Globals.h"
#include "model/Enregistrement.h"
#include "model/Helpers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlDriver>
#include <QUrl>
#include <sqlite3.h>
#include <cerrno>

namespace {

// Name of the single Qt connection; ggBase, ggBaseOuverte, OuvreBase and FermeBase all find the
// database through it, so only one reference database is registered at a time.
const QString kConnexion = QStringLiteral("ggBase");

// SQLite handle of ggBase while it is open, and the number of openings.
sqlite3* g_sqlite = nullptr;
// Incremented by each successful OuvreBase and by every FermeBase call, even one with nothing
// open, so any open or close changes Etat().ouverture.
quint64 g_ouvertures = 0;
// Incremented only by OublieLignesLues; Etat copies it into EtatBase::oublis.
quint64 g_oublis = 0;
// Reason for the last OuvreBase failure; each OuvreBase call resets it to Aucun before its checks.
lectbd::EchecOuverture g_echec = lectbd::EchecOuverture::Aucun;

// SQLite's primary result code of a failed statement.
int codeSqlite(const QSqlError& e)
{
    // nativeErrorCode holds SQLite's extended result code as text; the mask keeps the primary
    // code, e.g. 261 & 0xff = 5, SQLITE_BUSY. Text that is not a number gives -1, which matches no
    // case below.
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

// The database file of ggBase while it is open, as shown to the user.
QString g_chemin;

// True when another connection holds the file: busy, or a table locked, after the 3000 ms busy
// timeout that OuvreBase sets has run out.
bool estVerrou(const QSqlError& e)
{
    const int code = codeSqlite(e);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The text of a failed statement of ggBase. A failure of the file itself (disk
// full, no right to write, locked) names the file and says the cause in words.
QString texteErreur(const QSqlError& e)
{
    // The driver's text is kept in every message; an empty one is replaced so that the brackets
    // below are never empty.
    QString texte = e.text().trimmed();
    if (texte.isEmpty())
        texte = QStringLiteral("erreur inconnue");
    // The lock case is tested first, so a busy file is reported as in use whatever the system
    // error number says.
    if (estVerrou(e))
        return QStringLiteral("le fichier \"%1\" est utilisé par un autre programme (%2)").arg(g_chemin, texte);
    const int code = codeSqlite(e);
    // The operating system's error number for the last failing call on the handle; 0 when no raw
    // handle was kept, and each case then falls back to a fixed cause.
    const int systeme = g_sqlite ? sqlite3_system_errno(g_sqlite) : 0;
    switch (code) {
    // A full database is always reported as no space left (ENOSPC), whatever the system error
    // number.
    case SQLITE_FULL:
        return QStringLiteral("le fichier \"%1\" ne peut pas être modifié : %2 (%3)")
            .arg(g_chemin, enregistrement::Cause(ENOSPC), texte);
    // Read-only uses the system's own cause when there is one, otherwise permission denied
    // (EACCES).
    case SQLITE_READONLY:
        return QStringLiteral("le fichier \"%1\" ne peut pas être modifié : %2 (%3)")
            .arg(g_chemin, enregistrement::Cause(systeme != 0 ? systeme : EACCES), texte);
    // With no system error number, an I/O error falls back to EIO and a failed open falls back to
    // EACCES.
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return QStringLiteral("le fichier \"%1\" ne peut pas être lu ou modifié : %2 (%3)")
            .arg(g_chemin, enregistrement::Cause(systeme != 0 ? systeme : code == SQLITE_IOERR ? EIO : EACCES), texte);
    default: return texte;
    }
}

}

QSqlDatabase ggBase()
{
    // Returns a default, invalid connection instead of registering a new one; the false argument
    // keeps Qt from trying to open a closed connection.
    if (!QSqlDatabase::contains(kConnexion))
        return QSqlDatabase();
    return QSqlDatabase::database(kConnexion, false);
}

bool ggBaseOuverte()
{
    // Both conditions must hold: after a failed OuvreBase the name is removed, and after a close
    // the connection may still be registered but not open.
    return QSqlDatabase::contains(kConnexion) && QSqlDatabase::database(kConnexion, false).isOpen();
}

TableBD::TableBD(QString table, QStringList colonnesIndex)
    : m_table(std::move(table)), m_index(std::move(colonnesIndex))
{
}

// Closes first, so that statements prepared on a previous connection are dropped before the table
// is checked again.
bool TableBD::ouvrir()
{
    fermer();
    if (!ggBaseOuverte())
        return false;
    QSqlQuery q(ggBase());
    // LIMIT 0 reads no rows: the select fails only when the table is missing or the database
    // cannot answer, and that failure leaves the handle closed.
    m_ouverte = q.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(lectbd::NomSql(m_table)));
    return m_ouverte;
}

void TableBD::fermer()
{
    // Destroys every cached QSqlQuery, so that no statement outlives the connection FermeBase
    // removes after closing the tables.
    m_requetes.clear();
    m_ouverte = false;
}

std::vector<QSqlRecord> TableBD::lignes() const
{
    // ErreurTableFermee never returns, so the query below runs only on an open handle.
    if (!m_ouverte)
        lectbd::ErreurTableFermee(m_table);
    QStringList ordre;
    for (const auto& c : m_index)
        ordre << lectbd::NomSql(c);
    // rowid is the last sort key, so rows with equal index values keep a fixed order, e.g.
    // Hypothèse sorts by "Nom", "Volt", "Caché", then rowid.
    ordre << QStringLiteral("rowid");
    QSqlQuery q(ggBase());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(lectbd::NomSql(m_table), ordre.join(QLatin1Char(',')))))
        lectbd::ErreurRequete(q);
    std::vector<QSqlRecord> r;
    while (q.next())
        r.push_back(q.record());
    return r;
}

QSqlQuery& TableBD::preparee(const QString& sql)
{
    if (!m_ouverte)
        lectbd::ErreurTableFermee(m_table);
    // Statements are keyed by their exact text: two texts that differ only in spacing are prepared
    // and cached separately.
    auto it = m_requetes.find(sql);
    if (it != m_requetes.end())
        return *it->second.requete;
    auto q = std::make_unique<QSqlQuery>(ggBase());
    q->setForwardOnly(true);
    // A text that does not prepare throws before the emplace below, so a failing statement is
    // never cached.
    if (!q->prepare(sql))
        lectbd::ErreurRequete(*q);
    Preparee p;
    p.requete = std::move(q);
    // The query lives behind a unique_ptr, so the returned reference stays valid while later
    // inserts reshape the map; it becomes dangling once fermer clears the cache.
    return *m_requetes.emplace(sql, std::move(p)).first->second.requete;
}

const std::vector<int>& TableBD::positions(const QString& sql, const QStringList& colonnes)
{
    // Prepares the statement, or throws, so that at() below finds its entry.
    preparee(sql);
    Preparee& p = m_requetes.at(sql);
    // Positions are computed only on the first call for this text: the colonnes of later calls
    // with the same text are ignored and the first list is returned.
    if (!p.positionsConnues) {
        const QSqlRecord r = p.requete->record();
        p.positions.clear();
        for (const auto& c : colonnes)
            p.positions.push_back(r.indexOf(c));
        p.positionsConnues = true;
    }
    return p.positions;
}

TableBD& TableCable()
{
    // A function-local static: built on its first call, one handle for the program's life; the
    // index columns set the order that lignes returns.
    static TableBD t(QStringLiteral("Câble"), {QStringLiteral("Nom")});
    return t;
}

TableBD& TableHypo()
{
    static TableBD t(QStringLiteral("Hypothèse"), {QStringLiteral("Nom"), QStringLiteral("Volt"), QStringLiteral("Caché")});
    return t;
}

TableBD& TableSup()
{
    static TableBD t(QStringLiteral("Support"), {QStringLiteral("RefMirald")});
    return t;
}

namespace lectbd {

QString NomFichierBase() { return QStringLiteral("ZOR nx.db"); }

QString CheminBase(const QString& dossier) { return Utile::Chemin(dossier, NomFichierBase()); }

// Doubling each inner double quote keeps the name one identifier, e.g. a"b becomes "a""b".
QString NomSql(const QString& nom)
{
    QString n = nom;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool OuvreBase(const QString& chemin, QString* raison)
{
    // Closes any previous connection and the three table handles; a successful open does not
    // reopen the tables, so OuvreTables must follow.
    FermeBase();
    g_echec = EchecOuverture::Aucun;
    // Records the reason both for DernierEchecOuverture and for the caller's text, and returns
    // false so that each check can return it at once.
    auto echec = [&](EchecOuverture pourquoi, const QString& r) {
        g_echec = pourquoi;
        if (raison)
            *raison = r;
        return false;
    };
    const QString affiche = QDir::toNativeSeparators(chemin);
    const QFileInfo fi(chemin);
    // Checked before SQLite sees the file, so that a missing file gets its own message and reason.
    if (!fi.exists())
        return echec(EchecOuverture::Introuvable, QStringLiteral("Le fichier \"%1\" est introuvable.").arg(affiche));
    if (!fi.isFile() || !fi.isReadable())
        return echec(EchecOuverture::Illisible, QStringLiteral("Le fichier \"%1\" ne peut pas être lu.").arg(affiche));

    bool ok = false, sansCatalogue = false;
    QSqlError erreur;
    QStringList dommages;
    {
        // The connection copy lives only in this block, so it is destroyed before removeDatabase
        // runs below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnexion);
        // mode=rw: SQLite must never create the file (it would by default).
        db.setDatabaseName(QString::fromLatin1(QUrl::fromLocalFile(fi.absoluteFilePath()).toEncoded()) +
                           QStringLiteral("?mode=rw"));
        // QSQLITE_OPEN_URI makes SQLite read the ?mode=rw parameter; the busy timeout waits up to
        // 3000 ms on a lock before failing.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
        if (db.open()) {
            QSqlQuery q(db);
            // The first real read: a file that is not a database fails here, which opening alone
            // need not reveal.
            ok = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next();
            if (!ok)
                erreur = q.lastError();
            // A damaged page or index would give wrong catalogue answers
            // without any error: the whole file is checked before use (a
            // few milliseconds for a reference database).
            if (ok) {
                QSqlQuery v(db);
                v.setForwardOnly(true);
                // Returns at most 20 problem lines, or the single line "ok" when the file is
                // sound.
                if (!v.exec(QStringLiteral("PRAGMA integrity_check(20)"))) {
                    ok = false;
                    erreur = v.lastError();
                } else {
                    while (v.next())
                        if (const QString l = v.value(0).toString(); l != QLatin1String("ok"))
                            dommages << l;
                    // An error while stepping through the results also fails the open, even after
                    // some lines were read.
                    if (v.lastError().isValid()) {
                        ok = false;
                        erreur = v.lastError();
                    } else if (!dommages.isEmpty()) {
                        ok = false;
                    }
                }
            }
            // An empty file opens as an empty database: without any catalogue
            // table it is no reference database.
            if (ok) {
                // Names are compared case-insensitively, and one of the three tables is enough;
                // the others only leave their handle closed in OuvreTables.
                const QStringList tables = db.tables();
                auto contient = [&](const QString& t) {
                    return std::any_of(tables.begin(), tables.end(),
                                       [&](const QString& n) { return n.compare(t, Qt::CaseInsensitive) == 0; });
                };
                if (!contient(QStringLiteral("Câble")) && !contient(QStringLiteral("Hypothèse")) &&
                    !contient(QStringLiteral("Support"))) {
                    ok = false;
                    sansCatalogue = true;
                }
            }
        } else {
            erreur = db.lastError();
        }
        if (!ok)
            db.close();
    }
    if (ok) {
        // The raw handle is kept only when the driver reports the type "sqlite3*"; otherwise
        // g_sqlite stays null, texteErreur has no system error number and Etat reports changements
        // as -1.
        const QVariant h = ggBase().driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            g_sqlite = *static_cast<sqlite3* const*>(h.constData());
        g_chemin = affiche;
        ++g_ouvertures;
        return true;
    }
    // The failed connection is unregistered, so ggBase returns an invalid connection and
    // ggBaseOuverte returns false.
    QSqlDatabase::removeDatabase(kConnexion);
    // The causes are tested in this order: no catalogue table, then a lock, then damage, and
    // anything else is reported as unreadable.
    if (sansCatalogue)
        return echec(EchecOuverture::Illisible,
                     QStringLiteral("Le fichier \"%1\" n'est pas une base de données de référence : il ne contient "
                                    "aucune des tables « Câble », « Hypothèse » et « Support ».")
                         .arg(affiche));
    if (estVerrou(erreur))
        return echec(EchecOuverture::Occupee,
                     QStringLiteral("La base de données de référence \"%1\" est utilisée par un autre programme, "
                                    "qui la tient verrouillée. Fermez ce programme, puis relancez ZOR NX.")
                         .arg(affiche));
    // Damage comes either from integrity-check lines, of which only the first is shown, or from a
    // SQLITE_CORRUPT code on any earlier step.
    if (!dommages.isEmpty() || codeSqlite(erreur) == SQLITE_CORRUPT) {
        const QString detail = !dommages.isEmpty() ? dommages.first() : erreur.text().trimmed();
        return echec(EchecOuverture::Endommagee,
                     QStringLiteral("La base de données de référence \"%1\" est endommagée (%2) : elle ne peut pas "
                                    "être utilisée. Restaurez-la à partir d'une copie de sauvegarde ou réinstallez "
                                    "ZOR NX.")
                         .arg(affiche, detail));
    }
    return echec(EchecOuverture::Illisible,
                 QStringLiteral("Le fichier \"%1\" n'est pas une base de données lisible (%2).")
                     .arg(affiche, erreur.text().trimmed()));
}

EchecOuverture DernierEchecOuverture() { return g_echec; }

void OuvreTables()
{
    TableCable().ouvrir();
    TableHypo().ouvrir();
    TableSup().ouvrir();
}

void FermeBase()
{
    // The table caches are cleared before the connection closes, and g_sqlite is reset so that
    // Etat and texteErreur never use a closed handle.
    TableCable().fermer();
    TableSup().fermer();
    TableHypo().fermer();
    g_sqlite = nullptr;
    g_chemin.clear();
    ++g_ouvertures;
    if (!QSqlDatabase::contains(kConnexion))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(kConnexion, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnexion);
}

// A character-by-character state machine: a ";" splits only in Normal state, so quoted text,
// bracketed names and comments keep their semicolons. Example: "INSERT INTO t VALUES('a;b'); --
// x\nSELECT 1" gives "INSERT INTO t VALUES('a;b')" and "SELECT 1".
QStringList DecoupeScript(const QString& script)
{
    QStringList instructions;
    QString courante;
    enum { Normal, Apostrophe, Guillemet, Crochet, CommentaireLigne, CommentaireBloc } etat = Normal;
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        const QChar suivant = i + 1 < n ? script.at(i + 1) : QChar();
        switch (etat) {
        case Normal:
            if (c == QLatin1Char('-') && suivant == QLatin1Char('-')) {
                etat = CommentaireLigne;
                ++i;
                continue;
            }
            if (c == QLatin1Char('/') && suivant == QLatin1Char('*')) {
                etat = CommentaireBloc;
                ++i;
                continue;
            }
            if (c == QLatin1Char(';')) {
                // Empty statements, as between ";;" or after a trailing ";", are dropped.
                if (!courante.trimmed().isEmpty())
                    instructions << courante.trimmed();
                courante.clear();
                continue;
            }
            if (c == QLatin1Char('\''))
                etat = Apostrophe;
            else if (c == QLatin1Char('"'))
                etat = Guillemet;
            else if (c == QLatin1Char('['))
                etat = Crochet;
            courante += c;
            break;
        // In 'it''s' the second quote closes, then Normal sees the third and reopens, so the text
        // stays one string with both quotes copied.
        case Apostrophe:
            courante += c;
            if (c == QLatin1Char('\''))
                etat = Normal;  // a doubled quote reopens at once
            break;
        case Guillemet:
            courante += c;
            if (c == QLatin1Char('"'))
                etat = Normal;
            break;
        case Crochet:
            courante += c;
            if (c == QLatin1Char(']'))
                etat = Normal;
            break;
        case CommentaireLigne:
            // The comment is dropped, but its ending newline is kept so that the next line does
            // not join the text before it.
            if (c == QLatin1Char('\n')) {
                etat = Normal;
                courante += c;
            }
            break;
        case CommentaireBloc:
            if (c == QLatin1Char('*') && suivant == QLatin1Char('/')) {
                etat = Normal;
                ++i;
                courante += QLatin1Char(' ');
            }
            break;
        }
    }
    // The last statement needs no closing ";".
    if (!courante.trimmed().isEmpty())
        instructions << courante.trimmed();
    return instructions;
}

void ExecuteScript(QSqlDatabase base, const QString& script)
{
    // The script is split before the transaction begins, so an unbalanced quote only changes the
    // pieces and does not stop the split.
    const QStringList instructions = DecoupeScript(script);
    if (!base.transaction())
        throw ErreurZor(ErreurZor::ErreurApplication,
                        QStringLiteral("Base de données : ") + base.lastError().text());
    for (const QString& sql : instructions) {
        QSqlQuery q(base);
        if (!q.exec(sql)) {
            const QString texte = q.lastError().text();
            // The failed query is finished first, so that it is no longer active when the rollback
            // runs.
            q.finish();
            base.rollback();
            throw ErreurZor(ErreurZor::ErreurApplication,
                            QStringLiteral("Base de données : %1 dans l'instruction « %2 »").arg(texte, sql.left(200)));
        }
    }
    if (!base.commit())
        throw ErreurZor(ErreurZor::ErreurApplication,
                        QStringLiteral("Base de données : ") + base.lastError().text());
}

EtatBase Etat()
{
    EtatBase e;
    e.ouverture = g_ouvertures;
    // sqlite3_total_changes64 counts the rows changed by every statement on this connection since
    // it opened, so any write changes the mark; it is -1 with no raw handle.
    e.changements = g_sqlite ? sqlite3_total_changes64(g_sqlite) : -1;
    e.oublis = g_oublis;
    return e;
}

void OublieLignesLues() { ++g_oublis; }

TransactionBD::TransactionBD()
{
    if (!ggBaseOuverte())
        ErreurBaseFermee();
    QSqlDatabase base = ggBase();
    if (!base.transaction())
        throw ErreurZor(ErreurZor::ErreurApplication, QStringLiteral("Base de données : ") + texteErreur(base.lastError()));
    // Set only after the transaction began, so the destructor never rolls back a transaction that
    // never started.
    m_ouverte = true;
}

TransactionBD::~TransactionBD()
{
    if (!m_ouverte)
        return;
    // Leaving without valide rolls back and bumps g_oublis, since rows read inside the transaction
    // may no longer match the file.
    ggBase().rollback();
    OublieLignesLues();
}

void TransactionBD::valide()
{
    QSqlDatabase base = ggBase();
    // On a failed commit the rollback runs and the handle is marked closed before the throw, so
    // the destructor does not roll back again.
    if (!base.commit()) {
        const QString texte = texteErreur(base.lastError());
        base.rollback();
        m_ouverte = false;
        OublieLignesLues();
        throw ErreurZor(ErreurZor::ErreurApplication, QStringLiteral("Base de données : ") + texte);
    }
    m_ouverte = false;
}

void ErreurRequete(const QSqlQuery& q)
{
    throw ErreurZor(ErreurZor::ErreurApplication, QStringLiteral("Base de données : ") + texteErreur(q.lastError()));
}

void ErreurBaseFermee()
{
    throw ErreurZor(ErreurZor::VariableObjetNonDefinie, QStringLiteral("La base de données de référence n'est pas ouverte"));
}

void ErreurTableFermee(const QString& table)
{
    // Tells a closed database apart from an open one that lacks the table.
    if (!ggBaseOuverte())
        ErreurBaseFermee();
    throw ErreurZor(ErreurZor::VariableObjetNonDefinie, QStringLiteral("La table « %1 » est absente de la base de données de référence").arg(table));
}

void ErreurNull() { throw ErreurZor(ErreurZor::UtilisationNull); }

QString TexteNonNul(const QVariant& v)
{
    if (v.isNull())
        ErreurNull();
    return v.toString();
}

double NombreNonNul(const QVariant& v)
{
    if (v.isNull())
        ErreurNull();
    bool ok = false;
    // A value that does not convert, such as the text "abc", throws TypeIncompatible and is never
    // read as 0.
    const double d = v.toDouble(&ok);
    if (!ok)
        throw ErreurZor(ErreurZor::TypeIncompatible);
    return d;
}

QVariant Valeur(const QSqlQuery& q, const QString& colonne)
{
    // The column is looked up by name in the current record on each call.
    const int i = q.record().indexOf(colonne);
    if (i < 0)
        throw ErreurZor(ErreurZor::ElementNonTrouve, QStringLiteral("Élément non trouvé dans cette collection (%1).").arg(colonne));
    return q.value(i);
}

QSqlQuery& Execute(TableBD& table, const QString& sql, const QVariantList& valeurs)
{
    // Returns the cached query itself, so its rows must be read before the same text runs again;
    // bindings are by position, from 0.
    QSqlQuery& q = table.preparee(sql);
    for (int i = 0; i < valeurs.size(); ++i)
        q.bindValue(i, valeurs.at(i));
    if (!q.exec())
        ErreurRequete(q);
    return q;
}

QSqlQuery Requete(const QString& sql, const QVariantList& valeurs)
{
    if (!ggBaseOuverte())
        ErreurBaseFermee();
    // A new, uncached query each call, returned by value and forward-only, so its rows can be read
    // only once, in order.
    QSqlQuery q(ggBase());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        ErreurRequete(q);
    for (int i = 0; i < valeurs.size(); ++i)
        q.bindValue(i, valeurs.at(i));
    if (!q.exec())
        ErreurRequete(q);
    return q;
}

}
