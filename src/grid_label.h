// Grid labels: the decimal text of a whole number, and labels drawn on top of one another.
#pragma once

#include <cstddef>
#include <cstdint>

#include "working_precision.h"

// Room for the longest label: a sign and 39 digits (the view keeps |v| below 2^127).
constexpr size_t label_capacity = 48;

// Writes the decimal text of the whole number v ("-" for a negative value, no plus sign, no
// leading zeros) and a terminating zero into `text`; returns its length.
size_t format_label(real v, char (&text)[label_capacity]);

// Labels that share one position. They are one colour drawn transparently, so drawing their glyphs
// merged into one mask per character cell gives the same pixels as drawing them one by one.
class LabelStack {
public:
    void add(const char* text, size_t length);
    bool empty() const { return cells_ == 0; }
    // Draws the merged labels with the first cell's top-left at (x, y), then empties the stack.
    void draw(int64_t x, int64_t y);
    void clear();

private:
    uint8_t masks_[label_capacity][8]{};
    size_t cells_ = 0;
};
