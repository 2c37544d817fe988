// What a save did, in the few words shown beside the picture (the window's band, the terminal's
// line): "saved as <path>", or "not saved in <folder>: <reason>", paths quoted as printable()
// writes them.
#pragma once

#include <cstdint>
#include <string>

#include "screenshot.h"

std::string save_message(const ScreenshotResult& result);

// A line shown beside the readout, such as what a save did, by the one rule every back end
// follows for them: it stays notice_ms (display.h), or until the view changes, whichever comes
// first. Times are milliseconds of a clock that does not go back.
class LineBesideReadout {
public:
    // Shows `text` from `now_ms` on, beside the view `readout`.
    void show(std::string text, const std::string& readout, int64_t now_ms);
    // The view now shown: a view other than the line's takes the line away. True when it did.
    bool view_shown(const std::string& readout);
    // Takes the line away once its time is up. True when it did.
    bool expire(int64_t now_ms);
    // The line, "" when none is shown.
    const std::string& text() const { return text_; }
    // When the line is to go, -1 while none is shown.
    int64_t due_ms() const { return text_.empty() ? -1 : until_ms_; }

private:
    std::string text_, readout_;
    int64_t until_ms_ = -1;
};
