/*
 * Turns mouse reports into zoom, drag and interval commands, queued by take and handed out oldest
 * first by next. A press on the picture starts a drag or a marking, and later reports continue it
 * even off the picture, until the release. take returns how many commands it added, so a merged
 * drag counts as 0.
 */
#include "terminal_mouse.h"

#include <cmath>

#include "graphics.h"
#include "screen_layout.h"

namespace {

constexpr int shift_bit = 4, motion_bit = 32, wheel_bit = 64;
constexpr int primary = 0, secondary = 2;

bool on_picture(const PicturePlace& p, double x, double y) {
    return x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
}

}  // namespace

std::string mouse_reports_on(bool pixels) { return std::string("\x1b[?1003h\x1b[?1006h") + (pixels ? "\x1b[?1016h" : ""); }

std::string mouse_reports_off(bool pixels) { return std::string(pixels ? "\x1b[?1016l" : "") + "\x1b[?1006l\x1b[?1003l"; }

int TerminalMouse::take(const MouseReport& r, const PicturePlace& picture, bool drag_waits) {
    const double column = picture_column_at(picture, r.x);
    const bool over = on_picture(picture, r.x, r.y);
    // Updated by every report, whether or not it makes a command; -1 means off the picture.
    pointer_column_ = over ? static_cast<int>(std::fmin(std::floor(column), SURFACE_WIDTH - 1)) : -1;
    const int button = r.button & 3;
    if (r.button & wheel_bit) {
        // Low bits 2 and 3 are not zoom directions.
        if (r.released || !over || (r.button & 3) > 1) return 0;
        PointerCommand c;
        c.kind = (r.button & 1) == 0 ? PointerCommand::Kind::zoom_in : PointerCommand::Kind::zoom_out;
        c.at = column;
        queued_.push_back(c);
        return 1;
    }
    const bool motion = (r.button & motion_bit) != 0;
    if (!motion && !r.released) {  // a press
        if (!over || (button != primary && button != secondary)) return 0;
        dragging_ = true;
        // Settled at the press: letting go of Shift midway changes nothing.
        marking_ = button == secondary || (r.button & shift_bit) != 0;
        begun_ = false;
        start_column_ = last_column_ = column;
        return 0;
    }
    if (!dragging_) return 0;
    last_column_ = std::fmax(0, std::fmin(column, SURFACE_WIDTH - 1));
    if (marking_) {
        if (!r.released) return 0;
        PointerCommand c;
        c.kind = PointerCommand::Kind::show_interval;
        c.at = start_column_;
        c.to = column;
        queued_.push_back(c);
        dragging_ = marking_ = false;
        return 1;
    }
    // Measured from the press, not the last report, so a waiting drag can be overwritten without
    // losing movement: from 10 to 13, then 17, leaves one command of 7.
    const double pixels = column - start_column_;
    int added = 0;
    if (drag_waits && begun_ && last_is_drag()) {
        queued_.back().at = pixels;
    } else if (pixels != 0 || begun_) {
        PointerCommand c;
        c.kind = PointerCommand::Kind::drag;
        c.at = pixels;
        c.begins = !begun_;
        queued_.push_back(c);
        begun_ = true;
        added = 1;
    }
    if (r.released) dragging_ = false;
    return added;
}

PointerCommand TerminalMouse::next() {
    if (queued_.empty()) return {};
    const PointerCommand c = queued_.front();
    queued_.pop_front();
    return c;
}
