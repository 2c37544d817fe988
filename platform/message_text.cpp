/*
 * Escapes text byte by byte for messages; bytes from 0x80 up pass unchanged, so UTF-8 text stays
 * readable.
 */
#include "message_text.h"

#include <cstdio>

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Compared unsigned, since a signed char from 0x80 up would be negative and count as below
        // 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}
