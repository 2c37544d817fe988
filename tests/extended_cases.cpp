#include "extended_cases.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <iterator>

std::string shown(Extended v) {
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx", v.sign_exponent(), static_cast<unsigned long long>(v.significand()));
    return text;
}

uint64_t operations(uint64_t usual) {
    const char* told = std::getenv("KRIVON_EXTENDED_OPERATIONS");
    return told ? std::strtoull(told, nullptr, 10) : usual;
}

Extended Operands::any() {
    const unsigned kind = pick(20);
    const uint16_t sign = pick(2) ? 0x8000 : 0;
    switch (kind) {
        case 0: return Extended::from_bits(sign, 0);
        case 1: return Extended::from_bits(sign | 0x7FFF, uint64_t{1} << 63);
        case 2: return Extended::from_bits(sign | 0x7FFF, uint64_t{3} << 62 | (bits() >> 2));  // quiet NaN
        case 3: return Extended::from_bits(sign, (bits() >> 1) >> pick(63));  // subnormal (the top bit clear)
        case 4: return Extended::from_bits(sign | static_cast<uint16_t>(1 + pick(3)), normal());  // near the least normal
        case 5: return Extended::from_bits(sign | static_cast<uint16_t>(0x7FFE - pick(3)), normal());  // near overflow
        case 6: return Extended(static_cast<long long>(bits() >> pick(64)) * (sign ? -1 : 1));  // whole numbers
        case 7: return Extended::from_bits(sign | static_cast<uint16_t>(16383 + 62 + pick(3)), normal());  // near 2^63
        case 8: return Extended::from_bits(sign | static_cast<uint16_t>(16383 - 40 + pick(80)),
                                           uint64_t{1} << 63 | (pick(2) ? uint64_t{1} << pick(64) : 0) |
                                               (pick(2) ? (uint64_t{1} << pick(63)) - 1 : 0));  // few bits, ties
        case 9: return Extended::from_bits(sign | static_cast<uint16_t>(16383 - 150 + pick(300)),
                                           (normal() & ~((uint64_t{1} << 40) - 1)) | (uint64_t{1} << (pick(2) ? 39 : 10)));  // float and double ties
        case 10: return Extended(std::bit_cast<double>(bits()));
        case 11: return Extended(std::bit_cast<float>(static_cast<uint32_t>(bits())));
        case 12: return Extended::from_bits(sign | static_cast<uint16_t>(16383 - 1022 - 66 + pick(132)), normal());  // double's subnormals
        case 13: return Extended::from_bits(sign | static_cast<uint16_t>(16383 - 126 - 30 + pick(60)), normal());  // float's
        default: return Extended::from_bits(sign | static_cast<uint16_t>(1 + pick(0x7FFE)), normal());
    }
}

Extended Operands::near(Extended v) {
    const int e = v.sign_exponent() & 0x7FFF;
    if (e == 0 || e == 0x7FFF || pick(4) == 0) return any();
    const int shifts[] = {0, 0, 1, 2, 63, 64, 65, 66, 127, 128, 129};
    int to = e - shifts[pick(std::size(shifts))] * (pick(2) ? 1 : -1);
    if (to < 1) to = 1;
    if (to > 0x7FFE) to = 0x7FFE;
    uint64_t s = pick(2) ? normal() : v.significand() ^ (bits() >> pick(64));
    s |= uint64_t{1} << 63;
    return Extended::from_bits(static_cast<uint16_t>((pick(2) ? 0x8000 : 0) | to), s);
}

const std::vector<std::pair<Extended, Extended>>& chosen_pairs() {
    constexpr uint64_t top = uint64_t{1} << 63;
    auto x = [](uint16_t se, uint64_t sig) { return Extended::from_bits(se, sig); };
    static const std::vector<std::pair<Extended, Extended>> pairs = {
        {x(0x3FFF, top), x(0xBFBE, top)},                                    // 1, -2^-65
        {x(0x3FFF, top), x(0xBFBE, top | 1)},                                // 1, -(1 + 2^-63) 2^-65
        {x(0x3FFF, ~uint64_t{0}), x(0x3FBF, top)},                           // 2 - 2^-63, 2^-64
        {x(0x403E, top), x(0xBFFE, top)},                                    // 2^63, -0.5
        {x(0x403D, ~uint64_t{1}), x(0x3FFE, top)},                           // 2^63 - 1, 0.5
        {x(0x0001, top), x(0x3FC0, top)},                                    // the least normal, 2^-63
        {x(0x7FFE, ~uint64_t{0}), x(0x4000, top)},                           // the largest, 2
        {x(0x0000, 1), x(0x3FFE, top)},                                      // the least subnormal, 0.5
        {x(0x4000, uint64_t{3} << 62), x(0x3FFD, 0xAAAAAAAAAAAAAAABu)},      // 3, 1/3
        {x(0x8000, 0), x(0x0000, 0)},                                        // -0, 0
        {x(0x3FFF, top), x(0x4000, uint64_t{3} << 62)},                      // 1, 3
        {x(0x3FFF, top | 1), x(0x3FFF, top | 1)},                            // 1 + 2^-63, squared at a tie
        {x(0x7FFE, ~uint64_t{0}), x(0x7FBE, top)},                           // the largest plus half its unit: overflow
        {x(0x0001, top | 1), x(0x3FFE, top)},                                // just above the least normal, halved
    };
    return pairs;
}
