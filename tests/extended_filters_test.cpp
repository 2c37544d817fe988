// The results the program's own type takes from double (extended_filters.h) against the same
// results computed in Extended: every result that the filter decides is the exact one, bit for
// bit, on random views and values and on operands chosen to land on or next to the roundings that
// decide them. The default run takes a few seconds; a longer one:
//     KRIVON_FILTER_CASES=50000000 build/tests/krivon_extended_filters_tests
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "extended_filters.h"
#include "seeded_random.h"
#include "working_precision.h"

static_assert(std::is_same_v<real, Extended>, "built on the program's own type");

namespace {

// The seeded stream, with the floats and Extendeds the cases are drawn from.
struct Random : SeededRandom {
    // A float of either sign with its exponent in [lo, hi] and random significand bits.
    float binade_float(int lo, int hi) {
        const auto exponent = static_cast<uint32_t>(between(lo, hi) + 127);
        const uint32_t bits = (static_cast<uint32_t>(next()) & 0x807FFFFFu) | exponent << 23;
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    // An Extended of either sign with its exponent in [lo, hi] and 64 random significand bits.
    Extended binade_extended(int lo, int hi) {
        const uint64_t sign = one_in(2) ? 0x8000u : 0;
        return Extended::from_bits(static_cast<uint16_t>(sign | static_cast<uint64_t>(between(lo, hi) + 16383)),
                                   next() | uint64_t{1} << 63);
    }
};

uint64_t cases() {
    const char* told = std::getenv("KRIVON_FILTER_CASES");
    return told ? std::strtoull(told, nullptr, 10) : 1'000'000;
}

// v moved by `steps` units in the last place of its significand, where that stays in its binade.
Extended nudged(Extended v, int steps) {
    const uint64_t s = v.significand() + static_cast<uint64_t>(static_cast<int64_t>(steps));
    if ((s >> 63) == 0 || (v.sign_exponent() & 0x7FFF) == 0 || (v.sign_exponent() & 0x7FFF) == 0x7FFF) return v;
    return Extended::from_bits(v.sign_exponent(), s);
}

float float_steps(float v, int steps) {
    for (; steps > 0; --steps) v = std::nextafter(v, INFINITY);
    for (; steps < 0; ++steps) v = std::nextafter(v, -INFINITY);
    return v;
}

std::string shown(Extended v) {
    char text[80];
    std::snprintf(text, sizeof text, "%Lg (%04x:%016llx)", to_long_double(v), v.sign_exponent(),
                  static_cast<unsigned long long>(v.significand()));
    return text;
}

// What one filter did over a run: how many results it decided, and the first it decided wrongly;
// apart, how many of the results within a screen's reach (those the frames use) it decided.
struct Tally {
    uint64_t tried = 0, decided = 0, wrong = 0, tried_in_reach = 0, decided_in_reach = 0;
    std::vector<std::string> first_wrong;
    void add(bool was_decided, bool right, const std::function<std::string()>& describe, bool in_reach = false) {
        ++tried;
        tried_in_reach += in_reach;
        if (!was_decided) return;
        ++decided;
        decided_in_reach += in_reach;
        if (right) return;
        if (++wrong <= 5) first_wrong.push_back(describe());
    }
    std::string report() const {
        std::string text = std::to_string(wrong) + " of " + std::to_string(decided) + " decided (" +
                           std::to_string(tried) + " tried) differ from Extended; " + std::to_string(decided_in_reach) +
                           " of " + std::to_string(tried_in_reach) + " within reach decided:";
        for (const std::string& line : first_wrong) text += "\n  " + line;
        return text;
    }
};

uint32_t bits_of(float v) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    return b;
}

// float(Extended(c) * a + b), the column's x.
void check_product_sum(Tally& tally, int c, float a, float b) {
    float filtered = 0;
    const bool decided = filtered_product_sum_to_float(c, a, b, filtered);
    const float exact = static_cast<float>(static_cast<Extended>(c) * a + b);
    tally.add(decided, bits_of(filtered) == bits_of(exact), [&] {
        char text[200];
        std::snprintf(text, sizeof text, "c %d, a %a, b %a: %a, Extended %a", c, static_cast<double>(a),
                      static_cast<double>(b), static_cast<double>(filtered), static_cast<double>(exact));
        return std::string(text);
    }, std::fabs(exact) >= 0x1p-40f && std::fabs(exact) <= 0x1p66f);
    // Whatever the filter decides, the function the program calls gives the exact bits.
    if (bits_of(working::product_sum_to_float(c, a, b)) != bits_of(exact)) tally.add(true, false, [] { return std::string("the fallback"); });
}

// trunc64(v / d), a grid position.
void check_quotient(Tally& tally, Extended v, Extended d) {
    int64_t filtered = 0;
    const bool decided = filtered_trunc_quotient(v, d, filtered);
    const int64_t exact = trunc64(v / d);
    tally.add(decided, filtered == exact, [&] {
        return "v " + shown(v) + ", d " + shown(d) + ": " + std::to_string(filtered) + ", Extended " + std::to_string(exact);
    }, exact >= -(1 << 20) && exact <= (1 << 20));
    if (working::trunc_quotient(v, d) != exact) tally.add(true, false, [] { return std::string("the fallback"); });
}

// trunc64(v / d + n), a curve height.
void check_quotient_sum(Tally& tally, Extended v, Extended d, int64_t n) {
    int64_t filtered = 0;
    const bool decided = filtered_trunc_quotient_sum(v, d, n, filtered);
    const int64_t exact = trunc64(v / d + static_cast<Extended>(n));
    tally.add(decided, filtered == exact, [&] {
        return "v " + shown(v) + ", d " + shown(d) + ", n " + std::to_string(n) + ": " + std::to_string(filtered) +
               ", Extended " + std::to_string(exact);
    }, exact >= -(1 << 20) && exact <= (1 << 20));
    if (working::trunc_quotient_sum(v, d, n) != exact) tally.add(true, false, [] { return std::string("the fallback"); });
}

// v against the running extreme of the fit, a float.
void check_order(Tally& tally, Extended v, float f) {
    int filtered = 0;
    const bool decided = filtered_order_to_float(v, f, filtered);
    const int exact = v > f ? 1 : v < f ? -1 : 0;
    tally.add(decided, filtered == exact, [&] {
        char text[120];
        std::snprintf(text, sizeof text, ", f %a: %d, Extended %d", static_cast<double>(f), filtered, exact);
        return "v " + shown(v) + text;
    }, true);
    if (working::greater_than_float(v, f) != (v > f) || working::less_than_float(v, f) != (v < f)) {
        tally.add(true, false, [] { return std::string("the fallback"); });
    }
}

// The product of two doubles, as the function's sine and square.
void check_product(Tally& tally, double a, double b) {
    Extended filtered;
    const bool decided = filtered_product_of_doubles(a, b, filtered);
    const Extended exact = static_cast<Extended>(a) * static_cast<Extended>(b);
    const auto same = [](Extended x, Extended y) { return x.sign_exponent() == y.sign_exponent() && x.significand() == y.significand(); };
    tally.add(decided, same(filtered, exact), [&] {
        char text[120];
        std::snprintf(text, sizeof text, "a %a, b %a: ", a, b);
        return text + shown(filtered) + ", Extended " + shown(exact);
    }, true);
    if (!same(working::product_of_doubles(a, b), exact)) tally.add(true, false, [] { return std::string("the fallback"); });
}

// ceil_whole(k * step) or floor_whole(k * step), the grid's first and last whole number of a position.
void check_whole_of_product(Tally& tally, int64_t k, Extended step, bool up) {
    Extended filtered;
    const bool decided = filtered_whole_of_product(k, step, up, filtered);
    const Extended product = static_cast<Extended>(k) * step;
    const Extended exact = up ? ceil_whole(product) : floor_whole(product);
    const auto same = [](Extended x, Extended y) { return x.sign_exponent() == y.sign_exponent() && x.significand() == y.significand(); };
    tally.add(decided, same(filtered, exact), [&] {
        return "k " + std::to_string(k) + ", step " + shown(step) + (up ? ", up: " : ", down: ") + shown(filtered) +
               ", Extended " + shown(exact);
    }, k > -(1 << 20) && k < (1 << 20) && step > 0 && (step.significand() << 24) == 0);
    const Extended called = up ? working::ceil_of_product(k, step) : working::floor_of_product(k, step);
    if (!same(called, exact)) tally.add(true, false, [] { return std::string("the fallback"); });
}

// The view's ends as the keys and --view give them: within ±2.6e19, from 2^-30 up, or zero.
float view_end(Random& r) { return r.one_in(40) ? 0.0f : r.binade_float(-30, 64); }

// The view's step as the fit forms it: the width over 639 columns, at working precision.
float view_step(float start, float end) {
    return static_cast<float>(fabs(static_cast<Extended>(end) - static_cast<Extended>(start)) / 639);
}

// f(x) = sin(x) * x^2 / 4 as the program samples it.
Extended sample_of(float x) {
    const double s = std::sin(static_cast<double>(x));
    const double p = static_cast<double>(x) * static_cast<double>(x);
    return static_cast<Extended>(s) * static_cast<Extended>(p) / static_cast<Extended>(4.0f);
}

// Values at the edges of double's range and of its rounding: last bits just below, at and above
// half of double's spacing (a tie to even either way), and all ones, which rounds into the next binade.
const Extended special_extendeds[] = {
    Extended::from_bits(0x3FFF, ~uint64_t{0}), Extended::from_bits(0x3FFF, 0x8000000000000400u),
    Extended::from_bits(0x3FFF, 0x8000000000000C00u), Extended::from_bits(0xBFFF, 0x80000000000003FFu),
    Extended::from_bits(0x3FFF, 0x8000000000000401u), Extended::from_bits(0x4030, 0xC000000000000400u),
    ldexp(Extended(1), 1023), ldexp(Extended(1), 1024), ldexp(Extended(1), 1022), ldexp(Extended(1), -1022),
    ldexp(Extended(1), -1023), ldexp(Extended(1), -900), ldexp(Extended(1), 900), Extended::from_bits(0x43FE, ~uint64_t{0})};

const float special_floats[] = {0.0f, -0.0f, INFINITY, -INFINITY, NAN, 0x1p-149f, -0x1p-149f, 0x1p-126f,
                                0x1.fffffep-127f, 0x1.fffffep127f, -0x1.fffffep127f, 0x1p127f, 1.0f, 2.6e19f};

}  // namespace

