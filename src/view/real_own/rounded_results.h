// Results that only one rounding decides, on the program's own type: taken from double where its
// proven error bound decides them (extended_filters.h), else computed as written, in Extended.
// Either way the same bits as the x87's.
#pragma once

#include <cstdint>

#include "extended_filters.h"

namespace working {
// a * b, for doubles a and b: rounded once to 64 bits. Where the CPU multiplies 64 by 64 bits
// Extended's own product is the cheaper; elsewhere (wasm) Dekker's in double.
inline real product_of_doubles(double a, double b) {
#if !defined(__SIZEOF_INT128__) || defined(__wasm__)
    real result;
    if (filtered_product_of_doubles(a, b, result)) return result;
#endif
    return static_cast<real>(a) * static_cast<real>(b);
}
// v > f and v < f.
inline bool greater_than_float(real v, float f) {
    int order;
    if (filtered_order_to_float(v, f, order)) return order > 0;
    return v > f;
}
inline bool less_than_float(real v, float f) {
    int order;
    if (filtered_order_to_float(v, f, order)) return order < 0;
    return v < f;
}
// float(c * a + b), the sum at working precision.
inline float product_sum_to_float(int c, float a, float b) {
    float result;
    if (filtered_product_sum_to_float(c, a, b, result)) return result;
    return static_cast<float>(static_cast<real>(c) * a + b);
}
// trunc64(v / d).
inline int64_t trunc_quotient(real v, real d) {
    int64_t result;
    if (filtered_trunc_quotient(v, d, result)) return result;
    return trunc64(v / d);
}
// trunc64(v / d + n), the quotient not truncated on its own.
inline int64_t trunc_quotient_sum(real v, real d, int64_t n) {
    int64_t result;
    if (filtered_trunc_quotient_sum(v, d, n, result)) return result;
    return trunc64(v / d + static_cast<real>(n));
}
// ceil_whole(k * step) and floor_whole(k * step), the product at working precision.
inline real ceil_of_product(int64_t k, real step) {
    real result;
    if (filtered_whole_of_product(k, step, true, result)) return result;
    return ceil_whole(static_cast<real>(k) * step);
}
inline real floor_of_product(int64_t k, real step) {
    real result;
    if (filtered_whole_of_product(k, step, false, result)) return result;
    return floor_whole(static_cast<real>(k) * step);
}
}  // namespace working
