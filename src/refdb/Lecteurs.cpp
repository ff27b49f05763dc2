// Catalogue readers: rows of "Câble", "Hypothèse" and "Support" into the
// study's records, with the units of the records (SI for cables).
#include "model/Helpers.h"
#include "model/Ihm.h"
#include "model/Regles.h"
#include "refdb/lectbd.h"
#include <cmath>
#include <algorithm>
#include <initializer_list>

namespace {

// Puts a statement back to rest whatever happens while its rows are read.
struct FinRequete {
    QSqlQuery& q;
    ~FinRequete() { q.finish(); }
};

// One row of a look-up: the values of the asked columns, in their order; a
// column the table lacks is absent and fails when read.
struct LigneLue {
    std::vector<QVariant> valeurs;
    std::vector<bool> presentes;
    QVariant operator[](int k) const
    {
        if (!presentes.at(size_t(k)))
            throw ErreurZor(ErreurZor::ElementNonTrouve);
        return valeurs[size_t(k)];
    }
};

// Runs a prepared look-up and gives its rows.
std::vector<LigneLue> lignes(TableBD& table, const QString& sql, const QStringList& colonnes,
                             const QVariantList& valeurs)
{
    QSqlQuery& q = lectbd::Execute(table, sql, valeurs);
    FinRequete fin{q};
    std::vector<LigneLue> r;
    while (q.next()) {
        const std::vector<int>& pos = table.positions(sql, colonnes);
        LigneLue l;
        l.valeurs.reserve(pos.size());
        for (int p : pos) {
            l.presentes.push_back(p >= 0);
            l.valeurs.push_back(p >= 0 ? q.value(p) : QVariant());
        }
        r.push_back(std::move(l));
    }
    return r;
}

// The rows of each look-up, kept while the database stays as it was: the
// calculation asks for the same cables and hypotheses for every span and
// every candidate pole.
template <class Cle> class Memo {
public:
    const std::vector<LigneLue>* cherche(const Cle& cle)
    {
        verifie();
        auto it = m_lignes.constFind(cle);
        return it == m_lignes.constEnd() ? nullptr : &it.value();
    }
    const std::vector<LigneLue>& garde(const Cle& cle, std::vector<LigneLue> lignes)
    {
        verifie();
        if (m_lignes.size() > 10000)
            m_lignes.clear();
        return m_lignes.insert(cle, std::move(lignes)).value();
    }

private:
    void verifie()
    {
        const lectbd::EtatBase e = lectbd::Etat();
        if (!(e == m_etat)) {
            m_lignes.clear();
            m_etat = e;
        }
    }
    lectbd::EtatBase m_etat;
    QHash<Cle, std::vector<LigneLue>> m_lignes;
};

// *lues tells whether the rows were read from the database now, rather than
// given again.
template <class Cle>
const std::vector<LigneLue>& lignesMemo(Memo<Cle>& memo, const Cle& cle, TableBD& table, const QString& sql,
                                        const QStringList& colonnes, const QVariantList& valeurs, bool* lues = nullptr)
{
    if (lues)
        *lues = false;
    if (const auto* l = memo.cherche(cle))
        return *l;
    const auto& r = memo.garde(cle, lignes(table, sql, colonnes, valeurs));
    if (lues)
        *lues = true;
    return r;
}

// Each field on its own (saute): a value that cannot be converted leaves its
// field.
template <class F> void champ(F&& f) { saute(f); }

// Yes/no column as the records hold it: -1 for yes, 0 for no.
int ouiNon(const QVariant& v) { return lectbd::NombreNonNul(v) != 0 ? -1 : 0; }

// A catalogue value as a message shows it: a binary value by its size, a
// text with its control characters written out (a NUL would end the message).
QString montre(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("une valeur binaire de %1 octets").arg(v.toByteArray().size());
    QString t;
    for (QChar c : v.toString()) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            t += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            t += c;
    }
    return QStringLiteral("« %1 »").arg(t);
}

