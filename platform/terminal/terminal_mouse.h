// The mouse of a terminal that reports it (SGR reports, mode 1006, with positions in pixels by
// mode 1016 where the terminal offers it, else in cells): the wheel, drags and the pointer over the
// picture, turned into the pointer's commands (display.h) as the window turns its own.
#pragma once

#include <deque>
#include <string>

#include "display.h"
#include "picture_place.h"

// Sets the reports: every motion (mode 1003), in SGR form, in pixels where `pixels`; and gives them back.
std::string mouse_reports_on(bool pixels);
std::string mouse_reports_off(bool pixels);

// Asks whether the terminal knows mode 1016 (DECRQM): it answers ESC [ ? 1016 ; n $ y, n 1 to 4 when it does.
inline constexpr const char* pixel_reports_query = "\x1b[?1016$p";

// One SGR report: its button code (Cb: 0 to 2 a button, +4 Shift, +32 a motion, 64 and 65 the
// wheel), whether it is a release (final m), and where, in the terminal's pixels (a cell's middle
// where it reports cells).
struct MouseReport {
    int button = 0;
    bool released = false;
    double x = 0, y = 0;
};

class TerminalMouse {
public:
    // Takes a report, the picture being at `picture` (in the terminal's pixels). The commands it
    // gives are queued, and how many new ones there are is returned (each is a pointer_command_key
    // for the frame loop); a drag's command still queued when `drag_waits` is brought up to date
    // instead, so that the last position is always drawn and no more than one frame waits.
    int take(const MouseReport& report, const PicturePlace& picture, bool drag_waits);
    // The next queued command (a drag of 0 without one).
    PointerCommand next();
    bool has_commands() const { return !queued_.empty(); }
    // Whether the last queued command is a drag's, which take may still update.
    bool last_is_drag() const { return !queued_.empty() && queued_.back().kind == PointerCommand::Kind::drag; }
    // The picture column under the pointer, -1 when it is off the picture.
    int pointer_column() const { return pointer_column_; }
    // The interval a right-drag (or Shift+drag) marks so far, in picture columns; from > to for none.
    int marked_from() const { return marking_ ? static_cast<int>(start_column_) : 1; }
    int marked_to() const { return marking_ ? static_cast<int>(last_column_) : 0; }

private:
    std::deque<PointerCommand> queued_;
    bool dragging_ = false, marking_ = false, begun_ = false;
    double start_column_ = 0, last_column_ = 0;
    int pointer_column_ = -1;
};
