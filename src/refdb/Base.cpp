#include "refdb/Base.h"
#include <algorithm>
#include "model/Globals.h"
#include "model/Helpers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlDriver>
#include <QUrl>
#include <sqlite3.h>

namespace {

const QString kConnexion = QStringLiteral("ggBase");

// SQLite handle of ggBase while it is open, and the number of openings.
sqlite3* g_sqlite = nullptr;
quint64 g_ouvertures = 0;
quint64 g_oublis = 0;

}

QSqlDatabase ggBase()
{
    if (!QSqlDatabase::contains(kConnexion))
        return QSqlDatabase();
    return QSqlDatabase::database(kConnexion, false);
}

bool ggBaseOuverte()
{
    return QSqlDatabase::contains(kConnexion) && QSqlDatabase::database(kConnexion, false).isOpen();
}

TableBD::TableBD(QString table, QStringList colonnesIndex)
    : m_table(std::move(table)), m_index(std::move(colonnesIndex))
{
}

bool TableBD::ouvrir()
{
    fermer();
    if (!ggBaseOuverte())
        return false;
    QSqlQuery q(ggBase());
    m_ouverte = q.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(lectbd::NomSql(m_table)));
    return m_ouverte;
}

void TableBD::fermer()
{
    m_requetes.clear();
    m_ouverte = false;
}

std::vector<QSqlRecord> TableBD::lignes() const
{
    if (!m_ouverte)
        lectbd::ErreurTableFermee(m_table);
    QStringList ordre;
    for (const auto& c : m_index)
        ordre << lectbd::NomSql(c);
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
    auto it = m_requetes.find(sql);
    if (it != m_requetes.end())
        return *it->second.requete;
    auto q = std::make_unique<QSqlQuery>(ggBase());
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        lectbd::ErreurRequete(*q);
    Preparee p;
    p.requete = std::move(q);
    return *m_requetes.emplace(sql, std::move(p)).first->second.requete;
}

const std::vector<int>& TableBD::positions(const QString& sql, const QStringList& colonnes)
{
    preparee(sql);
    Preparee& p = m_requetes.at(sql);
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

QString NomSql(const QString& nom)
{
    QString n = nom;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool OuvreBase(const QString& chemin, QString* raison)
{
    FermeBase();
    auto echec = [&](const QString& r) {
        if (raison)
            *raison = r;
        return false;
    };
    const QFileInfo fi(chemin);
    if (!fi.exists())
        return echec(QStringLiteral("Le fichier \"%1\" est introuvable.").arg(QDir::toNativeSeparators(chemin)));
    if (!fi.isFile() || !fi.isReadable())
        return echec(QStringLiteral("Le fichier \"%1\" ne peut pas être lu.").arg(QDir::toNativeSeparators(chemin)));

    bool ok = false, sansCatalogue = false;
    QString erreur;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnexion);
        // mode=rw: SQLite must never create the file (it would by default).
        db.setDatabaseName(QString::fromLatin1(QUrl::fromLocalFile(fi.absoluteFilePath()).toEncoded()) +
                           QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=3000"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next();
            if (!ok)
                erreur = q.lastError().text();
            // An empty file opens as an empty database: without any catalogue
            // table it is no reference database.
            if (ok) {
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
            erreur = db.lastError().text();
        }
        if (!ok)
            db.close();
    }
    if (ok) {
        const QVariant h = ggBase().driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            g_sqlite = *static_cast<sqlite3* const*>(h.constData());
        ++g_ouvertures;
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(kConnexion);
        if (sansCatalogue)
            return echec(QStringLiteral("Le fichier \"%1\" n'est pas une base de données de référence : il ne contient "
                                        "aucune des tables « Câble », « Hypothèse » et « Support ».")
                             .arg(QDir::toNativeSeparators(chemin)));
        return echec(QStringLiteral("Le fichier \"%1\" n'est pas une base de données lisible (%2).")
                         .arg(QDir::toNativeSeparators(chemin), erreur.trimmed()));
    }
    return true;
}

void OuvreTables()
{
    TableCable().ouvrir();
    TableHypo().ouvrir();
    TableSup().ouvrir();
}

void FermeBase()
{
    TableCable().fermer();
    TableSup().fermer();
    TableHypo().fermer();
    g_sqlite = nullptr;
    ++g_ouvertures;
    if (!QSqlDatabase::contains(kConnexion))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(kConnexion, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnexion);
}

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
    if (!courante.trimmed().isEmpty())
        instructions << courante.trimmed();
    return instructions;
}

void ExecuteScript(QSqlDatabase base, const QString& script)
{
    const QStringList instructions = DecoupeScript(script);
    if (!base.transaction())
        throw ErreurZor(ErreurZor::ErreurApplication,
                        QStringLiteral("Base de données : ") + base.lastError().text());
    for (const QString& sql : instructions) {
        QSqlQuery q(base);
        if (!q.exec(sql)) {
            const QString texte = q.lastError().text();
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
        throw ErreurZor(ErreurZor::ErreurApplication, QStringLiteral("Base de données : ") + base.lastError().text());
    m_ouverte = true;
}

TransactionBD::~TransactionBD()
{
    if (!m_ouverte)
        return;
    ggBase().rollback();
    OublieLignesLues();
}

void TransactionBD::valide()
{
    QSqlDatabase base = ggBase();
    if (!base.commit()) {
        const QString texte = base.lastError().text();
        base.rollback();
        m_ouverte = false;
        OublieLignesLues();
        throw ErreurZor(ErreurZor::ErreurApplication, QStringLiteral("Base de données : ") + texte);
    }
    m_ouverte = false;
}

void ErreurRequete(const QSqlQuery& q)
{
    QString texte = q.lastError().text().trimmed();
    if (texte.isEmpty())
        texte = QStringLiteral("erreur inconnue");
    throw ErreurZor(ErreurZor::ErreurApplication, QStringLiteral("Base de données : ") + texte);
}

void ErreurBaseFermee()
{
    throw ErreurZor(ErreurZor::VariableObjetNonDefinie, QStringLiteral("La base de données de référence n'est pas ouverte"));
}

void ErreurTableFermee(const QString& table)
{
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
    const double d = v.toDouble(&ok);
    if (!ok)
        throw ErreurZor(ErreurZor::TypeIncompatible);
    return d;
}

QVariant Valeur(const QSqlQuery& q, const QString& colonne)
{
    const int i = q.record().indexOf(colonne);
    if (i < 0)
        throw ErreurZor(ErreurZor::ElementNonTrouve, QStringLiteral("Élément non trouvé dans cette collection (%1).").arg(colonne));
    return q.value(i);
}

QSqlQuery& Execute(TableBD& table, const QString& sql, const QVariantList& valeurs)
{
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
