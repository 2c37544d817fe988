// The key codes the console hands the program (console.h describes them all): one list, used by
// the viewer, every back end and the tests.
#pragma once

// A key with a character gives its code.
inline constexpr int esc_key = 27;  // also stands for a request to close
inline constexpr int plus_key = '+';
inline constexpr int minus_key = '-';

// A key without a character gives no_character_key and then its PC scan code.
inline constexpr int no_character_key = 0;
inline constexpr int home_scan_code = 71;
inline constexpr int left_scan_code = 75;
inline constexpr int right_scan_code = 77;
