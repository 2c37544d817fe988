/*
 * Turns a row of curve samples into one sentence in a single pass that remembers the last sample
 * with a sign, the first zero after it and the indexes of the two extremes. Crossings are gathered
 * as doubles and rounded only when the sentence is put together, so rounding never affects where
 * one is found. The describing function depends only on its arguments; the wrapper at the end
 * feeds it the current view's samples with krok_x and krok_y, which must belong to that same view.
 */
#include "curve_description.h"

#include <cmath>

#include "fit.h"
#include "float_text.h"
#include "view_state.h"

namespace {

// `value` rounded to a multiple of the power of ten at or below `step`, as the shortest decimal.
std::string rounded_text(double value, float step) {
    if (std::isfinite(step) && step > 0) {
        // A step of 0.016 has a logarithm of about -1.8, floored to -2, so the unit is 0.01 and
        // 3.14159 becomes 314 units, written 3.14.
        const double unit = std::pow(10.0, std::floor(std::log10(static_cast<double>(step))));
        const double multiple = std::nearbyint(value / unit);
        if (std::isfinite(multiple)) value = multiple * unit;
    }
    const auto f = static_cast<float>(value);
    return shortest_decimal(f == 0 ? 0.0f : f);  // never "-0"
}

int sign_of(float y) { return y > 0 ? 1 : y < 0 ? -1 : 0; }

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

}  // namespace

std::string curve_description(std::span<const CurveSample> samples, float x_step, float y_step) {
    if (samples.empty()) return "";
    constexpr size_t places_named = 5;
    std::vector<double> crossings;
    // Both are indexes, and 0 is a valid start because an empty span has already returned.
    size_t lowest = 0, highest = 0;
    // The last sample with a sign, and the first zero sample after it.
    size_t signed_at = samples.size(), zeros_from = samples.size();
    for (size_t i = 0; i < samples.size(); ++i) {
        const CurveSample& s = samples[i];
        if (s.y < samples[lowest].y) lowest = i;
        if (s.y > samples[highest].y) highest = i;
        const int sign = sign_of(s.y);
        if (sign == 0) {
            if (zeros_from == samples.size()) zeros_from = i;
            continue;
        }
        // Signs are compared across any zeros between, so a curve that touches zero and turns back
        // adds no crossing, and zeros before the first signed sample or after the last add none
        // either.
        if (signed_at < samples.size() && sign != sign_of(samples[signed_at].y)) {
            const CurveSample& a = samples[signed_at];
            double at = 0;
            if (zeros_from < i) {
                // The run is zeros_from to i - 1; a single zero sample is both ends, so its own x
                // is the result.
                at = (static_cast<double>(samples[zeros_from].x) + samples[i - 1].x) / 2;
            } else {
                // Opposite signs keep the divisor from being zero. With a.y 2 and s.y -1, t is
                // 2/3, two thirds of the way from a.x to s.x.
                const double t = static_cast<double>(a.y) / (static_cast<double>(a.y) - s.y);
                at = a.x + t * (static_cast<double>(s.x) - a.x);
            }
            crossings.push_back(at);
        }
        signed_at = i;
        zeros_from = samples.size();
    }

    std::string text = "The curve ";
    if (crossings.empty()) {
        text += "does not cross zero";
    } else if (crossings.size() > places_named) {
        text += "crosses zero " + std::to_string(crossings.size()) + " times";
    } else {
        std::vector<std::string> places;
        for (const double at : crossings) places.push_back(rounded_text(at, x_step));
        text += "crosses zero near " + listed(places);
    }
    const auto point = [&](const CurveSample& s) {
        return rounded_text(s.y, y_step) + " at x " + rounded_text(s.x, x_step);
    };
    return text + "; lowest " + point(samples[lowest]) + ", highest " + point(samples[highest]) + ".";
}

std::vector<CurveSample> curve_samples() {
    const std::span<const real> values = column_samples();
    std::vector<CurveSample> samples;
    samples.reserve(values.size());
    for (size_t column = 0; column < values.size(); ++column) {
        samples.push_back({sample_x(static_cast<int>(column)), static_cast<float>(values[column])});
    }
    return samples;
}

std::string view_curve_description() { return curve_description(curve_samples(), krok_x, krok_y); }
