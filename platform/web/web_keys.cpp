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
    {"Insert", 0, 82},    {"Delete", 0, 83},     {"F1", 0, 59},         {"F2", 0, 60},
    {"F3", 0, 61},        {"F4", 0, 62},         {"F5", 0, 63},         {"F6", 0, 64},
    {"F7", 0, 65},        {"F8", 0, 66},         {"F9", 0, 67},         {"F10", 0, 68},
    {"F11", 0, 133},      {"F12", 0, 134},       {"Clear", 0, 76},
};

constexpr std::string_view modifiers[] = {"Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "CapsLock",
                                          "NumLock", "ScrollLock", "Fn", "Hyper", "Super", "Dead"};

}  // namespace

WebKeyCodes translate_web_key(const char* key, bool ctrl, bool alt, bool meta) {
    WebKeyCodes t;
    const std::string_view k = key ? key : "";
    for (const auto m : modifiers)
        if (k == m) return t;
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
        const char c = k[0];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (ctrl && !alt && !meta) {
            if (!letter) return t;
            t.codes[0] = (c | 0x20) - 'a' + 1;  // Ctrl+letter, Ctrl-C 3 among them
        } else {
            t.codes[0] = static_cast<unsigned char>(c);
        }
        t.count = 1;
        return t;
    }
    if (k.size() > 1 && static_cast<unsigned char>(k[0]) >= 0x80) return t;  // a character outside ASCII
    t.codes[0] = 0;  // any other key without a character: one the PC keyboard does not have
    t.codes[1] = 0;
    t.count = 2;
    return t;
}
