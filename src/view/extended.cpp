#include "extended.h"

#include <bit>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <algorithm>

namespace {

constexpr int bias = 16383;
constexpr int max_exponent = 0x7FFF;
constexpr uint16_t sign_bit = 0x8000;
constexpr uint64_t top = uint64_t{1} << 63;
constexpr uint64_t quiet = uint64_t{1} << 62;
constexpr uint64_t half = top;  // the low word of a 128-bit significand that is exactly one half

// The same bits as another type (std::bit_cast, which not every standard library has yet).
template <typename To, typename From>
To same_bits(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// A 128-bit unsigned number: the significand and the bits below it, while an operation runs.
struct Wide {
    uint64_t hi = 0, lo = 0;
};

// The exact product of two 64-bit numbers: through 128-bit arithmetic where the CPU multiplies
// 64 by 64 bits, in 32-bit halves elsewhere (wasm has no such multiply).
Wide multiply(uint64_t a, uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(__wasm__) && !defined(KRIVON_EXTENDED_NO_INT128)
    __extension__ using u128 = unsigned __int128;
    const u128 p = static_cast<u128>(a) * b;
    return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
#else
    const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
#endif
}

// n / d and n % d for n < d * 2^64 (so the quotient fits 64 bits), d with its top bit set.
void divide(Wide n, uint64_t d, uint64_t& quotient, uint64_t& remainder) {
#if defined(__SIZEOF_INT128__) && !defined(__wasm__) && !defined(KRIVON_EXTENDED_NO_INT128)
    __extension__ using u128 = unsigned __int128;
    const u128 full = static_cast<u128>(n.hi) << 64 | n.lo;
    quotient = static_cast<uint64_t>(full / d);
    remainder = static_cast<uint64_t>(full % d);
#else
    // Long division in 32-bit digits (Knuth's algorithm D, two quotient digits), each digit
    // estimated from the divisor's top digit and corrected at most twice.
    constexpr uint64_t base = uint64_t{1} << 32;
    const uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFFu;
    const uint64_t n1 = n.lo >> 32, n0 = n.lo & 0xFFFFFFFFu;
    uint64_t q1 = n.hi / d1, rest = n.hi - q1 * d1;
    while (q1 >= base || q1 * d0 > (rest << 32 | n1)) {
        --q1;
        rest += d1;
        if (rest >= base) break;
    }
    const uint64_t middle = (n.hi << 32 | n1) - q1 * d;  // below d: fits 64 bits
    uint64_t q0 = middle / d1;
    rest = middle - q0 * d1;
    while (q0 >= base || q0 * d0 > (rest << 32 | n0)) {
        --q0;
        rest += d1;
        if (rest >= base) break;
    }
    quotient = q1 << 32 | q0;
    remainder = (middle << 32 | n0) - q0 * d;
#endif
}

// Shifted right by s bits, every bit shifted out kept as a 1 in the lowest bit (sticky).
Wide shift_right_sticky(Wide v, int64_t s) {
    if (s <= 0) return v;
    if (s >= 128) return {0, (v.hi | v.lo) != 0 ? 1u : 0u};
    if (s >= 64) {
        const uint64_t lost = v.lo | (s > 64 ? v.hi << (128 - s) : 0);
        return {0, (s == 64 ? v.hi : v.hi >> (s - 64)) | (lost != 0 ? 1u : 0u)};
    }
    const uint64_t lost = v.lo << (64 - s);
    return {v.hi >> s, (v.lo >> s | v.hi << (64 - s)) | (lost != 0 ? 1u : 0u)};
}

Wide shift_left(Wide v, int s) {
    if (s == 0) return v;
    if (s >= 64) return {v.lo << (s - 64), 0};
    return {v.hi << s | v.lo >> (64 - s), v.lo << s};
}

int leading_zeros(Wide v) { return v.hi != 0 ? std::countl_zero(v.hi) : 64 + std::countl_zero(v.lo); }

// A finite nonzero value taken apart: |v| = significand / 2^63 * 2^exponent, the significand's top
// bit set.
struct Parts {
    bool negative;
    int64_t exponent;
    uint64_t significand;
};

bool is_nan(Extended v) { return (v.sign_exponent() & 0x7FFF) == max_exponent && (v.significand() << 1) != 0; }
bool is_inf(Extended v) { return (v.sign_exponent() & 0x7FFF) == max_exponent && (v.significand() << 1) == 0; }
bool is_zero(Extended v) { return v.significand() == 0 && (v.sign_exponent() & 0x7FFF) != max_exponent; }
bool is_negative(Extended v) { return (v.sign_exponent() & sign_bit) != 0; }
uint16_t sign_of(bool negative) { return negative ? sign_bit : 0; }

Parts parts(Extended v) {
    const int biased = v.sign_exponent() & 0x7FFF;
    const uint64_t s = v.significand();
    if (biased == 0) {
        const int z = std::countl_zero(s);  // a subnormal: its exponent is that of the least normal
        return {is_negative(v), 1 - bias - z, s << z};
    }
    return {is_negative(v), biased - bias, s};
}

Extended infinity(bool negative) { return Extended::from_bits(static_cast<uint16_t>(sign_of(negative) | max_exponent), top); }
Extended zero(bool negative) { return Extended::from_bits(sign_of(negative), 0); }
// The x87's answer to an invalid operation.
Extended default_nan() { return Extended::from_bits(sign_bit | max_exponent, top | quiet); }

Extended quietened(Extended v) { return Extended::from_bits(v.sign_exponent(), v.significand() | quiet); }

// Of two operands at least one of which is NaN, the NaN the x87 passes on: a signalling one loses
// to a quiet one, else the larger significand wins.
Extended nan_of(Extended a, Extended b) {
    if (!is_nan(b)) return quietened(a);
    if (!is_nan(a)) return quietened(b);
    const bool qa = (a.significand() & quiet) != 0, qb = (b.significand() & quiet) != 0;
    if (qa != qb) return qa ? a : b;
    const uint64_t ma = a.significand() | quiet, mb = b.significand() | quiet;
    if (ma != mb) return quietened(ma > mb ? a : b);
    return quietened(is_negative(a) ? b : a);
}

// (hi:lo) / 2^127 * 2^exponent, hi's top bit set, rounded once to the format: to nearest, ties to
// even, subnormal below the least normal exponent, infinite beyond the largest.
Extended round_to_format(bool negative, int64_t exponent, Wide v) {
    int64_t biased = exponent + bias;
    if (biased >= max_exponent) return infinity(negative);
    if (biased <= 0) {
        v = shift_right_sticky(v, 1 - biased);
        biased = 0;
    }
    if (v.lo > half || (v.lo == half && (v.hi & 1u) != 0)) {
        ++v.hi;
        if (v.hi == 0) {
            v.hi = top;
            ++biased;
        } else if (biased == 0 && v.hi == top) {
            biased = 1;  // rounded up to the least normal
        }
    }
    if (biased >= max_exponent) return infinity(negative);
    return Extended::from_bits(static_cast<uint16_t>(sign_of(negative) | biased), v.hi);
}

// A 64-bit magnitude shifted right by s bits (s >= 0), rounded to nearest, ties to even.
uint64_t round_shift(uint64_t m, int64_t s) {
    if (s <= 0) return m;
    if (s > 64) return 0;
    if (s == 64) return m > half ? 1 : 0;
    const uint64_t q = m >> s, rest = m & ((uint64_t{1} << s) - 1), halfway = uint64_t{1} << (s - 1);
    return rest > halfway || (rest == halfway && (q & 1u) != 0) ? q + 1 : q;
}

// To a binary format with `precision` significand bits (leading bit hidden), least normal
// exponent `min_exponent`, largest `max_exp`: its bits, sign included, as a 64-bit word.
uint64_t to_binary(Extended v, int precision, int min_exponent, int max_exp, int exponent_bits) {
    const int width = precision - 1 + exponent_bits;  // the bits below the sign
    const uint64_t sign = is_negative(v) ? uint64_t{1} << width : 0;
    const uint64_t exponent_all = (uint64_t{1} << exponent_bits) - 1;
    const uint64_t fraction_mask = (uint64_t{1} << (precision - 1)) - 1;
    if (is_nan(v)) {
        // Quiet, its leading fraction bits kept.
        return sign | exponent_all << (precision - 1) | uint64_t{1} << (precision - 2) |
               ((v.significand() << 1) >> (65 - precision));
    }
    if (is_inf(v)) return sign | exponent_all << (precision - 1);
    if (is_zero(v)) return sign;
    const Parts p = parts(v);
    int64_t exponent = p.exponent;
    if (exponent >= min_exponent) {
        uint64_t q = round_shift(p.significand, 64 - precision);
        if (q >> precision != 0) {
            q >>= 1;
            ++exponent;
        }
        if (exponent > max_exp) return sign | exponent_all << (precision - 1);
        return sign | static_cast<uint64_t>(exponent - min_exponent + 1) << (precision - 1) | (q & fraction_mask);
    }
    // Subnormal, or rounded up to the least normal, whose bits then follow on their own.
    return sign | round_shift(p.significand, 64 - precision + (min_exponent - exponent));
}

Extended add(Extended a, Extended b) {
    if (is_nan(a) || is_nan(b)) return nan_of(a, b);
    if (is_inf(a) || is_inf(b)) {
        if (is_inf(a) && is_inf(b) && is_negative(a) != is_negative(b)) return default_nan();
        return is_inf(a) ? a : b;
    }
    if (is_zero(a) && is_zero(b)) return zero(is_negative(a) && is_negative(b));
    if (is_zero(a)) return b;
    if (is_zero(b)) return a;
    Parts x = parts(a), y = parts(b);
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) std::swap(x, y);
    const Wide big{x.significand, 0};
    const Wide small = shift_right_sticky({y.significand, 0}, x.exponent - y.exponent);
    int64_t exponent = x.exponent;
    Wide sum;
    if (x.negative == y.negative) {
        sum.lo = big.lo + small.lo;
        const uint64_t carry = sum.lo < big.lo ? 1 : 0;
        sum.hi = big.hi + small.hi + carry;
        if (sum.hi < big.hi || (sum.hi == big.hi && (small.hi | carry) != 0)) {
            sum = shift_right_sticky(sum, 1);
            sum.hi |= top;
            ++exponent;
        }
    } else {
        sum.lo = big.lo - small.lo;
        const uint64_t borrow = big.lo < small.lo ? 1 : 0;
        sum.hi = big.hi - small.hi - borrow;
        if ((sum.hi | sum.lo) == 0) return zero(false);
        const int z = leading_zeros(sum);
        sum = shift_left(sum, z);
        exponent -= z;
    }
    return round_to_format(x.negative, exponent, sum);
}

}  // namespace

