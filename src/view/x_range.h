// An x range: the part of the x axis a view shows, from `start` to `end`.
#pragma once

#include "working_precision.h"

struct XRange {
    float start, end;
    bool operator==(const XRange&) const = default;
};

// Where every run starts unless told otherwise: x from -5 to 5.
inline constexpr XRange initial_view{-5.0f, 5.0f};

// The distance between two ends, by the signs of the ends, as the fit measures the x width and
// the y height: a range wholly at or above zero |start - end|, wholly below zero
// ||start| - |end||, across zero |start| + end, and a reversed one (start at or above zero, end
// below it) start + |end|.
inline real range_width(float start, float end) {
    const real s = start, e = end;
    if (s >= 0 && e >= 0) return working::fabs(s - e);
    if (s < 0 && e < 0) return working::fabs(working::fabs(s) - working::fabs(e));
    if (s < 0 && e >= 0) return working::fabs(s) + e;
    return s + working::fabs(e);
}

// The width the fit stores in x_vzd for `range`, in single precision.
inline float x_width(XRange range) { return static_cast<float>(range_width(range.start, range.end)); }
