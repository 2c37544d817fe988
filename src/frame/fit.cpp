#include "fit.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdint>

#include "graphics.h"
#include "krivon1.h"
#include "view_state.h"
#include "x_range.h"

float sample_x(int column) { return working::product_sum_to_float(column, krok_x, x_start); }

namespace {

struct Sampled {
    uint32_t start_bits = 0, step_bits = 0;
    int count = -1;  // none taken
    real y[SURFACE_WIDTH];
};
Sampled sampled;

}  // namespace

std::span<const real> column_samples() {
    // The ends are compared bit for bit: -0 and 0 sample differently, and NaN equals itself here.
    uint32_t start_bits, step_bits;
    std::memcpy(&start_bits, &x_start, 4);
    std::memcpy(&step_bits, &krok_x, 4);
    const int count = std::clamp<int>(getmaxx(), 1, SURFACE_WIDTH);
    if (sampled.count != count || sampled.start_bits != start_bits || sampled.step_bits != step_bits) {
        sampled.y[0] = krivon1(x_start);
        for (int16_t ix1 = 1; ix1 < count; ++ix1) sampled.y[ix1] = krivon1(sample_x(ix1));
        sampled.start_bits = start_bits;
        sampled.step_bits = step_bits;
        sampled.count = count;
    }
    return {sampled.y, static_cast<size_t>(count)};
}

namespace {

// The sample of column 0, replaced by each later sample that `replaces` it: strictly greater for
// f_max, strictly smaller for f_min, so that an equal sample leaves the running extreme.
template <typename Replaces>
float sampled_extreme(Replaces replaces) {
    const std::span<const real> samples = column_samples();
    float jx1 = static_cast<float>(samples[0]);
    for (size_t ix1 = 1; ix1 < samples.size(); ++ix1) {
        const real y = samples[ix1];
        if (replaces(y, jx1)) jx1 = static_cast<float>(y);
    }
    return jx1;
}

}  // namespace

float f_max() { return sampled_extreme([](real y, float jx1) { return working::greater_than_float(y, jx1); }); }

float f_min() { return sampled_extreme([](real y, float jx1) { return working::less_than_float(y, jx1); }); }

void fit_view() {
    x_vzd = x_width({x_start, x_end});
    krok_x = static_cast<float>(static_cast<real>(x_vzd) / getmaxx());
    sampled.count = -1;  // every frame samples the function afresh
    y_end = f_max();
    y_start = f_min();
    y_vzd = static_cast<float>(range_width(y_start, y_end));
    krok_y = static_cast<float>(static_cast<real>(y_vzd) / getmaxy());
}
