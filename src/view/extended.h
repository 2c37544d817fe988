// Extended: the x87's 80-bit extended format done in integers, for CPUs whose long double is
// something else. A 64-bit significand with its leading bit explicit, a 15-bit exponent
// (bias 16383), a sign; subnormals, infinities and NaN as the x87 holds them. Every operation
// rounds once, to nearest with ties to even, to exactly the value and the bits the x87 gives in its
// default mode (extended precision, every exception masked):
// - +, -, *, / and unary minus;
// - comparisons, NaN unordered and -0 equal to 0;
// - conversions from whole numbers (exact), from float and double (exact), to float and double
//   (rounded once, subnormals included), to whole numbers (truncated or rounded to nearest).
// An invalid operation gives the x87's default NaN (negative, quiet); a NaN operand is passed on
// quietened, of two the one with the larger significand.
#pragma once

#include <charconv>
#include <cstdint>

class Extended {
public:
    constexpr Extended() = default;
    Extended(int v) : Extended(static_cast<long long>(v)) {}
    Extended(long v) : Extended(static_cast<long long>(v)) {}
    Extended(long long v);
    Extended(unsigned long long v);
    Extended(unsigned long v) : Extended(static_cast<unsigned long long>(v)) {}
    Extended(unsigned v) : Extended(static_cast<unsigned long long>(v)) {}
    Extended(float v) : Extended(static_cast<double>(v)) {}
    Extended(double v);

    // The raw fields: sign and biased exponent (bit 15 the sign), significand.
    static constexpr Extended from_bits(uint16_t sign_exponent, uint64_t significand) {
        Extended e;
        e.se_ = sign_exponent;
        e.sig_ = significand;
        return e;
    }
    constexpr uint16_t sign_exponent() const { return se_; }
    constexpr uint64_t significand() const { return sig_; }

    explicit operator float() const;
    explicit operator double() const;
    // Truncated toward zero; a value outside the type's range, or NaN, gives INT64_MIN (as the x87).
    explicit operator long long() const;
    explicit operator long() const { return static_cast<long>(static_cast<long long>(*this)); }
    explicit operator int() const { return static_cast<int>(static_cast<long long>(*this)); }

    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);
    friend constexpr Extended operator-(Extended a) { return from_bits(static_cast<uint16_t>(a.se_ ^ 0x8000u), a.sig_); }
    Extended& operator+=(Extended b) { return *this = *this + b; }
    Extended& operator-=(Extended b) { return *this = *this - b; }
    Extended& operator*=(Extended b) { return *this = *this * b; }
    Extended& operator/=(Extended b) { return *this = *this / b; }

    friend bool operator==(Extended a, Extended b);
    friend bool operator<(Extended a, Extended b);
    friend bool operator!=(Extended a, Extended b) { return !(a == b); }
    friend bool operator>(Extended a, Extended b) { return b < a; }
    friend bool operator<=(Extended a, Extended b) { return a < b || a == b; }
    friend bool operator>=(Extended a, Extended b) { return b < a || a == b; }

private:
    uint16_t se_ = 0;
    uint64_t sig_ = 0;
};

// The functions the program uses on its working precision, as <cmath> has them for long double.
Extended fabs(Extended v);
Extended trunc(Extended v);
Extended floor(Extended v);
Extended ceil(Extended v);
bool isnan(Extended v);
bool isinf(Extended v);
bool isfinite(Extended v);
bool isnormal(Extended v);
bool signbit(Extended v);
// Rounded to nearest, ties to even; outside the range of long long (or NaN) INT64_MIN, as the x87.
long long llrint(Extended v);
// The exact value as a hexadecimal floating literal ("0x...p..."), which strtold reads back as
// the same value; "inf", "nan", "0" with their signs.
std::to_chars_result to_chars(char* first, char* last, Extended v);
// To and from long double (whatever its format): rounded once, to nearest, where the formats differ.
long double to_long_double(Extended v);
Extended from_long_double(long double v);
// v = m * 2^e with |m| in [0.5, 1), as std::frexp; v * 2^e rounded once, as std::ldexp.
Extended frexp(Extended v, int* e);
Extended ldexp(Extended v, int e);
