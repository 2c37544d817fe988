// The operands the tests of Extended run through it and through a reference (the x87 itself, and
// Boost.Multiprecision): one seeded source, so that every reference sees the same cases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "extended.h"

// "ssss:ssssssssssssssss": sign and exponent, then the significand, in hexadecimal.
std::string shown(Extended v);

// How many operations a test runs: KRIVON_EXTENDED_OPERATIONS if set, else `usual`.
uint64_t operations(uint64_t usual);

// Operands of every kind the hardware takes: normals across the whole range and near one another,
// subnormals, zeros, infinities, NaN, whole numbers near 2^63, values a conversion rounds at a tie.
class Operands {
public:
    explicit Operands(uint64_t seed) : random_(seed) {}

    Extended any();
    // Near `v`: the same exponent or a few apart, so that subtraction cancels and alignment shifts
    // reach 64 bits and beyond.
    Extended near(Extended v);
    // The second operand of a pair whose first is `a`: near it or anything.
    Extended partner(Extended a) { return pick(2) ? near(a) : any(); }

    uint64_t bits() { return random_(); }
    unsigned pick(size_t n) { return static_cast<unsigned>(random_() % n); }

private:
    uint64_t normal() { return bits() | uint64_t{1} << 63; }
    std::mt19937_64 random_;
};

// Pairs named for the faults they would show: an addition of opposite signs 65 exponents apart
// (one unit in the last place too near zero in a well-known library), a product at a tie,
// quotients that round at the smallest and largest values.
const std::vector<std::pair<Extended, Extended>>& chosen_pairs();

// Counts the mismatches of one operation and reports the first few.
struct Mismatch {
    std::string what;
    int count = 0;
    void note(bool ok, const std::string& detail) {
        if (ok) return;
        if (count++ < 5) ADD_FAILURE() << what << ": " << detail;
    }
};
