// Results that only one rounding decides, on the x87's type: computed as written, at working
// precision, which the hardware does at the speed of double.
#pragma once

#include <cstdint>

namespace working {
// a * b at working precision, for doubles a and b.
inline real product_of_doubles(double a, double b) { return static_cast<real>(a) * static_cast<real>(b); }
// v > f and v < f, at working precision.
inline bool greater_than_float(real v, float f) { return v > f; }
inline bool less_than_float(real v, float f) { return v < f; }
// float(c * a + b), the sum at working precision.
inline float product_sum_to_float(int c, float a, float b) { return static_cast<float>(static_cast<real>(c) * a + b); }
// trunc64(v / d).
inline int64_t trunc_quotient(real v, real d) { return trunc64(v / d); }
// trunc64(v / d + n), the quotient not truncated on its own.
inline int64_t trunc_quotient_sum(real v, real d, int64_t n) { return trunc64(v / d + static_cast<real>(n)); }
// ceil_whole(k * step) and floor_whole(k * step), the product at working precision.
inline real ceil_of_product(int64_t k, real step) { return ceil_whole(static_cast<real>(k) * step); }
inline real floor_of_product(int64_t k, real step) { return floor_whole(static_cast<real>(k) * step); }
}  // namespace working
