// Extended and the x87's long double, the same 80 bits: where long double is the x87's format.
#pragma once

#include <cstdint>
#include <cstring>

#include "extended.h"

inline long double hardware(Extended v) {
    long double x = 0;
    const uint64_t sig = v.significand();
    const uint16_t se = v.sign_exponent();
    std::memcpy(&x, &sig, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &se, 2);
    return x;
}

inline Extended ours(long double x) {
    uint64_t sig = 0;
    uint16_t se = 0;
    std::memcpy(&sig, &x, 8);
    std::memcpy(&se, reinterpret_cast<const char*>(&x) + 8, 2);
    return Extended::from_bits(se, sig);
}

inline bool same(Extended a, long double b) {
    const Extended c = ours(b);
    return a.sign_exponent() == c.sign_exponent() && a.significand() == c.significand();
}
