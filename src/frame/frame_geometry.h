// Where values land on the screen in the current frame: grid positions, the axes' offsets, the
// curve's heights. Everything here is 64-bit or working precision, so nothing wraps at any view.
#pragma once

#include <cstdint>

#include "working_precision.h"

// One direction of the view: x (pixel columns) or y (heights, pixel rows counted up from maxy).
struct AxisMap {
    real step = 0;         // units per pixel, > 0 unless flat
    int64_t zero_at = 0;   // position of the value 0: B for x, A for y
    bool places_zero = true;  // zero_at is the position of 0; false only for a flat range of another value
    bool flat = false;     // the range is a single value: every sample is equal
    real flat_value = 0;
    int64_t flat_at = 0;   // the position that value is drawn at: the middle pixel

    // The grid position of a whole number v: zero_at + trunc(v / step). The quotient is truncated
    // on its own, so that values of opposite sign sit at equal distances from the axis.
    int64_t grid_position(real v) const { return flat ? flat_at : zero_at + working::trunc_quotient(v, step); }
};

// The x map from x_start, x_end and krok_x, for a screen whose last column is `max_column`.
AxisMap x_axis_map(int max_column);

// The y map from y_start, y_end and krok_y, for a screen whose last row is `max_row`.
AxisMap y_axis_map(int max_row);

// The height the curve gives the value v: trunc(v / step + A). The sum is truncated, so a negative
// value with a fractional quotient lies one row below its grid line.
int64_t curve_height_of(const AxisMap& y, real v);

// The curve's height at pixel column `column` (0 .. maxx - 1), whose x is sample_x(column): from
// the view's samples, shared with the fit.
int64_t curve_height(const AxisMap& y, int column);
