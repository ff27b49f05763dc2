// What the program needs of the reference database's tables, checked once the
// database is open and upgraded; and the opening of the reference database as
// start-up does it, for the programs that run without the main window.
#include "model/Globals.h"
#include "refdb/Journal.h"
#include "refdb/lectbd.h"
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace {

struct TableAttendue {
    const char* nom;
    std::vector<const char*> colonnes;
};

// Every table and column that the program's readers, writers, list queries
// and searches name. The older connection columns of Config are not read.
const std::vector<TableAttendue>& tablesAttendues()
{
    static const std::vector<TableAttendue> t = {
        {"Câble",
         {"Id", "Nom", "Type", "Section réelle", "Diamètre", "Masse linéique", "Module d'Young", "Coef de dilatation",
          "Charge de rupture nominale", "Description", "ElementBase"}},
        {"Support",
         {"RefMirald", "Nom", "Classe", "Nature", "Hauteur totale", "Effort nominal", "Tau",
          "Effort transversal en DP", "Tau en DP", "Description", "Caché", "ElementBase", "ElementRemplacement",
          "Image"}},
        {"Hypothèse",
         {"Nom", "Volt", "Température", "Pression de Vent conducteurs", "Description", "Complementaire", "Caché"}},
        {"Config",
         {"Version", "FichierCOMAC", "ForfaitBranchementCuivreNX", "ForfaitBranchementFibreNX",
          "ForfaitBranchementCuivreNX_DP", "ForfaitBranchementFibreNX_DP", "ForfaitBranchementFibreERDF"}},
        {"Fleche", {"Numero", "Portee", "Fleche"}},
        {"FlecheERDF", {"Numero", "Portee", "Fleche"}},
    };
    return t;
}

QString cite(const QString& nom) { return QStringLiteral("« ") + nom + QStringLiteral(" »"); }

// The open file's path (the connection names it as a URL with options).
QString cheminAffiche()
{
    const QString nom = ggBase().databaseName().section(QLatin1Char('?'), 0, 0);
    const QUrl url(nom);
    return QDir::toNativeSeparators(url.isLocalFile() ? url.toLocalFile() : nom);
}

}

namespace lectbd {

QString VerifieSchema(bool* configAbsente)
{
    if (configAbsente)
        *configAbsente = false;
    if (!ggBaseOuverte())
        return QString();
    // The names of the tables and of each one's columns, read from the file: a
    // reading that fails is said as such, not as tables missing.
    auto noms = [](const QString& sql, int colonne, QStringList& resultat) {
        QSqlQuery q(ggBase());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            return q.lastError().text().trimmed();
        while (q.next())
            resultat << q.value(colonne).toString();
        return QString();
    };
    auto illisible = [](const QString& erreur) {
        const QString message =
            QStringLiteral("La base de données de référence \"%1\" ne peut pas être lue : %2").arg(cheminAffiche(), erreur);
        Utile::EcritLog(message);
        return message;
    };
    QStringList tables;
    QString erreur = noms(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), 0, tables);
    if (!erreur.isEmpty())
        return illisible(erreur);
    QStringList manques;
    for (const TableAttendue& t : tablesAttendues()) {
        const QString nom = QString::fromUtf8(t.nom);
        // Table names compare without regard to case, as SQLite does.
        QString present;
        for (const QString& n : tables)
            if (n.compare(nom, Qt::CaseInsensitive) == 0)
                present = n;
        if (present.isEmpty()) {
            manques << QStringLiteral("la table ") + cite(nom);
            if (configAbsente && nom == QLatin1String("Config"))
                *configAbsente = true;
            continue;
        }
        QStringList colonnes;
        erreur = noms(QStringLiteral("PRAGMA table_info(%1)").arg(NomSql(present)), 1, colonnes);
        if (!erreur.isEmpty())
            return illisible(erreur);
        QStringList absentes;
        for (const char* c : t.colonnes) {
            const QString colonne = QString::fromUtf8(c);
            if (!colonnes.contains(colonne, Qt::CaseInsensitive))
                absentes << cite(colonne);
        }
        if (absentes.size() == 1)
            manques << QStringLiteral("la colonne %1 de la table %2").arg(absentes[0], cite(nom));
        else if (!absentes.isEmpty())
            manques << QStringLiteral("les colonnes %1 de la table %2").arg(absentes.join(QStringLiteral(", ")), cite(nom));
    }
    if (manques.isEmpty())
        return QString();
    const QString message = QStringLiteral("La base de données de référence \"%1\" est incomplète : il y manque %2.")
                                .arg(cheminAffiche(), manques.join(QStringLiteral(", ")));
    Utile::EcritLog(message);
    return message;
}

QString LitReglages()
{
    try {
        LectureConfig();
        return QString();
    } catch (const std::exception& e) {
        const QString message =
            QStringLiteral("Les réglages de la base de données de référence \"%1\" ne peuvent pas être lus "
                           "(table « Config ») : %2")
                .arg(cheminAffiche(), descriptionErreur(e));
        Utile::EcritLog(message);
        return message;
    }
}

QString OuvreReference(const QString& chemin)
{
    const EtatReference etat = ChargeReglages(chemin);
    if (!etat.ouverte)
        return etat.raison;
    for (const QString& p : etat.problemes)
        if (!p.isEmpty())
            return p;
    return QString();
}

}
