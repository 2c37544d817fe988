// The two credit lines of the information panel, repeated as the closing text.
#pragma once

#include <string>

inline constexpr const char* credit_line_1 = "Graph of one function, fitted. ";
inline constexpr const char* credit_line_2 = "Keys: + - zoom, arrows pan, ESC.";

// The closing text: both lines, one right after the other, and an empty line.
inline std::string closing_text() { return std::string(credit_line_1) + credit_line_2 + "\n\n"; }