// Why the value of column k, which the calculation needs, is no number it can
// use (a Null, a text such as "2,0" typed in a database tool, a binary value;
// with positif, a number that is not above 0); empty when it is one.
QString pasUnNombre(const LigneLue& l, int k, bool positif = false)
{
    if (!l.presentes.at(size_t(k)))
        return QStringLiteral("la colonne manque à la table");
    const QVariant& v = l.valeurs[size_t(k)];
    if (v.isNull())
        return QStringLiteral("la valeur est vide");
    bool ok = false;
    const double x = v.typeId() == QMetaType::QByteArray ? 0 : v.toDouble(&ok);
    if (!ok || !std::isfinite(x))
        return QStringLiteral("%1 n'est pas un nombre").arg(montre(v));
    if (positif && !(x > 0))
        return QStringLiteral("%1 ne peut servir au calcul : la valeur doit être plus grande que 0").arg(montre(v));
    return {};
}

// A value that the record's DefautCatalogue describes when it is no number:
// 0 then, without a message of its own (Utile::ZeroIfNull would show one for
// every reading of the row).
double zeroSiDefaut(const QVariant& v)
{
    bool ok = false;
    const double x = v.typeId() == QMetaType::QByteArray ? 0 : v.toDouble(&ok);
    return ok && std::isfinite(x) ? x : 0;
}

// A value only shown or filtered on, not calculated with, that is no number
// reads 0 (Null too, silently): said once for the row as the database holds
// it (fraiche: the row was read from it now).
double zeroSignale(const LigneLue& l, int k, bool fraiche, const QString& table, const QString& ligne,
                   const QStringList& colonnes)
{
    if (fraiche && !l[k].isNull())
        if (const QString raison = pasUnNombre(l, k); !raison.isEmpty())
            ihm::ui().message(QStringLiteral("Erreur : catalogue, table « %1 », ligne « %2 », colonne « %3 » : %4 ; la "
                                             "valeur est lue 0")
                                  .arg(table, ligne, colonnes[k], raison));
    return zeroSiDefaut(l[k]);
}

// The first of the columns ks of the row that is no number, or among the
// columns positifs one that is not above 0, described; empty when they all
// are usable.
QString premierDefaut(const LigneLue& l, std::initializer_list<int> ks, std::initializer_list<int> positifs,
                      const QString& table, const QString& ligne, const QStringList& colonnes)
{
    for (int k : ks) {
        const bool positif = std::find(positifs.begin(), positifs.end(), k) != positifs.end();
        if (const QString raison = pasUnNombre(l, k, positif); !raison.isEmpty())
            return lectbd::DefautCatalogue(table, ligne, colonnes[k], raison);
        // The rule the catalogue editors store by.
        const double x = zeroSiDefaut(l[k]);
        if (const regles::ColonneCatalogue* c = regles::ColonneDuCatalogue(table, colonnes[k]);
            c && !regles::ValeurCatalogueAdmise(*c, x, positif))
            return lectbd::DefautCatalogue(table, ligne, colonnes[k],
                                           QStringLiteral("%1 ne peut servir au calcul : la valeur doit être %2")
                                               .arg(montre(l[k]), regles::BornesCatalogue(*c, positif)));
    }
    return {};
}

const QString kSqlCable = QStringLiteral("SELECT * FROM \"Câble\" WHERE \"Nom\" = ?");
const QStringList kColonnesCable = {
    QStringLiteral("Id"), QStringLiteral("Nom"), QStringLiteral("Type"), QStringLiteral("Section réelle"),
    QStringLiteral("Diamètre"), QStringLiteral("Masse linéique"), QStringLiteral("Module d'Young"),
    QStringLiteral("Coef de dilatation"), QStringLiteral("Charge de rupture nominale"),
    QStringLiteral("Description"), QStringLiteral("ElementBase")};

const QString kSqlHypo = QStringLiteral(
    "SELECT * FROM \"Hypothèse\" WHERE \"Nom\" = ? AND \"Volt\" = ? AND \"Caché\" = 0 "
    "ORDER BY \"Nom\", \"Volt\", \"Caché\", rowid LIMIT 1");
const QStringList kColonnesHypo = {
    QStringLiteral("Nom"), QStringLiteral("Volt"), QStringLiteral("Température"), QStringLiteral("Description"),
    QStringLiteral("Pression de Vent conducteurs"), QStringLiteral("Complementaire")};

const QString kSqlSupportNature =
    QStringLiteral("SELECT * FROM \"Support\" WHERE \"RefMirald\" = ? AND \"Nature\" = ? ORDER BY rowid");
