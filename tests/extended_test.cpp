// Extended against the x87 itself: every operation and conversion the program uses, on random and
// chosen operands, bit for bit. The default run takes a few seconds; a longer one:
//     KRIVON_EXTENDED_OPERATIONS=50000000 build/tests/krivon_extended_tests
// (and krivon_extended_32_tests, the same type with its products and quotients in 32-bit halves).
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "extended.h"

// The suite's name: Extended, or Extended32 for the build in 32-bit halves.
#ifndef KRIVON_EXTENDED_SUITE
#define KRIVON_EXTENDED_SUITE Extended
#endif

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "the reference is the x87's extended format");

namespace {

long double hardware(Extended v) {
    long double x = 0;
    const uint64_t sig = v.significand();
    const uint16_t se = v.sign_exponent();
    std::memcpy(&x, &sig, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &se, 2);
    return x;
}

Extended ours(long double x) {
    uint64_t sig = 0;
    uint16_t se = 0;
    std::memcpy(&sig, &x, 8);
    std::memcpy(&se, reinterpret_cast<const char*>(&x) + 8, 2);
    return Extended::from_bits(se, sig);
}

bool same(Extended a, long double b) {
    const Extended c = ours(b);
    return a.sign_exponent() == c.sign_exponent() && a.significand() == c.significand();
}

std::string shown(Extended v) {
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx", v.sign_exponent(), static_cast<unsigned long long>(v.significand()));
    return text;
}

uint64_t operations() {
    const char* told = std::getenv("KRIVON_EXTENDED_OPERATIONS");
    return told ? std::strtoull(told, nullptr, 10) : 1'500'000;
}

// Operands of every kind the hardware takes: normals across the whole range and near one another,
// subnormals, zeros, infinities, NaN, whole numbers near 2^63, values a conversion rounds at a tie.
class Operands {
public:
    explicit Operands(uint64_t seed) : random_(seed) {}

    Extended any() {
        const unsigned kind = pick(20);
        const uint16_t sign = pick(2) ? 0x8000 : 0;
        switch (kind) {
            case 0: return Extended::from_bits(sign, 0);
            case 1: return Extended::from_bits(sign | 0x7FFF, uint64_t{1} << 63);
            case 2: return Extended::from_bits(sign | 0x7FFF, uint64_t{3} << 62 | (bits() >> 2));  // quiet NaN
            case 3: return Extended::from_bits(sign, (bits() >> 1) >> pick(63));  // subnormal (the top bit clear)
            case 4: return Extended::from_bits(sign | static_cast<uint16_t>(1 + pick(3)), normal());  // near the least normal
            case 5: return Extended::from_bits(sign | static_cast<uint16_t>(0x7FFE - pick(3)), normal());  // near overflow
            case 6: return Extended(static_cast<long long>(bits() >> pick(64)) * (sign ? -1 : 1));  // whole numbers
            case 7: return Extended::from_bits(sign | static_cast<uint16_t>(16383 + 62 + pick(3)), normal());  // near 2^63
            case 8: return Extended::from_bits(sign | static_cast<uint16_t>(16383 - 40 + pick(80)),
                                               uint64_t{1} << 63 | (pick(2) ? uint64_t{1} << pick(64) : 0) |
                                                   (pick(2) ? (uint64_t{1} << pick(63)) - 1 : 0));  // few bits, ties
            case 9: return Extended::from_bits(sign | static_cast<uint16_t>(16383 - 150 + pick(300)),
                                               (normal() & ~((uint64_t{1} << 40) - 1)) | (uint64_t{1} << (pick(2) ? 39 : 10)));  // float and double ties
            case 10: return Extended(std::bit_cast<double>(bits()));
            case 11: return Extended(std::bit_cast<float>(static_cast<uint32_t>(bits())));
            case 12: return Extended::from_bits(sign | static_cast<uint16_t>(16383 - 1022 - 66 + pick(132)), normal());  // double's subnormals
            case 13: return Extended::from_bits(sign | static_cast<uint16_t>(16383 - 126 - 30 + pick(60)), normal());  // float's
            default: return Extended::from_bits(sign | static_cast<uint16_t>(1 + pick(0x7FFE)), normal());
        }
    }

