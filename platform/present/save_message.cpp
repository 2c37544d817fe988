/*
 * Words a save's result as one line and keeps such a line until its time is up or the readout
 * differs, an empty text_ meaning that none is shown.
 */
#include "save_message.h"

#include <utility>

#include "display.h"
#include "message_text.h"

std::string save_message(const ScreenshotResult& result) {
    if (result.saved()) return "saved as " + printable(result.path);
    const std::string folder = result.folder.empty() ? "the current directory" : printable(result.folder);
    return "not saved in " + folder + ": " + printable(result.status.reason);
}

void LineBesideReadout::show(std::string text, const std::string& readout, int64_t now_ms) {
    text_ = std::move(text);
    readout_ = readout;
    until_ms_ = now_ms + notice_ms;
}

bool LineBesideReadout::view_shown(const std::string& readout) {
    if (text_.empty() || readout == readout_) return false;
    text_.clear();
    return true;
}

// The line goes at until_ms_ itself, so a wait that ends exactly at due_ms() finds it expired.
bool LineBesideReadout::expire(int64_t now_ms) {
    if (text_.empty() || now_ms < until_ms_) return false;
    text_.clear();
    return true;
}
