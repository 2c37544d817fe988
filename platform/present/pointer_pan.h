// The wheel's notches come in flicks, the same on every back end.
#pragma once

#include <cstdint>

// A flick of the wheel, notches that follow one another within wheel_flick_gap_ms, is one step;
// a spin that goes on gives one more for each wheel_flick_limit_ms it lasts. So a notch by itself
// is a step, and a fast spin cannot throw the view a dozen steps away.
inline constexpr uint32_t wheel_flick_gap_ms = 25;
inline constexpr uint32_t wheel_flick_limit_ms = 120;

// The flick the last notch of one axis of the wheel belonged to.
struct WheelFlick {
    bool started = false;
    uint32_t first_ms = 0;  // the notch that made the flick's step
    uint32_t last_ms = 0;   // its latest notch
};

// Whether a notch at `ms` (a millisecond clock that may wrap around) makes a step, and notes it.
bool wheel_notch_steps(WheelFlick& flick, uint32_t ms);
