/*
 * Turns whole numbers into decimal text, and merges labels that share a position into one set of
 * glyph masks. LabelStack::add ORs glyphs in cell by cell; draw puts out the merged cells and
 * empties the stack for the next position.
 */
#include "grid_label.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "font8x8.h"
#include "graphics.h"

size_t format_label(real v, char (&text)[label_capacity]) {
    constexpr real int64_range = 0x1p63L;
    // Casting a value outside int64_t's range is undefined, so larger values take the snprintf
    // path below.
    if (v > -int64_range && v < int64_range) {
        const auto [end, ec] = std::to_chars(text, text + label_capacity - 1, static_cast<int64_t>(v));
        *end = '\0';
        return static_cast<size_t>(end - text);
    }
    // Beyond 64 bits every long double is a whole number; print all of its digits.
    const int n = std::snprintf(text, label_capacity, "%.0Lf", v);
    return n < 0 ? 0 : std::strlen(text);
}

void LabelStack::add(const char* text, size_t length) {
    if (length > label_capacity) length = label_capacity;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t* glyph = font8x8_glyph(text[i]);
        for (int r = 0; r < 8; ++r) masks_[i][r] = static_cast<uint8_t>(masks_[i][r] | glyph[r]);
    }
    if (length > cells_) cells_ = length;
}

void LabelStack::draw(int64_t x, int64_t y) {
    const int64_t max_x = getmaxx(), max_y = getmaxy();
    // At -(FONT_CELL - 1) one pixel row still shows. Beyond that nothing is drawn, but the stack
    // is emptied all the same.
    if (y >= -(FONT_CELL - 1) && y <= max_y) {
        for (size_t i = 0; i < cells_; ++i) {
            const int64_t cell_x = x + static_cast<int64_t>(i) * FONT_CELL;
            if (cell_x < -(FONT_CELL - 1) || cell_x > max_x) continue;
            putmask8x8(static_cast<int16_t>(cell_x), static_cast<int16_t>(y), masks_[i]);
        }
    }
    clear();
}

void LabelStack::clear() {
    // Only the first cells_ masks can hold pixels, so the count must be reset after the memset,
    // not before.
    std::memset(masks_, 0, cells_ * sizeof masks_[0]);
    cells_ = 0;
}
