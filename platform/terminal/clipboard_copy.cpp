#include "clipboard_copy.h"

#include <cstdint>

std::string osc52_copy(std::string_view text) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "\x1b]52;c;";
    for (size_t i = 0; i < text.size(); i += 3) {
        const size_t left = text.size() - i;
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(text[i])) << 16;
        if (left > 1) group |= static_cast<uint32_t>(static_cast<unsigned char>(text[i + 1])) << 8;
        if (left > 2) group |= static_cast<unsigned char>(text[i + 2]);
        out += digits[(group >> 18) & 63];
        out += digits[(group >> 12) & 63];
        out += left > 1 ? digits[(group >> 6) & 63] : '=';
        out += left > 2 ? digits[group & 63] : '=';
    }
    return out + "\x1b\\";
}
