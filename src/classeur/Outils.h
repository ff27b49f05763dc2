#pragma once
// Small tools of the workbook layer: errors, XML element helpers (names are
// compared without their namespace prefix), cell references.
#include "classeur/Classeur.h"
#include <pugixml.hpp>
#include <QString>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace classeur::detail {

// Error numbers raised by the layer.
constexpr int ErreurClasseur = 1004;       // failure of a workbook operation
constexpr int ErreurObjetNonDefini = 91;   // unset application or workbook
constexpr int ErreurNull = 94;             // a property that has no single value
constexpr int ErreurIndice = 9;            // no such sheet or shape
constexpr int ErreurType = 13;             // a value that cannot be converted

[[noreturn]] void echec(const QString& description, int numero = ErreurClasseur);
// « texte » with French quotation marks.
QString cite(const QString& texte);

// Limits on what is read from a file: beyond them the file is refused.
struct Limites {
    qint64 partieMax = 64LL << 20;          // bytes of one decompressed part
    qint64 totalMax = 512LL << 20;          // bytes decompressed from one file
    qint64 elementsMax = 12'000'000;        // tags of one XML part
    qint64 elementsTotalMax = 16'000'000;   // tags of all the XML parts read from one file
    int profondeurMax = 100;                // nesting of elements
    qint64 entreesMax = 100'000;            // entries of the package
};
Limites& limites();

// Children of a worksheet, in the order the schema gives them.
inline constexpr std::initializer_list<const char*> kOrdreFeuille = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection",
    "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins",
    "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors",
    "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
    "webPublishItems", "tableParts", "extLst"};

inline constexpr const char* kEspaceRelations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

constexpr int LignesMax = 1048576;
constexpr int ColonnesMax = 16384;

// The text with its ASCII capitals lowered (part names compare without case).
std::string minuscules(std::string s);

// A cell value read as a number: blanks around, a leading "+", a finite
// number in the C locale; false otherwise.
bool lireDouble(const char* texte, double& x);

namespace xml {

inline const char* local(const char* nom)
{
    const char* p = std::strrchr(nom, ':');
    return p ? p + 1 : nom;
}
inline bool est(pugi::xml_node n, const char* nomLocal)
{
    return n.type() == pugi::node_element && std::strcmp(local(n.name()), nomLocal) == 0;
}
// First child element with that local name.
pugi::xml_node enfant(pugi::xml_node parent, const char* nomLocal);
// Prefix of the element's name, with its colon ("x:" or "").
std::string prefixe(pugi::xml_node n);
// Name for a new element in the namespace (and with the prefix) of parent.
std::string nomPour(pugi::xml_node parent, const char* nomLocal);
// Appends a child element in the parent's namespace.
pugi::xml_node ajouter(pugi::xml_node parent, const char* nomLocal);
// The child with that name, created at its place in ordre (the order the
// schema gives the children) when missing.
pugi::xml_node enfantOrdonne(pugi::xml_node parent, const char* nomLocal, std::initializer_list<const char*> ordre);
// Prefixed attribute with that local name (r:id, r:embed).
pugi::xml_attribute attributPrefixe(pugi::xml_node n, const char* nomLocal);
void definir(pugi::xml_node n, const char* attribut, const char* valeur);
void definir(pugi::xml_node n, const char* attribut, long long valeur);
void definir(pugi::xml_attribute a, long long valeur);
void definirNombre(pugi::xml_node n, const char* attribut, double valeur);
bool vrai(pugi::xml_attribute a, bool parDefaut);
QString texte(const char* utf8);
std::string utf8(const QString& s);
// Text with the _xHHHH_ escapes of the workbook format decoded, and back.
QString decoderEchappements(const char* utf8);
std::string encoderTexte(const QString& s);
// Calls f on every element below racine, in document order, without recursion.
template <class F> void parcourir(pugi::xml_node racine, F f)
{
    pugi::xml_node n = racine.first_child();
    while (n && n != racine) {
        if (n.type() == pugi::node_element)
            f(n);
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != racine && !n.next_sibling())
            n = n.parent();
        if (n && n != racine)
            n = n.next_sibling();
    }
}
// The prefix (with its colon) that racine binds to the namespace uri,
// declared on racine as souhaite (or a free variant) when it has none.
std::string prefixeDeclare(pugi::xml_node racine, const char* uri, const char* souhaite);
// Serialisation without indentation.
std::string ecrire(const pugi::xml_node& n);

}

// Cell references.
QString lettresColonne(int colonne);
// Writes the column letters into out, returns the number of characters.
int lettresColonne(int colonne, char* out);
// "AB12" -> (12, 28); false when the text is not a cell reference.
bool lireReference(const char* texte, int& ligne, int& colonne);
bool lireReference(std::string_view texte, int& ligne, int& colonne);
// "A1", "A1:B2", "1:8", "A:C", with or without $; false when not understood.
bool lireZone(const QString& adresse, Rect& rect);
QString ecrireZone(const Rect& rect, bool absolue);
std::string referenceCellule(int ligne, int colonne);

// A formula (or defined name) in which the references to the sheet ancien
// name the sheet nouveau; texts in quotes and other workbooks' sheets are left.
QString renommerFeuilleDansFormule(const QString& formule, const QString& ancien, const QString& nouveau);

}
