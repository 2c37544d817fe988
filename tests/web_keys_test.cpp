/*
 * Checks the translation of browser key names and modifier flags into console key codes. A table
 * pairs each key with its full expected code sequence, and a helper turns each result into a
 * vector so that length, order and values are compared together. Two further checks cover Alt and
 * Meta, which the table leaves off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_codes.h"
#include "web_keys.h"

namespace {

std::vector<int> codes(const char* key, bool ctrl = false, bool alt = false, bool meta = false) {
    const WebKeyCodes t = translate_web_key(key, ctrl, alt, meta);
    // Only the first count entries are read, so a count of 0 gives an empty vector, meaning the
    // key is not delivered.
    return std::vector<int>(t.codes, t.codes + t.count);
}

// The page's keydown events give the same codes as the desktop's keys.
TEST(WebKeys, KeydownEventsGiveTheConsoleCodes) {
    struct Case {
        const char* key;
        bool ctrl;
        // Order matters: a key without a character gives two codes, so ArrowLeft must yield
        // no_character_key first and then left_scan_code.
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"Escape", false, {esc_key}},     {"Enter", false, {enter_key}},        {"Backspace", false, {backspace_key}},
        {"+", false, {plus_key}},    {"-", false, {minus_key}},            {" ", false, {32}},
        {"K", false, {'K'}},          {"M", false, {'M'}},            {"ArrowLeft", false, {no_character_key, left_scan_code}},
        {"ArrowRight", false, {no_character_key, right_scan_code}}, {"ArrowUp", false, {no_character_key, up_scan_code}}, {"ArrowDown", false, {no_character_key, down_scan_code}},
        {"Home", false, {no_character_key, home_scan_code}},    {"End", false, {no_character_key, end_scan_code}},       {"PageUp", false, {no_character_key, page_up_scan_code}},
        {"PageDown", false, {no_character_key, page_down_scan_code}}, {"Insert", false, {no_character_key, insert_scan_code}},   {"Delete", false, {no_character_key, delete_scan_code}},
        {"Shift", false, {}},        {"Control", true, {}},         {"Alt", false, {}},
        {"\xc3\xa9", false, {}},      {"ContextMenu", false, {no_character_key, unknown_scan_code}},
        // Not delivered: the browser keeps them (a deliberate change from the desktop, where they
        // redraw the frame): Tab for the page's buttons, the F-keys, every key with Ctrl held.
        {"Tab", false, {}},          {"F1", false, {}},             {"F5", false, {}},
        {"F10", false, {}},          {"F11", false, {}},            {"F12", false, {}},
        {"c", true, {}},             {"A", true, {}},               {"r", true, {}},
        {"=", true, {}},             {"1", true, {}},
    };
    // The key is printed on failure because the loop goes on to the remaining rows.
    for (const Case& c : cases) EXPECT_EQ(codes(c.key, c.ctrl), c.expected) << c.key;
    // Without Alt the table expects two codes for this key, so the empty result comes from the
    // modifier alone.
    EXPECT_EQ(codes("ArrowLeft", false, true), std::vector<int>{}) << "Alt+Left is the browser's back";
    EXPECT_EQ(codes("+", false, false, true), std::vector<int>{}) << "Meta+character is the browser's";
}

}  // namespace
