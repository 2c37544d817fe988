#include "terminal_input.h"

#include <string_view>

#include "key_codes.h"

namespace {

constexpr char esc = '\x1b';
constexpr int ctrl_c = ctrl_a_key + ('c' - 'a');
constexpr int ctrl_z = ctrl_a_key + ('z' - 'a');
constexpr int delete_byte = 127;   // what Backspace sends
constexpr int beyond_ascii = 0xFF;  // the code of any key whose character is not ASCII

constexpr char cancel = '\x18';      // CAN
constexpr char substitute = '\x1a';  // SUB

enum class Parse { done, need_more };

bool is_string_introducer(char c) { return c == '_' || c == 'P' || c == ']' || c == '^' || c == 'X'; }

TerminalEvent key(int code) { return {TerminalEventKind::key, {code}, {}, {}}; }
TerminalEvent scan(int scan_code) { return {TerminalEventKind::key, {no_character_key, scan_code}, {}, {}}; }
TerminalEvent event(TerminalEventKind kind) { return {kind, {}, {}, {}}; }

// Text sent as hexadecimal digits, two a byte (XTGETTCAP's names); nothing if it is not that.
std::string from_hex(std::string_view hex) {
    std::string out;
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    if (hex.size() % 2 != 0) return {};
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return {};
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

// A device control string's reply: XTVERSION's (">|" name) or XTGETTCAP's ("1+r" hex name
// ["=" hex value], or "0+r" for a capability the terminal has not).
std::vector<TerminalEvent> dcs_reply(std::string_view content) {
    if (content.substr(0, 2) == ">|") return {{TerminalEventKind::terminal_name, {}, {}, std::string(content.substr(2))}};
    if (content.size() >= 3 && content.substr(1, 2) == "+r" && (content[0] == '0' || content[0] == '1')) {
        const std::string_view name = content.substr(3, content.find('=') == std::string_view::npos
                                                             ? std::string_view::npos
                                                             : content.find('=') - 3);
        return {{TerminalEventKind::capability, {}, {content[0] == '1' ? 1 : 0}, from_hex(name)}};
    }
    return {};
}

// A plain byte, or the key number of a kitty keyboard report, as the console's key.
std::vector<TerminalEvent> character_key(int c) {
    if (c == ctrl_c) return {key(esc_key)};
    if (c == ctrl_z) return {event(TerminalEventKind::suspend)};
    if (c == delete_byte) return {key(backspace_key)};
    return {key(c)};
}

// The numbers of a sequence's parameters, "1;5" -> {1, 5}; an empty field is 0. Sub-parameters
// after ':' are skipped.
std::vector<int> numbers(std::string_view params) {
    std::vector<int> out{0};
    bool skipping = false;
    for (const char ch : params) {
        if (ch == ';') {
            out.push_back(0);
            skipping = false;
        } else if (ch == ':') {
            skipping = true;
        } else if (ch >= '0' && ch <= '9' && !skipping && out.back() < 100000) {
            out.back() = out.back() * 10 + (ch - '0');
        }
    }
    return out;
}

// The final byte of a cursor or function key in CSI and SS3 form, as the console's key.
std::vector<TerminalEvent> final_byte_key(char final) {
    switch (final) {
        case 'A': return {scan(up_scan_code)};
        case 'B': return {scan(down_scan_code)};
        case 'C': return {scan(right_scan_code)};
        case 'D': return {scan(left_scan_code)};
        case 'H': return {scan(home_scan_code)};
        case 'F': return {scan(end_scan_code)};
        case 'P': case 'Q': case 'R': case 'S': return {scan(f1_scan_code + (final - 'P'))};
        default: return {};
    }
}

// The keypad in application mode (ESC O and a letter).
std::vector<TerminalEvent> ss3_key(char final) {
    switch (final) {
        case 'k': return {key(plus_key)};
        case 'm': return {key(minus_key)};
        case 'j': return {key('*')};
        case 'o': return {key('/')};
        case 'l': return {key(',')};
        case 'n': return {key('.')};
        case 'X': return {key('=')};
        case 'M': return {key(enter_key)};
        default:
            if (final >= 'p' && final <= 'y') return {key('0' + (final - 'p'))};
            return final_byte_key(final);
    }
}

// ESC [ n ~ (ESC [ n ; m ~ with modifiers m - 1, Shift its bit 1): the editing and function keys.
std::vector<TerminalEvent> tilde_key(int n, int modifiers) {
    switch (n) {
        case 1: case 7: return {scan(home_scan_code)};
        case 4: case 8: return {scan(end_scan_code)};
        case 2: return {scan(insert_scan_code)};
        case 3: return {scan(delete_scan_code)};
        case 5: return {scan(page_up_scan_code)};
        case 6: return {scan(page_down_scan_code)};
        case 11: case 12: case 13: case 14: case 15: return {scan(f1_scan_code + (n - 11))};
        case 17: case 18: case 19: case 20: case 21: return {scan(f1_scan_code + 5 + (n - 17))};
        case 23: return {scan(f11_scan_code)};
        case 24: return {event((modifiers & 1) ? TerminalEventKind::save_report : TerminalEventKind::save_screenshot)};
        default: return {};
    }
}

// ESC [ key ; modifiers u : a key of the kitty keyboard protocol.
std::vector<TerminalEvent> kitty_key(const std::vector<int>& n) {
    const int code = n[0];
    const int modifiers = n.size() > 1 && n[1] > 0 ? n[1] - 1 : 0;
    const bool ctrl = (modifiers & 4) != 0;
    // The keypad's own key numbers.
    switch (code) {
        case 57413: return {key(plus_key)};
        case 57412: return {key(minus_key)};
        case 57411: return {key('*')};
        case 57410: return {key('/')};
        case 57414: return {key(enter_key)};
        case 57417: return {scan(left_scan_code)};
        case 57418: return {scan(right_scan_code)};
        case 57419: return {scan(up_scan_code)};
        case 57420: return {scan(down_scan_code)};
        case 57423: return {scan(home_scan_code)};
        case 57424: return {scan(end_scan_code)};
        default: break;
    }
    if (code >= 57399 && code <= 57408) return {key('0' + (code - 57399))};
    if (ctrl && code >= 'a' && code <= 'z') return character_key(ctrl_a_key + (code - 'a'));
    if (code == esc_key || code == enter_key || code == tab_key || code == delete_byte) return character_key(code);
    if (code >= ' ' && code < 127) return {key(code)};
    return {key(beyond_ascii)};
}

std::vector<TerminalEvent> csi(std::string_view body) {
    // body: parameter bytes, intermediate bytes, final byte.
    const char final = body.back();
    std::string_view params = body.substr(0, body.size() - 1);
    const char prefix = params.empty() ? '\0' : params.front();
    if (prefix == '?' || prefix == '>' || prefix == '<' || prefix == '=') {
        const std::vector<int> values = numbers(params.substr(1));
        if (prefix == '?' && final == 'c') return {{TerminalEventKind::device_attributes, {}, values, {}}};
        if (prefix == '?' && final == 'S') return {{TerminalEventKind::graphics_geometry, {}, values, {}}};
        if (prefix == '?' && final == 'u') return {event(TerminalEventKind::keyboard_flags)};
        if (prefix == '<' && (final == 'M' || final == 'm') && values.size() == 3) {
            return {{TerminalEventKind::mouse, {}, {values[0], values[1], values[2], final == 'm' ? 1 : 0}, {}}};
        }
        if (prefix == '?' && final == 'y' && params.size() > 1 && params[params.size() - 1] == '$' && values.size() == 2) {
            return {{TerminalEventKind::mode_report, {}, values, {}}};
        }
        return {};
    }
    // Focus reports (mode 1004): ESC [ I and ESC [ O, no parameters.
    if (params.empty() && final == 'I') return {event(TerminalEventKind::focus_in)};
    if (params.empty() && final == 'O') return {event(TerminalEventKind::focus_out)};
    const std::vector<int> n = numbers(params);
    if (final == '~') return tilde_key(n[0], n.size() > 1 && n[1] > 0 ? n[1] - 1 : 0);
    if (final == 'u') return kitty_key(n);
    // With modifiers an arrow comes as ESC [ 1 ; 5 D; a report of the cursor (ESC [ r ; c R) is
    // no key.
    if (final == 'R' && n.size() > 1 && n[0] != 1) return {};
    return final_byte_key(final);
}

// Reads one event's bytes from the start of `s`; `used` is how many it took.
Parse parse_one(std::string_view s, size_t& used, std::vector<TerminalEvent>& out) {
    const unsigned char first = static_cast<unsigned char>(s[0]);
    if (first != esc) {
        used = 1;
        if (first < 0x80) {
            const std::vector<TerminalEvent> k = character_key(first);
            out.insert(out.end(), k.begin(), k.end());
            return Parse::done;
        }
        // One key for a whole UTF-8 character: the continuation bytes its lead byte announces, no
        // more, so that where the bytes are split never changes the keys. A stray continuation byte
        // or a byte that leads nothing is a key of its own.
        const size_t expected = first >= 0xF0 && first <= 0xF4 ? 4 : first >= 0xE0 && first <= 0xEF ? 3
                                : first >= 0xC2 && first <= 0xDF                  ? 2
                                                                                  : 1;
        while (used < expected && used < s.size() && (static_cast<unsigned char>(s[used]) & 0xC0) == 0x80) ++used;
        if (used < expected && used == s.size()) return Parse::need_more;
        out.push_back(key(beyond_ascii));
        return Parse::done;
    }
    if (s.size() < 2) return Parse::need_more;
    const char second = s[1];
    if (second == '[') {
        for (size_t i = 2; i < s.size(); ++i) {
            const unsigned char ch = static_cast<unsigned char>(s[i]);
            if (ch >= 0x40 && ch <= 0x7E) {
                used = i + 1;
                const std::vector<TerminalEvent> e = csi(s.substr(2, i - 1));
                out.insert(out.end(), e.begin(), e.end());
                return Parse::done;
            }
            if (ch < 0x20 || ch > 0x3F) {  // not a CSI after all: drop what came so far
                used = i;
                return Parse::done;
            }
        }
        return Parse::need_more;
    }
    if (second == 'O') {
        if (s.size() < 3) return Parse::need_more;
        used = 3;
        const std::vector<TerminalEvent> e = ss3_key(s[2]);
        out.insert(out.end(), e.begin(), e.end());
        return Parse::done;
    }
    if (is_string_introducer(second)) {
        // A string (APC, DCS, OSC, PM, SOS), ended by ST (ESC \\), or BEL for OSC. As in a
        // terminal's own parser, CAN and SUB cancel it, and an ESC that does not begin ST ends it
        // and begins the next sequence: a reply cut short never swallows the replies after it.
        for (size_t i = 2; i < s.size(); ++i) {
            const char ch = s[i];
            if (ch == cancel || ch == substitute) {
                used = i + 1;
                return Parse::done;
            }
            if (ch == esc && i + 1 == s.size()) return Parse::need_more;
            if (ch == esc && s[i + 1] != '\\') {
                used = i;
                return Parse::done;
            }
            const bool st = ch == esc;
            const bool bel = ch == '\a' && second == ']';
            if (!st && !bel) continue;
            used = i + (st ? 2 : 1);
            const std::string_view content = s.substr(2, i - 2);
            if (second == '_' && !content.empty() && content[0] == 'G') {
                const size_t semicolon = content.find(';');
                const bool ok = semicolon != std::string_view::npos && content.substr(semicolon + 1) == "OK";
                out.push_back(event(ok ? TerminalEventKind::graphics_ok : TerminalEventKind::graphics_error));
            }
            if (second == 'P') {
                const std::vector<TerminalEvent> e = dcs_reply(content);
                out.insert(out.end(), e.begin(), e.end());
            }
            return Parse::done;
        }
        return Parse::need_more;
    }
    if (second == '\\') {  // ST on its own: the end of a string that was dropped
        used = 2;
        return Parse::done;
    }
    if (second == esc) {  // Esc, then the start of whatever follows
        used = 1;
        out.push_back(key(esc_key));
        return Parse::done;
    }
    // Alt and a key: the key.
    size_t inner = 0;
    if (parse_one(s.substr(1), inner, out) == Parse::need_more) return Parse::need_more;
    used = 1 + inner;
    return Parse::done;
}

// Where the dropped sequence ends in `s`: the index past its last byte, with `ended` set, or
// s.size() when it goes on. The rules are those of parse_one: a string ends at CAN, SUB, BEL (for OSC), and at an ESC,
// which is left to begin what follows (ST's backslash is then nothing on its own); a control
// sequence ends at its final byte, or before any byte that cannot be in it.
size_t end_of_dropped(std::string_view s, char introducer, bool& ended) {
    ended = true;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        if (introducer == '[') {
            if (ch >= 0x40 && ch <= 0x7E) return i + 1;
            if (ch < 0x20 || ch > 0x7E) return i;
        } else {
            if (ch == cancel || ch == substitute || (ch == '\a' && introducer == ']')) return i + 1;
            if (ch == esc) return i;
        }
    }
    ended = false;
    return s.size();
}

}  // namespace

