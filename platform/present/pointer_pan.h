// What the pointer does to the view, the same on every back end: drags across the picture pan,
// and the wheel's notches come in flicks.
#pragma once

#include <cstdint>

// The least drag that pans at all, in CSS pixels on the page and window pixels on the desktop.
inline constexpr double least_swipe = 40;

// The pan steps a drag so far is worth: one for each 1 / view_step_parts (key_codes.h) of the
// picture's width dragged (`dragged` and `picture_width` in the same units), the graph moving with
// the hand: positive for a drag to the right, which shows what lies to the left (the left arrow's
// step), negative for a drag to the left. `released`: the drag has ended, and one of at least least_swipe that was worth
// no step is worth one. 0 for a picture without width; clamped to +-1000 steps.
int drag_steps(double dragged, double picture_width, bool released);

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
