/*
 * Reads a study from JSON, recalculates it and writes its results as JSON. Reading is strict:
 * litEtude walks the top object, pole and direction build each clsZOR, and any unknown key, wrong
 * type or out-of-range value throws EntreeInvalide naming the place, caught once in litEtude. The
 * field tables map keys to member pointers so that champ sets a field of the right type through
 * std::visit. Writing goes through Json, a small writer that places the commas, and ecritResultats
 * puts one pole per line, a layout the workbook driver rewrites line by line. principal chains
 * reading, database, calculation and writing, leaving the study current in ggZORCol.
 */
#include "Zorcalc.h"
#include "calc/CalculSupport.h"
#include "calc/Crochets.h"
#include "model/Globals.h"
#include "calc/Recherche.h"
#include "model/Texte.h"
#include "calc/ZORCalc.h"
#include "refdb/lectbd.h"
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>
#include <limits>
#include <variant>

namespace zorcalc {

namespace {

// ---- Reading ------------------------------------------------------------

class EntreeInvalide {
public:
    // The refusal text that litEtude hands back as raison.
    explicit EntreeInvalide(QString raison) : raison(std::move(raison)) {}
    QString raison;
};

// A pointer to a member of one of the four types that champ can set.
template <class R>
using Champ = std::variant<double R::*, int R::*, QString R::*, bool R::*>;

template <class R>
struct Definition {
    const char* nom;
    Champ<R> champ;
};

// The fields of a pole that an input may give: identity, catalogue values,
// options and field tests.
const Definition<clsSupport> kChampsSupport[] = {
    {"Nom", &clsSupport::Nom},
    {"NomComplet", &clsSupport::NomComplet},
    {"Hauteur", &clsSupport::Hauteur},
    {"Omega", &clsSupport::Omega},
    {"Classe", &clsSupport::Classe},
    {"Nature", &clsSupport::Nature},
    {"EffortN", &clsSupport::EffortN},
    {"Description", &clsSupport::Description},
    {"RefMirald", &clsSupport::RefMirald},
    {"Tau", &clsSupport::Tau},
    {"EffortDP", &clsSupport::EffortDP},
    {"TauDP", &clsSupport::TauDP},
    {"HSol", &clsSupport::HSol},
    {"ForfaitBranchementsTV", &clsSupport::ForfaitBranchementsTV},
    {"ForfaitBranchementsFO", &clsSupport::ForfaitBranchementsFO},
    {"NbBoitiers", &clsSupport::NbBoitiers},
    {"TypeBoitier", &clsSupport::TypeBoitier},
    {"optPoseRehausse", &clsSupport::optPoseRehausse},
    {"optLovage", &clsSupport::optLovage},
    {"optTransitionAS", &clsSupport::optTransitionAS},
    {"TransitionDistance", &clsSupport::TransitionDistance},
    {"optUtilisable", &clsSupport::optUtilisable},
    {"Vehicule", &clsSupport::Vehicule},
    {"Strategique", &clsSupport::Strategique},
    {"DemandeHauteur", &clsSupport::DemandeHauteur},
    {"CauseDemandeHauteur", &clsSupport::CauseDemandeHauteur},
    {"ElementBase", &clsSupport::ElementBase},
    {"ElementRemplacement", &clsSupport::ElementRemplacement},
    {"nb59", &clsSupport::nb59},
    {"ADirectionAjoutee", &clsSupport::ADirectionAjoutee},
    {"TypeBranchementElec", &clsSupport::TypeBranchementElec},
    {"Declassement", &clsSupport::Declassement},
    {"o_Visuel", &clsSupport::o_Visuel},
    {"o_ControleVerticalite", &clsSupport::o_ControleVerticalite},
    {"o_ControleFlambement", &clsSupport::o_ControleFlambement},
    {"o_VoisinageERDF", &clsSupport::o_VoisinageERDF},
    {"o_PointeCarree", &clsSupport::o_PointeCarree},
    {"o_Secousses", &clsSupport::o_Secousses},
    {"o_Percussion", &clsSupport::o_Percussion},
    {"o_EtiquetteJaune", &clsSupport::o_EtiquetteJaune},
    {"Milieu", &clsSupport::Milieu},
    {"VoisinageElec", &clsSupport::VoisinageElec},
    {"Adresse", &clsSupport::Adresse},
    {"Commentaire", &clsSupport::Commentaire},
    {"CommentaireHauteur", &clsSupport::CommentaireHauteur},
};

// Direction keys; "level" is not here because direction handles it apart, to choose the slot.
const Definition<clsDirTV> kChampsDirection[] = {
    {"Angle", &clsDirTV::Angle},
    {"Portee", &clsDirTV::Portee},
    {"Cable", &clsDirTV::Cable},
    {"Parame0", &clsDirTV::Parame0},
    {"Tension0", &clsDirTV::Tension0},
    {"TensionSaisie", &clsDirTV::TensionSaisie},
    {"teta0", &clsDirTV::teta0},
    {"SupportAdjacent", &clsDirTV::SupportAdjacent},
    {"Fleche", &clsDirTV::Fleche},
    {"ReleveFleche", &clsDirTV::ReleveFleche},
    {"NbFils", &clsDirTV::NbFils},
    {"NumDir", &clsDirTV::NumDir},
    {"EstDirectionAjoutee", &clsDirTV::EstDirectionAjoutee},
    {"NappeAvant", &clsDirTV::NappeAvant},
    {"RangAvant", &clsDirTV::RangAvant},
};

// The value when it has the expected type; a refusal naming the place otherwise.
const QJsonValue& verifie(const QJsonValue& v, bool bonType, const QString& ou, const char* attendu)
{
    // Throws instead of returning a flag, so the readers below chain without error checks.
    if (!bonType)
        throw EntreeInvalide(ou + QStringLiteral(" : ") + QString::fromUtf8(attendu));
    return v;
}

double nombre(const QJsonValue& v, const QString& ou) { return verifie(v, v.isDouble(), ou, "nombre attendu").toDouble(); }

// A whole number within int range: 2.0 gives 2, while 2.5 or 3e10 is refused.
int entier(const QJsonValue& v, const QString& ou)
{
    const double d = nombre(v, ou);
    verifie(v, d == std::floor(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max(), ou,
            "nombre entier attendu");
    return int(d);
}

QString texte(const QJsonValue& v, const QString& ou) { return verifie(v, v.isString(), ou, "texte attendu").toString(); }
bool booleen(const QJsonValue& v, const QString& ou) { return verifie(v, v.isBool(), ou, "booléen attendu").toBool(); }
QJsonObject objet(const QJsonValue& v, const QString& ou) { return verifie(v, v.isObject(), ou, "objet attendu").toObject(); }
QJsonArray tableau(const QJsonValue& v, const QString& ou) { return verifie(v, v.isArray(), ou, "liste attendue").toArray(); }

// Builds the place named in a refusal, e.g. "appui 3, clé « Hauteur »".
QString cle(const QString& ou, const QString& nom) { return ou + QStringLiteral(", clé « ") + nom + QStringLiteral(" »"); }

// Sets a field of a record from its definitions; false when the key is not one of them.
template <class R, size_t N>
bool champ(R& r, const Definition<R> (&definitions)[N], const QString& nom, const QJsonValue& v, const QString& ou)
{
    // Linear search by name; the first definition with that name is set and the search stops.
    for (const auto& def : definitions) {
        if (nom != QLatin1String(def.nom))
            continue;
        const QString o = cle(ou, nom);
        std::visit(
            [&](auto membre) {
                using T = std::remove_reference_t<decltype(r.*membre)>;
                // The member type is chosen at compile time; the last branch is for bool, the only
                // alternative of Champ left.
                if constexpr (std::is_same_v<T, double>)
                    r.*membre = nombre(v, o);
                else if constexpr (std::is_same_v<T, int>)
                    r.*membre = entier(v, o);
                else if constexpr (std::is_same_v<T, QString>)
                    r.*membre = texte(v, o);
                else
                    r.*membre = booleen(v, o);
            },
            def.champ);
        return true;
    }
    return false;
}

void hauteursAccrochage(clsZOR& zor, const QJsonValue& v, const QString& ou)
{
    const QJsonArray t = tableau(v, ou);
    // Fewer heights than levels leave the others as clsZOR set them: [5.5, 6] sets levels 0 and 1
    // only.
    if (t.size() > clsZOR::NbNappes)
        throw EntreeInvalide(ou + QStringLiteral(" : quatre hauteurs au plus"));
    for (int r = 0; r < t.size(); ++r)
        zor.HAccro(r, nombre(t[r], ou));
}

std::pair<int, int> direction(clsZOR& zor, const QJsonValue& v, const QString& ou)
{
    const QJsonObject o = objet(v, ou);
    // The direction is filled before being placed, so a refused key leaves the pole's slots
    // unchanged for it.
    auto dir = std::make_shared<clsDirTV>();
    int niveau = -1;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == QLatin1String("level")) {
            niveau = entier(it.value(), cle(ou, it.key()));
            if (niveau < 0 || niveau >= clsZOR::NbNappes)
                throw EntreeInvalide(cle(ou, it.key()) + QStringLiteral(" : niveau de 0 à 3 attendu"));
        } else if (!champ(*dir, kChampsDirection, it.key(), it.value(), ou)) {
            throw EntreeInvalide(cle(ou, it.key()) + QStringLiteral(" : clé inconnue"));
        }
    }
    // Checked after the loop, so "level" may come anywhere among the keys.
    if (niveau < 0)
        throw EntreeInvalide(ou + QStringLiteral(" : clé « level » manquante"));
    // Appended at the next free slot of its level: the second direction given for level 1 goes to
    // slot 1; NbDirMax bounds each level.
    const int slot = zor.nbDirTV(niveau);
    if (slot >= clsZOR::NbDirMax)
        throw EntreeInvalide(ou + QStringLiteral(" : 41 directions au plus par niveau"));
    zor.DirTV(slot, niveau, dir);
    zor.nbDirTV(niveau, slot + 1);
    // The pair records where the direction went, so the writer can list directions in input order.
    return {niveau, slot};
}

ZORPtr pole(const QJsonValue& v, const QStringList& hypotheses, const QJsonValue& hAccro, const QString& ou,
           std::vector<std::pair<int, int>>& ordre)
{
    const QJsonObject o = objet(v, ou);
    auto zor = std::make_shared<clsZOR>();
    // Study-wide hypothesis names and heights are applied first, so a pole's own "HAccro", read in
    // the loop, replaces them.
    for (int i = 0; i < hypotheses.size(); ++i)
        zor->Hypotheses(i)->Nom = hypotheses[i];
    // Study-wide heights are refused under the place "HAccro", whichever pole is being read.
    if (!hAccro.isUndefined())
        hauteursAccrochage(*zor, hAccro, QStringLiteral("HAccro"));
    QString remplacement;
    bool avecRemplacement = false;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString& k = it.key();
        if (k == QLatin1String("HAccro")) {
            hauteursAccrochage(*zor, it.value(), cle(ou, k));
        } else if (k == QLatin1String("DirTV")) {
            const QJsonArray dirs = tableau(it.value(), cle(ou, k));
            for (int i = 0; i < dirs.size(); ++i)
                ordre.push_back(direction(*zor, dirs[i], ou + QStringLiteral(", direction ") + QString::number(i)));
        } else if (k == QLatin1String("SupportRemplacement")) {
            remplacement = texte(it.value(), cle(ou, k));
            avecRemplacement = true;
        } else if (!champ(*zor->Support, kChampsSupport, k, it.value(), ou)) {
            throw EntreeInvalide(cle(ou, k) + QStringLiteral(" : clé inconnue"));
        }
    }
    // Done after the loop, once every field of the pole is set, whatever order the keys were
    // visited in.
    if (avecRemplacement) // as the results window confirms a replacement pole
        Utile::ConfirmeSupportRemplacement(*zor, remplacement);
    return zor;
}

