// Floats as text and back, the same on every platform the program is built for and whatever the
// locale the program or a library has set (the C library's numbers are read and written in the C
// locale here): '.' for the point, '-' for minus.
#pragma once

#include <string>
#include <string_view>

// The shortest decimal that reads back as `value`, written as std::to_chars writes it without a
// format: the fixed or the scientific form, whichever is shorter (fixed on a tie), exponents with
// a sign and at least two digits ("1e+30"), "inf", "-inf", "nan" for the rest.
std::string shortest_decimal(float value);

enum class FloatText { ok, not_a_number, out_of_range };

// Reads a whole decimal: an optional sign, digits with at most one '.', at least one digit, and
// an optional exponent (e or E, an optional sign, digits); or "inf", "infinity", "nan" and
// "nan(payload)" in any case. Rounded to the nearest float. out_of_range for a value too large for a float or so small
// that it is read as zero; `value` is then left as it was.
FloatText read_float(std::string_view text, float& value);
