// Arithmetic on real values is carried out in extended precision (64-bit significand, the x87's
// format) and rounded to single precision only where a value is stored in a float. `real` is
// long double where that is the x87's format and the program's own Extended elsewhere (the build
// chooses the header real_type.h); working::fabs, working::trunc ... are the functions for it, and
// rounded_results.h (the same choice) has the few results that only a rounding decides, which the
// own type takes from double where that is proven to decide them alike.
#pragma once

#include <cmath>
#include <cstdint>

#include "real_type.h"

// Truncates toward zero. The view keeps every pixel value far inside ±2^62; beyond that the
// result saturates and NaN gives 0, so the conversion is defined whatever it is handed.
inline int64_t trunc64(real v) {
    const real limit = 0x1p62;
    if (!(v == v)) return 0;
    if (v >= limit) return INT64_C(1) << 62;
    if (v <= -limit) return -(INT64_C(1) << 62);
    // Rounding to nearest needs no change of the x87 rounding mode, which a plain conversion makes
    // on every call; where it rounded away from zero, step back.
    int64_t r = working::llrint(v);
    if (v >= 0 && static_cast<real>(r) > v) --r;
    if (v < 0 && static_cast<real>(r) < v) ++r;
    return r;
}

// std::ceil and std::floor for working precision, without the two changes of the x87 rounding mode
// they make on every call (the grid takes one for each of its lines): rounded to nearest, then
// stepped. From 2^62 on every long double with a 64-bit significand is a whole number already;
// NaN and infinities are returned as they are.
inline real ceil_whole(real v) {
    if (!(working::fabs(v) < real(0x1p62))) return v;
    const auto r = static_cast<real>(working::llrint(v));
    return r < v ? r + 1 : r;
}

inline real floor_whole(real v) {
    if (!(working::fabs(v) < real(0x1p62))) return v;
    const auto r = static_cast<real>(working::llrint(v));
    return r > v ? r - 1 : r;
}

// A pixel coordinate for the surface's 16-bit calls, saturated, so that a point beyond the 16-bit
// range stays beyond the screen on the same side; line() clips the rest. The curve passes its
// points unclipped: its heights stay within a screen's height of the screen.
constexpr int16_t to_coord16(int64_t v) {
    if (v > INT16_MAX) return INT16_MAX;
    if (v < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(v);
}

#include "rounded_results.h"
