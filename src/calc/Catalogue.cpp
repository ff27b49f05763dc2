/*
 * Keeps catalogue reads for the life of the outermost SessionCatalogue: cables by name, hypotheses
 * by name and voltage, pole readings by reference and starting fields, and the candidate queries
 * of the proposal search. Each reader first checks that its input is in a state whose reading
 * depends only on the key. Otherwise, or when the option sansCacheCatalogue is set, it goes
 * straight to lectbd. Doubles in keys are compared by their bits, so 0.0 and -0.0 are different
 * keys.
 */
#include "calc/Catalogue.h"
#include "model/EtatVectoriel.h"
#include "calc/Crochets.h"
#include "model/Erreur.h"
#include "refdb/lectbd.h"
#include <QHash>
#include <bit>
#include <QSqlQuery>
#include <QVariant>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace calc {

namespace {

// Bitwise equality: unlike ==, it tells -0.0 from 0.0 and finds a NaN equal to the same NaN.
bool memeDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The fields of a pole that lectbd::LitSupport writes.
struct ChampsSupport {
    QString Classe, Nature, Description, Image;
    double Hauteur, EffortN, Tau, EffortDP, TauDP;
    int ElementBase, ElementRemplacement;
    QString DefautCatalogue;

    static ChampsSupport de(const clsSupport& s)
    {
        return {s.Classe, s.Nature, s.Description, s.Image, s.Hauteur, s.EffortN, s.Tau, s.EffortDP, s.TauDP,
                s.ElementBase, s.ElementRemplacement, s.DefautCatalogue};
    }
    void vers(clsSupport& s) const
    {
        s.Classe = Classe;
        s.Nature = Nature;
        s.Description = Description;
        s.Image = Image;
        s.Hauteur = Hauteur;
        s.EffortN = EffortN;
        s.Tau = Tau;
        s.EffortDP = EffortDP;
        s.TauDP = TauDP;
        s.ElementBase = ElementBase;
        s.ElementRemplacement = ElementRemplacement;
        s.DefautCatalogue = DefautCatalogue;
    }
    bool operator==(const ChampsSupport& o) const
    {
        return Classe == o.Classe && Nature == o.Nature && Description == o.Description && Image == o.Image &&
               memeDouble(Hauteur, o.Hauteur) && memeDouble(EffortN, o.EffortN) && memeDouble(Tau, o.Tau) &&
               memeDouble(EffortDP, o.EffortDP) && memeDouble(TauDP, o.TauDP) && ElementBase == o.ElementBase &&
               ElementRemplacement == o.ElementRemplacement && DefautCatalogue == o.DefautCatalogue;
    }
};

// One past reading of a reference: the fields before it, the fields it left behind, and whether
// the row was found.
struct LectureSupport {
    ChampsSupport avant, apres;
    bool trouve;
};

// A cable is cached only when every field but the name is at its default, so its reading depends
// on the name alone.
bool cableNeuf(const clsCable& c)
{
    const clsCable n;
    return c.Id == n.Id && c.Code.isEmpty() && c.TypeCable.isEmpty() && c.Secnom == 0 && c.Sec == 0 && c.Diac == 0 &&
           c.MCond == 0 && c.E == 0 && c.Alpha == 0 && c.Rupt == 0 && c.ElementBase == 0 && c.Description.isEmpty() &&
           c.DefautCatalogue.isEmpty();
}

bool memeHypo(const clsHypo& a, const clsHypo& b)
{
    return a.Nom == b.Nom && a.Volt == b.Volt && a.Description == b.Description && memeDouble(a.Teta, b.Teta) &&
           memeDouble(a.Prcond, b.Prcond) && memeDouble(a.Lambda, b.Lambda) && a.Complementaire == b.Complementaire;
}

struct Session {
    QHash<QString, clsCable> cables;
    QHash<QString, clsHypo> hypos;
    QHash<QString, std::vector<LectureSupport>> supports;
    std::optional<QStringList> classes;
    QHash<QString, QStringList> candidats;
};

// Count of living SessionCatalogue objects; only the outermost one owns the session.
int g_profondeur = 0;
std::unique_ptr<Session> g_session;

Session* session()
{
    // With the option set, every reader falls back to lectbd even while a session lives.
    return options().sansCacheCatalogue ? nullptr : g_session.get();
}

// Runs one of the search's prepared statements and gives the first column of its rows.
QStringList colonne(const QString& sql, const QVariantList& valeurs)
{
    QSqlQuery& q = lectbd::Execute(TableSup(), sql, valeurs);
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    // Releases the statement so it can be run again.
    q.finish();
    return r;
}

const QString kClasses = QStringLiteral(
    "SELECT DISTINCT Classe FROM Support WHERE [Caché]=0 AND Nature NOT IN ('ML','PO') ORDER BY [Classe] ASC");
// Hidden pole types are never proposed. Types of equal nominal effort come in
// the order of the table.
const QString kEgale = QStringLiteral(
    "SELECT RefMirald FROM Support WHERE (ElementRemplacement=-1 OR ElementRemplacement=1) AND [Caché]=0 "
    "AND Classe=? AND [Hauteur totale]=? ORDER BY [Effort nominal] ASC, rowid");
const QString kAuPlus7 = QStringLiteral(
    "SELECT RefMirald FROM Support WHERE (ElementRemplacement=-1 OR ElementRemplacement=1) AND [Caché]=0 "
    "AND Classe=? AND [Hauteur totale]<=7 ORDER BY [Effort nominal] ASC, rowid");

}

