// Catalogue list queries: the entries a window offers in its lists.
// Every value from outside is a bound parameter.
#include "Globals.h"
#include "lectbd.h"

namespace {

// Turns a lister that reports items through a callback into a list: the lambda given to remplit
// appends each item to l, so the result keeps the order in which the lister reported them.
QStringList collecte(const std::function<void(const lectbd::AjoutItem&)>& remplit)
{
    QStringList l;
    remplit([&](const QString& s) { l << s; });
    return l;
}

// Any non-zero integer reads as hidden; a Null or a text that does not convert gives 0, so such a
// row reads as shown.
bool estCache(const QVariant& v) { return v.toInt() != 0; }

}

namespace lectbd {

// Reads every row of the hypothesis table and throws 3021 when there is none. Zone 0 keeps names
// that start with 'A' and zone 1 those that start with 'B'; any other zone offers nothing. Hidden
// rows are skipped, and a name is offered only once: rows "A1", "A1", "B2" give "A1" alone for
// zone 0.
void ListeHypotheses(int zone, const AjoutItem& ajoute)
{
    const std::vector<QSqlRecord> lignes = TableHypo().lignes();
    if (lignes.empty())
        throw ErreurZor(3021, QStringLiteral("Aucun enregistrement en cours."));
    QStringList listes;
    for (const QSqlRecord& r : lignes) {
        const QString nom = TexteNonNul(r.value(QStringLiteral("Nom")));
        const bool cache = estCache(r.value(QStringLiteral("Caché")));
        const bool dejaListe = !cache && listes.contains(nom);
        // An empty name gives a null QChar, which matches neither zone.
        const QChar initiale = nom.isEmpty() ? QChar() : nom.at(0);
        const bool zoneVoulue = (initiale == QLatin1Char('A') && zone == 0) || (initiale == QLatin1Char('B') && zone == 1);
        if (zoneVoulue && !dejaListe && !cache) {
            listes << nom;
            ajoute(nom);
        }
    }
}

// The type filter is bound as a parameter. Types 'N' and 'I' are left out unless the current
// support exists and EstERDF says so. The keyword is matched in code after the query rather than
// in SQL, so its characters are never read as wildcards.
void ListeCables(const QString& type, const QString& motCle, const AjoutItem& ajoute)
{
    const SupportPtr& appui = ggZOR()->Support;
    const bool avecERDF = appui && appui->EstERDF();
    QString sql = QStringLiteral("SELECT Nom FROM \"Câble\" WHERE 1=1");
    QVariantList valeurs;
    if (!type.isEmpty()) {
        sql += QStringLiteral(" AND Type = ?");
        valeurs << type;
    }
    if (!avecERDF)
        sql += QStringLiteral(" AND Type<>'N' AND Type<>'I'");
    sql += QStringLiteral(" ORDER BY Nom");
    // Containment in any case, the keyword taken literally.
    const QString cle = motCle.toUpper();
    QSqlQuery q = Requete(sql, valeurs);
    while (q.next()) {
        const QString nom = TexteNonNul(q.value(0));
        if (cle.isEmpty() || nom.contains(cle, Qt::CaseInsensitive))
            ajoute(nom);
    }
}

// Height must match exactly. The nature "NX" also takes "BO" rows. DISTINCT covers the class and
// effort too, so one RefMirald can come back more than once. Only rows whose hidden flag equals
// cache are offered, and rows with a Null reference are skipped.
void ListeSupportsHauteur(double hauteur, const QString& nature, bool cache, const AjoutItem& ajoute)
{
    QString sql = QStringLiteral("SELECT DISTINCT RefMirald, Classe, \"Effort nominal\", \"Caché\" FROM Support "
                                 "WHERE \"Hauteur totale\" = ?");
    QVariantList valeurs{hauteur};
    if (nature == QLatin1String("NX")) {
        sql += QStringLiteral(" AND (Nature='NX' OR Nature='BO')");
    } else {
        sql += QStringLiteral(" AND Nature = ?");
        valeurs << nature;
    }
    sql += QStringLiteral(" ORDER BY Classe, \"Effort nominal\", RefMirald");
    QSqlQuery q = Requete(sql, valeurs);
    while (q.next())
        if (estCache(q.value(3)) == cache && !q.value(0).isNull())
            ajoute(q.value(0).toString());
}

void ListeSupportsEdition(double hauteur, const QString& nature, bool cache, const AjoutItem& ajoute)
{
    // Forwards to the reference form and drops the reference that form passes with each item.
    ListeSupportsEdition(hauteur, nature, cache, AjoutItemReference([&](const QString& item, const QString&) { ajoute(item); }));
}

// Hidden rows are shown as "reference|description", both trimmed. Shown rows are shown as the
// reference padded or cut to 12 characters, then four spaces and the description: "ABC" becomes
// "ABC" followed by nine spaces. The second argument is always the untrimmed reference.
void ListeSupportsEdition(double hauteur, const QString& nature, bool cache, const AjoutItemReference& ajoute)
{
    QSqlQuery q = Requete(QStringLiteral("SELECT DISTINCT RefMirald, \"Effort nominal\", \"Caché\", Description "
                                         "FROM Support WHERE \"Hauteur totale\" = ? AND Nature = ? "
                                         "ORDER BY RefMirald, \"Effort nominal\""),
                          {hauteur, nature});
    while (q.next()) {
        if (q.value(0).isNull())
            continue;
        const QString ref = q.value(0).toString();
        const bool ligneCachee = estCache(q.value(2));
        const QVariant description = q.value(3);
        if (cache && ligneCachee) {
            ajoute(ref.trimmed() + QLatin1Char('|') + TexteNonNul(description).trimmed(), ref);
        } else if (!cache && !ligneCachee) {
            QString item = ref.leftJustified(12, QLatin1Char(' '), true);
            if (!description.isNull())
                item += QStringLiteral("    ") + description.toString().trimmed();
            ajoute(item, ref);
        }
    }
}

// The list forms below gather the items of the callback forms in the order they were reported.
QStringList ListeHypotheses(int zone)
{
    return collecte([&](const AjoutItem& a) { ListeHypotheses(zone, a); });
}

QStringList ListeCables(const QString& type, const QString& motCle)
{
    return collecte([&](const AjoutItem& a) { ListeCables(type, motCle, a); });
}

QStringList ListeSupportsHauteur(double hauteur, const QString& nature, bool cache)
{
    return collecte([&](const AjoutItem& a) { ListeSupportsHauteur(hauteur, nature, cache, a); });
}

QStringList ListeSupportsEdition(double hauteur, const QString& nature, bool cache)
{
    return collecte([&](const AjoutItem& a) { ListeSupportsEdition(hauteur, nature, cache, a); });
}

}
