// Results of Extended arithmetic that only one rounding decides (a float, or a whole number taken
// by truncation), found in double where double can be trusted with them. Each function works in
// double with an error bound proven beside it and returns true with the result when no value
// within the bound lies on the other side of the rounding that decides it; then the result is
// the exact one, bit for bit. Otherwise, and for operands outside the range its bound covers, it
// returns false and the caller computes the exact result in Extended. In double the common case
// costs a few instructions, where Extended costs a 64-bit product or quotient done in integers.
#pragma once

#include <cstdint>

#include "extended.h"

// Extended(a) * Extended(b), the exact product of two doubles rounded to 64 bits: exact from
// double arithmetic, for normal operands whose product lies within 2^-900 .. 2^900 (but for the
// rare product just below a power of two).
bool filtered_product_of_doubles(double a, double b, Extended& result);

// The order of v and f: -1 where v < f, 1 where v > f; decided only where v's double differs from f.
bool filtered_order_to_float(Extended v, float f, int& order);

// float(Extended(c) * a + b): the product exact, the sum rounded to 64 bits, then to float.
bool filtered_product_sum_to_float(int c, float a, float b, float& result);

// trunc(v / d), the quotient rounded to 64 bits first; decided only where |result| < 2^52.
bool filtered_trunc_quotient(Extended v, Extended d, int64_t& result);

// trunc(v / d + n), quotient and sum each rounded to 64 bits; decided only where |n| <= 2^52 and
// |result| < 2^52.
bool filtered_trunc_quotient_sum(Extended v, Extended d, int64_t n, int64_t& result);

// ceil_whole(Extended(k) * step) where `up`, else floor_whole(Extended(k) * step): exact from
// double, for a normal step within 2^-900 .. 2^900 whose significand and |k| together need at most
// 53 bits, as a float's step and a screen's count of pixels do.
bool filtered_whole_of_product(int64_t k, Extended step, bool up, Extended& result);