Extended::Extended(long long v) {
    if (v == 0) return;
    const bool negative = v < 0;
    const uint64_t m = negative ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    const int z = std::countl_zero(m);
    se_ = static_cast<uint16_t>(sign_of(negative) | (bias + 63 - z));
    sig_ = m << z;
}

Extended::Extended(unsigned long long v) {
    if (v == 0) return;
    const int z = std::countl_zero(static_cast<uint64_t>(v));
    se_ = static_cast<uint16_t>(bias + 63 - z);
    sig_ = static_cast<uint64_t>(v) << z;
}

Extended::Extended(double v) {
    const auto bits = same_bits<uint64_t>(v);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
        *this = fraction == 0 ? infinity(negative)
                              : from_bits(static_cast<uint16_t>(sign_of(negative) | max_exponent), top | quiet | fraction << 11);
        return;
    }
    if (biased == 0 && fraction == 0) {
        *this = zero(negative);
        return;
    }
    int exponent = biased - 1023;
    uint64_t significand = (fraction | uint64_t{1} << 52) << 11;
    if (biased == 0) {
        const int z = std::countl_zero(fraction);
        significand = fraction << z;
        exponent = -1022 - (z - 11);
    }
    se_ = static_cast<uint16_t>(sign_of(negative) | (exponent + bias));
    sig_ = significand;
}