const QString kSqlSupport = QStringLiteral("SELECT * FROM \"Support\" WHERE \"RefMirald\" = ? ORDER BY rowid");
const QStringList kColonnesSupport = {
    QStringLiteral("Classe"), QStringLiteral("Nature"), QStringLiteral("Hauteur totale"),
    QStringLiteral("Effort nominal"), QStringLiteral("Description"), QStringLiteral("Tau"),
    QStringLiteral("Effort transversal en DP"), QStringLiteral("Tau en DP"), QStringLiteral("ElementBase"),
    QStringLiteral("Image"), QStringLiteral("ElementRemplacement")};

// Copies the rows of a pole-type look-up into the record; the number of rows.
// The record's DefautCatalogue tells the first value the calculation needs
// that the last row does not give as a number: height, nominal effort and
// Tau, and for a wood pole its efforts under the DP hypothesis.
int copieLignesSupport(const std::vector<LigneLue>& lignes, clsSupport& s, bool fraiches)
{
    for (const LigneLue& l : lignes) {
        // A pole of no height carries nothing, except the point without pole
        // whose height above ground is typed in.
        const bool sansHauteur = s.RefMirald.trimmed() == QLatin1String("INEXISTANT");
        s.DefautCatalogue = sansHauteur
                                ? premierDefaut(l, {2, 3, 5}, {}, QStringLiteral("Support"), s.RefMirald, kColonnesSupport)
                                : premierDefaut(l, {2, 3, 5}, {2}, QStringLiteral("Support"), s.RefMirald, kColonnesSupport);
        // Those of a wood pole count once its nature is known.
        const QString defautBois = premierDefaut(l, {6, 7}, {}, QStringLiteral("Support"), s.RefMirald, kColonnesSupport);
        champ([&] { s.Classe = lectbd::TexteNonNul(l[0]); });
        champ([&] { s.Nature = lectbd::TexteNonNul(l[1]); });
        champ([&] { s.Hauteur = lectbd::NombreNonNul(l[2]); });
        champ([&] { s.EffortN = lectbd::NombreNonNul(l[3]); });
        champ([&] { s.Description = lectbd::TexteNonNul(l[4]); });
        champ([&] { s.Tau = lectbd::NombreNonNul(l[5]); });
        champ([&] { s.EffortDP = lectbd::NombreNonNul(l[6]); });
        champ([&] { s.TauDP = lectbd::NombreNonNul(l[7]); });
        champ([&] { s.ElementBase = ouiNon(l[8]); });
        champ([&] { s.Image = Utile::ZLSIfNull(l[9]); });
        champ([&] {
            s.ElementRemplacement = int(zeroSignale(l, 10, fraiches, QStringLiteral("Support"), s.RefMirald, kColonnesSupport));
        });
        if (s.DefautCatalogue.isEmpty() && s.EstBois())
            s.DefautCatalogue = defautBois;
    }
    return int(lignes.size());
}

Memo<QString> g_cables;
Memo<QPair<QString, QString>> g_hypos;
Memo<QPair<QString, QString>> g_supportsNature;
Memo<QString> g_supports;

}

