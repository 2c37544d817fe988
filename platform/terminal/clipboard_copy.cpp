/*
 * Wraps the base64 of the text's bytes in one sequence.
 */
#include "clipboard_copy.h"

#include <cstdint>
#include <vector>

#include "base64.h"

std::string osc52_copy(std::string_view text) {
    return "\x1b]52;c;" + base64(std::vector<uint8_t>(text.begin(), text.end())) + "\x1b\\";
}
