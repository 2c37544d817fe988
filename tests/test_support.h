// Shared helpers for the tests that run the viewer in-process on the headless back end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Every value of the view state back to 0, as when the program is loaded.
void reset_view_state();

// Opens the headless surface and sets the x range, then fits the view and draws one frame.
void draw_view(float start, float end);

struct ScriptedRun {
    int status = -1;
    std::string output;                  // what the program wrote to standard output
    std::vector<uint8_t> last_frame;     // the surface as it was at the last key wait
    int key_waits = 0;
    bool keys_ran_out = false;
};

// Runs the whole program with these key codes (ESC is not added).
ScriptedRun run_with_keys(const std::vector<int>& codes);

// The frame shown after typing `codes` from the initial view (ESC added at the end).
std::vector<uint8_t> frame_after_keys(const std::vector<int>& codes);

// Key codes for typing keys by name: "plus", "minus", "left", "right", repeated `times`.
std::vector<int> keys(const std::string& name, int times = 1);
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b);

// Compares a frame with tests/golden/<name>.png. On a mismatch it writes <name>_actual.png and
// <name>_diff.png (differing pixels in light magenta) beside the test binary and names the first
// differing pixels. With KRIVON_UPDATE_GOLDEN=1 it writes the golden file instead and says so.
::testing::AssertionResult matches_golden(const std::vector<uint8_t>& frame, const std::string& name);
