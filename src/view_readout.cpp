#include "view_readout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "view_state.h"

// The browser's C++ library has no std::to_chars for floating point, so the shortest digits that
// read back are found with printf's rounding, and written in to_chars' plain style: fixed or
// scientific, whichever is shorter (fixed on a tie), a whole number with all its digits.
std::string shortest_decimal(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    char text[48];  // the largest float, 39 digits, written whole
    for (int precision = 1;; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(std::fabs(value)));
        if (std::strtof(text, nullptr) == std::fabs(value) || precision == 9) break;
    }
    // text is "d.ddde+XX": its digits, without trailing zeros, and its exponent.
    const char* e = std::strchr(text, 'e');
    std::string digits;
    for (const char* c = text; c < e; ++c) {
        if (*c != '.') digits += *c;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(e + 1);
    const int n = static_cast<int>(digits.size());
    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number is written with all its digits, as its float holds it exactly.
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = text;
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    char exponent_text[16];
    std::snprintf(exponent_text, sizeof exponent_text, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific.append(".").append(digits, 1);
    scientific.append(exponent_text);
    std::string result = sign;
    result.append(scientific.size() < fixed.size() ? scientific : fixed);
    return result;
}

std::string view_readout() {
    return "x " + shortest_decimal(x_start) + " to " + shortest_decimal(x_end) + ", y " + shortest_decimal(y_start) +
           " to " + shortest_decimal(y_end);
}