Extended::operator float() const {
    return same_bits<float>(static_cast<uint32_t>(to_binary(*this, 24, -126, 127, 8)));
}

Extended::operator double() const { return same_bits<double>(to_binary(*this, 53, -1022, 1023, 11)); }

Extended::operator long long() const {
    if (is_nan(*this) || is_inf(*this)) return INT64_MIN;
    if (is_zero(*this)) return 0;
    const Parts p = parts(*this);
    if (p.exponent < 0) return 0;
    if (p.exponent >= 63) return INT64_MIN;  // -2^63 itself, or beyond the range
    const uint64_t m = p.significand >> (63 - p.exponent);
    return p.negative ? -static_cast<long long>(m) : static_cast<long long>(m);
}

Extended operator+(Extended a, Extended b) { return add(a, b); }
Extended operator-(Extended a, Extended b) { return is_nan(b) ? add(a, b) : add(a, -b); }

Extended operator*(Extended a, Extended b) {
    if (is_nan(a) || is_nan(b)) return nan_of(a, b);
    const bool negative = is_negative(a) != is_negative(b);
    if (is_inf(a) || is_inf(b)) {
        if (is_zero(a) || is_zero(b)) return default_nan();
        return infinity(negative);
    }
    if (is_zero(a) || is_zero(b)) return zero(negative);
    const Parts x = parts(a), y = parts(b);
    Wide product = multiply(x.significand, y.significand);
    int64_t exponent = x.exponent + y.exponent;
    if ((product.hi & top) != 0) {
        ++exponent;
    } else {
        product = shift_left(product, 1);
    }
    return round_to_format(negative, exponent, product);
}

