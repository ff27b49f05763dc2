// Settings row, database version and its upgrade, sag tables; and the saves
// of the settings editors (sag tables, connection lump sums).
#include "model/Globals.h"
#include "model/Helpers.h"
#include "model/Regles.h"
#include "model/Texte.h"
#include "refdb/lectbd.h"
#include <cmath>
#include <iterator>

// Set by LectureVersionBD and tested by MajBD, which must run after it.
QString ggVersionBD;

namespace {

// A typed number, comma or point as decimal separator.
double nombreSaisi(const QString& saisie) { return lectbd::NombreStrict(saisie); }

// Loads the first six rows of a sag table; spans into portees when given.
void chargeTableFleches(const QString& table, std::array<double, 6>* portees, std::array<double, 6>& fleches)
{
    // The table name only ever comes from the two fixed names used below. Rows are taken by
    // ascending span. Only the first six are loaded; when there are fewer rows, the remaining
    // entries keep their earlier values.
    QSqlQuery q = lectbd::Requete(QStringLiteral("SELECT Fleche,Portee FROM %1 ORDER BY Portee").arg(table));
    size_t i = 0;
    while (q.next()) {
        const double portee = lectbd::NombreNonNul(q.value(1));
        if (portees)
            (*portees)[i] = portee;
        // Sag is rounded to two decimals, while the span is kept as read.
        fleches[i] = ModMain::Arrondi(q.value(0), 2);
        if (++i == 6)
            break;
    }
}

}

