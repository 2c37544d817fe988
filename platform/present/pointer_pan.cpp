#include "pointer_pan.h"

#include <cmath>

#include "key_codes.h"

int drag_steps(double dragged, double picture_width, bool released) {
    constexpr double most_steps = 1000;
    if (!(picture_width > 0) || !std::isfinite(dragged)) return 0;  // also NaN
    const double steps = std::trunc(dragged / (picture_width / view_step_parts));
    if (released && steps == 0 && std::abs(dragged) >= least_swipe) return dragged > 0 ? 1 : -1;
    return static_cast<int>(std::fmax(-most_steps, std::fmin(most_steps, steps)));
}

bool wheel_notch_steps(WheelFlick& flick, uint32_t ms) {
    // Unsigned differences are right across the clock's wrap-around.
    const bool steps = !flick.started || ms - flick.last_ms > wheel_flick_gap_ms ||
                       ms - flick.first_ms >= wheel_flick_limit_ms;
    if (steps) flick.first_ms = ms;
    flick.last_ms = ms;
    flick.started = true;
    return steps;
}
