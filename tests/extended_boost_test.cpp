// Extended against a second reference that runs on every CPU: Boost.Multiprecision 1.81's
// cpp_bin_float_double_extended, the same format (a 64-bit significand, the x87's exponent range)
// with every operation rounded once to nearest even. On the same operands as the x87's test; where
// long double is the x87's, the x87 must give the same bits as well, so that all three agree.
// Under qemu-aarch64 there is no x87 and Boost is the only reference.
//     KRIVON_EXTENDED_OPERATIONS=5000000 build/tests/krivon_extended_boost_tests
//
// Boost's type is a reference only where it is exact:
// - It has no subnormals: operands below the least normal are left out, and so are results whose
//   magnitude is at most the least normal, or zero from a product or quotient of nonzero finite
//   numbers, since such a result may have been rounded from below the least normal, where Boost
//   flushes to zero and the x87 rounds to fewer bits. The x87's test checks those.
// - Its NaN carries no payload and no sign: a NaN result is checked to be NaN, no more (as a NaN
//   through long double).
// - Its llrint is llround, ties away from zero: the reference for llrint is Boost's round with the
//   tie, which Boost's exact subtraction finds, given to the even neighbour.
// - Conversions to whole numbers outside long long's range are left out: Boost saturates where the
//   x87 gives INT64_MIN.
// - Its conversions to float and double round once, to their subnormals too: compared wherever it
//   holds the operand.
// - Its conversions to and from a 113-bit long double (ARM64's) are not exact; there the test
//   writes the quad's bits itself and lets Boost round the quad's exact value (see below).
#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/version.hpp>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "extended.h"
#include "extended_cases.h"
#include "x87_bits.h"

static_assert(BOOST_VERSION / 100 == 1081, "the reference is Boost 1.81's: 1.74's extended additions are not all rounded correctly");

