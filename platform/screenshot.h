// Print Screen: the frame saved as a PNG file in the user's pictures folder.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

// The folder the XDG_PICTURES_DIR line of a user-dirs.dirs file names: a double-quoted value with
// backslash escapes, "$HOME" as a whole word at its start replaced by `home`, absolute once
// expanded; the last such line holds. Empty when there is none.
std::string user_dirs_pictures_folder(const std::string& text, const std::string& home);

// Where screenshots go: $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of
// ~/.config/user-dirs.dirs (read only if it is a regular file of at most 64 KiB), else ~/Pictures;
// the current directory ("") only when HOME is unset or empty.
// `getenv` looks up the environment (replaceable in tests).
std::string pictures_folder(const std::function<const char*(const char*)>& getenv);

// Saves the SURFACE_WIDTH x SURFACE_HEIGHT frame as `folder`/krivon-YYYYMMDD-HHMMSS.png (local
// time), the folder and its missing parents created first, each new one mode 0700, adding -2, -3,
// ... before ".png" for as long as a name is taken, rather than overwrite a file or follow a link.
// Returns the one line that reports it: the file's path, or why it could not be written, with the
// system's reason; control characters in paths escaped.
std::string save_screenshot(const uint8_t* pixels, const std::string& folder, std::time_t when);
