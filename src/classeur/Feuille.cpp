/*
 * Holds one worksheet of a workbook as a pugixml tree, with a sorted index over it: m_lignes lists
 * the rows by number and each Ligne lists its cells by column. charger, which the reading and
 * writing methods call first, directly or through ligne and racine, takes the part's document,
 * gives each row and cell an explicit reference, puts them in order and builds that index. From
 * then on, the methods that insert or remove rows and cells keep the tree and the index in step
 * and call modifier, which reports the part to the package only once. Values go through the
 * workbook's shared strings and styles, sizes and positions are converted between characters,
 * pixels and points, and coller copies areas between sheets, reading a sheet not yet loaded
 * through a cut-down extract from pourCopie. finaliser brings the dimension element into line with
 * the cells.
 */
#include "classeur/Feuille.h"
#include "classeur/ClasseurDonnees.h"
#include "classeur/Dessin.h"
#include "classeur/Outils.h"
#include <QDateTime>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>

namespace classeur::detail {

namespace {

// Pixels per point on a 96-pixel-per-inch screen with 72 points to the inch: 64 pixels make 48
// points.
constexpr double kPxParPoint = 96.0 / 72.0;
// Used by pixels, pxParDefaut and largeurColonne to turn characters into pixels and back.
constexpr int kLargeurChiffre = 7;   // pixels of a digit of the default font
// Positions closer than this to a cell's edge are on the edge: the Top of a
// cell, summed from row heights such as 12.8 in another order, may fall a
// hair short of it (far below the file's unit, 1/12700 point).
constexpr double kEcartPosition = 1e-6;

// Pixels of a column of the given width (characters, as stored).
double pixels(double largeur)
{
    // Adds the truncated 128/7, which is 18, to 256 widths, scales back and truncates to whole
    // pixels. A stored width of 8.43 gives (2158.08 + 18) / 256 × 7 = 59.5, so 59 pixels; 9.140625
    // gives 64; 0 gives 0.
    return std::trunc(((256.0 * largeur + std::trunc(128.0 / kLargeurChiffre)) / 256.0) * kLargeurChiffre);
}

// A size read from a file, kept within what the spreadsheet allows.
double borne(double v, double maxi, double defaut)
{
    // NaN and infinities give the default; finite values are clamped, so a negative height reads
    // as 0 and 600 reads as the maximum given.
    return std::isfinite(v) ? std::clamp(v, 0.0, maxi) : defaut;
}

// Default row height in points from sheetFormatPr, 15 when the attribute is absent or unreadable,
// kept within 0 to 409.5. ligneA, haut and hauteurLigne count every row without its own height at
// this value.
double hauteurParDefaut(pugi::xml_node racine)
{
    return borne(xml::enfant(racine, "sheetFormatPr").attribute("defaultRowHeight").as_double(15.0), 409.5, 15.0);
}

// The style attribute of a cell, found among its few attributes.
pugi::xml_attribute attributStyle(pugi::xml_node c)
{
    // Matches only an attribute whose name is exactly "s" by testing its two characters; the first
    // such attribute wins, and a null attribute comes back when there is none.
    for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        if (n[0] == 's' && n[1] == 0)
            return a;
    }
    return {};
}

// The style number of a cell (0 without the attribute), as as_int reads it.
int numeroStyle(pugi::xml_attribute a)
{
    // A missing attribute means the default style 0.
    if (!a)
        return 0;
    const char* v = a.value();
    int x = 0;
    int i = 0;
    // Up to nine digits are read directly, which cannot overflow an int. Values such as "-3", " 4"
    // or ten digits fall back to as_int; "12" gives 12 on the quick path.
    for (; i < 9 && v[i] >= '0' && v[i] <= '9'; ++i)
        x = x * 10 + (v[i] - '0');
    return i > 0 && v[i] == 0 ? x : a.as_int(0);
}

// The result of a format change for each style met, computed once: a range
// usually holds few styles.
class Memo {
public:
    // Keeps only a reference to the change, so the std::function must outlive the Memo, as the
    // local changement and *ch.f do in appliquer and appliquerSuite.
    explicit Memo(const std::function<int(int)>& f) : m_f(f) {}
    int operator()(int s)
    {
        // Negative styles and styles of 4096 and above are not cached: the change is called again
        // each time they are met.
        if (s < 0 || s >= kMax)
            return m_f(s);
        // The cache grows to the highest style met, with new slots set to -1, meaning not yet
        // computed; a style of 7 seen first grows it to 8 slots.
        if (size_t(s) >= m_resultats.size())
            m_resultats.resize(size_t(s) + 1, -1);
        int& r = m_resultats[size_t(s)];
        // A change that returns a negative number leaves the slot at -1, so that style is
        // recomputed each time it is met.
        if (r < 0)
            r = m_f(s);
        return r;
    }

private:
    static constexpr int kMax = 1 << 12;
    const std::function<int(int)>& m_f;
    std::vector<int> m_resultats;
};

// Inclusive bounds: A1:B2 and B2:C3 intersect through B2, while A1:B2 and C1:C5 do not.
bool intersecte(const Rect& a, const Rect& b)
{
    return a.r1 <= b.r2 && b.r1 <= a.r2 && a.c1 <= b.c2 && b.c1 <= a.c2;
}

// True when b lies wholly inside a, edges included; a rectangle contains itself.
bool contient(const Rect& a, const Rect& b)
{
    return a.r1 <= b.r1 && b.r2 <= a.r2 && a.c1 <= b.c1 && b.c2 <= a.c2;
}

}

// Nothing is read here: the sheet's part is parsed or borrowed only by charger, on first use.
Feuille::Feuille(ClasseurDonnees& c, pugi::xml_node n, std::string p, int t)
    : classeur(c), noeud(n), partie(std::move(p)), type(t)
{
}

Feuille::~Feuille() = default;

QString Feuille::nom() const
{
    // The sheet name comes from the workbook's entry for the sheet, not from the sheet's own part.
    return xml::texte(noeud.attribute("name").value());
}

void Feuille::verifierCellules() const
{
    // Chart sheets and any other non-worksheet type fail here, before any of their XML is read as
    // rows.
    if (type != xlWorksheet)
        echec(QStringLiteral("La feuille %1 n'est pas une feuille de calcul : elle n'a pas de cellules.").arg(cite(nom())));
}

void Feuille::endommagee(const QString& detail)
{
    // detail completes the sentence after the sheet name, so callers pass a clause such as "a trop
    // de lignes".
    echec(QStringLiteral("Le classeur %1 est endommagé : la feuille %2 %3. Il ne peut pas être lu.")
              .arg(cite(classeur.paquet->nom()), cite(nom()), detail));
}

pugi::xml_node Feuille::racine()
{
    // Loads the sheet first, so m_racine is set for the caller.
    charger();
    return m_racine;
}

void Feuille::modifier()
{
    // Only the first change of the sheet reaches the package; later calls return here.
    if (m_modifiee)
        return;
    m_modifiee = true;
    classeur.paquet->modifiee(partie);
}

void Feuille::charger()
{
    // Runs once per Feuille: the row and cell index built below is then kept in step by the
    // methods that change the tree.
    if (m_charge)
        return;
    verifierCellules();
    // An extract made by pourCopie owns its document in m_docPropre; any other sheet uses the
    // document the package parses for its part.
    pugi::xml_document& doc = m_docPropre ? *m_docPropre : classeur.paquet->xml(partie);
    m_racine = doc.document_element();
    // A part whose root is not a worksheet element makes endommagee fail.
    if (!xml::est(m_racine, "worksheet"))
        endommagee(QStringLiteral("n'a pas le contenu d'une feuille de calcul"));
    // New elements take the root's prefix: a file whose elements are written as x:row gets x:row,
    // x:c and x:v for the rows and cells created later.
    const std::string p = xml::prefixe(m_racine);
    m_nomLigne = p + "row";
    m_nomCellule = p + "c";
    m_nomValeur = p + "v";
    // May be null when the part has no sheetData; donnees creates it on demand.
    m_donnees = xml::enfant(m_racine, "sheetData");
    int rPrecedent = 0;
    bool lignesTriees = true;
    // Builds m_lignes in document order and notes whether rows or cells were out of order, so
    // sorting happens only when needed.
    for (pugi::xml_node row = m_donnees.first_child(); row; row = row.next_sibling()) {
        if (!xml::est(row, "row"))
            continue;
        // A row without a number follows the previous one: the first becomes row 1, and one after
        // row 7 becomes row 8.
        int r = rPrecedent + 1;
        if (pugi::xml_attribute a = row.attribute("r")) {
            // as_int gives 0 for text that does not read as a number, so such a row fails as
            // invalid rather than taking a default.
            r = a.as_int(0);
            if (r < 1 || r > LignesMax)
                endommagee(QStringLiteral("a une ligne de numéro invalide (%1)").arg(xml::texte(a.value())));
        } else if (r > LignesMax)
            endommagee(QStringLiteral("a trop de lignes"));
        else
            xml::definir(row, "r", (long long)r);   // positions made explicit: cells may be added or removed
        // Cells are added to the row's entry as they are met, then sorted if needed.
        Ligne l{r, row, {}};
        int cPrecedente = 0;
        bool cellulesTriees = true;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (!xml::est(c, "c"))
                continue;
            // A cell without a reference takes the column after the previous cell, in the row's
            // own number.
            int rr = r, cc = cPrecedente + 1;
            if (pugi::xml_attribute a = c.attribute("r")) {
                // The reference must read and must name the enclosing row: B3 inside row 2 makes
                // the file damaged.
                if (!lireReference(a.value(), rr, cc) || rr != r)
                    endommagee(QStringLiteral("a une référence de cellule invalide (%1) en ligne %2")
                                   .arg(xml::texte(a.value()))
                                   .arg(r));
            } else if (cc > ColonnesMax)
                endommagee(QStringLiteral("a trop de colonnes en ligne %1").arg(r));
            else
                c.prepend_attribute("r") = referenceCellule(r, cc).c_str();
            // A column not greater than the previous one, lower or equal, calls for the sort and
            // duplicate check below.
            if (cc <= cPrecedente)
                cellulesTriees = false;
            l.cellules.push_back({cc, c});
            cPrecedente = cc;
        }
        if (!cellulesTriees) {
            // stable_sort puts repeated columns next to each other, so the loop after it finds any
            // cell given twice.
            std::stable_sort(l.cellules.begin(), l.cellules.end(), [](const Cellule& a, const Cellule& b) { return a.col < b.col; });
            for (size_t i = 1; i < l.cellules.size(); ++i)
                if (l.cellules[i].col == l.cellules[i - 1].col)
                    endommagee(QStringLiteral("contient deux fois la cellule %1")
                                   .arg(QString::fromStdString(referenceCellule(r, l.cellules[i].col))));
            // Cells in the order of their columns, other children after them.
            pugi::xml_node premierAutre;
            // The first element child that is not a cell marks where the sorted cells go.
            for (pugi::xml_node e = row.first_child(); e; e = e.next_sibling())
                if (e.type() == pugi::node_element && !xml::est(e, "c")) {
                    premierAutre = e;
                    break;
                }
            // Each cell in turn is moved before that element or to the end, so after the loop the
            // cells stand together in column order.
            for (const Cellule& c : l.cellules) {
                if (premierAutre)
                    row.insert_move_before(c.n, premierAutre);
                else
                    row.append_move(c.n);
            }
        }
        // Same rule as for cells: an equal or lower number calls for sorting.
        if (r <= rPrecedent)
            lignesTriees = false;
        // The entry's row node and cell nodes keep pointing into the document after the move.
        m_lignes.push_back(std::move(l));
        rPrecedent = r;
    }
    if (!lignesTriees) {
        // Rows are sorted by number, and two rows with one number make the file damaged.
        std::stable_sort(m_lignes.begin(), m_lignes.end(), [](const Ligne& a, const Ligne& b) { return a.r < b.r; });
        for (size_t i = 1; i < m_lignes.size(); ++i)
            if (m_lignes[i].r == m_lignes[i - 1].r)
                endommagee(QStringLiteral("contient deux fois la ligne %1").arg(m_lignes[i].r));
        // Each row is moved to the end of sheetData in sorted order, so the document matches
        // m_lignes; any non-row child ends up before the rows.
        for (const Ligne& l : m_lignes)
            m_donnees.append_move(l.n);
    }
    m_charge = true;
    // Once this sheet is loaded pourCopie returns it directly, so an extract made earlier is
    // dropped with its document.
    m_extrait.reset();
}

