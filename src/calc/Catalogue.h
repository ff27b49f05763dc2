#pragma once
// Catalogue access of the calculation: the readers of the reference database
// (lectbd), with the rows kept while a session lives, and the queries of the
// proposal search.
#include "model/Records.h"
#include <QStringList>

namespace calc {

// lectbd::LitCable, LitHypothese and LitSupport with the same results and
// messages. While a session lives, a row read once is given again without a
// new reading (a row not found is always read again, for its message).
bool LitCable(clsCable& cable);
bool LitHypothese(clsHypo& hypo); // false: not found
bool LitSupport(clsSupport& support);

// The catalogue does not change while a session lives: one proposal search
// or one study recalculation (no user input is delivered meanwhile). Nested
// sessions share the outermost one.
class SessionCatalogue {
public:
    SessionCatalogue();
    ~SessionCatalogue();
    SessionCatalogue(const SessionCatalogue&) = delete;
    SessionCatalogue& operator=(const SessionCatalogue&) = delete;

private:
    bool m_ouverte = false;
};

// Classes that the proposal search goes through, in ascending order: the
// classes of the visible pole types that are neither "ML" nor "PO".
QStringList ClassesCandidates();
// References of the visible pole types of a class that may replace a pole,
// by ascending nominal effort: of exactly the given height, or (hauteurExacte
// false) of 7 m or less. Failures raise ErreurZor.
QStringList ReferencesCandidates(const QString& classe, bool hauteurExacte, double hauteur);

}