TEST(ExtendedFilters, ColumnAbscissaIsExtendedsOnRandomViews) {
    Random r{1};
    Tally tally;
    for (uint64_t i = 0; i < cases(); ++i) {
        // A view between two ends, a narrow one near the zoom limit, or a random step.
        float start = view_end(r), end = view_end(r);
        if (r.one_in(3)) end = float_steps(start, static_cast<int>(r.between(1, 2000)));
        float step = view_step(start, end);
        if (r.one_in(4)) step = r.binade_float(-40, 60);
        const int column = static_cast<int>(r.one_in(1000) ? r.between(-(1 << 29) - 5, (1 << 29) + 5) : r.between(0, 639));
        check_product_sum(tally, column, step, start);
    }
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
    // The filter is worth having: it decides nearly every column the frames use itself.
    EXPECT_GT(tally.decided_in_reach, tally.tried_in_reach / 100 * 99) << tally.report();
}

TEST(ExtendedFilters, ColumnAbscissaIsExtendedsNextToFloatMidpoints) {
    Random r{2};
    Tally tally;
    for (uint64_t i = 0; i < cases(); ++i) {
        // c * a aimed at b plus an odd number of half float steps, a within a few steps of that.
        const float b = r.one_in(2) ? r.binade_float(-30, 64) : r.binade_float(-126, 127);
        const int c = static_cast<int>(r.one_in(4) ? int64_t{1} << r.between(0, 9) : r.between(1, 639));
        const int halves = static_cast<int>(2 * r.between(-3, 3) + 1);
        const Extended target = static_cast<Extended>(halves) * (static_cast<Extended>(std::nextafter(std::fabs(b), INFINITY)) - fabs(static_cast<Extended>(b))) / 2;
        const float a = float_steps(static_cast<float>(target / c), static_cast<int>(r.between(-2, 2)));
        check_product_sum(tally, c, a, b);
        check_product_sum(tally, -c, -a, b);
    }
    // The case double rounding gets wrong, worked out: 683 * a = 1 + 2^-33, on 2^24 lands next to
    // the midpoint 2^24 + 1, which double rounds to, and then to 2^24; Extended to 2^24 + 2.
    check_product_sum(tally, 683, 12576771 * 0x1p-33f, 0x1p24f);
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
}

