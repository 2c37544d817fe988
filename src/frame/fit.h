// Fitting the view: before every frame the y range is taken from the function's samples.
#pragma once

#include <span>

#include "working_precision.h"

// The abscissa of pixel column `column`: column * krok_x + x_start, rounded to single precision.
float sample_x(int column);

// The samples of krivon1 at columns 0 .. maxx - 1 of the current x range: column 0 at x_start
// itself, column c at sample_x(c), each at working precision as krivon1 returns it. Each fit takes
// them afresh, once; until x_start, krok_x or maxx changes they are the ones handed out, so that
// the fit and the curve share one sampling per frame. The span stays valid until the next call.
std::span<const real> column_samples();

// The largest and the smallest sample of krivon1 over columns 0 .. maxx - 1.
float f_max();
float f_min();

// From x_start and x_end: x_vzd, krok_x, then the view's samples, y_end, y_start, y_vzd and krok_y.
void fit_view();
