// Working precision where long double is the x87's extended format: the hardware's own type, and
// <cmath>'s functions for it.
#pragma once

#include <charconv>
#include <cmath>

using real = long double;

namespace working {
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
