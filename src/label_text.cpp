/*
 * Formats whole numbers as decimal text, and steps such a text to the next number in place.
 * CountingLabel gets its first text from format_label; increment then carries or borrows through
 * the characters, so text_ and length_ must stay in step, terminator included.
 */
#include "label_text.h"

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
    // The cast is defined only for values that fit, so larger magnitudes are held at 2^127.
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
        // Lower parts need their leading zeros: 10^19 splits into 1 and 0, and the 0 must print as
        // nineteen zeros.
        std::memset(out, '0', 19 - written);
        std::memcpy(out + 19 - written, digits, written);
        out += 19;
    }
    *out = '\0';
    return static_cast<size_t>(out - text);
}

CountingLabel::CountingLabel(int64_t v) { length_ = format_label(static_cast<real>(v), text_); }

size_t CountingLabel::increment() {
    if (text_[0] != '-') {
        size_t i = length_;
        while (i > 0 && text_[i - 1] == '9') text_[--i] = '0';
        if (i > 0) {
            ++text_[i - 1];
            return i - 1;
        }
        // All digits were 9: "99" has become "00", and moving it with its terminator makes room
        // for the 1 of "100".
        std::memmove(text_ + 1, text_, length_ + 1);
        text_[0] = '1';
        ++length_;
        return 0;
    }
    // A negative number's magnitude counts down.
    size_t i = length_;
    while (text_[i - 1] == '0') text_[--i] = '9';
    --text_[i - 1];
    if (text_[1] != '0') return i - 1;
    if (length_ == 2) {
        std::strcpy(text_, "0");
        length_ = 1;
    } else {
        // "-10" has become "-09"; the zero is closed up, and length_ - 1 characters include the
        // terminator.
        std::memmove(text_ + 1, text_ + 2, length_ - 1);
        --length_;
    }
    return 0;
}
