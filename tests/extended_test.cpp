// Extended against the x87 itself: every operation and conversion the program uses, on random and
// chosen operands, bit for bit. The default run takes a few seconds; a longer one:
//     KRIVON_EXTENDED_OPERATIONS=50000000 build/tests/krivon_extended_tests
// (and krivon_extended_32_tests, the same type with its products and quotients in 32-bit halves).
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "extended.h"
#include "extended_cases.h"
#include "x87_bits.h"

// The suite's name: Extended, or Extended32 for the build in 32-bit halves.
#ifndef KRIVON_EXTENDED_SUITE
#define KRIVON_EXTENDED_SUITE Extended
#endif

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "the reference is the x87's extended format");

namespace {

TEST(KRIVON_EXTENDED_SUITE, ArithmeticIsTheX87sBitForBit) {
    Operands operands(20251225);
    Mismatch add{"+"}, sub{"-"}, mul{"*"}, div{"/"}, less{"<"}, equal{"=="}, less_equal{"<="};
    for (uint64_t i = 0; i < operations(1'500'000); ++i) {
        const Extended a = operands.any();
        const Extended b = operands.partner(a);
        const long double x = hardware(a), y = hardware(b);
        const std::string in = shown(a) + ", " + shown(b);
        add.note(same(a + b, x + y), in + " gives " + shown(a + b) + ", the x87 " + shown(ours(x + y)));
        sub.note(same(a - b, x - y), in + " gives " + shown(a - b) + ", the x87 " + shown(ours(x - y)));
        mul.note(same(a * b, x * y), in + " gives " + shown(a * b) + ", the x87 " + shown(ours(x * y)));
        div.note(same(a / b, x / y), in + " gives " + shown(a / b) + ", the x87 " + shown(ours(x / y)));
        less.note((a < b) == (x < y) && (a > b) == (x > y), in);
        equal.note((a == b) == (x == y) && (a != b) == (x != y), in);
        less_equal.note((a <= b) == (x <= y) && (a >= b) == (x >= y), in);
    }
    for (const Mismatch* m : {&add, &sub, &mul, &div, &less, &equal, &less_equal}) EXPECT_EQ(m->count, 0) << m->what;
}

TEST(KRIVON_EXTENDED_SUITE, ConversionsAreTheX87sBitForBit) {
    Operands operands(7);
    Mismatch to_float{"to float"}, to_double{"to double"}, to_whole{"truncated"}, rounded{"llrint"}, from{"from"},
        whole{"trunc/floor/ceil"}, scaled{"frexp/ldexp"};
    auto bits_equal = [](auto p, auto q) { return std::memcmp(&p, &q, sizeof p) == 0; };
    for (uint64_t i = 0; i < operations(1'500'000) / 2; ++i) {
        const Extended a = operands.any();
        const long double x = hardware(a);
        const std::string in = shown(a);
        to_float.note(bits_equal(static_cast<float>(a), static_cast<float>(x)), in);
        to_double.note(bits_equal(static_cast<double>(a), static_cast<double>(x)), in);
        // The hardware's conversions are defined only inside the range: outside it the type gives
        // INT64_MIN, as the x87's own instructions do.
        if (std::isfinite(x) && std::fabs(x) < 0x1p63L) {
            to_whole.note(static_cast<long long>(a) == static_cast<long long>(x), in);
        }
        rounded.note(llrint(a) == std::llrint(x), in);
        whole.note(same(trunc(a), std::trunc(x)) && same(floor(a), std::floor(x)) && same(ceil(a), std::ceil(x)) &&
                       same(fabs(a), std::fabs(x)),
                   in);
        whole.note(isnan(a) == std::isnan(x) && isnormal(a) == std::isnormal(x) && isfinite(a) == std::isfinite(x) &&
                       signbit(a) == std::signbit(x) && isinf(a) == std::isinf(x),
                   in);
        int e1 = 0, e2 = 0;
        const Extended f = frexp(a, &e1);
        const long double g = std::frexp(x, &e2);
        const int by = static_cast<int>(operands.pick(400)) - 200;
        scaled.note((!std::isfinite(x) || (same(f, g) && e1 == e2)) && same(ldexp(a, by), std::ldexp(x, by)), in);
        const long long n = static_cast<long long>(operands.bits()) >> operands.pick(64);
        const double d = std::bit_cast<double>(operands.bits());
        const float s = std::bit_cast<float>(static_cast<uint32_t>(operands.bits()));
        from.note(same(Extended(n), static_cast<long double>(n)) && same(Extended(-n), static_cast<long double>(-n)), std::to_string(n));
        from.note(same(Extended(static_cast<unsigned long long>(n)), static_cast<long double>(static_cast<unsigned long long>(n))),
                  std::to_string(n));
        // A NaN's payload is not carried across, only that it is NaN.
        from.note(std::isnan(x) ? isnan(from_long_double(x)) && std::isnan(to_long_double(a))
                                : same(from_long_double(x), x) && to_long_double(a) == x &&
                                      std::signbit(to_long_double(a)) == std::signbit(x),
                  "long double " + in);
        from.note(std::isnan(d) ? isnan(Extended(d)) : same(Extended(d), static_cast<long double>(d)), "double");
        from.note(std::isnan(s) ? isnan(Extended(s)) : same(Extended(s), static_cast<long double>(s)), "float");
    }
    for (const Mismatch* m : {&to_float, &to_double, &to_whole, &rounded, &from, &whole, &scaled}) {
        EXPECT_EQ(m->count, 0) << m->what;
    }
}

TEST(KRIVON_EXTENDED_SUITE, ChosenCasesAreTheX87s) {
    for (const auto& [a, b] : chosen_pairs()) {
        const long double x = hardware(a), y = hardware(b);
        EXPECT_TRUE(same(a + b, x + y)) << shown(a) << " + " << shown(b);
        EXPECT_TRUE(same(a - b, x - y)) << shown(a) << " - " << shown(b);
        EXPECT_TRUE(same(a * b, x * y)) << shown(a) << " * " << shown(b);
        EXPECT_TRUE(same(a / b, x / y)) << shown(a) << " / " << shown(b);
        EXPECT_TRUE(same(b / a, y / x)) << shown(b) << " / " << shown(a);
    }
}

}  // namespace
