// The title of the window or the terminal that shows the view, which outside tools find the
// program by: "Krivon v1.2 — " and the view's readout.
#pragma once

#include <string>

enum class TitleDash {
    em,     // " — " (U+2014, in UTF-8)
    ascii,  // " - ", for a title that holds only ASCII
};

std::string view_title(const std::string& readout, TitleDash dash = TitleDash::em);
