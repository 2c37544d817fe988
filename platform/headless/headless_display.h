// Room platform/headless: display.h for the tests and tools, in-process and without a screen. It
// uses display.h only.
//
// The headless back end: a display that shows nothing and a key source that replays a script, so
// that the whole program runs in-process in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display.h"

// The codes getch returns, in order. Once they are used up, getch returns ESC and
// headless_keys_ran_out() turns true.
void headless_set_keys(std::vector<int> codes);
bool headless_keys_ran_out();

// Makes the next display_open fail, as on a machine without graphics.
void headless_fail_next_open();

// Called with the shown surface each time the program waits for a key, before the key is returned.
void headless_on_key_wait(std::function<void(const uint8_t* pixels)> observer);

// How much of the idle work (display_set_idle_work) runs at each wait before its key comes: up to
// `steps` calls, -1 until the work says it is done. headless_set_keys sets 0: a script's keys are
// all there at once. `after_step`, when given, is called after each call.
void headless_run_idle_work(int steps, std::function<void()> after_step = {});

// The readout the program last gave display_show_view ("" before the first).
const std::string& headless_shown_view();

// How many times the program has waited for a key since the last headless_set_keys.
int headless_key_waits();

// The pointer's commands display_take_pointer_command hands out, in order, one for each
// pointer_command_key among the codes; past their end, a drag of 0.
void headless_set_pointer_commands(std::vector<PointerCommand> commands);

// The notes the program last gave display_show_notes.
const FrameNotes& headless_shown_notes();
// The texts the program put on the clipboard since the last headless_set_keys, in order.
const std::vector<std::string>& headless_copied_texts();

// The help lines shown beside the picture now (none when hidden).
const std::vector<std::string>& headless_shown_help();