// ---- Writing --------------------------------------------------------------

class Json {
public:
    // The text written so far; ecritResultats adds its newlines to it directly.
    QByteArray octets;

    void chaine(const QString& s)
    {
        octets += '"';
        for (QChar c : s) {
            const char16_t u = c.unicode();
            if (u == '"' || u == '\\') {
                octets += '\\';
                octets += char(u);
            } else if (u < 0x20) {
                char b[8];
                std::snprintf(b, sizeof b, "\\u%04x", unsigned(u));
                octets += b;
            } else {
                octets += QString(c).toUtf8();
            }
        }
        octets += '"';
    }
    // A comma goes before the key unless it opens its container; m_premier is then set so the
    // value that follows gets none.
    void cle(const char* nom)
    {
        virgule();
        octets += '"';
        octets += nom;
        octets += "\":";
        m_premier = true;
    }
    void nombre(const char* nom, double v)
    {
        cle(nom);
        // Numbers are written as Texte::Exact formats them.
        octets += Texte::Exact(v).toLatin1();
        m_premier = false;
    }
    void texte(const char* nom, const QString& v)
    {
        cle(nom);
        chaine(v);
        m_premier = false;
    }
    void booleen(const char* nom, bool v)
    {
        cle(nom);
        octets += v ? "true" : "false";
        m_premier = false;
    }
    void quatre(const char* nom, const std::array<double, 4>& v)
    {
        cle(nom);
        octets += '[';
        for (int i = 0; i < 4; ++i) {
            if (i)
                octets += ',';
            octets += Texte::Exact(v[size_t(i)]).toLatin1();
        }
        octets += ']';
        m_premier = false;
    }
    // A container that follows a sibling gets a comma first, e.g. the second object of an array.
    void ouvre(char c)
    {
        virgule();
        octets += c;
        m_premier = true;
    }
    // After a close, the next sibling needs a comma.
    void ferme(char c)
    {
        octets += c;
        m_premier = false;
    }

private:
    void virgule()
    {
        if (!m_premier)
            octets += ',';
    }
    // True at the start, after an opening and after a key: no comma is due before the next item.
    bool m_premier = true;
};

