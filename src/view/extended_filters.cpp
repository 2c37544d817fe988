#include "extended_filters.h"

#include <bit>
#include <cmath>
#include <cstring>

// Notation for the bounds: u = 2^-53, the relative error of one rounding to double (to nearest);
// ulp(s) the spacing of doubles at s; an Extended rounding errs by at most 2^-64 relative, and
// its ulp is 2^-11 of double's in the same binade.

namespace {

// A value the arithmetic makes (its leading significand bit set) within double's normal range,
// short of its last binade: sets d to v rounded to nearest, ties to even, as Extended's own
// conversion does, with a relative error of at most u. Other values (zero, subnormal, infinite,
// NaN, or too large or small for a normal double) give false.
bool normal_in_double(Extended v, double& d) {
    const uint64_t significand = v.significand();
    const int exponent = (v.sign_exponent() & 0x7FFF) - 16383;
    if ((significand >> 63) == 0 || exponent < -1022 || exponent > 1022) return false;
    const uint64_t kept = significand >> 11, rest = significand & 0x7FF;
    const uint64_t up = rest > 0x400 || (rest == 0x400 && (kept & 1u) != 0) ? 1 : 0;
    // The fraction's carry, where rounding up overflows it, goes into the exponent as it should.
    const uint64_t bits = (uint64_t{v.sign_exponent() & 0x8000u} << 48) |
                          ((static_cast<uint64_t>(exponent + 1023) << 52) + (kept - (uint64_t{1} << 52)) + up);
    std::memcpy(&d, &bits, sizeof d);
    return true;
}

bool is_zero(Extended v) { return v.significand() == 0 && (v.sign_exponent() & 0x7FFF) != 0x7FFF; }

// The largest whole number in [x - bound, x + bound], or NaN where it holds none. Rounding its ends
// to double moves each by at most ulp(x) / 2 (a little more where bound is large, which then has
// room to spare); every caller's bound is at least 4 ulp(x) and twice its error, so that leaves it
// covered.
double whole_number_within(double x, double bound) {
    const double lo = x - bound, hi = x + bound;
    const double n = std::floor(hi);
    return n >= lo ? n : NAN;
}

// Whether v, of the arithmetic's making and normal in double, is a double exactly.
bool exact_in_double(Extended v) { return (v.significand() & 0x7FF) == 0; }

// Dekker's exact product of two doubles: p + e = a * b, for products without overflow or
// underflow in their parts (the callers' ranges say why there is none).
void exact_product(double a, double b, double& p, double& e) {
    constexpr double splitter = 0x1p27 + 1;
    const double ta = splitter * a, tb = splitter * b;
    const double a_hi = ta - (ta - a), a_lo = a - a_hi;
    const double b_hi = tb - (tb - b), b_lo = b - b_hi;
    p = a * b;
    e = ((a_hi * b_hi - p) + a_hi * b_lo + a_lo * b_hi) + a_lo * b_lo;
}

}  // namespace

// - P = fl(a b) and P + E = a b exactly (Dekker): |P| within 2^-900 .. 2^900 and |a|, |b| below 2^900
//   keep every partial product clear of overflow and underflow.
// - P = M 2^(e - 52) with 2^52 <= M < 2^53; Extended's spacing in P's binade is 2^(e - 63), and in
//   those units a b = M 2^11 + t with t = E 2^(63 - e) (P's sign taken out), |t| <= 2^10, exact
//   (a power of two scales E, and t stays normal: E is at least 2^-106 |P| where not zero).
// - Where M 2^11 + t stays in [2^63, 2^64) (always, but for P a power of two and t < 0, which is
//   left to Extended), rounding a b to 64 bits is rounding t to a whole number k, ties to even
//   of M 2^11 + k, whose parity is k's: floor(t) and t - floor(t) are exact.
bool filtered_product_of_doubles(double a, double b, Extended& result) {
    if (!std::isnormal(a) || !std::isnormal(b) || !(std::fabs(a) < 0x1p900) || !(std::fabs(b) < 0x1p900)) return false;
    double p, e;
    exact_product(a, b, p, e);
    if (!(std::fabs(p) >= 0x1p-900 && std::fabs(p) <= 0x1p900)) return false;
    uint64_t bits;
    std::memcpy(&bits, &p, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    const uint64_t m = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
    double scale;
    const uint64_t scale_bits = static_cast<uint64_t>(63 - exponent + 1023) << 52;
    std::memcpy(&scale, &scale_bits, sizeof scale);
    const double t = (negative ? -e : e) * scale;
    if (t < 0 && m == uint64_t{1} << 52) return false;
    const double whole = std::floor(t), fraction = t - whole;
    auto k = static_cast<int64_t>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && (k & 1) != 0)) ++k;
    const uint64_t significand = (m << 11) + static_cast<uint64_t>(k);  // k may be negative: modular
    result = Extended::from_bits(static_cast<uint16_t>((negative ? 0x8000u : 0u) | static_cast<unsigned>(exponent + 16383)), significand);
    return true;
}

