#include "label_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The magnitude as four 32-bit limbs, most significant first, divided by 10^9 in place; returns
// the remainder. Plain 64-by-32-bit steps: fast on every CPU, with or without 128-bit division.
uint32_t divide_by_billion(uint32_t (&limbs)[4]) {
    uint64_t remainder = 0;
    for (uint32_t& limb : limbs) {
        const uint64_t current = remainder << 32 | limb;
        limb = static_cast<uint32_t>(current / 1'000'000'000u);
        remainder = current % 1'000'000'000u;
    }
    return static_cast<uint32_t>(remainder);
}

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A whole number below 2^64 as an integer. Rounded to nearest, which a whole number does not
// change: the x87's truncating conversion changes its rounding mode twice on every call.
uint64_t whole_to_u64(real m) {
    const real half_range = 0x1p63;
    if (m < half_range) return static_cast<uint64_t>(working::llrint(m));
    return static_cast<uint64_t>(working::llrint(m - half_range)) + (uint64_t{1} << 63);
}

}  // namespace

size_t format_label(real v, char (&text)[label_capacity]) {
    size_t n = 0;
    if (v < 0) text[n++] = '-';
    const real m = working::fabs(v);
    char* const end = text + label_capacity - 1;
    if (m < real(0x1p64)) {
        char* out = std::to_chars(text + n, end, whole_to_u64(m)).ptr;
        *out = '\0';
        return static_cast<size_t>(out - text);
    }
    // Every value from 2^64 on is a whole number: its significand shifted left. Below the view's
    // bound of 2^127 it fits 128 bits exactly, printed nine digits at a time from the right.
    uint64_t significand = 0;
    int exponent = 0;
    working::decompose(m < real(0x1p127) ? m : real(0x1p127), significand, exponent);  // exponent 1 .. 64
    const uint64_t high = exponent == 64 ? significand : significand >> (64 - exponent);
    const uint64_t low = exponent == 64 ? 0 : significand << exponent;
    uint32_t limbs[4] = {static_cast<uint32_t>(high >> 32), static_cast<uint32_t>(high), static_cast<uint32_t>(low >> 32),
                         static_cast<uint32_t>(low)};
    char digits[label_capacity];
    char* const digits_end = digits + sizeof digits;
    char* first = digits_end;
    for (;;) {
        uint32_t chunk = divide_by_billion(limbs);
        const bool last = (limbs[0] | limbs[1] | limbs[2] | limbs[3]) == 0;
        if (!last) {
            // All nine digits, two at a time.
            for (int i = 0; i < 4; ++i) {
                first -= 2;
                std::memcpy(first, digit_pairs + 2 * (chunk % 100), 2);
                chunk /= 100;
            }
            *--first = static_cast<char>('0' + chunk);
        } else {
            for (; chunk != 0; chunk /= 10) *--first = static_cast<char>('0' + chunk % 10);
        }
        if (last) break;
    }
    const auto length = static_cast<size_t>(digits_end - first);
    std::memcpy(text + n, first, length);
    text[n + length] = '\0';
    return n + length;
}

namespace {

// The digits of the magnitudes lo .. hi, all of `length` digits, from cell `first` on: at each
// place the digit is floor(n / 10^k) mod 10, and floor(n / 10^k) takes every whole value from that
// of lo to that of hi.
void add_digits(uint64_t lo, uint64_t hi, size_t length, size_t first, uint16_t (&cells)[label_capacity]) {
    uint64_t place = 1;
    for (size_t i = length; i-- > 0; place *= 10) {
        const uint64_t a = lo / place, b = hi / place;
        constexpr unsigned all_digits = (1u << 10) - 1;
        unsigned set = all_digits;
        if (b - a < 9) {
            const unsigned run = (1u << (b - a + 1)) - 1;  // the digits a mod 10 .. b mod 10, cyclically
            const auto d = static_cast<unsigned>(a % 10);
            set = ((run << d) | (run >> (10 - d))) & all_digits;
        }
        cells[first + i] = static_cast<uint16_t>(cells[first + i] | set);
    }
}

// The magnitudes lo .. hi (1 <= lo <= hi < 2^62), in runs of one length; returns the cell after
// the longest. Below 2^62 a magnitude has at most 19 digits, so 10^19 is the largest power formed.
size_t add_magnitudes(uint64_t lo, uint64_t hi, size_t first, uint16_t (&cells)[label_capacity]) {
    size_t length = 1;
    uint64_t shortest = 1;  // the least magnitude of `length` digits
    while (lo >= shortest * 10) {
        shortest *= 10;
        ++length;
    }
    for (;;) {
        const uint64_t longest = shortest * 10 - 1;
        add_digits(lo, std::min(hi, longest), length, first, cells);
        if (hi <= longest) return first + length;
        shortest *= 10;
        lo = shortest;
        ++length;
    }
}

}  // namespace

size_t add_label_characters(int64_t lo, int64_t hi, uint16_t (&cells)[label_capacity]) {
    size_t cells_used = 0;
    if (lo < 0) {
        cells[0] = static_cast<uint16_t>(cells[0] | 1u << minus_symbol);
        const auto magnitude = [](int64_t v) { return static_cast<uint64_t>(-v); };
        cells_used = add_magnitudes(magnitude(std::min<int64_t>(hi, -1)), magnitude(lo), 1, cells);
    }
    if (lo <= 0 && hi >= 0) {
        cells[0] = static_cast<uint16_t>(cells[0] | 1u << label_symbol('0'));
        cells_used = std::max<size_t>(cells_used, 1);
    }
    if (hi > 0) cells_used = std::max(cells_used, add_magnitudes(static_cast<uint64_t>(std::max<int64_t>(lo, 1)),
                                                                 static_cast<uint64_t>(hi), 0, cells));
    return cells_used;
}
