// The characters a run of labels shows in each cell, against the labels written out one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "label_text.h"

namespace {

struct Cells {
    uint16_t sets[label_capacity] = {};
    size_t length = 0;
};

// Every label from lo to hi formatted and its characters gathered per cell.
Cells written_out(int64_t lo, int64_t hi) {
    Cells cells;
    for (int64_t v = lo;; ++v) {
        char text[label_capacity];
        const size_t n = format_label(static_cast<real>(v), text);
        for (size_t i = 0; i < n; ++i) cells.sets[i] = static_cast<uint16_t>(cells.sets[i] | 1u << label_symbol(text[i]));
        cells.length = std::max(cells.length, n);
        if (v == hi) break;
    }
    return cells;
}

std::string shown(const Cells& cells) {
    std::string out;
    for (size_t i = 0; i < cells.length; ++i) {
        out += '[';
        for (int s = 0; s <= minus_symbol; ++s) {
            if (cells.sets[i] >> s & 1) out += label_character(s);
        }
        out += ']';
    }
    return out;
}

TEST(LabelText, ARunsCharactersPerCellAreThoseOfEachLabel) {
    constexpr int64_t near_limit = (int64_t{1} << 62) - 5000;
    const struct {
        int64_t lo, hi;
    } runs[] = {
        {0, 0},        {7, 7},         {-7, -7},       {3, 6},          {8, 12},         {9, 10},
        {95, 105},     {99, 100},      {-101, -99},    {-5, 5},         {-12, 3},        {-1, 0},
        {0, 1},        {190, 210},     {199, 1234},    {5, 14},         {6, 15},         {16, 24},
        {997, 1003},   {-1003, -997},  {123456, 123465}, {123455, 123464}, {-99999, 100001},
        {near_limit, near_limit + 4999}, {-near_limit - 4999, -near_limit}, {999999999999999990, 1000000000000000010},
    };
    for (const auto& run : runs) {
        Cells computed;
        computed.length = add_label_characters(run.lo, run.hi, computed.sets);
        EXPECT_EQ(shown(computed), shown(written_out(run.lo, run.hi))) << run.lo << " .. " << run.hi;
    }
}

TEST(LabelText, ALabelIsTheDecimalTextOfItsWholeNumber) {
    const struct {
        real v;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-7, "-7"},
        {1234567, "1234567"},
        {0x1p63L, "9223372036854775808"},
        {-0x1p64L + 2048, "-18446744073709549568"},
        {0x1p64L, "18446744073709551616"},
        {0x1p64L + 0x1p12L, "18446744073709555712"},
        {4e19L, "40000000000000000000"},
        {0x1p100L + 0x1p37L, "1267650600228229401634142158848"},
        {123456789 * 0x1p70L, "145752050614077475913031745536"},
        {0x1p126L, "85070591730234615865843651857942052864"},
        {-(0x1p127L - 0x1p63L), "-170141183460469231722463931679029329920"},  // the largest below the bound
    };
    for (const auto& c : cases) {
        char text[label_capacity];
        const size_t n = format_label(c.v, text);
        EXPECT_EQ(std::string(text), c.text);
        EXPECT_EQ(n, std::string(c.text).size());
    }
}

// Beyond 2^64 a label is split at 10^19 by a reciprocal and a few steps of correction: against the
// exact decimal of the 128-bit whole number, at random and where the split is closest, at the
// multiples of 10^19 and one unit in the last place either side of them.
TEST(LabelText, LabelsFromTwoToTheSixtyFourOnAreTheirExactDecimals) {
    __extension__ using u128 = unsigned __int128;
    auto decimal = [](u128 n) {
        std::string digits;
        do {
            digits += static_cast<char>('0' + static_cast<int>(n % 10));
            n /= 10;
        } while (n != 0);
        return std::string(digits.rbegin(), digits.rend());
    };
    struct Whole {
        uint64_t significand;  // top bit set
        int shift;             // 1 .. 63: the value is significand * 2^shift
    };
    std::vector<Whole> wholes;
    std::mt19937_64 rng(29);
    for (int i = 0; i < 20000; ++i) wholes.push_back({rng() | uint64_t{1} << 63, 1 + static_cast<int>(rng() % 63)});
    const uint64_t five_to_19 = 19'073'486'328'125u;  // 10^19 = 5^19 * 2^19
    for (uint64_t k = 1; k < (uint64_t{1} << 20); k = k * 3 + 1) {
        uint64_t m = k * five_to_19;  // k * 10^19 = m * 2^19, normalized to a 64-bit significand
        int shift = 19;
        while (m >> 63 == 0) {
            m <<= 1;
            --shift;
        }
        if (shift < 1) continue;
        for (const uint64_t near : {m - 1, m, m + 1}) {
            if (near >> 63 != 0) wholes.push_back({near, shift});
        }
    }
    wholes.push_back({~uint64_t{0}, 63});  // the largest below 2^127
    int differing = 0;
    for (const Whole& w : wholes) {
        const u128 n = static_cast<u128>(w.significand) << w.shift;
        const real v = std::ldexp(static_cast<real>(w.significand), w.shift);
        for (const int sign : {1, -1}) {
            char text[label_capacity];
            const size_t length = format_label(sign * v, text);
            std::string expected = sign < 0 ? "-" : "";
            expected += decimal(n);
            if (std::string(text) != expected || length != expected.size()) {
                ADD_FAILURE() << w.significand << " * 2^" << w.shift << ": " << text << ", not " << expected;
                if (++differing == 5) return;
            }
        }
    }
}

TEST(LabelText, AddsToWhatTheCellsHold) {
    Cells cells;
    cells.sets[0] = 1u << label_symbol('7');
    cells.sets[3] = 1u << label_symbol('2');
    add_label_characters(10, 11, cells.sets);
    cells.length = 4;
    EXPECT_EQ(shown(cells), "[17][01][][2]");
}

}  // namespace
