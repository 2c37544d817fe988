#include "web_keys.h"

#include <cstring>
#include <string_view>

namespace {

struct NamedKey {
    std::string_view name;
    int first, second;  // second < 0: a one-code key
};

constexpr NamedKey named_keys[] = {
    {"Escape", 27, -1},   {"Enter", 13, -1},     {"Backspace", 8, -1},  {"Tab", 9, -1},
    {"ArrowLeft", 0, 75}, {"ArrowRight", 0, 77}, {"ArrowUp", 0, 72},    {"ArrowDown", 0, 80},
    {"Home", 0, 71},      {"End", 0, 79},        {"PageUp", 0, 73},     {"PageDown", 0, 81},
    {"Insert", 0, 82},    {"Delete", 0, 83},     {"Clear", 0, 76},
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
    t.codes[0] = 0;  // any other key without a character: one the PC keyboard does not have
    t.codes[1] = 0;
    t.count = 2;
    return t;
}
