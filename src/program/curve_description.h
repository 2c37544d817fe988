// The visible curve in one sentence, for screen readers: where it crosses zero and its lowest and
// highest points, from the same samples the fit takes (one for each pixel column).
#pragma once

#include <span>
#include <string>
#include <vector>

struct CurveSample {
    float x, y;  // the column's abscissa as the fit samples it, and krivon1 there stored as a float
};

// "The curve crosses zero near -3.14, 0 and 3.14; lowest -5.98 at x 4.98, highest 5.99 at x -5."
// Up to five crossings are placed (linearly between the two samples around a change of sign, or
// in the middle of a run of zero samples between opposite signs), more are counted ("crosses zero
// 14 times"), none is said ("does not cross zero"). Lowest and highest are the first sample of the
// smallest and of the largest value, as the fit keeps them. Each number is rounded to the power of
// ten at or below `x_step` (x) or `y_step` (y), what one pixel stands for, and then written as the
// shortest decimal of that float; a step that is zero or not finite rounds nothing. Empty for no
// samples.
std::string curve_description(std::span<const CurveSample> samples, float x_step, float y_step);

// The fit's own samples of the current view (fit.h's column_samples), each with its column's x
// (sample_x) and its value stored as a float.
std::vector<CurveSample> curve_samples();

// curve_description of the current view, with krok_x and krok_y as the steps.
std::string view_curve_description();