std::vector<TerminalEvent> TerminalInput::feed(const std::string& bytes, int64_t now_ms) {
    if (bytes.empty()) return {};
    std::string_view incoming(bytes);
    if (dropping_ != '\0') {
        bool ended = false;
        const size_t end = end_of_dropped(incoming, dropping_, ended);
        dropped_bytes_ += end;
        incoming.remove_prefix(end);
        pending_since_ = now_ms;
        if (!ended) return {};
        dropping_ = '\0';
        if (incoming.empty()) return {};
    }
    if (pending_.empty()) pending_since_ = now_ms;
    pending_ += incoming;
    std::vector<TerminalEvent> out;
    size_t start = 0;
    while (start < pending_.size()) {
        size_t used = 0;
        std::vector<TerminalEvent> events;
        if (parse_one(std::string_view(pending_).substr(start), used, events) == Parse::need_more) break;
        out.insert(out.end(), events.begin(), events.end());
        start += used;
    }
    if (start > 0) {
        pending_.erase(0, start);
        pending_since_ = now_ms;
    }
    if (pending_.size() > max_unfinished_bytes) {
        // Only a string or a control sequence grows this long; the rest of it is dropped as it comes.
        dropping_ = pending_[1];
        dropped_bytes_ += pending_.size();
        pending_.clear();
    }
    return out;
}

std::vector<TerminalEvent> TerminalInput::expire(int64_t now_ms) {
    if (dropping_ != '\0' && now_ms - pending_since_ >= unfinished_sequence_ms) dropping_ = '\0';
    if (pending_.empty()) return {};
    if (pending_ == std::string(1, esc) && now_ms - pending_since_ >= lone_esc_ms) {
        pending_.clear();
        return {key(esc_key)};
    }
    if (now_ms - pending_since_ >= unfinished_sequence_ms) pending_.clear();
    return {};
}

int64_t TerminalInput::deadline() const {
    if (dropping_ != '\0') return pending_since_ + unfinished_sequence_ms;
    if (pending_.empty()) return -1;
    return pending_since_ + (pending_ == std::string(1, esc) ? lone_esc_ms : unfinished_sequence_ms);
}