    // Near `v`: the same exponent or a few apart, so that subtraction cancels and alignment shifts
    // reach 64 bits and beyond.
    Extended near(Extended v) {
        const int e = v.sign_exponent() & 0x7FFF;
        if (e == 0 || e == 0x7FFF || pick(4) == 0) return any();
        const int shifts[] = {0, 0, 1, 2, 63, 64, 65, 66, 127, 128, 129};
        int to = e - shifts[pick(std::size(shifts))] * (pick(2) ? 1 : -1);
        if (to < 1) to = 1;
        if (to > 0x7FFE) to = 0x7FFE;
        uint64_t s = pick(2) ? normal() : v.significand() ^ (bits() >> pick(64));
        s |= uint64_t{1} << 63;
        return Extended::from_bits(static_cast<uint16_t>((pick(2) ? 0x8000 : 0) | to), s);
    }

    uint64_t bits() { return random_(); }
    unsigned pick(size_t n) { return static_cast<unsigned>(random_() % n); }

private:
    uint64_t normal() { return bits() | uint64_t{1} << 63; }
    std::mt19937_64 random_;
};

struct Mismatch {
    std::string what;
    int count = 0;
    void note(bool ok, const std::string& detail) {
        if (ok) return;
        if (count++ < 5) ADD_FAILURE() << what << ": " << detail;
    }
};

TEST(KRIVON_EXTENDED_SUITE, ArithmeticIsTheX87sBitForBit) {
    Operands operands(20251225);
    Mismatch add{"+"}, sub{"-"}, mul{"*"}, div{"/"}, less{"<"}, equal{"=="}, less_equal{"<="};
    for (uint64_t i = 0; i < operations(); ++i) {
        const Extended a = operands.any();
        const Extended b = operands.pick(2) ? operands.near(a) : operands.any();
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
    for (uint64_t i = 0; i < operations() / 2; ++i) {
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

// Cases named for the faults they would show: an addition of opposite signs 65 exponents apart
// (one unit in the last place too near zero in a well-known library), a product at a tie,
// quotients that round at the smallest and largest values.
TEST(KRIVON_EXTENDED_SUITE, ChosenCasesAreTheX87s) {
    const long double cases[][2] = {
        {1.0L, -0x1p-65L},
        {1.0L, -0x1.0000000000000001p-65L},
        {0x1.fffffffffffffffep0L, 0x1p-64L},
        {0x1p63L, -0.5L},
        {0x1p63L - 1, 0.5L},
        {LDBL_MIN, LDBL_EPSILON},
        {LDBL_MAX, 2.0L},
        {LDBL_TRUE_MIN, 0.5L},
        {3.0L, 1.0L / 3.0L},
        {-0.0L, 0.0L},
        {1.0L, 3.0L},
        {0x1.0000000000000002p0L, 0x1.0000000000000002p0L},
    };
    for (const auto& c : cases) {
        const Extended a = ours(c[0]), b = ours(c[1]);
        EXPECT_TRUE(same(a + b, c[0] + c[1])) << shown(a) << " + " << shown(b);
        EXPECT_TRUE(same(a - b, c[0] - c[1])) << shown(a) << " - " << shown(b);
        EXPECT_TRUE(same(a * b, c[0] * c[1])) << shown(a) << " * " << shown(b);
        EXPECT_TRUE(same(a / b, c[0] / c[1])) << shown(a) << " / " << shown(b);
        EXPECT_TRUE(same(b / a, c[1] / c[0])) << shown(b) << " / " << shown(a);
    }
}

}  // namespace
