// Working precision where long double is not the x87's extended format: the program's own type,
// bit for bit what the x87 gives, and its functions.
#pragma once

#include <cmath>
#include <cstdint>

#include "extended.h"

using real = Extended;

namespace working {
using ::from_long_double;
// |v| = significand * 2^exponent with the significand's top bit set, for a normal v: its fields.
inline void decompose(real v, uint64_t& significand, int& exponent) {
    significand = v.significand();
    exponent = (v.sign_exponent() & 0x7FFF) - 16383 - 63;
}
using ::to_long_double;
using ::ceil;
using ::fabs;
using ::floor;
using ::frexp;
using ::isfinite;
using ::isnan;
using ::isnormal;
using ::ldexp;
using ::llrint;
using ::signbit;
using ::to_chars;  // exact, in hexadecimal
using ::trunc;
}  // namespace working
