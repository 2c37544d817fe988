// The text of a grid label: the decimal digits of a whole number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "working_precision.h"

// Room for the longest label: a sign and 39 digits (the view keeps |v| below 2^127).
constexpr size_t label_capacity = 48;

// Writes the decimal text of the whole number v ("-" for a negative value, no plus sign, no
// leading zeros) and a terminating zero into `text`; returns its length.
size_t format_label(real v, char (&text)[label_capacity]);

// The label of a whole number that counts up one by one, changing only the digits that change.
class CountingLabel {
public:
    explicit CountingLabel(int64_t v);
    // Moves to the next whole number; returns the index of the first character that changed
    // (0 when the whole text moved, as from 99 to 100 or from -10 to -9).
    size_t increment();
    const char* text() const { return text_; }
    size_t length() const { return length_; }

private:
    char text_[label_capacity];
    size_t length_;
};
