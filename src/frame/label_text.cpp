#include "label_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void write_pair(char* out, uint64_t pair) { std::memcpy(out, digit_pairs + 2 * pair, 2); }

// The eight digits of v < 10^8, leading zeros included. Its halves are split first, so that the
// CPU works on their pairs side by side instead of one long chain of divisions.
void write_eight_digits(uint64_t v, char* out) {
    const uint64_t high = v / 10'000, low = v % 10'000;
    write_pair(out, high / 100);
    write_pair(out + 2, high % 100);
    write_pair(out + 4, low / 100);
    write_pair(out + 6, low % 100);
}

// The twenty digits of v, leading zeros included. Every division is by a constant: a multiply.
void write_twenty_digits(uint64_t v, char* out) {
    constexpr uint64_t ten_to_16 = 10'000'000'000'000'000u, ten_to_8 = 100'000'000u;
    const uint64_t top = v / ten_to_16, rest = v % ten_to_16;  // top < 1845
    write_pair(out, top / 100);
    write_pair(out + 2, top % 100);
    write_eight_digits(rest / ten_to_8, out + 4);
    write_eight_digits(rest % ten_to_8, out + 12);
}

// A 128-bit number as two halves, and the exact product of two 64-bit numbers in 32-bit pieces:
// the same on every CPU, with or without a 64 x 64-bit multiply (wasm has none).
struct Wide {
    uint64_t high = 0, low = 0;
};

Wide product(uint64_t a, uint64_t b) {
    const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

// n <= 2^127 as quotient * 10^19 + remainder, remainder < 10^19, without a 128-bit division: the
// quotient from the reciprocal 2^127 / 10^19 and n's top 64 bits is at most two short (n's low bits
// and the reciprocal's fraction each lose less than one), and is stepped up while the remainder
// reaches 10^19.
void split_at_ten_to_19(Wide n, uint64_t& quotient, uint64_t& remainder) {
    constexpr uint64_t ten_to_19 = 10'000'000'000'000'000'000u;
    constexpr uint64_t reciprocal = 17'014'118'346'046'923'173u;  // floor(2^127 / 10^19)
    const uint64_t top = n.high >> 63 != 0 ? UINT64_MAX : n.high << 1 | n.low >> 63;  // n / 2^63, saturated at 2^127
    uint64_t q = product(top, reciprocal).high;
    const Wide taken = product(q, ten_to_19);
    Wide r{n.high - taken.high - (n.low < taken.low ? 1 : 0), n.low - taken.low};
    while (r.high != 0 || r.low >= ten_to_19) {
        r.high -= r.low < ten_to_19 ? 1 : 0;
        r.low -= ten_to_19;
        ++q;
    }
    quotient = q;
    remainder = r.low;
}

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
    // Every value from 2^64 on is a whole number: its significand shifted left. Up to the view's
    // bound of 2^127 it fits 128 bits exactly, printed as its digits above 10^19 and the 19 below.
    uint64_t significand = 0;
    int exponent = 0;
    working::decompose(m < real(0x1p127) ? m : real(0x1p127), significand, exponent);  // exponent 1 .. 64
    const Wide whole{exponent == 64 ? significand : significand >> (64 - exponent),
                     exponent == 64 ? 0 : significand << exponent};
    uint64_t high = 0, low = 0;
    split_at_ten_to_19(whole, high, low);
    char* const out = std::to_chars(text + n, end, high).ptr;
    char low_digits[20];
    write_twenty_digits(low, low_digits);  // below 10^19: the first of its twenty is 0
    std::memcpy(out, low_digits + 1, 19);
    out[19] = '\0';
    return static_cast<size_t>(out + 19 - text);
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