namespace lectbd {

// Parsing is left to Texte::Nombre. On failure it throws TypeIncompatible with the typed text
// quoted, which the savers below prefix with the row or box concerned.
double NombreStrict(const QString& saisie)
{
    double d = 0;
    if (!Texte::Nombre(saisie, &d))
        throw ErreurZor(ErreurZor::TypeIncompatible,
                        QStringLiteral("Type incompatible : « %1 » n'est pas un nombre").arg(saisie));
    return d;
}

// Any failure falls back to "1.16": a missing table, no row, or a Null version. That is the one
// value MajBD upgrades.
void LectureVersionBD()
{
    try {
        QSqlQuery q = Requete(QStringLiteral("Select Version from config"));
        if (!q.next() || q.value(0).isNull())
            throw ErreurZor(ErreurZor::AucunEnregistrement);
        ggVersionBD = q.value(0).toString();
    } catch (const std::exception&) {
        ggVersionBD = QStringLiteral("1.16");
    }
}

// Acts only on version "1.16". The two columns are added before the updates that fill them, and
// the version becomes "1.17" in the table. ggVersionBD itself is left unchanged.
void MajBD()
{
    if (ggVersionBD != QLatin1String("1.16"))
        return;
    Requete(QStringLiteral("alter table Config add column version varchar(10)"));
    Requete(QStringLiteral("alter table Config add column FichierCOMAC varchar(200)"));
    Requete(QStringLiteral("update Config set version='1.17'"));
    Requete(QStringLiteral("update Config set FichierCOMAC='C:\\COMAC\\COMAC.EXE'"));
}

// Throws when config has no row. Otherwise each column is read inside its own saute, and a Null
// leaves its global as it was.
void LectureConfig()
{
    QSqlQuery q = Requete(QStringLiteral("Select * from config"));
    if (!q.next())
        throw ErreurZor(ErreurZor::AucunEnregistrement);
    // Each column on its own: an empty COMAC path must not drop the lump sums.
    auto lit = [&](const char* colonne, auto&& affecte) {
        saute([&] {
            const QVariant v = Valeur(q, QString::fromLatin1(colonne));
            if (!v.isNull())
                affecte(v);
        });
    };
    lit("FichierCOMAC", [](const QVariant& v) { ggFichierCOMAC = v.toString(); });
    lit("ForfaitBranchementCuivreNX", [](const QVariant& v) { ggForfaitCuivre = lectbd::NombreNonNul(v); });
    lit("ForfaitBranchementFibreNX", [](const QVariant& v) { ggForfaitFibre = lectbd::NombreNonNul(v); });
    lit("ForfaitBranchementCuivreNX_DP", [](const QVariant& v) { ggForfaitCuivreDP = lectbd::NombreNonNul(v); });
    lit("ForfaitBranchementFibreNX_DP", [](const QVariant& v) { ggForfaitFibreDP = lectbd::NombreNonNul(v); });
}

void ChargeFleches() { chargeTableFleches(QStringLiteral("Fleche"), &ggPortees, ggFleches); }

// The electricity network's table loads only its sags. ggPortees comes from the Fleche table
// alone.
void ChargeFlechesERDF() { chargeTableFleches(QStringLiteral("FlecheERDF"), nullptr, ggFlechesERDF); }

// k must be within 0 to 5, the Numero of the row. Any error is rethrown with the row number
// counted from 1: for k = 2 it reads "portée n° 3 : …". The span must be finite. Memory is updated
// only after valide, so a failed write leaves the globals as they were, and the span always goes
// into ggPortees, whichever table is written.
void EnregistreLigneFleche(bool erdf, int k, const QString& textePortee, const QString& texteFleche)
{
    if (k < 0 || k > 5)
        throw ErreurZor(ErreurZor::IndiceHorsLimites);
    const QString table = erdf ? QStringLiteral("FlecheERDF") : QStringLiteral("Fleche");
    try {
        const double portee = nombreSaisi(textePortee);
        if (!std::isfinite(portee))
            throw ErreurZor(ErreurZor::DepassementCapacite);
        const double fleche = nombreSaisi(texteFleche);
        TransactionBD transaction;
        const QSqlQuery q =
            Requete(QStringLiteral("UPDATE %1 SET Portee = ?, Fleche = ? WHERE Numero = ?").arg(table), {portee, fleche, k});
        // An UPDATE that matches no row succeeds in SQL. Only the affected-row count shows that
        // the table lacks this Numero.
        if (q.numRowsAffected() < 1)
            throw ErreurZor(ErreurZor::AucunEnregistrement, QStringLiteral("la table %1 n'a pas de ligne n° %2").arg(table).arg(k));
        transaction.valide();
        ggPortees[size_t(k)] = portee;
        (erdf ? ggFlechesERDF : ggFleches)[size_t(k)] = fleche;
    } catch (const ErreurZor& e) {
        throw ErreurZor(e.numero(), QStringLiteral("portée n° %1 : %2").arg(k + 1).arg(e.description()));
    }
}

// All six rows are parsed, then checked together by FauteTableFleches, before the transaction
// starts. valide is reached only when all six UPDATEs each touched a row, and the globals are
// replaced only after it.
void EnregistreFleches(bool erdf, const std::array<QString, 6>& portees, const std::array<QString, 6>& fleches)
{
    // Every row read and the table checked before anything is written: the
    // table is written whole or not at all.
    std::array<double, 6> p{}, f{};
    for (size_t k = 0; k < 6; ++k) {
        try {
            p[k] = nombreSaisi(portees[k]);
            f[k] = nombreSaisi(fleches[k]);
        } catch (const ErreurZor& e) {
            throw ErreurZor(e.numero(), QStringLiteral("portée n° %1 : %2").arg(k + 1).arg(e.description()));
        }
    }
    if (const regles::FauteFleches faute = regles::FauteTableFleches(p.data(), f.data(), 6); !faute.description.isEmpty())
        throw ErreurZor(ErreurZor::ValeurProprieteIncorrecte, faute.description);
    const QString table = erdf ? QStringLiteral("FlecheERDF") : QStringLiteral("Fleche");
    TransactionBD transaction;
    for (size_t k = 0; k < 6; ++k) {
        const QSqlQuery q = Requete(QStringLiteral("UPDATE %1 SET Portee = ?, Fleche = ? WHERE Numero = ?").arg(table),
                                    {p[k], f[k], int(k)});
        if (q.numRowsAffected() < 1)
            throw ErreurZor(ErreurZor::AucunEnregistrement,
                            QStringLiteral("portée n° %1 : la table %2 n'a pas de ligne n° %3").arg(k + 1).arg(table).arg(k));
    }
    transaction.valide();
    ggPortees = p;
    (erdf ? ggFlechesERDF : ggFleches) = f;
}

// Five columns are saved. The last one has no box and no global, and is written as 30 each time.
// Each value is checked against the catalogue rule for its Config column, when such a rule exists,
// before anything is written.
void EnregistreForfaits(const QString& cuivre, const QString& fibre, const QString& cuivreDP, const QString& fibreDP)
{
    struct Case {
        const char* colonne;
        const char* nom;
        const QString* texte;
        double* global;
    };
    const Case cases[] = {
        {"ForfaitBranchementCuivreNX", "branchements monopaires en cuivre (forfait)", &cuivre, &ggForfaitCuivre},
        {"ForfaitBranchementFibreNX", "branchements fibre (forfait)", &fibre, &ggForfaitFibre},
        {"ForfaitBranchementCuivreNX_DP", "branchements monopaires en cuivre (en DP)", &cuivreDP, &ggForfaitCuivreDP},
        {"ForfaitBranchementFibreNX_DP", "branchements fibre (en DP)", &fibreDP, &ggForfaitFibreDP},
        {"ForfaitBranchementFibreERDF", "branchements fibre ERDF", nullptr, nullptr},
    };
    // Every box read and checked before anything is written: the lump sums
    // are written together or not at all.
    std::array<double, std::size(cases)> valeurs{};
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        try {
            valeurs[k] = c.texte ? nombreSaisi(*c.texte) : 30.0;
            const regles::ColonneCatalogue* regle = regles::ColonneDuCatalogue(QStringLiteral("Config"), QLatin1String(c.colonne));
            if (regle && !regles::ValeurCatalogueAdmise(*regle, valeurs[k], false))
                throw ErreurZor(ErreurZor::ValeurProprieteIncorrecte,
                                QStringLiteral("la valeur doit être %1 : %2 ne convient pas")
                                    .arg(regles::BornesCatalogue(*regle, false), c.texte->trimmed()));
        } catch (const ErreurZor& e) {
            // The error is prefixed with the box's readable name, so the message tells which lump
            // sum was refused.
            throw ErreurZor(e.numero(), QString::fromUtf8(c.nom) + QStringLiteral(" : ") + e.description());
        }
    }
    TransactionBD transaction;
    for (size_t k = 0; k < std::size(cases); ++k) {
        // The column name comes only from the fixed cases table. The UPDATE has no WHERE and sets
        // the column on every Config row.
        const QSqlQuery q =
            Requete(QStringLiteral("UPDATE Config SET %1 = ?").arg(QLatin1String(cases[k].colonne)), {valeurs[k]});
        if (q.numRowsAffected() < 1)
            throw ErreurZor(ErreurZor::AucunEnregistrement,
                            QString::fromUtf8(cases[k].nom) + QStringLiteral(" : la table Config n'a aucune ligne"));
    }
    transaction.valide();
    // The globals change only after valide. The case without a global is skipped.
    for (size_t k = 0; k < std::size(cases); ++k)
        if (cases[k].global)
            *cases[k].global = valeurs[k];
}

}