template <class F> std::array<double, 4> quatreValeurs(F f)
{
    return {f(0), f(1), f(2), f(3)};
}

// ordre gives the (level, slot) of each direction in the order read; directions not listed there
// are not written.
void ecritPole(Json& j, clsZOR& zor, const std::vector<std::pair<int, int>>& ordre)
{
    const clsSupport& s = *zor.Support;
    j.ouvre('{');
    j.texte("Nom", s.Nom);
    j.nombre("HSol", s.HSol);
    j.nombre("NbHypo", zor.NbHypo);
    j.nombre("EffortMaxi", s.EffortMaxi);
    j.nombre("EffortMaxiSansFibre", s.EffortMaxiSansFibre);
    j.nombre("EffortAComparer", s.EffortAComparer);
    j.nombre("EffortAComparerSansFibre", s.EffortAComparerSansFibre);
    j.nombre("EffortDispoMin", s.EffortDispoMin);
    j.nombre("EffortDispoMinSansFibre", s.EffortDispoMinSansFibre);
    j.quatre("EffortMaxiHypo", quatreValeurs([&](int i) { return s.EffortMaxiHypo(i); }));
    j.quatre("EffortMaxiHypoSansFibre", quatreValeurs([&](int i) { return s.EffortMaxiHypoSansFibre(i); }));
    j.quatre("Effort", quatreValeurs([&](int i) { return s.Effort(i); }));
    j.nombre("NumHypoDim", zor.NumHypoDim);
    j.nombre("EffortSupplementaire", zor.EffortSupplementaire);
    j.nombre("EffortSupplementaireFibre", zor.EffortSupplementaireFibre);
    // The pole's colour as ZORCalc::CouleurSupport gives it, written as a number.
    j.nombre("Couleur", ZORCalc::CouleurSupport(&s));
    j.booleen("Incomplet", s.CalculIncomplet);
    j.cle("DirTV");
    j.ouvre('[');
    for (const auto& [n, d] : ordre) {
        const clsDirTV& D = *zor.DirTV(d, n);
        j.ouvre('{');
        j.nombre("level", n);
        j.nombre("Fleche", D.Fleche);
        j.nombre("Parame0", D.Parame0);
        j.nombre("Eta", D.Eta);
        j.nombre("H", D.H);
        j.nombre("L", D.L);
        j.nombre("EffortMaxi", D.EffortMaxi);
        j.ferme('}');
    }
    j.ferme(']');
    j.cle("SupportsProposes");
    j.ouvre('[');
    // No proposal list writes an empty array, so the key is always present.
    if (zor.SupportsProposes) {
        for (const SupportPtr& p : *zor.SupportsProposes) {
            j.ouvre('{');
            j.texte("RefMirald", p->RefMirald);
            j.texte("Classe", p->Classe);
            j.texte("Nature", p->Nature);
            j.nombre("Hauteur", p->Hauteur);
            j.nombre("EffortAComparer", p->EffortAComparer);
            j.nombre("EffortMaxi", p->EffortMaxi);
            j.nombre("EffortDispoMin", p->EffortDispoMin);
            j.booleen("Incomplet", p->CalculIncomplet);
            j.ferme('}');
        }
    }
    j.ferme(']');
    j.ferme('}');
}

}

