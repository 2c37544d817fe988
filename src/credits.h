// The two credit lines of the information panel, repeated as the closing text.
#pragma once

inline constexpr const char* credit_line_1 = "Graph of one function, fitted. ";
inline constexpr const char* credit_line_2 = "Keys: + - zoom, arrows pan, ESC.";