namespace {

// Characters that may end an element name in a tag: whitespace, > and /.
bool finDeNom(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/';
}

// Characters accepted in a namespace prefix when walking back from a name; bytes of 0x80 and above
// let UTF-8 letters through.
bool caractereDeNom(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || (unsigned char)c >= 0x80;
}

// The row number of a row's start tag (its text after the name); 0 when it
// has none that reads plainly.
int numeroDeLigne(std::string_view balise)
{
    // An odd count of either quote means a value holds the other kind, or a > cut the tag short;
    // the row number is then not read.
    size_t guillemets = 0, apostrophes = 0;
    for (char c : balise) {
        guillemets += c == '"';
        apostrophes += c == '\'';
    }
    if (guillemets % 2 || apostrophes % 2)
        return 0;
    // Starts at 1 because the text begins after the element name. Only an r preceded by whitespace
    // and followed by optional space and = counts, so spans=... or ref=... are passed over.
    for (size_t i = 1; i + 1 < balise.size(); ++i) {
        if (balise[i] != 'r' || !(balise[i - 1] == ' ' || balise[i - 1] == '\t' || balise[i - 1] == '\r' || balise[i - 1] == '\n'))
            continue;
        size_t k = i + 1;
        while (k < balise.size() && (balise[k] == ' ' || balise[k] == '\t' || balise[k] == '\r' || balise[k] == '\n'))
            ++k;
        if (k >= balise.size() || balise[k] != '=')
            continue;
        ++k;
        while (k < balise.size() && (balise[k] == ' ' || balise[k] == '\t' || balise[k] == '\r' || balise[k] == '\n'))
            ++k;
        // An r= not followed by a quote ends the search with 0.
        if (k >= balise.size() || (balise[k] != '"' && balise[k] != '\''))
            return 0;
        const char guillemet = balise[k++];
        int r = 0;
        size_t chiffres = 0;
        // At most eight digits, enough for any row number and far from int overflow. r="12" gives
        // 12, while r="12a", r="" or nine digits give 0, because the closing quote is not where
        // the digits stop.
        for (; k < balise.size() && balise[k] >= '0' && balise[k] <= '9' && chiffres < 8; ++k, ++chiffres)
            r = r * 10 + (balise[k] - '0');
        return chiffres > 0 && k < balise.size() && balise[k] == guillemet ? r : 0;
    }
    // The tag has no r attribute.
    return 0;
}

// The text of a sheet without its rows after derniereLigne, everything else
// kept; empty when the text is not plain enough to be cut safely (comments,
// character data, processing instructions, rows without their numbers or
// out of order, nothing to cut).
QByteArray sansLignesApres(const QByteArray& octets, int derniereLigne)
{
    constexpr size_t npos = std::string_view::npos;
    const std::string_view t(octets.constData(), size_t(octets.size()));
    // <! opens a comment, CDATA section or document type, any of which could hide or fake tags for
    // the plain search below.
    if (t.find("<!") != npos)
        return {};
    // A single <? is allowed at the very start, at most after a three-byte mark, for the XML
    // declaration; any other processing instruction refuses the cut.
    if (const size_t pi = t.find("<?"); pi != npos && (pi > 3 || t.find("<?", pi + 2) != npos))
        return {};
    // The start tag of the rows' container, and its prefix.
    std::string prefixe;
    size_t debut = npos;
    // Looks for sheetData as a whole name and walks back over a prefix such as x: to its <; a
    // closing tag has / before the name and is passed over.
    for (size_t pos = t.find("sheetData"); pos != npos; pos = t.find("sheetData", pos + 9)) {
        if (pos + 9 >= t.size() || !finDeNom(t[pos + 9]))
            continue;
        size_t d = pos;
        if (d > 0 && t[d - 1] == ':') {
            --d;
            while (d > 0 && caractereDeNom(t[d - 1]))
                --d;
        }
        if (d > 0 && t[d - 1] == '<') {
            // prefixe keeps the colon, so x:sheetData gives "x:" and the rows are searched as
            // <x:row.
            prefixe = std::string(t.substr(d, pos - d));
            debut = d - 1;
            break;
        }
    }
    if (debut == npos)
        return {};
    const size_t finDebut = t.find('>', debut);
    // A self-closing sheetData has no rows to cut, and quotes in its start tag are refused because
    // a value could hold a >.
    if (finDebut == npos || t[finDebut - 1] == '/' || t.substr(debut, finDebut - debut).find_first_of("\"'") != npos)
        return {};
    const std::string fermeture = "</" + prefixe + "sheetData";
    // The last closing tag is taken; it must come after the start tag.
    const size_t fin = t.rfind(fermeture);
    if (fin == npos || fin < finDebut)
        return {};
    const std::string ouverture = "<" + prefixe + "row";
    int precedente = 0;
    // Walks the row start tags in order; the first row past derniereLigne is where the cut begins.
    for (size_t p = finDebut + 1;;) {
        p = t.find(ouverture, p);
        // Reaching the end of the rows without passing derniereLigne leaves nothing to cut.
        if (p == npos || p >= fin)
            return {};
        const size_t apresNom = p + ouverture.size();
        // A name that only begins with row, such as rowX, is not a plain row, and the cut is
        // refused.
        if (!finDeNom(t[apresNom]))
            return {};
        const size_t finBalise = t.find('>', apresNom);
        if (finBalise == npos || finBalise >= fin)
            return {};
        const int r = numeroDeLigne(t.substr(apresNom, finBalise - apresNom));
        // A row without a readable number gives 0 and fails this test, as does a row not above the
        // previous one.
        if (r <= precedente)
            return {};
        // Keeps the bytes before this row and everything from the closing tag on: with
        // derniereLigne 10 and rows 1 to 500, rows 11 to 500 are left out and the rest of the part
        // is unchanged.
        if (r > derniereLigne) {
            QByteArray extrait;
            extrait.reserve(qsizetype(p + (t.size() - fin)));
            extrait.append(octets.constData(), qsizetype(p));
            extrait.append(octets.constData() + fin, qsizetype(t.size() - fin));
            return extrait;
        }
        precedente = r;
        p = finBalise + 1;
    }
}

}

// Returns a sheet from which rows up to derniereLigne can be read, parsing only the start of a
// large part when it can.
Feuille& Feuille::pourCopie(int derniereLigne)
{
    // A loaded sheet, a non-worksheet, an extract itself, or a part the package has already parsed
    // is used as it is.
    if (m_charge || type != xlWorksheet || m_docPropre || classeur.paquet->xmlLu(partie))
        return *this;
    // An extract covering at least the requested rows is reused; one made for fewer rows is
    // replaced.
    if (m_extrait && m_extraitLignes >= derniereLigne)
        return *m_extrait;
    const QByteArray extrait = sansLignesApres(classeur.paquet->lire(partie), derniereLigne);
    // An empty result means the text could not be cut or had nothing to cut, so the full sheet is
    // used.
    if (extrait.isEmpty())
        return *this;
    // The extract shares the workbook, the sheet entry and the part name, but loads from its own
    // document, so reading it does not parse the whole part through the package.
    auto f = std::make_unique<Feuille>(classeur, noeud, partie, type);
    f->m_docPropre = classeur.paquet->analyser(extrait, partie);
    f->charger();
    m_extrait = std::move(f);
    m_extraitLignes = derniereLigne;
    return *m_extrait;
}

pugi::xml_node Feuille::donnees()
{
    // When the part has no sheetData, one is created at its place among the worksheet's children,
    // given by kOrdreFeuille.
    charger();
    if (!m_donnees)
        m_donnees = xml::enfantOrdonne(m_racine, "sheetData", kOrdreFeuille);
    return m_donnees;
}

Feuille::Ligne* Feuille::ligne(int r)
{
    charger();
    // Binary search on the sorted index; the pointer stays valid only until ligneCreee or
    // supprimerLigne changes m_lignes.
    auto it = std::lower_bound(m_lignes.begin(), m_lignes.end(), r, [](const Ligne& l, int v) { return l.r < v; });
    return it != m_lignes.end() && it->r == r ? &*it : nullptr;
}

// Returns row r, creating an empty row element and index entry at the sorted place when it is
// absent.
Feuille::Ligne& Feuille::ligneCreee(int r)
{
    charger();
    auto it = std::lower_bound(m_lignes.begin(), m_lignes.end(), r, [](const Ligne& l, int v) { return l.r < v; });
    if (it != m_lignes.end() && it->r == r)
        return *it;
    pugi::xml_node d = donnees();
    // The new element goes before the next higher row, or at the end, so the document stays in row
    // order.
    pugi::xml_node n = it != m_lignes.end() ? d.insert_child_before(m_nomLigne.c_str(), it->n)
                                           : d.append_child(m_nomLigne.c_str());
    xml::definir(n, "r", (long long)r);
    modifier();
    // Inserting into the vector may move other entries, so references and pointers to rows taken
    // earlier are no longer valid.
    return *m_lignes.insert(it, Ligne{r, n, {}});
}

// Returns a null node when the row or the cell is absent; nothing is created.
pugi::xml_node Feuille::cellule(int r, int c)
{
    Ligne* l = ligne(r);
    if (!l)
        return {};
    auto it = std::lower_bound(l->cellules.begin(), l->cellules.end(), c, [](const Cellule& x, int v) { return x.col < v; });
    return it != l->cellules.end() && it->col == c ? it->n : pugi::xml_node();
}

