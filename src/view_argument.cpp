#include "view_argument.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "view_commands.h"
#include "view_readout.h"

namespace {

struct Number {
    bool ok = false;
    float value = 0;
    std::string reason;
};

std::string quoted(std::string_view text) {
    std::string q(1, '\'');
    q.append(text).push_back('\'');
    return q;
}

enum class Read { ok, not_a_number, out_of_range };

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool same_letters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) return false;
    }
    return true;
}

// A float in std::from_chars' general form, the whole text: an optional '-', then inf, infinity,
// nan or nan(letters, digits, _), or digits with an optional point and exponent. The browser's C++
// library has no from_chars for floats; strtod, after the form is checked, reads the same numbers
// (the program keeps the C locale, whose point is '.').
Read read_float(std::string_view text, float& value) {
    std::string_view rest = text;
    if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
    const bool special = same_letters(rest, "inf") || same_letters(rest, "infinity") || same_letters(rest, "nan") ||
                         (rest.size() >= 5 && same_letters(rest.substr(0, 4), "nan(") && rest.back() == ')' &&
                          std::all_of(rest.begin() + 4, rest.end() - 1,
                                      [](char c) { return is_digit(c) || c == '_' || std::isalpha(static_cast<unsigned char>(c)); }));
    if (!special) {
        size_t i = 0, digits = 0;
        while (i < rest.size() && is_digit(rest[i])) ++i, ++digits;
        if (i < rest.size() && rest[i] == '.') ++i;
        while (i < rest.size() && is_digit(rest[i])) ++i, ++digits;
        if (digits == 0) return Read::not_a_number;
        if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
            ++i;
            if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) ++i;
            const size_t exponent_start = i;
            while (i < rest.size() && is_digit(rest[i])) ++i;
            if (i == exponent_start) return Read::not_a_number;
        }
        if (i != rest.size()) return Read::not_a_number;
    }
    const std::string copy(text);
    const double d = std::strtod(copy.c_str(), nullptr);
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return Read::out_of_range;
    if (!special && std::isinf(d)) return Read::out_of_range;
    value = static_cast<float>(d);
    if (value == 0 && d != 0) return Read::out_of_range;  // too small for a float: it would read as 0
    return Read::ok;
}

Number read_number(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);  // from_chars takes only '-'
    if (digits.empty()) return {false, 0, text.empty() ? "a number is missing" : quoted(text) + " is not a number"};
    float value = 0;
    const Read read = read_float(digits, value);
    if (read == Read::out_of_range) return {false, 0, quoted(text) + " is beyond what a float holds"};
    if (read == Read::not_a_number) return {false, 0, quoted(text) + " is not a number"};
    if (!std::isfinite(value)) return {false, 0, quoted(text) + " is not a finite number"};
    if (std::fabs(value) > view_limit) {
        return {false, 0, quoted(text) + " lies beyond the view's limit, -" + shortest_decimal(view_limit) + " to " + shortest_decimal(view_limit)};
    }
    return {true, value, ""};
}

}  // namespace

ViewArgument read_view_argument(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return {false, initial_view, "expected A:B, the two ends of x with a colon between"};
    const Number a = read_number(text.substr(0, colon));
    if (!a.ok) return {false, initial_view, a.reason};
    const Number b = read_number(text.substr(colon + 1));
    if (!b.ok) return {false, initial_view, b.reason};
    if (!(a.value < b.value)) {
        return {false, initial_view,
                "the start " + shortest_decimal(a.value) + " is not less than the end " + shortest_decimal(b.value)};
    }
    return {true, {a.value, b.value}, ""};
}