namespace {

using Boost = boost::multiprecision::cpp_bin_float_double_extended;

constexpr bool has_x87 = LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384;
constexpr bool long_double_is_quad = LDBL_MANT_DIG == 113 && LDBL_MAX_EXP == 16384;
constexpr uint64_t top = uint64_t{1} << 63;
constexpr int bias = 16383;

int exponent_field(Extended v) { return v.sign_exponent() & 0x7FFF; }
bool is_zero(Extended v) { return exponent_field(v) == 0 && v.significand() == 0; }
bool is_subnormal(Extended v) { return exponent_field(v) == 0 && v.significand() != 0; }
bool finite_nonzero(Extended v) { return isfinite(v) && !is_zero(v); }

// At or below the least normal in magnitude, other than zero: perhaps rounded from below it.
bool near_underflow(Extended r) { return is_subnormal(r) || (exponent_field(r) == 1 && r.significand() == top); }

// The same value in Boost's type, where it has one (every value but the subnormals).
std::optional<Boost> to_boost(Extended v) {
    const bool negative = (v.sign_exponent() & 0x8000) != 0;
    const int e = exponent_field(v);
    Boost b;
    if (e == 0x7FFF) {
        b = (v.significand() << 1) == 0 ? std::numeric_limits<Boost>::infinity() : std::numeric_limits<Boost>::quiet_NaN();
    } else if (e == 0) {
        if (v.significand() != 0) return std::nullopt;
        b = 0;
    } else {
        b = ldexp(Boost(static_cast<unsigned long long>(v.significand())), e - bias - 63);
    }
    return negative ? Boost(-b) : b;
}

// Boost's value as Extended's bits; any NaN as the x87's default NaN.
Extended from_boost(const Boost& b) {
    const uint16_t sign = signbit(b) ? 0x8000 : 0;
    if (isnan(b)) return Extended::from_bits(0xFFFF, uint64_t{3} << 62);
    if (isinf(b)) return Extended::from_bits(sign | 0x7FFF, top);
    if (b == 0) return Extended::from_bits(sign, 0);
    int e = 0;
    const Boost m = frexp(fabs(b), &e);  // [0.5, 1)
    const auto sig = ldexp(m, 64).convert_to<unsigned long long>();
    return Extended::from_bits(static_cast<uint16_t>(sign | (e - 1 + bias)), sig);
}

bool same_bits(Extended a, Extended b) { return a.sign_exponent() == b.sign_exponent() && a.significand() == b.significand(); }

// Bit for bit, but of a NaN only that it is one.
bool agrees(Extended r, const Boost& b) { return isnan(r) ? static_cast<bool>(isnan(b)) : same_bits(r, from_boost(b)); }

// Where the x87 is there, its result too (of a NaN its bits, as the x87's own test).
bool x87_agrees(Extended r, long double x87) { return !has_x87 || same(r, x87); }

// Rounded to the nearest whole number, ties to the even one, from Boost's exact operations.
long long nearest_even(const Boost& b) {
    const Boost t = trunc(b), r = round(b);
    if (fabs(b - t) != Boost(0.5)) return r.convert_to<long long>();
    const long long down = t.convert_to<long long>(), up = r.convert_to<long long>();
    return down % 2 == 0 ? down : up;
}

template <typename T>
bool bits_equal(T p, T q) {
    return std::memcmp(&p, &q, sizeof p) == 0;
}

// Of a float or double, bit for bit, of a NaN only that it is one.
template <typename T>
bool same_or_both_nan(T p, T q) {
    return std::isnan(p) ? std::isnan(q) : bits_equal(p, q);
}

// One operation's mismatches and how many of its cases Boost could judge.
struct Checked {
    Mismatch mismatch;
    uint64_t compared = 0;
    void note(bool ok, const std::string& detail) {
        ++compared;
        mismatch.note(ok, detail);
    }
};

// Every operation compared on most of the operands: the test has not quietly left them out.
void expect_compared(const Checked& c, uint64_t cases) {
    EXPECT_EQ(c.mismatch.count, 0) << c.mismatch.what;
    EXPECT_GT(c.compared, cases / 2) << c.mismatch.what << ": Boost compared on too few operands";
}

// + - * / of a and b against Boost (and the x87), where Boost's type is exact.
void check_arithmetic(Extended a, Extended b, Checked& add, Checked& sub, Checked& mul, Checked& div) {
    const std::optional<Boost> p = to_boost(a), q = to_boost(b);
    if (!p || !q) return;
    const long double x = hardware(a), y = hardware(b);
    const bool underflow_to_zero_possible = finite_nonzero(a) && finite_nonzero(b);
    auto check = [&](Checked& c, Extended r, const Boost& theirs, long double x87, bool may_underflow_to_zero) {
        if (near_underflow(r) || (may_underflow_to_zero && is_zero(r))) return;
        c.note(agrees(r, theirs) && x87_agrees(r, x87),
               shown(a) + " " + c.mismatch.what + " " + shown(b) + " gives " + shown(r) + ", Boost " + shown(from_boost(theirs)) +
                   (has_x87 ? ", the x87 " + shown(ours(x87)) : ""));
    };
    check(add, a + b, *p + *q, x + y, false);
    check(sub, a - b, *p - *q, x - y, false);
    check(mul, a * b, *p * *q, x * y, underflow_to_zero_possible);
    check(div, a / b, *p / *q, x / y, underflow_to_zero_possible);
}

TEST(ExtendedBoost, ArithmeticIsBoostsBitForBit) {
    Operands operands(20251225);
    Checked add{{"+"}}, sub{{"-"}}, mul{{"*"}}, div{{"/"}}, order{{"< > <= >= == !="}}, round_trip{{"to Boost and back"}};
    const uint64_t cases = operations(400'000);
    for (uint64_t i = 0; i < cases; ++i) {
        const Extended a = operands.any();
        const Extended b = operands.partner(a);
        check_arithmetic(a, b, add, sub, mul, div);
        const std::optional<Boost> p = to_boost(a), q = to_boost(b);
        if (!p || !q) continue;
        round_trip.note(isnan(a) || same_bits(from_boost(*p), a), shown(a));
        const long double x = hardware(a), y = hardware(b);
        const bool boost_order[] = {*p < *q, *p > *q, *p <= *q, *p >= *q, *p == *q, *p != *q};
        const bool our_order[] = {a < b, a > b, a <= b, a >= b, a == b, a != b};
        const bool x87_order[] = {x < y, x > y, x <= y, x >= y, x == y, x != y};
        order.note(std::equal(std::begin(our_order), std::end(our_order), std::begin(boost_order)) &&
                       (!has_x87 || std::equal(std::begin(our_order), std::end(our_order), std::begin(x87_order))),
                   shown(a) + ", " + shown(b));
    }
    for (const Checked* c : {&add, &sub, &mul, &div, &order, &round_trip}) expect_compared(*c, cases * 7 / 10);
}

TEST(ExtendedBoost, ChosenCasesAreBoosts) {
    Checked add{{"+"}}, sub{{"-"}}, mul{{"*"}}, div{{"/"}};
    for (const auto& [a, b] : chosen_pairs()) {
        check_arithmetic(a, b, add, sub, mul, div);
        check_arithmetic(b, a, add, sub, mul, div);
    }
    for (const Checked* c : {&add, &sub, &mul, &div}) expect_compared(*c, chosen_pairs().size());
}

// IEEE quad's bits, as long double is on ARM64: the sign and 15-bit exponent as the x87's (the same
// bias), then 112 bits of fraction.
struct QuadBits {
    uint64_t hi = 0, lo = 0;
};

// `v` exactly, with `rest` below its 64 bits (under half a unit of its last place is below 2^48).
QuadBits quad_bits(Extended v, uint64_t rest) {
    return {uint64_t{v.sign_exponent()} << 48 | (v.significand() << 1) >> 16, v.significand() << 49 | rest};
}

long double as_long_double(QuadBits q) {
    long double x = 0;
    static_assert(sizeof x >= 16);
    std::memcpy(&x, &q.lo, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &q.hi, 8);
    return x;
}

// A normal quad's value in Boost's 113-bit type, from its bits: exact.
using BoostQuad = boost::multiprecision::number<
    boost::multiprecision::backends::cpp_bin_float<113, boost::multiprecision::backends::digit_base_2, void, std::int16_t, -16382, 16383>,
    boost::multiprecision::et_off>;
BoostQuad boost_quad(QuadBits q) {
    const int e = static_cast<int>(q.hi >> 48 & 0x7FFF);
    const BoostQuad m = ldexp(BoostQuad((q.hi & ((uint64_t{1} << 48) - 1)) | uint64_t{1} << 48), 64) + BoostQuad(q.lo);
    const BoostQuad v = ldexp(m, e - bias - 112);
    return q.hi >> 63 ? BoostQuad(-v) : v;
}

TEST(ExtendedBoost, ConversionsAreBoostsBitForBit) {
    Operands operands(7);
    Checked to_float{{"to float"}}, to_double{{"to double"}}, truncated{{"truncated"}}, rounded{{"llrint"}},
        whole{{"trunc/floor/ceil/fabs"}}, kind{{"isnan/isinf/isfinite/isnormal/signbit"}}, scaled{{"frexp/ldexp"}},
        from_whole{{"from long long"}}, from_double{{"from double, float"}}, long_double{{"to and from long double"}};
    const uint64_t cases = operations(400'000) / 2;
    for (uint64_t i = 0; i < cases; ++i) {
        const Extended a = operands.any();
        const long double x = hardware(a);
        const int by = static_cast<int>(operands.pick(400)) - 200;
        const long long n = static_cast<long long>(operands.bits()) >> operands.pick(64);
        const double d = std::bit_cast<double>(operands.bits());
        const float s = std::bit_cast<float>(static_cast<uint32_t>(operands.bits()));
        const std::string in = shown(a);

        // From whole numbers, double and float: exact in all three.
        from_whole.note(agrees(Extended(n), Boost(n)) && agrees(Extended(-n), Boost(-n)) &&
                            agrees(Extended(static_cast<unsigned long long>(n)), Boost(static_cast<unsigned long long>(n))) &&
                            x87_agrees(Extended(n), static_cast<long double>(n)),
                        std::to_string(n));
        from_double.note(agrees(Extended(d), Boost(d)) && agrees(Extended(s), Boost(s)) &&
                             (std::isnan(d) || x87_agrees(Extended(d), static_cast<long double>(d))),
                         std::to_string(d));
        if (long_double_is_quad && !isnan(a)) {
            // Long double is wider here: to it is exact, the quad of the same bits; from it rounds.
            // Boost 1.81 is no reference for either directly: its long double of a value near the
            // least normal is 0, and its value of a long double drops the bits past its 64 (from
            // 1 + 2^-64 + 2^-112 it makes 1). It is for the quad's exact value in its 113-bit
            // type, rounded to 64 bits.
            long_double.note(bits_equal(to_long_double(a), as_long_double(quad_bits(a, 0))), "to long double " + in);
            const uint64_t rests[] = {operands.bits() >> 15, 0, uint64_t{1} << 48, (uint64_t{1} << 48) + 1, (uint64_t{1} << 48) - 1};
            const QuadBits q = quad_bits(a, rests[operands.pick(std::size(rests))]);
            const Extended r = from_long_double(as_long_double(q));
            if (isfinite(a) && exponent_field(a) != 0 && !near_underflow(r)) {
                long_double.note(agrees(r, Boost(boost_quad(q))), "from " + in + " and " + std::to_string(q.lo & ((uint64_t{1} << 49) - 1)));
            }
        }

        const std::optional<Boost> p = to_boost(a);
        if (!p) continue;
        to_float.note(same_or_both_nan(static_cast<float>(a), p->convert_to<float>()) &&
                          (!has_x87 || bits_equal(static_cast<float>(a), static_cast<float>(x))),
                      in);
        to_double.note(same_or_both_nan(static_cast<double>(a), p->convert_to<double>()) &&
                           (!has_x87 || bits_equal(static_cast<double>(a), static_cast<double>(x))),
                       in);
        if (has_x87 && !isnan(a)) long_double.note(same(a, to_long_double(a)) && same(from_long_double(x), x), in);
        if (isfinite(a) && fabs(a) < Extended(0x1p63)) {
            truncated.note(static_cast<long long>(a) == p->convert_to<long long>() &&
                               (!has_x87 || static_cast<long long>(a) == static_cast<long long>(x)),
                           in);
        }
        if (isfinite(a) && fabs(a) <= Extended(0x1p63) - Extended(1)) {
            rounded.note(llrint(a) == nearest_even(*p) && (!has_x87 || llrint(a) == std::llrint(x)), in);
        }
        whole.note(agrees(trunc(a), trunc(*p)) && agrees(floor(a), floor(*p)) && agrees(ceil(a), ceil(*p)) &&
                       agrees(fabs(a), fabs(*p)) &&
                       (!has_x87 || (same(trunc(a), std::trunc(x)) && same(floor(a), std::floor(x)) && same(ceil(a), std::ceil(x)))),
                   in);
        kind.note(isnan(a) == static_cast<bool>(isnan(*p)) && isinf(a) == static_cast<bool>(isinf(*p)) &&
                      isfinite(a) == static_cast<bool>(isfinite(*p)) && isnormal(a) == static_cast<bool>(isnormal(*p)) &&
                      (isnan(a) || signbit(a) == static_cast<bool>(signbit(*p))),
                  in);
        if (isfinite(a)) {
            int e1 = 0, e2 = 0;
            const Extended f = frexp(a, &e1);
            const Boost g = frexp(*p, &e2);
            const Extended r = ldexp(a, by);
            const bool ldexp_exact = !near_underflow(r) && !(is_zero(r) && !is_zero(a));
            scaled.note(agrees(f, g) && e1 == e2 && (!ldexp_exact || agrees(r, ldexp(*p, by))) &&
                            (!has_x87 || same(r, std::ldexp(x, by))),
                        in + " by " + std::to_string(by));
        }
    }
    for (const Checked* c : {&to_float, &to_double, &whole, &kind, &from_whole, &from_double, &long_double}) {
        expect_compared(*c, cases * 7 / 10);
    }
    // Only the finite operands inside long long's range, and those that Boost holds.
    for (const Checked* c : {&truncated, &rounded, &scaled}) expect_compared(*c, cases / 5);
}

}  // namespace
