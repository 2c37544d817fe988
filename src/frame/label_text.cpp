#include "label_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

size_t format_label(real v, char (&text)[label_capacity]) {
    size_t n = 0;
    if (v < 0) text[n++] = '-';
    // Every long double beyond 2^64 is a whole number; below the view's bound of 2^127 it fits an
    // unsigned 128-bit integer exactly, printed nineteen digits at a time.
    __extension__ using u128 = unsigned __int128;
    const real m = std::fabs(v);
    u128 magnitude = m < 0x1p127L ? static_cast<u128>(m) : u128{1} << 127;
    constexpr uint64_t chunk = 10'000'000'000'000'000'000u;
    uint64_t parts[3];
    int count = 0;
    do {
        parts[count++] = static_cast<uint64_t>(magnitude % chunk);
        magnitude /= chunk;
    } while (magnitude != 0 && count < 3);
    char* out = text + n;
    char* const end = text + label_capacity - 1;
    out = std::to_chars(out, end, parts[count - 1]).ptr;
    for (int i = count - 2; i >= 0; --i) {
        char digits[20];
        const char* digits_end = std::to_chars(digits, digits + sizeof digits, parts[i]).ptr;
        const auto written = static_cast<size_t>(digits_end - digits);
        std::memset(out, '0', 19 - written);
        std::memcpy(out + 19 - written, digits, written);
        out += 19;
    }
    *out = '\0';
    return static_cast<size_t>(out - text);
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
