#include "web_keys.h"

#include <cstring>
#include <string_view>

#include "key_codes.h"

namespace {

struct NamedKey {
    std::string_view name;
    int first, second;  // second < 0: a one-code key
};

constexpr NamedKey named_keys[] = {
    {"Escape", esc_key, -1},
    {"Enter", enter_key, -1},
    {"Backspace", backspace_key, -1},
    {"Tab", tab_key, -1},
    {"ArrowLeft", no_character_key, left_scan_code},
    {"ArrowRight", no_character_key, right_scan_code},
    {"ArrowUp", no_character_key, up_scan_code},
    {"ArrowDown", no_character_key, down_scan_code},
    {"Home", no_character_key, home_scan_code},
    {"End", no_character_key, end_scan_code},
    {"PageUp", no_character_key, page_up_scan_code},
    {"PageDown", no_character_key, page_down_scan_code},
    {"Insert", no_character_key, insert_scan_code},
    {"Delete", no_character_key, delete_scan_code},
    {"Clear", no_character_key, keypad_5_scan_code},
};

// Keys the browser keeps: Tab moves between the page's buttons, F1 to F12 are the browser's own.
constexpr std::string_view browser_keys[] = {"Tab", "F1", "F2", "F3", "F4",  "F5",
                                             "F6",  "F7", "F8", "F9", "F10", "F11", "F12"};

constexpr std::string_view modifiers[] = {"Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "CapsLock",
                                          "NumLock", "ScrollLock", "Fn", "Hyper", "Super", "Dead"};

}  // namespace

WebKeyCodes translate_web_key(const char* key, bool ctrl, bool alt, bool meta) {
    WebKeyCodes t;
    const std::string_view k = key ? key : "";
    // Every key pressed with Ctrl, Alt or Meta is the browser's: page zoom, reload, find, back.
    if (ctrl || alt || meta) return t;
    for (const auto m : modifiers)
        if (k == m) return t;
    for (const auto b : browser_keys)
        if (k == b) return t;
    for (const NamedKey& n : named_keys) {
        if (k != n.name) continue;
        t.codes[0] = n.first;
        t.count = 1;
        if (n.second >= 0) {
            t.codes[1] = n.second;
            t.count = 2;
        }
        return t;
    }
    if (k.size() == 1 && k[0] >= ' ' && k[0] <= '~') {
        t.codes[0] = static_cast<unsigned char>(k[0]);
        t.count = 1;
        return t;
    }
    if (k.size() > 1 && static_cast<unsigned char>(k[0]) >= 0x80) return t;  // a character outside ASCII
    t.codes[0] = no_character_key;  // any other key without a character: one the PC keyboard does not have
    t.codes[1] = unknown_scan_code;
    t.count = 2;
    return t;
}
