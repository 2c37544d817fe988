// Fitting the view: before every frame the y range is taken from the function's samples.
#pragma once

// The abscissa of pixel column `column`: column * krok_x + x_start, rounded to single precision.
float sample_x(int column);

// The largest and the smallest sample of krivon1 over columns 0 .. maxx - 1.
float f_max();
float f_min();

// From x_start and x_end: x_vzd, krok_x, then y_end, y_start, y_vzd and krok_y.
void fit_view();
