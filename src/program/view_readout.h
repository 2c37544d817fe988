// The view in words, for everything around the picture: the window's title, the line under the
// picture, a saved picture's description.
#pragma once

#include <string>

// "x A to B, y C to D": x_start, x_end and the fitted y_start, y_end, each the shortest decimal
// that reads back as the same float (so A and B pasted into --view give the same view). No locale:
// ASCII digits, '-' for minus, '.' for the point, exponents as "1e+30".
std::string view_readout();

// "A:B": x_start and x_end as the readout writes them, the text --view and the page's address
// (#x=A:B) read back as this view.
std::string view_range_text();
