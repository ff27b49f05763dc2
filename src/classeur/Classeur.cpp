/*
 * Implements the spreadsheet object model (Range, Font, Interior, Border, Shape, PageSetup,
 * Worksheet, Sheets, Workbook, Workbooks, Application) as light handles over shared workbook data.
 * A handle holds shared pointers to the workbook and sheet, and for ranges a rectangle, and
 * resolves them on each call through feuilleDe or ouvert before it touches anything. Reads look at
 * the first cell of a range; cell writes visit each cell, up to a million. Format changes that go
 * through changerFormat are deferred in the workbook under a key that names the change. Failures
 * are reported through echec with a French message and, for some, an error code.
 */
#include "classeur/Classeur.h"
#include "classeur/ClasseurDonnees.h"
#include "classeur/Dessin.h"
#include "classeur/Outils.h"
#include "model/Texte.h"
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

namespace classeur {

using namespace detail;

namespace {

// Bound checked by pourChaqueCellule: A1:J100000 is exactly 1,000,000 cells and passes, one row
// more fails.
constexpr double kCellulesMax = 1e6;

// Resolves the range's sheet through feuilleDe and calls verifierCellules on it before any cell is
// read or written; most Range, Font and Interior members start here.
Feuille& cellulesDe(const Zone& z)
{
    Feuille& f = feuilleDe(z.classeur, z.feuille);
    f.verifierCellules();
    return f;
}

// The sheet of a range whose format changes: the change waits with the
// others (ClasseurDonnees::differerFormat).
Feuille& cellulesAFormater(const Zone& z)
{
    // Goes through feuilleSansFormats instead of feuilleDe, so the format changes already waiting
    // are not applied before this one joins them.
    Feuille& f = feuilleSansFormats(z.classeur, z.feuille);
    f.verifierCellules();
    return f;
}

// cle names the change (the same change of the same format always gives the
// same format).
void changerFormat(const Zone& z, const std::string& cle, std::function<int(int)> changement)
{
    // The cle and the function go to ClasseurDonnees::differerFormat together with the sheet and
    // rectangle; nothing is changed here.
    z.classeur->differerFormat(z.feuille, z.rect, cle, std::move(changement));
}

long long nombreCellules(const Rect& r)
{
    // Computed in long long so that a very large rectangle cannot overflow int before it is
    // compared with kCellulesMax.
    return (long long)(r.r2 - r.r1 + 1) * (long long)(r.c2 - r.c1 + 1);
}

template <class F> void pourChaqueCellule(const Zone& z, F f)
{
    // Checked before the first call of f, so an oversized range leaves every cell unchanged.
    if (nombreCellules(z.rect) > kCellulesMax)
        echec(QStringLiteral("Cette opération ne peut pas porter sur plus d'un million de cellules à la fois."));
    for (int r = z.rect.r1; r <= z.rect.r2; ++r)
        for (int c = z.rect.c1; c <= z.rect.c2; ++c)
            f(r, c);
}

// The workbook only holds a weak pointer to its application: once the application is gone this
// fails with ErreurObjetNonDefini.
std::shared_ptr<ApplicationDonnees> applicationDe(ClasseurDonnees& c)
{
    auto app = c.application.lock();
    if (!app)
        echec(QStringLiteral("L'application du classeur %1 n'est plus ouverte.").arg(cite(c.nom)), ErreurObjetNonDefini);
    return app;
}

QString texteDate(double serie)
{
    // Serials 1 to 60 are counted from 31/12/1899 and the rest from 30/12/1899, which accounts for
    // the day 29/02/1900 that spreadsheet serials count: 1 gives 01/01/1900 and 61 gives
    // 01/03/1900.
    const double jours = std::floor(serie);
    const double fraction = serie - jours;
    QDate d = jours < 61 && jours >= 1 ? QDate(1899, 12, 31).addDays(qint64(jours)) : QDate(1899, 12, 30).addDays(qint64(jours));
    // The day fraction is rounded to whole seconds: 0.5 gives 43200, that is 12:00:00; a fraction
    // that rounds to 86400 moves to 00:00:00 of the next day.
    long long secondes = std::llround(fraction * 86400.0);
    if (secondes >= 86400) {
        d = d.addDays(1);
        secondes = 0;
    }
    // As a French system writes them, whatever the machine's language: the
    // program's workbooks are French.
    const QString heure = QTime(0, 0).addSecs(int(secondes)).toString(QStringLiteral("HH:mm:ss"));
    // Serial 0 with a time is shown as the time alone: 0.25 gives "06:00:00".
    if (jours == 0 && secondes > 0)
        return heure;
    const QString date = d.toString(QStringLiteral("dd/MM/yyyy"));
    // An exact midnight shows the date alone: 45000 gives only the date, 45000.5 the date followed
    // by 12:00:00.
    return secondes == 0 ? date : date + QLatin1Char(' ') + heure;
}

// Adds to etats every bold state the cell shows and returns the cell's own bold. A plain cell, or
// a formatted text whose runs all have empty texts, adds the cell font's state; otherwise runs
// without their own font add the cell's state, bold runs add true and other runs false.
bool celluleGrasse(Feuille& f, int r, int c, std::set<bool>& etats)
{
    const bool b = f.classeur.styles->gras(f.style(r, c));
    const GrasRuns g = f.runs(r, c);
    if (!g.riche || (!g.sansFormat && !g.gras && !g.nonGras)) {
        etats.insert(b);
        return b;
    }
    if (g.sansFormat)
        etats.insert(b);
    if (g.gras)
        etats.insert(true);
    if (g.nonGras)
        etats.insert(false);
    return b;
}

// Border sides a border index designates, and the cells they belong to.
struct CoteBordure {
    Rect rect;
    Cote cote;
};

// Inside borders are set on both neighbours of each line: xlInsideVertical on A1:C1 gives the
// right side of A1:B1 and the left side of B1:C1; a single column or row gets no side at all. The
// cases 1 to 4 and xlLeft to xlBottom set that side on every cell of the range; any other index
// fails.
std::vector<CoteBordure> cotes(const Rect& r, int index)
{
    std::vector<CoteBordure> v;
    switch (index) {
    case xlEdgeLeft: v.push_back({{r.r1, r.c1, r.r2, r.c1}, Cote::Gauche}); break;
    case xlEdgeTop: v.push_back({{r.r1, r.c1, r.r1, r.c2}, Cote::Haut}); break;
    case xlEdgeBottom: v.push_back({{r.r2, r.c1, r.r2, r.c2}, Cote::Bas}); break;
    case xlEdgeRight: v.push_back({{r.r1, r.c2, r.r2, r.c2}, Cote::Droite}); break;
    case xlInsideVertical:
        if (r.c2 > r.c1) {
            v.push_back({{r.r1, r.c1, r.r2, r.c2 - 1}, Cote::Droite});
            v.push_back({{r.r1, r.c1 + 1, r.r2, r.c2}, Cote::Gauche});
        }
        break;
    case xlInsideHorizontal:
        if (r.r2 > r.r1) {
            v.push_back({{r.r1, r.c1, r.r2 - 1, r.c2}, Cote::Bas});
            v.push_back({{r.r1 + 1, r.c1, r.r2, r.c2}, Cote::Haut});
        }
        break;
    case 1:
    case xlLeft: v.push_back({r, Cote::Gauche}); break;
    case 2:
    case xlRight: v.push_back({r, Cote::Droite}); break;
    case 3:
    case xlTop: v.push_back({r, Cote::Haut}); break;
    case 4:
    case xlBottom: v.push_back({r, Cote::Bas}); break;
    case xlDiagonalDown: v.push_back({r, Cote::DiagonaleBas}); break;
    case xlDiagonalUp: v.push_back({r, Cote::DiagonaleHaut}); break;
    default: echec(QStringLiteral("Indice de bordure invalide (%1).").arg(index)); break;
    }
    return v;
}

// Maps a border style name of the workbook format to a line style; the medium variants map to the
// same style as the thin ones, an empty name means no border, and any other name (thin, medium,
// thick, hair among them) counts as continuous.
int styleLigne(const std::string& s)
{
    if (s.empty())
        return xlNone;
    if (s == "dashed" || s == "mediumDashed")
        return xlDash;
    if (s == "dotted")
        return xlDot;
    if (s == "double")
        return xlDouble;
    if (s == "dashDot" || s == "mediumDashDot")
        return xlDashDot;
    if (s == "dashDotDot" || s == "mediumDashDotDot")
        return xlDashDotDot;
    if (s == "slantDashDot")
        return xlSlantDashDot;
    return xlContinuous;
}

// The weight a border style name carries: "mediumDashed" and "slantDashDot" give xlMedium, "thick"
// and "double" give xlThick, "dashed" gives xlThin.
int poids(const std::string& s)
{
    if (s == "hair")
        return xlHairline;
    if (s.starts_with("medium") || s == "slantDashDot")
        return xlMedium;
    if (s == "thick" || s == "double")
        return xlThick;
    return xlThin;
}

// The line of the workbook format for a line style and weight.
std::string ligneBordure(int style, int p)
{
    // Only continuous lines keep all four weights; dashed styles have a thin and a medium form, so
    // xlDash with xlThick writes "mediumDashed", which poids reads back as xlMedium. Dotted,
    // double and slantDashDot ignore the weight.
    const bool moyen = p == xlMedium || p == xlThick;
    switch (style) {
    case xlNone: return {};
    case xlContinuous:
        return p == xlHairline ? "hair" : p == xlMedium ? "medium" : p == xlThick ? "thick" : "thin";
    case xlDash: return moyen ? "mediumDashed" : "dashed";
    case xlDot: return "dotted";
    case xlDouble: return "double";
    case xlDashDot: return moyen ? "mediumDashDot" : "dashDot";
    case xlDashDotDot: return moyen ? "mediumDashDotDot" : "dashDotDot";
    case xlSlantDashDot: return "slantDashDot";
    // An unknown style fails here, which is what Border::LineStyle relies on to refuse it before
    // any change.
    default: echec(QStringLiteral("Style de trait de bordure invalide (%1).").arg(style));
    }
}

const char* nomMarge(int cote)
{
    // The index follows the order in which the margin accessors at the end of this file pass 0 to
    // 5.
    static const char* const noms[] = {"left", "right", "top", "bottom", "header", "footer"};
    return noms[cote];
}

}

// ---------------------------------------------------------------- Valeur

Valeur Valeur::nombre(double x)
{
    // A number keeps the same value shown and stored; only dates can have the two differ.
    Valeur v;
    v.m_type = Type::Nombre;
    v.m_nombre = x;
    v.m_stocke = x;
    return v;
}

Valeur Valeur::texte(const QString& s)
{
    Valeur v;
    v.m_type = Type::Texte;
    v.m_texte = s;
    return v;
}

Valeur Valeur::date(double serie) { return date(serie, serie); }

// serie is what enTexte and enDate show, nombre what enNombre returns.
Valeur Valeur::date(double serie, double nombre)
{
    Valeur v;
    v.m_type = Type::Date;
    v.m_nombre = serie;
    v.m_stocke = nombre;
    return v;
}

Valeur Valeur::booleen(bool b)
{
    Valeur v;
    v.m_type = Type::Booleen;
    // Stored as 1 or 0; enNombre turns true into -1.
    v.m_nombre = b ? 1 : 0;
    return v;
}

Valeur Valeur::erreur(const QString& code)
{
    Valeur v;
    v.m_type = Type::Erreur;
    v.m_texte = code;
    return v;
}

// An empty text with the m_manquant flag set; operator== does not compare this flag, so it equals
// an ordinary empty text.
Valeur Valeur::texteManquant()
{
    Valeur v = texte(QString());
    v.m_manquant = true;
    return v;
}

QString Valeur::enTexte() const
{
    switch (m_type) {
    case Type::Vide: return QString();
    case Type::Nombre: return Texte::CStr(m_nombre);
    case Type::Texte: return m_texte;
    case Type::Booleen: return m_nombre != 0 ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    case Type::Date: return texteDate(m_nombre);
    case Type::Erreur: break;
    }
    // An error value cannot become text: it fails with ErreurType, quoting its code.
    echec(QStringLiteral("Type incompatible : la cellule contient la valeur d'erreur %1.").arg(m_texte), ErreurType);
}

double Valeur::enNombre() const
{
    switch (m_type) {
    case Type::Vide: return 0;
    case Type::Nombre:
    case Type::Date: return m_stocke;
    // True converts to -1 and false to 0.
    case Type::Booleen: return m_nombre != 0 ? -1 : 0;
    case Type::Texte: {
        double x = 0;
        // A text converts only if Texte::Nombre reads it as a number; otherwise the conversion
        // fails with ErreurType.
        if (Texte::Nombre(m_texte, &x))
            return x;
        echec(QStringLiteral("Type incompatible : %1 n'est pas un nombre.").arg(cite(m_texte)), ErreurType);
    }
    case Type::Erreur: break;
    }
    echec(QStringLiteral("Type incompatible : la cellule contient la valeur d'erreur %1.").arg(m_texte), ErreurType);
}

QDate Valeur::enDate() const
{
    // Uses the shown serial, not the stored number, with the same 1900 rule as texteDate; the time
    // of day is dropped.
    if (m_type == Type::Date || m_type == Type::Nombre) {
        const double jours = std::floor(m_nombre);
        return jours < 61 && jours >= 1 ? QDate(1899, 12, 31).addDays(qint64(jours)) : QDate(1899, 12, 30).addDays(qint64(jours));
    }
    if (m_type == Type::Texte) {
        // Day first, as enTexte writes a date, whatever the machine's language.
        const QString t = m_texte.trimmed();
        // The first word is read day first, so "05/03/2024 10:00:00" gives 5 March; failing that
        // the whole text is read as an ISO date, and an unreadable text gives an invalid QDate.
        QDate d = QDate::fromString(t.section(QLatin1Char(' '), 0, 0), QStringLiteral("d/M/yyyy"));
        return d.isValid() ? d : QDate::fromString(t, Qt::ISODate);
    }
    // Empty, boolean and error values give an invalid QDate.
    return {};
}

bool Valeur::operator==(const Valeur& autre) const
{
    // The stored number and the missing flag are not compared: two dates with the same serial but
    // different stored numbers are equal.
    return m_type == autre.m_type && m_nombre == autre.m_nombre && m_texte == autre.m_texte;
}

// ---------------------------------------------------------------- Range

Valeur Range::Value() const
{
    // Reads only the top-left cell, whatever the size of the range.
    return cellulesDe(m_z).valeur(m_z.rect.r1, m_z.rect.c1);
}

void Range::Value(double x) const
{
    Feuille& f = cellulesDe(m_z);
    pourChaqueCellule(m_z, [&](int r, int c) { f.ecrireNombre(r, c, x); });
}

void Range::Value(const QString& texte) const
{
    Feuille& f = cellulesDe(m_z);
    // A leading apostrophe is removed and passed as the prefix flag: "'0123" writes the text
    // "0123" with the prefix. An empty text without apostrophe clears the cell, while "'" alone
    // writes an empty text with the prefix.
    const bool prefixe = texte.startsWith(QLatin1Char('\''));
    const QString valeur = prefixe ? texte.mid(1) : texte;
    pourChaqueCellule(m_z, [&](int r, int c) {
        if (valeur.isEmpty() && !prefixe)
            f.vider(r, c);
        else
            f.ecrireTexte(r, c, valeur, prefixe);
    });
}

namespace {
// The day count of a date in the workbook's date system: from 1/1/1904 in
// the 1904 system, else from 30/12/1899 with the spreadsheets' 29/02/1900
// before March 1900.
qint64 serieDate(const Feuille& f, const QDate& date)
{
    if (!date.isValid())
        echec(QStringLiteral("La date à écrire n'est pas valide."));
    // Counted from 30/12/1899, then recounted from 01/01/1904 in the 1904 system, or from
    // 31/12/1899 below 61: 01/01/1900 is 2 days after 30/12/1899, so it becomes serial 1.
    qint64 serie = QDate(1899, 12, 30).daysTo(date);
    if (f.classeur.date1904)
        serie = QDate(1904, 1, 1).daysTo(date);
    else if (serie < 61)
        serie = QDate(1899, 12, 31).daysTo(date);
    // A date before the start of the date system gives a negative count and fails, as does a count
    // beyond 2958465.
    if (serie < 0 || serie > 2958465)
        echec(QStringLiteral("La date %1 ne peut pas être écrite dans un classeur.").arg(date.toString(QStringLiteral("dd/MM/yyyy"))));
    return serie;
}

// Writes the serial in each cell, then gives the default date format only to cells whose number
// format is "General"; a cell that already has a format keeps it.
void ecrireDate(const Zone& z, double serie, const QString& formatParDefaut)
{
    Feuille& f = cellulesDe(z);
    Styles& styles = *f.classeur.styles;
    pourChaqueCellule(z, [&](int r, int c) {
        f.ecrireNombre(r, c, serie);
        if (styles.formatNombre(f.style(r, c)) == QLatin1String("General"))
            f.appliquer({r, c, r, c}, [&](int s) { return styles.avecFormat(s, formatParDefaut); });
    });
}
}

void Range::Value(const QDate& date) const
{
    ecrireDate(m_z, double(serieDate(cellulesDe(m_z), date)), QStringLiteral("m/d/yyyy"));
}

void Range::Value(const QDateTime& moment) const
{
    // The time becomes a fraction of a day: 18:00 is 64,800,000 ms, so 0.75; an invalid time adds
    // nothing.
    const double fraction = moment.time().isValid() ? moment.time().msecsSinceStartOfDay() / 86400000.0 : 0;
    ecrireDate(m_z, double(serieDate(cellulesDe(m_z), moment.date())) + fraction, QStringLiteral("m/d/yyyy h:mm"));
}

void Range::Value(const Valeur& valeur) const
{
    Feuille& f = cellulesDe(m_z);
    pourChaqueCellule(m_z, [&](int r, int c) { f.ecrireValeur(r, c, valeur); });
}

void Range::ClearContents() const
{
    Feuille& f = cellulesDe(m_z);
    const Rect& z = m_z.rect;
    // Visits only the cells the sheet holds in the rectangle, so clearing a whole column is not
    // bound by kCellulesMax.
    for (const auto& [r, c] : f.cellules(z))
        f.vider(r, c);
}

QString Range::Text() const
{
    const Valeur v = Value();
    // Unlike Value, Text refuses an error value, naming the cell and the sheet.
    if (v.estErreur())
        echec(QStringLiteral("Type incompatible : la cellule %1 de la feuille %2 contient la valeur d'erreur %3.")
                  .arg(QString::fromStdString(referenceCellule(m_z.rect.r1, m_z.rect.c1)), cite(m_z.feuille->nom()), v.chaine()),
              ErreurType);
    // An empty value over a formula whose result was never calculated fails rather than returning
    // an empty text.
    if (v.estVide() && cellulesDe(m_z).formuleSansValeur(m_z.rect.r1, m_z.rect.c1))
        echec(QStringLiteral("la cellule %1 de la feuille %2 contient une formule sans valeur calculée : ouvrez le classeur "
                             "dans un tableur (Excel, LibreOffice) et enregistrez-le pour que ses formules soient calculées.")
                  .arg(QString::fromStdString(referenceCellule(m_z.rect.r1, m_z.rect.c1)), cite(m_z.feuille->nom())),
              ErreurType);
    return v.enTexte();
}

QString Range::NumberFormat() const
{
    Feuille& f = cellulesDe(m_z);
    return f.classeur.styles->formatNombre(f.style(m_z.rect.r1, m_z.rect.c1));
}

void Range::NumberFormat(const QString& format) const
{
    Styles* styles = cellulesAFormater(m_z).classeur.styles.get();
    // The key holds the UTF-8 of the format, so asking twice for the same format gives the same
    // key.
    changerFormat(m_z, "format:" + xml::utf8(format), [styles, format](int s) { return styles->avecFormat(s, format); });
}

namespace {
struct Alignement {
    int constante;
    const char* valeur;
};
// Pairs an alignment constant with the attribute value of the workbook format; a null value stands
// for the default (bottom, general), for which no attribute value is read or passed on.
constexpr Alignement kVertical[] = {{xlTop, "top"}, {xlCenter, "center"}, {xlBottom, nullptr}, {xlJustify, "justify"}, {-4117, "distributed"}};
constexpr Alignement kHorizontal[] = {{xlGeneral, nullptr},  {xlLeft, "left"},  {xlCenter, "center"},
                                      {xlRight, "right"},    {5, "fill"},       {xlJustify, "justify"},
                                      {7, "centerContinuous"}, {-4117, "distributed"}};

// A value missing from the table, or an absent attribute, gives parDefaut.
template <size_t N> int lireAlignement(const Alignement (&table)[N], const std::string& valeur, int parDefaut)
{
    for (const Alignement& a : table)
        if (a.valeur && valeur == a.valeur)
            return a.constante;
    return parDefaut;
}

// An unknown constant fails; the default entry returns null.
template <size_t N> const char* valeurAlignement(const Alignement (&table)[N], int constante)
{
    for (const Alignement& a : table)
        if (a.constante == constante)
            return a.valeur;
    echec(QStringLiteral("Valeur d'alignement invalide (%1).").arg(constante));
}
}

int Range::VerticalAlignment() const
{
    Feuille& f = cellulesDe(m_z);
    return lireAlignement(kVertical, f.classeur.styles->alignement(f.style(m_z.rect.r1, m_z.rect.c1), "vertical"), xlBottom);
}

void Range::VerticalAlignment(int alignement) const
{
    Styles* styles = cellulesAFormater(m_z).classeur.styles.get();
    const char* v = valeurAlignement(kVertical, alignement);
    changerFormat(m_z, std::string("vertical:") + (v ? v : ""), [styles, v](int s) { return styles->avecAlignement(s, "vertical", v); });
}

int Range::HorizontalAlignment() const
{
    Feuille& f = cellulesDe(m_z);
    return lireAlignement(kHorizontal, f.classeur.styles->alignement(f.style(m_z.rect.r1, m_z.rect.c1), "horizontal"), xlGeneral);
}

void Range::HorizontalAlignment(int alignement) const
{
    Styles* styles = cellulesAFormater(m_z).classeur.styles.get();
    const char* v = valeurAlignement(kHorizontal, alignement);
    changerFormat(m_z, std::string("horizontal:") + (v ? v : ""), [styles, v](int s) { return styles->avecAlignement(s, "horizontal", v); });
}

namespace {
// An on/off attribute of the alignment (wrapText, shrinkToFit): read on the
// first cell, set on every cell; cle names the change.
bool alignementActif(const Zone& z, const char* attribut)
{
    Feuille& f = cellulesDe(z);
    // Only "1" or "true" count as on.
    const std::string v = f.classeur.styles->alignement(f.style(z.rect.r1, z.rect.c1), attribut);
    return v == "1" || v == "true";
}

void activeAlignement(const Zone& z, const char* attribut, bool actif)
{
    Styles* styles = cellulesAFormater(z).classeur.styles.get();
    // On passes "1" and off passes null, and the key ends in ":1" or ":0".
    changerFormat(z, std::string(attribut) + (actif ? ":1" : ":0"),
                  [styles, attribut, actif](int s) { return styles->avecAlignement(s, attribut, actif ? "1" : nullptr); });
}
}

bool Range::WrapText() const { return alignementActif(m_z, "wrapText"); }
void Range::WrapText(bool retour) const { activeAlignement(m_z, "wrapText", retour); }
bool Range::ShrinkToFit() const { return alignementActif(m_z, "shrinkToFit"); }
void Range::ShrinkToFit(bool reduire) const { activeAlignement(m_z, "shrinkToFit", reduire); }

void Range::Merge() const
{
    cellulesDe(m_z).fusionner(m_z.rect);
}

void Range::UnMerge() const
{
    cellulesDe(m_z).defusionner(m_z.rect);
}

double Range::Left() const
{
    return cellulesDe(m_z).gauche(m_z.rect.c1);
}

double Range::Top() const
{
    return cellulesDe(m_z).haut(m_z.rect.r1);
}

// The sum of the widths in points of each column of the range.
double Range::Width() const
{
    Feuille& f = cellulesDe(m_z);
    double w = 0;
    for (int c = m_z.rect.c1; c <= m_z.rect.c2; ++c)
        w += f.largeurPoints(c);
    return w;
}

double Range::Height() const
{
    Feuille& f = cellulesDe(m_z);
    // Top of the row after the last minus top of the first: rows 2 to 3 give haut(4) - haut(2).
    return f.haut(m_z.rect.r2 + 1) - f.haut(m_z.rect.r1);
}

double Range::RowHeight() const
{
    return cellulesDe(m_z).hauteurLigne(m_z.rect.r1);
}

void Range::RowHeight(double points) const
{
    // Row heights do not meet the cells' formats: the changes that wait go on waiting.
    Feuille& f = cellulesAFormater(m_z);
    // r2 - r1 of 100000 or more fails: rows 1 to 100000 pass, rows 1 to 100001 do not.
    if (m_z.rect.r2 - m_z.rect.r1 >= 100000)
        echec(QStringLiteral("La hauteur de plus de 100 000 lignes à la fois ne peut pas être changée."));
    for (int r = m_z.rect.r1; r <= m_z.rect.r2; ++r)
        f.hauteurLigne(r, points);
}

double Range::ColumnWidth() const
{
    return cellulesDe(m_z).largeurColonne(m_z.rect.c1);
}

void Range::ColumnWidth(double caracteres) const
{
    cellulesDe(m_z).largeurColonne(m_z.rect.c1, m_z.rect.c2, caracteres);
}

void Range::Select() const
{
    Feuille& f = feuilleDe(m_z.classeur, m_z.feuille);
    // The selection is set on the range's sheet, which then becomes the active one.
    f.selection = m_z.rect;
    m_z.classeur->activer(m_z.feuille);
}

void Range::Copy() const
{
    // Only the zone is kept in the application: the cells are read when PasteSpecial runs, so what
    // changes in the source in between is pasted as it then is.
    cellulesDe(m_z);
    applicationDe(*m_z.classeur)->pressePapiers = m_z;
}

void Range::Copy(const Range& Destination) const
{
    Feuille& source = cellulesDe(m_z);
    Feuille& dest = cellulesDe(Destination.m_z);
    // Both sheets are resolved before the workbooks are compared, so a closed workbook fails
    // first.
    if (m_z.classeur != Destination.m_z.classeur)
        echec(QStringLiteral("La copie d'un classeur vers un autre n'est pas prise en charge."));
    // Only the top-left cell of Destination anchors the paste; its size plays no part.
    dest.coller(source, m_z.rect, Destination.m_z.rect.r1, Destination.m_z.rect.c1, xlPasteAll);
}

void Range::PasteSpecial(int Paste, int Operation, bool SkipBlanks, bool Transpose) const
{
    Feuille& dest = cellulesDe(m_z);
    // Only the Paste kind is honoured: any operation, SkipBlanks or Transpose fails before
    // anything is read.
    if (Operation != xlNone || SkipBlanks || Transpose)
        echec(QStringLiteral("Le collage spécial avec opération, sans les cellules vides ou transposé n'est pas pris en charge."));
    const auto& presse = applicationDe(*m_z.classeur)->pressePapiers;
    // Empty when nothing was copied in this application or after CutCopyMode(false).
    if (!presse)
        echec(QStringLiteral("Rien à coller : aucune plage n'a été copiée."));
    if (presse->classeur != m_z.classeur)
        echec(QStringLiteral("La copie d'un classeur vers un autre n'est pas prise en charge."));
    Feuille& source = cellulesDe(*presse);
    dest.coller(source, presse->rect, m_z.rect.r1, m_z.rect.c1, Paste);
}

int Range::Row() const
{
    return m_z.rect.r1;
}

int Range::Column() const
{
    return m_z.rect.c1;
}

int Range::RowsCount() const
{
    return m_z.rect.r2 - m_z.rect.r1 + 1;
}

int Range::ColumnsCount() const
{
    return m_z.rect.c2 - m_z.rect.c1 + 1;
}

long Range::Count() const
{
    return long(nombreCellules(m_z.rect));
}

QString Range::Address() const
{
    return ecrireZone(m_z.rect, true);
}

Range Range::Cells(int ligne, int colonne) const
{
    // 1-based and relative to the top-left cell: on B2, Cells(2, 3) is D3. The cell may lie
    // outside the range; only the sheet limits are checked.
    const int r = m_z.rect.r1 + ligne - 1, c = m_z.rect.c1 + colonne - 1;
    if (r < 1 || r > LignesMax || c < 1 || c > ColonnesMax)
        echec(QStringLiteral("La cellule (%1, %2) est en dehors de la feuille.").arg(r).arg(c));
    return Range(Zone{m_z.classeur, m_z.feuille, {r, c, r, c}});
}

Range Range::EntireRow() const
{
    // The range's rows, from the first column to the last of the sheet.
    return Range(Zone{m_z.classeur, m_z.feuille, {m_z.rect.r1, 1, m_z.rect.r2, ColonnesMax}});
}

Worksheet Range::Worksheet() const
{
    return classeur::Worksheet(m_z.classeur, m_z.feuille);
}

// ---------------------------------------------------------------- Font, Interior, Borders

bool Font::Bold() const
{
    Feuille& f = cellulesDe(m_z);
    std::set<bool> etats;
    // Up to 100000 cells each cell is looked at; beyond that only the first cell decides.
    if (nombreCellules(m_z.rect) <= 100000)
        pourChaqueCellule(m_z, [&](int r, int c) { celluleGrasse(f, r, c, etats); });
    else
        celluleGrasse(f, m_z.rect.r1, m_z.rect.c1, etats);
    // Cells or runs that disagree make the answer Null, which fails with ErreurNull, naming the
    // range.
    if (etats.size() > 1)
        echec(QStringLiteral("Utilisation incorrecte de Null : les caractères de la plage %1 ne sont pas tous gras ou tous non gras.")
                  .arg(ecrireZone(m_z.rect, false)),
              ErreurNull);
    return !etats.empty() && *etats.begin();
}

void Font::Bold(bool gras) const
{
    Feuille& f = cellulesDe(m_z);
    Styles& styles = *f.classeur.styles;
    // A formatted text takes one font: it becomes a plain text.
    for (const auto& [r, c] : f.cellules(m_z.rect))
        if (f.runs(r, c).riche)
            f.ecrireTexte(r, c, f.valeur(r, c).chaine(), styles.prefixeTexte(f.style(r, c)));
    // Applied at once through appliquer, not deferred through changerFormat as size, fill and
    // alignment are.
    f.appliquer(m_z.rect, [&](int s) { return styles.avecGras(s, gras); });
}

bool Font::Italic() const
{
    Feuille& f = cellulesDe(m_z);
    return f.classeur.styles->italique(f.style(m_z.rect.r1, m_z.rect.c1));
}

void Font::Italic(bool italique) const
{
    Feuille& f = cellulesDe(m_z);
    Styles& styles = *f.classeur.styles;
    f.appliquer(m_z.rect, [&](int s) { return styles.avecItalique(s, italique); });
}

double Font::Size() const
{
    Feuille& f = cellulesDe(m_z);
    return f.classeur.styles->taille(f.style(m_z.rect.r1, m_z.rect.c1));
}

void Font::Size(double points) const
{
    // Written as a negation so that NaN is refused as well.
    if (!(points >= 1 && points <= 409))
        echec(QStringLiteral("Taille de police invalide (%1) : elle doit être comprise entre 1 et 409 points.").arg(points));
    Styles* styles = cellulesAFormater(m_z).classeur.styles.get();
    // std::to_string writes six decimals: 11.5 gives the key "taille:11.500000".
    changerFormat(m_z, "taille:" + std::to_string(points), [styles, points](int s) { return styles->avecTaille(s, points); });
}

long Interior::Color() const
{
    Feuille& f = cellulesDe(m_z);
    // A cell without a fill reads as 0xFFFFFF.
    return f.classeur.styles->couleurFond(f.style(m_z.rect.r1, m_z.rect.c1)).value_or(0xFFFFFF);
}

void Interior::Color(long couleur) const
{
    if (couleur < 0 || couleur > 0xFFFFFF)
        echec(QStringLiteral("Couleur invalide (%1) : elle doit être comprise entre 0 et &HFFFFFF.").arg(couleur));
    Styles* styles = cellulesAFormater(m_z).classeur.styles.get();
    changerFormat(m_z, "fond:" + std::to_string(couleur), [styles, couleur](int s) { return styles->avecFond(s, couleur); });
}

int Interior::ColorIndex() const
{
    Feuille& f = cellulesDe(m_z);
    const auto c = f.classeur.styles->couleurFond(f.style(m_z.rect.r1, m_z.rect.c1));
    if (!c)
        return xlNone;
    // The palette entry nearest by the sum of squared differences of the three bytes; on a tie the
    // strict comparison keeps the lower index. A cell without a fill gives xlNone.
    int meilleur = 1;
    long distance = -1;
    for (int i = 1; i <= 56; ++i) {
        const long p = couleurPalette(i);
        long d = 0;
        for (int k = 0; k < 3; ++k) {
            const long a = (*c >> (8 * k)) & 0xFF, b = (p >> (8 * k)) & 0xFF;
            d += (a - b) * (a - b);
        }
        if (distance < 0 || d < distance) {
            distance = d;
            meilleur = i;
        }
    }
    return meilleur;
}

void Interior::ColorIndex(int index) const
{
    Styles* styles = cellulesAFormater(m_z).classeur.styles.get();
    if (index == xlNone) {
        // xlNone removes the fill, under the key "fond:".
        changerFormat(m_z, "fond:", [styles](int s) { return styles->avecFond(s, std::nullopt); });
        return;
    }
    if (index < 1 || index > 56)
        echec(QStringLiteral("L'indice de couleur doit être compris entre 1 et 56 (%1 donné).").arg(index));
    const long couleur = couleurPalette(index);
    changerFormat(m_z, "fond:" + std::to_string(couleur), [styles, couleur](int s) { return styles->avecFond(s, couleur); });
}

int Border::LineStyle() const
{
    Feuille& f = cellulesDe(m_z);
    const auto v = cotes(m_z.rect, m_index);
    if (v.empty())
        return xlNone;
    // Read on the first cell of the first side the index designates; an index with no side, such
    // as an inside border of a single cell, gives xlNone.
    return styleLigne(f.classeur.styles->bordure(f.style(v[0].rect.r1, v[0].rect.c1), v[0].cote));
}

void Border::LineStyle(int style) const
{
    ligneBordure(style, xlThin);   // refuses an unknown style before anything changes
    Styles* styles = cellulesAFormater(m_z).classeur.styles.get();
    for (const CoteBordure& cb : cotes(m_z.rect, m_index))
        changerFormat({m_z.classeur, m_z.feuille, cb.rect}, "trait:" + std::to_string(int(cb.cote)) + ':' + std::to_string(style),
                      [styles, cote = cb.cote, style](int s) {
            const std::string actuel = styles->bordure(s, cote);
            return styles->avecBordure(s, cote, ligneBordure(style, actuel.empty() ? xlThin : poids(actuel)));
        });
}

int Border::Weight() const
{
    Feuille& f = cellulesDe(m_z);
    const auto v = cotes(m_z.rect, m_index);
    if (v.empty())
        return xlThin;
    // No side, as for an inside border of a single cell, reads as xlThin.
    return poids(f.classeur.styles->bordure(f.style(v[0].rect.r1, v[0].rect.c1), v[0].cote));
}

void Border::Weight(int p) const
{
    if (p != xlHairline && p != xlThin && p != xlMedium && p != xlThick)
        echec(QStringLiteral("Épaisseur de bordure invalide (%1).").arg(p));
    Styles* styles = cellulesAFormater(m_z).classeur.styles.get();
    for (const CoteBordure& cb : cotes(m_z.rect, m_index))
        changerFormat({m_z.classeur, m_z.feuille, cb.rect}, "poids:" + std::to_string(int(cb.cote)) + ':' + std::to_string(p),
                      [styles, cote = cb.cote, p](int s) {
            const std::string actuel = styles->bordure(s, cote);
            // Keeps the line style already there, continuous when there is none; a dotted border
            // stays "dotted" whatever the weight, as ligneBordure ignores it.
            return styles->avecBordure(s, cote, ligneBordure(actuel.empty() ? xlContinuous : styleLigne(actuel), p));
        });
}

void Borders::LineStyle(int style) const
{
    // Edges and inside borders only: the diagonals are left as they are.
    for (int i : {xlEdgeLeft, xlEdgeTop, xlEdgeBottom, xlEdgeRight, xlInsideVertical, xlInsideHorizontal})
        Border(m_z, i).LineStyle(style);
}

// ---------------------------------------------------------------- Shapes

namespace {
// Shapes, like cells, are reached only after verifierCellules has run on the sheet.
Dessin& dessinDe(const std::shared_ptr<ClasseurDonnees>& c, const std::shared_ptr<Feuille>& f)
{
    Feuille& feuille = feuilleDe(c, f);
    feuille.verifierCellules();
    return feuille.dessin();
}
}

QString Shape::Name() const
{
    Dessin& d = dessinDe(m_classeur, m_feuille);
    if (!d.existe(m_id))
        echec(QStringLiteral("Cette forme a été supprimée."));
    return d.nom(m_id);
}

int Shape::Type() const
{
    return dessinDe(m_classeur, m_feuille).type(m_id);
}

void Shape::Delete() const
{
    Dessin& d = dessinDe(m_classeur, m_feuille);
    if (!d.existe(m_id))
        echec(QStringLiteral("Cette forme a déjà été supprimée."));
    d.supprimer(m_id);
}

namespace {
template <class F> void changerCadre(const std::shared_ptr<ClasseurDonnees>& c, const std::shared_ptr<Feuille>& f, int id, F changement)
{
    Dessin& d = dessinDe(c, f);
    if (!d.existe(id))
        echec(QStringLiteral("Cette forme a été supprimée."));
    // The frame is read, one field changed and the whole frame placed back, so the other three
    // keep their values.
    Dessin::Cadre cadre = d.cadre(id);
    changement(cadre);
    d.placer(id, cadre);
}
}

double Shape::Left() const
{
    return dessinDe(m_classeur, m_feuille).cadre(m_id).gauche;
}

void Shape::Left(double points) const
{
    changerCadre(m_classeur, m_feuille, m_id, [&](Dessin::Cadre& c) { c.gauche = points; });
}

double Shape::Top() const
{
    return dessinDe(m_classeur, m_feuille).cadre(m_id).haut;
}

void Shape::Top(double points) const
{
    changerCadre(m_classeur, m_feuille, m_id, [&](Dessin::Cadre& c) { c.haut = points; });
}

double Shape::Width() const
{
    return dessinDe(m_classeur, m_feuille).cadre(m_id).largeur;
}

void Shape::Width(double points) const
{
    changerCadre(m_classeur, m_feuille, m_id, [&](Dessin::Cadre& c) { c.largeur = points; });
}

double Shape::Height() const
{
    return dessinDe(m_classeur, m_feuille).cadre(m_id).hauteur;
}

void Shape::Height(double points) const
{
    changerCadre(m_classeur, m_feuille, m_id, [&](Dessin::Cadre& c) { c.hauteur = points; });
}

classeur::Range Shape::TopLeftCell() const
{
    Dessin& d = dessinDe(m_classeur, m_feuille);
    if (!d.existe(m_id))
        echec(QStringLiteral("Cette forme a été supprimée."));
    const auto [ligne, colonne] = d.celluleHautGauche(m_id);
    return classeur::Range(Zone{m_classeur, m_feuille, {ligne, colonne, ligne, colonne}});
}

std::string Shape::PartieImage() const
{
    Dessin& d = dessinDe(m_classeur, m_feuille);
    if (!d.existe(m_id))
        echec(QStringLiteral("Cette forme a été supprimée."));
    return d.partieImage(m_id);
}

QByteArray Shape::OctetsImage() const
{
    Dessin& d = dessinDe(m_classeur, m_feuille);
    if (!d.existe(m_id))
        echec(QStringLiteral("Cette forme a été supprimée."));
    return d.octetsImage(m_id);
}

int Shapes::Count() const
{
    return int(dessinDe(m_classeur, m_feuille).formes().size());
}

Shape Shapes::Item(int index) const
{
    const std::vector<int> ids = dessinDe(m_classeur, m_feuille).formes();
    // 1-based, in the order formes() gives.
    if (index < 1 || size_t(index) > ids.size())
        echec(QStringLiteral("L'indice n'appartient pas à la sélection : la feuille n'a pas de forme n° %1.").arg(index), ErreurIndice);
    return Shape(m_classeur, m_feuille, ids[size_t(index - 1)]);
}

Shape Shapes::AddPicture(const QString& Filename, bool LinkToFile, bool SaveWithDocument, double Left, double Top,
                         double Width, double Height) const
{
    Dessin& d = dessinDe(m_classeur, m_feuille);
    // A picture must be stored in the workbook: a link to its file fails before the file is looked
    // at.
    if (LinkToFile || !SaveWithDocument)
        echec(QStringLiteral("Une image liée à son fichier n'est pas prise en charge : l'image doit être enregistrée dans le classeur."));
    const QFileInfo fi(Filename);
    if (!fi.isFile())
        echec(QStringLiteral("Le fichier image %1 est introuvable.").arg(cite(Filename)), ErreurZor::FichierIntrouvable);
    // The picture goes in with empty bytes and the absolute path of its file.
    const int id = d.ajouterImage(QByteArray(), fi.absoluteFilePath(), {Left, Top, Width, Height});
    return Shape(m_classeur, m_feuille, id);
}

void ControleImage(const QString& fichier) { detail::formatImage(fichier); }

Shape Shapes::AjouterImageOctets(const QByteArray& image, double Left, double Top, double Width, double Height) const
{
    Dessin& d = dessinDe(m_classeur, m_feuille);
    const int id = d.ajouterImage(image, QString(), {Left, Top, Width, Height});
    return Shape(m_classeur, m_feuille, id);
}

std::vector<Shape> Shapes::liste() const
{
    std::vector<Shape> v;
    for (int id : dessinDe(m_classeur, m_feuille).formes())
        v.emplace_back(m_classeur, m_feuille, id);
    return v;
}

std::vector<Shape>::const_iterator Shapes::begin() const
{
    // Each begin takes a new snapshot of the shapes and end returns the end of that snapshot, so
    // begin must run before end, as a range-for does; shapes added or deleted during the loop are
    // not seen.
    m_instantane = liste();
    return m_instantane.cbegin();
}

std::vector<Shape>::const_iterator Shapes::end() const
{
    return m_instantane.cend();
}

// ---------------------------------------------------------------- PageSetup

namespace {
Feuille& pageDe(const std::shared_ptr<ClasseurDonnees>& c, const std::shared_ptr<Feuille>& f)
{
    Feuille& feuille = feuilleDe(c, f);
    feuille.verifierCellules();
    return feuille;
}
}

int PageSetup::Zoom() const
{
    return pageDe(m_classeur, m_feuille).zoom();
}

void PageSetup::Zoom(int pourcent) const
{
    pageDe(m_classeur, m_feuille).zoom(pourcent);
}

double PageSetup::marge(int cote) const
{
    return pageDe(m_classeur, m_feuille).marge(nomMarge(cote));
}

void PageSetup::marge(int cote, double points) const
{
    pageDe(m_classeur, m_feuille).marge(nomMarge(cote), points);
}

int PageSetup::Orientation() const
{
    return pageDe(m_classeur, m_feuille).miseEnPage("orientation") == "landscape" ? xlLandscape : xlPortrait;
}

void PageSetup::Orientation(int orientation) const
{
    if (orientation != xlPortrait && orientation != xlLandscape)
        echec(QStringLiteral("Orientation de page invalide (%1).").arg(orientation));
    pageDe(m_classeur, m_feuille).miseEnPage("orientation", orientation == xlLandscape ? "landscape" : "portrait");
}

int PageSetup::PaperSize() const
{
    const std::string code = pageDe(m_classeur, m_feuille).miseEnPage("paperSize");
    // With no paperSize attribute the size reads as 1.
    return code.empty() ? 1 : std::atoi(code.c_str());
}

void PageSetup::PaperSize(int code) const
{
    if (code < 1 || code > 118)
        echec(QStringLiteral("Format de papier invalide (%1).").arg(code));
    pageDe(m_classeur, m_feuille).miseEnPage("paperSize", std::to_string(code).c_str());
}

// Print area and print titles are names of the workbook local to the sheet.
QString PageSetup::nomDefini(const char* nom) const
{
    Feuille& f = pageDe(m_classeur, m_feuille);
    // The name is looked up for the sheet's 0-based position and only what follows the last '!' is
    // returned: "'Feuil1'!$A$1:$B$2" gives "$A$1:$B$2".
    const QString formule = f.classeur.nomDefini(nom, f.classeur.position(&f) - 1);
    const int i = formule.lastIndexOf(QLatin1Char('!'));
    return i < 0 ? formule : formule.mid(i + 1);
}

void PageSetup::nomDefini(const char* nom, const QString& adresse) const
{
    Feuille& f = pageDe(m_classeur, m_feuille);
    Rect zone;
    // The address is only checked by lireZone; an empty address passes an empty formula.
    if (!adresse.isEmpty() && !lireZone(adresse, zone))
        echec(QStringLiteral("Zone d'impression invalide : %1.").arg(cite(adresse)));
    QString feuille = f.nom();
    // Apostrophes are doubled inside the quoted sheet name: "L'été" gives 'L''été'!A1.
    feuille.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString formule = adresse.isEmpty() ? QString()
                                              : QLatin1Char('\'') + feuille + QStringLiteral("'!") + adresse;
    f.classeur.nomDefini(nom, f.classeur.position(&f) - 1, formule);
    f.nouvelle = false;   // the name refers to the sheet: a rename must reach it
}

QString PageSetup::PrintArea() const { return nomDefini("_xlnm.Print_Area"); }
void PageSetup::PrintArea(const QString& adresse) const { nomDefini("_xlnm.Print_Area", adresse); }
QString PageSetup::PrintTitleRows() const { return nomDefini("_xlnm.Print_Titles"); }
void PageSetup::PrintTitleRows(const QString& lignes) const { nomDefini("_xlnm.Print_Titles", lignes); }

void PageSetup::PrintTitleColumns(const QString& colonnes) const
{
    Rect zone;
    if (!colonnes.isEmpty() && !lireZone(colonnes, zone))
        echec(QStringLiteral("Colonnes de titres invalides : %1.").arg(cite(colonnes)));
    // The rows are read before the name is rewritten; columns come first and rows last, so for
    // sheet S, "A:B" with rows "1:2" gives "'S'!A:B,'S'!1:2", and PrintTitleRows, which keeps what
    // follows the last '!', still reads "1:2".
    const QString lignes = PrintTitleRows();
    Feuille& f = pageDe(m_classeur, m_feuille);
    QString feuille = f.nom();
    feuille.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString prefixe = QLatin1Char('\'') + feuille + QStringLiteral("'!");
    QStringList parties;
    if (!colonnes.isEmpty())
        parties << prefixe + colonnes;
    if (!lignes.isEmpty())
        parties << prefixe + lignes;
    f.classeur.nomDefini("_xlnm.Print_Titles", f.classeur.position(&f) - 1, parties.join(QLatin1Char(',')));
    f.nouvelle = false;
}

int PageSetup::FitToPagesWide() const
{
    const std::string v = pageDe(m_classeur, m_feuille).miseEnPage("fitToWidth");
    // With no attribute each reads as 1 page.
    return v.empty() ? 1 : std::atoi(v.c_str());
}

int PageSetup::FitToPagesTall() const
{
    const std::string v = pageDe(m_classeur, m_feuille).miseEnPage("fitToHeight");
    return v.empty() ? 1 : std::atoi(v.c_str());
}

void PageSetup::ajuste(const char* attribut, int pages) const
{
    // Counts from 0 to 32767 are passed on; any other fails before the sheet is looked at.
    if (pages < 0 || pages > 32767)
        echec(QStringLiteral("Nombre de pages d'impression invalide (%1).").arg(pages));
    pageDe(m_classeur, m_feuille).ajusterAuxPages(attribut, pages);
}

void PageSetup::FitToPagesWide(int pages) const { ajuste("fitToWidth", pages); }
void PageSetup::FitToPagesTall(int pages) const { ajuste("fitToHeight", pages); }

int HPageBreaks::Count() const
{
    return int(pageDe(m_classeur, m_feuille).sautsDePage().size());
}

void HPageBreaks::Add(const Range& Before) const
{
    // The break goes at the first row of Before.
    pageDe(m_classeur, m_feuille).sautDePage(Before.Row());
}

double PageSetup::LeftMargin() const { return marge(0); }
void PageSetup::LeftMargin(double points) const { marge(0, points); }
double PageSetup::RightMargin() const { return marge(1); }
void PageSetup::RightMargin(double points) const { marge(1, points); }
double PageSetup::TopMargin() const { return marge(2); }
void PageSetup::TopMargin(double points) const { marge(2, points); }
double PageSetup::BottomMargin() const { return marge(3); }
void PageSetup::BottomMargin(double points) const { marge(3, points); }
double PageSetup::HeaderMargin() const { return marge(4); }
void PageSetup::HeaderMargin(double points) const { marge(4, points); }
double PageSetup::FooterMargin() const { return marge(5); }
void PageSetup::FooterMargin(double points) const { marge(5, points); }

// ---------------------------------------------------------------- Worksheet

QString Worksheet::Name() const
{
    return feuilleDe(m_classeur, m_feuille).nom();
}

void Worksheet::Name(const QString& nom) const
{
    Feuille& f = feuilleDe(m_classeur, m_feuille);
    m_classeur->renommer(f, nom);
}

int Worksheet::Index() const
{
    Feuille& f = feuilleDe(m_classeur, m_feuille);
    // 1-based position; the defined-name members pass it minus one.
    return m_classeur->position(&f);
}

int Worksheet::Type() const
{
    return feuilleDe(m_classeur, m_feuille).type;
}

QString Worksheet::NomLocal(const QString& nom) const
{
    Feuille& f = feuilleDe(m_classeur, m_feuille);
    // Unlike PageSetup::nomDefini, the formula is returned whole, sheet part included.
    return m_classeur->nomDefini(nom.toUtf8().constData(), m_classeur->position(&f) - 1);
}

void Worksheet::NomLocal(const QString& nom, const QString& adresse) const
{
    Feuille& f = feuilleDe(m_classeur, m_feuille);
    Rect zone;
    if (!adresse.isEmpty() && !lireZone(adresse, zone))
        echec(QStringLiteral("Zone de nom invalide : %1.").arg(cite(adresse)));
    QString feuille = f.nom();
    feuille.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString formule = adresse.isEmpty() ? QString() : QLatin1Char('\'') + feuille + QStringLiteral("'!") + adresse;
    m_classeur->nomDefini(nom.toUtf8().constData(), m_classeur->position(&f) - 1, formule);
    f.nouvelle = false;   // the name refers to the sheet: a rename must reach it
}

int Worksheet::Visible() const
{
    // The sheet's state attribute: "veryHidden" and "hidden" are recognised, anything else counts
    // as visible.
    const std::string etat = feuilleDe(m_classeur, m_feuille).noeud.attribute("state").value();
    if (etat == "veryHidden")
        return xlSheetVeryHidden;
    if (etat == "hidden")
        return xlSheetHidden;
    return xlSheetVisible;
}

classeur::Range Worksheet::Cells(int ligne, int colonne) const
{
    // Here the sheet is only resolved: the cells are checked by whichever Range member runs next.
    feuilleSansFormats(m_classeur, m_feuille);
    if (ligne < 1 || ligne > LignesMax || colonne < 1 || colonne > ColonnesMax)
        echec(QStringLiteral("La cellule (%1, %2) est en dehors de la feuille.").arg(ligne).arg(colonne));
    return classeur::Range(Zone{m_classeur, m_feuille, {ligne, colonne, ligne, colonne}});
}

classeur::Range Worksheet::Range(const QString& adresse) const
{
    feuilleSansFormats(m_classeur, m_feuille);
    Rect r;
    if (!lireZone(adresse, r))
        echec(QStringLiteral("Adresse de plage invalide : %1.").arg(cite(adresse)));
    return classeur::Range(Zone{m_classeur, m_feuille, r});
}

classeur::Range Worksheet::Range(const classeur::Range& coin1, const classeur::Range& coin2) const
{
    feuilleSansFormats(m_classeur, m_feuille);
    if (coin1.zone().feuille != m_feuille || coin2.zone().feuille != m_feuille)
        echec(QStringLiteral("Les deux coins d'une plage doivent être sur la même feuille."));
    const Rect& a = coin1.zone().rect;
    const Rect& b = coin2.zone().rect;
    // The smallest rectangle holding both corners, whatever their order: C3 and A1 give A1:C3.
    return classeur::Range(Zone{m_classeur, m_feuille, {std::min(a.r1, b.r1), std::min(a.c1, b.c1), std::max(a.r2, b.r2), std::max(a.c2, b.c2)}});
}

classeur::Range Worksheet::Rows(int ligne) const
{
    // An out-of-sheet row goes through the address form so that Range refuses it with the address
    // error: Rows(0) asks for "0:0".
    if (ligne < 1 || ligne > LignesMax)   // refused as the address "n:n" is
        return Rows(QString::number(ligne) + QLatin1Char(':') + QString::number(ligne));
    feuilleSansFormats(m_classeur, m_feuille);
    return classeur::Range(Zone{m_classeur, m_feuille, {ligne, 1, ligne, ColonnesMax}});
}

classeur::Range Worksheet::Rows(const QString& lignes) const
{
    // A single row becomes its range: "3" gives "3:3".
    return Range(lignes.contains(QLatin1Char(':')) ? lignes : lignes + QLatin1Char(':') + lignes);
}

classeur::Range Worksheet::Columns(int colonne) const
{
    if (colonne < 1 || colonne > ColonnesMax)
        echec(QStringLiteral("La colonne %1 est en dehors de la feuille.").arg(colonne));
    const QString l = lettresColonne(colonne);
    return Range(l + QLatin1Char(':') + l);
}

classeur::Range Worksheet::Columns(const QString& colonnes) const
{
    return Range(colonnes.contains(QLatin1Char(':')) ? colonnes : colonnes + QLatin1Char(':') + colonnes);
}

classeur::Range Worksheet::UsedRange() const
{
    Feuille& f = feuilleDe(m_classeur, m_feuille);
    f.verifierCellules();
    return classeur::Range(Zone{m_classeur, m_feuille, f.etendue()});
}

void Worksheet::Select() const
{
    feuilleDe(m_classeur, m_feuille);
    m_classeur->activer(m_feuille);
}

void Worksheet::Activate() const
{
    Select();
}

void Worksheet::Paste() const
{
    Feuille& f = feuilleDe(m_classeur, m_feuille);
    // Pastes at the top-left cell of the sheet's selection.
    Paste(classeur::Range(Zone{m_classeur, m_feuille, {f.selection.r1, f.selection.c1, f.selection.r1, f.selection.c1}}));
}

void Worksheet::Paste(const classeur::Range& Destination) const
{
    Destination.PasteSpecial(xlPasteAll);
}

Workbook Worksheet::Parent() const
{
    feuilleDe(m_classeur, m_feuille);
    return Workbook(m_classeur);
}

std::vector<std::pair<int, int>> Worksheet::CellulesPresentes() const
{
    Feuille& f = feuilleDe(m_classeur, m_feuille);
    f.verifierCellules();
    return f.cellules();
}

// ---------------------------------------------------------------- Sheets, Workbook

int Sheets::Count() const
{
    return int(ouvert(m_classeur).feuilles.size());
}

Worksheet Sheets::Item(int index) const
{
    ClasseurDonnees& c = ouvert(m_classeur);
    auto f = c.feuille(index);
    if (!f)
        echec(QStringLiteral("L'indice n'appartient pas à la sélection : le classeur n'a pas de feuille n° %1.").arg(index), ErreurIndice);
    return Worksheet(m_classeur, f);
}

Worksheet Sheets::Item(const QString& nom) const
{
    ClasseurDonnees& c = ouvert(m_classeur);
    for (const auto& f : c.feuilles)
        if (f->nom().compare(nom, Qt::CaseInsensitive) == 0)
            return Worksheet(m_classeur, f);
    echec(QStringLiteral("L'indice n'appartient pas à la sélection : le classeur n'a pas de feuille nommée %1.").arg(cite(nom)), ErreurIndice);
}

Worksheet Sheets::Add(const std::optional<Worksheet>& Before, const std::optional<Worksheet>& After) const
{
    ClasseurDonnees& c = ouvert(m_classeur);
    if (Before && After)
        echec(QStringLiteral("Une nouvelle feuille se place avant une feuille ou après une autre, pas les deux."));
    const std::optional<Worksheet>& repere = Before ? Before : After;
    if (repere && repere->classeur() != m_classeur)
        echec(QStringLiteral("La feuille de repère d'une nouvelle feuille doit être du même classeur."));
    // A 0-based slot: before sheet 2 gives 1, after sheet 2 gives 2, so the new sheet takes the
    // third place; with neither it goes before the active sheet, and it becomes the active sheet.
    int index;
    if (Before)
        index = c.position(Before->feuille().get()) - 1;
    else if (After)
        index = c.position(After->feuille().get());
    else
        index = c.position(c.active.get()) - 1;
    auto f = c.ajouterFeuille(index);
    c.activer(f);
    return Worksheet(m_classeur, f);
}

classeur::Sheets Workbook::Sheets() const
{
    ouvert(m_classeur);
    return classeur::Sheets(m_classeur);
}

Worksheet Workbook::ActiveSheet() const
{
    ClasseurDonnees& c = ouvert(m_classeur);
    return Worksheet(m_classeur, c.active);
}

QString Workbook::Name() const
{
    return ouvert(m_classeur).nom;
}

QString Workbook::FullName() const
{
    ClasseurDonnees& c = ouvert(m_classeur);
    // A workbook never saved to a file has only its name.
    return c.chemin.isEmpty() ? c.nom : c.chemin;
}

void Workbook::SaveAs(const QString& FileName, int FileFormat, enregistrement::Liens liens) const
{
    ClasseurDonnees& c = ouvert(m_classeur);
    // Any other format fails before anything is written.
    if (FileFormat != xlOpenXMLWorkbook)
        echec(QStringLiteral("Seul le format Classeur Excel (.xlsx, format %1) est écrit ; le format %2 ne l'est pas.")
                  .arg(xlOpenXMLWorkbook)
                  .arg(FileFormat));
    c.enregistrer(FileName, liens);
}

void Workbook::Save() const
{
    ClasseurDonnees& c = ouvert(m_classeur);
    // A workbook without a path must go through SaveAs.
    if (c.chemin.isEmpty())
        echec(QStringLiteral("Le classeur %1 n'a pas encore de fichier : il s'enregistre avec SaveAs.").arg(cite(c.nom)));
    c.enregistrer(c.chemin);
}

void Workbook::Close(bool SaveChanges) const
{
    ClasseurDonnees& c = ouvert(m_classeur);
    // Saved first: if the save fails the workbook stays open.
    if (SaveChanges)
        Save();
    // Marked closed and removed from its application before its data is released; handles held
    // elsewhere keep the object and see it closed through ouvert.
    c.ferme = true;
    if (auto app = c.application.lock())
        app->retirer(&c);
    // What the workbook held is released now; the handles only see it closed.
    c.feuilles.clear();
    c.active.reset();
    c.chaines.reset();
    c.styles.reset();
    c.paquet.reset();
}

void Workbook::Activate() const
{
    ClasseurDonnees& c = ouvert(m_classeur);
    c.activer(c.active);
}

bool Workbook::Saved() const
{
    return ouvert(m_classeur).enregistre;
}

QByteArray Workbook::EnregistrerEnOctets() const
{
    return ouvert(m_classeur).enregistrerEnOctets();
}

// ---------------------------------------------------------------- Workbooks, Application

namespace {
Workbook inscrire(const std::shared_ptr<ApplicationDonnees>& app, std::shared_ptr<ClasseurDonnees> c)
{
    // The back pointer is set before the workbook is added, so the application can be reached from
    // it at once.
    c->application = app;
    app->ajouter(c);
    return Workbook(std::move(c));
}
}

Workbook Workbooks::Add() const
{
    // The counter is shared by every Add of the application: the first gives "Classeur1".
    return inscrire(m_app, std::make_shared<ClasseurDonnees>(QStringLiteral("Classeur%1").arg(++m_app->compteur)));
}

// The template file is opened as its own copy, under its own name.
Workbook Workbooks::Add(const QString& Template) const { return Add(Template, Template); }

Workbook Workbooks::Add(const QString& copie, const QString& nomFichier) const
{
    auto paquet = Paquet::ouvrir(copie, nomFichier);
    // The base name and the increased counter: "Modele.xlsx" with the counter at 2 gives
    // "Modele3".
    const QString nom = QFileInfo(nomFichier).completeBaseName() + QString::number(++m_app->compteur);
    return inscrire(m_app, std::make_shared<ClasseurDonnees>(std::move(paquet), nom));
}

Workbook Workbooks::AjouterDepuisOctets(const QByteArray& contenu, const QString& nom) const
{
    auto paquet = Paquet::ouvrirOctets(contenu, nom);
    // The name is kept as given and the counter is left alone.
    return inscrire(m_app, std::make_shared<ClasseurDonnees>(std::move(paquet), nom));
}

int Workbooks::Count() const
{
    return int(m_app->classeurs.size());
}

Workbook Workbooks::Item(int index) const
{
    if (index < 1 || size_t(index) > m_app->classeurs.size())
        echec(QStringLiteral("L'indice n'appartient pas à la sélection : il n'y a pas de classeur n° %1.").arg(index), ErreurIndice);
    // 1-based, in the order the application holds its workbooks.
    return Workbook(m_app->classeurs[size_t(index - 1)]);
}

Application Application::Nouvelle()
{
    Application a;
    a.m_app = std::make_shared<ApplicationDonnees>();
    return a;
}

const std::shared_ptr<ApplicationDonnees>& Application::app() const
{
    // Only Nouvelle makes an application; a default handle fails here with ErreurObjetNonDefini.
    if (!m_app)
        echec(QStringLiteral("Variable objet ou variable de bloc With non définie : le tableur n'est pas ouvert."), ErreurObjetNonDefini);
    return m_app;
}

classeur::Workbooks Application::Workbooks() const
{
    return classeur::Workbooks(app());
}

Workbook Application::ActiveWorkbook() const
{
    // The active workbook is not checked here, unlike ActiveSheet and Selection, which call
    // ouvert.
    return Workbook(app()->actif);
}

Worksheet Application::ActiveSheet() const
{
    const auto& c = app()->actif;
    ouvert(c);
    return Worksheet(c, c->active);
}

Range Application::Selection() const
{
    const auto& c = app()->actif;
    ouvert(c);
    return Range(Zone{c, c->active, c->active->selection});
}

bool Application::Visible() const
{
    return app()->visible;
}

void Application::Visible(bool visible) const
{
    app()->visible = visible;
}

bool Application::DisplayAlerts() const
{
    return app()->alertes;
}

void Application::DisplayAlerts(bool alertes) const
{
    app()->alertes = alertes;
}

void Application::CutCopyMode(bool mode) const
{
    // Only false has an effect: it forgets the copied range.
    if (!mode)
        app()->pressePapiers.reset();
}

void Application::Quit() const
{
    // A copy of the list, since each Close removes its workbook from the application's list;
    // unsaved changes are dropped.
    const auto classeurs = app()->classeurs;
    for (const auto& c : classeurs)
        Workbook(c).Close(false);
}

}