pugi::xml_node Feuille::colonne(int c)
{
    // Column definitions are read once and sorted by min; changerColonnes clears m_colonnesLues
    // after rewriting them.
    if (!m_colonnesLues) {
        m_colonnes.clear();
        for (pugi::xml_node col = xml::enfant(racine(), "cols").first_child(); col; col = col.next_sibling())
            if (xml::est(col, "col"))
                m_colonnes.push_back({col.attribute("min").as_int(0), col.attribute("max").as_int(0), col});
        std::stable_sort(m_colonnes.begin(), m_colonnes.end(),
                         [](const DefinitionColonne& a, const DefinitionColonne& b) { return a.min < b.min; });
        m_colonnesLues = true;
    }
    // The first definition whose range holds c wins. With definitions 1-3 and 5-5, column 4 stops
    // at the second one's min of 5 and gets a null node.
    for (const DefinitionColonne& d : m_colonnes) {
        if (d.min > c)
            break;
        if (c <= d.max)
            return d.n;
    }
    return {};
}

int Feuille::styleHerite(const Ligne* l, int c)
{
    // A row with customFormat set gives its own style, ahead of the column's; otherwise the
    // column's style, and 0 when neither gives one.
    if (l && xml::vrai(l->n.attribute("customFormat"), false))
        return l->n.attribute("s").as_int(0);
    return colonne(c).attribute("style").as_int(0);
}

// Returns the existing cell, or creates row and cell; a new cell takes the style it inherited, so
// it looks as it did.
pugi::xml_node Feuille::celluleCreee(int r, int c)
{
    Ligne& l = ligneCreee(r);
    auto it = std::lower_bound(l.cellules.begin(), l.cellules.end(), c, [](const Cellule& x, int v) { return x.col < v; });
    if (it != l.cellules.end() && it->col == c)
        return it->n;
    return insererCellule(l, size_t(it - l.cellules.begin()), r, c, styleHerite(&l, c));
}

pugi::xml_node Feuille::nouvelleCellule(Ligne& l, pugi::xml_node avant, pugi::xml_node apres, int r, int c, int s)
{
    pugi::xml_node n;
    // Placement: before avant, else after apres, else before the row's first element child, or at
    // the end when it has none.
    if (avant)
        n = l.n.insert_child_before(m_nomCellule.c_str(), avant);
    else if (apres)
        n = l.n.insert_child_after(m_nomCellule.c_str(), apres);
    else {
        pugi::xml_node autre;
        for (pugi::xml_node e = l.n.first_child(); e; e = e.next_sibling())
            if (e.type() == pugi::node_element) {
                autre = e;
                break;
            }
        n = autre ? l.n.insert_child_before(m_nomCellule.c_str(), autre) : l.n.append_child(m_nomCellule.c_str());
    }
    // The reference is written as the column letters from lettresColonne followed by the row
    // number, ending with a zero byte.
    char ref[24];
    const int nl = lettresColonne(c, ref);
    *std::to_chars(ref + nl, ref + sizeof ref - 1, r).ptr = 0;
    n.append_attribute("r").set_value(ref);
    // Style 0 is left without an attribute.
    if (s > 0)
        xml::definir(n.append_attribute("s"), (long long)s);
    return n;
}

pugi::xml_node Feuille::insererCellule(Ligne& l, size_t k, int r, int c, int s)
{
    // k is the index of the first cell with a column above c: the new cell goes before that cell,
    // or after the row's last cell when there is none.
    const auto it = l.cellules.begin() + std::ptrdiff_t(k);
    const pugi::xml_node avant = it != l.cellules.end() ? it->n : pugi::xml_node();
    const pugi::xml_node apres = !avant && !l.cellules.empty() ? l.cellules.back().n : pugi::xml_node();
    pugi::xml_node n = nouvelleCellule(l, avant, apres, r, c, s);
    // spans gives the row's column range and could now be wrong, so it is dropped rather than
    // recomputed.
    l.n.remove_attribute("spans");
    // The index gets its new entry at k, keeping cells in column order alongside the document.
    l.cellules.insert(it, Cellule{c, n});
    modifier();
    return n;
}

void Feuille::supprimerCellule(int r, int c)
{
    // Nothing happens when the row or the cell is absent.
    Ligne* l = ligne(r);
    if (!l)
        return;
    auto it = std::lower_bound(l->cellules.begin(), l->cellules.end(), c, [](const Cellule& x, int v) { return x.col < v; });
    if (it == l->cellules.end() || it->col != c)
        return;
    // preparer runs first, so a shared formula anchored here is also removed from the cells that
    // use it.
    preparer(it->n);
    l->n.remove_child(it->n);
    l->cellules.erase(it);
    modifier();
}

void Feuille::supprimerLigne(int r)
{
    charger();
    auto it = std::lower_bound(m_lignes.begin(), m_lignes.end(), r, [](const Ligne& l, int v) { return l.r < v; });
    if (it == m_lignes.end() || it->r != r)
        return;
    // Each cell of the row is prepared before the row goes, for the same shared formulas.
    for (const Cellule& c : it->cellules)
        preparer(c.n);
    // m_donnees exists here, since a row was found in it.
    m_donnees.remove_child(it->n);
    m_lignes.erase(it);
    modifier();
}

// Removes the value and the formula of a cell. A formula shared by other
// cells from this one leaves them their last computed values.
void Feuille::preparer(pugi::xml_node c)
{
    // Only a cell with a formula needs the shared-formula handling.
    if (pugi::xml_node f = xml::enfant(c, "f")) {
        // The anchor of a shared formula carries ref. The other cells with the same si lose their
        // formula element but keep their v, their last computed value. The search covers every
        // loaded row.
        if (std::strcmp(f.attribute("t").value(), "shared") == 0 && f.attribute("ref")) {
            const std::string si = f.attribute("si").value();
            for (Ligne& l : m_lignes)
                for (Cellule& x : l.cellules) {
                    pugi::xml_node g = xml::enfant(x.n, "f");
                    if (g && x.n != c && std::strcmp(g.attribute("t").value(), "shared") == 0 && si == g.attribute("si").value())
                        x.n.remove_child(g);
                }
        }
        // Set whenever a formula is removed, which includes each value written over a formula.
        classeur.cellulesEcrites = true;
    }
    // Removes the formula, value, inline string and bare text children, taking the next sibling
    // before each removal; other children stay.
    for (pugi::xml_node e = c.first_child(); e;) {
        pugi::xml_node suivant = e.next_sibling();
        if (xml::est(e, "f") || xml::est(e, "v") || xml::est(e, "is") || e.type() == pugi::node_pcdata)
            c.remove_child(e);
        e = suivant;
    }
    // Removes t, cm and vm, keeping r, s and any other attribute: <c r="A1" s="3"
    // t="s"><v>4</v></c> becomes <c r="A1" s="3"/>.
    for (pugi::xml_attribute a = c.first_attribute(); a;) {
        pugi::xml_attribute suivant = a.next_attribute();
        const char* n = a.name();
        if ((n[0] == 't' && n[1] == 0) || std::strcmp(n, "cm") == 0 || std::strcmp(n, "vm") == 0)
            c.remove_attribute(a);
        a = suivant;
    }
}

void Feuille::definirStyle(pugi::xml_node c, int s)
{
    // A style of 0 or below removes the attribute, which reads as the default.
    if (s > 0)
        xml::definir(c, "s", (long long)s);
    else
        c.remove_attribute("s");
}

int Feuille::style(int r, int c)
{
    // A cell's own style wins, even 0 or a missing attribute; only an absent cell inherits from
    // its row or column.
    if (pugi::xml_node n = cellule(r, c))
        return n.attribute("s").as_int(0);
    return styleHerite(ligne(r), c);
}