namespace lectbd {

bool LitCable(clsCable& cable)
{
    if (cable.Nom.trimmed().isEmpty())
        return false;
    bool trouve = false;
    try {
        bool lue = false;
        const auto& r = lignesMemo(g_cables, cable.Nom, TableCable(), kSqlCable, kColonnesCable, {cable.Nom}, &lue);
        if (!r.empty()) {
            trouve = true;
            const LigneLue& l = r.front();
            // Section, diameter, mass, modulus and expansion carry the
            // calculation; the breaking load is only shown.
            // Section, diameter, mass and modulus of 0 carry nothing: the
            // calculation would leave out the cable's pull or its wind.
            cable.DefautCatalogue =
                premierDefaut(l, {3, 4, 5, 6, 7}, {3, 4, 5, 6}, QStringLiteral("Câble"), cable.Nom, kColonnesCable);
            champ([&] { cable.Id = int(lectbd::NombreNonNul(l[0])); });
            champ([&] { cable.Nom = lectbd::TexteNonNul(l[1]); });
            champ([&] { cable.TypeCable = lectbd::TexteNonNul(l[2]); });
            champ([&] { cable.Sec = zeroSiDefaut(l[3]) / 1000000; });
            champ([&] { cable.Diac = lectbd::NombreNonNul(l[4]) / 1000; });
            champ([&] { cable.MCond = zeroSiDefaut(l[5]); });
            champ([&] { cable.E = zeroSiDefaut(l[6]) * 10000000; });
            champ([&] { cable.Alpha = zeroSiDefaut(l[7]); });
            // The breaking load is only shown.
            champ([&] { cable.Rupt = zeroSignale(l, 8, lue, QStringLiteral("Câble"), cable.Nom, kColonnesCable) * 10; });
            champ([&] {
                if (!l[9].isNull())
                    cable.Description = l[9].toString();
            });
            champ([&] { cable.ElementBase = ouiNon(l[10]); });
        }
    } catch (const std::exception&) {
        trouve = false;
    }
    if (!trouve)
        ihm::ui().message(QStringLiteral("Erreur : cable ") + cable.Nom + QStringLiteral(" non trouvé en BD"));
    return trouve;
}

bool LitHypothese(clsHypo& hypo)
{
    const auto& r = lignesMemo(g_hypos, qMakePair(hypo.Nom, hypo.Volt), TableHypo(), kSqlHypo, kColonnesHypo,
                               {hypo.Nom, hypo.Volt});
    if (r.empty()) {
        ihm::ui().message(QStringLiteral("Erreur : hypothèse ") + hypo.Nom + QStringLiteral(" non trouvé en BD"));
        return false;
    }
    const LigneLue& l = r.front();
    // A value that is no number stops the reading, its table, row and column
    // named for the caller's message.
    const QString ligne = hypo.Nom;
    auto nombre = [&](int k) {
        if (const QString raison = pasUnNombre(l, k); !raison.isEmpty())
            throw ErreurZor(ErreurZor::TypeIncompatible,
                            lectbd::DefautCatalogue(QStringLiteral("Hypothèse"), ligne, kColonnesHypo[k], raison));
        return lectbd::NombreNonNul(l[k]);
    };
    hypo.Nom = lectbd::TexteNonNul(l[0]);
    hypo.Volt = lectbd::TexteNonNul(l[1]);
    hypo.Teta = nombre(2);
    // An empty description is no reason to leave the wind pressure unread.
    hypo.Description = Utile::ZLSIfNull(l[3]);
    hypo.Prcond = nombre(4);
    const QVariant c = l[5];
    if (!c.isNull())
        hypo.Complementaire = int(nombre(5));
    return true;
}

bool LitSupport(clsSupport& support)
{
    try {
        // The nature is read back from the row: bind a copy of it.
        const QString ref = support.RefMirald, nature = support.Nature;
        bool fraiches = false;
        const auto& memeNature = lignesMemo(g_supportsNature, qMakePair(ref, nature), TableSup(), kSqlSupportNature,
                                            kColonnesSupport, {ref, nature}, &fraiches);
        if (copieLignesSupport(memeNature, support, fraiches) > 0)
            return true;
        const auto& toutes = lignesMemo(g_supports, ref, TableSup(), kSqlSupport, kColonnesSupport, {ref}, &fraiches);
        return copieLignesSupport(toutes, support, fraiches) > 0;
    } catch (const std::exception&) {
        return false;
    }
}

QString DefautCatalogue(const QString& table, const QString& ligne, const QString& colonne, const QString& raison)
{
    return QStringLiteral("catalogue, table « %1 », ligne « %2 », colonne « %3 » : %4 ; le calcul des appuis qui "
                          "l'utilisent est incomplet")
        .arg(table, ligne, colonne, raison);
}

QString TrouveClasse(const QString& reference, QString& description, QString& refMirald)
{
    QString classe;
    try {
        QSqlQuery q = Requete(QStringLiteral("SELECT DISTINCT \"Classe\", \"Description\", \"RefMirald\" FROM \"Support\" "
                                             "WHERE \"RefMirald\" = ? AND \"Caché\" = 0 ORDER BY \"Classe\""),
                              {reference});
        if (q.next()) {
            description = Utile::ZLSIfNull(q.value(1));
            refMirald = Utile::ZLSIfNull(q.value(2));
            classe = lectbd::TexteNonNul(q.value(0)).trimmed();
        }
    } catch (const std::exception& e) {
        signaleErreur(QStringLiteral("Erreur TrouveClasse : "), e);
    }
    return classe;
}

}
