#pragma once

#include "working_precision.h"

// f(x) = sin(x) * x^2 / 4: sine and square in double precision, the rest at working precision.
real krivon1(float x);
