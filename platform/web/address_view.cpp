/*
 * Decodes the address text in one pass and hands it to read_view_argument, unless a bad escape
 * ends it early with initial_view and the reason.
 */
#include "address_view.h"

#include <string>

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

ViewArgument read_address_view(std::string_view escaped) {
    std::string text;
    for (size_t at = 0; at < escaped.size(); ++at) {
        if (escaped[at] != '%') {
            text += escaped[at];
            continue;
        }
        // A bad or missing high digit makes low -1 too, so testing low covers both.
        const int high = at + 1 < escaped.size() ? hex_digit(escaped[at + 1]) : -1;
        const int low = high >= 0 && at + 2 < escaped.size() ? hex_digit(escaped[at + 2]) : -1;
        if (low < 0) {
            std::string reason(1, '\'');
            reason.append(escaped.substr(at, 3)).append("' is not a percent escape");
            return {initial_view, Status::failure(reason)};
        }
        // For "%3A" this is 3 * 16 + 10 = 58, a colon.
        text += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return read_view_argument(text);
}
