/*
 * Collects glyph pixels in rows of 64-bit words, leftmost pixel in the top bit, until draw hands
 * the touched rows to putbits and clears them. add_text places its glyphs through add_glyph, which
 * lists a row once, when it first gets pixels.
 */
#include "label_layer.h"

#include <cstring>

#include "font8x8.h"

void LabelLayer::add_glyph(int64_t x, int64_t y, const uint8_t rows[8]) {
    if (x <= -FONT_CELL || x >= SURFACE_WIDTH || y <= -FONT_CELL || y >= SURFACE_HEIGHT) return;
    for (int r = 0; r < FONT_CELL; ++r) {
        const int64_t row = y + r;
        if (rows[r] == 0 || row < 0 || row >= SURFACE_HEIGHT) continue;
        if (!touched_[row]) {
            touched_[row] = true;
            touched_rows_[touched_count_++] = static_cast<int16_t>(row);
        }
        uint64_t* line = bits_[row];
        const uint64_t top = uint64_t{rows[r]} << 56;  // the glyph row in the word's top byte
        // The left shift drops the columns beyond the left edge: at x = -3 the first three go. The
        // early return keeps -x below FONT_CELL.
        if (x < 0) {
            line[0] |= top << -x;
            continue;
        }
        const int64_t word = x / 64, offset = x % 64;
        line[word] |= top >> offset;
        // At x = 60, top >> 60 leaves four columns in word 0 and top << 4 puts the other four at
        // the start of word 1. Past the last word they are dropped.
        if (offset > 56 && word + 1 < words) line[word + 1] |= top << (64 - offset);
    }
}

void LabelLayer::add_text(int64_t x, int64_t y, const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) add_glyph(x + static_cast<int64_t>(i) * FONT_CELL, y, font8x8_glyph(text[i]));
}

void LabelLayer::draw() {
    for (int i = 0; i < touched_count_; ++i) {
        const int16_t row = touched_rows_[i];
        putbits(row, bits_[row]);
        std::memset(bits_[row], 0, sizeof bits_[row]);
        touched_[row] = false;
    }
    touched_count_ = 0;
}
