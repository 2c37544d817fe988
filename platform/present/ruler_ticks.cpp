#include "ruler_ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics.h"

namespace {

// 10^e, exact wherever a long double holds it exactly (up to 10^27).
long double power_of_ten(int e) {
    if (e < -27 || e > 27) return std::pow(10.0L, static_cast<long double>(e));
    long double p = 1;
    for (int i = 0; i < std::abs(e); ++i) p *= 10;
    return e < 0 ? 1 / p : p;
}

// m x 10^e for a whole m: a product where 10^e is whole, else a quotient by an exact power, so that
// the value is the nearest long double to the decimal.
long double scaled(long double m, int e) { return e >= 0 ? m * power_of_ten(e) : m / power_of_ten(-e); }

constexpr int mantissas[] = {1, 2, 5};
constexpr long double most_ticks = 1000;

}  // namespace

long double RulerStep::value() const { return scaled(mantissa, exponent); }

std::string ruler_label(int64_t k, RulerStep step) {
    const int64_t n = k * step.mantissa;
    if (n == 0) return "0";
    std::string digits = std::to_string(n < 0 ? -static_cast<uint64_t>(n) : static_cast<uint64_t>(n));
    int e = step.exponent;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back(), ++e;
    const int length = static_cast<int>(digits.size());
    std::string fixed;
    if (e >= 0) {
        fixed = digits + std::string(static_cast<size_t>(e), '0');
    } else if (length > -e) {
        fixed = digits.substr(0, static_cast<size_t>(length + e)) + "." + digits.substr(static_cast<size_t>(length + e));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-e - length), '0') + digits;
    }
    const int power = e + length - 1;
    std::string scientific(digits, 0, 1);
    if (length > 1) scientific.append(".").append(digits, 1);
    scientific.append(power < 0 ? "e-" : "e+");
    if (std::abs(power) < 10) scientific.push_back('0');
    scientific.append(std::to_string(std::abs(power)));
    std::string label(n < 0 ? "-" : "");
    label.append(scientific.size() < fixed.size() ? scientific : fixed);
    return label;
}

std::vector<RulerTick> ruler_values(long double lo, long double hi, RulerStep step) {
    std::vector<RulerTick> ticks;
    const long double s = step.value();
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo <= hi) || !(s > 0) || !std::isfinite(s)) return ticks;
    const long double first = std::ceil(lo / s), last = std::floor(hi / s);
    // Counting in 64 bits, with room for k x mantissa.
    constexpr long double countable = 0x1p60L;
    if (!(std::fabs(first) < countable && std::fabs(last) < countable) || last - first + 1 > most_ticks) return ticks;
    for (auto k = static_cast<int64_t>(first); k <= static_cast<int64_t>(last); ++k) {
        const long double v = scaled(static_cast<long double>(k * step.mantissa), step.exponent);
        ticks.push_back({v, ruler_label(k, step)});
    }
    return ticks;
}

RulerStep ruler_step(long double lo, long double hi, long double units_per_pixel, bool labels_along) {
    if (!(units_per_pixel > 0) || !std::isfinite(units_per_pixel)) return {};
    // One decade below the least gap, then up: the first step that holds is the smallest.
    int e = static_cast<int>(std::floor(std::log10(units_per_pixel * ruler_least_gap))) - 1;
    for (int tries = 0; tries < 64; ++e) {
        for (const int m : mantissas) {
            ++tries;
            const RulerStep step{m, e};
            const long double gap = step.value() / units_per_pixel;
            if (!(gap >= ruler_least_gap)) continue;
            if (!labels_along) return step;
            size_t longest = 0;
            for (const RulerTick& t : ruler_values(lo, hi, step)) longest = std::max(longest, t.label.size());
            if (gap >= static_cast<long double>((longest + 2) * FONT_CELL)) return step;
        }
    }
    return {1, e};
}

std::vector<RulerTick> ruler_ticks(long double lo, long double hi, long double units_per_pixel, bool labels_along) {
    return ruler_values(lo, hi, ruler_step(lo, hi, units_per_pixel, labels_along));
}