// A parse failure or a refusal sets raison and returns false; etude may then already hold the
// poles read before the refusal. One directions entry is added per pole before it is built, and
// pole fills it.
bool litEtude(const QByteArray& json, Etude& etude, QString& raison)
{
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &e);
    if (doc.isNull()) {
        raison = QStringLiteral("entrée qui n'est pas du JSON : ") + e.errorString();
        return false;
    }
    try {
        if (!doc.isObject())
            throw EntreeInvalide(QStringLiteral("l'étude doit être un objet"));
        const QJsonObject o = doc.object();
        QStringList hypotheses;
        // Undefined marks an absent key, so pole skips the study-wide heights.
        QJsonValue hAccro(QJsonValue::Undefined);
        QJsonArray poles;
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString& k = it.key();
            if (k == QLatin1String("Hypotheses")) {
                const QJsonArray t = tableau(it.value(), cle(QStringLiteral("étude"), k));
                // Four hypothesis names at most; fewer leave the other hypotheses' names as clsZOR
                // set them.
                if (t.size() > 4)
                    throw EntreeInvalide(QStringLiteral("Hypotheses : quatre noms au plus"));
                for (const QJsonValue& h : t)
                    hypotheses << texte(h, cle(QStringLiteral("étude"), k));
            } else if (k == QLatin1String("HAccro")) {
                hAccro = it.value();
            } else if (k == QLatin1String("poles")) {
                poles = tableau(it.value(), cle(QStringLiteral("étude"), k));
            } else {
                throw EntreeInvalide(cle(QStringLiteral("étude"), k) + QStringLiteral(" : clé inconnue"));
            }
        }
        // Poles are built after the loop, so the study-wide names and heights apply whatever the
        // key order.
        for (int i = 0; i < poles.size(); ++i) {
            etude.directions.emplace_back();
            etude.poles->AddObj(pole(poles[i], hypotheses, hAccro, QStringLiteral("appui ") + QString::number(i),
                                     etude.directions.back()));
        }
    } catch (const EntreeInvalide& ex) {
        raison = ex.raison;
        return false;
    }
    return true;
}

