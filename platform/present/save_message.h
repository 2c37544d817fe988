// What a save did, in the few words shown beside the picture (the window's band, the terminal's
// line): "saved as <path>", or "not saved in <folder>: <reason>", paths quoted as printable()
// writes them.
#pragma once

#include <string>

#include "screenshot.h"

std::string save_message(const ScreenshotResult& result);
