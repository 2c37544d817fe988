#include "fit.h"

#include <cmath>

#include "graphics.h"
#include "krivon1.h"
#include "view_state.h"
#include "x_range.h"

float sample_x(int column) { return static_cast<float>(static_cast<real>(column) * krok_x + x_start); }

namespace {

// The sample of column 0, replaced by each later sample that `replaces` it: strictly greater for
// f_max, strictly smaller for f_min, so that an equal sample leaves the running extreme.
template <typename Replaces>
float sampled_extreme(Replaces replaces) {
    float jx1 = static_cast<float>(krivon1(x_start));
    for (int16_t ix1 = 1; ix1 < getmaxx(); ++ix1) {
        const real y = krivon1(sample_x(ix1));
        if (replaces(y, jx1)) jx1 = static_cast<float>(y);
    }
    return jx1;
}

}  // namespace

float f_max() { return sampled_extreme([](real y, float jx1) { return y > jx1; }); }

float f_min() { return sampled_extreme([](real y, float jx1) { return y < jx1; }); }

void fit_view() {
    x_vzd = x_width({x_start, x_end});
    krok_x = static_cast<float>(static_cast<real>(x_vzd) / getmaxx());
    y_end = f_max();
    y_start = f_min();
    y_vzd = static_cast<float>(range_width(y_start, y_end));
    krok_y = static_cast<float>(static_cast<real>(y_vzd) / getmaxy());
}