Extended operator/(Extended a, Extended b) {
    if (is_nan(a) || is_nan(b)) return nan_of(a, b);
    const bool negative = is_negative(a) != is_negative(b);
    if (is_inf(a)) return is_inf(b) ? default_nan() : infinity(negative);
    if (is_inf(b)) return zero(negative);
    if (is_zero(b)) return is_zero(a) ? default_nan() : infinity(negative);
    if (is_zero(a)) return zero(negative);
    const Parts x = parts(a), y = parts(b);
    int64_t exponent = x.exponent - y.exponent;
    // A power of two (the curve's / 4) only moves the exponent; rounded as any other quotient.
    if (y.significand == top) return round_to_format(negative, exponent, {x.significand, 0});
    Wide numerator;
    if (x.significand >= y.significand) {
        numerator = {x.significand >> 1, x.significand << 63};
    } else {
        numerator = {x.significand, 0};
        --exponent;
    }
    uint64_t quotient = 0, remainder = 0;
    divide(numerator, y.significand, quotient, remainder);
    // What lies below the quotient, as a low word that compares with one half as it does.
    uint64_t below = 0;
    if (remainder != 0) {
        const uint64_t rest = y.significand - remainder;
        below = remainder > rest ? half | quiet : remainder == rest ? half : quiet;
    }
    return round_to_format(negative, exponent, {quotient, below});
}

bool operator==(Extended a, Extended b) {
    if (is_nan(a) || is_nan(b)) return false;
    if (is_zero(a) && is_zero(b)) return true;
    return a.sign_exponent() == b.sign_exponent() && a.significand() == b.significand();
}

bool operator<(Extended a, Extended b) {
    if (is_nan(a) || is_nan(b)) return false;
    if (is_zero(a) && is_zero(b)) return false;
    if (is_negative(a) != is_negative(b)) return is_negative(a);
    const int ea = a.sign_exponent() & 0x7FFF, eb = b.sign_exponent() & 0x7FFF;
    const bool smaller = ea < eb || (ea == eb && a.significand() < b.significand());
    const bool larger = ea > eb || (ea == eb && a.significand() > b.significand());
    return is_negative(a) ? larger : smaller;
}

Extended fabs(Extended v) { return Extended::from_bits(static_cast<uint16_t>(v.sign_exponent() & 0x7FFF), v.significand()); }

Extended trunc(Extended v) {
    if (is_nan(v) || is_inf(v) || is_zero(v)) return v;
    const Parts p = parts(v);
    if (p.exponent < 0) return zero(p.negative);
    if (p.exponent >= 63) return v;
    const uint64_t kept = p.significand & ~((uint64_t{1} << (63 - p.exponent)) - 1);
    return Extended::from_bits(v.sign_exponent(), kept);
}

