#pragma once
// Library code that leaves the upper halves of the vector registers in use
// (the string and copy routines the C library picks on processors with wide
// vector registers) makes every later call of the mathematical library pay a
// change of processor state: about 150 ns per sin, exp or pow instead of 5 to
// 15. The calculation clears that state before its mathematical functions.
namespace vectoriel {

namespace detail {
extern const bool avecAvx;
void zeroUpper();
}

// Clears the upper halves of the vector registers when the processor has
// them; does nothing elsewhere. Changes no value the program holds.
inline void nettoie()
{
    if (detail::avecAvx)
        detail::zeroUpper();
}

}
