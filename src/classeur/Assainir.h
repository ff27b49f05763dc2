#pragma once
// What a workbook writes, a strict reader accepts: before the package is
// written, every XML part that goes into it is checked, and the flaws that
// the reading tolerates are mended rather than copied (a declared encoding
// the bytes do not have, bytes that are not UTF-8, characters XML forbids,
// a cell number that is no number, a format or text index that designates
// nothing).
#include <QByteArray>
#include <pugixml.hpp>
#include <set>
#include <string>

namespace classeur::detail {

class Paquet;

struct ReglesParties {
    std::set<std::string> feuilles;   // the worksheet parts (lower-case names)
    int nombreStyles = 0;             // cell formats of the styles part
    int nombreChaines = 0;            // texts of the shared strings part
};

// Mends the parsed part; true when it changed. feuille: a worksheet part.
bool assainirDocument(pugi::xml_document& doc, bool feuille, const ReglesParties& regles);

// Whether the bytes of a part copied as read need a look: their encoding is
// not UTF-8 (declared or found), or they hold something assainirDocument
// may mend. Quick; false positives only cost a parse.
enum class Examen { Sain, Encodage, AVerifier };
Examen examinerOctets(const QByteArray& octets, bool feuille, const ReglesParties& regles);

// Every XML part of the package that will be written: the parts written from
// their XML are mended in place, the parts copied as read are checked and,
// when flawed, parsed, mended and written from their XML instead.
void assainirParties(Paquet& paquet, const ReglesParties& regles);

}
