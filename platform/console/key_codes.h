// The key codes the console hands the program, as a PC's BIOS gave them: one list, used by the
// viewer, every back end and the tests. console.h says how they arrive.
#pragma once

// A key with a character gives its code: printable ASCII as typed, and these.
inline constexpr int esc_key = 27;  // also stands for a request to close
inline constexpr int enter_key = 13;
inline constexpr int backspace_key = 8;
inline constexpr int tab_key = 9;
inline constexpr int ctrl_a_key = 1;  // Ctrl+A to Ctrl+Z give 1 to 26 (Ctrl-C is an ordinary key)
inline constexpr int plus_key = '+';
inline constexpr int minus_key = '-';
inline constexpr int equals_key = '=';  // the unshifted + of many keyboards, which zooms in as + does

// Not a key: a pointer's command is waiting (display.h, display_take_pointer_command). Beyond
// every code a key gives, so that no key is taken for it.
inline constexpr int pointer_command_key = 256;

// A key without a character gives no_character_key and then its PC scan code.
inline constexpr int no_character_key = 0;
inline constexpr int unknown_scan_code = 0;  // a key the PC keyboard does not have
inline constexpr int f1_scan_code = 59;      // F1 to F10 give 59 to 68
inline constexpr int f11_scan_code = 133;
inline constexpr int home_scan_code = 71;
inline constexpr int up_scan_code = 72;
inline constexpr int page_up_scan_code = 73;
inline constexpr int left_scan_code = 75;
inline constexpr int keypad_5_scan_code = 76;  // the keypad's middle key without Num Lock
inline constexpr int right_scan_code = 77;
inline constexpr int end_scan_code = 79;
inline constexpr int down_scan_code = 80;
inline constexpr int page_down_scan_code = 81;
inline constexpr int insert_scan_code = 82;
inline constexpr int delete_scan_code = 83;

// What the view keys are worth: the arrows, + and - move each end of the x range by
// 1 / view_step_parts of its width.
inline constexpr int view_step_parts = 5;
