#include "pointer_reading.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fit.h"
#include "float_text.h"
#include "graphics.h"
#include "krivon1.h"

namespace {

// The fewest significant digits that read back as the same double ("%.*g", no locale's point: the
// program runs in the C locale). Reading back holds for every count from the fewest on, so the
// count is found by halving: five conversions, not seventeen.
std::string shortest_double(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : v < 0 ? "-inf" : "inf";
    char text[400];  // the longest %g of a double: 17 digits, a sign, a point, an exponent
    int lo = 1, hi = 17;  // 17 digits always read back
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        std::snprintf(text, sizeof text, "%.*g", mid, v);
        if (std::strtod(text, nullptr) == v) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    std::snprintf(text, sizeof text, "%.*g", lo, v);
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
