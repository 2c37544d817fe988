// The characters a run of labels shows in each cell, against the labels written out one by one.
#include <gtest/gtest.h>

#include <string>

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

TEST(LabelText, AddsToWhatTheCellsHold) {
    Cells cells;
    cells.sets[0] = 1u << label_symbol('7');
    cells.sets[3] = 1u << label_symbol('2');
    add_label_characters(10, 11, cells.sets);
    cells.length = 4;
    EXPECT_EQ(shown(cells), "[17][01][][2]");
}

}  // namespace
