#include "pointer_reading.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fit.h"
#include "float_text.h"
#include "graphics.h"
#include "krivon1.h"

namespace {

// The fewest significant digits that read back as the same double.
std::string shortest_double(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : v < 0 ? "-inf" : "inf";
    char text[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v) break;
    }
    return text;
}

}  // namespace

PointerReading pointer_reading(int column) {
    PointerReading r;
    r.x = sample_x(column);
    r.y = krivon1(r.x);
    return r;
}

std::string pointer_text(const PointerReading& reading) {
    return "at x " + shortest_decimal(reading.x) + ", f(x) " + shortest_double(static_cast<double>(reading.y));
}

std::string pointer_text_at(int column) {
    if (column < 0 || column > getmaxx()) return "";
    return pointer_text(pointer_reading(column));
}