// Rounding to double is monotonic and f is a double, so v <= f gives fl(v) <= f and v >= f gives
// fl(v) >= f: where fl(v) > f, v > f; where fl(v) < f, v < f. Only fl(v) = f (or an f that is NaN)
// leaves the order to Extended.
bool filtered_order_to_float(Extended v, float f, int& order) {
    double vd;
    if (!normal_in_double(v, vd)) return false;
    const double fd = f;
    if (vd == fd || std::isnan(fd)) return false;
    order = vd > fd ? 1 : -1;
    return true;
}

// x = c * a + b exactly, s = fl(x) the double sum, y = round64(x) the Extended sum; wanted float(y).
// - c * a is exact in double: |c| < 2^29 and a has 24 significant bits, so at most 53, and the
//   product stays far inside double's range; Extended forms it exactly as well.
// - |s - x| <= ulp(s) / 2, and |y - x| <= ulp(s) / 2^12 (x lies in s's binade or, for s a power of
//   two, just below it, where both spacings halve), so |y - s| < ulp(s).
// - Rounding to float changes its result only at the midpoints between neighbouring floats. In
//   float's normal range each midpoint has 25 significant bits, so is a double, and those in s's
//   binade are multiples of ulp(s) (the one just below a power of two is 2^27 ulp away). So any
//   midpoint other than s lies at least ulp(s) from s, beyond y: y and s round alike, float(y) =
//   float(s).
// - Where s is itself a midpoint (its 29 fraction bits below float's precision are 1 then 28
//   zeros), the sum's exact error e = x - s (a double, by the classic two-sum) says where y lies:
//   s is not a power of two and has 25 significant bits, so Extended holds it with an even last
//   bit, and y = s for |e| <= ulp(s) / 2^12 (half of Extended's spacing there; a tie goes to that
//   even s): float(y) = float(s), ties to even alike. For a larger |e|, y lies on e's side of s and
//   within ulp(s) of it, so it rounds to the float on that side: the one s +- ulp(s) 2^27 (a
//   quarter of float's spacing, exact in double, no midpoint) rounds to.
// - Below 2^-126 (float's subnormals, zero) nothing rounds: c * a and b are multiples of 2^-149,
//   the least float, so x is one as well, and below 2^-126 it is a float: s = y = x = float(s).
//   (|s| < 2^-126 gives |x| < 2^-126, rounding being monotonic; a zero has the same sign in both.)
// - From 2^127 on (the overflow to infinity) and for NaN, Extended decides.
bool filtered_product_sum_to_float(int c, float a, float b, float& result) {
    if (c <= -(1 << 29) || c >= (1 << 29)) return false;
    const double p = static_cast<double>(c) * static_cast<double>(a), q = static_cast<double>(b);
    const double s = p + q;
    if (!(std::fabs(s) < 0x1p127)) return false;
    if (std::fabs(s) < 0x1p-126) {
        result = static_cast<float>(s);
        return true;
    }
    uint64_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    constexpr uint64_t below_float = (uint64_t{1} << 29) - 1, midpoint = uint64_t{1} << 28;
    if ((bits & below_float) != midpoint) {
        result = static_cast<float>(s);
        return true;
    }
    const double q_part = s - p;
    const double e = (p - (s - q_part)) + (q - q_part);
    // ulp(s) = 2^(E - 52) for s's biased exponent E (here 897 .. 1149).
    const uint64_t biased = (bits >> 52) & 0x7FF;
    double extended_half_spacing, float_quarter_spacing;
    const uint64_t half_bits = (biased - 64) << 52, quarter_bits = (biased - 25) << 52;
    std::memcpy(&extended_half_spacing, &half_bits, sizeof half_bits);
    std::memcpy(&float_quarter_spacing, &quarter_bits, sizeof quarter_bits);
    if (std::fabs(e) <= extended_half_spacing) {
        result = static_cast<float>(s);
    } else {
        result = static_cast<float>(e > 0 ? s + float_quarter_spacing : s - float_quarter_spacing);
    }
    return true;
}