void calculeEtude(const Etude& etude)
{
    // The recalculation works on the current collection, so the study is made current first.
    ggZORCol() = etude.poles;
    Utile::RecalculeEtude();
}

// One pole per line between "[" and "]": two poles give "[\n{...}\n,{...}\n]\n", the comma opening
// the second line; directions must hold one entry per pole, in pole order.
QByteArray ecritResultats(const Etude& etude)
{
    Json j;
    j.ouvre('[');
    for (int i = 0; i < etude.poles->Count(); ++i) {
        j.octets += '\n';
        ecritPole(j, *etude.poles->Item(i), etude.directions[size_t(i)]);
    }
    j.octets += '\n';
    j.ferme(']');
    j.octets += '\n';
    return j.octets;
}

// The JSON driver; arguments without the program name; 0, or 2 with a reason for bad arguments, an
// unreadable or refused study, or an unusable database.
int principal(const QStringList& arguments, QByteArray& sortie, QString& erreur)
{
    QString base, fichier;
    bool litteral = false, temps = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--db") && i + 1 < arguments.size())
            base = arguments[++i];
        else if (a == QLatin1String("--litteral"))
            litteral = true;
        else if (a == QLatin1String("--temps"))
            temps = true;
        else if (!a.startsWith(QLatin1String("--")) && fichier.isEmpty())
            fichier = a;
        else {
            erreur = QStringLiteral("usage : zorcalc --db BASE [--litteral] [--temps] ETUDE.json");
            return 2;
        }
    }
    if (base.isEmpty() || fichier.isEmpty()) {
        erreur = QStringLiteral("usage : zorcalc --db BASE [--litteral] [--temps] ETUDE.json");
        return 2;
    }
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly)) {
        erreur = QStringLiteral("étude illisible : ") + fichier;
        return 2;
    }
    Etude etude;
    // The study is read before the database is opened, so a bad file is refused without touching
    // the database.
    if (!litEtude(f.readAll(), etude, erreur))
        return 2;
    // The database opened, checked and read as the program's start-up does.
    const QString probleme = lectbd::OuvreReference(base);
    if (!probleme.isEmpty()) {
        erreur = QStringLiteral("base de données inutilisable : ") + probleme;
        return 2;
    }

    // Set before the calculation, which reads it; without --litteral it is cleared.
    calc::options().calculLitteral = litteral;
    QElapsedTimer chrono;
    chrono.start();
    calculeEtude(etude);
    // The time covers the calculation only, not the reading or the writing.
    const qint64 ns = chrono.nsecsElapsed();
    sortie = ecritResultats(etude);
    // The study stays the current one, for what the caller runs next.
    ggZORCol() = etude.poles;
    if (temps)
        std::fprintf(stderr, "zorcalc : %d appuis calculés en %.3f s\n", etude.poles->Count(), double(ns) / 1e9);
    return 0;
}

}
