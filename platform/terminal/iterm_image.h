// The frame in iTerm2's inline-image protocol (OSC 1337 File), which WezTerm speaks too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The sequence that shows the PNG at the cursor, `width` x `height` of the terminal's pixels (its
// own size: one to one), its aspect kept as it is.
std::string iterm_image(const std::vector<uint8_t>& png, int width, int height);
