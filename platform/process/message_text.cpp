/*
 * Copies outside text for a message, writing what could act on the terminal as visible escapes.
 * The one-argument printable takes the terminal's kind from message_terminal, which works it out
 * from the environment. The other walks the text, asking utf8_code_point for a whole sequence
 * where the terminal reads UTF-8, and handles the rest byte by byte.
 */
#include "message_text.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The code point of the valid UTF-8 sequence at the start of `text`, and its length in `length`;
// -1 when the bytes there are no valid sequence (a stray or missing continuation byte, an
// overlong form, a surrogate, beyond U+10FFFF).
long utf8_code_point(std::string_view text, size_t& length) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    long code = 0;
    long least = 0;
    // 0xC0 and 0xC1 could begin only overlong forms, and 0xF5 and up only codes beyond U+10FFFF,
    // so no branch takes them.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return -1;
    }
    if (text.size() < length) return -1;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return -1;
        code = code << 6 | (byte(i) & 0x3F);
    }
    // `least` catches the overlong forms the lead byte lets through: E0 80 80 decodes to 0, below
    // 0x800.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
    return code;
}

bool reorders_or_controls(long code) {
    return (code >= 0x80 && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void append_escape(std::string& out, const char* format, unsigned value) {
    char escape[16];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

}  // namespace

TerminalText message_terminal() {
    static const TerminalText terminal = [] {
        // The first variable that is not empty decides alone: LC_ALL=C gives eight_bit even when
        // LANG names UTF-8.
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* value = std::getenv(name);
            if (!value || !*value) continue;
            const bool utf8 = strcasestr(value, "UTF-8") || strcasestr(value, "utf8");
            return utf8 ? TerminalText::utf8 : TerminalText::eight_bit;
        }
        return TerminalText::eight_bit;
    }();
    return terminal;
}

std::string printable(std::string_view text) { return printable(text, message_terminal()); }

std::string printable(std::string_view text, TerminalText terminal) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        size_t length = 1;
        // A failed decode may have changed `length`, but the path for -1 steps one byte: in E2 1B
        // the E2 is kept and the 1B is still seen and escaped.
        const long code = u >= 0x80 && terminal == TerminalText::utf8 ? utf8_code_point(text.substr(i), length) : -1;
        if (code >= 0) {
            if (reorders_or_controls(code)) {
                append_escape(out, "\\u%04x", static_cast<unsigned>(code));
            } else {
                out.append(text.substr(i, length));
            }
            i += length;
            continue;
        }
        // Doubled so that a backslash followed by n in the text cannot be mistaken for an escaped
        // newline.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u <= 0x9f)) {
            append_escape(out, "\\x%02x", u);
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}
