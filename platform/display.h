// platform/ itself holds only the interface between the program and its back ends: display.h
// (what the surface and the console ask of whatever shows the picture) and back_end.h (the back
// ends one desktop program chooses between). They use only the console's key codes and Status.
//
// What the surface and the console need from whatever shows the surface to the user. The page
// (the browser's canvas) and the headless back end of the tests define these; the desktop program
// links display_chooser.cpp, which passes them to the SDL window or the terminal (back_end.h),
// whichever opens. CMake links exactly one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "key_codes.h"

// Opens the display for a SURFACE_WIDTH x SURFACE_HEIGHT surface; false when there is no usable
// graphics, with nothing left open and the reason already on standard error (the desktop's chooser
// prints each back end's).
bool display_open();

// Closes what display_open opened. The surface keeps its pixels.
void display_close();

// Shows `pixels` (palette indices, row by row) until the next present. The pixels are read again
// while waiting for a key (a redraw after a resize, a screenshot), so they must stay valid until then.
void display_present(const uint8_t* pixels);

// Tells the back end which view the next frame shows, in the words of view_readout(), so that it
// can say so around the picture (a title, a line of text) and in a saved picture. Called after
// each fit, before the frame is presented; the text is copied.
void display_show_view(const char* readout);

// Puts `text` on the clipboard where the back end has one, and says beside the readout that it
// did ("copied") or why not, for notice_ms or until the view changes.
void display_copy_text(const char* text);

// Shows `lines` (the keys and what they do) beside the picture, never over it, where there is
// room, until the next call; no lines hide them. The lines are copied.
void display_show_help(const std::vector<std::string>& lines);

// Waits for the next key code and returns it, as console.h describes getch: a key without a
// character gives 0 and, at the next call, its scan code. A close request arrives as ESC.
int display_wait_key();

// Work to do while display_wait_key waits: from this call on, as long as no input is pending, the
// back end calls `work` again and again, looking for input between the calls, until it returns
// false; then it waits as before, until the next call arms it again. Each call of `work` is short
// (a key waits for at most one), and it must leave the program as a key expects to find it.
// Nullptr: none. The page never calls it (its one thread answers events only between them).
void display_set_idle_work(bool (*work)());

// One tick of a ruler, placed by the frame: the picture column (x ruler) or picture row (y ruler)
// of its value, and its label.
struct RulerMark {
    int at = 0;
    std::string label;
};

// The ticks of the frame on the screen, each inside the picture (columns 0..639, rows 0..479).
struct FrameRulers {
    std::vector<RulerMark> x, y;
};

// What the frame loop says about the frame it presents next, beyond its pixels and its readout:
// the rulers' ticks, the reading of a picture column, and a notice. Called after each fit, before
// the frame is presented; the notes are copied.
struct FrameNotes {
    FrameRulers rulers;
    // "at x X, f(x) Y" for a picture column (0..639) of this frame, "" off the picture; callable
    // while the frame loop waits for a key. Null when the program gives none.
    std::string (*pointer_text)(int column) = nullptr;
    // Why the last command could not change the view ("the zoom-in limit: ..."), "" for none; the
    // back end shows it beside the readout for a few seconds (notice_ms), or until the view changes.
    std::string notice;
};
// How long a line beside the readout stays (a notice, what a save did) unless the view changes
// first: the one rule of every back end (save_message.h's LineBesideReadout).
inline constexpr uint32_t notice_ms = 4000;
void display_show_notes(const FrameNotes& notes);

// What a pointer asks of the view, in picture pixels of the frame on the screen (fractions where
// the picture is scaled). display_wait_key returns pointer_command_key for it, and the frame loop
// takes the command with display_take_pointer_command and draws its view as it draws a key's.
struct PointerCommand {
    enum class Kind {
        zoom_in,        // one step of the wheel or a pinch towards the picture, about column `at`
        zoom_out,       // one step away from it, about column `at`
        drag,           // the graph dragged `at` pixels (positive to the right) since the drag began
        show_interval,  // the x interval from column `at` to column `to` (either order) fills the picture
        pinch,          // two fingers since they came down: the x under column `to` then now under
                        // column `at`, the width divided by `spread` (their distance now over then)
    };
    Kind kind = Kind::drag;
    double at = 0, to = 0;
    double spread = 1;    // pinch only
    bool begins = false;  // drag, pinch: the first command of a new gesture, whose start is the view on the screen
};

// The command the last pointer_command_key stands for; each is taken once. Without one, a drag of 0.
PointerCommand display_take_pointer_command();
