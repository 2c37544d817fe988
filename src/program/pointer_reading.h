// The value under the pointer: what the frame on the screen shows at one of its pixel columns.
#pragma once

#include <string>

#include "working_precision.h"

struct PointerReading {
    float x = 0;  // the x the frame samples at the column (sample_x)
    real y = 0;   // krivon1(x), at working precision
};

// The reading of picture column `column` (0 .. maxx) of the fitted view: the frame's own sample.
PointerReading pointer_reading(int column);

// "at x X, f(x) Y": X the shortest decimal that reads back as the float x, Y the shortest that
// reads back as the double nearest to y (the working precision's extra bits are not shown).
std::string pointer_text(const PointerReading& reading);

// pointer_text(pointer_reading(column)), "" for a column off the picture: what the back ends call
// while the frame loop waits for a key, when the fitted view is the frame on the screen.
std::string pointer_text_at(int column);
