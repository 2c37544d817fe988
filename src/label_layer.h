// Label glyphs gathered as one layer of pixels and drawn at once. Labels share one colour and are
// drawn transparently, so drawing their union gives the same pixels as drawing them one by one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics.h"

class LabelLayer {
public:
    // Adds an 8 x 8 glyph mask (as putmask8x8 takes it) at (x, y); what lies off the screen is dropped.
    void add_glyph(int64_t x, int64_t y, const uint8_t rows[8]);
    // Adds the glyphs of a text, one cell every 8 pixels from (x, y).
    void add_text(int64_t x, int64_t y, const char* text, size_t length);
    // Draws the layer in the current colour and empties it.
    void draw();

private:
    static constexpr int words = SURFACE_WIDTH / 64;
    uint64_t bits_[SURFACE_HEIGHT][words]{};
    bool touched_[SURFACE_HEIGHT]{};
    int16_t touched_rows_[SURFACE_HEIGHT]{};  // the rows that hold pixels, so that only they are drawn
    int touched_count_ = 0;
};
