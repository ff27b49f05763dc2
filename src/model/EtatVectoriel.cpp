/*
 * Tests once, when the program starts, whether the processor has AVX; on other processors avecAvx
 * is false and zeroUpper does nothing.
 */
#include "model/EtatVectoriel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace vectoriel::detail {

const bool avecAvx = __builtin_cpu_supports("avx");

__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}

}

#else

namespace vectoriel::detail {

const bool avecAvx = false;

void zeroUpper() {}

}

#endif
