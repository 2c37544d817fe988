// Copying text to the clipboard of the terminal's own machine, over SSH too: OSC 52.
#pragma once

#include <string>
#include <string_view>

// The OSC 52 sequence that puts `text` on the clipboard ("c"), base64 as the sequence asks,
// ended by ST.
std::string osc52_copy(std::string_view text);
