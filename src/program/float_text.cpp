#include "float_text.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The C locale's numbers in this thread for as long as it lives, whatever the program's locale:
// snprintf, strtof and strtod follow LC_NUMERIC, whose decimal point may be a comma.
class CNumbers {
public:
    CNumbers() : before_(uselocale(c_locale())) {}
    ~CNumbers() { uselocale(before_); }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    // Made once; (locale_t)0 where it cannot be, for which uselocale changes nothing.
    static locale_t c_locale() {
        static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
        return c;
    }
    locale_t before_;
};

// The digits and decimal exponent of a positive finite float's shortest decimal: value is
// 0.d1d2...dn x 10^(exponent + 1), that is d1.d2...dn x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// `value` rounded to `precision` significant digits, as "%.*e" writes it, split into digits and
// exponent.
Decimal rounded(float value, int precision) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    Decimal d;
    const char* c = text;
    for (; *c && *c != 'e'; ++c) {
        if (*c >= '0' && *c <= '9') d.digits += *c;
    }
    d.exponent = *c == 'e' ? std::atoi(c + 1) : 0;
    return d;
}

std::string scientific_text(const Decimal& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text.append(".").append(d.digits, 1);
    const int e = d.exponent;
    text += e < 0 ? "e-" : "e+";
    const int magnitude = e < 0 ? -e : e;
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
    return text;
}

// The fixed form; a whole number is written with all its digits, as "%.0f" writes it (a float of
// 33591912 reads back from 33591910 too, but its fixed form is the number itself).
std::string fixed_text(const Decimal& d, float value) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= n - 1) {
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        return whole;
    }
    if (d.exponent >= 0) {
        const size_t whole = static_cast<size_t>(d.exponent + 1);
        return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
    }
    return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
}

float read_back(const Decimal& d) { return std::strtof(scientific_text(d).c_str(), nullptr); }

// The decimal one unit of its last digit away from `d`, up (+1) or down (-1); its digit count
// stays the same (9.9 up is 1.0 x 10 more).
Decimal neighbour(Decimal d, int direction) {
    int i = static_cast<int>(d.digits.size()) - 1;
    if (direction > 0) {
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            ++d.exponent;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    } else {
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '0') d.digits[static_cast<size_t>(i--)] = '9';
        if (i < 0) return d;  // no smaller decimal of this many digits; never asked for one of 0
        --d.digits[static_cast<size_t>(i)];
        if (d.digits[0] == '0') {  // 1.0 down is 9.9 x 10 less
            d.digits.erase(d.digits.begin());
            d.digits.push_back('9');
            --d.exponent;
        }
    }
    return d;
}

// How far a decimal lies from the float. The difference is taken in double, which holds the float
// exactly and the decimal of at most nine digits to within 2^-53 of it, far finer than the
// distances of two neighbouring decimals that are compared here.
double distance(const Decimal& d, float value) {
    return std::fabs(std::strtod(scientific_text(d).c_str(), nullptr) - static_cast<double>(value));
}

// The fewest digits that read back as `value` (positive, finite); of several such decimals, the
// nearest to it. The nearest decimal of n digits is the one "%.*e" rounds to, but where the
// interval that reads back as `value` is lopsided (at a power of two) a neighbour of it may read
// back when it does not.
Decimal shortest(float value) {
    for (int precision = 1; precision < 9; ++precision) {
        const Decimal nearest = rounded(value, precision);
        if (read_back(nearest) == value) return nearest;
        Decimal best;
        bool found = false;
        for (const int direction : {-1, +1}) {
            const Decimal n = neighbour(nearest, direction);
            if (n.digits.size() != nearest.digits.size() || n.digits[0] == '0' || read_back(n) != value) continue;
            if (!found || distance(n, value) < distance(best, value)) best = n;
            found = true;
        }
        if (found) return best;
    }
    return rounded(value, 9);  // nine significant digits always read back as the same float
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool same_letters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) return false;
    }
    return true;
}

// Whether `text` (without its sign) is digits with at most one point and an optional exponent.
bool is_decimal(std::string_view text) {
    size_t i = 0, digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t exponent_start = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        if (i == exponent_start) return false;
    }
    return i == text.size();
}

// "nan(" letters, digits and underscores ")", in any case: a NaN with a payload, as C reads it.
bool is_nan_with_payload(std::string_view text) {
    if (text.size() < 5 || !same_letters(text.substr(0, 4), "nan(") || text.back() != ')') return false;
    for (const char c : text.substr(4, text.size() - 5)) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !is_digit(c) && c != '_') return false;
    }
    return true;
}

}  // namespace

std::string shortest_decimal(float value) {
    const CNumbers c_numbers;
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const Decimal d = shortest(std::fabs(value));
    const std::string fixed = fixed_text(d, std::fabs(value)), scientific = scientific_text(d);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

FloatText read_float(std::string_view text, float& value) {
    std::string_view unsigned_text = text;
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) unsigned_text.remove_prefix(1);
    if (same_letters(unsigned_text, "inf") || same_letters(unsigned_text, "infinity")) {
        value = negative ? -INFINITY : INFINITY;
        return FloatText::ok;
    }
    if (same_letters(unsigned_text, "nan") || is_nan_with_payload(unsigned_text)) {
        value = negative ? -NAN : NAN;
        return FloatText::ok;
    }
    if (!is_decimal(unsigned_text)) return FloatText::not_a_number;
    const CNumbers c_numbers;
    const std::string whole(text);
    errno = 0;
    const float read = std::strtof(whole.c_str(), nullptr);
    // strtof says ERANGE also for a tiny value it could hold only with less precision (a
    // subnormal): that is still the nearest float, and taken.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) return FloatText::out_of_range;
    value = read;
    return FloatText::ok;
}