TEST(ExtendedFilters, ColumnAbscissaIsExtendedsAtTheEdges) {
    Random r{3};
    Tally tally;
    const int columns[] = {0, 1, -1, 639, (1 << 29) - 1, -(1 << 29) + 1, 1 << 29, -(1 << 29), INT32_MAX, INT32_MIN};
    for (float a : special_floats) {
        for (float b : special_floats) {
            for (int c : columns) check_product_sum(tally, c, a, b);
        }
    }
    // Sums among float's subnormals and zero, which double takes as they are.
    for (uint64_t i = 0; i < cases() / 10; ++i) {
        const auto subnormal = [&] {
            const uint32_t bits = static_cast<uint32_t>(r.next()) & (0x80000000u | ((uint32_t{1} << r.between(1, 23)) - 1));
            float v;
            std::memcpy(&v, &bits, 4);
            return v;
        };
        const float b = subnormal(), a = subnormal();
        check_product_sum(tally, static_cast<int>(r.between(-639, 639)), a, b);
        check_product_sum(tally, static_cast<int>(r.between(-2, 2)), a, -a);
    }
    // Sums around float's least normal and largest values, where the midpoints change.
    for (uint64_t i = 0; i < cases() / 10; ++i) {
        const float b = r.one_in(2) ? r.binade_float(-127, -124) : r.binade_float(125, 127);
        const float a = r.binade_float(-160, 120);
        check_product_sum(tally, static_cast<int>(r.between(-639, 639)), r.one_in(2) ? a : b / -static_cast<float>(r.between(1, 639)), b);
    }
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
}

