// The numbers along a ruler beside the picture: which values get a tick and what each is labelled.
// Pure and shared by every back end; where a tick stands on the picture is the frame's own mapping
// of its value (the frame loop places them, frame_rulers.h), never a formula here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Ticks stand at least this many picture pixels apart: 8 characters of the 8 x 8 font at the
// picture's own scale. A ruler's text is drawn at most at the picture's scale, so labels placed
// this far apart never meet.
inline constexpr int ruler_least_gap = 64;

// A tick step m x 10^e, m one of 1, 2 and 5.
struct RulerStep {
    int mantissa = 1;
    int exponent = 0;
    long double value() const;
};

struct RulerTick {
    long double value;  // k x step, exact for a whole step, the nearest long double otherwise
    std::string label;  // the shortest decimal that tells it from its neighbours
};

// The smallest step of 1, 2 or 5 x 10^n whose ticks stand at least ruler_least_gap pixels apart on an
// axis of `units_per_pixel` and, when `labels_along` (the labels side by side along the axis, as
// under the picture), also as far apart as the longest label and two characters more. A step that is
// not a positive finite number gives {1, 0}.
RulerStep ruler_step(long double lo, long double hi, long double units_per_pixel, bool labels_along);

// Every multiple of `step` from lo to hi, both included, in increasing order, with its label; none
// when lo > hi, either end is not finite, or the range holds more than 1000 of them.
std::vector<RulerTick> ruler_values(long double lo, long double hi, RulerStep step);

// The label of k x step: the exact decimal of the tick's value, without trailing zeros, in the fixed
// or the scientific form ("5e-07", "2.5e+19"), whichever is shorter (fixed on a tie), as the readout
// writes its numbers. Neighbours differ in it, since each is exact.
std::string ruler_label(int64_t k, RulerStep step);

// ruler_values(lo, hi, ruler_step(lo, hi, units_per_pixel, labels_along)).
std::vector<RulerTick> ruler_ticks(long double lo, long double hi, long double units_per_pixel, bool labels_along);
