#include "pointer_pan.h"

bool wheel_notch_steps(WheelFlick& flick, uint32_t ms) {
    // Unsigned differences are right across the clock's wrap-around.
    const bool steps = !flick.started || ms - flick.last_ms > wheel_flick_gap_ms ||
                       ms - flick.first_ms >= wheel_flick_limit_ms;
    if (steps) flick.first_ms = ms;
    flick.last_ms = ms;
    flick.started = true;
    return steps;
}
