#include "label_layer.h"

#include <algorithm>
#include <array>

#include "font8x8.h"
#include <cstring>

namespace {

// The 8 x 8 bit matrix with bit 8 i + j moved to bit 8 j + i.
uint64_t transpose8(uint64_t m) {
    uint64_t t = (m ^ (m >> 7)) & 0x00AA00AA00AA00AAu;
    m ^= t ^ (t << 7);
    t = (m ^ (m >> 14)) & 0x0000CCCC0000CCCCu;
    m ^= t ^ (t << 14);
    t = (m ^ (m >> 28)) & 0x00000000F0F0F0F0u;
    m ^= t ^ (t << 28);
    return m;
}

// Each byte's bits in reverse order.
uint64_t reverse_bits_of_bytes(uint64_t m) {
    m = ((m >> 1) & 0x5555555555555555u) | ((m & 0x5555555555555555u) << 1);
    m = ((m >> 2) & 0x3333333333333333u) | ((m & 0x3333333333333333u) << 2);
    return ((m >> 4) & 0x0F0F0F0F0F0F0F0Fu) | ((m & 0x0F0F0F0F0F0F0F0Fu) << 4);
}

// Sets the 8 pixels from column x (x a multiple of 8 on the screen) of a row's bit words.
void or_byte_at(uint64_t (&words)[SURFACE_WIDTH / 64], int64_t x, uint8_t byte) {
    words[x / 64] |= uint64_t{byte} << (56 - x % 64);
}

// Sets the 64 pixels from column x, at any x, of a row's bit words (the top bit column x), cut at
// the screen's edges.
void or_bits_anywhere(uint64_t (&words)[SURFACE_WIDTH / 64], int64_t x, uint64_t bits) {
    if (x <= -64 || x >= SURFACE_WIDTH) return;
    if (x < 0) {
        words[0] |= bits << -x;
        return;
    }
    const int64_t word = x / 64, offset = x % 64;
    words[word] |= bits >> offset;
    if (offset != 0 && word + 1 < SURFACE_WIDTH / 64) words[word + 1] |= bits << (64 - offset);
}

}  // namespace

PackedGlyph pack_glyph(const uint8_t rows[8]) {
    PackedGlyph glyph;
    for (int r = 0; r < 8; ++r) glyph.rows |= uint64_t{rows[r]} << (8 * r);
    // Row r's top bit is column 0: reversed, bit c of byte r is column c; transposed, byte c holds
    // column c with row r in bit r.
    glyph.columns = transpose8(reverse_bits_of_bytes(glyph.rows));
    return glyph;
}

// The font's glyphs are constants, so this table is ready before any frame is drawn.
const std::array<PackedGlyph, minus_symbol + 1> label_glyphs = [] {
    std::array<PackedGlyph, minus_symbol + 1> made;
    for (int s = 0; s <= minus_symbol; ++s) made[static_cast<size_t>(s)] = pack_glyph(font8x8_glyph(label_character(s)));
    return made;
}();

void LabelColumn::start(int64_t x) {
    x_ = x;
    cells_ = 0;
    first_row_ = SURFACE_HEIGHT;
    last_row_ = -1;
}

void LabelColumn::draw() {
    static_assert(label_capacity % 8 == 0, "cells are read eight at a time");
    for (int64_t y = first_row_; y <= last_row_; ++y) {
        uint64_t words[SURFACE_WIDTH / 64] = {};
        uint64_t any = 0;
        // Eight cells side by side make 64 pixels of the row, placed with one shift. The cells from
        // cells_ on are empty.
        for (size_t cell = 0; cell < cells_; cell += 8) {
            uint64_t eight = 0;
            for (size_t i = 0; i < 8; ++i) eight |= uint64_t{bytes_[cell + i][y + margin]} << (56 - 8 * i);
            or_bits_anywhere(words, x_ + static_cast<int64_t>(cell) * FONT_CELL, eight);
            any |= eight;
        }
        if (any != 0) putbits(static_cast<int16_t>(y), words);
    }
    for (size_t cell = 0; cell < cells_; ++cell) std::memset(bytes_[cell], 0, sizeof bytes_[cell]);
    start(x_);
}

void LabelRow::start(int64_t y) {
    y_ = y;
    empty_ = true;
}

void LabelRow::draw() {
    if (empty_) return;
    uint64_t rows[FONT_CELL][SURFACE_WIDTH / 64] = {};
    for (int64_t x = 0; x < SURFACE_WIDTH; x += 8) {
        uint64_t block;
        std::memcpy(&block, &columns_[x + margin], 8);
        if (block == 0) continue;
        // Byte r of the transposed block is row r with column x + c in bit c; reversed, the
        // leftmost pixel is its top bit, as the surface's bit rows hold it.
        const uint64_t by_row = reverse_bits_of_bytes(transpose8(block));
        for (int r = 0; r < FONT_CELL; ++r) or_byte_at(rows[r], x, static_cast<uint8_t>(by_row >> (8 * r)));
    }
    for (int r = 0; r < FONT_CELL; ++r) {
        const int64_t y = y_ + r;
        if (y >= 0 && y < SURFACE_HEIGHT) putbits(static_cast<int16_t>(y), rows[r]);
    }
    std::memset(columns_, 0, sizeof columns_);
    empty_ = true;
}
