// Print Screen: the frame saved as a PNG file in the user's pictures folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

// Where screenshots go: $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of
// ~/.config/user-dirs.dirs, else ~/Pictures when it exists, else the current directory ("").
// `getenv` looks up the environment (replaceable in tests).
std::string pictures_folder(const std::function<const char*(const char*)>& getenv);

// Saves the SURFACE_WIDTH x SURFACE_HEIGHT frame as `folder`/krivon-YYYYMMDD-HHMMSS.png (local
// time), adding -2, -3, ... before ".png" rather than overwrite a file. Returns the one line that
// reports it: the file's path, or why it could not be written.
std::string save_screenshot(const uint8_t* pixels, const std::string& folder, std::time_t when);