TEST(ExtendedFilters, GridPositionIsExtendedsOnRandomValues) {
    Random r{4};
    Tally tally;
    for (uint64_t i = 0; i < cases(); ++i) {
        // A whole number of the view's range over the step: a float, or one taken at working precision.
        const float end = view_end(r);
        const Extended v = trunc(static_cast<Extended>(end) * static_cast<Extended>(r.binade_float(-20, 0)));
        const Extended step = r.one_in(3) ? r.binade_extended(-100, 40) : static_cast<Extended>(r.binade_float(-100, 40));
        check_quotient(tally, v, fabs(step));
    }
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
    EXPECT_GT(tally.decided_in_reach, tally.tried_in_reach / 100 * 99) << tally.report();
}

TEST(ExtendedFilters, GridPositionIsExtendedsNextToWholeQuotients) {
    Random r{5};
    Tally tally;
    for (uint64_t i = 0; i < cases(); ++i) {
        // v = k * d, rounded, then moved a few units either way; or a whole number next to k * d.
        const auto k = static_cast<int64_t>(r.between(-(INT64_C(1) << 52), INT64_C(1) << 52) >> r.between(0, 52));
        const Extended d = r.one_in(2) ? static_cast<Extended>(std::fabs(r.binade_float(-40, 40))) : fabs(r.binade_extended(-40, 40));
        const Extended product = static_cast<Extended>(k) * d;
        const int steps = static_cast<int>(r.between(-3, 3));
        check_quotient(tally, nudged(product, steps), d);
        check_quotient(tally, trunc(product) + static_cast<Extended>(steps), d);
    }
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
}

TEST(ExtendedFilters, GridPositionIsExtendedsAtTheEdges) {
    Tally tally;
    std::vector<Extended> values = {Extended(0), -Extended(0), Extended(1), Extended(-1), Extended(0x1p52), Extended(-0x1p52),
                                    Extended(0x1p63), ldexp(Extended(1), 13000), ldexp(Extended(1), -13000)};
    for (float f : special_floats) values.push_back(f);
    for (Extended e : special_extendeds) values.push_back(e);
    for (const Extended v : std::vector<Extended>(values)) {
        for (int steps = -2; steps <= 2; ++steps) values.push_back(nudged(v, steps));
    }
    for (const Extended v : values) {
        for (const Extended d : values) check_quotient(tally, v, d);
    }
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
}

TEST(ExtendedFilters, CurveHeightIsExtendedsOnRandomSamples) {
    Random r{6};
    Tally tally;
    for (uint64_t i = 0; i < cases(); ++i) {
        // A sample of the function within the view's limits, the y step of a range about it (a
        // float, or at working precision as where the float has underflowed), and the height of
        // zero in that range.
        const float x = r.binade_float(-30, 64);
        const Extended v = sample_of(x);
        const Extended span = fabs(v) * static_cast<Extended>(std::fabs(r.binade_float(-8, 8)));
        const Extended step = r.one_in(4) ? span / 479 : static_cast<Extended>(static_cast<float>(span / 479));
        const int64_t zero_at = r.one_in(8) ? r.between(-(INT64_C(1) << 53), INT64_C(1) << 53) : r.between(-2000, 2000);
        check_quotient_sum(tally, v, step, zero_at);
    }
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
    EXPECT_GT(tally.decided_in_reach, tally.tried_in_reach / 100 * 99) << tally.report();
}

