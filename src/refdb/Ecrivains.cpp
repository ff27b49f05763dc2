// Catalogue writers of the cable and pole catalogue editors: one row of
// "Câble" or "Support" added, updated or deleted, with bound values.
#include "Ihm.h"
#include "lectbd.h"
#include <cmath>

namespace {

// A text is written as a text, an empty one included (never as Null).
QVariant texteBD(const QString& s) { return s.isNull() ? QVariant(QString::fromLatin1("", 0)) : QVariant(s); }

QVariant nombreBD(double x)
{
    // NaN and infinities throw an overflow error while the values are built, before any row is
    // written.
    if (!std::isfinite(x))
        throw ErreurZor(ErreurZor::DepassementCapacite);
    return x;
}

// The row a writer works on: the first one with that key, invalid when none.
QVariant premiereLigne(const QString& sql, const QString& cle)
{
    // A one-off statement: the first column of the first row, or an invalid QVariant when no row
    // matches.
    QSqlQuery q = lectbd::Requete(sql, {cle});
    return q.next() ? q.value(0) : QVariant();
}

// Mode 1 deletes the row found, or says there is none: true when the
// writer's work is done.
bool supprime(int mode, const QVariant& ligne, const QString& sqlSuppression, const QString& absent)
{
    // Every mode but 1 returns false, so the caller goes on to insert or update. In mode 1 a
    // missing row shows a message without throwing and still returns true, so the caller commits a
    // transaction that changed nothing.
    if (mode != 1)
        return false;
    if (ligne.isValid())
        lectbd::Requete(sqlSuppression, {ligne});
    else
        ihm::ui().message(absent);
    return true;
}

}

namespace lectbd {

QString CodeNatureEcrite(const QString& libelle)
{
    // Labels are matched exactly, case included; any other label, an empty one too, falls through
    // to "PO", the same code as "Potelet".
    static const std::pair<const char16_t*, const char*> table[] = {
        {u"Bois", "NX"}, {u"Composite", "F"}, {u"Métal", "FM"}, {u"Potelet", "PO"},
        {u"Mât Lorrain", "ML"}, {u"Autre", "AU"}, {u"Béton", "BE"},
    };
    for (const auto& [l, code] : table)
        if (libelle == QStringView(l))
            return QString::fromLatin1(code);
    return QStringLiteral("PO");
}

void EcritCable(clsCable& cable, int mode)
{
    // Checked before the transaction starts, so a closed table throws without touching the
    // database.
    if (!TableCable().ouverte())
        ErreurTableFermee(TableCable().nomTable());
    // Any throw before valide, from nombreBD or from Requete, leaves through the destructor, which
    // rolls back everything written here.
    TransactionBD transaction;
    // With duplicate names only the row with the lowest Id is updated or deleted.
    const QVariant id =
        premiereLigne(QStringLiteral("SELECT Id FROM \"Câble\" WHERE Nom = ? ORDER BY Id LIMIT 1"), cable.Nom);
    if (supprime(mode, id, QStringLiteral("DELETE FROM \"Câble\" WHERE Id = ?"),
                 QStringLiteral("Erreur : cable ") + cable.Nom + QStringLiteral(" non trouvé en BD"))) {
        transaction.valide();
        return;
    }
    // The values are built before either branch, so a non-finite number throws before any write.
    QVariantList valeurs{texteBD(cable.TypeCable), nombreBD(cable.Sec),   nombreBD(cable.Diac),
                         nombreBD(cable.MCond),    nombreBD(cable.E),     nombreBD(cable.Alpha),
                         nombreBD(cable.Rupt),     texteBD(cable.Description)};
    if (!id.isValid()) {
        // The insert puts Nom first, giving nine placeholders; ElementBase is written as the
        // literal 0.
        valeurs.prepend(texteBD(cable.Nom));
        Requete(QStringLiteral("INSERT INTO \"Câble\" (Nom, ElementBase, Type, \"Section réelle\", \"Diamètre\", "
                               "\"Masse linéique\", \"Module d'Young\", \"Coef de dilatation\", "
                               "\"Charge de rupture nominale\", Description) VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?)"),
                valeurs);
    } else {
        // The update appends Id last, to match WHERE Id = ?.
        valeurs << id;
        Requete(QStringLiteral("UPDATE \"Câble\" SET Type = ?, \"Section réelle\" = ?, \"Diamètre\" = ?, "
                               "\"Masse linéique\" = ?, \"Module d'Young\" = ?, \"Coef de dilatation\" = ?, "
                               "\"Charge de rupture nominale\" = ?, Description = ? WHERE Id = ?"),
                valeurs);
    }
    transaction.valide();
}

void EcritSupport(clsSupport& support, int mode, bool ecritClasse, bool ecritImage)
{
    if (!TableSup().ouverte())
        ErreurTableFermee(TableSup().nomTable());
    TransactionBD transaction;
    // Rows are found by rowid, the lowest one when references repeat.
    const QVariant ligne = premiereLigne(
        QStringLiteral("SELECT rowid FROM Support WHERE RefMirald = ? ORDER BY rowid LIMIT 1"), support.RefMirald);
    if (supprime(mode, ligne, QStringLiteral("DELETE FROM Support WHERE rowid = ?"),
                 QStringLiteral("Erreur : appui ") + support.RefMirald + QStringLiteral(" non trouvé en BD"))) {
        transaction.valide();
        return;
    }
    // ElementRemplacement is bound as it stands, not through texteBD.
    QVariantList valeurs{texteBD(CodeNatureEcrite(support.Nature)),
                         nombreBD(support.Hauteur),
                         nombreBD(support.EffortN),
                         nombreBD(support.Tau),
                         nombreBD(support.EffortDP),
                         nombreBD(support.TauDP),
                         support.ElementRemplacement,
                         texteBD(support.Description)};
    const QString colonnes = QStringLiteral("Nature, \"Hauteur totale\", \"Effort nominal\", Tau, "
                                            "\"Effort transversal en DP\", \"Tau en DP\", ElementRemplacement, "
                                            "Description, \"Caché\"");
    if (!ligne.isValid()) {
        // Four values go in front for the insert, twelve placeholders in all; Image is Null when
        // ecritImage is false, and "Caché" is the literal 0.
        valeurs = QVariantList{texteBD(support.RefMirald), texteBD(support.NomComplet), texteBD(support.Classe),
                               ecritImage ? texteBD(support.Image) : QVariant()} +
                  valeurs;
        Requete(QStringLiteral("INSERT INTO Support (RefMirald, Nom, ElementBase, Classe, Image, %1) "
                               "VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
                    .arg(colonnes),
                valeurs);
        transaction.valide();
        return;
    }
    // An update keeps the row's class unless asked: the editors have no class field.
    QString sql = QStringLiteral("UPDATE Support SET Nature = ?, \"Hauteur totale\" = ?, \"Effort nominal\" = ?, "
                                 "Tau = ?, \"Effort transversal en DP\" = ?, \"Tau en DP\" = ?, "
                                 "ElementRemplacement = ?, Description = ?, \"Caché\" = 0");
    // Each optional column is appended with its value in the same order, and both come before the
    // rowid that closes the list.
    if (ecritClasse) {
        sql += QStringLiteral(", Classe = ?");
        valeurs << texteBD(support.Classe);
    }
    if (ecritImage) {
        sql += QStringLiteral(", Image = ?");
        valeurs << texteBD(support.Image);
    }
    sql += QStringLiteral(" WHERE rowid = ?");
    valeurs << ligne;
    Requete(sql, valeurs);
    transaction.valide();
}

}