SessionCatalogue::SessionCatalogue()
{
    // A nested session leaves the outer one in place.
    if (g_profondeur++ == 0) {
        g_session = std::make_unique<Session>();
        m_ouverte = true;
    }
}

SessionCatalogue::~SessionCatalogue()
{
    // The outermost session, which is the last destroyed, drops every kept row.
    if (--g_profondeur == 0)
        g_session.reset();
}

bool LitCable(clsCable& cable)
{
    // The session's hash tables pay the same change of processor state as
    // the mathematical functions (see EtatVectoriel.h).
    vectoriel::nettoie();
    Session* s = session();
    if (!s || !cableNeuf(cable))
        return lectbd::LitCable(cable);
    const auto it = s->cables.constFind(cable.Nom);
    if (it != s->cables.constEnd()) {
        cable = *it;
        return true;
    }
    // The name is kept before the reading, because the reading writes into cable.
    const QString nom = cable.Nom;
    const bool trouve = lectbd::LitCable(cable);
    if (trouve)
        s->cables.insert(nom, cable);
    return trouve;
}

bool LitHypothese(clsHypo& hypo)
{
    vectoriel::nettoie();
    Session* s = session();
    clsHypo neuve;
    neuve.Nom = hypo.Nom;
    neuve.Volt = hypo.Volt;
    // Only a hypothesis that carries nothing but its name and voltage is served from the cache.
    if (!s || !memeHypo(hypo, neuve))
        return lectbd::LitHypothese(hypo);
    // The 0x1f separator keeps the pairs apart: name "AB" with voltage "C" differs from name "A"
    // with voltage "BC".
    const QString cle = hypo.Nom + QChar(0x1f) + hypo.Volt;
    const auto it = s->hypos.constFind(cle);
    if (it != s->hypos.constEnd()) {
        hypo = *it;
        return true;
    }
    const bool trouvee = lectbd::LitHypothese(hypo);
    // A hypothesis not found is read again next time, for its message.
    if (trouvee)
        s->hypos.insert(cle, hypo);
    return trouvee;
}

bool LitSupport(clsSupport& support)
{
    vectoriel::nettoie();
    Session* s = session();
    if (!s)
        return lectbd::LitSupport(support);
    const ChampsSupport avant = ChampsSupport::de(support);
    // One reference can be read from several starting states, and each state has its own entry.
    auto& lectures = s->supports[support.RefMirald];
    for (const auto& l : lectures) {
        if (l.avant == avant) {
            l.apres.vers(support);
            return l.trouve;
        }
    }
    const bool trouve = lectbd::LitSupport(support);
    // Records the starting fields together with what the reading gave.
    lectures.push_back({avant, ChampsSupport::de(support), trouve});
    return trouve;
}

QStringList ClassesCandidates()
{
    Session* s = session();
    // The optional tells a list never read from an empty one, so an empty result is kept too.
    if (s && s->classes)
        return *s->classes;
    QStringList r = colonne(kClasses, {});
    if (s)
        s->classes = r;
    return r;
}

QStringList ReferencesCandidates(const QString& classe, bool hauteurExacte, double hauteur)
{
    Session* s = session();
    QString cle;
    if (s) {
        // An exact height is keyed by its bit pattern, so 7.0 and 7.0000001 are separate entries.
        // The lower-height query uses the fixed key "<=7".
        cle = classe + QChar(0x1f) +
              (hauteurExacte ? QString::number(std::bit_cast<quint64>(hauteur)) : QStringLiteral("<=7"));
        const auto it = s->candidats.constFind(cle);
        if (it != s->candidats.constEnd())
            return *it;
    }
    QStringList r = hauteurExacte ? colonne(kEgale, {classe, hauteur}) : colonne(kAuPlus7, {classe});
    if (s)
        s->candidats.insert(cle, r);
    return r;
}

}
