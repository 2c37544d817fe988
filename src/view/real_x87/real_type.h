// Working precision where long double is the x87's extended format: the hardware's own type, and
// <cmath>'s functions for it.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

using real = long double;

namespace working {
// |v| = significand * 2^exponent with the significand's top bit set, for a normal v: its fields.
inline void decompose(real v, uint64_t& significand, int& exponent) {
    uint16_t sign_exponent = 0;
    std::memcpy(&significand, &v, 8);
    std::memcpy(&sign_exponent, reinterpret_cast<const char*>(&v) + 8, 2);
    exponent = (sign_exponent & 0x7FFF) - 16383 - 63;
}
inline long double to_long_double(real v) { return v; }
inline real from_long_double(long double v) { return v; }
using std::ceil;
using std::fabs;
using std::floor;
using std::frexp;
using std::isfinite;
using std::isnan;
using std::isnormal;
using std::ldexp;
using std::llrint;
using std::signbit;
using std::to_chars;  // the shortest decimal that reads back as the same value
using std::trunc;
}  // namespace working
