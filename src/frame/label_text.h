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

// The characters in a label's cells, as a set per cell: bit d for the digit d, bit 10 for '-'.
constexpr int minus_symbol = 10;
constexpr int label_symbol(char c) { return c == '-' ? minus_symbol : c - '0'; }
constexpr char label_character(int symbol) { return symbol == minus_symbol ? '-' : static_cast<char>('0' + symbol); }

// Adds to cells[i] every character that the labels of the whole numbers lo .. hi (lo <= hi, both
// inside +-2^62) show in cell i; returns the longest of those labels' lengths. Computed per digit
// place from the range of values, at a cost that does not grow with hi - lo.
size_t add_label_characters(int64_t lo, int64_t hi, uint16_t (&cells)[label_capacity]);