Valeur Feuille::valeurDe(pugi::xml_node c)
{
    const char* t = c.attribute("t").value();
    const pugi::xml_node v = xml::enfant(c, "v");
    const char* texte = v.child_value();
    // t[0] picks the case, then the rest of t is checked: "s" and "str" share a first letter but
    // not a meaning.
    switch (t[0]) {
    case 's':
        if (t[1] == 0) {
            if (!v)
                return {};
            // An unreadable index leaves -1; when the shared strings give no text for the index,
            // the value marks the text as missing.
            int index = -1;
            std::from_chars(texte, texte + std::strlen(texte), index);
            const QString* s = classeur.chaines->texte(index);
            return s ? Valeur::texte(*s) : Valeur::texteManquant();
        }
        // A formula's text result; without v the cell reads as empty.
        if (std::strcmp(t, "str") == 0)
            return v ? Valeur::texte(xml::decoderEchappements(texte)) : Valeur();
        break;
    case 'i':
        if (std::strcmp(t, "inlineStr") == 0) {
            // The inline string element wins over a v child.
            if (pugi::xml_node is = xml::enfant(c, "is"))
                return Valeur::texte(Chaines::texteDe(is));
            return v ? Valeur::texte(xml::decoderEchappements(texte)) : Valeur();
        }
        break;
    case 'b':
        if (t[1] == 0)
            return v ? Valeur::booleen(std::strcmp(texte, "1") == 0 || std::strcmp(texte, "true") == 0) : Valeur();
        break;
    case 'e':
        // An error cell without v reads as #N/A.
        if (t[1] == 0)
            return Valeur::erreur(v ? xml::texte(texte) : QStringLiteral("#N/A"));
        break;
    case 'd':
        if (t[1] == 0) {
            // ISO date text after trimming; text that does not read as a date is kept as text.
            const QDateTime dt = QDateTime::fromString(xml::texte(texte).trimmed(), Qt::ISODate);
            if (!dt.isValid())
                return Valeur::texte(xml::texte(texte));
            // Days from the spreadsheet's day zero, plus the time as a fraction of a day: 12:00
            // adds 0.5.
            const double jours = double(QDate(1899, 12, 30).daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
            return Valeur::date(jours, serieDuClasseur(jours));
        }
        break;
    default: break;
    }
    // From here t is absent, "n" or a type not handled above; a formula never calculated, or a
    // missing v, gives an empty value.
    if (!v || formuleSansValeur(c))
        return {};
    double x = 0;
    // Text that does not read as a number is returned as text.
    if (!lireDouble(texte, x))
        return Valeur::texte(xml::texte(texte));
    // A number in a date style reads as a date only from 0 up to, but not including, 2958466;
    // other numbers stay numbers.
    if (classeur.styles->estDate(c.attribute("s").as_int(0)) && x >= 0 && x < 2958466) {
        // The day the cell shows, and the number it holds.
        return classeur.date1904 ? Valeur::date(x + kDecalage1904, x) : Valeur::date(x);
    }
    return Valeur::nombre(x);
}

bool Feuille::formuleSansValeur(int r, int c)
{
    // False for an absent cell.
    const pugi::xml_node n = cellule(r, c);
    return n && formuleSansValeur(n);
}

bool Feuille::formuleSansValeur(pugi::xml_node n)
{
    // A cell without a formula, or with an inline string, has a value of its own.
    if (!xml::enfant(n, "f") || xml::enfant(n, "is"))
        return false;
    // An empty value is the empty text of a text formula (t="str") and no
    // value at all for any other: a formula a program wrote without
    // calculating it.
    const pugi::xml_node v = xml::enfant(n, "v");
    return !v || (*v.child_value() == 0 && std::strcmp(n.attribute("t").value(), "str") != 0);
}

Valeur Feuille::valeur(int r, int c)
{
    if (pugi::xml_node n = cellule(r, c))
        return valeurDe(n);
    return {};
}

// The runs of a text cell, from the shared string its index names or from its inline string; any
// other cell, or an absent one, gives none.
GrasRuns Feuille::runs(int r, int c)
{
    pugi::xml_node n = cellule(r, c);
    if (!n)
        return {};
    const char* t = n.attribute("t").value();
    if (std::strcmp(t, "s") == 0) {
        int index = -1;
        const char* v = xml::enfant(n, "v").child_value();
        std::from_chars(v, v + std::strlen(v), index);
        return classeur.chaines->runs(index);
    }
    if (std::strcmp(t, "inlineStr") == 0)
        return Chaines::grasDe(xml::enfant(n, "is"));
    return {};
}

void Feuille::ecrireNombre(int r, int c, double x, bool prefixe)
{
    // NaN and infinities fail with DepassementCapacite before the cell is created.
    if (!std::isfinite(x))
        echec(QStringLiteral("La valeur à écrire dans la cellule %1 de la feuille %2 n'est pas un nombre valide.")
                  .arg(QString::fromStdString(referenceCellule(r, c)), cite(nom())),
              ErreurZor::DepassementCapacite);
    pugi::xml_node n = celluleCreee(r, c);
    preparer(n);
    char buf[40];
    // to_chars gives the shortest text that reads back as the same double: 0.1 gives "0.1" and
    // 1e300 gives "1e+300"; 40 bytes hold any such text.
    auto res = std::to_chars(buf, buf + sizeof buf - 1, x);
    *res.ptr = 0;
    n.append_child(m_nomValeur.c_str()).text().set(buf);
    terminerEcriture(n, prefixe);
}

void Feuille::terminerEcriture(pugi::xml_node n, bool prefixe)
{
    // The cell's style, passed through avecPrefixe with the flag, is written back, with 0 removing
    // the attribute.
    definirStyle(n, classeur.styles->avecPrefixe(n.attribute("s").as_int(0), prefixe));
    classeur.cellulesEcrites = true;
    modifier();
}

void Feuille::ecrireTexte(int r, int c, const QString& texte, bool prefixe)
{
    // The limit counts QString units, which are UTF-16 code units.
    if (texte.size() > 32767)
        echec(QStringLiteral("Le texte à écrire dans la cellule %1 de la feuille %2 dépasse 32 767 caractères.")
                  .arg(QString::fromStdString(referenceCellule(r, c)), cite(nom())));
    pugi::xml_node n = celluleCreee(r, c);
    preparer(n);
    // Empty text leaves the cell without a value: only its element and style remain.
    if (!texte.isEmpty()) {
        // The text goes into the workbook's shared strings, and the cell stores its index with
        // t="s".
        const int index = classeur.chaines->ajouter(texte);
        n.append_attribute("t") = "s";
        char buf[16];
        auto res = std::to_chars(buf, buf + sizeof buf - 1, index);
        *res.ptr = 0;
        n.append_child(m_nomValeur.c_str()).text().set(buf);
    }
    terminerEcriture(n, prefixe);
}

void Feuille::ecrireValeur(int r, int c, const Valeur& v)
{
    switch (v.type()) {
    // An empty value clears the cell through vider, which creates nothing.
    case Valeur::Type::Vide: vider(r, c); break;
    case Valeur::Type::Nombre: ecrireNombre(r, c, v.valeurNumerique()); break;
    // A date holds its day in the 1900 count; serieDuClasseur turns it into this workbook's
    // number.
    case Valeur::Type::Date: ecrireNombre(r, c, serieDuClasseur(v.valeurNumerique())); break;
    case Valeur::Type::Texte: ecrireTexte(r, c, v.chaine(), false); break;
    case Valeur::Type::Booleen:
    // Booleans and errors are written here, as "1"/"0" or the error's text with t="b" or t="e";
    // their style is not passed through avecPrefixe.
    case Valeur::Type::Erreur: {
        pugi::xml_node n = celluleCreee(r, c);
        preparer(n);
        n.append_attribute("t") = v.type() == Valeur::Type::Booleen ? "b" : "e";
        n.append_child(m_nomValeur.c_str()).text().set(v.type() == Valeur::Type::Booleen ? (v.valeurNumerique() != 0 ? "1" : "0")
                                                                                           : xml::utf8(v.chaine()).c_str());
        classeur.cellulesEcrites = true;
        modifier();
        break;
    }
    }
}

// A 1904 workbook stores kDecalage1904 less than the 1900 count.
double Feuille::serieDuClasseur(double serie) const { return classeur.date1904 ? serie - kDecalage1904 : serie; }

void Feuille::vider(int r, int c)
{
    // An absent cell is left absent; an existing one loses its value and formula but keeps its
    // element and style.
    pugi::xml_node n = cellule(r, c);
    if (!n)
        return;
    preparer(n);
    terminerEcriture(n, false);
}

bool Feuille::verifierZoneFormat(const Rect& rect)
{
    charger();
    // Whole rows span every column and whole columns span every row; a range that is both fails as
    // whole columns.
    const bool lignesEntieres = rect.c1 == 1 && rect.c2 == ColonnesMax;
    const bool colonnesEntieres = rect.r1 == 1 && rect.r2 == LignesMax;
    if (colonnesEntieres)
        echec(QStringLiteral("La mise en forme de colonnes entières n'est pas prise en charge."));
    if (lignesEntieres) {
        // r2 - r1 of 10000 means 10001 rows: rows 1 to 10000 pass, rows 1 to 10001 fail.
        if (rect.r2 - rect.r1 >= 10000)
            echec(QStringLiteral("La mise en forme de plus de 10 000 lignes entières n'est pas prise en charge."));
        return true;
    }
    // Counted in double so the product cannot overflow: 1000 rows by 1000 columns pass, 1001 by
    // 1000 fail.
    if (double(rect.r2 - rect.r1 + 1) * double(rect.c2 - rect.c1 + 1) > 1e6)
        echec(QStringLiteral("La mise en forme de plus d'un million de cellules à la fois n'est pas prise en charge."));
    // false tells appliquer to work cell by cell.
    return false;
}

void Feuille::appliquer(const Rect& rect, const std::function<int(int)>& changement)
{
    // The change gives the same new style for the same old one: computed once
    // per style met.
    Memo f(changement);
    // Whole rows: each row is created if needed and gets the changed style with customFormat set,
    // so columns without a cell follow the row; the row's existing cells are changed one by one.
    if (verifierZoneFormat(rect)) {
        for (int r = rect.r1; r <= rect.r2; ++r) {
            Ligne& l = ligneCreee(r);
            // A row without customFormat counts as style 0 for the change.
            const int s = f(xml::vrai(l.n.attribute("customFormat"), false) ? l.n.attribute("s").as_int(0) : 0);
            // Written for every row of the range, even when the style does not change.
            xml::definir(l.n, "s", (long long)s);
            xml::definir(l.n, "customFormat", "1");
            for (Cellule& c : l.cellules)
                definirStyle(c.n, f(c.n.attribute("s").as_int(0)));
        }
        modifier();
        return;
    }
    for (int r = rect.r1; r <= rect.r2; ++r) {
        // The row's cells are walked in column order alongside the range.
        Ligne* l = ligne(r);
        size_t k = 0;
        for (int c = rect.c1; c <= rect.c2; ++c) {
            if (l) {
                // k only moves forward because c rises, so each row's cells are walked once.
                while (k < l->cellules.size() && l->cellules[k].col < c)
                    ++k;
                if (k < l->cellules.size() && l->cellules[k].col == c) {
                    pugi::xml_node n = l->cellules[k].n;
                    const pugi::xml_attribute attribut = attributStyle(n);
                    const int avant = numeroStyle(attribut);
                    const int s = f(avant);
                    // Nothing is written when the style stays and is either above 0 or has no
                    // attribute; an attribute of 0, or one that reads as 0, is removed.
                    if (s == avant && (s > 0 || !attribut))
                        continue;
                    // The new style replaces the attribute in place or is added as a new s
                    // attribute at the end; 0 or below removes it.
                    if (s <= 0)
                        n.remove_attribute(attribut);
                    else if (attribut)
                        xml::definir(attribut, (long long)s);
                    else
                        xml::definir(n.append_attribute("s"), (long long)s);
                    continue;
                }
            }
            // An absent cell is created only when the change gives it a style other than the one
            // it inherits. It is inserted at k, keeping the row in column order, and k then names
            // it, so the next column walks past it.
            const int herite = styleHerite(l, c);
            const int s = f(herite);
            if (s != herite) {
                // The new cell stands at position k of its row, which may be new.
                if (!l)
                    l = &ligneCreee(r);
                insererCellule(*l, k, r, c, s);
            }
        }
    }
    modifier();
}

// Follows the cell-by-cell path of appliquer for each change in order, but reads each cell once,
// works the changes out in arrays and writes each changed cell once.
void Feuille::appliquerSuite(const std::vector<Changement>& suite)
{
    if (suite.empty())
        return;
    charger();
    // u is the smallest rectangle holding every change: A1:B2 and D5:D6 give A1:D6, 6 rows by 4
    // columns, so the arrays below hold 24 entries.
    Rect u = suite.front().rect;
    for (const Changement& ch : suite) {
        u.r1 = std::min(u.r1, ch.rect.r1);
        u.c1 = std::min(u.c1, ch.rect.c1);
        u.r2 = std::max(u.r2, ch.rect.r2);
        u.c2 = std::max(u.c2, ch.rect.c2);
    }
    const size_t largeur = size_t(u.c2 - u.c1 + 1), hauteur = size_t(u.r2 - u.r1 + 1);

    // Each cell of the rectangles as appliquer sees it: its style (the
    // inherited one while it has no element), whether it has an element and a
    // style attribute, and what must be written.
    enum : unsigned char {
        Presente = 1,     // the cell has its element
        AvecStyle = 2,    // ... with a style attribute
        AttributFin = 4,  // the attribute was removed or added: it now stands last
        Creee = 8,        // the element is new
        // The cell's style must be written in the last pass.
        Changee = 16,
    };
    // Entry i * largeur + j stands for row u.r1 + i, column u.c1 + j.
    std::vector<int> styles(largeur * hauteur);
    std::vector<unsigned char> etats(largeur * hauteur, 0);
    std::vector<pugi::xml_attribute> attributs(largeur * hauteur);   // the style attributes found
    // Column styles are read once for the whole width, not once per cell.
    std::vector<int> styleColonne(largeur);
    for (size_t j = 0; j < largeur; ++j)
        styleColonne[j] = colonne(u.c1 + int(j)).attribute("style").as_int(0);
    for (size_t i = 0; i < hauteur; ++i) {
        const Ligne* l = ligne(u.r1 + int(i));
        int* st = &styles[i * largeur];
        unsigned char* et = &etats[i * largeur];
        pugi::xml_attribute* at = &attributs[i * largeur];
        // Every position starts with its inherited style, by the rule of styleHerite: the row's
        // when customFormat is set, else the column's.
        if (l && xml::vrai(l->n.attribute("customFormat"), false))
            std::fill(st, st + largeur, l->n.attribute("s").as_int(0));
        else
            std::copy(styleColonne.begin(), styleColonne.end(), st);
        if (!l)
            continue;
        // Existing cells then take their own style, attribute and flags; the attribute handle is
        // kept so it can be rewritten in place.
        auto it = std::lower_bound(l->cellules.begin(), l->cellules.end(), u.c1, [](const Cellule& x, int v) { return x.col < v; });
        for (; it != l->cellules.end() && it->col <= u.c2; ++it) {
            const size_t j = size_t(it->col - u.c1);
            const pugi::xml_attribute a = attributStyle(it->n);
            at[j] = a;
            st[j] = numeroStyle(a);
            et[j] = Presente | (a ? AvecStyle : 0);
        }
    }

    // The changes, in their order, cell by cell in the order appliquer takes.
    std::vector<unsigned char> lignesChangees(hauteur, 0);
    for (const Changement& ch : suite) {
        // Each change has its own cache, as each call of appliquer would.
        Memo f(*ch.f);
        for (int r = ch.rect.r1; r <= ch.rect.r2; ++r) {
            const size_t base = size_t(r - u.r1) * largeur;
            for (int c = ch.rect.c1; c <= ch.rect.c2; ++c) {
                int& st = styles[base + size_t(c - u.c1)];
                unsigned char& et = etats[base + size_t(c - u.c1)];
                const int avant = st;
                const int apres = f(avant);
                if (et & Presente) {
                    // Same test as appliquer: nothing changes for this cell.
                    if (apres == avant && (apres > 0 || !(et & AvecStyle)))
                        continue;
                    // The attribute goes, and AttributFin records that a style added later is
                    // appended at the end, as successive calls of appliquer would do.
                    if (apres <= 0) {
                        if (et & AvecStyle)
                            et = (et & ~AvecStyle) | AttributFin;
                        st = 0;
                    } else {
                        // A cell without an attribute gets one at the end.
                        if (!(et & AvecStyle))
                            et |= AvecStyle | AttributFin;
                        st = apres;
                    }
                } else {
                    // An absent cell is created only when its inherited style changes; later
                    // changes then see it as present, as they would after appliquer created it.
                    if (apres == avant)
                        continue;
                    et = Presente | Creee | (apres > 0 ? AvecStyle : 0);
                    // A negative result is kept as 0, and the new cell gets no attribute.
                    st = std::max(apres, 0);
                }
                et |= Changee;
                lignesChangees[size_t(r - u.r1)] = 1;
            }
        }
    }

    // Each changed cell written once.
    for (size_t i = 0; i < hauteur; ++i) {
        if (!lignesChangees[i])
            continue;
        const int r = u.r1 + int(i);
        const int* st = &styles[i * largeur];
        const unsigned char* et = &etats[i * largeur];
        const pugi::xml_attribute* at = &attributs[i * largeur];
        // The row is created when only new cells fill it.
        Ligne* l = ligne(r);
        if (!l)
            l = &ligneCreee(r);
        bool creation = false;
        // Walks the row's cells and the columns of u together.
        auto it = std::lower_bound(l->cellules.begin(), l->cellules.end(), u.c1, [](const Cellule& x, int v) { return x.col < v; });
        for (size_t j = 0; j < largeur; ++j) {
            const int c = u.c1 + int(j);
            while (it != l->cellules.end() && it->col < c)
                ++it;
            // No element yet: the position may still be created in the pass below.
            if (it == l->cellules.end() || it->col != c) {
                creation |= (et[j] & Creee) != 0;
                continue;
            }
            if (!(et[j] & Changee))
                continue;
            pugi::xml_node n = it->n;
            const pugi::xml_attribute a = at[j];
            // No style: the found attribute, if any, is removed.
            if (!(et[j] & AvecStyle)) {
                if (a)
                    n.remove_attribute(a);
            } else if (a && !(et[j] & AttributFin)) {
                // The original attribute is still in place, so only its value is rewritten.
                xml::definir(a, (long long)st[j]);
            } else {
                // The old attribute is removed and the style written as a new s at the end, the
                // order that a removal followed by an addition gives.
                if (a)
                    n.remove_attribute(a);
                xml::definir(n.append_attribute("s"), (long long)st[j]);
            }
        }
        // No new cell in this row: its index stays as it is.
        if (!creation)
            continue;
        // The new cells take their place among the row's cells, from the last
        // column to the first: each before the cell that follows it, the last
        // one after the row's last cell.
        std::vector<Cellule> fusion;
        // fusion merges the existing cells with placeholders, null nodes, for the new columns, all
        // in column order.
        fusion.reserve(l->cellules.size() + largeur);
        auto e = l->cellules.begin();
        for (size_t j = 0; j < largeur; ++j) {
            const int c = u.c1 + int(j);
            while (e != l->cellules.end() && e->col < c)
                fusion.push_back(*e++);
            if (e != l->cellules.end() && e->col == c)
                fusion.push_back(*e++);
            else if (et[j] & Creee)
                fusion.push_back({c, pugi::xml_node()});
        }
        fusion.insert(fusion.end(), e, l->cellules.end());
        // From the last entry back, each new cell goes before the entry after it, which is already
        // a real node. Only a new last entry uses apres, the nearest existing cell before it. A
        // row with C and F gaining D and E makes E before F, then D before E.
        for (size_t k = fusion.size(); k-- > 0;) {
            if (fusion[k].n)
                continue;
            pugi::xml_node avant = k + 1 < fusion.size() ? fusion[k + 1].n : pugi::xml_node();
            pugi::xml_node apres;
            for (size_t m = k; !avant && m-- > 0;)
                if (fusion[m].n) {
                    apres = fusion[m].n;
                    break;
                }
            const size_t j = size_t(fusion[k].col - u.c1);
            // A new cell gets its style only when it has one above 0.
            fusion[k].n = nouvelleCellule(*l, avant, apres, r, fusion[k].col, (et[j] & AvecStyle) ? st[j] : 0);
        }
        // spans is dropped as in insererCellule, and the index is replaced by the merged list.
        l->n.remove_attribute("spans");
        l->cellules = std::move(fusion);
    }
    modifier();
}

// Every cell element's row and column in row-then-column order, including cells without a value.
std::vector<std::pair<int, int>> Feuille::cellules()
{
    charger();
    std::vector<std::pair<int, int>> out;
    for (const Ligne& l : m_lignes)
        for (const Cellule& c : l.cellules)
            out.emplace_back(l.r, c.col);
    return out;
}

std::vector<std::pair<int, int>> Feuille::cellules(const Rect& dans)
{
    charger();
    std::vector<std::pair<int, int>> out;
    // The first row is found by binary search; columns are filtered one by one.
    auto it = std::lower_bound(m_lignes.begin(), m_lignes.end(), dans.r1, [](const Ligne& l, int v) { return l.r < v; });
    for (; it != m_lignes.end() && it->r <= dans.r2; ++it)
        for (const Cellule& c : it->cellules)
            if (c.col >= dans.c1 && c.col <= dans.c2)
                out.emplace_back(it->r, c.col);
    return out;
}

Rect Feuille::etendue()
{
    charger();
    // Rows without cells are skipped; the first row with cells sets the top, the last sets the
    // bottom, and the columns spread to the lowest first cell and the highest last cell.
    Rect e{0, 0, 0, 0};
    bool premier = true;
    for (const Ligne& l : m_lignes) {
        if (l.cellules.empty())
            continue;
        if (premier) {
            e = {l.r, l.cellules.front().col, l.r, l.cellules.back().col};
            premier = false;
        }
        e.r2 = l.r;
        e.c1 = std::min(e.c1, l.cellules.front().col);
        e.c2 = std::max(e.c2, l.cellules.back().col);
    }
    // A sheet with no cell gives A1.
    if (premier)
        return Rect{1, 1, 1, 1};
    return e;
}

// ---------------------------------------------------------------- rows and columns

double Feuille::hauteurLigne(int r)
{
    charger();
    const double defaut = hauteurParDefaut(m_racine);
    if (Ligne* l = ligne(r)) {
        // A hidden row counts as 0 points high.
        if (xml::vrai(l->n.attribute("hidden"), false))
            return 0;
        // A height of its own is clamped like the default and falls back to it when unreadable; a
        // row without ht, or no row, has the default.
        if (pugi::xml_attribute ht = l->n.attribute("ht"))
            return borne(ht.as_double(defaut), 409.5, defaut);
    }
    return defaut;
}

void Feuille::hauteurLigne(int r, double points)
{
    // NaN fails the test along with values outside the range.
    if (!(points >= 0 && points <= 409.5))
        echec(QStringLiteral("La hauteur d'une ligne doit être comprise entre 0 et 409,5 points."));
    Ligne& l = ligneCreee(r);
    // The text of the height, kept: a sheet's rows take few heights.
    if (std::bit_cast<std::uint64_t>(points) != std::bit_cast<std::uint64_t>(m_hauteurEcrite.first) ||
        m_hauteurEcrite.second.empty()) {
        // Bit comparison tells 0.0 from -0.0, so the text of one is never reused for the other; an
        // empty text, as at first, forces formatting. 12.75 gives "12.75".
        char buf[64];
        *std::to_chars(buf, buf + sizeof buf - 1, points).ptr = 0;
        m_hauteurEcrite = {points, buf};
    }
    xml::definir(l.n, "ht", m_hauteurEcrite.second.c_str());
    // customHeight marks the height as set explicitly.
    xml::definir(l.n, "customHeight", "1");
    modifier();
}

// Default column width in pixels: defaultColWidth, when present, is read as characters, 8.43 if
// unreadable, and clamped to 0..255.
double Feuille::pxParDefaut()
{
    const pugi::xml_node format = xml::enfant(racine(), "sheetFormatPr");
    if (pugi::xml_attribute d = format.attribute("defaultColWidth"))
        return pixels(borne(d.as_double(8.43), 255, 8.43));
    // Otherwise baseColWidth digits plus 5 pixels, rounded up to a multiple of 8: the default 8
    // gives 61, then 64.
    const int base = std::clamp(format.attribute("baseColWidth").as_int(8), 0, 255);
    const int px = base * kLargeurChiffre + 5;
    return double((px + 7) / 8 * 8);
}

double Feuille::largeurPx(int c)
{
    // A hidden column is 0 wide, one with a width uses it, and a definition without a width, or
    // none at all, gives the default.
    const pugi::xml_node col = colonne(c);
    if (col) {
        if (xml::vrai(col.attribute("hidden"), false))
            return 0;
        if (pugi::xml_attribute w = col.attribute("width"))
            return pixels(borne(w.as_double(0), 255, 0));
    }
    return pxParDefaut();
}

double Feuille::largeurPoints(int c)
{
    // 64 pixels give 48 points.
    return largeurPx(c) / kPxParPoint;
}

double Feuille::largeurColonne(int c)
{
    const double px = largeurPx(c);
    if (px <= 0)
        return 0;
    // Characters as shown: pixels less 5, divided by the digit width and rounded to two places; 64
    // pixels give 59 / 7 = 8.4286, so 8.43. A hidden column gives 0.
    return std::trunc((px - 5) / kLargeurChiffre * 100 + 0.5) / 100;
}

void Feuille::largeurColonne(int c1, int c2, double caracteres)
{
    // NaN is refused along with values out of range.
    if (!(caracteres >= 0 && caracteres <= 255))
        echec(QStringLiteral("La largeur d'une colonne doit être comprise entre 0 et 255 caractères."));
    // Adds 5 pixels and keeps the width in 256ths: 8.43 gives (59.01 + 5) / 7 × 256 = 2340.9,
    // truncated to 2340, so 9.140625, which pixels turns back into 64 pixels.
    const double stockee = caracteres <= 0 ? 0 : std::trunc((caracteres * kLargeurChiffre + 5) / kLargeurChiffre * 256) / 256;
    changerColonnes(c1, c2, [&](pugi::xml_node col) {
        xml::definirNombre(col, "width", stockee);
        xml::definir(col, "customWidth", "1");
    });
}

// Rewrites the <cols> element so that columns c1 to c2 have their own
// entries, changed by f; the other columns keep their attributes.
void Feuille::changerColonnes(int c1, int c2, const std::function<void(pugi::xml_node)>& f)
{
    charger();
    // cols is created at its schema place when the sheet has none.
    pugi::xml_node cols = xml::enfantOrdonne(m_racine, "cols", kOrdreFeuille);
    // Entries are copied into a scratch document, so the cols element can be emptied and rebuilt
    // from them.
    pugi::xml_document brouillon;
    struct Segment {
        int min, max;
        pugi::xml_node n;
    };
    std::vector<Segment> segments;
    for (pugi::xml_node col = cols.first_child(); col; col = col.next_sibling())
        if (xml::est(col, "col")) {
            // A missing or low min becomes 1, a missing max equals min, and max is cut at
            // ColonnesMax; an empty range is dropped.
            const int a = std::max(1, col.attribute("min").as_int(1));
            const int b = std::min(ColonnesMax, col.attribute("max").as_int(a));
            if (a <= b)
                segments.push_back({a, b, brouillon.append_copy(col)});
        }
    std::sort(segments.begin(), segments.end(), [](const Segment& x, const Segment& y) { return x.min < y.min; });
    std::vector<Segment> nouveaux;
    int prochaine = c1;
    // A new entry for a gap that no definition covers, changed by f and without any other
    // attribute.
    auto ajouterVide = [&](int a, int b) {
        pugi::xml_node n = brouillon.append_child(xml::nomPour(cols, "col").c_str());
        nouveaux.push_back({a, b, n});
        f(n);
    };
    // Each overlapping entry splits into a part before c1, the part inside changed by f, and a
    // part after c2, with gaps filled. Entry 3-5 changed over 4-8 gives 3-3 unchanged, 4-5 changed
    // and a new 6-8.
    for (const Segment& s : segments) {
        if (s.max < c1 || s.min > c2) {
            nouveaux.push_back(s);
            continue;
        }
        if (s.min < c1)
            nouveaux.push_back({s.min, c1 - 1, brouillon.append_copy(s.n)});
        const int a = std::max(s.min, c1), b = std::min(s.max, c2);
        if (prochaine < a)
            ajouterVide(prochaine, a - 1);
        pugi::xml_node milieu = brouillon.append_copy(s.n);
        f(milieu);
        nouveaux.push_back({a, b, milieu});
        prochaine = b + 1;
        if (s.max > c2)
            nouveaux.push_back({c2 + 1, s.max, brouillon.append_copy(s.n)});
    }
    // Columns after the last overlapping entry, up to c2, get a new entry.
    if (prochaine <= c2)
        ajouterVide(prochaine, c2);
    std::sort(nouveaux.begin(), nouveaux.end(), [](const Segment& x, const Segment& y) { return x.min < y.min; });
    // m_colonnes points at the entries about to be removed, so it must be read again.
    m_colonnesLues = false;
    while (pugi::xml_node e = cols.first_child())
        cols.remove_child(e);
    for (const Segment& s : nouveaux) {
        pugi::xml_node n = cols.append_copy(s.n);
        n.remove_attribute("min");
        n.remove_attribute("max");
        // min and max are rewritten as the first attributes, min before max.
        n.prepend_attribute("max") = s.max;
        n.prepend_attribute("min") = s.min;
    }
    modifier();
}

double Feuille::gauche(int c)
{
    // Sums the widths in pixels of every column before c, then converts once: with 64-pixel
    // columns, column 3 starts at 128 pixels, 96 points.
    double px = 0;
    for (int i = 1; i < c; ++i)
        px += largeurPx(i);
    return px / kPxParPoint;
}

double Feuille::haut(int r)
{
    charger();
    const double defaut = hauteurParDefaut(m_racine);
    // Every row above r is counted at the default, then each stored row above r is corrected by
    // its own height: default 15, r = 4 and row 2 at 30 give 45 + 15 = 60.
    double y = defaut * (r - 1);
    for (const Ligne& l : m_lignes) {
        if (l.r >= r)
            break;
        // hauteurLigne counts hidden rows as 0, so each one takes the default away.
        y += hauteurLigne(l.r) - defaut;
    }
    return y;
}

std::pair<int, double> Feuille::colonneA(double points)
{
    // The position in pixels, with negative positions counting as 0.
    const double cible = std::max(0.0, points) * kPxParPoint;
    const double ecart = kEcartPosition * kPxParPoint;
    double px = 0;
    for (int c = 1; c < ColonnesMax; ++c) {
        const double w = largeurPx(c);
        // A position within kEcartPosition of a column's right edge belongs to the next column,
        // and a zero-width column is never returned. With 64-pixel columns, 48 points is 64 pixels
        // and gives column 2 at offset 0.
        if (cible < px + w - ecart)
            return {c, std::max(0.0, cible - px) / kPxParPoint};
        px += w;
    }
    // Past every column: the last one, with the offset from its left edge.
    return {ColonnesMax, std::max(0.0, cible - px) / kPxParPoint};
}

std::pair<int, double> Feuille::ligneA(double points)
{
    charger();
    // Heights here are already in points; negative positions count as 0.
    const double cible = std::max(0.0, points);
    const double defaut = hauteurParDefaut(m_racine);
    double y = 0;
    int r = 1;
    for (const Ligne& l : m_lignes) {
        if (l.r < r)
            continue;
        // Rows of the default height before this one.
        const double bloc = defaut * (l.r - r);
        // The target lies among the default-height rows before l.r, and n counts whole rows before
        // it, kept within the gap. Default 15, row 1 at 15, row 5 at 30, target 40: after row 1, y
        // = 15 and r = 2; the gap is 45, n = floor(25 / 15) = 1, so row 3 at offset 10.
        if (defaut > 0 && l.r > r && cible < y + bloc - kEcartPosition) {
            const int n = int(std::clamp(std::floor((cible - y + kEcartPosition) / defaut), 0.0, double(l.r - r - 1)));
            return {r + n, std::max(0.0, cible - y - n * defaut)};
        }
        y += bloc;
        const double h = hauteurLigne(l.r);
        // Otherwise the stored row itself, unless the target is past its bottom.
        if (cible < y + h - kEcartPosition)
            return {l.r, std::max(0.0, cible - y)};
        y += h;
        r = l.r + 1;
    }
    // With a default height of 0, rows without their own height take no room: the target falls in
    // the row after the last stored one, capped at the sheet's last row.
    if (defaut <= 0)
        return {std::min(r, LignesMax), 0};
    // The sheet's last row is stored and the target lies below it: that row, with the offset from
    // its top.
    if (r > LignesMax)
        return {LignesMax, std::max(0.0, cible - (y - hauteurLigne(LignesMax)))};
    // Past the stored rows, every row has the default height.
    const int n = int(std::clamp(std::floor((cible - y + kEcartPosition) / defaut), 0.0, double(LignesMax - r)));
    return {r + n, std::max(0.0, cible - y - n * defaut)};
}

// ---------------------------------------------------------------- copying

void Feuille::coller(Feuille& feuilleSource, const Rect& depuis, int rDest, int cDest, int typeCollage)
{
    // Another sheet is read through pourCopie, so only its rows up to depuis.r2 need to be parsed;
    // a sheet pasted onto itself is read as it is.
    Feuille& source = &feuilleSource == this ? feuilleSource : feuilleSource.pourCopie(depuis.r2);
    source.charger();
    charger();
    const int hauteur = depuis.r2 - depuis.r1 + 1, largeur = depuis.c2 - depuis.c1 + 1;
    // The destination area must fit on the sheet.
    if (rDest + hauteur - 1 > LignesMax || cDest + largeur - 1 > ColonnesMax)
        echec(QStringLiteral("La zone de collage dépasse les limites de la feuille %1.").arg(cite(nom())));
    // Offsets from source to destination, added to every copied row, column, merge and rule.
    const int dr = rDest - depuis.r1, dc = cDest - depuis.c1;
    const Rect vers{rDest, cDest, rDest + hauteur - 1, cDest + largeur - 1};
    // Whole rows carry their row attributes in the xlPasteAll case below.
    const bool lignesEntieres = depuis.c1 == 1 && depuis.c2 == ColonnesMax;

    // Column widths only: no cell, merge or rule is copied.
    if (typeCollage == xlPasteColumnWidths) {
        // One change per column definition of the source: a definition
        // often covers every column of the sheet.
        struct Largeur {
            int a, b;
            pugi::xml_node col;
        };
        std::vector<Largeur> largeurs;
        pugi::xml_node cols = xml::enfant(source.m_racine, "cols");
        for (pugi::xml_node col = cols.first_child(); col; col = col.next_sibling()) {
            if (!xml::est(col, "col") || !col.attribute("width"))
                continue;
            // Each definition is clipped to the source columns.
            const int a = std::max(depuis.c1, col.attribute("min").as_int(1));
            const int b = std::min(depuis.c2, col.attribute("max").as_int(a));
            if (a <= b)
                largeurs.push_back({a, b, col});
        }
        for (const auto& [a, b, col] : largeurs) {
            // The width text is copied verbatim; customWidth is set only when the source has it,
            // and an existing customWidth in the destination stays.
            const std::string w = col.attribute("width").value();
            const bool personnalisee = xml::vrai(col.attribute("customWidth"), false);
            changerColonnes(a + dc, b + dc, [&](pugi::xml_node n) {
                xml::definir(n, "width", w.c_str());
                if (personnalisee)
                    xml::definir(n, "customWidth", "1");
            });
        }
        return;
    }
    // Only these three types are handled below.
    if (typeCollage != xlPasteAll && typeCollage != xlPasteValues && typeCollage != xlPasteFormats)
        echec(QStringLiteral("Ce type de collage (%1) n'est pas pris en charge.").arg(typeCollage));

    // The source is copied aside first: the two areas may overlap.
    pugi::xml_document copie;
    struct LigneCopiee {
        int r;
        pugi::xml_node attributs;
        std::vector<std::pair<int, pugi::xml_node>> cellules;
    };
    std::vector<LigneCopiee> lignes;
    for (const Ligne& l : source.m_lignes) {
        if (l.r < depuis.r1 || l.r > depuis.r2)
            continue;
        // A row element in the scratch document holds a copy of the source row's attributes; its
        // cells are copied beside it, each with its column.
        LigneCopiee lc{l.r, copie.append_child("row"), {}};
        for (pugi::xml_attribute a = l.n.first_attribute(); a; a = a.next_attribute())
            lc.attributs.append_attribute(a.name()) = a.value();
        for (const Cellule& c : l.cellules)
            if (c.col >= depuis.c1 && c.col <= depuis.c2)
                lc.cellules.emplace_back(c.col, copie.append_copy(c.n));
        lignes.push_back(std::move(lc));
    }
    std::vector<Rect> fusions;
    // Only merges wholly inside the source area are carried over, shifted; one that crosses its
    // edge is left out.
    for (const Rect& z : source.fusions())
        if (contient(depuis, z))
            fusions.push_back({z.r1 + dr, z.c1 + dc, z.r2 + dr, z.c2 + dc});
    struct Regle {
        pugi::xml_node n;
        std::vector<Rect> zones;
        const char* liste;
    };
    std::vector<Regle> regles;
    // Validations are children of dataValidations; conditional formats are direct children of the
    // worksheet.
    for (const char* liste : {"dataValidations", "conditionalFormatting"}) {
        const bool validation = std::strcmp(liste, "dataValidations") == 0;
        std::vector<pugi::xml_node> elements;
        if (validation) {
            for (pugi::xml_node v = xml::enfant(source.m_racine, "dataValidations").first_child(); v; v = v.next_sibling())
                if (xml::est(v, "dataValidation"))
                    elements.push_back(v);
        } else {
            for (pugi::xml_node v = source.m_racine.first_child(); v; v = v.next_sibling())
                if (xml::est(v, "conditionalFormatting"))
                    elements.push_back(v);
        }
        for (pugi::xml_node v : elements) {
            std::vector<Rect> zones;
            // Each sqref zone that meets the source area is clipped to it and shifted: A1:C10 with
            // a source of B2:B5 pasted at D2 becomes D2:D5. Unreadable zones are skipped.
            for (const QString& z : xml::texte(v.attribute("sqref").value()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                Rect r;
                if (!lireZone(z, r) || !intersecte(r, depuis))
                    continue;
                zones.push_back({std::max(r.r1, depuis.r1) + dr, std::max(r.c1, depuis.c1) + dc,
                                 std::min(r.r2, depuis.r2) + dr, std::min(r.c2, depuis.c2) + dc});
            }
            // A rule is copied only when at least one zone remains.
            if (!zones.empty())
                regles.push_back({copie.append_copy(v), zones, liste});
        }
    }

    // Formulas are kept only when the area does not move.
    const bool memeEmplacement = dr == 0 && dc == 0;
    if (typeCollage == xlPasteAll) {
        if (lignesEntieres) {
            // Whole rows: each destination row is removed with its cells, and the source's rows
            // are rebuilt with their attributes except r and spans; positions where the source has
            // no row element stay without a row.
            for (int r = vers.r1; r <= vers.r2; ++r)
                supprimerLigne(r);
            for (const LigneCopiee& lc : lignes) {
                Ligne& l = ligneCreee(lc.r + dr);
                for (pugi::xml_attribute a = lc.attributs.first_attribute(); a; a = a.next_attribute())
                    if (std::strcmp(a.name(), "r") != 0 && std::strcmp(a.name(), "spans") != 0)
                        xml::definir(l.n, a.name(), a.value());
            }
        } else {
            for (int r = vers.r1; r <= vers.r2; ++r)
                if (Ligne* l = ligne(r)) {
                    // Columns are collected first, because supprimerCellule erases from the same
                    // vector.
                    std::vector<int> colonnes;
                    for (const Cellule& c : l->cellules)
                        if (c.col >= vers.c1 && c.col <= vers.c2)
                            colonnes.push_back(c.col);
                    for (int c : colonnes)
                        supprimerCellule(r, c);
                }
        }
        for (const LigneCopiee& lc : lignes)
            for (const auto& [col, src] : lc.cellules) {
                // Each copied cell is created where needed, emptied and stripped of its style,
                // then takes every attribute of the source cell except r.
                pugi::xml_node n = celluleCreee(lc.r + dr, col + dc);
                preparer(n);
                n.remove_attribute("s");
                for (pugi::xml_attribute a = src.first_attribute(); a; a = a.next_attribute())
                    if (std::strcmp(a.name(), "r") != 0)
                        xml::definir(n, a.name(), a.value());
                for (pugi::xml_node e = src.first_child(); e; e = e.next_sibling()) {
                    if (xml::est(e, "f")) {
                        // A formula is copied where it keeps its meaning: in
                        // place and not shared with cells left behind.
                        const std::string t = e.attribute("t").value();
                        // Moved, shared or array formulas are left out; the cell keeps the copied
                        // v, its last computed value.
                        if (!memeEmplacement || t == "shared" || t == "array")
                            continue;
                    }
                    n.append_copy(e);
                }
            }
        // Merged cells and the rules of the copied area.
        pugi::xml_node fusionsDest = xml::enfant(m_racine, "mergeCells");
        for (pugi::xml_node m = fusionsDest.first_child(); m;) {
            pugi::xml_node suivant = m.next_sibling();
            Rect z;
            if (xml::est(m, "mergeCell") && lireZone(xml::texte(m.attribute("ref").value()), z) && intersecte(z, vers))
                fusionsDest.remove_child(m);
            m = suivant;
        }
        if (!fusions.empty()) {
            fusionsDest = xml::enfantOrdonne(m_racine, "mergeCells", kOrdreFeuille);
            for (const Rect& z : fusions)
                xml::ajouter(fusionsDest, "mergeCell").append_attribute("ref") = xml::utf8(ecrireZone(z, false)).c_str();
        }
        // count follows the number of merges, and an empty list is removed.
        if (fusionsDest) {
            int n = 0;
            for (pugi::xml_node m = fusionsDest.first_child(); m; m = m.next_sibling())
                n += xml::est(m, "mergeCell");
            if (n == 0)
                m_racine.remove_child(fusionsDest);
            else
                xml::definir(fusionsDest, "count", (long long)n);
        }
        // The destination's existing rules are kept, and each copied rule is added with its new
        // zones.
        for (const Regle& r : regles) {
            QStringList zones;
            for (const Rect& z : r.zones)
                zones << ecrireZone(z, false);
            pugi::xml_node n;
            if (std::strcmp(r.liste, "dataValidations") == 0) {
                pugi::xml_node liste = xml::enfantOrdonne(m_racine, "dataValidations", kOrdreFeuille);
                n = liste.append_copy(r.n);
                // The copy takes the destination's prefix, since the source may use another one.
                n.set_name(xml::nomPour(liste, "dataValidation").c_str());
                int nb = 0;
                for (pugi::xml_node v = liste.first_child(); v; v = v.next_sibling())
                    nb += xml::est(v, "dataValidation");
                // count is recounted over all validations.
                xml::definir(liste, "count", (long long)nb);
            } else {
                // After the existing conditional formats, or at their place in the schema.
                pugi::xml_node dernier;
                for (pugi::xml_node v = m_racine.first_child(); v; v = v.next_sibling())
                    if (xml::est(v, "conditionalFormatting"))
                        dernier = v;
                if (dernier)
                    n = m_racine.insert_copy_after(r.n, dernier);
                else {
                    // enfantOrdonne creates an element at the schema place; the copy goes before
                    // it, and that placeholder is removed.
                    pugi::xml_node place = xml::enfantOrdonne(m_racine, "conditionalFormatting", kOrdreFeuille);
                    n = m_racine.insert_copy_before(r.n, place);
                    m_racine.remove_child(place);
                }
                n.set_name(xml::nomPour(m_racine, "conditionalFormatting").c_str());
            }
            // sqref is replaced by the shifted zones, separated by spaces.
            xml::definir(n, "sqref", xml::utf8(zones.join(QLatin1Char(' '))).c_str());
        }
    } else {
        // Values only, or formats only, cell by cell.
        std::map<std::pair<int, int>, pugi::xml_node> parPosition;
        for (const LigneCopiee& lc : lignes)
            for (const auto& [col, src] : lc.cellules)
                parPosition[{lc.r, col}] = src;
        // The same million-cell limit as for formats, checked after the copy is made.
        if (double(hauteur) * double(largeur) > 1e6)
            echec(QStringLiteral("Le collage de plus d'un million de cellules à la fois n'est pas pris en charge."));
        // Every position of the area is visited, whether or not the source has a cell there, so an
        // empty source position clears the destination's value, or with formats its style.
        for (int r = depuis.r1; r <= depuis.r2; ++r)
            for (int c = depuis.c1; c <= depuis.c2; ++c) {
                auto it = parPosition.find({r, c});
                const pugi::xml_node src = it == parPosition.end() ? pugi::xml_node() : it->second;
                if (typeCollage == xlPasteFormats) {
                    // A destination cell is created only for a source style above 0; an existing
                    // one takes the source style, and 0 removes it.
                    const int s = src ? src.attribute("s").as_int(0) : 0;
                    if (pugi::xml_node n = cellule(r + dr, c + dc))
                        definirStyle(n, s);
                    else if (s)
                        definirStyle(celluleCreee(r + dr, c + dc), s);
                    continue;
                }
                // The value as the source reads it, with its shared strings and date styles.
                const Valeur v = src ? source.valeurDe(src) : Valeur();
                // A date is written as a number in this workbook's system; the cell keeps its
                // style.
                if (v.type() == Valeur::Type::Date)
                    ecrireNombre(r + dr, c + dc, serieDuClasseur(v.valeurNumerique()));
                else
                    ecrireValeur(r + dr, c + dc, v);
            }
    }
    classeur.cellulesEcrites = true;
    modifier();
}

// ---------------------------------------------------------------- page setup

int Feuille::zoom()
{
    charger();
    const pugi::xml_node pr = xml::enfant(xml::enfant(m_racine, "sheetPr"), "pageSetUpPr");
    // Fit to page reads as zoom 0; otherwise the scale, or 100 when absent.
    if (xml::vrai(pr.attribute("fitToPage"), false))
        return 0;
    return xml::enfant(m_racine, "pageSetup").attribute("scale").as_int(100);
}

void Feuille::zoom(int pourcent)
{
    if (pourcent < 10 || pourcent > 400)
        echec(QStringLiteral("Le zoom d'impression doit être compris entre 10 et 400 %."));
    charger();
    // A zoom replaces fit to page.
    if (pugi::xml_node pr = xml::enfant(xml::enfant(m_racine, "sheetPr"), "pageSetUpPr"))
        pr.remove_attribute("fitToPage");
    marges();   // the margins come with the page setup
    pugi::xml_node ps = xml::enfantOrdonne(m_racine, "pageSetup", kOrdreFeuille);
    xml::definir(ps, "scale", (long long)pourcent);
    modifier();
}

namespace {
double margeParDefaut(const char* cote)
{
    // Defaults in inches: 0.7 left and right, 0.75 top and bottom, and 0.3 for any other side,
    // header and footer included.
    if (std::strcmp(cote, "left") == 0 || std::strcmp(cote, "right") == 0)
        return 0.7;
    if (std::strcmp(cote, "top") == 0 || std::strcmp(cote, "bottom") == 0)
        return 0.75;
    return 0.3;
}
}

double Feuille::marge(const char* cote)
{
    charger();
    const pugi::xml_node m = xml::enfant(m_racine, "pageMargins");
    // Stored in inches and returned in points: the default left margin of 0.7 gives 50.4.
    return m.attribute(cote).as_double(margeParDefaut(cote)) * 72.0;
}

void Feuille::marge(const char* cote, double points)
{
    // From 0 up to, but not including, 3600 points, which is 50 inches; NaN is refused. 36 points
    // are stored as 0.5.
    if (!(points >= 0 && points < 72 * 50))
        echec(QStringLiteral("Une marge d'impression doit être positive et inférieure à 3 600 points."));
    xml::definirNombre(marges(), cote, points / 72.0);
    modifier();
}

pugi::xml_node Feuille::marges()
{
    charger();
    pugi::xml_node m = xml::enfant(m_racine, "pageMargins");
    // A new pageMargins gets all six values, so it never holds only the side being set.
    if (!m) {
        m = xml::enfantOrdonne(m_racine, "pageMargins", kOrdreFeuille);
        for (const char* c : {"left", "right", "top", "bottom", "header", "footer"})
            xml::definirNombre(m, c, margeParDefaut(c));
    }
    return m;
}

std::string Feuille::miseEnPage(const char* attribut)
{
    charger();
    // Empty when the attribute is absent.
    return xml::enfant(m_racine, "pageSetup").attribute(attribut).value();
}

void Feuille::miseEnPage(const char* attribut, const char* valeur)
{
    charger();
    // pageMargins is made first, as in zoom.
    marges();
    xml::definir(xml::enfantOrdonne(m_racine, "pageSetup", kOrdreFeuille), attribut, valeur);
    modifier();
}

void Feuille::ajusterAuxPages(const char* attribut, int pages)
{
    charger();
    marges();
    // pageSetUpPr is placed after tabColor and outlinePr within sheetPr.
    pugi::xml_node pr = xml::enfantOrdonne(xml::enfantOrdonne(m_racine, "sheetPr", kOrdreFeuille), "pageSetUpPr",
                                           {"tabColor", "outlinePr", "pageSetUpPr"});
    xml::definir(pr, "fitToPage", "1");
    pugi::xml_node ps = xml::enfantOrdonne(m_racine, "pageSetup", kOrdreFeuille);
    // scale gives way to fitting, and the given attribute gets the page count.
    ps.remove_attribute("scale");
    xml::definir(ps, attribut, (long long)pages);
    modifier();
}

std::vector<int> Feuille::sautsDePage()
{
    charger();
    std::vector<int> lignes;
    // Each break stores the row before it, and one is added to give the row that starts the new
    // page: id 9 gives 10.
    for (pugi::xml_node b = xml::enfant(xml::enfant(m_racine, "rowBreaks"), "brk"); b; b = b.next_sibling())
        if (xml::est(b, "brk"))
            lignes.push_back(b.attribute("id").as_int() + 1);
    return lignes;
}

void Feuille::sautDePage(int ligne)
{
    // Row 1 cannot start a new page, so the first possible break comes before row 2.
    if (ligne < 2 || ligne > LignesMax)
        echec(QStringLiteral("Un saut de page doit précéder une ligne de 2 à %1.").arg(LignesMax));
    const std::vector<int> existants = sautsDePage();
    // A break already present is left as it is.
    if (std::find(existants.begin(), existants.end(), ligne) != existants.end())
        return;
    pugi::xml_node sauts = xml::enfantOrdonne(m_racine, "rowBreaks", kOrdreFeuille);
    pugi::xml_node avant;
    // The new break goes before the first break for a later row, keeping the list in order.
    for (pugi::xml_node b = sauts.first_child(); b && !avant; b = b.next_sibling())
        if (xml::est(b, "brk") && b.attribute("id").as_int() + 1 > ligne)
            avant = b;
    pugi::xml_node b = avant ? sauts.insert_child_before(xml::nomPour(sauts, "brk").c_str(), avant)
                             : xml::ajouter(sauts, "brk");
    xml::definir(b, "id", (long long)(ligne - 1));
    // max holds ColonnesMax less one, counted like id, and man marks a manual break.
    xml::definir(b, "max", (long long)(ColonnesMax - 1));
    xml::definir(b, "man", "1");
    // Both counts become the number of earlier breaks plus the new one.
    const long long n = (long long)existants.size() + 1;
    xml::definir(sauts, "count", n);
    xml::definir(sauts, "manualBreakCount", n);
    modifier();
}

std::vector<Rect> Feuille::fusions()
{
    charger();
    std::vector<Rect> zones;
    // Unreadable refs are skipped.
    for (pugi::xml_node m = xml::enfant(xml::enfant(m_racine, "mergeCells"), "mergeCell"); m; m = m.next_sibling()) {
        Rect z;
        if (xml::est(m, "mergeCell") && lireZone(xml::texte(m.attribute("ref").value()), z))
            zones.push_back(z);
    }
    return zones;
}

void Feuille::fusionner(const Rect& zone)
{
    // A single cell needs no merge and is not recorded.
    if (zone.r1 == zone.r2 && zone.c1 == zone.c2)
        return;
    // Any overlap with an existing merge fails, naming both ranges.
    for (const Rect& z : fusions())
        if (intersecte(z, zone))
            echec(QStringLiteral("Impossible de fusionner %1 : la plage chevauche les cellules fusionnées %2.")
                      .arg(ecrireZone(zone, false), ecrireZone(z, false)));
    pugi::xml_node liste = xml::enfantOrdonne(m_racine, "mergeCells", kOrdreFeuille);
    xml::ajouter(liste, "mergeCell").append_attribute("ref") = xml::utf8(ecrireZone(zone, false)).c_str();
    long long n = 0;
    for (pugi::xml_node m = liste.first_child(); m; m = m.next_sibling())
        n += xml::est(m, "mergeCell");
    // count is recounted over every merge.
    xml::definir(liste, "count", n);
    modifier();
}

void Feuille::defusionner(const Rect& zone)
{
    charger();
    pugi::xml_node liste = xml::enfant(m_racine, "mergeCells");
    if (!liste)
        return;
    bool change = false;
    for (pugi::xml_node m = liste.first_child(); m;) {
        const pugi::xml_node suivant = m.next_sibling();
        Rect z;
        // Every merge that meets the zone is removed, even one only partly inside it.
        if (xml::est(m, "mergeCell") && lireZone(xml::texte(m.attribute("ref").value()), z) && intersecte(z, zone)) {
            liste.remove_child(m);
            change = true;
        }
        m = suivant;
    }
    if (!change)
        return;
    long long n = 0;
    for (pugi::xml_node m = liste.first_child(); m; m = m.next_sibling())
        n += xml::est(m, "mergeCell");
    // An empty list is removed rather than left with count 0.
    if (n == 0)
        m_racine.remove_child(liste);
    else
        xml::definir(liste, "count", n);
    modifier();
}

// ---------------------------------------------------------------- names, drawing, saving

void Feuille::renommerReferences(const QString& ancien, const QString& nouveau)
{
    // Only worksheets are rewritten here.
    if (type != xlWorksheet)
        return;
    charger();
    bool change = false;
    xml::parcourir(m_racine, [&](pugi::xml_node n) {
        // Cell formulas in f and the texts of formula, formula1 and formula2 elements are
        // rewritten, over the whole tree.
        if (!xml::est(n, "f") && !xml::est(n, "formula") && !xml::est(n, "formula1") && !xml::est(n, "formula2"))
            return;
        const QString avant = xml::texte(n.child_value());
        const QString apres = renommerFeuilleDansFormule(avant, ancien, nouveau);
        // Only a changed text is written back, and the part is marked changed only when at least
        // one text changed.
        if (apres != avant) {
            n.text().set(xml::utf8(apres).c_str());
            change = true;
        }
    });
    if (change)
        modifier();
}

Dessin& Feuille::dessin()
{
    charger();
    // Made once, after loading, and kept for as long as the sheet.
    if (!m_dessin)
        m_dessin = std::make_unique<Dessin>(*this);
    return *m_dessin;
}

void Feuille::finaliser()
{
    // Only a loaded, changed sheet whose part is still in the package has its dimension brought up
    // to date.
    if (!m_charge || !m_modifiee || !classeur.paquet->existe(partie))
        return;
    const QString ref = ecrireZone(etendue(), false);
    pugi::xml_node dim = xml::enfant(m_racine, "dimension");
    // Nothing is written when the dimension already names the used range.
    if (dim && ref == xml::texte(dim.attribute("ref").value()))
        return;
    if (!dim)
        dim = xml::enfantOrdonne(m_racine, "dimension", kOrdreFeuille);
    xml::definir(dim, "ref", xml::utf8(ref).c_str());
    modifier();
}

}
