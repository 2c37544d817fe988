#include "save_message.h"

#include "message_text.h"

std::string save_message(const ScreenshotResult& result) {
    if (result.saved()) return "saved as " + printable(result.path);
    const std::string folder = result.folder.empty() ? "the current directory" : printable(result.folder);
    return "not saved in " + folder + ": " + printable(result.status.reason);
}