// q = v / d exactly, qe = round64(q) the Extended quotient; wanted trunc(qe).
// - vd = fl(v), dd = fl(d), both normal: relative errors of at most u each (none where v and d
//   are doubles, as floats and whole numbers below 2^53 are). qd = fl(vd / dd) adds u more, so
//   |qd - q| <= 3.0001 u |q|, and with |qe - q| <= 2^-64 |q|: |qd - qe| < 3.01 u |qd|.
// - bound = 8 u |qd| covers that with room for its own roundings; a quotient qd too small for
//   that relative bound (below 2^-1000) gets an absolute one, which holds 0 and so leaves it to
//   Extended.
// - trunc is constant between neighbouring whole numbers: when [qd - bound, qd + bound] holds
//   none, qe lies between the same two as qd, and trunc(qe) = trunc(qd).
// - |qd| < 2^52 keeps the conversion to int64_t exact and defined; beyond, Extended decides.
// v = 0 gives 0 for any d the filter takes (finite, not zero), as Extended's ±0 truncates to 0.
// Where the interval holds a whole number n, as the grid's values at the edges of a pixel make it
// (often q = n exactly), for |qd| < 2^47 the bound is below 1/4 and n the only one:
// - n = 0: |qe| < 1, trunc(qe) = 0.
// - Otherwise, where v and d are doubles exactly (whole numbers below 2^53, floats): q lies within
//   2^-46 |n| of n, so P = fl(n d) lies within a factor 2 of v and A = v - P is exact (Sterbenz);
//   with P + E = n d exactly (Dekker, for 2^-900 <= |d| <= 2^900), v - n d = A - E exactly, whose
//   sign the comparison of A and E gives. Where q = n, qe = n. Where q lies beyond n (away from
//   zero), qe lies between n and q, as rounding is monotonic and n is an Extended: trunc(qe) = n.
//   Only where q falls short of n can rounding take qe to n or not: Extended decides.
bool filtered_trunc_quotient(Extended v, Extended d, int64_t& result) {
    double dd, vd;
    if (!normal_in_double(d, dd)) return false;
    if (!normal_in_double(v, vd)) {
        if (!is_zero(v)) return false;
        result = 0;
        return true;
    }
    const double qd = vd / dd;
    if (!(std::fabs(qd) < 0x1p52)) return false;
    const double n = whole_number_within(qd, 0x1p-50 * std::fabs(qd) + 0x1p-1000);
    if (std::isnan(n)) {
        result = static_cast<int64_t>(qd);
        return true;
    }
    if (!(std::fabs(qd) < 0x1p47)) return false;
    if (n == 0) {
        result = 0;
        return true;
    }
    if (!exact_in_double(v) || !exact_in_double(d) || !(std::fabs(dd) >= 0x1p-900 && std::fabs(dd) <= 0x1p900)) return false;
    double p, e;
    exact_product(n, dd, p, e);
    const double a = vd - p;
    const bool beyond = (a > e) == ((dd > 0) == (n > 0));  // the sign of (v - n d) / d is n's
    if (a != e && !beyond) return false;
    result = static_cast<int64_t>(n);
    return true;
}

// As above, then h = qe + n, he = round64(h) the Extended sum; wanted trunc(he). n is a double
// exactly (|n| <= 2^52).
// - qd as above: |qd - qe| < 3.01 u |qd|.
// - hd = fl(qd + n): |hd - (qd + n)| <= u |hd|.
// - |he - (qe + n)| <= 2^-64 |qe + n| < 2^-63 (|hd| + |qd|).
// - So |hd - he| < 1.01 u |hd| + 3.02 u |qd|, which bound = 8 u (|hd| + |qd|) covers twice over,
//   with the same absolute floor for a quotient too small for relative bounds (with n = 0 it
//   holds 0; with n != 0, hd = n, a whole number: both leave it to Extended).
// - trunc(he) = trunc(hd) where that interval holds no whole number; |hd| < 2^52 as above.
// v = 0 gives n: ±0 + n is n exactly, and trunc(±0) is 0 = n where n = 0.
bool filtered_trunc_quotient_sum(Extended v, Extended d, int64_t n, int64_t& result) {
    if (n < -(INT64_C(1) << 52) || n > (INT64_C(1) << 52)) return false;
    double dd, vd;
    if (!normal_in_double(d, dd)) return false;
    if (!normal_in_double(v, vd)) {
        if (!is_zero(v)) return false;
        result = n;
        return true;
    }
    const double qd = vd / dd;
    const double hd = qd + static_cast<double>(n);
    if (!(std::fabs(hd) < 0x1p52)) return false;
    if (!std::isnan(whole_number_within(hd, 0x1p-50 * (std::fabs(hd) + std::fabs(qd)) + 0x1p-1000))) return false;
    result = static_cast<int64_t>(hd);
    return true;
}

// - |k| < 2^b and step = S 2^e with S odd, S < 2^s: k S < 2^(b + s) <= 2^53, so k * step is a double
//   exactly (within 2^-900 .. 2^953 for k != 0: normal). Extended holds k and that product
//   exactly too, so its product is the same number.
// - ceil_whole and floor_whole give the exact ceiling and floor: below 2^62 from the rounded whole
//   number, stepped; from 2^62 on the value itself, which as a double that large is whole. So do
//   std::ceil and std::floor, but for a zero's sign (ceil(-0.5) is -0, as is floor(-0)), where
//   those give +0: adding +0 makes every zero +0 and leaves the rest.
bool filtered_whole_of_product(int64_t k, Extended step, bool up, Extended& result) {
    double sd;
    if (!normal_in_double(step, sd) || !(std::fabs(sd) >= 0x1p-900 && std::fabs(sd) <= 0x1p900)) return false;
    if (k <= -(INT64_C(1) << 53) || k >= (INT64_C(1) << 53)) return false;
    const auto magnitude = static_cast<uint64_t>(k < 0 ? -k : k);
    const int k_bits = 64 - std::countl_zero(magnitude), step_bits = 64 - std::countr_zero(step.significand());
    if (k_bits + step_bits > 53) return false;
    const double product = static_cast<double>(k) * sd;
    result = Extended((up ? std::ceil(product) : std::floor(product)) + 0.0);
    return true;
}
