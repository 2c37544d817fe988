#include "krivon1.h"

#include <cmath>

real krivon1(float x) {
    const double s = std::sin(static_cast<double>(x));
    const double p = std::pow(static_cast<double>(x), static_cast<double>(2.0f));
    return working::product_of_doubles(s, p) / static_cast<real>(4.0f);
}
