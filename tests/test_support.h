// Shared helpers for the tests that run the viewer in-process on the headless back end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "view_argument.h"

// Every value of the view state back to 0, as when the program is loaded.
void reset_view_state();

// From a view state reset to zero, fits the view of x from `start` to `end` and draws its frame,
// as draw_view_frame does (no display opened).
void draw_view(float start, float end);

// The surface's pixels as they are now.
std::vector<uint8_t> screen_now();

struct ScriptedRun {
    int status = -1;
    std::string output;                  // what the program wrote to standard output
    std::vector<uint8_t> last_frame;     // the surface as it was at the last key wait
    int key_waits = 0;
    bool keys_ran_out = false;
};

// Called at each key wait with the surface shown, before the key is returned; it may draw.
using KeyWaitObserver = std::function<void(const uint8_t* pixels)>;

// Runs the whole program from `start` (the initial view unless given) with these key codes (ESC is
// not added), from a view state reset to zero. Standard output is captured through a pipe for the
// run's length.
ScriptedRun run_with_keys(const std::vector<int>& codes, const KeyWaitObserver& observer = {},
                          XRange start = initial_view);

// The frame shown after typing `codes` from the initial view (ESC added at the end).
std::vector<uint8_t> frame_after_keys(const std::vector<int>& codes);

// Key codes for typing keys by name, the command table's names ("plus", "minus", "left", "right",
// "home", ...), each by its first key, repeated `times`.
std::vector<int> keys(const std::string& name, int times = 1);
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b);

// A golden frame: the image tests/golden/<name>.png, and the keys that reach its view from the
// initial one.
struct GoldenCase {
    std::string name;
    std::vector<int> codes;
};

// Every golden frame, the kinds of frame the keys reach.
std::vector<GoldenCase> golden_cases();
inline void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }

// The x ends of a readout ("x A to B, y C to D") as --view takes them: "A:B".
std::string view_argument_of(const std::string& readout);

// The set pixels of `text`'s glyphs drawn from (x0, y0) that lie on the screen, and how many of
// them have the colour `colour` in `frame`.
struct TextPixels {
    int on_screen = 0, matching = 0;
};
TextPixels text_pixels(const std::vector<uint8_t>& frame, const std::string& text, int x0, int y0, int colour);

// Compares a frame with tests/golden/<name>.png. On a mismatch it writes <name>_actual.png and
// <name>_diff.png (differing pixels in light magenta) into the working directory and names the
// first differing pixels. With KRIVON_UPDATE_GOLDEN=1 it writes the golden file instead and says so.
::testing::AssertionResult matches_golden(const std::vector<uint8_t>& frame, const std::string& name);

// The palette's name of a colour, "YELLOW", for messages.
const char* colour_name(uint8_t index);

// Checks of single pixels of one frame, gathered and told in one message: how many are wrong, the
// first few with their positions and colours by name, and the frame and its wrong pixels saved as
// <name>_actual.png and <name>_diff.png in the working directory. EXPECT_TRUE(checks.result()).
class PixelChecks {
public:
    PixelChecks(const std::vector<uint8_t>& frame, std::string name);
    void expect(int x, int y, uint8_t colour) { check(x, y, colour, true); }       // the pixel is this colour
    void expect_not(int x, int y, uint8_t colour) { check(x, y, colour, false); }  // any other colour
    ::testing::AssertionResult result() const;

private:
    void check(int x, int y, uint8_t colour, bool equal);
    const std::vector<uint8_t>& frame_;
    std::string name_;
    size_t checked_ = 0;
    std::vector<size_t> wrong_;
    std::ostringstream first_;
};

// A pipe nobody reads, filled before a program is given its write end: a write into it waits for
// ever, as into a pipe whose reader has stopped. The write end blocks, as a pipe a program is given
// does; both ends are closed when it goes.
struct FullPipe {
    FullPipe();
    ~FullPipe();
    FullPipe(const FullPipe&) = delete;
    FullPipe& operator=(const FullPipe&) = delete;
    bool ok() const { return write_end >= 0; }
    int read_end = -1, write_end = -1;
};