TEST(ExtendedFilters, CurveHeightIsExtendedsNextToWholeHeights) {
    Random r{7};
    Tally tally;
    for (uint64_t i = 0; i < cases(); ++i) {
        // v / d + n aimed at a whole height m: v = (m - n) * d rounded, then moved a few units.
        const int64_t m = r.one_in(4) ? r.between(-4, 4) : r.between(-(INT64_C(1) << 40), INT64_C(1) << 40) >> r.between(0, 40);
        const int64_t n = r.one_in(4) ? 0 : r.between(-(INT64_C(1) << 40), INT64_C(1) << 40) >> r.between(0, 40);
        const Extended d = r.one_in(2) ? static_cast<Extended>(std::fabs(r.binade_float(-60, 60))) : fabs(r.binade_extended(-60, 60));
        const Extended v = static_cast<Extended>(m - n) * d;
        const int steps = static_cast<int>(r.between(-3, 3));
        check_quotient_sum(tally, nudged(v, steps), d, n);
        // And a sample just off zero, whose quotient vanishes beside n.
        check_quotient_sum(tally, r.binade_extended(-200, -20), d, n);
    }
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
}

TEST(ExtendedFilters, CurveHeightIsExtendedsAtTheEdges) {
    Tally tally;
    std::vector<Extended> values = {Extended(0), -Extended(0), Extended(1), Extended(-1), Extended(0x1p52), Extended(-0x1p52),
                                    ldexp(Extended(1), 13000), ldexp(Extended(1), -13000), Extended(0x1p-1022), Extended(0x1p-1074)};
    for (float f : special_floats) values.push_back(f);
    for (Extended e : special_extendeds) values.push_back(e);
    for (const Extended v : std::vector<Extended>(values)) {
        for (int steps = -2; steps <= 2; ++steps) values.push_back(nudged(v, steps));
    }
    const int64_t heights[] = {0, 1, -1, 479, INT64_C(1) << 52, -(INT64_C(1) << 52), (INT64_C(1) << 52) + 1,
                               -(INT64_C(1) << 52) - 1, INT64_MAX, INT64_MIN};
    for (const Extended v : values) {
        for (const Extended d : values) {
            for (int64_t n : heights) check_quotient_sum(tally, v, d, n);
        }
    }
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
}

TEST(ExtendedFilters, SampleOrderIsExtendedsNextToTheExtreme) {
    Random r{8};
    Tally tally;
    for (uint64_t i = 0; i < cases(); ++i) {
        // A sample against another's float, against its own, and moved a few units from that.
        const Extended v = sample_of(r.binade_float(-30, 64));
        const Extended w = sample_of(r.binade_float(-30, 64));
        check_order(tally, v, static_cast<float>(w));
        check_order(tally, v, static_cast<float>(v));
        const float f = static_cast<float>(v);
        check_order(tally, nudged(static_cast<Extended>(f), static_cast<int>(r.between(-3, 3))), f);
    }
    for (float f : special_floats) {
        for (float g : special_floats) check_order(tally, static_cast<Extended>(g), f);
        for (Extended e : special_extendeds) check_order(tally, e, f);
    }
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
    // Only a sample whose double is the extreme itself is left to Extended: a third of these.
    EXPECT_GT(tally.decided_in_reach, tally.tried_in_reach / 100 * 60) << tally.report();
}

