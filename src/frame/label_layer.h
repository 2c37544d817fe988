// Label glyphs gathered as pixels and drawn at once. Labels share one colour and are drawn
// transparently, so drawing their union gives the same pixels as drawing them one by one. A grid's
// labels stand either in one column of cells (the horizontal grid's, beside the y axis) or along
// one row (the vertical grid's, below the x axis): each shape has a layer that takes a glyph with
// one 64-bit OR, whatever the number of labels that overlap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <array>

#include "graphics.h"
#include "label_text.h"

// An 8 x 8 glyph packed two ways: `rows` holds row r in byte r (its top bit the leftmost pixel),
// `columns` holds column c in byte c (bit r the pixel of row r).
struct PackedGlyph {
    uint64_t rows = 0, columns = 0;
};

// Packs a glyph mask given as putmask8x8 takes it.
PackedGlyph pack_glyph(const uint8_t rows[8]);

// The glyphs of a label's characters (the digits and '-', by label_symbol), packed once.
extern const std::array<PackedGlyph, minus_symbol + 1> label_glyphs;
inline const PackedGlyph& label_glyph(char c) { return label_glyphs[static_cast<size_t>(label_symbol(c))]; }

// Glyphs whose cells stand at the columns x, x + 8, x + 16 ... of one label column, at any rows.
class LabelColumn {
public:
    // Empties the layer and places its first cell at column x.
    void start(int64_t x);
    // Adds a glyph in cell `cell` with its top row at y; what lies off the screen is dropped.
    void add(size_t cell, int64_t y, const PackedGlyph& glyph);
    // Adds one label's characters, cell 0 on, with their top row at y; the same as add() for each.
    void add_text(int64_t y, const char* text, size_t length);
    // Draws the layer in the current colour and empties it.
    void draw();

private:
    static constexpr int margin = FONT_CELL;  // a glyph may start up to 7 rows above the screen
    int64_t x_ = 0;
    size_t cells_ = 0;
    int64_t first_row_ = SURFACE_HEIGHT, last_row_ = -1;
    uint8_t bytes_[label_capacity][SURFACE_HEIGHT + 2 * margin]{};  // cell, then row + margin
};

// Glyphs whose cells have their top rows at row y, at any columns.
class LabelRow {
public:
    // Empties the layer and places its glyphs' top rows at row y.
    void start(int64_t y);
    // Adds a glyph with its leftmost column at x; what lies off the screen is dropped.
    void add(int64_t x, const PackedGlyph& glyph);
    // Adds one label's characters, the first with its leftmost column at x; the same as add() for
    // each cell.
    void add_text(int64_t x, const char* text, size_t length);
    // Draws the layer in the current colour and empties it.
    void draw();

private:
    static constexpr int margin = FONT_CELL;
    int64_t y_ = 0;
    bool empty_ = true;
    uint8_t columns_[SURFACE_WIDTH + 2 * margin]{};  // column + margin, bit r the pixel of row y + r
};

// The adds are inline: a dense grid makes tens of thousands of them a frame.
namespace label_layer_detail {
inline void or_into(uint8_t* at, uint64_t bits) {
    uint64_t held;
    std::memcpy(&held, at, 8);
    held |= bits;
    std::memcpy(at, &held, 8);
}
}  // namespace label_layer_detail

inline void LabelColumn::add(size_t cell, int64_t y, const PackedGlyph& glyph) {
    const int64_t x = x_ + static_cast<int64_t>(cell) * FONT_CELL;
    if (x <= -FONT_CELL || x >= SURFACE_WIDTH || y <= -FONT_CELL || y >= SURFACE_HEIGHT || glyph.rows == 0) return;
    label_layer_detail::or_into(&bytes_[cell][y + margin], glyph.rows);
    cells_ = std::max(cells_, cell + 1);
    first_row_ = std::min(first_row_, std::max<int64_t>(y, 0));
    last_row_ = std::max(last_row_, std::min<int64_t>(y + FONT_CELL - 1, SURFACE_HEIGHT - 1));
}

inline void LabelRow::add(int64_t x, const PackedGlyph& glyph) {
    if (x <= -FONT_CELL || x >= SURFACE_WIDTH || y_ <= -FONT_CELL || y_ >= SURFACE_HEIGHT || glyph.columns == 0) return;
    label_layer_detail::or_into(&columns_[x + margin], glyph.columns);
    empty_ = false;
}

// Only the cells that reach the screen are looked at: a label's cost follows its visible part.
inline void LabelColumn::add_text(int64_t y, const char* text, size_t length) {
    if (y <= -FONT_CELL || y >= SURFACE_HEIGHT || x_ >= SURFACE_WIDTH) return;
    const int64_t first = x_ > -FONT_CELL ? 0 : (-FONT_CELL - x_) / FONT_CELL + 1;
    const auto last = std::min<int64_t>(static_cast<int64_t>(length), (SURFACE_WIDTH - 1 - x_) / FONT_CELL + 1);
    if (first >= last) return;
    for (auto cell = static_cast<size_t>(first); cell < static_cast<size_t>(last); ++cell) {
        label_layer_detail::or_into(&bytes_[cell][y + margin], label_glyph(text[cell]).rows);
    }
    cells_ = std::max(cells_, static_cast<size_t>(last));
    first_row_ = std::min(first_row_, std::max<int64_t>(y, 0));
    last_row_ = std::max(last_row_, std::min<int64_t>(y + FONT_CELL - 1, SURFACE_HEIGHT - 1));
}

inline void LabelRow::add_text(int64_t x, const char* text, size_t length) {
    if (y_ <= -FONT_CELL || y_ >= SURFACE_HEIGHT || x >= SURFACE_WIDTH) return;
    const int64_t first = x > -FONT_CELL ? 0 : (-FONT_CELL - x) / FONT_CELL + 1;
    const auto last = std::min<int64_t>(static_cast<int64_t>(length), (SURFACE_WIDTH - 1 - x) / FONT_CELL + 1);
    for (int64_t cell = first; cell < last; ++cell) {
        label_layer_detail::or_into(&columns_[x + cell * FONT_CELL + margin], label_glyph(text[cell]).columns);
        empty_ = false;
    }
}
