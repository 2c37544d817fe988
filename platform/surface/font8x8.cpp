#include "font8x8.h"

#include <array>
#include <cstddef>

namespace {

constexpr int first_char = 32;
constexpr int last_char = 126;
constexpr int glyph_count = last_char - first_char + 1;

constexpr const char* art[] = {
#include "font8x8_art.inc"
};
static_assert(std::size(art) == glyph_count * 8, "one 8-row picture per printable character");

using Glyphs = std::array<std::array<uint8_t, 8>, glyph_count + 1>;

constexpr uint8_t row_bits(const char* row) {
    uint8_t bits = 0;
    for (int col = 0; col < 8; ++col) {
        if (row[col] == '#') bits = static_cast<uint8_t>(bits | (0x80u >> col));
    }
    return bits;
}

constexpr Glyphs build_glyphs() {
    Glyphs glyphs{};
    for (int g = 0; g < glyph_count; ++g) {
        for (int r = 0; r < 8; ++r) glyphs[g][r] = row_bits(art[g * 8 + r]);
    }
    return glyphs;  // the extra last entry stays empty: the glyph of every other character
}

constexpr Glyphs glyphs = build_glyphs();

}  // namespace

const uint8_t* font8x8_glyph(char c) {
    const int code = static_cast<unsigned char>(c);
    if (code < first_char || code > last_char) return glyphs[glyph_count].data();
    return glyphs[code - first_char].data();
}
