#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "web_keys.h"

namespace {

std::vector<int> codes(const char* key, bool ctrl = false, bool alt = false, bool meta = false) {
    const WebKeyCodes t = translate_web_key(key, ctrl, alt, meta);
    return std::vector<int>(t.codes, t.codes + t.count);
}

// The page's keydown events give the same codes as the desktop's keys.
TEST(WebKeys, KeydownEventsGiveTheConsoleCodes) {
    struct Case {
        const char* key;
        bool ctrl;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"Escape", false, {27}},     {"Enter", false, {13}},        {"Backspace", false, {8}},
        {"+", false, {43}},          {"-", false, {45}},            {" ", false, {32}},
        {"K", false, {75}},          {"M", false, {77}},            {"ArrowLeft", false, {0, 75}},
        {"ArrowRight", false, {0, 77}}, {"ArrowUp", false, {0, 72}}, {"ArrowDown", false, {0, 80}},
        {"Home", false, {0, 71}},    {"End", false, {0, 79}},       {"PageUp", false, {0, 73}},
        {"PageDown", false, {0, 81}}, {"Insert", false, {0, 82}},   {"Delete", false, {0, 83}},
        {"Shift", false, {}},        {"Control", true, {}},         {"Alt", false, {}},
        {"\xc3\xa9", false, {}},      {"ContextMenu", false, {0, 0}},
        // Not delivered: the browser keeps them (a deliberate change from the desktop, where they
        // redraw the frame): Tab for the page's buttons, the F-keys, every key with Ctrl held.
        {"Tab", false, {}},          {"F1", false, {}},             {"F5", false, {}},
        {"F10", false, {}},          {"F11", false, {}},            {"F12", false, {}},
        {"c", true, {}},             {"A", true, {}},               {"r", true, {}},
        {"=", true, {}},             {"1", true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(c.key, c.ctrl), c.expected) << c.key;
    EXPECT_EQ(codes("ArrowLeft", false, true), std::vector<int>{}) << "Alt+Left is the browser's back";
    EXPECT_EQ(codes("+", false, false, true), std::vector<int>{}) << "Meta+character is the browser's";
}

}  // namespace
