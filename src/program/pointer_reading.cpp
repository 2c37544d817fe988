#include "pointer_reading.h"

#include <charconv>
#include <cmath>

#include "fit.h"
#include "float_text.h"
#include "graphics.h"
#include "krivon1.h"

namespace {

// The fewest significant digits that read back as the same double, as std::to_chars writes them
// without a format (fixed or scientific, whichever is shorter; no locale).
std::string shortest_double(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : v < 0 ? "-inf" : "inf";
    char text[40];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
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
