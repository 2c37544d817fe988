// The four view commands: each moves the two ends of the x range by d = |x_vzd| / 5.
#pragma once

// No command takes an end beyond ±view_limit. Within it every sample (|f(x)| <= x^2 / 4), the
// height of the y range and both steps stay finite in single precision: L^2 / 2 < FLT_MAX.
inline constexpr float view_limit = 2.6e19f;

void zoom_in();    // x_start + d, x_end - d
void zoom_out();   // x_start - d, x_end + d
void pan_left();   // x_start - d, x_end - d
void pan_right();  // x_start + d, x_end + d
