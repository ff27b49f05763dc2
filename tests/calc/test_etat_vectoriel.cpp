// The calculation's mathematical functions must run with the upper halves of
// the vector registers cleared: left in use, they cost about 150 ns per call
// of sin, exp or pow on the processors where the C library's string routines
// leave them so, and the 500-pole recalculation takes 2.5 times as long.
#include "calc/ZORCalc.h"
#include "model/EtatVectoriel.h"
#include "model/Helpers.h"
#include <functional>
#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <cpuid.h>
#include <cstdint>

namespace {

// Whether the processor reports the register states in use (XGETBV with
// ECX = 1) and has the 256-bit registers.
bool etatLisible()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid_count(0xD, 1, &a, &b, &c, &d) || !(a & (1u << 2)))
        return false;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    return (c & bit_AVX) && (c & bit_OSXSAVE);
}

// Bit 2: the upper halves of the 256-bit registers are in use.
bool moitiesHautesEnUsage()
{
    uint32_t lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & (1u << 2)) != 0;
}

// What the string routines leave behind; written outside any function the
// compiler knows to use those registers, so it adds no clearing of its own.
void salit()
{
    asm volatile("vxorpd %%ymm1, %%ymm1, %%ymm1\n\tvaddpd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
}

}

TEST(EtatVectoriel, LesFonctionsMathematiquesDuCalculPartentDUnEtatPropre)
{
    if (!etatLisible())
        GTEST_SKIP() << "processeur sans registres de 256 bits ou sans lecture de leur état";
    salit();
    ASSERT_TRUE(moitiesHautesEnUsage());

    const std::pair<const char*, std::function<void()>> cas[] = {
        {"nettoie", [] { vectoriel::nettoie(); }},
        {"Arrondi", [] { EXPECT_DOUBLE_EQ(ModMain::Arrondi(1.2351, 2), 1.24); }},
        {"ResoutEquationChangementEtat",
         [] {
             double a = 40, T0 = 300, teta0 = 15, teta = -20, m = 1.3, w = 0.9, ES = 2e6, alpha = 1.7e-5, T = 0;
             ZORCalc::ResoutEquationChangementEtat(a, T0, teta0, teta, m, w, ES, alpha, T);
             EXPECT_GT(T, 0);
         }},
    };
    for (const auto& [nom, appel] : cas) {
        salit();
        appel();
        EXPECT_FALSE(moitiesHautesEnUsage()) << nom;
    }
}

#endif
