// The view commands: each a pure function of the x range it is given, moving both ends by
// d = |w| / 5, where w is the range's width as the fit measures it (x_width), so that a command
// gives the same range whether or not a frame was fitted in between.
#pragma once

#include "x_range.h"

// No command takes an end beyond ±view_limit. Within it every sample (|f(x)| <= x^2 / 4), the
// height of the y range and both steps stay finite in single precision: L^2 / 2 < FLT_MAX.
inline constexpr float view_limit = 2.6e19f;

// Each returns the range it is given when the move would take an end beyond ±view_limit.
XRange zoom_in(XRange view);    // start + d, end - d
XRange zoom_out(XRange view);   // start - d, end + d
XRange pan_left(XRange view);   // start - d, end - d
XRange pan_right(XRange view);  // start + d, end + d

using ViewCommand = XRange (*)(XRange);

// The range after `times` runs of `command` from `from`.
XRange repeated(ViewCommand command, XRange from, int times);

// How many runs of `command` from `from` change the range: after them it stays as it is.
int runs_until_it_stops(ViewCommand command, XRange from = initial_view);
