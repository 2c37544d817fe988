#include "frame_geometry.h"

#include <cmath>

#include "fit.h"
#include "krivon1.h"
#include "view_state.h"

namespace {

// A step that has underflowed in single precision (zero or subnormal) is taken again at working
// precision from the range's ends; only a range of one value is left without a step.
AxisMap axis_map(float start, float end, float stored_step, int max_pixel, int64_t middle) {
    AxisMap map;
    real step = stored_step;
    if (!std::isnormal(stored_step)) step = working::fabs(static_cast<real>(end) - start) / max_pixel;
    if (working::isnormal(step) && step > 0) {
        map.step = step;
        map.zero_at = -trunc64(start / step);
        return map;
    }
    map.flat = true;
    map.flat_value = start;
    map.flat_at = middle;
    map.places_zero = start == 0;
    map.zero_at = middle;
    return map;
}

}  // namespace

AxisMap x_axis_map(int max_column) { return axis_map(x_start, x_end, krok_x, max_column, max_column / 2); }

// A flat y range is drawn in row max_row / 2, rounded down: that row's height.
AxisMap y_axis_map(int max_row) { return axis_map(y_start, y_end, krok_y, max_row, max_row - max_row / 2); }

int64_t curve_height_of(const AxisMap& y, real v) {
    if (y.flat) return y.flat_at;
    return working::trunc_quotient_sum(v, y.step, y.zero_at);
}

int64_t curve_height(const AxisMap& y, int column) { return curve_height_of(y, column_samples()[static_cast<size_t>(column)]); }