TEST(ExtendedFilters, ProductOfDoublesIsExtendeds) {
    Random r{9};
    Tally tally;
    for (uint64_t i = 0; i < cases(); ++i) {
        // The function's sine and square, random doubles, and products of two whole numbers of 32
        // or 33 bits, which often need 65: ties, and their neighbours, for rounding to 64 bits.
        const float x = r.binade_float(-30, 64);
        check_product(tally, std::sin(static_cast<double>(x)), static_cast<double>(x) * static_cast<double>(x));
        const auto random_double = [&](int lo, int hi) {
            const double m = 1 + static_cast<double>(r.next() >> 12) * 0x1p-52;
            return std::ldexp(r.one_in(2) ? m : -m, static_cast<int>(r.between(lo, hi)));
        };
        check_product(tally, random_double(-500, 500), random_double(-500, 500));
        const auto whole = [&] { return static_cast<double>((r.next() >> 31) | 1u) * (r.one_in(2) ? 1 : -1); };
        const double c = std::ldexp(whole(), static_cast<int>(r.between(-200, 200))), d = whole();
        check_product(tally, c, d);
        check_product(tally, std::nextafter(c, 0.0), d);
    }
    // Products just below a power of two, where Extended decides, and the edges of the ranges.
    check_product(tally, 1 + 0x1p-30, 1 - 0x1p-30);
    const double edges[] = {0.0, -0.0, 1.0, -1.0, 0x1p-1022, 0x1p-1074, 0x1p900, 0x1p-900, 0x1.fffffffffffffp1023,
                            0x1p-450, 0x1p450, 0x1.fffffffffffffp449, INFINITY, NAN};
    for (double a : edges) {
        for (double b : edges) check_product(tally, a, b);
    }
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
    EXPECT_GT(tally.decided_in_reach, tally.tried_in_reach / 100 * 99) << tally.report();
}

TEST(ExtendedFilters, WholeOfProductIsExtendedsOnRandomSteps) {
    Random r{10};
    Tally tally;
    for (uint64_t i = 0; i < cases(); ++i) {
        // A pixel count from the screen's zero, of any length up to 2^54; a float's step, one with
        // more significant bits (up to the 53 the product may have, and past them), or any Extended.
        const int64_t k = r.between(-(INT64_C(1) << 54), INT64_C(1) << 54) >> r.between(0, 54);
        Extended step = static_cast<Extended>(r.binade_float(-100, 64));
        if (r.one_in(3)) {
            const int bits = static_cast<int>(r.between(1, 64));
            step = Extended::from_bits(step.sign_exponent(), (r.next() | uint64_t{1} << 63) & ~uint64_t{0} << (64 - bits));
        }
        if (r.one_in(10)) step = r.binade_extended(-1000, 1000);
        const bool up = r.one_in(2);
        check_whole_of_product(tally, k, step, up);
        check_whole_of_product(tally, k, fabs(step), up);
    }
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
    // A float's step and a screen's pixels: always decided in double.
    EXPECT_EQ(tally.decided_in_reach, tally.tried_in_reach) << tally.report();
}

TEST(ExtendedFilters, WholeOfProductIsExtendedsAtTheEdges) {
    Tally tally;
    // Products whose ceiling or floor is a zero of either sign (-1 * 0.5 up), whole products, the
    // ends of the bits the product may need and of the step's range, and huge products.
    std::vector<int64_t> ks = {0, 1, -1, 2, -2, 3, -3, 639, -639, INT64_C(1) << 52, -(INT64_C(1) << 52),
                               (INT64_C(1) << 53) - 1, -(INT64_C(1) << 53) + 1, INT64_C(1) << 53, -(INT64_C(1) << 53),
                               INT64_C(1) << 62, INT64_MAX, INT64_MIN, INT64_MIN + 1};
    std::vector<Extended> steps = {Extended(0.5), Extended(-0.5), Extended(0.25), Extended(1.5), Extended(0x1p-30),
                                   Extended(0x1.fffffffffffffp0), Extended(0x1.ffffffffffffep-1), Extended(0x1p62),
                                   Extended(0x1p10), ldexp(Extended(1), -1074), ldexp(Extended(3), -1100)};
    for (float f : special_floats) steps.push_back(f);
    for (Extended e : special_extendeds) steps.push_back(e);
    for (const Extended v : std::vector<Extended>(steps)) {
        for (int n = -2; n <= 2; ++n) steps.push_back(nudged(v, n));
    }
    for (const int64_t k : std::vector<int64_t>(ks)) {
        for (int64_t n = -2; n <= 2; ++n) {
            if ((n < 0 && k >= INT64_MIN - n) || (n > 0 && k <= INT64_MAX - n)) ks.push_back(k + n);
        }
    }
    for (const int64_t k : ks) {
        for (const Extended step : steps) {
            check_whole_of_product(tally, k, step, true);
            check_whole_of_product(tally, k, step, false);
            check_whole_of_product(tally, k, -step, true);
            check_whole_of_product(tally, k, -step, false);
        }
    }
    EXPECT_EQ(tally.wrong, 0u) << tally.report();
}