Extended floor(Extended v) {
    const Extended t = trunc(v);
    return is_negative(v) && t != v ? t - Extended(1) : t;
}

Extended ceil(Extended v) {
    const Extended t = trunc(v);
    return !is_negative(v) && t != v ? t + Extended(1) : t;
}

bool isnan(Extended v) { return is_nan(v); }
bool isinf(Extended v) { return is_inf(v); }
bool isfinite(Extended v) { return (v.sign_exponent() & 0x7FFF) != max_exponent; }
bool isnormal(Extended v) {
    const int biased = v.sign_exponent() & 0x7FFF;
    return biased != 0 && biased != max_exponent;
}
bool signbit(Extended v) { return is_negative(v); }

long long llrint(Extended v) {
    if (is_nan(v) || is_inf(v)) return INT64_MIN;
    if (is_zero(v)) return 0;
    const Parts p = parts(v);
    if (p.exponent >= 63) return INT64_MIN;
    const uint64_t m = round_shift(p.significand, 63 - p.exponent);
    if (m >= top) return INT64_MIN;
    return p.negative ? -static_cast<long long>(m) : static_cast<long long>(m);
}

Extended frexp(Extended v, int* e) {
    if (is_nan(v) || is_inf(v) || is_zero(v)) {
        *e = 0;
        return v;
    }
    const Parts p = parts(v);
    *e = static_cast<int>(p.exponent + 1);
    return Extended::from_bits(static_cast<uint16_t>(sign_of(p.negative) | (bias - 1)), p.significand);
}

Extended ldexp(Extended v, int e) {
    if (is_nan(v) || is_inf(v) || is_zero(v)) return v;
    const Parts p = parts(v);
    return round_to_format(p.negative, p.exponent + e, {p.significand, 0});
}

std::to_chars_result to_chars(char* first, char* last, Extended v) {
    std::string text = is_negative(v) ? "-" : "";
    if (is_nan(v)) {
        text += "nan";
    } else if (is_inf(v)) {
        text += "inf";
    } else if (is_zero(v)) {
        text += "0";
    } else {
        const Parts p = parts(v);
        uint64_t m = p.significand;
        int64_t exponent = p.exponent - 63;
        while ((m & 0xFu) == 0) {
            m >>= 4;
            exponent += 4;
        }
        char digits[24];
        text += "0x";
        text.append(digits, std::to_chars(digits, digits + sizeof digits, m, 16).ptr);
        text += 'p';
        text.append(digits, std::to_chars(digits, digits + sizeof digits, exponent).ptr);
    }
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    return {std::copy(text.begin(), text.end(), first), std::errc{}};
}

long double to_long_double(Extended v) {
    if (is_nan(v)) return is_negative(v) ? -NAN : NAN;
    if (is_inf(v)) return is_negative(v) ? -HUGE_VALL : HUGE_VALL;
    if (is_zero(v)) return is_negative(v) ? -0.0L : 0.0L;
    const Parts p = parts(v);
    const long double m = std::ldexp(static_cast<long double>(p.significand), static_cast<int>(p.exponent - 63));
    return p.negative ? -m : m;
}

Extended from_long_double(long double v) {
    if (std::isnan(v)) return std::signbit(v) ? -default_nan() : quietened(default_nan());
    if (std::isinf(v)) return infinity(std::signbit(v));
    if (v == 0) return zero(std::signbit(v));
    int e = 0;
    // The significand's first 64 bits as a whole number, the rest as a fraction: both exact.
    const long double scaled = std::ldexp(std::frexp(std::fabs(v), &e), 64);
    const long double whole = std::floor(scaled), fraction = scaled - whole;
    const long double top_half = 0x1p63L;
    uint64_t m = whole >= top_half ? static_cast<uint64_t>(whole - top_half) + top : static_cast<uint64_t>(whole);
    Wide wide{m, fraction == 0 ? 0 : fraction > 0.5L ? half | quiet : fraction == 0.5L ? half : quiet};
    if ((wide.hi & top) == 0) wide = shift_left(wide, std::countl_zero(wide.hi));  // long double narrower than 64 bits
    return round_to_format(std::signbit(v), e - 1, wide);
}
